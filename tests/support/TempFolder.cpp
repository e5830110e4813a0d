/*
 * Makes a uniquely named folder in the constructor, writes and reads whole files, and deletes the
 * folder with its contents in the destructor. Failing to make the folder or open a file for
 * writing throws, which ends the test early, while deleting ignores errors.
 */
#include "support/TempFolder.h"

#include <windows.h>

#include <stdexcept>

namespace {

void remove_tree(const std::wstring& path) {
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            // Following these two entries would lead back into this folder or up into its parent.
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove_tree(child);
            else DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &data));
        // The search is closed before the folder is removed, as an open search handle keeps the
        // folder in use.
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

}

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // Shared by all objects of the process, so two folders alive together differ in number; the
    // process id keeps parallel programs apart.
    static LONG counter = 0;
    for (;;) {
        std::wstring candidate = std::wstring(base) + L"telvaro-test-" + std::to_wstring(GetCurrentProcessId()) +
                                 L"-" + std::to_wstring(InterlockedIncrement(&counter));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // A folder left by an earlier process with the same id only costs a number. Any other
        // error would repeat for ever, so it throws.
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temporary folder");
    }
}

TempFolder::~TempFolder() { remove_tree(path_); }

void TempFolder::write(const std::wstring& name, const std::string& bytes) const {
    std::wstring full = file(name);
    // The search starts behind the folder's own path and separator. For "a\b\c.bin" it makes a,
    // then a\b; a folder that is already there just makes the call fail without harm.
    for (std::size_t at = full.find_first_of(L"\\/", path_.size() + 1); at != std::wstring::npos;
         at = full.find_first_of(L"\\/", at + 1)) {
        CreateDirectoryW(full.substr(0, at).c_str(), nullptr);
    }
    HANDLE handle = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write a test file");
    DWORD done = 0;
    WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(handle);
}

std::string TempFolder::read(const std::wstring& path) {
    // Sharing for writing lets a test read a file that a program still holds open, such as a log.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened reads like an empty one; exists() tells a missing file from an
    // empty one.
    if (handle == INVALID_HANDLE_VALUE) return std::string();
    std::string bytes(GetFileSize(handle, nullptr), '\0');
    DWORD done = 0;
    ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(handle);
    bytes.resize(done);
    return bytes;
}

bool TempFolder::exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
