#pragma once

#include <string>

namespace os {

// Path macros ("%app_path%", "%app_full_name%", ...) are recognised only at
// the very start of a path and with their case. Expansion turns every '/'
// into '\'.
std::wstring expand_path(const std::wstring& path);
std::wstring path_expand(const std::wstring& path);

std::wstring get_module_file_name();
// The shell's folder for a CSIDL, or the empty text.
std::wstring get_special_folder(int csidl);

// Either '\' or '/' separates.
std::wstring path_directory(const std::wstring& path);
std::wstring path_file_name(const std::wstring& path);
int path_extension_pos(const std::wstring& path);
std::wstring path_extension(const std::wstring& path);
std::wstring path_remove_extension(const std::wstring& path);
std::wstring path_base_name(const std::wstring& path);
std::wstring path_remove_trailing_separator(const std::wstring& path);
std::wstring path_append_char(const std::wstring& text, wchar_t c);
std::wstring path_combine(const std::wstring& directory, const std::wstring& name);
std::wstring path_normalize(const std::wstring& path);
// Ignores case and the kind of separator, and expands macros.
bool path_equal(const std::wstring& a, const std::wstring& b);

// Locale-aware casing by the platform's tables.
std::wstring to_lower(const std::wstring& text);
std::wstring to_upper(const std::wstring& text);

}
