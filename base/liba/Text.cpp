/*
 * Converts between text and values, and reads whole texts from a reader. The stream operators turn
 * numbers and bools into wide text before writing it, while the parsers work on a first/last range
 * and return where they stopped, so calls can be chained along one text. read_text tells UTF-16
 * from narrow text by the leading byte-order mark, and read_text_wide widens the narrow kind.
 */
#include "liba/Text.h"

#include <cstdio>
#include <cwctype>
#include <string_view>

#include "liba/ScopedArray.h"
#include "liba/Stream.h"

namespace liba {

namespace {

struct BoolName {
    bool value;
    std::wstring_view name;
};

// Order matters: to_text(bool) takes the first row with the value, so it writes "true" or "false".
// Parsing accepts exactly these spellings, so "tRUE" is refused.
const BoolName bool_names[] = {
    {true, L"true"}, {false, L"false"}, {true, L"True"}, {false, L"False"},
    {true, L"TRUE"}, {false, L"FALSE"}, {true, L"1"},    {false, L"0"},
};

template <class Value>
std::wstring format(const char* pattern, Value value) {
    char buffer[64];
    // snprintf returns the full length needed, without the terminator, even when the output was
    // cut. So 63 characters still fit the buffer and 64 take the second pass.
    int n = std::snprintf(buffer, sizeof buffer, pattern, value);
    if (n < 0) return std::wstring();
    if (n < static_cast<int>(sizeof buffer)) return widen(buffer, buffer + n);
    // "%f" of a large double runs to hundreds of digits.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, value);
    return widen(text.data(), text.data() + n);
}

TextOStream<wchar_t>& put(TextOStream<wchar_t>& out, const std::wstring& text) {
    out.write(text.data(), text.data() + text.size());
    return out;
}

}

TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const wchar_t* text) {
    out.write(text, text + std::char_traits<wchar_t>::length(text));
    return out;
}
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const std::wstring& text) { return put(out, text); }
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const char* text) {
    auto range = make_range(text);
    return put(out, widen(range.first, range.first + range.second));
}
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, int value) { return put(out, format("%d", value)); }
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, long value) { return put(out, format("%ld", value)); }
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, double value) { return put(out, format("%f", value)); }
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, bool value) {
    std::wstring text;
    to_text(value, text);
    return put(out, text);
}

std::wstring& operator<<(std::wstring& out, const std::wstring& text) { return out.append(text); }
std::wstring& operator<<(std::wstring& out, const wchar_t* text) { return out.append(text); }
std::wstring& operator<<(std::wstring& out, const char* text) {
    auto range = make_range(text);
    return out.append(widen(range.first, range.first + range.second));
}
std::wstring& operator<<(std::wstring& out, int value) { return out.append(format("%d", value)); }
std::string& operator<<(std::string& out, int value) {
    // The longest 32-bit int, "-2147483648", takes 11 characters and the terminator.
    char buffer[16];
    int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    return out.append(buffer, n > 0 ? n : 0);
}

bool to_text(int value, std::wstring& out) {
    out = format("%d", value);
    return true;
}

bool to_text(bool value, std::wstring& out) {
    for (const BoolName& row : bool_names) {
        if (row.value == value) {
            out = row.name;
            return true;
        }
    }
    return false;
}

bool from_text(const std::wstring& text, std::wstring& value) {
    value = text;
    return true;
}

bool from_text(const std::wstring& text, bool& value) {
    return from_text(value, text.data(), text.data() + text.size());
}

bool from_text(bool& value, const wchar_t* first, const wchar_t* last) {
    const std::wstring_view text(first, static_cast<std::size_t>(last - first));
    // The whole range must match, with no trimming: " true" fails and leaves value unchanged.
    for (const BoolName& row : bool_names) {
        if (text == row.name) {
            value = row.value;
            return true;
        }
    }
    return false;
}

bool from_text(const std::wstring& text, int& value) {
    // A leading number is enough: "12abc" succeeds with 12.
    return parse_int(text.data(), text.data() + text.size(), value) != nullptr;
}

const wchar_t* from_text(int& value, const wchar_t* first, const wchar_t* last) {
    return parse_int(first, last, value);
}

