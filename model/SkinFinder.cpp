/*
 * Gathers the skins that pass the version check from a start folder, the Windows folder and
 * registered folders, and lists the language files. The constructor does the whole search with the
 * object itself as receiver, so entries is filled once it returns.
 */
#include "SkinFinder.h"

#include "os/File.h"
#include "os/Registry.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

SkinFinder::SkinFinder(const std::wstring& folder, const std::wstring& kind, const skinner::Point& screen,
                       const std::wstring& registry_key)
    : category(kind), screen(screen) {
    // Searched first because order counts: Settings falls back on the first skin found.
    if (os::File::Info(folder).is_directory()) on_directory(folder);
    else on_file(folder);
    // Sub-folders of the Windows folder are not searched: no folder matches.
    os::find_files(*this, L"%windows%", L"*.skin", L"find.nothing", false);
    for (const std::wstring& sub_key : os::registry_enum_keys(registry_key)) {
        std::wstring registered;
        // A sub-key whose value cannot be read is skipped.
        if (os::registry_read_string(registry_key + L"\\" + sub_key, L"", registered)) on_directory(registered);
    }
}

bool SkinFinder::on_file(const std::wstring& path) {
    if (skinner::Properties::check_version(path, category, screen)) entries.push_back(path);
    return true;
}

bool SkinFinder::on_directory(const std::wstring& folder) {
    os::find_files(*this, folder, L"*.skin", L"*", false);
    return true;
}

std::vector<std::wstring> find_skins() {
    return SkinFinder(L"%app_path%/skins", L"Telvaro_2.0", skinner::get_screen_size(),
                      L"HKEY_LOCAL_MACHINE\\SOFTWARE\\QORN\\Telvaro2\\skins")
        .entries;
}

std::vector<std::wstring> find_languages() {
    FileFinder finder;
    // Unlike skins, language files are listed without a version check.
    os::find_files(finder, L"%app_path%", L"*.lng", L"find.nothing", false);
    return finder.paths();
}
