#include "liba/Text.h"

#include <windows.h>

namespace liba {

bool ansi_to_wide(const char* bytes, std::size_t count, std::wstring& out) {
    if (count == 0) {
        out.clear();
        return true;
    }
    int length = static_cast<int>(count);
    int needed = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, length, nullptr, 0);
    if (needed <= 0) return false;
    std::wstring text(static_cast<std::size_t>(needed), L'\0');
    // A multi-byte code page gives fewer characters than bytes: keep only those.
    int written = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, length, text.data(), needed);
    if (written <= 0) return false;
    text.resize(static_cast<std::size_t>(written));
    out.swap(text);
    return true;
}

}
