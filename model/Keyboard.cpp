/*
 * Reads keypad layouts from XML and answers which letters a key stands for. A load appends the
 * file's mappings and then derives a sorted string of letters for each key character. Letter
 * lookups go through that derived index, so code that changes the mappings has to rebuild it
 * before the next lookup.
 */
#include "Keyboard.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "liba/Text.h"
#include "os/Finder.h"
#include "os/Log.h"
#include "os/Path.h"
#include "os/Xml.h"

using liba::operator<<;

Keyboard::Keyboard(const std::wstring& path) : name_(os::path_base_name(path)) { load(path); }

Keyboard::Keyboard(std::wstring name, std::wstring panels, std::vector<KeyMapping> mappings)
    : mappings_(std::move(mappings)), panels_(std::move(panels)), name_(std::move(name)) {
    index_letters();
}

void Keyboard::load(const std::wstring& path) {
    os::XmlNode layout = os::xml_find_child(os::xml_load_file(path, max_file_size), L"Keyboard");
    if (!layout) return;
    // Read into a copy, so that running out of memory leaves no half layout.
    try {
        Keyboard loaded(*this);
        loaded.add_keys(layout);
        *this = std::move(loaded);
    } catch (const std::exception& error) {
        os::log() << L"Keyboard: " << path << L" not read: " << error.what() << L"\n";
    }
}

void Keyboard::add_keys(const os::XmlNode& layout) {
    os::xml_read_attribute(layout, L"Panels", panels_);
    for (const os::XmlNode& key : os::xml_children(layout)) {
        KeyMapping mapping;
        os::xml_read_attribute(key, L"Src", mapping.src);
        os::xml_read_attribute(key, L"Dst", mapping.dst);
        os::xml_read_attribute(key, L"Text", mapping.text);
        mappings_.push_back(mapping);
    }
    // Covers the mappings of earlier loads too, since a load adds to them.
    index_letters();
}

bool Keyboard::key_matches(wchar_t key, wchar_t letter) const {
    if (mappings_.empty()) return false;
    if (key == letter) return true;
    const std::wstring* letters = letters_of(key);
    return letters && std::binary_search(letters->begin(), letters->end(), letter);
}

std::wstring Keyboard::key_text(const std::wstring& key) const {
    // Compares the whole key text, whereas the letter index goes by its first character alone.
    for (const KeyMapping& mapping : mappings_)
        if (mapping.dst == key) return mapping.text;
    return std::wstring();
}

// The pointer leads into letters_, which a successful load replaces as a whole, so it must not be
// kept across one.
const std::wstring* Keyboard::letters_of(wchar_t key) const {
    auto found = letters_.find(key);
    return found != letters_.end() ? &found->second : nullptr;
}

// Mappings that share a key are merged: "CAB" and "BD" on key 2 join to "CABBD" and end as "ABCD",
// in the order the binary search in key_matches needs. A mapping with an empty key has no first
// character and is skipped.
void Keyboard::index_letters() {
    letters_.clear();
    for (const KeyMapping& mapping : mappings_)
        if (!mapping.dst.empty()) letters_[mapping.dst[0]] += mapping.src;
    for (auto& [key, letters] : letters_) {
        std::sort(letters.begin(), letters.end());
        letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    }
}

std::vector<Keyboard> find_keyboards(const std::wstring& folder) {
    FileFinder files;
    // Sub-folders are not searched: no folder matches.
    os::find_files(files, folder, L"*.xml", L"find.nothing", false);
    std::vector<Keyboard> keyboards;
    for (const std::wstring& path : files.paths()) keyboards.emplace_back(path);
    return keyboards;
}
