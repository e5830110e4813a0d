#pragma once

#include <string>

namespace skinwriter {

// UTF-8 to UTF-16 and back; an ill-formed sequence becomes U+FFFD.
std::wstring from_utf8(const std::string& text);
std::string to_utf8(const std::wstring& text);

}
