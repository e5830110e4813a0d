// A language file through liba::StringTranslator.
#include <windows.h>

#include "FuzzTarget.h"
#include "liba/StringTranslator.h"

namespace {

void setup(const std::wstring&) {}

// UTF-16LE with its byte-order mark, from ASCII text.
std::string utf16(const std::string& text) {
    // Adding a zero after each byte is right for ASCII alone, which is all the callers pass.
    std::string out = "\xff\xfe";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

const std::uint64_t huge = 0xF0000000;

std::vector<Seed> seeds(const std::wstring&) {
    // Keys are separated from their text by a blank or an equals sign. One has no text, one has a
    // second equals sign in it, and one line ends in a bare carriage return. Later comes last, so
    // finding it means getting past all of these.
    const std::string shapes = "// a comment\r\nMenuOk OK\r\nMenuCancel=Cancel\r\n  Spaced   text with spaces \r\n"
                               "Empty\r\nEquals=a=b\rCarriage only\nLater OK again\r\n";
    // The odd-length seed has 2 + 16 + 1 = 19 bytes, so its last unit is cut in half.
    return {
        {"the English language file", read_fixture("../resources/English.lng")},
        {"every line shape, ANSI", shapes},
        {"every line shape, UTF-16", utf16(shapes)},
        {"a byte-order mark alone", "\xff\xfe"},
        {"UTF-16 of an odd length", utf16("Key text") + "x"},
        {"an empty file", ""},
        {"a huge ANSI file", shapes, huge},
        {"a huge UTF-16 file", utf16(shapes), huge},
    };
}

void run(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring path = folder + L"\\input-" + std::to_wstring(index) + L".lng";
    write_input(path, input);
    {
        liba::StringTranslator language;
        language.load(path);
        // Asks for ordinary keys, an empty key and one without text. Mutations may remove any of
        // them, so the default is used as well.
        for (const wchar_t* key : {L"MenuOk", L"Later", L"", L"Empty"}) language.translate(key, L"default");
    }
    DeleteFileW(path.c_str());
}

}

// A single inserted byte shifts the pairing of all later bytes in a UTF-16 file.
extern const FuzzTarget language_target = {
    "language", "language files (liba::StringTranslator)", setup, seeds, run,
    {"//", "=", " ", "\r\n", "\n", "\r", "\xff\xfe", std::string("\0", 1), std::string("\n\0", 2), "\xef\xbb\xbf"},
};
