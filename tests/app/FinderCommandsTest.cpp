// The main menu's commands through the real finder, driven from outside:
// the skin, the language and the font it switches, turning the phone, a new
// contact, a refresh, the about form and an Exit answered No.
#include "FinderFixture.h"

#include <functional>

#include "device/State.h"

namespace {

using namespace finder_test;

const std::wstring everyone = L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";

// Asks again until the answer holds or the time is up; keys arrive as
// posted messages after the request.
template <class Answer>
Answer wait_until(const std::function<Answer()>& ask, const std::function<bool(const Answer&)>& holds) {
    Answer answer = ask();
    const DWORD start = GetTickCount();
    while (!holds(answer) && GetTickCount() - start < 15000) {
        ChildProcess::serve_messages(50);
        answer = ask();
    }
    return answer;
}

struct WindowSearch {
    DWORD process;
    bool owned;
    HWND found;
};

BOOL CALLBACK find_form(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (owner != search->process || std::wstring(kind) != L"SkinnerClass_Telvaro" || !IsWindowVisible(window) ||
        (GetWindow(window, GW_OWNER) != nullptr) != search->owned)
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND shown_form(DWORD process, bool owned) {
    WindowSearch search{process, owned, nullptr};
    EnumWindows(&find_form, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window with the keyboard focus on the thread of the form's window;
// null for none.
HWND keyboard_focus(HWND form) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!form || !GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

SIZE window_size(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

BOOL CALLBACK tell_setting_change(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    DWORD_PTR answer = 0;
    if (owner == static_cast<DWORD>(process))
        SendMessageTimeoutW(window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return TRUE;
}

class CommandsFinder : public SettingsFinder {
protected:
    Screenshot screenshot() { return take_screenshot(L"screen.bmp"); }
    std::vector<std::wstring> soft_keys() { return soft_key_labels(L"soft-keys.txt"); }

    Screenshot wait_for_screenshot(const std::function<bool(const Screenshot&)>& holds) {
        return wait_until<Screenshot>([this] { return screenshot(); }, holds);
    }
    std::vector<std::wstring> wait_for_soft_keys(const std::vector<std::wstring>& expected) {
        return wait_until<std::vector<std::wstring>>([this] { return soft_keys(); },
                                                     [&](const auto& keys) { return keys == expected; });
    }
    HWND main_window() const { return shown_form(finder_->id(), false); }

    // The other form over the main form has gone.
    bool wait_for_no_owned_form() {
        return wait_until<HWND>([this] { return shown_form(finder_->id(), true); },
                                [](HWND form) { return form == nullptr; }) == nullptr;
    }

    // The phone turned: its screen size in the device's profile, then the
    // shell tells every window of the finder.
    void turn_phone(int width, int height) {
        device::Profile profile = device::read_profile();
        profile.screen_width = width;
        profile.screen_height = height;
        profile.input_panel = device::Profile::default_input_panel(width, height);
        ASSERT_TRUE(device::write_profile(profile));
        EnumWindows(&tell_setting_change, static_cast<LPARAM>(finder_->id()));
    }
};

// The menu from its end: Exit, About, Language, Skin, Font; the first skin
// found is Default, then Graphite; the first language English, then German.
const wchar_t skin_graphite[] = L"press right-soft up up up up right down enter";
const wchar_t language_german[] = L"press right-soft up up up right down enter";
const wchar_t language_english[] = L"press right-soft up up up right enter";
const wchar_t font_larger[] = L"press right-soft up up up up up right down down enter";

TEST_P(CommandsFinder, SkinFromTheMenuChangesTheScreenAndSurvivesARestart) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    const Screenshot light = screenshot();
    ASSERT_FALSE(light.pixels.empty()) << "the finder shows its window as a picture";
    EXPECT_GT(light.brightness(), 180) << "Default is the light skin";

    ASSERT_EQ(tool(skin_graphite), 0u);
    const Screenshot dark = wait_for_screenshot([](const Screenshot& shot) { return shot.brightness() < 100; });
    EXPECT_LT(dark.brightness(), 100) << "Graphite is the dark skin";
    EXPECT_EQ(dark.width, light.width);
    EXPECT_EQ(wait_for_results(everyone), everyone) << "the same list on the new skin";

    restart();
    EXPECT_EQ(wait_for_results(everyone), everyone);
    const Screenshot again = wait_for_screenshot([&](const Screenshot& shot) { return shot.pixels == dark.pixels; });
    EXPECT_TRUE(again.pixels == dark.pixels) << "the new start shows Graphite as it was";
    leave();
}

TEST_P(CommandsFinder, LanguageFromTheMenuChangesTheSoftKeysAndSurvivesARestart) {
    // The Exit question's answers, on its own soft keys; No keeps the finder.
    const auto exit_answers = [this] {
        EXPECT_EQ(tool(L"press right-soft up enter"), 0u);
        EXPECT_TRUE(wait_for_owned_form()) << "Exit asks first";
        const std::vector<std::wstring> answers = wait_until<std::vector<std::wstring>>(
            [this] { return soft_keys(); }, [](const auto& keys) { return keys.size() == 2 && keys[1] != L"Menu"; });
        EXPECT_EQ(tool(L"press right-soft"), 0u);
        EXPECT_TRUE(wait_for_no_owned_form());
        return answers;
    };
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    EXPECT_EQ(soft_keys(), (std::vector<std::wstring>{L"Keys", L"Menu"}));
    EXPECT_EQ(exit_answers(), (std::vector<std::wstring>{L"Yes", L"No"}));

    ASSERT_EQ(tool(language_german), 0u);
    const std::vector<std::wstring> german{L"Tasten", L"Men\u00fc"};
    EXPECT_EQ(wait_for_soft_keys(german), german);
    EXPECT_EQ(wait_for_results(everyone), everyone);
    EXPECT_EQ(exit_answers(), (std::vector<std::wstring>{L"Ja", L"Nein"})) << "the dialogs speak it too";

    restart();
    EXPECT_EQ(wait_for_results(everyone), everyone);
    EXPECT_EQ(soft_keys(), german) << "read back from the settings at the new start";
    EXPECT_EQ(exit_answers(), (std::vector<std::wstring>{L"Ja", L"Nein"}));
    leave();
}

// An unnamed contact's actions, opened in German, follow the list's new
// name for it when English is chosen while they are open.
TEST_P(CommandsFinder, TheActionsOfAnUnnamedContactTakeTheNewLanguagesName) {
    ASSERT_EQ(tool(L"contact add WebPage=http://example.org/"), 0u);
    start_finder();
    ASSERT_EQ(tool(language_german), 0u);
    const std::wstring german = L"text: \nstatus line\n  Anna Berg\n  (Ohne Namen)\n  Anna Berg\n  Anton Weber\n"
                                L"  Ben Miller\n  Mum\n";
    expect_shown(german);
    ASSERT_EQ(tool(L"press down down enter"), 0u);
    expect_shown(L"text: \nactions: (Ohne Namen)\n  Anna Berg\n> (Ohne Namen)\n  Anna Berg\n  Anton Weber\n"
                 L"  Ben Miller\n  Mum\n");
    ASSERT_EQ(tool(language_english), 0u);
    // The new language starts a new search: the search-text line is selected.
    expect_shown(L"text: \nstatus line\nactions: (No name)\n  Anna Berg\n  (No name)\n  Anna Berg\n  Anton Weber\n"
                 L"  Ben Miller\n  Mum\n");
    leave();
}

TEST_P(CommandsFinder, LargerFontFromTheMenuChangesTheListAndSurvivesARestart) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    const Screenshot before = screenshot();
    ASSERT_FALSE(before.pixels.empty());

    ASSERT_EQ(tool(font_larger), 0u);
    const Screenshot larger = wait_for_screenshot([&](const Screenshot& shot) {
        return !shot.pixels.empty() && shot.pixels != before.pixels;
    });
    EXPECT_TRUE(larger.pixels != before.pixels) << "the rows are drawn anew in the larger font";
    EXPECT_EQ(wait_for_results(everyone), everyone);

    restart();
    EXPECT_EQ(wait_for_results(everyone), everyone);
    const Screenshot again = wait_for_screenshot([&](const Screenshot& shot) { return shot.pixels == larger.pixels; });
    EXPECT_TRUE(again.pixels == larger.pixels) << "the new start keeps the larger font";
    leave();
}

TEST_P(CommandsFinder, TurningThePhoneGivesTheLandscapeForm) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    const SIZE portrait = window_size(main_window());
    EXPECT_EQ(portrait.cx, 240);
    EXPECT_GT(portrait.cy, portrait.cx);

    turn_phone(320, 240);
    const SIZE landscape = wait_until<SIZE>([this] { return window_size(main_window()); },
                                            [](const SIZE& size) { return size.cx == 320; });
    EXPECT_EQ(landscape.cx, 320) << "the wide variant of the main form";
    EXPECT_LT(landscape.cy, landscape.cx);
    EXPECT_EQ(screenshot().width, 320) << "what the window shows";
    EXPECT_EQ(wait_for_results(everyone), everyone) << "the same list, laid out anew";
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    const std::wstring an = L"text: 26\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n";
    EXPECT_EQ(wait_for_results(an), an) << "the keypad panel of the new form searches";

    // A dialog opened now is a wide one, within the turned screen.
    ASSERT_EQ(tool(L"press right-soft up up enter"), 0u);
    ASSERT_TRUE(wait_for_owned_form()) << "the about form";
    // Shown first, then placed.
    const HWND form = shown_form(finder_->id(), true);
    const SIZE about = wait_until<SIZE>([form] { return window_size(form); }, [](const SIZE& size) { return size.cx > 0; });
    RECT placed{};
    GetWindowRect(form, &placed);
    EXPECT_GT(about.cx, 240);
    EXPECT_LE(about.cy, landscape.cy);
    EXPECT_GE(placed.top, 0);
    EXPECT_LE(placed.bottom, 240);

    // Turned back while it is open: it is laid out anew with the main form.
    turn_phone(240, 320);
    const SIZE back = wait_until<SIZE>([this] { return window_size(main_window()); },
                                       [](const SIZE& size) { return size.cx == 240; });
    EXPECT_EQ(back.cx, portrait.cx);
    EXPECT_EQ(back.cy, portrait.cy);
    const SIZE narrow = wait_until<SIZE>([form] { return window_size(form); }, [](const SIZE& size) { return size.cx < 240; });
    EXPECT_LT(narrow.cx, 240);
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    ASSERT_TRUE(wait_for_no_owned_form()) << "its OK still closes it";
    EXPECT_EQ(wait_for_results(an), an);
    leave();
}

TEST_P(CommandsFinder, NewContactCopiesTheSelectedEntryIntoTheStoreAndOpensIt) {
    start_finder();
    ASSERT_EQ(tool(L"press text:ant down"), 0u);
    ASSERT_EQ(wait_for_results(L"text: ANT\n> [Ant]on Weber\n"), L"text: ANT\n> [Ant]on Weber\n");

    // The menu's first entry; the store gives the copy the next object id
    // and shows it after its chooser has been called ten times.
    ASSERT_EQ(tool(L"press right-soft down enter"), 0u);
    std::vector<std::wstring> shown(10, L"choose contact 4");
    shown.push_back(L"display contact 4");
    EXPECT_EQ(SimulatedDevice::wait_for_journal(shown.size()), shown);
    const std::wstring two = L"text: ANT\n> [Ant]on Weber\n  [Ant]on Weber\n";
    EXPECT_EQ(wait_for_results(two), two) << "the copy comes back from the store's notification";
    leave();
}

// A property the store refuses: a notice in place of the store's display,
// and no contact is left behind.
TEST_P(CommandsFinder, NewContactTheStoreRefusesShowsANotice) {
    ASSERT_EQ(tool(L"store refuse Email1Address"), 0u);
    start_finder();
    expect_shown(everyone);
    ASSERT_EQ(tool(L"press right-soft down enter"), 0u);
    expect_shown(everyone + L"form: MessageOk\n");
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(everyone);
    // The store's chooser and display would have come in place of the notice.
    for (const std::wstring& line : device::read_journal())
        EXPECT_EQ(line.find(L" contact "), std::wstring::npos) << line;
    leave();
}

TEST_P(CommandsFinder, AboutOpensAndClosesItsForm) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    ASSERT_EQ(tool(L"press right-soft up up enter"), 0u);
    ASSERT_TRUE(wait_for_owned_form()) << "the about form shows over the main form";
    const HWND about = shown_form(finder_->id(), true);
    EXPECT_FALSE(wait_until<bool>([this] { return IsWindowEnabled(main_window()) != FALSE; },
                                  [](bool enabled) { return !enabled; }))
        << "the main form waits while it runs";

    ASSERT_EQ(tool(L"press left-soft"), 0u);
    EXPECT_TRUE(wait_for_no_owned_form()) << "its OK closes it";
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_EQ(wait_for_results(everyone), everyone);
    EXPECT_TRUE(IsWindowEnabled(main_window()));
    leave();
}

TEST_P(CommandsFinder, ExitAnsweredNoKeepsTheFinderRunning) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    ASSERT_EQ(tool(L"press right-soft up enter"), 0u);
    ASSERT_TRUE(wait_for_owned_form()) << "Exit asks first";
    const HWND question = shown_form(finder_->id(), true);
    // A second start meanwhile brings the question to the front, not the
    // main form's bar, so that its soft keys still answer it.
    EXPECT_EQ(results(), everyone + L"form: MessageYesNo\n");
    EXPECT_EQ(GetForegroundWindow(), question);
    ASSERT_EQ(tool(L"press right-soft"), 0u);
    EXPECT_TRUE(wait_for_no_owned_form());
    EXPECT_TRUE(finder_->running()) << "No keeps it running";
    const HWND main = main_window();
    EXPECT_EQ(wait_until<HWND>([main] { return keyboard_focus(main); }, [main](HWND focus) { return focus == main; }),
              main)
        << "the main form's window has the keyboard focus again";
    ASSERT_EQ(tool(L"press text:ben"), 0u);
    EXPECT_EQ(wait_for_results(L"text: BEN\nstatus line\n  [Ben] Miller\n"), L"text: BEN\nstatus line\n  [Ben] Miller\n");
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, CommandsFinder, device_kinds, kind_name);

// "Refresh" is in the menu of phones with OS 4 or older only.
class RefreshFinder : public Finder {};

TEST_P(RefreshFinder, RefreshShowsAChangeMadeBehindTheFindersBack) {
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);
    // Written straight into the store, as a program that tells nobody would.
    {
        device::StateLock lock;
        std::vector<device::Record> records;
        device::read_records(L"contacts.txt", [&records](const device::Fields& fields) {
            records.emplace_back(fields.begin(), fields.end());
            device::Record& record = records.back();
            if (record.size() > 3 && record[0] == L"Contact" && record[1] == L"3" && record[2] == L"FirstName")
                record[3] = L"Benjamin";
        });
        ASSERT_TRUE(device::write_records(L"contacts.txt", records));
    }
    ASSERT_EQ(tool(L"press text:be"), 0u);
    const std::wstring unchanged = L"text: BE\nstatus line\n  Anna [Be]rg\n  Anna [Be]rg\n  [Be]n Miller\n";
    ASSERT_EQ(wait_for_results(unchanged), unchanged) << "nobody told the finder";

