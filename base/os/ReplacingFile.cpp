#include "os/ReplacingFile.h"

#include <windows.h>

#include <vector>

#include "os/Path.h"

namespace os {

struct ReplacingFileImpl {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

namespace {

// Enough for names left behind by earlier runs of the same process id.
const unsigned attempts = 64;

// CREATE_NEW fails on whatever holds the name, so the file is always one
// made here; DELETE lets it be renamed and removed through the handle.
HANDLE create_new_file(const std::wstring& target) {
    const std::wstring folder = path_directory(target);
    for (unsigned attempt = 1; attempt <= attempts; ++attempt) {
        const std::wstring name =
            folder + L"~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt) + L".new";
        HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return handle;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

bool rename_to(HANDLE handle, const std::wstring& target) {
    const std::size_t name_bytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> record(sizeof(FILE_RENAME_INFO) + name_bytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(record.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name_bytes);
    target.copy(info->FileName, target.size());
    info->FileName[target.size()] = L'\0';
    return SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(record.size())) != FALSE;
}

void remove_and_close(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof(disposition));
    CloseHandle(handle);
}

}

ReplacingFile::ReplacingFile(const std::wstring& target) : target_(expand_path(target)) {
    construct_impl().handle = create_new_file(target_);
    if (impl().handle == INVALID_HANDLE_VALUE) add_error(L"can't open file");
}

ReplacingFile::~ReplacingFile() {
    if (impl().handle != INVALID_HANDLE_VALUE) remove_and_close(impl().handle);
    destroy_impl();
}

unsigned ReplacingFile::write(const void* data, unsigned count) {
    if (!ok() || impl().handle == INVALID_HANDLE_VALUE || count == 0) return 0;
    DWORD done = 0;
    if (!WriteFile(impl().handle, data, count, &done, nullptr)) done = 0;
    if (done != count) add_error(L"can't write file");
    return done;
}

bool ReplacingFile::commit() {
    HANDLE handle = impl().handle;
    if (handle == INVALID_HANDLE_VALUE) return false;
    impl().handle = INVALID_HANDLE_VALUE;
    if (ok() && rename_to(handle, target_)) {
        CloseHandle(handle);
        return true;
    }
    remove_and_close(handle);
    return false;
}

}
