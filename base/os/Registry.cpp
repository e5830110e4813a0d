/*
 * Reads registry values and sub-key names through paths that begin with a root name, and caches
 * one DWORD behind change notifications. registry_split turns a path into a root handle and a
 * sub-key for every reader. RegKey closes the handles on each way out. RegistryDwordWatch::read
 * returns the cached value while its events are quiet; otherwise it arms the watch again and then
 * reads through registry_read_dword, all under one mutex.
 */
#include "os/Registry.h"

#include <windows.h>

#include "liba/Text.h"

namespace os {

namespace {

bool open_for_reading(const std::wstring& path, RegKey& key) {
    void* root = nullptr;
    std::wstring sub_key;
    if (!registry_split(path, root, sub_key)) return false;
    HKEY handle = nullptr;
    LONG result = RegCreateKeyExW(static_cast<HKEY>(root), sub_key.c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                                  &handle, nullptr);
    if (result != ERROR_SUCCESS) return false;
    *key.receive() = handle;
    return true;
}

// The value's type and size, asked with a one-byte buffer.
bool query_type(HKEY key, const std::wstring& name, DWORD& type, DWORD& size) {
    BYTE probe[1];
    size = sizeof probe;
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, probe, &size);
    // ERROR_MORE_DATA is the usual answer for a value longer than one byte; type and size are
    // filled in then too.
    return result == ERROR_SUCCESS || result == ERROR_MORE_DATA;
}

}

RegKey::~RegKey() { reset(); }

// The old handle is closed first, so the one passed in must not be the one already held.
void RegKey::reset(void* handle) {
    if (handle_) RegCloseKey(static_cast<HKEY>(handle_));
    handle_ = handle;
}

bool registry_split(const std::wstring& path, void*& root, std::wstring& sub_key) {
    static const struct { const wchar_t* name; HKEY key; } roots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    };
    for (const auto& r : roots) {
        if (!liba::starts_with(path, r.name)) continue;
        // The extra 1 skips the backslash: for "HKEY_USERS\A" skip is 11 and the sub-key is "A". A
        // bare root name is shorter than skip and gives the empty sub-key, which means the root
        // itself.
        std::size_t skip = std::char_traits<wchar_t>::length(r.name) + 1;
        root = r.key;
        sub_key = skip < path.size() ? path.substr(skip) : std::wstring();
        return true;
    }
    return false;
}

bool registry_read_dword(const std::wstring& key_path, const std::wstring& name, std::uint32_t& target) {
    RegKey key;
    if (!open_for_reading(key_path, key)) return false;
    HKEY handle = static_cast<HKEY>(key.get());
    DWORD type = 0, size = 0;
    // Only a value of exactly four bytes is a usable DWORD; a shorter one
    // would be read past its end.
    if (query_type(handle, name, type, size) && type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD value = 0;
        DWORD read = sizeof value;
        // Type and size are checked again because another process may replace the value between
        // the two queries. On a mismatch the target keeps what the caller put there.
        if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &read) ==
                ERROR_SUCCESS &&
            type == REG_DWORD && read == sizeof value) {
            target = value;
        }
    }
    return true;
}

bool registry_read_string(const std::wstring& key_path, const std::wstring& name, std::wstring& out) {
    RegKey key;
    if (!open_for_reading(key_path, key)) return false;
    HKEY handle = static_cast<HKEY>(key.get());
    DWORD type = 0, size = 0;
    if (!query_type(handle, name, type, size) || type != REG_SZ) return false;
    // A REG_SZ value may hold no bytes at all, not even a terminator; it counts as an empty text,
    // not as a failure.
    if (size == 0) {
        out.clear();
        return true;
    }
    // The extra element covers an odd byte count: 7 bytes give 3 + 1 characters, room for 8 bytes.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = size;
    if (RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return false;
    }
    // Stored text need not end in a null, so the scan stops at the first null or at the end of the
    // data. The 6 bytes of "ab" with its terminator give length 3 and end 2.
    std::size_t length = read / sizeof(wchar_t);
    std::size_t end = 0;
    while (end < length && buffer[end] != L'\0') ++end;
    out.assign(buffer.data(), end);
    return true;
}

