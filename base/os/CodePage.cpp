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

}

namespace liba {

bool ansi_to_wide(const char* bytes, std::size_t count, std::wstring& out) {
    return os::multi_byte_to_wide(CP_ACP, bytes, count, out);
}

}
