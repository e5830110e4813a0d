#pragma once

#include <cstddef>
#include <string>

namespace os {

// Bytes of the given code page to wide text (precomposed characters); on
// failure out is unchanged and the result false. The ANSI conversions of
// liba use the device's code page through this.
bool multi_byte_to_wide(unsigned code_page, const char* bytes, std::size_t count, std::wstring& out);
// Wide text to the code page; false, out unchanged, when a character has no
// exact form there: the bytes must read back as the same text.
bool wide_to_multi_byte(unsigned code_page, const std::wstring& text, std::string& out);

}
