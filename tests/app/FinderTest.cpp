// Searching, calling and leaving through the real finder, on every panel.
#include "FinderFixture.h"

#include "KeyboardHookSkinner.h"
#include "support/LogFile.h"
#include "support/Registry.h"

namespace {

using namespace finder_test;

// Another program's window, of the test's own process: counts the Talk
// presses that reach it.
class OtherProgram {
public:
    OtherProgram() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = &OtherProgram::window_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"TelvaroTestOtherProgram";
        RegisterClassW(&window_class);
        window_ = CreateWindowW(window_class.lpszClassName, L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr, window_class.hInstance, nullptr);
        talk_presses() = 0;
    }
    ~OtherProgram() { DestroyWindow(window_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    HWND window() const { return window_; }
    static int& talk_presses() {
        static int count = 0;
        return count;
    }

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_KEYDOWN && wparam == VK_F3) ++talk_presses();
        return DefWindowProcW(window, message, wparam, lparam);
    }
    HWND window_ = nullptr;
};

// Serves this thread's messages until the condition holds or ten seconds
// have passed; the condition's last answer.
template <class Condition>
bool wait_until(Condition condition) {
    const DWORD start = GetTickCount();
    while (!condition() && GetTickCount() - start < 10000) ChildProcess::serve_messages(20);
    return condition();
}

bool phone_in_front() { return GetForegroundWindow() == FindWindowW(device::call_program_class().c_str(), nullptr); }

DWORD front_process() {
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    return process;
}

// Talk pressed as the keys say while another program is in front: the
// finder comes to the front, and the other program gets none of it.
void press_with_another_program_in_front(const std::wstring& keys, DWORD finder) {
    OtherProgram other;
    SetForegroundWindow(other.window());
    ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == other.window(); }));
    ASSERT_EQ(tool(L"press " + keys), 0u);
    EXPECT_TRUE(wait_until([&] { return front_process() == finder; })) << "the finder came to the front";
    EXPECT_EQ(OtherProgram::talk_presses(), 0) << "the press is the finder's";
}