// Returns the position after the last digit, or null without a number: "  -42x" gives -42 and
// points at the x. Judge success by the pointer, since "abc" returns null yet sets value to 0,
// while blank text leaves value alone.
const wchar_t* parse_int(const wchar_t* first, const wchar_t* last, int& value) {
    if (first == last) return nullptr;
    const wchar_t* p = skip_spaces(first, last);
    if (p == last) return nullptr;
    bool negative = false;
    if (*p == L'-' || *p == L'+') {
        negative = *p == L'-';
        if (++p == last) return nullptr;
    }
    unsigned number = 0;  // wraps modulo 2^32 by design
    const wchar_t* digits = p;
    while (p != last && is_digit(*p)) number = number * 10u + static_cast<unsigned>(*p++ - L'0');
    // Negating while unsigned avoids signed overflow: "-2147483648" is read as 2147483648, negates
    // to the same bits and becomes the lowest int.
    if (negative) number = 0u - number;
    value = static_cast<int>(number);
    return p != digits ? p : nullptr;
}

// Line breaks count as white space too, so skip_spaces can run on into the next line.
bool is_space(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }
bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

const wchar_t* skip_spaces(const wchar_t* first, const wchar_t* last) {
    while (first != last && is_space(*first)) ++first;
    return first;
}

// Leading white space is not skipped: a range that starts with it gives an empty token and returns
// first, so callers run skip_spaces beforehand.
const wchar_t* read_token(std::wstring& out, const wchar_t* first, const wchar_t* last) {
    out.clear();
    const wchar_t* p = first;
    while (p != last && !is_space(*p)) ++p;
    out.append(first, p);
    return p;
}

std::pair<const char*, std::size_t> make_range(const char* text) {
    return {text, std::char_traits<char>::length(text)};
}
std::pair<const wchar_t*, std::size_t> make_range(const wchar_t* text) {
    return {text, std::char_traits<wchar_t>::length(text)};
}
void assign(std::string& out, const char* first, const char* last) { out.assign(first, last); }
void assign(std::wstring& out, const wchar_t* first, const wchar_t* last) { out.assign(first, last); }

bool starts_with(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::wstring widen(const char* first, const char* last) {
    std::wstring out;
    ansi_to_wide(first, static_cast<std::size_t>(last - first), out);
    return out;
}

std::wstring widen(const std::string& text) { return widen(text.data(), text.data() + text.size()); }

// True means the text had the mark and belongs in wide, false that it belongs in narrow. A short
// read leaves the output string as it was, and the result does not report it.
bool read_text(ResourceReader& reader, std::string& narrow, std::wstring& wide, unsigned max_bytes) {
    // A reader positioned past its end has nothing left, not 4 GiB.
    const unsigned size = reader.size();
    const unsigned position = reader.tell();
    unsigned available = position < size ? size - position : 0;
    unsigned n = max_bytes < available ? max_bytes : available;
    // An odd count, or fewer than two bytes, cannot be a mark followed by whole 16-bit units, so
    // the bytes are taken as narrow text.
    if (n % 2 != 0 || n < 2) {
        ScopedArray<char> bytes(n ? n : 1);
        if (reader.read(bytes.get(), n) == n) narrow.assign(bytes.get(), n);
        return false;
    }
    unsigned char head[2];
    if (reader.read(head, 2) < 2) return false;
    unsigned rest = n - 2;
    ScopedArray<char> bytes(rest ? rest : 1);
    bool complete = reader.read(bytes.get(), rest) == rest;
    if (head[0] == 0xFF && head[1] == 0xFE) {
        if (complete) {
            std::wstring text(rest / 2, L'\0');
            for (unsigned i = 0; i < rest / 2; ++i) {
                // The low byte comes first: 0x41 0x04 becomes 0x0441. The casts to unsigned char
                // keep bytes from 0x80 up from being sign-extended over the other half.
                text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
            }
            wide.swap(text);
        }
        return true;
    }
    if (complete) {
        // Without a mark the two bytes already read are ordinary text and go back in front of the
        // rest.
        std::string text(reinterpret_cast<char*>(head), 2);
        text.append(bytes.get(), rest);
        narrow.swap(text);
    }
    return false;
}

std::wstring read_text_wide(ResourceReader& reader, unsigned max_bytes) {
    std::string narrow;
    std::wstring wide;
    // After a short read both strings are still empty, so the caller gets an empty text and no
    // error from here.
    if (read_text(reader, narrow, wide, max_bytes)) return wide;
    return widen(narrow);
}

}
