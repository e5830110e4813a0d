#include <gtest/gtest.h>

#include <windows.h>

#include "SkinSources.h"
#include "liba/Gluck.h"
#include "os/Path.h"
#include "support/SimulatedDevice.h"
#include "support/TempFolder.h"

namespace {

HWND wait_for_box(const wchar_t* caption) {
    for (int i = 0; i < 400; ++i) {
        if (HWND box = FindWindowW(L"#32770", caption)) return box;
        Sleep(50);
    }
    return nullptr;
}

// Runs the child on the arguments, expects the fatal report's box with that
// caption, presses OK and gives the box's text.
std::wstring report_of(const std::wstring& arguments, const wchar_t* caption) {
    const std::wstring child = os::path_directory(os::get_module_file_name()) + L"skin_report_child.exe";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + child + L"\" " + arguments;
    if (!CreateProcessW(child.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return L"(not started)";
    std::wstring text = L"(no box)";
    if (HWND box = wait_for_box(caption)) {
        wchar_t buffer[2048] = {};
        GetDlgItemTextW(box, 0xFFFF, buffer, 2048);
        text = buffer;
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    }
    WaitForSingleObject(process.hProcess, 20000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, liba::gluck_exit_code) << text;
    return text;
}

std::wstring in_quotes(const std::wstring& text) { return L"\"" + text + L"\""; }

}

TEST(SkinReports, MissingSectionsEndInTheFatalReport) {
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    TempFolder folder;
    std::wstring good = skin_sources::write_skin(
        folder, L"good.skin",
        "kind k\nform MainWide\npoint Size 300 100\nend\nform Main\ncontrol Ok K\nend\nend\nform Other\nend\n");
    folder.write(L"broken.skin", "broken");
    std::wstring broken = folder.file(L"broken.skin");

    const struct {
        std::wstring arguments;
        const wchar_t* caption;
        std::wstring text;
    } cases[] = {
        {in_quotes(broken) + L" Main Ok", L"report_no_skin",
         L"Skin file {" + broken + L"} was invalid, but no check_version performed"},
        {in_quotes(good) + L" Main Cancel", L"report_no_control",
         L"Skin file {" + good + L"} form {Main} has no control {Cancel}"},
        {in_quotes(good) + L" Nowhere Ok", L"report_no_control",
         L"Skin file {" + good + L"} form {Nowhere} has no control {Ok}"},
        {in_quotes(good) + L" - Auto.Frame", L"report_no_form", L"Skin file {" + good + L"} has no kind {Auto.Frame}"},
        // The tree of Main, MainWide, Other has MainWide at its root.
        {in_quotes(good) + L" MainW", L"report_no_form",
         L"Skin file {" + good + L"} has no form {MainW} for workarea_size=240 266. list of all forms:\n"
         L"+MainWide Size=300 100 Devices= good_for_device\n-Main\n-Other\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(report_of(c.arguments, c.caption), c.text) << c.arguments;
}