bool journalled(const std::wstring& line) {
    return wait_until([&] {
        const std::vector<std::wstring> lines = device::read_journal();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
}

TEST_P(Finder, SearchesCallsAndLeavesThroughExit) {
    start_finder();
    EXPECT_EQ(wait_for_results(L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n"),
              L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n")
        << "the call first, then the contacts and the SIM entry by name";

    ASSERT_EQ(tool(L"press text:an"), 0u);
    expect_shown(L"text: AN\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n");

    // Down from the search-text line onto the rows.
    ASSERT_EQ(tool(L"press down down down"), 0u);
    expect_shown(L"text: AN\n  [An]na Berg\n  [An]na Berg\n> [An]ton Weber\n");

    // Two numbers: Talk opens the actions instead of dialling; Left closes them.
    ASSERT_EQ(tool(L"press talk"), 0u);
    expect_shown(L"text: AN\nactions: Anton Weber\n  [An]na Berg\n  [An]na Berg\n> [An]ton Weber\n");
    ASSERT_EQ(tool(L"press left"), 0u);
    expect_shown(L"text: AN\n  [An]na Berg\n  [An]na Berg\n> [An]ton Weber\n");

    // One number: Talk dials it at once.
    ASSERT_EQ(tool(L"press up"), 0u);
    expect_shown(L"text: AN\n  [An]na Berg\n> [An]na Berg\n  [An]ton Weber\n");
    ASSERT_EQ(tool(L"press talk"), 0u);
    EXPECT_TRUE(journal_has(L"call +491701234567"));

    // The phone application comes to the front; a second start without
    // arguments brings the running finder back.
    ASSERT_TRUE(wait_until(phone_in_front));
    ChildProcess second(finder_program);
    EXPECT_EQ(second.wait(), 0u);
    DWORD front = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &front);
    EXPECT_EQ(front, finder_->id());
    ProgramHost::close_call_program();

    // The list follows a change in the contacts store.
    ASSERT_EQ(tool(L"contact change 2 FirstName=Antonia"), 0u);
    expect_shown(L"text: AN\n  [An]na Berg\n> [An]na Berg\n  [An]tonia Weber\n");

    // The menu's Exit is the way out once confirmed; the process ends with 0.
    leave();
}

TEST_P(Finder, TalkWithAnotherProgramInFrontOnlyBringsTheFinderForwardAndThePhoneProgramKeepsIt) {
    start_finder();
    // Anton has two numbers: Talk on him opens his actions, and Talk in
    // them calls.
    ASSERT_EQ(tool(L"press down down down"), 0u);
    const std::wstring anton = L"text: \n  Anna Berg\n  Anna Berg\n> Anton Weber\n  Ben Miller\n  Mum\n";
    expect_shown(anton);
    press_with_another_program_in_front(L"talk", finder_->id());
    // Had that press reached the list too, this one would call from the
    // actions it opened.
    ASSERT_EQ(tool(L"press talk"), 0u);
    expect_shown(L"text: \nactions: Anton Weber\n  Anna Berg\n  Anna Berg\n> Anton Weber\n  Ben Miller\n  Mum\n");

    // Anna's one number is dialled, and the phone program comes forward.
    ASSERT_EQ(tool(L"press left up talk"), 0u);
    EXPECT_TRUE(journalled(L"call +491701234567"));
    ASSERT_TRUE(wait_until(phone_in_front));
    ASSERT_EQ(tool(L"press talk"), 0u);
    EXPECT_TRUE(journalled(L"talk in the phone program"));
    EXPECT_TRUE(phone_in_front()) << "the finder stayed behind";
    ProgramHost::close_call_program();
    leave();
}

// The calls the journal holds so far.
std::size_t calls_journalled() {
    const std::vector<std::wstring> lines = device::read_journal();
    return std::count_if(lines.begin(), lines.end(), [](const std::wstring& line) { return line.rfind(L"call ", 0) == 0; });
}

// Talk held on an entry of one number dials it once, however often the key
// repeats; held with another program in front it only brings the finder
// forward, its repeats carrying out nothing.
TEST_P(Finder, AHeldTalkDialsOnceAndFromAnotherProgramOnlyBringsTheFinderForward) {
    start_finder();
    const std::wstring anna = L"text: \n> Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    const std::wstring next = L"text: \n  Anna Berg\n> Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(anna);
    press_with_another_program_in_front(L"hold:talk:1200", finder_->id());
    // Keys arrive in order: once Down has moved the selection, every
    // repeat before it has been handled.
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(next);
    EXPECT_EQ(calls_journalled(), 0u) << "no repeat dialled";

    ASSERT_EQ(tool(L"press up hold:talk:1200"), 0u);
    EXPECT_TRUE(journalled(L"call +491701234567"));
    ProgramHost::close_call_program();
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(next);
    EXPECT_EQ(calls_journalled(), 1u) << "one call for one press";

    // Its release went to the phone program; the next press dials again.
    ASSERT_EQ(tool(L"press talk"), 0u);
    EXPECT_TRUE(wait_until([] { return calls_journalled() == 2; }));
    ProgramHost::close_call_program();
    leave();
}

TEST_P(Finder, RunsTheSMSAndMailActionsOfAnEntry) {
    ASSERT_EQ(tool(L"contact add FirstName=Carla LastName=Diaz MobileTelephoneNumber=+4917055501 "
                   L"Email1Address=carla@example.org"),
              0u);
    start_finder();
    ASSERT_EQ(tool(L"press text:ca down"), 0u);
    ASSERT_EQ(wait_for_results(L"text: CA\n> [Ca]rla Diaz\n"), L"text: CA\n> [Ca]rla Diaz\n");

    // Its actions: the number, the SMS to it, the e-mail; Enter runs the selected one and closes them.
    const std::wstring actions = L"text: CA\nactions: Carla Diaz\n> [Ca]rla Diaz\n";
    ASSERT_EQ(tool(L"press enter"), 0u);
    ASSERT_EQ(wait_for_results(actions), actions);
    ASSERT_EQ(tool(L"press down enter"), 0u);
    EXPECT_EQ(SimulatedDevice::wait_for_journal(1),
              (std::vector<std::wstring>{L"start \\Windows\\Tmail.exe -service \"SMS\" -to \"+4917055501\""}));
    expect_shown(L"text: CA\n> [Ca]rla Diaz\n");

    ASSERT_EQ(tool(L"press enter"), 0u);
    ASSERT_EQ(wait_for_results(actions), actions);
    ASSERT_EQ(tool(L"press down down enter"), 0u);
    const std::vector<std::wstring> lines = SimulatedDevice::wait_for_journal(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"start \\Windows\\Tmail.exe \"mailto:carla@example.org\"");

    leave();
}

TEST_P(SettingsFinder, SortOrderFromTheMenuSurvivesARestart) {
    start_finder();
    const std::wstring first_last =
        L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    ASSERT_EQ(wait_for_results(first_last), first_last);

    // The menu's third entry, the sort order, and its second choice.
    ASSERT_EQ(tool(L"press right-soft down down down right down enter"), 0u);
    // The call keeps the name the log gave it, first; the contacts go by last name.
    const std::wstring last_first =
        L"text: \nstatus line\n  Anna Berg\n  Berg Anna\n  Miller Ben\n  Mum\n  Weber Anton\n";
    expect_shown(last_first);

    restart();
    EXPECT_EQ(wait_for_results(last_first), last_first) << "read back from the settings at the new start";
    leave();
}

// Every search panel in the order the Panel soft key steps through them,
// from the Smartphone keypad; only a Pocket PC has the "None" panel.
TEST_P(Finder, SearchesOnEveryPanelSwitchedFromTheMenu) {
    const std::wstring everyone =
        L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    const bool smartphone = GetParam().platform_type == device::smartphone_platform;
    start_finder();
    ASSERT_EQ(wait_for_results(everyone), everyone);

    // The Smartphone keypad: a short press gives the key's letters, one held
    // past its time its long text.
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(L"text: 26\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n");
    ASSERT_EQ(tool(L"press down:left"), 0u);
    expect_shown(everyone);
    ASSERT_EQ(tool(L"press up:left down:0"), 0u);
    expect_shown(L"text: +\nstatus line\n");
    ASSERT_EQ(tool(L"press up:0"), 0u);

    // The T keypad keeps the focus for its joystick: no status line.
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(L"text: \n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n");
    ASSERT_EQ(tool(L"press 2 3"), 0u);
    expect_shown(L"text: 23\n  Anna [Be]rg\n  Anna [Be]rg\n  [Be]n Miller\n");

    // The letter boxes list every name once, the text's range among them,
    // and take only letters a name goes on with. Without text every name
    // carries an empty match, which draws nothing.
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(L"text: \n  []Anna Berg\n  []Anton Weber\n  []Ben Miller\n  []Mum\n");
    ASSERT_EQ(tool(L"press text:antx"), 0u);
    expect_shown(L"text: ANT\n  Anna Berg\n  [Ant]on Weber\n  Ben Miller\n  Mum\n");

    ASSERT_EQ(tool(L"press left-soft"), 0u);
    if (!smartphone) {
        expect_shown(everyone);
        ASSERT_EQ(tool(L"press text:ben"), 0u);
        expect_shown(L"text: BEN\nstatus line\n  [Ben] Miller\n");
        ASSERT_EQ(tool(L"press left-soft"), 0u);
    }

    // Round to the keypad again.
    expect_shown(everyone);
    ASSERT_EQ(tool(L"press 2 6"), 0u);
    expect_shown(L"text: 26\nstatus line\n  [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n");
}

// A hardware key of the PC keyboard, through the system's input.
void type_hardware_key(WORD virtual_key) {
    INPUT input[2] = {};
    for (INPUT& key : input) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtual_key;
    }
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// The finder reads the call log again each time it comes back to the front,
// and lists the calls by their start, each once.
TEST_P(Finder, ACallLoggedAfterALaterOneShowsByItsStartOnceTheFinderIsBack) {
    const auto back_to_the_finder = [] {
        {
            // Another window in front for a moment.
            HostWindow other;
            ShowWindow(other.get(), SW_SHOW);
            SetForegroundWindow(other.get());
            ChildProcess::serve_messages(100);
        }
        ChildProcess second(finder_program);
        EXPECT_EQ(second.wait(), 0u);
    };
    start_finder();
    const std::wstring contacts = L"  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    expect_shown(L"text: \nstatus line\n  Anna Berg\n" + contacts);
    // It waited while the call of 09:15 was shorter and was logged first.
    const std::wstring cleo = L"call add \"2026-12-18 09:10:00\" incoming +4930555 Cleo";
    ASSERT_EQ(tool(cleo), 0u);
    back_to_the_finder();
    expect_shown(L"text: \nstatus line\n  Anna Berg\n  Cleo\n" + contacts);

    // The log cleared, then the same call logged again beside a new one.
    ASSERT_EQ(tool(L"call clear"), 0u);
    ASSERT_EQ(tool(cleo), 0u);
    ASSERT_EQ(tool(L"call add \"2026-12-18 09:20:00\" missed +4930556 Dora"), 0u);
    back_to_the_finder();
    expect_shown(L"text: \nstatus line\n  Dora\n  Anna Berg\n  Cleo\n" + contacts);
    leave();
}

// The finder's log is its path with ".txt" behind it.
class LoggingFinder : public Finder {
protected:
    void SetUp() override {
        Finder::SetUp();
        DeleteFileW(log_path.c_str());
        test_registry::set_log(1);
    }
    void TearDown() override {
        test_registry::set_log(0);
        Finder::TearDown();
    }
    const std::wstring log_path = os::path_directory(os::get_module_file_name()) + L"..\\app\\Telvaro.exe.txt";
};

TEST_P(LoggingFinder, TalkDialsTheTypedNumberAndOnlyTheFinderKeysAreLogged) {
    start_finder();
    ASSERT_EQ(wait_for_results(L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n"),
              L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n");
    // A key typed on the keyboard reaches the finder in front, unlogged.
    type_hardware_key('B');
    expect_shown(L"text: B\nstatus line\n  Anna [B]erg\n  Anna [B]erg\n  [B]en Miller\n");
    ASSERT_EQ(tool(L"press left"), 0u);
    // The phone's digit keys: the Smartphone's keypad panel takes digits as keys, not as typed text.
    ASSERT_EQ(tool(L"press 0 1 2 3"), 0u);
    expect_shown(L"text: 0123\nstatus line\n");

    // No row, the search-text line selected: Talk dials the typed number.
    ASSERT_EQ(tool(L"press talk"), 0u);
    EXPECT_TRUE(journal_has(L"call 0123"));
    ProgramHost::close_call_program();

    leave();
    const std::wstring log = log_file_text(log_path);
    EXPECT_NE(log.find(L" OnKeyboardEvent 114 true\n"), std::wstring::npos) << log;
    EXPECT_NE(log.find(L"Our form\n"), std::wstring::npos);
    EXPECT_EQ(log.find(L" OnKeyboardEvent 66 "), std::wstring::npos) << "other keys stay out of the log";
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, Finder, device_kinds, kind_name);
INSTANTIATE_TEST_SUITE_P(DeviceKinds, LoggingFinder, device_kinds, kind_name);
INSTANTIATE_TEST_SUITE_P(DeviceKinds, SettingsFinder, device_kinds, kind_name);

// The phone application keeps its Talk key: told by its file name alone.
TEST(TalkHook, KnowsThePhoneApplicationByItsFileName) {
    const struct {
        const wchar_t* path;
        bool phone;
    } cases[] = {
        {L"\\Windows\\cprog.exe", true},
        {L"C:\\WINDOWS\\CPROG.EXE", true},
        {L"Z:/device/Windows/Cprog.Exe", true},
        {L"cprog.exe", true},
        {L"\\Windows\\cprog.exe.bak", false},
        {L"\\Windows\\notcprog.exe", false},
        {L"\\cprog.exe\\other.exe", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(KeyboardHookSkinner::is_phone_application(c.path), c.phone);
    }
}

}
