#pragma once

#include <string>

#include "skinner/drawing/Point.h"

namespace skinner {

class ControlEdit;
class Font;

// The device's part of an edit box. This class is also the Pocket PC's:
// every operation does nothing, and the edit box draws and edits itself.
class ControlEditImpl {
public:
    explicit ControlEditImpl(bool drawn) : drawn(drawn) {}
    virtual ~ControlEditImpl() = default;
    ControlEditImpl(const ControlEditImpl&) = delete;
    ControlEditImpl& operator=(const ControlEditImpl&) = delete;

    virtual void set_input_mode(const std::wstring&) {}
    virtual void set_text(const std::wstring&) {}
    // Whether the implementation took the native focus.
    virtual bool on_window_activated() { return false; }
    virtual void set_selection(int, int) {}
    // The selection, when the implementation holds the keyboard focus.
    virtual bool get_focused_selection(int&, int&) const { return false; }
    virtual void set_readonly(bool) {}
    virtual void show(bool) {}
    virtual void on_set_focus() {}
    virtual void on_kill_focus() {}
    // In client coordinates of the form's window.
    virtual void set_rect(const Point&, const Point&) {}
    // The edit box's font, scaled as the skin is; the edit box keeps it
    // alive as long as this object.
    virtual void set_font(const Font&) {}

    // The edit box draws and edits itself.
    const bool drawn;
};

// The implementation for the device: a native edit window on a Smartphone,
// the drawing one elsewhere. Owned by the caller.
ControlEditImpl* create_edit_impl(ControlEdit& edit);

}
