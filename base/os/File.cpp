#include "os/File.h"

#include <windows.h>

#include <climits>

#include "liba/Text.h"
#include "os/FindHandle.h"
#include "os/Log.h"
#include "os/Path.h"

using liba::operator<<;

namespace os {

struct FileImpl {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

bool reads(int mode) { return mode == File::read_mode || mode == File::read_write_mode; }

// The platform reports a device behind a reserved name as an ordinary file
// by its attributes; only the open handle tells.
bool is_disk_file(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

HANDLE open_file(const std::wstring& path, int mode) {
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_ALWAYS;
    switch (mode) {
    case File::read_mode: access = GENERIC_READ; disposition = OPEN_EXISTING; break;
    case File::write_mode: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case File::append_mode: access = GENERIC_WRITE; disposition = OPEN_ALWAYS; break;
    default: break;
    }
    HANDLE handle = CreateFileW(path_expand(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (handle != INVALID_HANDLE_VALUE && reads(mode) && !is_disk_file(handle)) {
        CloseHandle(handle);
        log() << L"os::File: no disk file, not read {" << path << L"}\n";
        return INVALID_HANDLE_VALUE;
    }
    if (handle != INVALID_HANDLE_VALUE && mode == File::append_mode &&
        SetFilePointer(handle, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        CloseHandle(handle);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

DWORD position_of(HANDLE handle) { return SetFilePointer(handle, 0, nullptr, FILE_CURRENT); }

}

File::File(const std::wstring& path, int mode) {
    construct_impl().handle = open_file(path, mode);
    if (impl().handle == INVALID_HANDLE_VALUE) add_error(L"can't open file");
}

File::~File() {
    if (impl().handle != INVALID_HANDLE_VALUE) CloseHandle(impl().handle);
    destroy_impl();
}

unsigned File::read(void* buffer, unsigned count) {
    if (!ok() || count == 0) return 0;
    DWORD done = 0;
    if (!ReadFile(impl().handle, buffer, count, &done, nullptr)) return 0;
    return done;
}

unsigned File::write(const void* data, unsigned count) {
    if (!ok() || count == 0) return 0;
    DWORD done = 0;
    if (!WriteFile(impl().handle, data, count, &done, nullptr)) return 0;
    return done;
}

unsigned File::skip(unsigned count) {
    if (!ok() || count == 0) return 0;
    DWORD before = position_of(impl().handle);
    if (before == INVALID_SET_FILE_POINTER) return 0;
    LONG high = 0;
    DWORD after = SetFilePointer(impl().handle, static_cast<LONG>(count), &high, FILE_CURRENT);
    if (after == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    return after - before;
}

unsigned File::size() {
    if (!ok()) return 0;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(impl().handle, &size)) return 0;
    return size.QuadPart > UINT_MAX ? UINT_MAX : static_cast<unsigned>(size.QuadPart);
}

bool File::seek(unsigned position) {
    if (!ok()) return false;
    LONG high = 0;
    DWORD result = SetFilePointer(impl().handle, static_cast<LONG>(position), &high, FILE_BEGIN);
    return !(result == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

unsigned File::tell() {
    if (!ok()) return 0;
    DWORD position = position_of(impl().handle);
    return position == INVALID_SET_FILE_POINTER ? 0 : position;
}

void File::flush() {
    if (ok()) FlushFileBuffers(impl().handle);
}

namespace {

// Not found: a zero time.
DateTime local_time_of(const FILETIME& utc) {
    DateTime time;
    if (!time.set_file_time(utc) || !time.utc_to_local()) return DateTime();
    return time;
}

}

File::Info::Info(const std::wstring& path) : path(path) {
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW(path_remove_trailing_separator(expand_path(path)).c_str(), &entry));
    last_error = GetLastError();
    if (!search.valid()) return;
    attributes = entry.dwFileAttributes;
    size = entry.nFileSizeLow;
    creation_time = local_time_of(entry.ftCreationTime);
    last_write_time = local_time_of(entry.ftLastWriteTime);
}

bool File::Info::is_directory() const {
    return attributes != not_found && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool replace_file(const std::wstring& source, const std::wstring& target) {
    return MoveFileExW(expand_path(source).c_str(), expand_path(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool delete_file(const std::wstring& path) { return DeleteFileW(expand_path(path).c_str()) != 0; }

}
