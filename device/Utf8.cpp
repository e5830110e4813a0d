/*
 * Converts between wide text and UTF-8, calling Windows once to measure and once to fill; lengths
 * are passed explicitly, so no terminating zero is counted, and empty input returns early because
 * those calls fail on a length of 0.
 */
#include "device/Utf8.h"

#include <windows.h>

namespace device {

std::string to_utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring from_utf8(const char* bytes, std::size_t size) {
    if (size == 0) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(size), out.data(), n);
    return out;
}

}
