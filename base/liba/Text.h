#pragma once

#include <string>
#include <utility>

#include "liba/TextOStream.h"

namespace liba {

class ResourceReader;

// Stream insertion: each operand becomes one write of the stream.
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const wchar_t* text);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const std::wstring& text);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, const char* text);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, int value);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, long value);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, double value);
TextOStream<wchar_t>& operator<<(TextOStream<wchar_t>& out, bool value);

// Appending to strings.
std::wstring& operator<<(std::wstring& out, const std::wstring& text);
std::wstring& operator<<(std::wstring& out, const wchar_t* text);
std::wstring& operator<<(std::wstring& out, const char* text);
std::wstring& operator<<(std::wstring& out, int value);
std::string& operator<<(std::string& out, int value);

// Value to text.
bool to_text(int value, std::wstring& out);
bool to_text(bool value, std::wstring& out);

// Text to value. On failure the target keeps its value unless said otherwise.
bool from_text(const std::wstring& text, std::wstring& value);
bool from_text(const std::wstring& text, bool& value);
bool from_text(bool& value, const wchar_t* first, const wchar_t* last);
bool from_text(const std::wstring& text, int& value);
// Returns the position after the number, or null.
const wchar_t* from_text(int& value, const wchar_t* first, const wchar_t* last);

// Optional sign and decimal digits after white space, modulo 2^32. Stores the
// value (0 without digits) once a sign or digit position was reached; returns
// the position after the last digit, or null when no digit was read.
const wchar_t* parse_int(const wchar_t* first, const wchar_t* last, int& value);

bool is_space(wchar_t c);
bool is_digit(wchar_t c);
const wchar_t* skip_spaces(const wchar_t* first, const wchar_t* last);
// Characters from first up to the next white space; returns where it stopped.
const wchar_t* read_token(std::wstring& out, const wchar_t* first, const wchar_t* last);

std::pair<const char*, std::size_t> make_range(const char* text);
std::pair<const wchar_t*, std::size_t> make_range(const wchar_t* text);
void assign(std::string& out, const char* first, const char* last);
void assign(std::wstring& out, const wchar_t* first, const wchar_t* last);

bool starts_with(const std::wstring& text, const std::wstring& prefix);

// ANSI code page to wide text; on failure out is unchanged and the result false.
bool ansi_to_wide(const char* bytes, std::size_t count, std::wstring& out);
// Wide text to the ANSI code page; false, out unchanged, when a character
// has no exact form there (no best fit or default character stands in).
bool wide_to_ansi(const std::wstring& text, std::string& out);
std::wstring widen(const char* first, const char* last);
std::wstring widen(const std::string& text);

// Reads the rest of the reader, at most max_bytes: true when it was UTF-16LE
// with a byte-order mark (wide filled), false when narrow (narrow filled).
bool read_text(ResourceReader& reader, std::string& narrow, std::wstring& wide, unsigned max_bytes);
std::wstring read_text_wide(ResourceReader& reader, unsigned max_bytes);

}
