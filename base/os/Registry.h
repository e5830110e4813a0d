#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "liba/Nocopy.h"

namespace os {

// An open registry key, closed when it goes out of scope.
class RegKey : liba::Nocopy {
public:
    explicit RegKey(void* handle = nullptr) : handle_(handle) {}
    ~RegKey();
    void* get() const { return handle_; }
    void** receive() { return &handle_; }
private:
    void* handle_;
};

// Key paths begin with a root name ("HKEY_CURRENT_USER\Software\QORN").
// Reading opens the key and creates it when it is missing; nothing is written.
bool registry_split(const std::wstring& path, void*& root, std::wstring& sub_key);
// Only a 4-byte REG_DWORD is stored into the target; true when the key opened.
bool registry_read_dword(const std::wstring& key, const std::wstring& name, std::uint32_t& target);
// True only for a REG_SZ value; the empty name reads the default value.
bool registry_read_string(const std::wstring& key, const std::wstring& name, std::wstring& out);
// The sub-key names; an empty list when the key cannot be opened (it is not created).
std::vector<std::wstring> registry_enum_keys(const std::wstring& key);

}
