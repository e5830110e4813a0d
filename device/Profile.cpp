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

// In the ANSI code page, as the profile functions write a file they make.
std::string to_ansi(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool write_whole_file(const wchar_t* path, const std::string& bytes) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size() && FlushFileBuffers(file);
    return CloseHandle(file) && whole;
}

// Our readers and writers of one device's profile take turns, across
// processes: a reader takes all its values from one version of the file, and
// a writer's swap never meets the file held open by one of our readers.
class ProfileLock {
public:
    explicit ProfileLock(const std::wstring& path) : mutex_(CreateMutexW(nullptr, FALSE, lock_name(path).c_str())) {
        // Each holder only reads or writes a small file; a holder that hangs
        // must not stop the others for ever.
        const DWORD waited = mutex_ ? WaitForSingleObject(mutex_, 5000) : WAIT_FAILED;
        owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~ProfileLock() {
        if (owned_) ReleaseMutex(mutex_);
        if (mutex_) CloseHandle(mutex_);
    }
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

private:
    // Named after the file's full path without case, hashed to fit a name.
    static std::wstring lock_name(const std::wstring& path) {
        std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
        const DWORD n =
            full.empty() ? 0 : GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        full = n == 0 || n >= full.size() ? path : full.substr(0, n);
        CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
        unsigned long long hash = 14695981039346656037ull;
        for (wchar_t c : full) hash = (hash ^ c) * 1099511628211ull;
        return L"TelvaroDeviceProfile." + std::to_wstring(hash);
    }

    HANDLE mutex_;
    bool owned_ = false;
};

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
    const ProfileLock lock(path);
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
    std::wstring text = std::wstring(L"[") + section + L"]\r\n";
    for (const auto& value : values) text += std::wstring(value.key) + L"=" + value.value + L"\r\n";

    // Readers in other processes look at the file at any moment: the new
    // profile is written whole beside it, then swapped in, so that they see
    // the old profile or the new one, never a part of one.
    wchar_t new_path[MAX_PATH] = {};
    if (GetTempFileNameW(folder().c_str(), L"pro", 0, new_path) == 0) return false;
    bool written = write_whole_file(new_path, to_ansi(text));
    if (written) {
        const ProfileLock lock(path);
        written = MoveFileExW(new_path, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!written) DeleteFileW(new_path);
    return written;
}

}
