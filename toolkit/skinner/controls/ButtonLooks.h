#pragma once

#include <string>

#include "skinner/drawing/Look.h"

namespace skinner {

class Control;

// What a skin's "Action" says a button stands for.
enum ButtonAction {
    NOTHING = 0,
    CAPTION = 1,
    BORDER_LEFT = 2,
    BORDER_RIGHT = 3,
    BORDER_BOTTOM = 4,
    BORDER_TOP = 5,
    CORNER_BOTTOM_LEFT = 6,
    CORNER_BOTTOM_RIGHT = 7,
    CORNER_TOP_LEFT = 8,
    CORNER_TOP_RIGHT = 9,
    BUTTON_CLOSE = 10,
    BUTTON_MINIMIZE = 11,
    BUTTON_MAXIMIZE = 12,
    BUTTON_SYSMENU = 13,
    BUTTON_OK = 14,
    BUTTON_CANCEL = 15,
    BUTTON_YES = 16,
    BUTTON_NO_MENU = 17,
};

// The action a skin text names, compared exactly; any other text leaves the value.
ButtonAction button_action_from_name(const std::wstring& name, ButtonAction value);

// The picture, font and colour properties of one name; each missing one is
// the fallback's, or empty (black) without a fallback.
Look read_look(const Control& control, const std::wstring& name, const Look* fallback);

// The six looks of a button's states.
struct ButtonLooks {
    enum State { Normal, NormalFocus, Pressed, Highlighted, HighlightedFocus, Disabled, state_count };

    // prefix + "Normal" first; the focus, pressed and highlighted looks fall
    // back to it, HighlightedFocus to Highlighted, Disabled to Normal.
    void read(const Control& control, const std::wstring& prefix);

    const Look& operator[](State state) const { return looks[state]; }

    Look looks[state_count];
};

}
