/*
 * Checks how Settings loads, corrects, applies and saves the program's choices, using real files
 * planted under %app_path%. A case first puts settings.ini in the state it needs, by writing it or
 * deleting it, and only then builds a Settings, because the constructor is what reads the file.
 * Expectations then look at the members, at the skins it loaded, at the hints it sent, or at the
 * file text. Saving is proved by building a second Settings from the file that the first one left.
 * The cases share one program folder and the static list Settings::main_skin_needs(), so the
 * fixture has to put both back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>

#include "Document.h"
#include "Keyboard.h"
#include "Settings.h"
#include "SkinFinder.h"
#include "liba/Gluck.h"
#include "os/Application.h"
#include "os/ComInit.h"
#include "os/File.h"
#include "os/Path.h"
#include "skinner/platform/Platform.h"
#include "support/HintJournal.h"
#include "support/PlantedFiles.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"
#include "support/FatalReport.h"

namespace {

// The smallest skin that passes the check under the fixture's needs: a form Main holding a control
// Grid, for a 240 x 320 screen. The skins that must fail vary this text by one defect.
const char* const main_skin_source = "kind Telvaro_2.0\nscreen 240 320\nform Main\ncontrol Grid Grid\nend\nend\n";
const wchar_t default_skin[] = L"%app_path%/skins/default/Default.skin";
const wchar_t other_skin[] = L"%app_path%/skins/other/Other.skin";
const wchar_t english[] = L"%app_path%/Telvaro-test-English.lng";
const wchar_t german[] = L"%app_path%/Telvaro-test-Deutsch.lng";
const wchar_t settings_file[] = L"%app_path%/settings.ini";

// The attributes go into the element as they stand, so the caller writes the quotes and any
// escaping.
std::string settings_xml(const std::string& attributes) { return "<?xml version=\"1.0\"?>\n<DATA " + attributes + "/>\n"; }

// A file that does not exist reads as an empty string; the refused set_skin below relies on that
// to show that nothing was saved.
std::string read_settings() { return TempFolder::read(os::expand_path(settings_file)); }

// An installed program on a simulated device: two skins, two languages
// and the settings file of each case, all removed afterwards.
class SettingsTest : public testing::Test {
protected:
    // Members are initialized before this body runs, so program_needs_ has already copied the real
    // list when the body replaces it. The simulated device also exists by then, before anything is
    // planted or loaded.
    explicit SettingsTest(const device::Profile& profile = device::Profile::smartphone(240, 320)) : device_(profile) {
        // Clears what an earlier test left of the device tests, so that they run again against
        // this profile.
        skinner::reset_device_tests();
        skin(default_skin, main_skin_source);
        skin(other_skin, main_skin_source);
        planted_.write(english, "ContactUnnamed (no name)\n");
        planted_.write(german, "ContactUnnamed (ohne Namen)\n");
        // The program's real needs would refuse the tiny skins planted above; this list asks only
        // for what they hold.
        Settings::main_skin_needs() = {{L"Main", L"Grid"}};
    }
    ~SettingsTest() override {
        Settings::main_skin_needs() = program_needs_;
        skinner::reset_device_tests();
        // Settings writes this file itself when it saves, also in cases that never planted it, so
        // it is removed by name here.
        os::delete_file(settings_file);
        os::delete_file(L"%app_path%/settings.ini.new");
    }
    // Takes skin source text, not file bytes: the text is compiled first, and the planted file is
    // the binary result. Calling it again with the same path replaces the skin.
    void skin(const std::wstring& path, const std::string& source) {
        planted_.write(path, skin_sources::as_string(skin_sources::compile(source)));
    }
    void settings(const std::string& attributes) { planted_.write(settings_file, settings_xml(attributes)); }

    // The program's own list, put back for the tests that follow.
    const std::vector<skinner::SkinSection> program_needs_ = Settings::main_skin_needs();
    os::ComInit com_;
    SimulatedDevice device_;
    PlantedFiles planted_;
};

// The same installation on a Pocket PC, where the panel kind None is allowed as well.
class SettingsOnPocketPc : public SettingsTest {
protected:
    SettingsOnPocketPc() : SettingsTest(device::Profile::pocket_pc(5)) {}
};

std::wstring expanded(const std::wstring& path) { return os::expand_path(path); }

}

TEST_F(SettingsTest, ReadsAndCorrectsTheStoredValues) {
    // Each row gives the attributes to store and the values expected after loading. The font size
    // is held to 6 to 22, so 30 becomes 22 and 3 becomes 6. Leading digits count, so "12pt" gives
    // 12, while "big" and "-x" have none and give the default 10. Booleans ignore case and accept
    // 1, but "yes" leaves bold off. Panel names must match in case: "boxes" falls back to
    // Smartphone.
    const struct {
        const char* name;
        std::string attributes;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {"no file", "", [](const Settings& s) {
             EXPECT_EQ(s.font_size, 10);
             EXPECT_EQ(s.panel, L"Smartphone");
             EXPECT_TRUE(s.sort_first_last);
             EXPECT_EQ(s.smartphone_0_panel_type, L"Latin 10");
             // The second layout may stay empty, meaning it is a value of its own; the first one
             // is always filled in.
             EXPECT_EQ(s.smartphone_1_panel_type, L"");
             EXPECT_EQ(s.t_0_panel_type, L"Latin 10");
         }},
        {"font size 30", "font_size=\"30\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 22); }},
        {"font size 3", "font_size=\"3\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 6); }},
        {"font size without digits", "font_size=\"big\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 10); }},
        {"font size 14", "font_size=\"14\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 14); }},
        {"font size of a sign", "font_size=\"-x\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 10); }},
        {"font size with text after it", "font_size=\"12pt\"", [](const Settings& s) { EXPECT_EQ(s.font_size, 12); }},
        {"bold yes", "font_bold=\"yes\"", [](const Settings& s) { EXPECT_FALSE(s.font_bold); }},
        {"bold 1", "font_bold=\"1\" font_italic=\"TRUE\" sort_first_last=\"False\"", [](const Settings& s) {
             EXPECT_TRUE(s.font_bold);
             EXPECT_TRUE(s.font_italic);
             EXPECT_FALSE(s.sort_first_last);
         }},
        {"panel None on a Smartphone", "panel=\"None\"", [](const Settings& s) { EXPECT_EQ(s.panel, L"Smartphone"); }},
        {"panel T", "panel=\"T\"", [](const Settings& s) { EXPECT_EQ(s.panel, L"T"); }},
        {"panel of another case", "panel=\"boxes\"", [](const Settings& s) { EXPECT_EQ(s.panel, L"Smartphone"); }},
        {"second layout empty", "smartphone_1_panel_type=\"\" smartphone_0_panel_type=\"\"", [](const Settings& s) {
             EXPECT_EQ(s.smartphone_1_panel_type, L"");
             EXPECT_EQ(s.smartphone_0_panel_type, L"Latin 10");
         }},
        {"second layout kept", "t_1_panel_type=\"Cyrillic\"", [](const Settings& s) { EXPECT_EQ(s.t_1_panel_type, L"Cyrillic"); }},
        {"skin with slashes", "skin=\"%app_path%/skins/other/Other.skin\"",
         [](const Settings& s) { EXPECT_EQ(s.skin, L"%app_path%/skins/other/Other.skin"); }},
        {"language kept", "language=\"%app_path%/Telvaro-test-Deutsch.lng\"",
         [](const Settings& s) { EXPECT_EQ(s.unnamed_text(), L"(ohne Namen)"); }},
    };
    // The first entries found are what Settings falls back to, so they are asked for here instead
    // of assuming an order of the search.
    const std::wstring first_skin = find_skins().front();
    const std::wstring first_language = find_languages().front();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty attributes stand for no file at all, not for a DATA element without attributes.
        // The deletion also removes what the row before left.
        if (*c.attributes.c_str()) settings(c.attributes);
        else os::delete_file(settings_file);
        Settings s;
        c.check(s);
        EXPECT_TRUE(s.main_skin.skin().valid());
    }

    // Only the expanded paths are compared: case counts.
    settings("skin=\"%app_path%/SKINS/other/Other.skin\" language=\"%app_path%/nowhere.lng\"");
    // "SKINS" differs from the installed folder only in case and nowhere.lng is not installed, so
    // both values give way to the first entries found.
    Settings replaced;
    EXPECT_EQ(replaced.skin, first_skin);
    EXPECT_EQ(replaced.language, first_language);
    const std::wstring folder_itself = expanded(other_skin);
    settings("skin=\"" + std::string(folder_itself.begin(), folder_itself.end()) + "\"");
    // The stored spelling is kept: the path is matched in its expanded form, but it is not
    // rewritten to begin with %app_path%.
    Settings absolute;
    EXPECT_EQ(absolute.skin, expanded(other_skin)) << "the folder itself names the installed skin as well";
}

// A settings file that cannot be read as ours leaves every default.
TEST_F(SettingsTest, AFileThatIsNoSettingsFileGivesTheDefaults) {
    // Every text mentions the size 14, so a font size of 10 shows that nothing was taken from it,
    // not even from the part before the defect.
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"not XML", "font_size=14"},
        {"cut off", "<?xml version=\"1.0\"?>\n<DATA font_size=\"14\""},
        {"no DATA element", "<SETTINGS font_size=\"14\"/>"},
        {"DATA below the top", "<SETTINGS><DATA font_size=\"14\"/></SETTINGS>"},
        {"pulls in another file",
         "<!DOCTYPE DATA [<!ENTITY size SYSTEM \"size.txt\">]><DATA font_size=\"14\" panel=\"&size;\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        planted_.write(settings_file, c.bytes);
        Settings s;
        EXPECT_EQ(s.font_size, 10);
        EXPECT_EQ(s.panel, L"Smartphone");
        EXPECT_EQ(s.smartphone_0_panel_type, L"Latin 10");
        EXPECT_TRUE(s.main_skin.skin().valid());
    }
    // Gigabytes, all but the start a hole on disk.
    ASSERT_TRUE(make_sparse_file(os::expand_path(settings_file), std::uint64_t(3) << 30,
                                 "<?xml version=\"1.0\"?>\n<DATA font_size=\"14\"/>\n"));
    // The start of this file would give 14 by itself, so 10 shows that the file was refused. Its
    // length, 3 << 30 or 3221225472 bytes, does not fit a signed 32-bit int, hence the 64-bit
    // operand of the shift.
    Settings huge;
    EXPECT_EQ(huge.font_size, 10);
    EXPECT_TRUE(huge.main_skin.skin().valid());
}

// Without a usable skin or without a language the program cannot start: the
// settings end it with a report.
TEST(SettingsWithoutSkinOrLanguage, EndTheProgramWithAReport) {
    // This test does without the fixture because that would plant skins and languages. In the
    // first row both are lacking and the report names the skin, so the skin is looked for before
    // the language.
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    const struct {
        const char* skin_source;  // null: no skin installed
        const wchar_t* message;
    } cases[] = {
        {nullptr, L"no skin found"},
        {"kind Telvaro_2.0\nscreen 320 240\n", L"no skin found"},  // one that does not fit the screen
        {main_skin_source, L"no language found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.message)));
        // Declared inside the loop, so that one row's skin is gone before the next row starts.
        PlantedFiles skins;
        if (c.skin_source)
            skins.write(default_skin, skin_sources::as_string(skin_sources::compile(c.skin_source)));
        expect_fatal_report(L"settings_child.exe", L"", L"Settings::load()", c.message);
    }
}

TEST_F(SettingsOnPocketPc, PanelKindsOfAPocketPc) {
    settings("panel=\"None\"");
    Settings s;
    EXPECT_EQ(s.panel, L"None");
    settings("panel=\"Keys\"");
    Settings other;
    // An unknown kind becomes None here, whereas on a Smartphone it becomes Smartphone.
    EXPECT_EQ(other.panel, L"None");
}

// A stored skin that is installed and has a valid header but lacks what the
// program needs is not used: it is treated like a skin that is not found.
TEST_F(SettingsTest, AStoredSkinThatFailsTheWholeCheckIsReplaced) {
    const wchar_t lacking[] = L"%app_path%/skins/lacking/Lacking.skin";
    skin(lacking, "kind Telvaro_2.0\nscreen 240 320\nform Main\nend\n");
    // This one has the needed Grid, so it gets past the list of needs and fails only because its
    // picture names an image that does not exist.
    skin(L"%app_path%/skins/imageless/Imageless.skin",
         "kind Telvaro_2.0\nscreen 240 320\nform Main\ncontrol Grid Grid\npicture Back nowhere 0 0 0 0 1 1 1 1\nend\nend\n");
    for (const wchar_t* stored : {lacking, L"%app_path%/skins/imageless/Imageless.skin"}) {
        // Both paths are plain ASCII, so copying each wide character into a char keeps them
        // intact.
        std::wstring text = stored;
        settings("skin=\"" + std::string(text.begin(), text.end()) + "\"");
        Settings s;
        EXPECT_NE(s.skin, stored);
        EXPECT_TRUE(s.main_skin.skin().valid());
        EXPECT_TRUE(s.main_skin.skin().has_control(L"Main", L"Grid"));
        EXPECT_EQ(s.main_skin.skin().path(), s.skin);
    }
}

TEST_F(SettingsTest, AChosenSkinIsCheckedBeforeItIsAppliedOrSaved) {
    os::delete_file(settings_file);
    Settings s;
    const std::wstring before = s.skin;
    const wchar_t lacking[] = L"%app_path%/skins/lacking/Lacking.skin";
    skin(lacking, "kind Telvaro_2.0\nscreen 240 320\nform Other\nend\n");
    EXPECT_FALSE(s.set_skin(lacking));
    EXPECT_EQ(s.skin, before);
    EXPECT_EQ(s.main_skin.skin().path(), before);
    EXPECT_EQ(read_settings(), "") << "nothing is saved";

    // Which skin is loaded first depends on the search, so the other one is chosen to make
    // set_skin really change something.
    const std::wstring chosen = before == default_skin ? other_skin : default_skin;
    EXPECT_TRUE(s.set_skin(chosen));
    EXPECT_EQ(s.main_skin.skin().path(), chosen);
    // No save() is called: a fresh Settings finds the choice because set_skin has already written
    // it.
    Settings again;
    EXPECT_EQ(again.skin, chosen);
}

TEST_F(SettingsTest, TheDialogsSkinIsAppliedOnlyWhenItPassesTheCheck) {
    const wchar_t dialogs[] = L"%app_path%/skins/dialogs/dialogs.skin";
    skin(dialogs, "kind Telvaro_test_dialogs\nscreen 240 320\nform About\nend\n");
    {
        Settings s;
        EXPECT_TRUE(s.dialogs_skin.skin().valid());
        EXPECT_EQ(s.dialogs_skin.skin().path(), dialogs);
    }
    skin(dialogs, "kind Telvaro_test_dialogs\nscreen 240 320\nform About\npicture Back nowhere 0 0 0 0 1 1 1 1\nend\n");
    {
        Settings s;
        EXPECT_FALSE(s.dialogs_skin.skin().valid());
        EXPECT_EQ(s.dialogs_skin.skin().path(), L"") << "a skin without its image is never applied";
    }
}

TEST_F(SettingsTest, SavedFileReadsBackWithEveryAttribute) {
    os::delete_file(settings_file);
    Settings s;
    // Each of these calls saves on its own. The font size goes one step up from the default, from
    // 10 to 11.
    s.set_language(german);
    s.set_t_1_panel_type(L"Cyrillic");
    s.toggle_font_bold();
    s.change_font_size(true);
    s.toggle_sort_first_last();
    const std::string file = read_settings();
    const char* order[] = {"skin=", "language=", "t_0_panel_type=", "t_1_panel_type=", "smartphone_0_panel_type=",
                           "smartphone_1_panel_type=", "panel=", "font_bold=", "font_italic=", "font_size=",
                           "sort_first_last="};
    std::size_t at = 0;
    for (const char* attribute : order) {
        // The search starts at the beginning each time, so the "=" matters: "panel=" does not
        // match inside "t_0_panel_type=". A missing attribute gives npos, which passes the order
        // check, so the check for npos must stand beside it.
        std::size_t found = file.find(attribute);
        EXPECT_NE(found, std::string::npos) << attribute;
        EXPECT_GE(found, at) << attribute << " in the written order";
        at = found;
    }
    EXPECT_NE(file.find("font_bold=\"true\""), std::string::npos) << file;
    EXPECT_NE(file.find("font_size=\"11\""), std::string::npos) << file;
    EXPECT_EQ(TempFolder::exists(expanded(L"%app_path%/settings.ini.new")), false);

    Settings again;
    EXPECT_EQ(again.language, german);
    EXPECT_EQ(again.t_1_panel_type, L"Cyrillic");
    EXPECT_TRUE(again.font_bold);
    EXPECT_EQ(again.font_size, 11);
    EXPECT_FALSE(again.sort_first_last);
    EXPECT_EQ(again.unnamed_text(), L"(ohne Namen)");
}

// The settings file is replaced only by a complete new one: a failure to
// write leaves the old file as it was.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFile) {
    settings("font_size=\"12\"");
    const std::string before = read_settings();
    Settings s;
    // A folder under the name of the interim file keeps that file from being created, which makes
    // the save fail before settings.ini is touched.
    CreateDirectoryW(expanded(L"%app_path%/settings.ini.new").c_str(), nullptr);
    EXPECT_FALSE(s.save());
    // This tries to save too and fails the same way, yet the size in memory goes from 12 to 13.
    s.change_font_size(true);
    EXPECT_EQ(s.font_size, 13) << "the new value stays in effect for the run";
    EXPECT_EQ(read_settings(), before);
    RemoveDirectoryW(expanded(L"%app_path%/settings.ini.new").c_str());
    // With the folder gone, the save writes the value that was held only in memory until now.
    EXPECT_TRUE(s.save());
    EXPECT_NE(read_settings().find("font_size=\"13\""), std::string::npos);
}

TEST_F(SettingsTest, FontSizeStaysWithinItsRangeAndIsStillSaved) {
    settings("font_size=\"22\"");
    Settings s;
    // Deleted after loading, so a file that holds 22 afterwards can only come from
    // change_font_size, which saves even when the limit leaves the value unchanged.
    os::delete_file(settings_file);
    s.change_font_size(true);
    EXPECT_EQ(s.font_size, 22);
    EXPECT_NE(read_settings().find("font_size=\"22\""), std::string::npos);
    settings("font_size=\"6\"");
    Settings small;
    small.change_font_size(false);
    EXPECT_EQ(small.font_size, 6);
}

TEST_F(SettingsTest, SettersTellTheViews) {
    os::delete_file(settings_file);
    os::Application application(GetModuleHandleW(nullptr));
    Document document;
    Settings s;
    HintJournal journal;
    using Hints = std::vector<std::string>;
    // The rows run in order on the same Settings, and their effects add up for the checks after
    // the loop. The hints must match in content and order; a font change is expected to send none.
    const struct {
        const char* name;
        std::function<void()> change;
        Hints hints;
    } cases[] = {
        {"next panel", [&] { s.next_panel(); }, Hints{"p", "fr"}},
        {"a layout", [&] { s.set_smartphone_0_panel_type(L"Cyrillic"); }, Hints{"p", "fr"}},
        {"the name order", [&] { s.toggle_sort_first_last(); }, Hints{"fr", "c"}},
        {"the language", [&] { s.set_language(german); }, Hints{"fr", "c"}},
        {"the font", [&] { s.toggle_font_italic(); }, Hints{}},
    };
    for (const auto& c : cases) {
        // Drops whatever was recorded before, so that only the hints of this change are compared.
        journal.take();
        c.change();
        EXPECT_EQ(journal.take(), c.hints) << c.name;
    }
    EXPECT_EQ(s.smartphone_0_panel_type, L"Cyrillic");
    EXPECT_EQ(s.unnamed_text(), L"(ohne Namen)");
    EXPECT_EQ(s.dialogs_skin.translate(L"ContactUnnamed"), L"(ohne Namen)");
}

TEST_F(SettingsTest, PanelKindsInTurnOnASmartphone) {
    os::delete_file(settings_file);
    Settings s;
    std::vector<std::wstring> seen;
    // Four steps through three kinds, to show that the turn starts over at T and leaves out None.
    for (int i = 0; i < 4; ++i) {
        s.next_panel();
        seen.push_back(s.panel);
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"T", L"Boxes", L"Smartphone", L"T"}));
}

TEST_F(SettingsOnPocketPc, PanelKindsInTurnOnAPocketPc) {
    os::delete_file(settings_file);
    Settings s;
    std::vector<std::wstring> seen;
    // One step more than on a Smartphone, because None takes a place between Boxes and Smartphone.
    for (int i = 0; i < 5; ++i) {
        s.next_panel();
        seen.push_back(s.panel);
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"T", L"Boxes", L"None", L"Smartphone", L"T"}));
}

TEST_F(SettingsTest, LayoutNamesAreCheckedAgainstThePanelsTheyAdmit) {
    // Planted before any search for layouts, this one admits Smartphone only, so asking for it on
    // T must give a replacement.
    planted_.write(L"%app_path%/keyboards/Telvaro-test-Only-Smartphone.xml",
                   "<Keyboard Panels=\"Smartphone\"><Key Src=\"A\" Dst=\"2\" Text=\"2\"/></Keyboard>");
    os::delete_file(settings_file);
    Settings s;
    std::wstring last_t;
    std::wstring last_smartphone;
    // The replacement is the last layout found that admits the panel, so later matches overwrite
    // earlier ones. Searching for a capital T does not match "Smartphone", whose t is small.
    for (const Keyboard& keyboard : find_keyboards()) {
        if (keyboard.panels().find(L"T") != std::wstring::npos) last_t = keyboard.name();
        if (keyboard.panels().find(L"Smartphone") != std::wstring::npos) last_smartphone = keyboard.name();
    }
    EXPECT_EQ(s.validate_keyboard(L"T", L"Telvaro-test-Only-Smartphone", false), last_t);
    EXPECT_EQ(s.validate_keyboard(L"Smartphone", L"Telvaro-test-Only-Smartphone", false), L"Telvaro-test-Only-Smartphone");
    EXPECT_EQ(s.validate_keyboard(L"T", L"Latin 10", false), L"Latin 10");
    // The last argument tells whether an empty name may stand: with true it is kept, with false it
    // is replaced like an unknown name.
    EXPECT_EQ(s.validate_keyboard(L"T", L"", true), L"");
    EXPECT_EQ(s.validate_keyboard(L"T", L"", false), last_t);
    EXPECT_EQ(s.validate_keyboard(L"Boxes", L"Latin 10", false), L"") << "no layout admits the panel";
    // Layout names are compared with their case, so "latin 10" counts as unknown.
    EXPECT_EQ(s.validate_keyboard(L"Smartphone", L"latin 10", false), last_smartphone);
}

TEST_F(SettingsTest, TheMainSkinFollowsTheScreen) {
    os::delete_file(settings_file);
    Settings s;
    EXPECT_EQ(s.main_skin.skin().scale(), 1);
    // The skin is made for 240 x 320, and 480 x 640 is twice that in both directions, so the
    // reload arrives at scale 2.
    device::write_profile(device::Profile::smartphone(480, 640));
    EXPECT_TRUE(s.reload_main_skin());
    EXPECT_EQ(s.main_skin.skin().scale(), 2);
}
