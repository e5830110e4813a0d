#pragma once

#include <string>
#include <vector>

#include "os/Finder.h"
#include "skinner/drawing/Point.h"

// Collects the skin files that the skin engine accepts for a kind and a
// screen: from a folder and its sub-folders, the Windows folder itself, and
// the folders registered under a registry key, each with its sub-folders.
// The whole search runs at construction.
class SkinFinder : public os::Finder {
public:
    SkinFinder(const std::wstring& folder, const std::wstring& kind, const skinner::Point& screen,
               const std::wstring& registry_key);

    // Takes the file when its header fits; the search always goes on.
    bool on_file(const std::wstring& path) override;
    // Searches the folder's skins, then each sub-folder through itself.
    bool on_directory(const std::wstring& folder) override;

    std::wstring category;
    skinner::Point screen;
    // Paths as found, in the order found; a skin found twice is listed twice.
    std::vector<std::wstring> entries;
};

// The installed skins of kind "Telvaro_2.0" that fit this device and screen.
std::vector<std::wstring> find_skins();
// Every "*.lng" file directly in the program's folder.
std::vector<std::wstring> find_languages();
