#include "liba/StringTranslator.h"

#include "liba/Text.h"
#include "os/File.h"

namespace liba {

namespace {

bool is_line_end(wchar_t c) { return c == L'\r' || c == L'\n'; }

const wchar_t* line_end(const wchar_t* p, const wchar_t* last) {
    while (p != last && !is_line_end(*p)) ++p;
    return p;
}

}

StringTranslator::StringTranslator(const std::wstring& path) : path_(path) { load(path); }

bool StringTranslator::load(const std::wstring& path) {
    os::File file(path, os::File::read_mode);
    if (!file.ok()) return false;
    parse(read_text_wide(file, 2147483647u));
    path_ = path;
    return true;
}

void StringTranslator::parse(const std::wstring& text) {
    const wchar_t* p = text.data();
    const wchar_t* last = p + text.size();
    std::wstring token;
    while (p != last) {
        p = skip_spaces(p, last);
        p = read_token(token, p, last);
        if (token.compare(0, 2, L"//") == 0) {
            p = line_end(p, last);
            continue;
        }
        std::wstring key;
        if (!token.empty() && token.back() == L'=') {
            key = token.substr(0, token.size() - 1);
        } else {
            key = token;
            p = skip_spaces(p, last);
        }
        const wchar_t* value_end = line_end(p, last);
        if (!key.empty()) table_[key].assign(p, value_end);
        p = value_end;
    }
}

const std::wstring& StringTranslator::translate(const std::wstring& key, const std::wstring& default_text) const {
    auto found = table_.find(key);
    return found == table_.end() ? default_text : found->second;
}

}
