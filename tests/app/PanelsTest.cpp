#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "panels/PanelFilterBoxes.h"
#include "panels/PanelFilterNone.h"
#include "panels/PanelFilterSmartphone.h"
#include "panels/PanelFilterT.h"
#include "panels/SearchList.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/DrivenTimers.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"
#include "toolkit/FormFixture.h"

namespace {

// The result list without a window: the row count is the Document's.
class ListStandIn : public SearchList {
public:
    bool is_status_selected() const override { return status; }
    void set_status_selected(bool selected) override { status = selected; }
    int selected_row() const override { return selected; }
    int row_count() const override { return static_cast<int>(Document::instance()->results.size()); }
    // The row is stored before the callback runs, so a panel that asks for the selected row from
    // inside the callback gets the new one. Choosing the row that is already selected returns
    // early and reports nothing.
    void select_row(int row) override {
        if (row == selected) return;
        selected = row;
        if (on_selected && has_selection()) on_selected(row);
    }
    int top_row() const override { return top; }
    // The last allowed top still fills a page: with six rows and two to a page, row 5 gives top 4.
    // The inner maximum covers a list shorter than a page, where the difference would be negative
    // and the top has to stay 0.
    void scroll_to_row(int row) override { top = std::max(0, std::min(row, std::max(0, row_count() - page_rows))); }
    int page() const override { return page_rows; }
    void refresh() override {}

    bool status = true;
    // -1 stands for no selected row; a list starts that way, with its status line selected
    // instead.
    int selected = -1;
    int top = 0;
    // The tops expected in the letter box tests follow from this page size: bringing row 3 into
    // view from the top gives top 2, not 3.
    int page_rows = 2;
    std::function<void(int)> on_selected;
};

// The keys in rows of six, in creation order.
std::string key_source(const char* id, int index) {
    // Index 7 gives "40 22", the second key of the second row. Index 12 gives "0 44", the place
    // where the tap on "chkEnter" is aimed.
    const std::string position = std::to_string(index % 6 * 40) + " " + std::to_string(index / 6 * 22);
    return std::string("  control ") + id + "\n    point Position " + position +
           "\n    point Size 36 20\n    string Action \"BUTTON_NO_MENU\"\n"
           "    picture Normal back 0 0 1 1 3 3 4 4 stretch\n    font Normal \"8 0 0 0 Tahoma\"\n  end\n";
}

// Four panels share the place at the bottom of the main form, so one at a time can be visible.
// Their height of 66 is three key rows of 22; the keypad fills two of them with twelve keys, and
// the joystick form adds "chkEnter" as the start of the third.
std::string panels_skin() {
    std::string keys;
    int index = 0;
    // The order of the ids decides where the keys lie, since the running index becomes the
    // position: "chkC" has index 10 and lands at 160 22, "chkPlus" has index 11 and lands at 200
    // 22.
    for (const char* id : {"chk0", "chk1", "chk2", "chk3", "chk4", "chk5", "chk6", "chk7", "chk8", "chk9", "chkC",
                           "chkPlus"})
        keys += key_source(id, index++);
    std::string letters;
    for (int i = 0; i < 5; ++i)
        letters += "  control Letter" + std::to_string(i) + "\n    point Position " + std::to_string(i * 40) +
                   " 0\n    point Size 30 30\n  end\n";
    auto panel = [](const char* id, const char* form) {
        return std::string("  control ") + id + "\n    point Position 0 200\n    point Size 240 66\n"
               "    string FormTemplate \"" + form + "\"\n  end\n";
    };
    return "kind \"Telvaro_2.0\"\nscreen 240 320\n"
           "form Main\n  point Size 240 266\n  picture Background back 0 0 0 0 4 4 4 4 stretch\n" +
           panel("FilterNone", "NoneBar") + panel("FilterBoxes", "Boxes") + panel("FilterSmartphone", "Keys") +
           panel("FilterT", "Joystick") + "end\nform NoneBar\n  point Size 240 66\nend\n" +
           "form Boxes\n  point Size 240 66\n" + letters + "end\n" + "form Keys\n  point Size 240 66\n" + keys +
           "end\n" + "form Joystick\n  point Size 240 66\n" + keys + key_source("chkEnter", 12) + "end\n";
}

// The main form's part for the panels: it shows the panel of the settings
// and hands the shown panel the keys and text first.
class Finder : public skinner::Form {
public:
    // The list is borrowed, not owned, and is handed to all four panels, so it has to outlive this
    // form.
    Finder(skinner::Properties* skin, SearchList* list) : Form(nullptr, skin, L"Main") {
        none = std::make_unique<PanelFilterNone>(this, L"FilterNone", list);
        boxes = std::make_unique<PanelFilterBoxes>(this, L"FilterBoxes", list);
        smartphone = std::make_unique<PanelFilterSmartphone>(this, L"FilterSmartphone", list);
        t = std::make_unique<PanelFilterT>(this, L"FilterT", list);
    }
    // The panel becomes current before the notification and the clearing, so a row reported by the
    // list during either goes to the new panel. Clearing at the end gives a test an empty text to
    // start from, also when the same panel is shown again.
    void show(PanelFilter* panel) {
        current = panel;
        for (PanelFilter* p : panels()) p->set_visible(p == panel);
        Hint hint;
        hint.panels_changed = true;
        Document::instance()->notify(hint);
        Document::instance()->clear_filter(true);
    }
    std::vector<PanelFilter*> panels() const { return {none.get(), boxes.get(), smartphone.get(), t.get()}; }
    // The panel has the first say, and the form's own handling runs just when the panel returns
    // false. Before the first show() there is no current panel, and the form gets the key
    // directly.
    bool on_key_down(int key) override {
        keys_seen.push_back(key);
        return (current && current->on_key_down(key)) || Form::on_key_down(key);
    }
    bool on_key_up(int key) override { return (current && current->on_key_up(key)) || Form::on_key_up(key); }
    bool on_text(const std::wstring& text) override {
        return (current && current->on_text(text)) || Form::on_text(text);
    }

