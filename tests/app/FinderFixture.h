// The real finder driven only from outside, as a person at the phone would:
// keys pressed through the device tool, the device changed by it, a second
// start handing its command line over, and what the list shows read back
// from the view the finder writes on request.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Keyboard.h"
#include "device/Folder.h"
#include "device/Journal.h"
#include "device/Phone.h"
#include "device/Profile.h"
#include "os/ComInit.h"
#include "os/Path.h"
#include "support/ChildProcess.h"
#include "support/ProgramHost.h"
#include "support/SimulatedDevice.h"

namespace finder_test {

inline const wchar_t finder_program[] = L"..\\app\\Telvaro.exe";

inline DWORD tool(const std::wstring& arguments) { return ProgramHost::tool(arguments); }

// Where the running finder writes the file of that plain name that a second
// start asks for: the device's "\Temp".
inline std::wstring requested_file(const std::wstring& name) { return device::local_path(L"\\Temp\\" + name); }

inline std::wstring read_text(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    std::wstring text(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(file);
    return text;
}

class Finder : public ::testing::TestWithParam<device::Profile> {
protected:
    void SetUp() override {
        device_.install_stand_ins();
        // Object ids 1 to 3, in this order.
        ASSERT_EQ(tool(L"contact add FirstName=Anna LastName=Berg MobileTelephoneNumber=+491701234567"), 0u);
        ASSERT_EQ(tool(L"contact add FirstName=Anton LastName=Weber MobileTelephoneNumber=+491709876543 "
                       L"HomeTelephoneNumber=+49301234567"),
                  0u);
        ASSERT_EQ(tool(L"contact add FirstName=Ben LastName=Miller MobileTelephoneNumber=+15550100"), 0u);
        ASSERT_EQ(tool(L"sim set 1 +491605551234 Mum"), 0u);
        ASSERT_EQ(tool(L"call add \"2026-12-18 09:15:00\" incoming +491701234567 \"Anna Berg\""), 0u);
    }

    void TearDown() override { ProgramHost::close_call_program(); }

    void start_finder() {
        finder_ = std::make_unique<ChildProcess>(finder_program);
        ASSERT_TRUE(finder_->started());
        ASSERT_EQ(tool(L"finder wait 30"), 0u) << "the finder's window shows";
    }

    // What the list shows, written by the running finder for a second start.
    std::wstring results() {
        const std::wstring path = requested_file(L"results.txt");
        DeleteFileW(path.c_str());
        ChildProcess second(finder_program, L"/results results.txt");
        EXPECT_EQ(second.wait(), 0u) << "the second start ends once it has handed over";
        return read_text(path);
    }

    // Keys arrive as posted messages after the request: asks again until the
    // view is the expected one or the time is up.
    std::wstring wait_for_results(const std::wstring& expected) {
        std::wstring shown;
        const DWORD start = GetTickCount();
        do {
            shown = results();
            if (shown == expected) break;
        } while (GetTickCount() - start < 15000);
        return shown;
    }

    void expect_shown(const std::wstring& expected) { EXPECT_EQ(wait_for_results(expected), expected); }

    // A form of the finder over its main form, shown.
    static BOOL CALLBACK find_owned_form(HWND window, LPARAM param) {
        auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t kind[64] = {};
        GetClassNameW(window, kind, 64);
        if (owner != search->first || std::wstring(kind) != L"SkinnerClass_Telvaro" || !GetWindow(window, GW_OWNER) ||
            !IsWindowVisible(window))
            return TRUE;
        search->second = window;
        return FALSE;
    }

    bool wait_for_owned_form() {
        const DWORD start = GetTickCount();
        do {
            std::pair<DWORD, HWND> search{finder_->id(), nullptr};
            EnumWindows(&find_owned_form, reinterpret_cast<LPARAM>(&search));
            if (search.second) return true;
            ChildProcess::serve_messages(20);
        } while (GetTickCount() - start < 15000);
        return false;
    }

    // "Exit", the menu's last entry, and "Yes" to its question.
    void exit_through_menu() {
        ASSERT_EQ(tool(L"press right-soft up enter"), 0u);
        ASSERT_TRUE(wait_for_owned_form()) << "Exit asks first";
        ASSERT_EQ(tool(L"press left-soft"), 0u);
    }

    // Exits through the menu; the finder ends.
    void leave() {
        exit_through_menu();
        EXPECT_EQ(finder_->wait(15000), 0u);
    }

    // Exits and starts anew: the new start reads what the first one kept.
    void restart() {
        exit_through_menu();
        ASSERT_EQ(finder_->wait(15000), 0u);
        start_finder();
    }

    // Waits for the line itself: the journal may hold others before it.
    static bool journal_has(const std::wstring& line) {
        const DWORD start = GetTickCount();
        do {
            const std::vector<std::wstring> lines = device::read_journal();
            if (std::find(lines.begin(), lines.end(), line) != lines.end()) return true;
            Sleep(20);
        } while (GetTickCount() - start < 10000);
        return false;
    }

    SimulatedDevice device_{GetParam()};
    std::unique_ptr<ChildProcess> finder_;
};

// The finder keeps its settings beside its program: kept and put back around the test.
class SettingsFinder : public Finder {
protected:
    void SetUp() override {
        Finder::SetUp();
        std::error_code error;
        had_settings_ = std::filesystem::copy_file(settings_, kept_, std::filesystem::copy_options::overwrite_existing,
                                                   error);
    }
    void TearDown() override {
        Finder::TearDown();
        finder_.reset();  // a finder still running would write them again
        std::error_code error;
        if (had_settings_)
            std::filesystem::rename(kept_, settings_, error);
        else
            std::filesystem::remove(settings_, error);
    }
    const std::filesystem::path settings_ = os::path_directory(os::get_module_file_name()) + L"..\\app\\settings.ini";
    const std::filesystem::path kept_ = settings_.wstring() + L".kept";
    bool had_settings_ = false;
};

inline const auto device_kinds = ::testing::Values(device::Profile::smartphone(), device::Profile::pocket_pc(5));
inline const auto kind_name = [](const auto& info) { return info.index == 0 ? "Smartphone" : "PocketPC"; };

// What the running finder's main window shows, from the BMP file it writes
// for a second start with "/screenshot NAME"; empty when it wrote none.
struct Screenshot {
    int width = 0;
    int height = 0;
    // 0xRRGGBB, top row first.
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The mean of red, green and blue over the whole picture, 0 to 255.
    int brightness() const {
        if (pixels.empty()) return -1;
        unsigned long long sum = 0;
        for (std::uint32_t p : pixels) sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
        return static_cast<int>(sum / (3 * pixels.size()));
    }
};

inline Screenshot take_screenshot(const std::wstring& name) {
    const std::wstring path = requested_file(name);
    DeleteFileW(path.c_str());
    ChildProcess second(finder_program, L"/screenshot " + name);
    EXPECT_EQ(second.wait(), 0u);
    Screenshot shot;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return shot;
    BITMAPFILEHEADER header{};
    BITMAPINFOHEADER info{};
    DWORD read = 0;
    if (ReadFile(file, &header, sizeof(header), &read, nullptr) && read == sizeof(header) &&
        ReadFile(file, &info, sizeof(info), &read, nullptr) && read == sizeof(info) && info.biBitCount == 32 &&
        info.biWidth > 0 && info.biHeight < 0) {
        std::vector<std::uint32_t> pixels(std::size_t(info.biWidth) * -info.biHeight);
        const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
        if (ReadFile(file, pixels.data(), bytes, &read, nullptr) && read == bytes) {
            for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
            shot = Screenshot{info.biWidth, -info.biHeight, std::move(pixels)};
        }
    }
    CloseHandle(file);
    return shot;
}

// The soft keys' labels of the running finder's form in front (the main
// form or a dialog over it) as the shell's bar holds them, by way of the
// file of that plain name.
inline std::vector<std::wstring> soft_key_labels(const std::wstring& name) {
    const std::wstring path = requested_file(name);
    DeleteFileW(path.c_str());
    ChildProcess second(finder_program, L"/soft-keys " + name);
    EXPECT_EQ(second.wait(), 0u);
    std::vector<std::wstring> labels;
    const std::wstring text = read_text(path);
    for (std::size_t at = 0, end; (end = text.find(L'\n', at)) != std::wstring::npos; at = end + 1)
        labels.push_back(text.substr(at, end - at));
    return labels;
}

}

namespace finder_test {

// The menu keys that choose a keyboard layout for the keypad panel shown
// ("Smartphone" or "T"), as its top or bottom layout: the submenu, then the
// layout's place among those the finder offers, which are the layouts that
// admit the panel in the finder's own file order. Empty when it offers none
// of that name.
inline std::wstring layout_menu_keys(const device::Profile& profile, const std::wstring& panel,
                                     const std::wstring& layout, bool bottom) {
    // New contact, new SIM contact, "Refresh" up to OS 4, the sort order, then the layout submenus.
    std::wstring keys = L"right-soft down down down down";
    if (profile.os_major <= 4) keys += L" down";
    if (bottom) keys += L" down";
    keys += L" right";
    const os::ComInit com;  // the layouts are XML
    const std::wstring folder = os::path_directory(os::get_module_file_name()) + L"..\\app\\keyboards";
    for (const Keyboard& keyboard : find_keyboards(folder)) {
        if (keyboard.panels().find(panel) == std::wstring::npos) continue;
        if (keyboard.name() == layout) return keys + L" enter";
        keys += L" down";
    }
    return std::wstring();
}

}
