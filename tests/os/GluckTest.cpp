#include <gtest/gtest.h>

#include <windows.h>

#include "liba/Gluck.h"
#include "os/Path.h"
#include "support/Registry.h"
#include "support/TempFolder.h"

namespace {

std::wstring sibling(const std::wstring& name) { return os::path_directory(os::get_module_file_name()) + name; }

HWND wait_for_box(const wchar_t* caption) {
    for (int i = 0; i < 400; ++i) {
        if (HWND box = FindWindowW(L"#32770", caption)) return box;
        Sleep(50);
    }
    return nullptr;
}

std::wstring utf16_file(const std::wstring& path) {
    std::string bytes = TempFolder::read(path);
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

TEST(Gluck, LogsShowsTheBoxAndEndsWithAFailureCode) {
    const std::wstring child = sibling(L"gluck_child.exe");
    const std::wstring child_log = child + L".txt";
    DeleteFileW(child_log.c_str());
    test_registry::set_log(1);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + child + L"\"";
    ASSERT_TRUE(CreateProcessW(child.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));

    HWND box = wait_for_box(L"GluckChild::main");
    ASSERT_NE(box, nullptr) << "no message box captioned with the place";
    wchar_t text[256] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    EXPECT_STREQ(text, L"The skin has no form \"Main\"");
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "no form runs, so the box has no owner";
    HWND ok = GetDlgItem(box, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    SendMessageW(ok, BM_CLICK, 0, 0);

    ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    test_registry::remove_value(L"Software\\QORN", L"Log");

    EXPECT_EQ(code, liba::gluck_exit_code);
    EXPECT_NE(code, 0u);
    EXPECT_EQ(utf16_file(child_log), L"\xFEFFGluck: The skin has no form \"Main\" @ GluckChild::main\n");
}

}
