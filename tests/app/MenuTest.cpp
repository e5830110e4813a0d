/*
 * Exercises the main menu without the real main form: a small form passes each command id to
 * main_menu::run and keeps the outcome, while main_menu::fill builds the menu trees that are
 * compared with expected entries. Commands act on the fixture's shared document, its settings and
 * its skins, and a second Settings object loaded afterwards shows what was stored. A command that
 * opens a dialog is sent while a WhileModal object is alive, because that object holds the steps
 * to carry out in the dialog. The expected entries follow the skins, languages and keyboard
 * layouts found at run time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinFinder.h"
#include "app/ActionsFixture.h"
#include "device/Profile.h"
#include "menu/MainMenu.h"
#include "skinner/controls/ControlEdit.h"
#include "support/PlantedFiles.h"

using actions_test::ActionsTest;
using actions_test::WhileModal;

namespace {

// The main form's part for the menu: every command goes to the menu's
// dispatcher with the entry selected in the list.
class Finder : public skinner::Form {
public:
    explicit Finder(skinner::Properties* skin) : Form(nullptr, skin, L"Main") {}
    void on_menu_item_click_broadcast(const std::wstring& id) override {
        // The selection and the panel are read when the command arrives, so a test sets both
        // before it sends the id.
        outcomes.push_back(main_menu::run(*this, id, selected, panel));
    }
    // Counts the reload and still carries it out, so a test can prove that none took place.
    void reload() override {
        ++reloads;
        Form::reload();
    }
    // Not owned: a test points it at a local entry that has to outlive the command. Null means
    // that nothing is selected.
    const ContactEntry* selected = nullptr;
    int reloads = 0;
    std::wstring panel = L"None";
    std::vector<main_menu::Outcome> outcomes;
};

// The parts of a menu entry that are compared. Children are left out, so each submenu needs an
// items() call of its own.
struct Item {
    std::wstring id;
    bool checked;
    bool separator;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; an entry
// followed by a separator ends in " |".
void PrintTo(const Item& item, std::ostream* out) {
    *out << testing::PrintToString(item.id) << (item.checked ? " checked" : "") << (item.separator ? " |" : "");
}

// Copies one level of the menu in its order, so a comparison also fails when entries are merely
// swapped.
std::vector<Item> items(const VBCollection& menu) {
    std::vector<Item> out;
    for (const VBCollection& child : menu.children) out.push_back({child.id, child.checked, child.separator_after});
    return out;
}

// Searches the direct children only and returns null when none has the id. The pointer leads into
// the menu passed in, which must stay alive and unchanged while it is used.
const VBCollection* child(const VBCollection& menu, const std::wstring& id) {
    for (const VBCollection& c : menu.children)
        if (c.id == id) return &c;
    return nullptr;
}

class MenuTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // A failure here ends the set-up before finder exists. GoogleTest then skips the test
        // body, and the reset() in TearDown does nothing on the null pointer.
        ASSERT_NE(document.find_keyboard(L"Latin 10"), nullptr) << "the shipped layouts beside the test";
        finder = std::make_unique<Finder>(&document.settings.main_skin);
    }
    void TearDown() override { finder.reset(); }

    VBCollection open(const std::wstring& panel) {
        // The id of the root matters: fill() leaves an entry called "Other" empty, as
        // RefreshOnlyUpToOS4 checks.
        VBCollection menu(L"Menu", L"Menu");
        main_menu::fill(menu, document.settings.main_skin, panel);
        return menu;
    }
    // Goes through the form's handler, which adds one outcome for each command, so the last
    // outcome belongs to this id.
    main_menu::Outcome command(const std::wstring& id) {
        finder->on_menu_item_click_broadcast(id);
        return finder->outcomes.back();
    }
    // The settings as the next start reads them.
    static std::unique_ptr<Settings> restarted() {
        // A new object knows nothing of the changes held in the document's settings, so it shows
        // only what a command really saved.
        auto settings = std::make_unique<Settings>();
        settings->load();
        return settings;
    }
    // The layouts that admit the panel, as the menu lists them.
    std::vector<std::wstring> layouts(const std::wstring& panel) const {
        // Keeps the order of document.keyboards, because the expected submenus are compared entry
        // by entry.
        std::vector<std::wstring> out;
        for (const Keyboard& k : document.keyboards)
            if (k.panels().find(panel) != std::wstring::npos) out.push_back(k.name());
        return out;
    }

    std::unique_ptr<Finder> finder;
};

TEST_F(MenuTest, TheMenuFollowsTheSettingsAndThePanel) {
    // The skin and language submenus are expected only when there are at least two to choose from.
    const bool skins = find_skins().size() > 1;
    const bool languages = find_languages().size() > 1;
    // The top level for a panel with or without a keypad. The separator closes the group: it
    // follows MenuSort without a keypad, but moves behind SearchPanelBottom when the two keypad
    // entries are put in between.
    const auto top = [&](bool keypad) {
        std::vector<Item> out = {{L"MenuNew", false, false}, {L"MenuSIMNew", false, true}, {L"MenuSort", false, !keypad}};
        if (keypad) {
            out.push_back({L"SearchPanelTop", false, false});
            out.push_back({L"SearchPanelBottom", false, true});
        }
        out.push_back({L"Font", false, false});
        if (skins) out.push_back({L"MenuSkin", false, false});
        if (languages) out.push_back({L"MenuLanguage", false, false});
        out.push_back({L"About", false, true});
        out.push_back({L"Exit", false, false});
        return out;
    };
    EXPECT_EQ(items(open(L"None")), top(false));
    EXPECT_EQ(items(open(L"Boxes")), top(false));
    EXPECT_EQ(items(open(L"Smartphone")), top(true));

    Settings& settings = document.settings;
    // The top keypad has a layout and the bottom one has none, so the two submenus must carry
    // their check marks in different places.
    settings.t_0_panel_type = L"Latin 10";
    settings.t_1_panel_type = L"";
    const VBCollection menu = open(L"T");
    EXPECT_EQ(items(menu), top(true));
    std::vector<Item> expected_top, expected_bottom;
    for (const std::wstring& name : layouts(L"T")) {
        expected_top.push_back({L"ChangePanelTop_" + name, name == L"Latin 10", false});
        expected_bottom.push_back({L"ChangePanelBottom_" + name, false, false});
    }
    // Both lists grow together in the loop, so this one check guards the back() calls on each of
    // them; back() on an empty vector is undefined.
    ASSERT_FALSE(expected_top.empty());
    expected_top.back().separator = true;
    expected_top.push_back({L"ChangePanelMore", false, false});
    expected_bottom.back().separator = true;
    // The id with nothing after the prefix stands for no bottom keypad. It is checked because
    // t_1_panel_type is empty, and the top submenu has no such entry.
    expected_bottom.push_back({L"ChangePanelBottom_", true, true});
    expected_bottom.push_back({L"ChangePanelMore", false, false});
    EXPECT_EQ(items(*child(menu, L"SearchPanelTop")), expected_top);
    EXPECT_EQ(items(*child(menu, L"SearchPanelBottom")), expected_bottom);
    EXPECT_EQ(items(*child(menu, L"MenuSort")),
              (std::vector<Item>{{L"FirstNameLastName", settings.sort_first_last, false},
                                 {L"LastNameFirstName", !settings.sort_first_last, false}}));

    // At size 10 both steps are offered. At 22 the entry for a larger font is gone, and at 6 the
    // one for a smaller font.
    const struct {
        int size;
        bool bold;
        std::vector<Item> font;
    } fonts[] = {
        {10, true, {{L"MenuFontBold", true, false}, {L"MenuFontItalic", false, false}, {L"MenuFontInc", false, false}, {L"MenuFontDec", false, false}}},
        {22, false, {{L"MenuFontBold", false, false}, {L"MenuFontItalic", false, false}, {L"MenuFontDec", false, false}}},
        {6, false, {{L"MenuFontBold", false, false}, {L"MenuFontItalic", false, false}, {L"MenuFontInc", false, false}}},
    };
    for (const auto& f : fonts) {
        settings.font_size = f.size;
        settings.font_bold = f.bold;
        settings.font_italic = false;
        // The temporary menu lives until the end of the full expression, and items() has copied
        // the entries by then, so the pointer from child() is still valid when it is read.
        EXPECT_EQ(items(*child(open(L"None"), L"Font")), f.font) << f.size;
    }
}

TEST_F(MenuTest, RefreshOnlyUpToOS4) {
    // The profile is read, changed in one value and written back whole, so the rest of the device
    // stays as it was. The menu is filled only after that.
    device::Profile profile = device::read_profile();
    profile.os_major = 4;
    ASSERT_TRUE(device::write_profile(profile));
    const VBCollection menu = open(L"None");
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(items(menu)[1], (Item{L"MenuSIMNew", false, true}));
    // Refresh takes index 2, where MenuSort stands otherwise, and has a separator on either side.
    EXPECT_EQ(items(menu)[2], (Item{L"Refresh", false, true}));
    VBCollection other(L"Other", L"Other");
    main_menu::fill(other, document.settings.main_skin, L"None");
    EXPECT_TRUE(other.children.empty()) << "only the Menu entry is filled";
}

TEST_F(MenuTest, SortOrderFromTheMenuSurvivesARestart) {
    Settings& settings = document.settings;
    // The first command below must meet an order that is already set, or it would not show that
    // choosing the checked entry changes nothing.
    ASSERT_TRUE(settings.sort_first_last);
    command(L"FirstNameLastName");
    EXPECT_TRUE(settings.sort_first_last) << "already checked: no change";
    command(L"LastNameFirstName");
    EXPECT_FALSE(settings.sort_first_last);
    EXPECT_FALSE(restarted()->sort_first_last);
    // The id of the submenu itself switches to the other order, here from last name first back to
    // first name first.
    command(L"MenuSort");
    EXPECT_TRUE(settings.sort_first_last);
    EXPECT_TRUE(restarted()->sort_first_last);
}

TEST_F(MenuTest, FontCommands) {
    Settings& settings = document.settings;
    // The starting size is read rather than assumed: one step up must give size + 1, and one step
    // down must give size again.
    const int size = settings.font_size;
    command(L"MenuFontBold");
    command(L"MenuFontItalic");
    command(L"MenuFontInc");
    EXPECT_TRUE(settings.font_bold);
    EXPECT_TRUE(settings.font_italic);
    EXPECT_EQ(settings.font_size, size + 1);
    command(L"MenuFontDec");
    EXPECT_EQ(settings.font_size, size);
    const std::unique_ptr<Settings> again = restarted();
    EXPECT_TRUE(again->font_bold);
    EXPECT_TRUE(again->font_italic);
}

TEST_F(MenuTest, KeyboardCommandsActOnTheKeypadPanelShown) {
    Settings& settings = document.settings;
    const std::vector<std::wstring> t = layouts(L"T");
    // The test switches from t[0] to t[1], so the panel needs two different layouts.
    ASSERT_GE(t.size(), 2u);
    settings.t_0_panel_type = t[0];
    // A value for a different panel, which has to remain "Latin 10" while the commands act on
    // panel T.
    settings.smartphone_0_panel_type = L"Latin 10";
    finder->panel = L"None";
    command(L"ChangePanelTop_" + t[1]);
    EXPECT_EQ(settings.t_0_panel_type, t[0]) << "no keypad panel shown";
    finder->panel = L"T";
    command(L"ChangePanelTop_" + t[1]);
    EXPECT_EQ(settings.t_0_panel_type, t[1]);
    // With nothing after the prefix, the command clears the bottom layout.
    command(L"ChangePanelBottom_");
    EXPECT_EQ(settings.t_1_panel_type, L"");
    EXPECT_EQ(settings.smartphone_0_panel_type, L"Latin 10");
    EXPECT_EQ(restarted()->t_0_panel_type, t[1]);

    // The step has to be in place before the command is sent, because the dialog is answered while
    // command() is still running.
    WhileModal more({[](skinner::Form& f) { actions_test::tap(f, L"btnOk"); }});
    command(L"ChangePanelMore");
    EXPECT_TRUE(more.done());
}

TEST_F(MenuTest, ExitOnlyWhenConfirmed) {
    {
        // The inner block ends the life of this answer before the next one is set up, so btnNo
        // cannot be tapped in the second dialog.
        WhileModal no({[](skinner::Form& f) { actions_test::tap(f, L"btnNo"); }});
        EXPECT_EQ(command(L"Exit"), main_menu::handled);
        EXPECT_TRUE(no.done());
    }
    WhileModal yes({[](skinner::Form& f) { actions_test::tap(f, L"btnYes"); }});
    EXPECT_EQ(command(L"Exit"), main_menu::exit_confirmed);
    // An unknown id gives the same outcome as a command that was carried out, so the outcome alone
    // does not tell them apart.
    EXPECT_EQ(command(L"NoSuchCommand"), main_menu::handled);
}

TEST_F(MenuTest, NewSIMEntryFromACallWhoseNameIsItsNumber) {
    ContactEntry call;
    call.kind = L"Missed";
    // The name is equal to the number, so it says nothing about the caller: the dialog must show
    // an empty name and keep the number.
    call.display_name = L"0123456";
    call.mobile_phone = L"0123456";
    finder->selected = &call;
    // The name starts as "?" so that an empty result proves that the field was read and was not
    // just left at its initial value.
    std::wstring name = L"?", number;
    WhileModal steps({[&](skinner::Form& f) {
        name = dynamic_cast<skinner::ControlEdit*>(f.find_control(L"editName"))->get_text();
        number = dynamic_cast<skinner::ControlEdit*>(f.find_control(L"editPhone"))->get_text();
        actions_test::tap(f, L"btnNo");
    }});
    command(L"MenuSIMNew");
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(name, L"");
    EXPECT_EQ(number, L"0123456");
}

TEST_F(MenuTest, NewContactCopiesTheSelectedEntryIntoTheStoreAndOpensIt) {
    ContactEntry bob;
    bob.kind = L"SIM";
    // An id from the SIM range, so the contact made in the store cannot be looked up by it; the
    // test takes the new id from the journal instead.
    bob.id = SIM::sim_id_base + 1;
    bob.firstname = L"Bob";
    bob.mobile_phone = L"+4930";
    bob.display_name = L"Bob";
    finder->selected = &bob;
    command(L"MenuNew");
    const std::vector<std::wstring> lines = journal(1);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].rfind(L"display contact ", 0), 0u) << testing::PrintToString(lines[0]);
    // The prefix "display contact " is 16 characters long, so the id starts at index 16.
    const Contact made = document.contact_manager.get_contact(std::stoi(lines[0].substr(16)));
    EXPECT_EQ(made.firstname, L"Bob");
    EXPECT_EQ(made.mobile_phone, L"+4930");
}

// A contact the store does not take whole opens nothing; the notice names
// the fields it refused, in the store's order, or says it made no contact.
TEST_F(MenuTest, NewContactTheStoreRefusesSaysWhy) {
    // The cases share one store and build on each other. The refusal of Email1Address is still in
    // force in the second case, so both fields are named there, with FirstName first although it
    // was refused later.
    const struct {
        const wchar_t* change;
        std::wstring notice;
    } cases[] = {
        {L"store refuse Email1Address", L"NewContactFailedTitle: NewContactRefusedText FieldEmail1Address"},
        {L"store refuse FirstName", L"NewContactFailedTitle: NewContactRefusedText FieldFirstName, FieldEmail1Address"},
        {L"store absent", L"NewContactFailedTitle: NewContactFailedText"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ProgramHost::tool(c.change), 0u);
        std::wstring notice;
        WhileModal answer({[&](skinner::Form& f) {
            notice = actions_test::message_of(f, document);
            actions_test::tap(f, L"btnOk");
        }});
        command(L"MenuNew");
        EXPECT_TRUE(answer.done()) << testing::PrintToString(c.change);
        EXPECT_EQ(notice, c.notice);
    }
    EXPECT_TRUE(journal(1, 500).empty()) << "no contact is displayed";
    // The store has to be back before it can be read. Its empty list then shows that none of the
    // three attempts left a partial contact behind.
    ASSERT_EQ(ProgramHost::tool(L"store present"), 0u);
    std::vector<Contact> contacts;
    document.contact_manager.load_contacts(contacts);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(MenuTest, ALanguageChosenFromTheMenuIsUsedAndKept) {
    PlantedFiles planted;
    // The file name supplies the end of the id Language_ActionsMenuTest, and each line gives a key
    // and its translation. It must exist before the menu is opened, because the languages are
    // looked up at that point.
    planted.write(L"%app_path%/ActionsMenuTest.lng", "Panel Tasten\nMenu Menue\nExit Beenden\n");
    ASSERT_GT(find_languages().size(), 1u);
    const VBCollection menu = open(L"None");
    const VBCollection* languages = child(menu, L"MenuLanguage");
    ASSERT_NE(languages, nullptr);
    ASSERT_NE(child(*languages, L"Language_ActionsMenuTest"), nullptr) << testing::PrintToString(find_languages());
    EXPECT_EQ(command(L"Language_ActionsMenuTest"), main_menu::language_changed);
    EXPECT_EQ(document.settings.main_skin.translate(L"Panel"), L"Tasten");
    EXPECT_EQ(document.settings.dialogs_skin.translate(L"Exit"), L"Beenden");
    // The setting holds a path, so only its base name is compared.
    EXPECT_EQ(os::path_base_name(restarted()->language), L"ActionsMenuTest");
    EXPECT_EQ(command(L"Language_ActionsMenuTest"), main_menu::handled) << "the current language";
    EXPECT_EQ(command(L"Language_NoSuchLanguage"), main_menu::handled);
}

TEST_F(MenuTest, TheSkinInUseOrAnUnknownOneLoadsNothing) {
    // A reload of the skin reloads its forms from the message loop.
    const auto dispatch = [] {
        while (MessageLoop::dispatch_one()) {
        }
    };
    const std::vector<std::wstring> skins = find_skins();
    ASSERT_FALSE(skins.empty());
    // Puts a known skin in use first. The reloads that this causes are dispatched before the
    // counter is set to zero below.
    ASSERT_TRUE(document.settings.set_skin(skins.front()));
    dispatch();
    const std::wstring skin = document.settings.skin, saved = restarted()->skin;
    for (const std::wstring& id : {L"Skin_" + os::path_base_name(skin), std::wstring(L"Skin_NoSuchSkin")}) {
        SCOPED_TRACE(testing::PrintToString(id));
        finder->reloads = 0;
        command(id);
        // Reloads arrive through the message loop, so a count of zero would prove nothing while
        // messages were still waiting.
        dispatch();
        EXPECT_EQ(finder->reloads, 0);
        EXPECT_EQ(document.settings.skin, skin);
        EXPECT_EQ(restarted()->skin, saved);
    }
}

// Turning the phone: a new screen size in the profile and the setting-change
// message reload the main skin, which then has its landscape variants.
TEST_F(MenuTest, TurningThePhoneGivesTheLandscapeVariant) {
    skinner::Properties& skin = document.settings.main_skin;
    // The upright size is checked first, so that 320 by 188 can only come from the reload.
    EXPECT_EQ(skin.get_form_point(L"EditSIM", L"Size", skinner::Point()), skinner::Point(240, 266));
    device::Profile profile = device::read_profile();
    profile.screen_width = 320;
    profile.screen_height = 240;
    // The input panel has to fit the turned screen, so it is worked out again for 320 by 240.
    profile.input_panel = device::Profile::default_input_panel(320, 240);
    ASSERT_TRUE(device::write_profile(profile));
    SendMessageW(finder->get_window(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    // The reload may finish after SendMessageW has returned, so the loop runs until the new size
    // appears or 3000 ms have passed. The check after it decides the test in either case.
    MessageLoop::run_until([&] { return skin.get_form_point(L"EditSIM", L"Size", skinner::Point()) == skinner::Point(320, 188); }, 3000);
    EXPECT_EQ(skin.get_form_point(L"EditSIM", L"Size", skinner::Point()), skinner::Point(320, 188));
}

}
