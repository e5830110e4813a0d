#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/Path.h"

// Files a test writes outside a folder of its own (into the program's
// folder, the Windows folder), removed again when it goes: each file, or the
// folder named with it.
class PlantedFiles {
public:
    PlantedFiles() = default;
    PlantedFiles(const PlantedFiles&) = delete;
    PlantedFiles& operator=(const PlantedFiles&) = delete;
    ~PlantedFiles() {
        std::error_code error;
        for (auto it = planted_.rbegin(); it != planted_.rend(); ++it) std::filesystem::remove_all(os::expand_path(*it), error);
    }

    // The path may hold macros; remove names a folder to go with it.
    bool write(const std::wstring& path, const std::string& bytes, const std::wstring& remove = std::wstring()) {
        std::filesystem::path file(os::expand_path(path));
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        planted_.push_back(remove.empty() ? path : remove);
        FILE* out = _wfopen(file.c_str(), L"wb");
        if (!out) return false;
        bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        return std::fclose(out) == 0 && whole;
    }

private:
    std::vector<std::wstring> planted_;
};
