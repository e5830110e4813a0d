#include "device/Profile.h"

#include <windows.h>

#include "device/Folder.h"

namespace device {

const wchar_t smartphone_platform[] = L"SmartPhone";
const wchar_t pocket_pc_platform[] = L"PocketPC";

namespace {

const wchar_t section[] = L"Device";

int read_int(const std::wstring& path, const wchar_t* key, int fallback) {
    return static_cast<int>(GetPrivateProfileIntW(section, key, fallback, path.c_str()));
}

bool write_value(const std::wstring& path, const wchar_t* key, const std::wstring& value) {
    return WritePrivateProfileStringW(section, key, value.c_str(), path.c_str()) != 0;
}

}

Profile Profile::smartphone(int width, int height) {
    Profile profile;
    profile.screen_width = width;
    profile.screen_height = height;
    profile.input_panel = default_input_panel(width, height);
    return profile;
}

Profile Profile::pocket_pc(unsigned os_major, int width, int height) {
    Profile profile = smartphone(width, height);
    profile.platform_type = pocket_pc_platform;
    profile.os_major = os_major;
    return profile;
}

Rect Profile::default_input_panel(int width, int height) { return Rect{0, height - 106, width, height - 26}; }

std::wstring profile_path() { return folder() + L"\\profile.ini"; }

Profile read_profile() {
    const std::wstring path = profile_path();
    Profile profile;
    wchar_t type[200] = {};
    GetPrivateProfileStringW(section, L"PlatformType", smartphone_platform, type, 200, path.c_str());
    profile.platform_type = type;
    profile.os_major = static_cast<unsigned>(read_int(path, L"OSMajor", 5));
    profile.screen_width = read_int(path, L"ScreenWidth", 240);
    profile.screen_height = read_int(path, L"ScreenHeight", 320);
    profile.input_panel_up = read_int(path, L"InputPanelUp", 0) != 0;
    const Rect panel = Profile::default_input_panel(profile.screen_width, profile.screen_height);
    profile.input_panel.left = read_int(path, L"InputPanelLeft", panel.left);
    profile.input_panel.top = read_int(path, L"InputPanelTop", panel.top);
    profile.input_panel.right = read_int(path, L"InputPanelRight", panel.right);
    profile.input_panel.bottom = read_int(path, L"InputPanelBottom", panel.bottom);
    return profile;
}

bool write_profile(const Profile& profile) {
    const std::wstring path = profile_path();
    CreateDirectoryW(folder().c_str(), nullptr);
    DeleteFileW(path.c_str());
    const struct { const wchar_t* key; std::wstring value; } values[] = {
        // Quoted, so that blanks around it stay.
        {L"PlatformType", L"\"" + profile.platform_type + L"\""},
        {L"OSMajor", std::to_wstring(profile.os_major)},
        {L"ScreenWidth", std::to_wstring(profile.screen_width)},
        {L"ScreenHeight", std::to_wstring(profile.screen_height)},
        {L"InputPanelUp", profile.input_panel_up ? L"1" : L"0"},
        {L"InputPanelLeft", std::to_wstring(profile.input_panel.left)},
        {L"InputPanelTop", std::to_wstring(profile.input_panel.top)},
        {L"InputPanelRight", std::to_wstring(profile.input_panel.right)},
        {L"InputPanelBottom", std::to_wstring(profile.input_panel.bottom)},
    };
    bool written = true;
    for (const auto& value : values) written = write_value(path, value.key, value.value) && written;
    return written;
}

}
