#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/Folder.h"
#include "device/InputPanel.h"
#include "device/Journal.h"
#include "device/Profile.h"
#include "support/SimulatedDevice.h"

TEST(DeviceFolder, FollowsTheVariableAndMapsDevicePaths) {
    SimulatedDevice device;
    EXPECT_EQ(device::folder(), device.path());
    // Both kinds of leading slash are accepted and come out as backslashes, so the results can be
    // compared as plain strings.
    EXPECT_EQ(device::local_path(L"\\Windows\\Tmail.exe"), device.path() + L"\\Windows\\Tmail.exe");
    EXPECT_EQ(device::local_path(L"/Windows/pmail.exe"), device.path() + L"\\Windows\\pmail.exe");
    // A bare name is looked for in \Windows, while a name that starts with a backslash keeps its
    // own folder.
    EXPECT_EQ(device::program_path(L"iexplore.exe"), device.path() + L"\\Windows\\iexplore.exe");
    EXPECT_EQ(device::program_path(L"\\Program Files\\x.exe"), device.path() + L"\\Program Files\\x.exe");
}

TEST(DeviceFolder, TempIsMadeInTheDeviceWhenMissingAndKeptOnceThere) {
    SimulatedDevice device;
    const std::wstring temp = device.path() + L"\\Temp";
    // Without this check the test could pass on a folder that was there already and would not show
    // that temp_folder makes it.
    ASSERT_EQ(GetFileAttributesW(temp.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(device::temp_folder(), temp);
    EXPECT_NE(GetFileAttributesW(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The file shows that the second call leaves an existing folder alone instead of emptying or
    // remaking it.
    device.write(L"Temp\\kept.txt", "kept");
    EXPECT_EQ(device::temp_folder(), temp);
    EXPECT_TRUE(TempFolder::exists(temp + L"\\kept.txt"));
}

TEST(DeviceFolder, DefaultsToTheFolderBesideTheProgram) {
    SimulatedDevice device;
    // A null value removes the variable from this process, which forces the fallback. The expected
    // path joins "device" with no separator, so path_directory has to return its trailing
    // backslash.
    SetEnvironmentVariableW(device::folder_variable, nullptr);
    EXPECT_EQ(device::folder(), os::path_directory(os::get_module_file_name()) + L"device");
}

TEST(DeviceProfile, MissingFileGivesASmartphoneOf240By320) {
    SimulatedDevice device;
    // The result is ignored: the test needs the file to be absent, whether or not it was there
    // before.
    DeleteFileW(device::profile_path().c_str());
    const device::Profile profile = device::read_profile();
    EXPECT_EQ(profile.platform_type, L"SmartPhone");
    EXPECT_EQ(profile.os_major, 5u);
    EXPECT_EQ(profile.screen_width, 240);
    EXPECT_EQ(profile.screen_height, 320);
    EXPECT_FALSE(profile.input_panel_up);
    // The order is left, top, right, bottom. The default panel is as wide as the screen and 80
    // high, and ends 26 above the lower edge: 320 - 26 = 294 and 294 - 80 = 214.
    EXPECT_EQ(profile.input_panel, (device::Rect{0, 214, 240, 294}));
}

TEST(DeviceProfile, ReadsBackWhatWasWritten) {
    SimulatedDevice device;
    // The arguments are the major version, the width and the height. They differ from the defaults
    // 5, 240 and 320, so values that were not really stored would show up.
    device::Profile written = device::Profile::pocket_pc(4, 480, 640);
    written.input_panel_up = true;
    written.input_panel = device::Rect{0, 300, 480, 588};
    ASSERT_TRUE(device::write_profile(written));
    const device::Profile read = device::read_profile();
    EXPECT_EQ(read.platform_type, L"PocketPC");
    EXPECT_EQ(read.os_major, 4u);
    EXPECT_EQ(read.screen_width, 480);
    EXPECT_EQ(read.screen_height, 640);
    EXPECT_TRUE(read.input_panel_up);
    EXPECT_EQ(read.input_panel, written.input_panel);
}

TEST(DeviceProfile, AHandWrittenFileOfTheDocumentedFormIsRead) {
    SimulatedDevice device;
    device.write(L"profile.ini",
                 "[Device]\r\n"
                 "; \"SmartPhone\" or \"PocketPC\", compared without case\r\n"
                 "PlatformType=\"PocketPC\"\r\n"
                 "OSMajor=4\r\n"
                 "; 1 while the input panel is raised\r\n"
                 "InputPanelUp=1\r\n"
                 "InputPanelTop=200\r\n");
    // The quotes around PocketPC and the lines starting with a semicolon must not reach the
    // values.
    const device::Profile profile = device::read_profile();
    EXPECT_EQ(profile.platform_type, L"PocketPC");
    EXPECT_EQ(profile.os_major, 4u);
    EXPECT_TRUE(profile.input_panel_up);
    // Just the top comes from the file. The other three edges keep the defaults for a 240 by 320
    // screen.
    EXPECT_EQ(profile.input_panel, (device::Rect{0, 200, 240, 294}));
}

TEST(DeviceProfile, ValuesMissingFromTheFileTakeTheirDefaults) {
    SimulatedDevice device;
    DeleteFileW(device::profile_path().c_str());
    // This call creates the file when it is missing, so after the delete it holds nothing but the
    // two sizes.
    WritePrivateProfileStringW(L"Device", L"ScreenWidth", L"320", device::profile_path().c_str());
    WritePrivateProfileStringW(L"Device", L"ScreenHeight", L"240", device::profile_path().c_str());
    const device::Profile profile = device::read_profile();
    EXPECT_EQ(profile.platform_type, L"SmartPhone");
    EXPECT_EQ(profile.screen_width, 320);
    // The default panel follows the size that was read, not the default size: 240 - 26 = 214 for
    // the bottom, 214 - 80 = 134 for the top, and 320 for the right edge.
    EXPECT_EQ(profile.input_panel, (device::Rect{0, 134, 320, 214}));
}

namespace {

// Compares value by value. A field left out here could be torn without the concurrent test
// noticing.
bool same_profile(const device::Profile& a, const device::Profile& b) {
    return a.platform_type == b.platform_type && a.os_major == b.os_major && a.screen_width == b.screen_width &&
           a.screen_height == b.screen_height && a.input_panel_up == b.input_panel_up &&
           a.input_panel == b.input_panel;
}

}

TEST(DeviceProfile, AReaderWhileItIsRewrittenSeesOneWholeProfile) {
    // Every value differs from its default in both, so that a reader that
    // meets a missing file or a half-written one reads a mixture.
    device::Profile first = device::Profile::pocket_pc(4, 480, 640);
    first.input_panel_up = true;
    device::Profile second = device::Profile::pocket_pc(6, 320, 480);
    second.input_panel = device::Rect{10, 20, 300, 400};
    // The device starts with the first profile, so a read that comes before the writer's first
    // write already finds a whole one.
    SimulatedDevice device(first);

    std::atomic<bool> done = false;
    // A plain int is enough: the writer alone changes it, and the test reads it after join.
    int failed_writes = 0;
    std::thread writer([&] {
        // Starts with second, as first is already on disk, then alternates, so each write changes
        // the content. The sum counts the writes that returned false.
        for (int i = 0; i < 200; ++i) failed_writes += device::write_profile(i % 2 ? first : second) ? 0 : 1;
        done = true;
    });
    int reads = 0;
    int torn_reads = 0;
    while (!done) {
        const device::Profile read = device::read_profile();
        ++reads;
        if (!same_profile(read, first) && !same_profile(read, second)) ++torn_reads;
    }
    // The join must come before failed_writes is read, and before the thread object is destroyed,
    // which would end the program if it were still joinable.
    writer.join();
    EXPECT_EQ(failed_writes, 0);
    EXPECT_EQ(torn_reads, 0) << "of " << reads << " reads";
}

namespace {

// Global because a window procedure gets no pointer to the test's locals. The test sets it back to
// zero itself.
int changes = 0;

LRESULT CALLBACK count_changes(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_SETTINGCHANGE && wparam == device::spi_setsipinfo) ++changes;
    return DefWindowProcW(window, message, wparam, lparam);
}

}

TEST(DeviceInputPanel, RaisingItShrinksTheVisibleDesktopAndTellsTheThreadsWindows) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = count_changes;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"CountChanges";
    RegisterClassW(&window_class);
    // The window stays hidden. It exists to receive the message, and its class name must match the
    // one registered above.
    HWND window = CreateWindowExW(0, L"CountChanges", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // Reset after the window is made, so that messages during its creation do not count.
    changes = 0;

    device::InputPanelInfo info = device::get_input_panel_info();
    EXPECT_FALSE(info.on);
    EXPECT_EQ(info.visible_desktop, (device::Rect{0, 0, 240, 320}));

    device::set_input_panel_preference(window, true);
    info = device::get_input_panel_info();
    EXPECT_TRUE(info.on);
    EXPECT_EQ(info.panel, (device::Rect{0, 214, 240, 294}));
    // The desktop now ends at the panel's top, 214, rather than at its bottom, 294. The strip
    // below the panel is not given back.
    EXPECT_EQ(info.visible_desktop, (device::Rect{0, 0, 240, 214}));
    // The test runs no message loop of its own, so the message must have been handled by the time
    // the preference call returns.
    EXPECT_EQ(changes, 1);

    device::set_input_panel_preference(window, true);
    EXPECT_EQ(changes, 1) << "an unchanged panel tells nobody";
    device::set_input_panel_preference(window, false);
    EXPECT_FALSE(device::get_input_panel_info().on);
    EXPECT_EQ(changes, 2);
    DestroyWindow(window);
}

TEST(DeviceJournal, KeepsLinesInOrderAcrossWrites) {
    SimulatedDevice device;
    EXPECT_TRUE(device::read_journal().empty());
    device::append_to_journal(L"call +49 30 1234");
    device::append_to_journal(L"start \\Windows\\Tmail.exe caf\u00e9");
    EXPECT_EQ(device::read_journal(), (std::vector<std::wstring>{L"call +49 30 1234", L"start \\Windows\\Tmail.exe caf\u00e9"}));
}

namespace {

// Runs one program to its end, or for at most ten seconds. It has to return void, because
// ASSERT_TRUE leaves by a plain return; a failure ends this helper but not the calling test.
void start(const std::wstring& program, const std::wstring& command_line) {
    // CreateProcessW may write into the command line, so it gets a copy that can be changed.
    std::wstring line = command_line;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    // Waiting here keeps the journal in the order of the cases, since the next program starts
    // after this one.
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}

TEST(DeviceStandIns, JournalTheirArgumentsExactly) {
    SimulatedDevice device;
    device.install_stand_ins();
    // The cases cover quoted arguments, doubled and trailing blanks, and no arguments at all,
    // which are the places where splitting and rejoining a command line would lose characters.
    const struct { const wchar_t* program; const wchar_t* arguments; } cases[] = {
        {L"Tmail.exe", L"-service \"SMS\" -to \"+1 (555) 0100\""},
        {L"pmail.exe", L"-to  two  blanks "},
        {L"iexplore.exe", L"\"http://example.org/a b\""},
        {L"Tmail.exe", L""},
    };
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        const std::wstring path = device::program_path(c.program);
        start(path, L"\"" + path + L"\" " + c.arguments);
        // The blank before the arguments is kept even when they are empty, so the last case
        // expects a line that ends in a blank after Tmail.exe.
        expected.push_back(std::wstring(L"start \\Windows\\") + c.program + L" " + c.arguments);
    }
    EXPECT_EQ(SimulatedDevice::wait_for_journal(expected.size()), expected);
}
