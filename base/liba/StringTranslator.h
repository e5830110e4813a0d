#pragma once

#include <map>
#include <string>

namespace liba {

// Key-to-text table read from a language file: one key and its text per
// line ("KEY text" or "KEY=text"), "//" starting a comment line.
class StringTranslator {
public:
    StringTranslator() = default;
    explicit StringTranslator(const std::wstring& path);
    virtual ~StringTranslator() = default;

    // Far above any real language file (tens of KB): a larger one is not read.
    static const unsigned max_file_size = 16u << 20;

    // Adds the file's entries (a later line wins). False, with nothing
    // changed, when the file cannot be opened; after a log line when it is
    // larger than max_file_size or memory runs out.
    bool load(const std::wstring& path);
    // The table's text, or the default itself when the key is absent.
    const std::wstring& translate(const std::wstring& key, const std::wstring& default_text) const;

    const std::wstring& path() const { return path_; }

private:
    static void parse(const std::wstring& text, std::map<std::wstring, std::wstring>& table);

    std::map<std::wstring, std::wstring> table_;
    std::wstring path_;
};

}
