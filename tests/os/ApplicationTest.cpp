/*
 * Checks how two starts of one program meet: the first holds a named mutex while it starts, and
 * the second waits for it, looks for the main window and hands over its command line with
 * WM_COPYDATA. This process plays the first start and app_child the second, so this thread must
 * serve messages while the child runs. What the window receives is kept in one global record,
 * cleared before each test of the fixture. The other tests cover the shutdown log, the limit on
 * the name's length and the reading of a handed record.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <regex>
#include <string>
#include <thread>

#include "liba/Gluck.h"
#include "os/Application.h"
#include "os/Log.h"
#include "support/ChildProcess.h"
#include "support/LogFile.h"
#include "support/Registry.h"

namespace {

// Exit codes of app_child, which must agree with the values it returns.
const DWORD found_instance = 10;
const DWORD no_instance = 11;

// A name of its own for each test, so that parallel test programs never meet.
std::wstring unique_name(std::size_t length = 0) {
    // The process id keeps names apart between programs and the counter within one.
    static int counter = 0;
    std::wstring name = L"T" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    // Pads to an exact length: "T1234_1" has 7 characters, so a length of 25 adds 18. A longer
    // name stays as it is.
    if (name.size() < length) name.append(length - name.size(), L'x');
    return name;
}

// What the running instance's main window received.
struct Received {
    int records = 0;
    // Starts at a value that no start sends, so a tag of 0 shows that a record really arrived.
    ULONG_PTR tag = 99;
    DWORD bytes = 0;
    std::wstring text;
} received;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        ++received.records;
        received.tag = data->dwData;
        received.bytes = data->cbData;
        // The length comes from the byte count because the text has no terminator: 10 bytes are 5
        // characters. The data is valid only while the message is handled, so it is copied.
        received.text.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        return TRUE;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A window of the running instance's class, as the main form's.
HWND make_window(const std::wstring& class_name, HWND owner = nullptr) {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = main_window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = class_name.c_str();
    RegisterClassW(&window_class);
    // For a popup window this argument sets an owner, not a parent, so the window stays top-level.
    // It is created without the visible style and does not appear on screen.
    return CreateWindowExW(0, class_name.c_str(), L"", WS_POPUP, 0, 0, 10, 10, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Whether another thread could take the named mutex now; a mutex that is gone is free.
bool mutex_free(const std::wstring& name) {
    bool free = true;
    // A mutex belongs to a thread, and its owner can take it again without waiting. Asked on the
    // test's own thread, a held mutex would look free, so another thread has to try.
    std::thread other([&] {
        HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
        if (!mutex) return;
        DWORD wait = WaitForSingleObject(mutex, 0);
        // An abandoned mutex also passes to the waiting thread, so it counts as free and must be
        // released like the other case.
        free = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        if (free) ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    other.join();
    return free;
}

// How many handles to the object are open, in all processes together.
ULONG handle_count(HANDLE object) {
    // Laid out as NtQueryObject fills it for information class 0; the order and sizes of the
    // fields must stay as they are.
    struct BasicInformation {
        ULONG attributes;
        ACCESS_MASK granted_access;
        ULONG handle_count;
        ULONG pointer_count;
        ULONG reserved[10];
    } information = {};
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query =
        reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
    ULONG length = 0;
    // A missing function or a failed query gives 0, which the waiting loop below treats as not yet
    // reached.
    if (!query || query(object, 0, &information, sizeof information, &length) != 0) return 0;
    return information.handle_count;
}

// Serves this thread's messages until the named mutex has that many handles
// open; false when the child ends first or on time-out.
bool serve_until_mutex_handles(const std::wstring& name, ULONG count, const ChildProcess& child,
                               DWORD timeout_ms = 10000) {
    // This handle is counted too, so callers must include it in the number they wait for.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (!mutex) return false;
    const DWORD start = GetTickCount();
    bool reached = false;
    // The count is read before the child's state, so a number reached just as the child ends still
    // counts. The unsigned subtraction stays right when the tick count wraps.
    while (!(reached = handle_count(mutex) >= count) && child.running() && GetTickCount() - start < timeout_ms) {
        ChildProcess::serve_messages(10);
    }
    CloseHandle(mutex);
    return reached;
}

class Instances : public testing::Test {
protected:
    void SetUp() override { received = Received(); }
    os::Application application{GetModuleHandleW(nullptr)};
};

}

TEST_F(Instances, TheApplicationObjectIsTheProcesssOne) {
    EXPECT_EQ(os::Application::instance(), &application);
    EXPECT_EQ(application.get_module_handle(), GetModuleHandleW(nullptr));
    EXPECT_EQ(application.get_class_name(), L"SkinnerClass_");
}

TEST_F(Instances, AFirstStartFindsNoneAndHoldsTheMutexUntilItsStartUpEnds) {
    const std::wstring name = unique_name();
    EXPECT_FALSE(application.start(L"first", name));
    // Starting appends the name to the bare prefix. The same string names both the window class
    // and the mutex.
    EXPECT_EQ(application.get_class_name(), L"SkinnerClass_" + name);
    EXPECT_FALSE(mutex_free(application.get_class_name()));
    application.end_startup();
    EXPECT_TRUE(mutex_free(application.get_class_name()));
}

TEST_F(Instances, ASecondStartWaitsForTheFirstsStartUpThenHandsOverItsCommandLine) {
    const std::wstring name = unique_name();
    ASSERT_FALSE(application.start(L"", name));
    // Made while the mutex is still held, so the window is there to be found as soon as the second
    // start is let through.
    HWND main_window = make_window(application.get_class_name());
    ASSERT_TRUE(main_window);

    ChildProcess second(L"app_child", name + L" hello");
    ASSERT_TRUE(second.started());
    // The first start's handle, the one opened here and the second start's.
    ASSERT_TRUE(serve_until_mutex_handles(application.get_class_name(), 3, second)) << "the second start opens the mutex";
    EXPECT_TRUE(second.running()) << "the second start waits while the first is starting";
    EXPECT_EQ(received.records, 0);

    application.end_startup();
    // The child's WM_COPYDATA is answered on this thread, so waiting for the child has to serve
    // messages as well.
    ASSERT_TRUE(second.finish());
    EXPECT_EQ(second.exit_code, found_instance);
    EXPECT_EQ(received.records, 1);
    EXPECT_EQ(received.tag, 0u);
    EXPECT_EQ(received.bytes, 10u) << "five characters and no terminator";
    EXPECT_EQ(received.text, L"hello");
    DestroyWindow(main_window);
}

TEST_F(Instances, AWindowOfTheClassWithAnOwnerIsNotTakenForTheMainWindow) {
    const std::wstring name = unique_name();
    ASSERT_FALSE(application.start(L"", name));
    HWND owner = make_window(L"OwnerOf" + name);
    // Has the right class but an owner, as a dialog has. The second start must pass over it and
    // report no instance.
    HWND dialog = make_window(application.get_class_name(), owner);
    ASSERT_TRUE(dialog);
    application.end_startup();

    ChildProcess second(L"app_child", name + L" hello");
    ASSERT_TRUE(second.finish());
    EXPECT_EQ(second.exit_code, no_instance);
    EXPECT_EQ(received.records, 0);
    DestroyWindow(dialog);
    DestroyWindow(owner);
}

TEST(ApplicationShutdown, LogsEachStepWithTheTickCount) {
    test_registry::set_log(0);
    os::log();
    test_registry::set_log(1);
    { os::Application application(GetModuleHandleW(nullptr)); }
    test_registry::remove_value(L"Software\\QORN", L"Log");
    os::log();
    // The sign is allowed because a tick count shown as a signed number turns negative after about
    // 24.8 days. The whole text must match, so the four steps must come in this order with no
    // other line.
    const std::wregex steps(L"-?[0-9]+ Application::~Application 1\n-?[0-9]+ Application::~Application 2\n"
                            L"-?[0-9]+ Application::~Application 3\n-?[0-9]+ Application::~Application 4\n");
    const std::wstring text = log_file_text(os::get_module_file_name() + L".txt");
    EXPECT_TRUE(std::regex_match(text, steps)) << text;
}

TEST(ApplicationName, AClassNameOfMoreThan38CharactersIsFatal) {
    // The prefix "SkinnerClass_" has 13 characters, so a name of 25 gives exactly 38 and one of 26
    // gives 39.
    const struct { std::size_t length; bool fatal; } cases[] = {{25, false}, {26, true}};
    for (const auto& c : cases) {
        // Runs in a child because the fatal case ends the process.
        ChildProcess start(L"app_child", unique_name(c.length) + L" x");
        ASSERT_TRUE(start.finish()) << c.length;
        EXPECT_EQ(start.reported, c.fatal) << c.length;
        if (c.fatal) {
            EXPECT_EQ(start.report_caption, L"Application::Application");
            EXPECT_EQ(start.report_text, L"Application name is too long. Sorry.");
            EXPECT_EQ(start.exit_code, liba::gluck_exit_code);
        } else {
            EXPECT_EQ(start.exit_code, no_instance);
        }
    }
}

TEST(HandedCommandLine, IsReadOnlyFromARecordWithTagZeroAndData) {
    wchar_t text[] = L"abc";
    // Only whole characters count: 5 bytes give "ab" and drop the odd byte, while 1 byte holds no
    // character and is refused like an empty record. A null pointer or a tag other than 0 is
    // refused whatever the size.
    const struct { ULONG_PTR tag; DWORD bytes; void* data; bool read; std::wstring expected; } cases[] = {
        {0, 6, text, true, L"abc"},
        {0, 2, text, true, L"a"},
        {0, 5, text, true, L"ab"},
        {0, 0, text, false, L""},
        {0, 1, text, false, L""},
        {0, 6, nullptr, false, L""},
        {1, 6, text, false, L""},
    };
    for (const auto& c : cases) {
        COPYDATASTRUCT record = {c.tag, c.bytes, c.data};
        // The starting text shows that a refused record leaves the caller's string untouched.
        std::wstring command_line = L"unchanged";
        EXPECT_EQ(os::Application::read_command_line(&record, command_line), c.read) << c.tag << " " << c.bytes;
        EXPECT_EQ(command_line, c.read ? c.expected : L"unchanged");
    }
    std::wstring command_line;
    EXPECT_FALSE(os::Application::read_command_line(nullptr, command_line));
}
