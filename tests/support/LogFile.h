#pragma once

#include <string>

#include "support/TempFolder.h"

// The text of a diagnostic log file: its UTF-16LE code units behind the
// byte-order mark.
inline std::wstring log_file_text(const std::wstring& path) {
    const std::string bytes = TempFolder::read(path);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return L"<no byte-order mark>";
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}
