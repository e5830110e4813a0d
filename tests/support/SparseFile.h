#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Makes the file size bytes long, beginning with the head bytes. The rest is
// a hole the file system does not store, so a test can offer a reader
// gigabytes without using the disk. False when the file could not be made.
inline bool make_sparse_file(const std::wstring& path, std::uint64_t size, const std::string& head = std::string()) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool made = head.empty() ||
                (WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, nullptr) && written == head.size());
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    made = made && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

// What the file takes on disk, as the file system reports it.
inline std::uint64_t disk_use_of(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILE_STANDARD_INFO info{};
    bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return known ? static_cast<std::uint64_t>(info.AllocationSize.QuadPart) : ~std::uint64_t(0);
}
