#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SkinSource.h"

namespace skinwriter {

// A skin description made from a source, with where its parts went.
struct CompiledSkin {
    std::vector<unsigned char> bytes;
    // Images by picture index, font descriptions by font index.
    std::vector<std::wstring> pictures;
    std::vector<std::wstring> fonts;
    // Node offsets by "form/NAME", "form/NAME/CONTROL" and "style/NAME".
    std::map<std::wstring, std::uint32_t> nodes;
};

// Builds the string pool, the picture and font tables, balanced trees and
// sorted record arrays. What the format cannot hold is an error; the bytes
// are only good when no error was added.
CompiledSkin compile_skin(const SkinSource& source, std::vector<Diagnostic>& diagnostics);

}
