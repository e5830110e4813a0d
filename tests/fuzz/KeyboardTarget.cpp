// A keyboard layout file through Keyboard (and so the XML reader).
#include <windows.h>

#include "FuzzTarget.h"
#include "Keyboard.h"

namespace {

void setup(const std::wstring&) {}

// UTF-16LE with its byte-order mark, from UTF-8 text.
std::string utf16(const std::string& text) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so the text's size is room enough.
    // The string is then cut to the count really written, which is 0 when the conversion fails.
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
    std::string out = "\xff\xfe";
    for (wchar_t c : wide) {
        // Low byte first, to agree with the mark: U+0416 is written as 16 04.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

const std::uint64_t huge = 0xF0000000;

std::vector<Seed> seeds(const std::wstring&) {
    const std::string latin = read_fixture("../resources/keyboards/Latin 10.xml");
    // Packs into one file what the real layouts may lack: entities, a comment, loose text, CDATA,
    // a processing instruction, nested keys, an unknown element and a second root, which
    // well-formed XML does not allow.
    const std::string odd = "<?xml version=\"1.0\"?>\n<Keyboard Panels=\"T Smartphone\">\n"
                            "  <!-- a comment is a key too -->\n  <Key Src=\"&amp;&#x416;&lt;\" Dst=\"1\" Text=\"1\"/>\n"
                            "  text<![CDATA[<Key>]]><?pi data?>\n  <Key Src=\"AB\" Dst=\"2#\"><Key Src=\"C\" Dst=\"3\"/></Key>\n"
                            "  <Other Src=\"D\" Dst=\"\" Text=\"\"/>\n</Keyboard>\n<Keyboard Panels=\"Second\"/>\n";
    return {
        {"the Latin layout", latin},
        {"the Cyrillic layout", read_fixture("../resources/keyboards/Cyrillic.xml")},
        {"the Latin layout in UTF-16", utf16(latin)},
        {"children of every kind", odd},
        {"a document type declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE Keyboard [<!ENTITY e SYSTEM \"file:///c:/windows/win.ini\">]>"
         "<Keyboard Panels=\"T\"><Key Src=\"&e;\" Dst=\"2\"/></Keyboard>"},
        {"a huge layout file", latin, huge},
    };
}

void run(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring path = folder + L"\\input-" + std::to_wstring(index) + L".xml";
    write_input(path, input);
    {
        // The block ends the layout's life before the file is deleted.
        Keyboard layout(path);
        // Looping over a wstring leaves out the literal's closing null. The results are dropped,
        // since what counts is that the lookups return at all.
        for (wchar_t key : std::wstring(L"0123456789*#A")) {
            layout.key_matches(key, L'A');
            layout.letters_of(key);
            layout.key_text(std::wstring(1, key));
        }
    }
    DeleteFileW(path.c_str());
}

}

// Many entries are halves of markup or contradict their surroundings: a number for half a
// surrogate pair, or an encoding name that does not fit the bytes. Inserted in a valid layout,
// they reach error paths that random bytes seldom find.
extern const FuzzTarget keyboard_target = {
    "keyboard", "keyboard layout files (Keyboard, the XML reader)", setup, seeds, run,
    {"<Key Src=\"", "\" Dst=\"", "\" Text=\"", "/>", "</Keyboard>", "<Keyboard Panels=\"T\">", "<!--", "-->",
     "&amp;", "&#0;", "&#xD800;", "&#x10FFFF;", "<![CDATA[", "]]>", "<!DOCTYPE Keyboard>", "encoding=\"UTF-16\"",
     "\xef\xbb\xbf", "\xff\xfe"},
};
