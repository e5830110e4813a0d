#pragma once

#include <cstddef>
#include <string>

namespace device {

// The device's own files keep their texts in UTF-8.
std::string to_utf8(const std::wstring& text);
std::wstring from_utf8(const char* bytes, std::size_t size);

}
