/*
 * Expands path macros, splits and joins paths and maps letter case, working on the text alone: no
 * function checks that its path exists. Comparison chains the steps: path_equal normalizes both
 * sides, which expands the macro, unifies the separators, drops a trailing one and lowers the
 * case. The extension functions all rest on path_extension_pos. Shell folders are kept after their
 * first use, while the program's own path is asked for on each call.
 */
#include "os/Path.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "liba/Text.h"

namespace os {

namespace {

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::size_t last_separator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

// Has no trailing separator, unlike path_directory, so "%app_path%\x" expands with a single one.
std::wstring program_directory() {
    std::wstring full = get_module_file_name();
    std::size_t at = last_separator(full);
    return at == std::wstring::npos ? std::wstring() : full.substr(0, at);
}

// The shell folders are asked for once, on first use.
struct ShellFolders {
    std::wstring documents = get_special_folder(CSIDL_PERSONAL);
    std::wstring windows = get_special_folder(CSIDL_WINDOWS);
    std::wstring startup = get_special_folder(CSIDL_STARTUP);
    std::wstring programs = get_special_folder(CSIDL_PROGRAMS);
    std::wstring start_menu = get_special_folder(CSIDL_STARTMENU);
    std::wstring program_files = get_special_folder(CSIDL_PROGRAM_FILES);
};

const ShellFolders& shell_folders() {
    // Filled by the first call, even when threads race for it; a folder moved later is not noticed
    // until the program restarts.
    static const ShellFolders folders;
    return folders;
}

// The value of the macro the path starts with, and the macro's length.
bool match_macro(const std::wstring& path, std::wstring& value, std::size_t& length) {
    enum Source { full_name, app_path, app_name, documents, windows, startup, programs, start_menu, program_files };
    static const struct { const wchar_t* name; Source source; } macros[] = {
        {L"%app_full_name%", full_name}, {L"%app_path%", app_path},   {L"%app_name%", app_name},
        {L"%my_documents%", documents},  {L"%windows%", windows},     {L"%startup%", startup},
        {L"%programs%", programs},       {L"%start_menu%", start_menu}, {L"%program_files%", program_files},
    };
    if (path.empty() || path[0] != L'%') return false;
    for (const auto& macro : macros) {
        // The closing '%' is part of each name, so no macro is a prefix of another and the order
        // of the table does not matter.
        if (!liba::starts_with(path, macro.name)) continue;
        length = std::char_traits<wchar_t>::length(macro.name);
        switch (macro.source) {
        case full_name: value = get_module_file_name(); break;
        case app_path: value = program_directory(); break;
        case app_name: value = path_file_name(get_module_file_name()); break;
        case documents: value = shell_folders().documents; break;
        case windows: value = shell_folders().windows; break;
        case startup: value = shell_folders().startup; break;
        case programs: value = shell_folders().programs; break;
        case start_menu: value = shell_folders().start_menu; break;
        case program_files: value = shell_folders().program_files; break;
        }
        return true;
    }
    // Both outputs are untouched here; expand_path relies on that and goes on with an empty value
    // and length 0.
    return false;
}

// Passes explicit lengths, so no terminator is counted or written. The call rejects a length of 0,
// hence the early return; if the mapping fails, the text comes back unchanged.
std::wstring map_case(const std::wstring& text, DWORD flags) {
    if (text.empty()) return text;
    std::wstring out(text.size(), L'\0');
    int n = LCMapStringW(LOCALE_USER_DEFAULT, flags, text.data(), static_cast<int>(text.size()), out.data(),
                         static_cast<int>(out.size()));
    if (n <= 0) return text;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}

// With the Windows folder at C:\Windows, "%windows%/a" matches 9 characters; the loop starts at
// index 9, turns '/' into '\' and gives "C:\Windows\a". The macro's value is put in as it is,
// outside the loop.
std::wstring expand_path(const std::wstring& path) {
    std::wstring result;
    std::size_t rest = 0;
    match_macro(path, result, rest);
    result.reserve(result.size() + path.size() - rest);
    for (std::size_t i = rest; i < path.size(); ++i) result += is_separator(path[i]) ? L'\\' : path[i];
    return result;
}

std::wstring path_expand(const std::wstring& path) { return expand_path(path); }

std::wstring get_module_file_name() {
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::wstring();
        // A result as large as the buffer means the path was cut off, so the buffer doubles, 1024
        // to 2048 and so on, until there is room to spare.
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring get_special_folder(int csidl) {
    std::vector<wchar_t> buffer(4096);
    // S_FALSE: the shell knows the folder's place, but it does not exist.
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer.data()) != S_OK) return std::wstring();
    return std::wstring(buffer.data());
}

// Keeps the separator, so this and path_file_name joined give back the whole path: "a\b.txt"
// splits into "a\" and "b.txt".
std::wstring path_directory(const std::wstring& path) {
    std::size_t at = last_separator(path);
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

std::wstring path_file_name(const std::wstring& path) {
    std::size_t at = last_separator(path);
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

int path_extension_pos(const std::wstring& path) {
    std::size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos) return -1;
    std::size_t separator = last_separator(path);
    // A dot before the last separator belongs to a directory: in "a.b\c" the dot is at 1 and the
    // separator at 3, so there is no extension.
    if (separator != std::wstring::npos && separator > dot) return -1;
    return static_cast<int>(dot);
}

std::wstring path_extension(const std::wstring& path) {
    int at = path_extension_pos(path);
    return at < 0 ? std::wstring() : path.substr(static_cast<std::size_t>(at) + 1);
}

std::wstring path_remove_extension(const std::wstring& path) {
    int at = path_extension_pos(path);
    return at < 0 ? path : path.substr(0, static_cast<std::size_t>(at));
}

std::wstring path_base_name(const std::wstring& path) { return path_remove_extension(path_file_name(path)); }

std::wstring path_remove_trailing_separator(const std::wstring& path) {
    // Takes off one separator at most; "C:\" becomes "C:".
    if (!path.empty() && is_separator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

std::wstring path_append_char(const std::wstring& text, wchar_t c) { return text + c; }

std::wstring path_combine(const std::wstring& directory, const std::wstring& name) {
    // Without a directory the name stays relative; a separator put in front would point it at the
    // root.
    if (directory.empty()) return name;
    return path_remove_trailing_separator(directory) + L'\\' + name;
}

std::wstring path_normalize(const std::wstring& path) {
    // Expansion comes first because macros match by case: lowering first would turn "%WINDOWS%"
    // into a macro.
    return to_lower(path_remove_trailing_separator(expand_path(path)));
}

bool path_equal(const std::wstring& a, const std::wstring& b) { return path_normalize(a) == path_normalize(b); }

std::wstring to_lower(const std::wstring& text) { return map_case(text, LCMAP_LOWERCASE); }
std::wstring to_upper(const std::wstring& text) { return map_case(text, LCMAP_UPPERCASE); }

}
