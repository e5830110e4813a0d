/*
 * Reads a font description from text and orders descriptions over all their fields, so that two
 * fonts differing in any one of them stay separate cache keys.
 */
#include "skinner/drawing/FontDesc.h"

#include <tuple>

#include "liba/Text.h"

namespace skinner {

FontDesc::FontDesc(int scale) : scale_(scale) {}

bool FontDesc::parse(const wchar_t* first, const wchar_t* last) {
    int value = 0;
    // Each read continues where the last one stopped; null means no number.
    if (!(first = liba::parse_int(first, last, value))) return false;
    size_ = value;
    for (bool* flag : {&bold_, &italic_, &underline_}) {
        if (!(first = liba::parse_int(first, last, value))) return false;
        *flag = value != 0;
    }
    first = liba::skip_spaces(first, last);
    // With nothing left the face becomes empty, not the default.
    face_.assign(first, last);
    return true;
}

bool operator<(const FontDesc& a, const FontDesc& b) {
    return std::tie(a.scale_, a.size_, a.bold_, a.italic_, a.underline_, a.face_) <
           std::tie(b.scale_, b.size_, b.bold_, b.italic_, b.underline_, b.face_);
}

}