    // As members of the derived class the panels are destroyed before the Form base they were
    // built on.
    std::unique_ptr<PanelFilterNone> none;
    std::unique_ptr<PanelFilterBoxes> boxes;
    std::unique_ptr<PanelFilterSmartphone> smartphone;
    std::unique_ptr<PanelFilterT> t;
    PanelFilter* current = nullptr;
    std::vector<int> keys_seen;
};

// Selects the device profile the host is given and, in the helpers below, the message that carries
// a key.
enum class Kind { smartphone, pocket_pc };

class PanelsTest : public testing::TestWithParam<Kind> {
protected:
    PanelsTest()
        : host(GetParam() == Kind::smartphone ? device::Profile::smartphone() : device::Profile::pocket_pc(5)) {}

    // The bitmap is written before the skin that refers to it is loaded, and the layouts and
    // contacts are in place before the form is built. A failed assertion here makes GoogleTest
    // skip the test body but still call TearDown(), which copes with a finder that was not
    // created.
    void SetUp() override {
        folder.write(L"back.bmp", bmp_file(TestImage(4, 4, 0x204060)));
        ASSERT_TRUE(skin.load_checked_skin(skin_sources::write_skin(folder, L"panels.skin", panels_skin()),
                                           skinner::Point(240, 320), {}));
        ASSERT_NE(document.find_keyboard(L"Latin 10"), nullptr) << "the shipped layouts beside the test";
        ASSERT_NE(document.find_keyboard(L"Cyrillic"), nullptr);
        // The settings with 0 give the top caption line of a key and those with 1 the bottom line.
        // With one Latin and one Cyrillic layout a single digit can match names in either script.
        document.settings.smartphone_0_panel_type = document.settings.t_0_panel_type = L"Latin 10";
        document.settings.smartphone_1_panel_type = document.settings.t_1_panel_type = L"Cyrillic";
        // The tests rely on these names being rows 0 to 5 in this order. Three begin with A, two
        // of them with AN, so that a second and a third letter still have something to tell apart.
        for (const wchar_t* name : {L"Anna", L"Anton", L"Arthur", L"Ben", L"Дмитрий", L"Ева"}) {
            Contact c;
            c.id = ++last_id;
            c.firstname = name;
            document.on_contact_created(document.contact_manager, c);
        }
        finder = std::make_unique<Finder>(&skin, &list);
        // The panel is looked up when a row is chosen, not now, so the callback follows show() and
        // also serves a Finder created later. It needs a current panel: no row may be selected
        // before show() has run.
        list.on_selected = [this](int row) { finder->current->on_result_selected(row); };
        ShowWindow(finder->get_window(), SW_SHOW);
    }
    // The window goes while the skin, the list and the document it uses still exist.
    void TearDown() override { finder.reset(); }

