#pragma once

#include <string>

namespace skinner {

// Where a text or picture stands in its rectangle; the indices the font's
// drawing takes.
enum HAlignment { LEFT = 0, CENTER_ALIGNED = 1, RIGHT = 2 };
enum VAlignment { TOP = 0, VCENTER = 1, BOTTOM = 2 };

// The value a skin text names, compared exactly; any other text leaves the value.
inline HAlignment halignment_from_name(const std::wstring& name, HAlignment value) {
    if (name == L"LEFT") return LEFT;
    if (name == L"CENTER") return CENTER_ALIGNED;
    if (name == L"RIGHT") return RIGHT;
    return value;
}

inline VAlignment valignment_from_name(const std::wstring& name, VAlignment value) {
    if (name == L"TOP") return TOP;
    if (name == L"VCENTER") return VCENTER;
    if (name == L"BOTTOM") return BOTTOM;
    return value;
}

}
