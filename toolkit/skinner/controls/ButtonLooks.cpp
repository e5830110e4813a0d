/*
 * Turns skin texts into button actions and reads the looks of a button's states. ButtonLooks::read
 * calls read_look once per state and hands it an already filled look as the fallback, so a skin
 * needs to name just what differs from the normal state.
 */
#include "skinner/controls/ButtonLooks.h"

#include "skinner/controls/Control.h"

namespace skinner {

ButtonAction button_action_from_name(const std::wstring& name, ButtonAction value) {
    // The position in this table is the enum value, so both must keep the same order and length.
    static const wchar_t* const names[] = {
        L"NOTHING",        L"CAPTION",         L"BORDER_LEFT",         L"BORDER_RIGHT",    L"BORDER_BOTTOM",
        L"BORDER_TOP",     L"CORNER_BOTTOM_LEFT", L"CORNER_BOTTOM_RIGHT", L"CORNER_TOP_LEFT", L"CORNER_TOP_RIGHT",
        L"BUTTON_CLOSE",   L"BUTTON_MINIMIZE", L"BUTTON_MAXIMIZE",     L"BUTTON_SYSMENU",  L"BUTTON_OK",
        L"BUTTON_CANCEL",  L"BUTTON_YES",      L"BUTTON_NO_MENU",
    };
    for (int i = 0; i <= BUTTON_NO_MENU; ++i) {
        if (name == names[i]) return static_cast<ButtonAction>(i);
    }
    return value;
}

Look read_look(const Control& control, const std::wstring& name, const Look* fallback) {
    // The fallback works per property: a state with its own picture but no font keeps that picture
    // and takes the fallback's font.
    const Look defaults = fallback ? *fallback : Look();
    Look look;
    look.picture = control.get_picture_property(name, defaults.picture);
    look.font = control.get_font_property(name, defaults.font);
    look.color = control.get_color_property(name, defaults.color);
    return look;
}

void ButtonLooks::read(const Control& control, const std::wstring& prefix) {
    looks[Normal] = read_look(control, prefix + L"Normal", nullptr);
    looks[NormalFocus] = read_look(control, prefix + L"NormalFocus", &looks[Normal]);
    looks[Pressed] = read_look(control, prefix + L"Pressed", &looks[Normal]);
    looks[Highlighted] = read_look(control, prefix + L"Highlighted", &looks[Normal]);
    // Must follow Highlighted, whose look it falls back to. A colour missing in both comes from
    // Normal, through two steps.
    looks[HighlightedFocus] = read_look(control, prefix + L"HighlightedFocus", &looks[Highlighted]);
    looks[Disabled] = read_look(control, prefix + L"Disabled", &looks[Normal]);
}

}