    HWND window() const { return finder->get_window(); }
    // For digits the virtual key code equals the character code, '2' being 0x32 in both, so the
    // Pocket PC message can carry the same value twice. Other keys carry 0, meaning no character.
    void key_down(UINT vk) {
        if (GetParam() == Kind::smartphone)
            PostMessageW(window(), WM_KEYDOWN, vk, 1);
        else
            PostMessageW(window(), skinner::wm_pocket_key, vk, vk >= '0' && vk <= '9' ? vk : 0);
        serve();
    }
    // The last argument is what Windows sends with a release: a repeat count of 1, with the top
    // two bits saying that the key was down and is now going up.
    void key_up(UINT vk) {
        PostMessageW(window(), WM_KEYUP, vk, 0xC0000001);
        serve();
    }
    // The queue is emptied between the two halves and no timer advances, so this is a short press
    // however long it takes to run.
    void press(UINT vk) {
        key_down(vk);
        key_up(vk);
    }
    // A key that types a character, as each device delivers it: on a
    // Smartphone the key, whose character the loop's translation adds; on a
    // Pocket PC both in one message; then the release.
    void type(wchar_t ch) {
        // Letters have the virtual key code of their capital, so 'a' becomes 0x41. A character
        // beyond ASCII gets code 0, from which a Smartphone's key translation can make no
        // character; for those this helper suits the Pocket PC alone.
        const UINT vk = ch < 128 ? towupper(ch) : 0;
        if (GetParam() == Kind::smartphone) {
            PostMessageW(window(), WM_KEYDOWN, vk, 1);
        } else {
            PostMessageW(window(), skinner::wm_pocket_key, vk, ch);
        }
        PostMessageW(window(), WM_KEYUP, vk, 0xC0000001);
        serve();
    }
    // Runs until the queue is empty, so whatever the posted messages lead to has been handled
    // before the next check.
    static void serve() {
        while (MessageLoop::dispatch_one()) {
        }
    }
    // Whether the text is the one typed once the long-press and joystick
    // timers, of 0.4 seconds, have had their time.
    bool after_the_timers(const std::wstring& text) {
        // This is an action as well as a check: a call moves the clock on by 0.4 seconds, so
        // calling it twice lets twice the time pass.
        timers.advance(400);
        return document.filter_text() == text;
    }
    // The results hold indexes into the entries. The names come back in the order of the results,
    // so comparisons with a list of names check the order too.
    std::vector<std::wstring> listed() const {
        std::vector<std::wstring> out;
        for (const FilterResult& r : document.results) out.push_back(document.entries[r.index].display_name);
        return out;
    }
    // An unknown id gives null, and the callers use the pointer at once, so they have to pass ids
    // that the skin and the shown panel have.
    const ControlAutoCheckbox* key(PanelFilterButtonsBase& panel, const std::wstring& id) const {
        for (const ControlAutoCheckbox* k : panel.get_buttons())
            if (k->get_id() == id) return k;
        return nullptr;
    }