std::vector<std::wstring> registry_enum_keys(const std::wstring& key_path) {
    std::vector<std::wstring> names;
    void* root = nullptr;
    std::wstring sub_key;
    if (!registry_split(key_path, root, sub_key)) return names;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(static_cast<HKEY>(root), sub_key.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &handle) != ERROR_SUCCESS)
        return names;
    // Owns the handle from here on, so it is closed on return.
    RegKey key(handle);
    for (DWORD index = 0;; ++index) {
        wchar_t name[255];
        // Set anew on each pass, since the call overwrites it with the length of the name found.
        DWORD length = 255;
        if (RegEnumKeyExW(handle, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

RegistryDwordWatch::RegistryDwordWatch(const std::wstring& key, const std::wstring& name)
    : key_path_(key), name_(name) {
    // Manual-reset events, unsignalled at first: a report stays visible until rearm resets it, and
    // the wait in read does not use it up.
    for (void*& event : changed_) event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

RegistryDwordWatch::~RegistryDwordWatch() {
    for (void* event : changed_)
        if (event) CloseHandle(event);
}

std::uint32_t RegistryDwordWatch::read(std::uint32_t fallback) {
    liba::Lock lock(mutex_);
    // Only a timeout proves that neither event was signalled; any other result, a failed wait
    // included, leads to a fresh read.
    if (armed_ && known_ && WaitForMultipleObjects(2, changed_, FALSE, 0) == WAIT_TIMEOUT)
        return value_;
    // Armed before the read, so that a change after it is reported.
    rearm();
    std::uint32_t value = fallback;
    // known_ tells that the key opened, not that the value was found. While it is false, each read
    // tries the key again.
    known_ = registry_read_dword(key_path_, name_, value);
    value_ = value;
    return value;
}

// The key is opened afresh: the one held may have been deleted.
void RegistryDwordWatch::rearm() {
    // Cleared first, so that every early return leaves the watch off and the next read goes to the
    // registry.
    armed_ = false;
    key_.reset();
    parent_.reset();
    void* root = nullptr;
    std::wstring sub_key;
    if (!changed_[0] || !changed_[1] || !registry_split(key_path_, root, sub_key)) return;
    // For "Software\QORN" the cut is at 8 and the parent is "Software". A sub-key without a
    // backslash has the root as its parent.
    const std::size_t cut = sub_key.rfind(L'\\');
    const std::wstring parent_key = cut == std::wstring::npos ? std::wstring() : sub_key.substr(0, cut);
    HKEY handle = nullptr;
    if (RegCreateKeyExW(static_cast<HKEY>(root), sub_key.c_str(), 0, nullptr, 0, KEY_NOTIFY, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return;
    key_.reset(handle);
    if (RegOpenKeyExW(static_cast<HKEY>(root), parent_key.c_str(), 0, KEY_NOTIFY, &handle) != ERROR_SUCCESS) return;
    parent_.reset(handle);
    // Closing the old keys signals their pending notifications, so the events are reset after
    // that, and before the new requests so that no new report is wiped out.
    ResetEvent(changed_[0]);
    ResetEvent(changed_[1]);
    // Each request reports once and is then spent, which is why every fresh read arms again. The
    // first covers values of the key, the second the names of the parent's direct sub-keys.
    armed_ = RegNotifyChangeKeyValue(static_cast<HKEY>(key_.get()), FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed_[0],
                                     TRUE) == ERROR_SUCCESS &&
             RegNotifyChangeKeyValue(static_cast<HKEY>(parent_.get()), FALSE, REG_NOTIFY_CHANGE_NAME, changed_[1],
                                     TRUE) == ERROR_SUCCESS;
}

}
