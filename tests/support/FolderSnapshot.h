#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/TempFolder.h"

// Every file below a folder with its size and a hash of its bytes, and
// every folder (its path with a separator behind it), so that two snapshots
// differ when anything there was written, made or replaced, and a failed
// comparison prints a line per file.
using FolderSnapshot = std::map<std::wstring, std::string>;

inline FolderSnapshot folder_snapshot(const std::wstring& folder) {
    FolderSnapshot snapshot;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        const std::wstring path = entry.path().wstring();
        if (entry.is_directory()) {
            snapshot[path + L"\\"];
        } else {
            const std::string bytes = TempFolder::read(path);
            snapshot[path] = std::to_string(bytes.size()) + " bytes, hash " +
                             std::to_string(std::hash<std::string>()(bytes));
        }
    }
    return snapshot;
}