    ProgramHost host;
    // Keys are held for as long as a test says, however slow the machine.
    DrivenTimers timers;
    TempFolder folder;
    skinner::Properties skin;
    Document document;
    ListStandIn list;
    std::unique_ptr<Finder> finder;
    int last_id = 0;
};

TEST_P(PanelsTest, KeypadCaptionsComeFromBothLayouts) {
    finder->show(finder->smartphone.get());
    PanelFilterSmartphone& panel = *finder->smartphone;
    // The letters only: the skin shows the key's digit.
    EXPECT_EQ(key(panel, L"chk2")->get_caption(), L"abc");
    EXPECT_EQ(key(panel, L"chk2")->get_caption_long(), L"абвг");
    EXPECT_EQ(key(panel, L"chk0")->get_caption(), L"+");
    EXPECT_EQ(key(panel, L"chkPlus")->get_caption(), L"") << "the skin shows its * and #";
    EXPECT_EQ(key(panel, L"chkC")->get_caption(), L"") << "Back has no text to look up";

    // A layout that is not installed leaves its caption line empty.
    document.settings.smartphone_1_panel_type = L"Missing";
    finder->show(finder->smartphone.get());
    EXPECT_EQ(key(panel, L"chk2")->get_caption(), L"abc");
    EXPECT_EQ(key(panel, L"chk2")->get_caption_long(), L"");
}

// A layout that writes each key in front of its letters, as "2 abc": the
// skin shows the digit, the caption the letters alone.
TEST_P(PanelsTest, KeypadCaptionsLeaveTheKeysOwnTextToTheSkin) {
    document.keyboards.emplace_back(L"Written", L"Smartphone T",
                                    std::vector<KeyMapping>{{L"2 abc", L"ABC", L"2"},
                                                            {L"0  +", L"+", L"0"},
                                                            {L"1", L"", L"1"},
                                                            {L"*", L"", L"*"},
                                                            {L"3def", L"DEF", L"3"},
                                                            {L"ghi 4", L"GHI", L"4"}});
    document.settings.smartphone_1_panel_type = L"Written";
    finder->show(finder->smartphone.get());
    PanelFilterSmartphone& panel = *finder->smartphone;
    const struct {
        const wchar_t* key;
        const wchar_t* caption;
    } cases[] = {
        {L"chk2", L"abc"}, {L"chk0", L"+"}, {L"chk1", L""}, {L"chkPlus", L""},
        // Not the key and a blank in front: shown as written.
        {L"chk3", L"3def"}, {L"chk4", L"ghi 4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key(panel, c.key)->get_caption_long(), c.caption) << testing::PrintToString(std::wstring(c.key));
    EXPECT_EQ(key(panel, L"chk2")->get_caption(), L"abc") << "the shipped layout";
}

TEST_P(PanelsTest, SmartphoneShortAndLongPresses) {
    finder->show(finder->smartphone.get());
    EXPECT_EQ(listed().size(), 6u);

    // Latin through the top layout: 2 is ABC, 6 is MNO.
    press('2');
    EXPECT_EQ(document.filter_text(), L"2");
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Anna", L"Anton", L"Arthur", L"Ben"}));
    press('6');
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Anna", L"Anton"}));
    // The names left by "26" go on with N and T, neither of which is on the 3 key in either
    // layout. The digit is kept all the same: this panel accepts a text that matches nothing.
    press('3');
    EXPECT_EQ(document.filter_text(), L"263");
    EXPECT_TRUE(listed().empty());
    press(VK_BACK);
    EXPECT_EQ(document.filter_text(), L"26");
    press(VK_BACK);
    press(VK_BACK);
    EXPECT_EQ(document.filter_text(), L"");

    // Cyrillic through the bottom layout: 3 is ДЕЁЄЖЗ.
    press('3');
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Дмитрий", L"Ева"}));

    // Held past 0.4 seconds: the long text, and the release adds nothing.
    key_down('0');
    EXPECT_TRUE(finder->smartphone->get_buttons()[0]->is_checked()) << "held shows checked";
    EXPECT_TRUE(after_the_timers(L"3+"));
    EXPECT_FALSE(finder->smartphone->get_buttons()[0]->is_checked());
    key_up('0');
    EXPECT_EQ(document.filter_text(), L"3+");

    // A repeat of the held key is ignored; a second key fires the first.
    key_down('2');
    key_down('2');
    key_down('4');
    EXPECT_EQ(document.filter_text(), L"3+2");
    // The 2 was already typed when the 4 went down, so its release adds nothing. The 4 is still
    // pending and is typed by its own release, which takes "3+2" to "3+24".
    key_up('2');
    key_up('4');
    EXPECT_EQ(document.filter_text(), L"3+24");

    // Back held: the text is cleared with a reset.
    key_down(VK_BACK);
    EXPECT_TRUE(after_the_timers(L""));
    key_up(VK_BACK);
    EXPECT_TRUE(list.is_status_selected());
    EXPECT_EQ(listed().size(), 6u);
}

TEST_P(PanelsTest, SmartphoneLeftAndEndAndTheListKeys) {
    finder->show(finder->smartphone.get());
    EXPECT_FALSE(finder->smartphone->wants_end_key());
    finder->keys_seen.clear();
    // The panel is called directly here to see its answer: false means that it leaves the key to
    // the form.
    EXPECT_FALSE(finder->smartphone->on_key_down(skinner::key_left)) << "empty text, line selected";
    EXPECT_FALSE(finder->smartphone->on_key_down(skinner::key_phone_end));
    type(L'a');
    EXPECT_EQ(document.filter_text(), L"A") << "typed letters are appended upper-cased";
    // A digit reaches the program both as a key and as a character. Handling both would give
    // "A55".
    type(L'5');
    EXPECT_EQ(document.filter_text(), L"A5") << "a digit counts once, as its key";
    EXPECT_TRUE(finder->smartphone->wants_end_key());
    press(VK_LEFT);
    press(VK_F4);
    EXPECT_EQ(document.filter_text(), L"") << "Left and End erase like Back";

    press(VK_DOWN);
    EXPECT_FALSE(list.is_status_selected());
    EXPECT_EQ(list.selected, 0);
    press(VK_DOWN);
    EXPECT_EQ(list.selected, 1);
    // From row 1 the first Up goes to row 0, and the second leaves the rows for the status line.
    press(VK_UP);
    press(VK_UP);
    EXPECT_EQ(list.selected, -1);
    EXPECT_TRUE(list.is_status_selected());
}

TEST_P(PanelsTest, TJoystickShortAndLong) {
    finder->show(finder->t.get());
    PanelFilterT& panel = *finder->t;
    EXPECT_TRUE(panel.in_keypad_mode());

    // One step away: fires 0.4 seconds after the move, short once released.
    press(VK_UP);
    // The release does not bring the cursor back at once; it stays on the key until the timer
    // fires, which leaves time for a second step.
    EXPECT_EQ(panel.get_cursor_dy(), -1);
    // One millisecond short of the limit nothing is typed yet, which pins the delay to exactly
    // 400.
    timers.advance(399);
    EXPECT_EQ(document.filter_text(), L"");
    timers.advance(1);
    EXPECT_EQ(document.filter_text(), L"3");
    EXPECT_EQ(panel.get_cursor_dy(), 0);

    // Two steps away: fires at the release of the key that moved there.
    press(VK_UP);
    // No time passes after Up, so its "3" is still pending when Left moves the cursor on to "2".
    // Just the key reached last is typed, without waiting for the timer: "3" becomes "32".
    press(VK_LEFT);
    EXPECT_EQ(document.filter_text(), L"32");
    EXPECT_EQ(panel.get_cursor_dx(), 0);

    // Down, then Down held: the long text of "chk0"; repeats of the held
    // Down move no further.
    press(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    // Two steps down, not three: the second message for the held key counts as a repeat.
    EXPECT_EQ(panel.get_cursor_dy(), 2);
    EXPECT_TRUE(after_the_timers(L"32+"));
    key_up(VK_DOWN);
    EXPECT_EQ(document.filter_text(), L"32+");

    // Up, release, Down: the rest place holds no key, "3" fires by its timer.
    press(VK_UP);
    press(VK_DOWN);
    EXPECT_TRUE(after_the_timers(L"32+3"));
}

TEST_P(PanelsTest, TSwitchesBetweenKeypadAndList) {
    finder->show(finder->t.get());
    PanelFilterT& panel = *finder->t;
    EXPECT_FALSE(panel.wants_end_key()) << "keypad mode with an empty text";
    EXPECT_FALSE(panel.on_key_down(skinner::key_phone_end));

    press(VK_RETURN);
    EXPECT_FALSE(panel.in_keypad_mode());
    EXPECT_TRUE(list.is_status_selected());
    press(VK_DOWN);
    EXPECT_EQ(list.selected, 0);
    press('2');
    EXPECT_EQ(document.filter_text(), L"") << "keys do not type in list mode";
    // In list mode Left goes back to the keypad instead of erasing, and takes the selection off
    // both the row and the status line.
    press(VK_LEFT);
    EXPECT_TRUE(panel.in_keypad_mode());
    EXPECT_EQ(list.selected, -1);
    EXPECT_FALSE(list.is_status_selected());

    // A row chosen otherwise (the stylus) enters list mode too.
    list.select_row(2);
    // The list reports the row to the current panel, which changes its mode in response; no key is
    // involved.
    EXPECT_FALSE(panel.in_keypad_mode());
    press(VK_BACK);
    EXPECT_TRUE(panel.in_keypad_mode());

    // No name begins with D, E or F, so a match for this digit can come from the bottom layout
    // alone.
    press('3');
    EXPECT_EQ(document.filter_text(), L"3");
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Дмитрий", L"Ева"})) << "the bottom layout's letters";

    // The stylus on "chkEnter" switches too: unchecked, the line is selected.
    auto tap_enter = [&] {
        // The thirteenth key of the skin: the first of the third row.
        const skinner::Point centre(18, 200 + 2 * 22 + 10);
        // The point is (18, 254): the panel's top at 200, two rows of 22 and half the key's height
        // of 20.
        PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        PostMessageW(window(), WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
        serve();
    };
    tap_enter();
    EXPECT_FALSE(panel.in_keypad_mode());
    EXPECT_TRUE(list.is_status_selected());
    tap_enter();
    EXPECT_TRUE(panel.in_keypad_mode());
    EXPECT_FALSE(list.is_status_selected());
}

TEST_P(PanelsTest, NoneTypesAndErases) {
    finder->show(finder->none.get());
    EXPECT_FALSE(finder->none->on_key_down(skinner::key_back));
    type(L'a');
    type(L'n');
    EXPECT_EQ(document.filter_text(), L"AN");
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Anna", L"Anton"}));
    press(VK_BACK);
    EXPECT_EQ(document.filter_text(), L"A");
    // VK_F4 arrives as the phone's End key.
    press(VK_F4);
    EXPECT_EQ(document.filter_text(), L"") << "End erases too";
    // With nothing left to erase the panel gives up its claim to the End key.
    EXPECT_FALSE(finder->none->wants_end_key());
    type(L'a');
    press(VK_DOWN);
    EXPECT_EQ(list.selected, 0);
    press(VK_UP);
    EXPECT_TRUE(list.is_status_selected());
}

TEST_P(PanelsTest, BoxesLettersAndSteps) {
    finder->show(finder->boxes.get());
    EXPECT_EQ(listed().size(), 6u);
    type(L'a');
    type(L'x');
    EXPECT_EQ(document.filter_text(), L"A") << "no name continues 'A' with 'X'";
    // Down changes the last letter to the next one that some name has at that place, passing over
    // letters without names: A to B, then straight to Д.
    press(VK_DOWN);
    EXPECT_EQ(document.filter_text(), L"B");
    press(VK_DOWN);
    EXPECT_EQ(document.filter_text(), L"Д");
    press(VK_UP);
    EXPECT_EQ(document.filter_text(), L"B");

    document.set_filter(L"AN");
    press(VK_DOWN);
    EXPECT_EQ(document.filter_text(), L"AR");
    // R is the last second letter among the A names, so the step wraps round to N.
    press(VK_DOWN);
    EXPECT_EQ(document.filter_text(), L"AN");
    press(VK_RIGHT);
    EXPECT_EQ(document.filter_text(), L"ANN");
    press(VK_BACK);
    press(VK_RETURN);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(document.filter_text(), L"AN");
    press(VK_RIGHT);
    EXPECT_EQ(document.filter_text(), L"AN") << "Right does nothing while a row is selected";

    // The stylus on Ben with 'AN' typed: its first two letters.
    list.select_row(3);
    // Ben is still row 3 with "AN" typed because the text in this panel scrolls the list rather
    // than narrowing it.
    EXPECT_EQ(document.filter_text(), L"BE");
}

// Right appends the next letter of a name that continues the text: the top
// row's when it is one of them, else the first of them; none when every
// name the text begins equals it.
TEST_P(PanelsTest, BoxesRightTakesTheLetterOfALongerName) {
    finder->show(finder->boxes.get());
    const struct {
        const wchar_t* text;
        int top;  // -1: where the text's names brought the list
        const wchar_t* after;
    } cases[] = {
        {L"AN", 0, L"ANN"},
        {L"AN", 1, L"ANT"},
        {L"A", 3, L"AN"},
        {L"ANNA", -1, L"ANNA"},
        {L"BEN", -1, L"BEN"},
        {L"ЕВА", -1, L"ЕВА"},
    };
    // With "AN" the top row decides: Anna at row 0 gives N, Anton at row 1 gives T. With "A" and
    // Ben on top, the top row does not continue the text, so the first A name, Anna, supplies the
    // N.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " top " + std::to_string(c.top));
        document.set_filter(c.text);
        // The scroll comes after the text is set, because setting the text moves the list itself
        // and would undo it.
        if (c.top >= 0) list.scroll_to_row(c.top);
        press(VK_RIGHT);
        EXPECT_EQ(document.filter_text(), c.after);
    }
}

TEST_P(PanelsTest, StylusPressesAreTimedToo) {
    finder->show(finder->smartphone.get());
    auto tap = [&](const wchar_t* id, UINT message) {
        const ControlAutoCheckbox* k = key(*finder->smartphone, id);
        const skinner::Point centre = k->get_position() + k->get_size() / 2;
        // One call sends one half of a tap, so a test can let time pass in between. The button
        // flag goes with the press alone, as it tells which buttons are down.
        PostMessageW(window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(centre.x, centre.y));
        serve();
    };
    tap(L"chk2", WM_LBUTTONDOWN);
    EXPECT_TRUE(key(*finder->smartphone, L"chk2")->is_checked());
    tap(L"chk2", WM_LBUTTONUP);
    EXPECT_EQ(document.filter_text(), L"2");

    // "chkPlus", which no phone key presses: held, it gives "#".
    tap(L"chkPlus", WM_LBUTTONDOWN);
    EXPECT_TRUE(after_the_timers(L"2#"));
    tap(L"chkPlus", WM_LBUTTONUP);
    EXPECT_EQ(document.filter_text(), L"2#") << "lifting after the long press adds nothing";
    tap(L"chkPlus", WM_LBUTTONDOWN);
    tap(L"chkPlus", WM_LBUTTONUP);
    EXPECT_EQ(document.filter_text(), L"2#*");
}

TEST_P(PanelsTest, KeysShowBothCaptionLines) {
    finder->show(finder->smartphone.get());
    const form_test::BackBuffer buffer(*finder);
    ASSERT_TRUE(buffer.valid());
    // Text pixels in a band of the key: anything but the flat background.
    auto drawn = [&](const wchar_t* id, bool top) {
        const ControlAutoCheckbox* k = key(*finder->smartphone, id);
        const skinner::Point p = k->get_position();
        const int half = k->get_size().y / 2;
        int count = 0;
        for (int y = p.y + (top ? 0 : half); y < p.y + (top ? half : k->get_size().y); ++y)
            for (int x = p.x; x < p.x + k->get_size().x; ++x) count += buffer.pixel(x, y) != form_test::back;
        return count;
    };
    EXPECT_GT(drawn(L"chk2", true), 0) << "abc";
    EXPECT_GT(drawn(L"chk2", false), 0) << "абвг";
    EXPECT_GT(drawn(L"chk1", true), 0) << ".,";
    EXPECT_EQ(drawn(L"chkC", true) + drawn(L"chkC", false), 0) << "no caption";
}

TEST_P(PanelsTest, BoxesShowTheLettersAndBringTheirNamesIntoView) {
    finder->show(finder->boxes.get());
    PanelFilterBoxes& panel = *finder->boxes;
    // Rows: Anna, Anton, Arthur, Ben, Дмитрий, Ева; two rows a page.
    type(L'b');
    EXPECT_EQ(panel.get_letter(0).get_text(), L"B");
    EXPECT_EQ(panel.get_letter(1).get_text(), L"");
    // Ben is row 3, and the list scrolls just far enough to show rows 2 and 3.
    EXPECT_EQ(list.top, 2) << "Ben at the bottom of the page";
    EXPECT_TRUE(panel.wants_end_key()) << "away from the top";
    press(VK_UP);
    EXPECT_EQ(document.filter_text(), L"A");
    EXPECT_EQ(list.top, 0) << "the first A name wins";
    type(L'r');
    type(L't');
    EXPECT_EQ(panel.get_letter(2).get_text(), L"T");
    press(VK_BACK);
    press(VK_BACK);
    press(VK_BACK);
    EXPECT_EQ(document.filter_text(), L"");
    EXPECT_FALSE(panel.wants_end_key());
    EXPECT_FALSE(panel.on_key_down(skinner::key_back)) << "empty text at the top";
    press(VK_DOWN);
    EXPECT_EQ(list.top, 2) << "a page down";
    // The text is already empty, but the list is scrolled away from the top, so Back still has
    // something to reset and is not passed on.
    press(VK_BACK);
    EXPECT_EQ(list.top, 0) << "the reset scrolls back";
    // Calls are never listed here.
    CallRecord call;
    call.name = L"Anna";
    call.number = L"1";
    document.on_call(document.call_log, call);
    EXPECT_EQ(listed().size(), 6u);
}

// The shipped skin holds every key, box and template the panels build.
TEST_P(PanelsTest, BuildOnTheShippedSkin) {
    skinner::Properties shipped;
    ASSERT_TRUE(shipped.load_checked_skin(std::wstring(TELVARO_PROGRAM_FOLDER) + L"/skins/default/Default.skin",
                                          skinner::Point(240, 320), {}));
    finder.reset();
    finder = std::make_unique<Finder>(&shipped, &list);
    ShowWindow(window(), SW_SHOW);
    for (PanelFilter* panel : finder->panels()) {
        finder->show(panel);
        EXPECT_TRUE(panel->is_visible()) << std::string(panel->type_name().begin(), panel->type_name().end());
    }
    EXPECT_EQ(key(*finder->t, L"chk2")->get_caption_long(), L"абвг");
    press(VK_UP);
    EXPECT_TRUE(after_the_timers(L"3"));
    finder.reset();
}

INSTANTIATE_TEST_SUITE_P(Devices, PanelsTest, testing::Values(Kind::smartphone, Kind::pocket_pc));

}
