#include "os/Library.h"

#include <windows.h>

namespace os {

Library::Library(const std::wstring& path)
    : handle_(GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? nullptr : LoadLibraryW(path.c_str())) {}

Library::~Library() {
    if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* Library::find(const char* name) const {
    if (!handle_) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}
