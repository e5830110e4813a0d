// The search panels of the real finder with the keyboard layouts chosen from
// its menu: Latin and Cyrillic names found at once, the T keypad's joystick
// and its list mode, and the choices kept for the next start.
#include "FinderFixture.h"

#include <tuple>

namespace {

using namespace finder_test;

// The fixture's Latin names with two Cyrillic ones, which sort behind them.
class LayoutFinder : public SettingsFinder {
protected:
    void SetUp() override {
        SettingsFinder::SetUp();
        ASSERT_EQ(tool(L"contact add FirstName=Артём LastName=Соколов MobileTelephoneNumber=+79161234567"), 0u);
        ASSERT_EQ(tool(L"contact add FirstName=Дмитрий LastName=Ежов MobileTelephoneNumber=+79167654321"), 0u);
    }

    const std::wstring everyone_ = L"  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n"
                                   L"  Артём Соколов\n  Дмитрий Ежов\n";
};

TEST_P(LayoutFinder, TheSmartphoneKeypadMatchesThroughACyrillicBottomLayoutChosenFromTheMenu) {
    std::filesystem::remove(settings_);
    start_finder();
    // A fresh start shows the Smartphone keypad on both device kinds.
    expect_shown(L"text: \nstatus line\n" + everyone_);
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(L"text: 26\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n");

    // The bottom layout: choosing it starts the search anew.
    const std::wstring choose = layout_menu_keys(GetParam(), L"Smartphone", L"Cyrillic", true);
    ASSERT_FALSE(choose.empty()) << "the Cyrillic layout is installed for the Smartphone keypad";
    ASSERT_EQ(tool(L"press " + choose), 0u);
    expect_shown(L"text: \nstatus line\n" + everyone_);

    // 2 is A B C and А Б В Г, 6 is M N O and Р С Т У.
    const std::wstring both = L"text: 26\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n"
                              L"  [Ар]тём Соколов\n";
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(both);
    // 3 is D E F and Д Е Ё Ж З: both words of one name start with it, no Latin one.
    ASSERT_EQ(tool(L"press left left 3"), 0u);
    expect_shown(L"text: 3\nstatus line\n  [Д]митрий [Е]жов\n");

    // Held: Back (Left) clears the text, a digit gives its long text when
    // the time is up, and its release adds nothing.
    ASSERT_EQ(tool(L"press down:left"), 0u);
    expect_shown(L"text: \nstatus line\n" + everyone_);
    ASSERT_EQ(tool(L"press up:left down:2"), 0u);
    const std::wstring two = L"text: 2\nstatus line\n  [A]nna [B]erg\n  [A]nna [B]erg\n  [A]nton Weber\n"
                             L"  [B]en Miller\n  [А]ртём Соколов\n";
    expect_shown(two);
    ASSERT_EQ(tool(L"press up:2 6"), 0u);
    expect_shown(both);

    // Kept for the next start.
    restart();
    expect_shown(L"text: \nstatus line\n" + everyone_);
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(both);
    // The phone's End key, while there is text, takes a key back.
    ASSERT_EQ(tool(L"press end"), 0u);
    expect_shown(two);
    leave();
}

// The T keypad has layouts of its own: a Cyrillic top layout leaves the Latin
// names behind. Its joystick types on the on-screen keys; Enter goes to the
// list and Left back to the keypad.
TEST_P(LayoutFinder, TheTKeypadTakesACyrillicTopLayoutAndItsJoystick) {
    start_finder();
    expect_shown(L"text: \nstatus line\n" + everyone_);
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(L"text: \n" + everyone_);
    const std::wstring choose = layout_menu_keys(GetParam(), L"T", L"Cyrillic", false);
    ASSERT_FALSE(choose.empty()) << "the Cyrillic layout is installed for the T keypad";
    // Chosen with keys typed: the new layout starts the search anew.
    ASSERT_EQ(tool(L"press 2 6 " + choose), 0u);
    expect_shown(L"text: \n" + everyone_);
    const std::wstring cyrillic_26 = L"text: 26\n  [Ар]тём Соколов\n";
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(cyrillic_26);

    // Enter: the list with its search-text line, Down onto the rows, Left
    // back to the keypad with nothing selected.
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(L"text: 26\nstatus line\n  [Ар]тём Соколов\n");
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(L"text: 26\n> [Ар]тём Соколов\n");
    ASSERT_EQ(tool(L"press left"), 0u);
    expect_shown(cyrillic_26);

    // Two steps left is the erase key, fired as the second step is let go.
    ASSERT_EQ(tool(L"press left left left left"), 0u);
    expect_shown(L"text: \n" + everyone_);
    // One step up is 3, fired by its time once let go.
    ASSERT_EQ(tool(L"press up"), 0u);
    expect_shown(L"text: 3\n  [Д]митрий [Е]жов\n");
    // Up, then Left: the diagonal 2, fired by the release.
    ASSERT_EQ(tool(L"press up left"), 0u);
    expect_shown(L"text: 32\n");
    // Down, then Down held: 0 with its long text.
    ASSERT_EQ(tool(L"press down down:down"), 0u);
    expect_shown(L"text: 32+\n");
    // End, while there is text, takes a key back here too.
    ASSERT_EQ(tool(L"press up:down end"), 0u);
    expect_shown(L"text: 32\n");

    // The panel and its layout are kept for the next start.
    restart();
    expect_shown(L"text: \n" + everyone_);
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(cyrillic_26);
    leave();
}

// The letter boxes step through the first letters of every name, Latin and
// Cyrillic alike, go on to the next letter with Right, and select with Enter.
TEST_P(LayoutFinder, TheLetterBoxesStepThroughLatinAndCyrillicLetters) {
    start_finder();
    expect_shown(L"text: \nstatus line\n" + everyone_);
    ASSERT_EQ(tool(L"press left-soft left-soft"), 0u);
    const std::wstring names[] = {L"Anna Berg", L"Anton Weber", L"Ben Miller", L"Mum", L"Артём Соколов",
                                  L"Дмитрий Ежов"};
    // The list with the names of rows [first, end) matched by the length of
    // the text, and what shows above the rows.
    const auto shown = [&](const std::wstring& text, int first, int end, int selected = -1,
                           const std::wstring& above = std::wstring()) {
        std::wstring view = L"text: " + text + L"\n" + above;
        for (int row = 0; row < 6; ++row) {
            view += row == selected ? L"> " : L"  ";
            view += row >= first && row < end
                        ? L"[" + names[row].substr(0, text.size()) + L"]" + names[row].substr(text.size())
                        : names[row];
            view += L"\n";
        }
        return view;
    };
    ASSERT_EQ(tool(L"press text:д"), 0u);
    expect_shown(shown(L"Д", 5, 6));
    // Down: the next first letter, round to the first; Up the other way.
    for (const auto& [key, text, first, end] :
         {std::tuple{L"down", L"A", 0, 2}, {L"down", L"B", 2, 3}, {L"down", L"M", 3, 4}, {L"down", L"А", 4, 5},
          {L"up", L"M", 3, 4}, {L"down", L"А", 4, 5}, {L"down", L"Д", 5, 6}, {L"down", L"A", 0, 2},
          {L"up", L"Д", 5, 6}}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(tool(std::wstring(L"press ") + key), 0u);
        expect_shown(shown(text, first, end));
    }
    // Right goes on with the name at the top of the range.
    ASSERT_EQ(tool(L"press down right right"), 0u);
    expect_shown(shown(L"ANN", 0, 1));
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(shown(L"ANT", 1, 2));

    // Enter selects the first name of the range, Enter again opens its actions.
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(shown(L"ANT", 1, 2, 1));
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(shown(L"ANT", 1, 2, 1, L"actions: Anton Weber\n"));
    // Left closes them, then leaves the row, then takes a letter back.
    ASSERT_EQ(tool(L"press left"), 0u);
    expect_shown(shown(L"ANT", 1, 2, 1));
    ASSERT_EQ(tool(L"press left left"), 0u);
    expect_shown(shown(L"AN", 0, 2));
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, LayoutFinder, device_kinds, kind_name);

}
