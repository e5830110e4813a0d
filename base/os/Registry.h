#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "liba/Mutex.h"
#include "liba/Nocopy.h"

namespace os {

// An open registry key, closed when it goes out of scope.
class RegKey : liba::Nocopy {
public:
    explicit RegKey(void* handle = nullptr) : handle_(handle) {}
    ~RegKey();
    void* get() const { return handle_; }
    void** receive() { return &handle_; }
    // Closes the key held and takes the given one.
    void reset(void* handle = nullptr);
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
// A REG_DWORD read again only after the registry reports a change to its
// key or to its parent's sub-keys (the key deleted or made anew). The
// report is signalled before the writer's call returns, so each read still
// sees every change made before it; a read costs one wait instead of
// opening the key. Where the watch cannot be set, every read opens the key.
// Reads may come from several threads.
class RegistryDwordWatch : liba::Nocopy {
public:
    RegistryDwordWatch(const std::wstring& key, const std::wstring& name);
    ~RegistryDwordWatch();
    // The value, or the fallback when it is missing or not a 4-byte REG_DWORD.
    std::uint32_t read(std::uint32_t fallback);

private:
    void rearm();

    std::wstring key_path_;
    std::wstring name_;
    liba::Mutex mutex_;
    RegKey key_;
    RegKey parent_;
    void* changed_[2] = {nullptr, nullptr};
    bool armed_ = false;
    bool known_ = false;
    std::uint32_t value_ = 0;
};

// The sub-key names; an empty list when the key cannot be opened (it is not created).
std::vector<std::wstring> registry_enum_keys(const std::wstring& key);

}
