#include "os/CodePage.h"

#include <windows.h>

#include "liba/Text.h"

namespace os {

bool multi_byte_to_wide(unsigned code_page, const char* bytes, std::size_t count, std::wstring& out) {
    if (count == 0) {
        out.clear();
        return true;
    }
    int length = static_cast<int>(count);
    int needed = MultiByteToWideChar(code_page, MB_PRECOMPOSED, bytes, length, nullptr, 0);
    if (needed <= 0) return false;
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    // A multi-byte code page gives fewer characters than bytes: keep only those.
    int written = MultiByteToWideChar(code_page, MB_PRECOMPOSED, bytes, length, text.data(), needed);
    if (written <= 0) return false;
    text.resize(static_cast<std::size_t>(written));
    out.swap(text);
    return true;
}

bool wide_to_multi_byte(unsigned code_page, const std::wstring& text, std::string& out) {
    if (text.empty()) {
        out.clear();
        return true;
    }
    const int length = static_cast<int>(text.size());
    const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int needed = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return false;
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    BOOL defaulted = FALSE;
    int written = WideCharToMultiByte(code_page, flags, text.data(), length, bytes.data(), needed, nullptr,
                                      code_page == CP_UTF8 ? nullptr : &defaulted);
    if (written <= 0 || defaulted) return false;
    bytes.resize(static_cast<std::size_t>(written));
    std::wstring back;
    if (!multi_byte_to_wide(code_page, bytes.data(), bytes.size(), back) || back != text) return false;
    out.swap(bytes);
    return true;
}

}

namespace liba {

bool ansi_to_wide(const char* bytes, std::size_t count, std::wstring& out) {
    return os::multi_byte_to_wide(CP_ACP, bytes, count, out);
}

bool wide_to_ansi(const std::wstring& text, std::string& out) { return os::wide_to_multi_byte(CP_ACP, text, out); }

}
