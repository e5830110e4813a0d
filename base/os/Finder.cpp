#include "os/Finder.h"

#include <windows.h>

#include "os/FindHandle.h"
#include "os/Path.h"

namespace os {

bool FindHandle::valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

void FindHandle::close() {
    if (valid()) FindClose(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool Finder::on_file(const std::wstring&) { return true; }
bool Finder::on_directory(const std::wstring&) { return true; }

namespace {

bool is_directory(const WIN32_FIND_DATAW& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool is_dot_entry(const WIN32_FIND_DATAW& entry) {
    return wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0;
}

// Calls visit for every entry of the search until it returns false; false then.
template <class Visit>
bool for_each_entry(const std::wstring& pattern, Visit visit) {
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW(expand_path(pattern).c_str(), &entry));
    if (!search.valid()) return true;
    do {
        if (!visit(entry)) return false;
    } while (FindNextFileW(search.get(), &entry));
    return true;
}

}

bool find_files(Finder& finder, const std::wstring& directory, const std::wstring& file_pattern,
                const std::wstring& directory_pattern, bool recursive) {
    bool go_on = for_each_entry(path_combine(directory, file_pattern), [&](const WIN32_FIND_DATAW& entry) {
        return is_directory(entry) || finder.on_file(path_combine(directory, entry.cFileName));
    });
    if (!go_on) return true;
    for_each_entry(path_combine(directory, directory_pattern), [&](const WIN32_FIND_DATAW& entry) {
        if (!is_directory(entry) || is_dot_entry(entry)) return true;
        std::wstring path = path_combine(directory, entry.cFileName);
        if (!finder.on_directory(path)) return false;
        if (recursive) find_files(finder, path, file_pattern, directory_pattern, recursive);
        return true;
    });
    return true;
}

}

bool FileFinder::on_file(const std::wstring& path) {
    paths_.push_back(path);
    return true;
}
