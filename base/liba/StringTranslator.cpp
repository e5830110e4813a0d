/*
 * Loads key-and-text entries from language files into one map and looks texts up in it. Each load
 * parses into a separate map and joins it to the old entries only once parsing has succeeded, so
 * several files can be layered, the latest winning.
 */
#include "liba/StringTranslator.h"

#include <exception>

#include "liba/Text.h"
#include "os/File.h"
#include "os/Log.h"

namespace liba {

namespace {

bool is_line_end(wchar_t c) { return c == L'\r' || c == L'\n'; }

const wchar_t* line_end(const wchar_t* p, const wchar_t* last) {
    while (p != last && !is_line_end(*p)) ++p;
    return p;
}

}

// path_ is set even when the load fails; a later load() changes it only on success.
StringTranslator::StringTranslator(const std::wstring& path) : path_(path) { load(path); }

bool StringTranslator::load(const std::wstring& path) {
    os::File file(path, os::File::read_mode);
    if (!file.ok()) return false;
    if (file.size() > max_file_size) {
        os::log() << L"StringTranslator: " << path << L" not read: " << std::to_wstring(file.size())
                  << L" bytes, more than " << std::to_wstring(max_file_size) << L"\n";
        return false;
    }
    // Reading and parsing may throw, for instance when memory runs out; table_ is not touched
    // until both are done.
    try {
        std::map<std::wstring, std::wstring> read;
        parse(read_text_wide(file, max_file_size), read);
        // The file's entries win; moving the old ones over allocates nothing.
        read.merge(table_);
        table_.swap(read);
    } catch (const std::exception& error) {
        os::log() << L"StringTranslator: " << path << L" not read: " << error.what() << L"\n";
        return false;
    }
    path_ = path;
    return true;
}

void StringTranslator::parse(const std::wstring& text, std::map<std::wstring, std::wstring>& table) {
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
        // White space at the end of the text leaves an empty token, which adds no entry.
        if (!key.empty()) table[key].assign(p, value_end);
        p = value_end;
    }
}

const std::wstring& StringTranslator::translate(const std::wstring& key, const std::wstring& default_text) const {
    auto found = table_.find(key);
    // The result may be a reference to default_text itself, so the caller's default must outlive
    // its use.
    return found == table_.end() ? default_text : found->second;
}

}
