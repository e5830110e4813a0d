/*
 * Runs gluck_child.exe as a process of its own, because the failure under test ends the process it
 * happens in. Each test waits for the message box, inspects it, presses OK and compares the exit
 * code.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "liba/Gluck.h"
#include "os/Path.h"
#include "support/ChildProcess.h"
#include "support/LogFile.h"
#include "support/Registry.h"

namespace {

TEST(Gluck, LogsShowsTheBoxAndEndsWithAFailureCode) {
    const std::wstring child_log = os::path_directory(os::get_module_file_name()) + L"gluck_child.exe.txt";
    // The log is compared as a whole at the end, so text from an earlier run must be gone. Logging
    // is switched on before the child starts.
    DeleteFileW(child_log.c_str());
    test_registry::set_log(1);

    ChildProcess child_process(L"gluck_child.exe");
    ASSERT_TRUE(child_process.started());

    HWND box = child_process.wait_for_message_box();
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(ChildProcess::caption(box), L"GluckChild::main");
    EXPECT_EQ(ChildProcess::message(box), L"The skin has no form \"Main\"");
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "no form runs, so the box has no owner";
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    ChildProcess::press_ok(box);
    DWORD code = child_process.wait();
    test_registry::remove_value(L"Software\\QORN", L"Log");

    EXPECT_EQ(code, liba::gluck_exit_code);
    EXPECT_NE(code, 0u);
    EXPECT_EQ(log_file_text(child_log), L"Gluck: The skin has no form \"Main\" @ GluckChild::main\n");
}

TEST(Gluck, TheBoxBelongsToTheWindowTheOwnerQueryNames) {
    ChildProcess child_process(L"gluck_child.exe", L"owned");
    HWND box = child_process.wait_for_message_box();
    ASSERT_NE(box, nullptr) << "no message box";
    HWND owner = GetWindow(box, GW_OWNER);
    wchar_t owner_class[32] = {};
    // Without an owner the buffer stays empty and the comparison below fails.
    GetClassNameW(owner, owner_class, 32);
    EXPECT_STREQ(owner_class, L"GluckOwner");
    ChildProcess::press_ok(box);
    EXPECT_EQ(child_process.wait(), liba::gluck_exit_code);
}

}