    // The menu's third entry; an older Pocket PC has no soft keys but a
    // bar with a button for the panel kind and one for the menu.
    const bool smartphone = GetParam().platform_type == device::smartphone_platform;
    ASSERT_EQ(tool(smartphone ? L"press right-soft down down down enter" : L"press tap:1 down down down enter"), 0u);
    const std::wstring refreshed = L"text: BE\nstatus line\n  Anna [Be]rg\n  Anna [Be]rg\n  [Be]njamin Miller\n";
    EXPECT_EQ(wait_for_results(refreshed), refreshed);
    if (smartphone) {
        exit_through_menu();
    } else {
        // The question's Yes is the shell's OK button in the title bar: its tap.
        ASSERT_EQ(tool(L"press tap:1 up enter"), 0u);
        ASSERT_TRUE(wait_for_owned_form()) << "Exit asks first";
        PostMessageW(shown_form(finder_->id(), true), WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(finder_->wait(15000), 0u);
}

device::Profile smartphone_2003() {
    device::Profile profile = device::Profile::smartphone();
    profile.os_major = 4;
    return profile;
}

INSTANTIATE_TEST_SUITE_P(OlderDeviceKinds, RefreshFinder,
                         ::testing::Values(smartphone_2003(), device::Profile::pocket_pc(4)), kind_name);

}
