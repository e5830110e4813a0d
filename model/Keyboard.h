#pragma once

#include <map>
#include <string>
#include <vector>

// One key of a keyboard layout.
struct KeyMapping {
    // The caption of the key.
    std::wstring text;
    // The letters the key stands for, upper case.
    std::wstring src;
    // The key; its first character stands for it in the search text.
    std::wstring dst;
};

namespace os {
class XmlNode;
}

// A keyboard layout: which letters each key of the keypad stands for.
class Keyboard {
public:
    // Far above any real layout file (a few KB; even 30,000 keys are under
    // 1 MB): a larger one is not read.
    static const unsigned max_file_size = 16u << 20;

    // The layout of a file, named by its file name without extension. A file
    // that cannot be read or is no layout gives a layout without keys.
    explicit Keyboard(const std::wstring& path);
    Keyboard(std::wstring name, std::wstring panels, std::vector<KeyMapping> mappings);

    // Adds the keys of a layout file (path macros allowed): every child of
    // its first "Keyboard" element, in file order, whatever its kind. When
    // memory runs out the layout stays as it was (logged).
    void load(const std::wstring& path);

    // The file name without folder and extension.
    const std::wstring& name() const { return name_; }
    // The names of the panel kinds that may use the layout, as free text.
    const std::wstring& panels() const { return panels_; }
    const std::vector<KeyMapping>& mappings() const { return mappings_; }

    // Whether the key stands for the letter: never for a layout without
    // mappings; otherwise when both are the same character, or when a
    // mapping of that key lists the letter.
    bool key_matches(wchar_t key, wchar_t letter) const;
    // The caption of the first mapping whose key is exactly the text.
    std::wstring key_text(const std::wstring& key) const;
    // Every letter that mappings of the key list, sorted; null when the
    // layout has no such key.
    const std::wstring* letters_of(wchar_t key) const;

private:
    void add_keys(const os::XmlNode& layout);
    void index_letters();

    std::vector<KeyMapping> mappings_;
    std::wstring panels_;
    std::wstring name_;
    // Each key character with its letters, sorted, so that matching never
    // walks the mappings.
    std::map<wchar_t, std::wstring> letters_;
};

// Every layout file "*.xml" directly in the folder, in the order the file
// search gives them; none when the folder is missing.
std::vector<Keyboard> find_keyboards(const std::wstring& folder = L"%app_path%/keyboards");
