/*
 * Sets, removes and looks up values and keys in the current user's registry for tests that need a
 * setting in place beforehand. The setters make a missing key on the way, while the removing and
 * asking functions leave it missing.
 */
#pragma once

#include <windows.h>

#include <string>

// Direct registry writes for tests, under HKEY_CURRENT_USER.
namespace test_registry {

inline void set_dword(const std::wstring& key, const std::wstring& name, DWORD value) {
    HKEY handle;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    RegSetValueExW(handle, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(handle);
}

// Stores type and bytes just as given, so a test can also write a value whose type or size a
// reader does not expect.
inline void set_raw(const std::wstring& key, const std::wstring& name, DWORD type, const void* data, DWORD size) {
    HKEY handle;
    RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    RegSetValueExW(handle, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(handle);
}

inline void set_string(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    // The size is in bytes and takes in the closing null: "ab" is stored as (2 + 1) * 2 = 6 bytes.
    set_raw(key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

inline void remove_value(const std::wstring& key, const std::wstring& name) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_WRITE, &handle) != ERROR_SUCCESS) return;
    RegDeleteValueW(handle, name.c_str());
    RegCloseKey(handle);
}

// Removes the key itself with its values and all keys below it.
inline void remove_tree(const std::wstring& key) { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }

inline bool key_exists(const std::wstring& key) {
    HKEY handle;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

// Switches the diagnostic log of every program in the prefix.
inline void set_log(DWORD value) { set_dword(L"Software\\QORN", L"Log", value); }

}
