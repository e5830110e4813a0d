#pragma once

#include <windows.h>

#include <string>

#include "skinner/controls/ControlEditImpl.h"
#include "skinner/platform/ControlSubclass.h"

namespace skinner {

// A Smartphone's edit box: a native edit window, a child of the form's
// window over the edit box's rectangle, kept in step with it. Keys pressed
// in the window also reach the form; what the user changes in the window is
// copied back into the edit box, which is told once per change.
class ControlEditNativeImpl : public ControlEditImpl, public ControlSubclass {
public:
    // Watches the form's window for the native window's change notifications.
    class ControlEditParentMonitor : public ControlSubclass {
    public:
        explicit ControlEditParentMonitor(ControlEditNativeImpl& impl) : impl_(impl) {}
        LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) override;

    private:
        ControlEditNativeImpl& impl_;
    };

    explicit ControlEditNativeImpl(ControlEdit& edit);
    ~ControlEditNativeImpl() override;

    // False when the platform made no window; the edit box then draws itself.
    bool has_window() const { return get_window() != nullptr; }

    void set_input_mode(const std::wstring& mode) override;
    void set_text(const std::wstring& text) override;
    bool on_window_activated() override;
    void set_selection(int start, int end) override;
    bool get_focused_selection(int& start, int& end) const override;
    void set_readonly(bool readonly) override;
    void show(bool visible) override;
    void on_set_focus() override;
    void on_kill_focus() override;
    void set_rect(const Point& position, const Point& size) override;
    // The window's text in that font; the system's font when it is empty.
    void set_font(const Font& font) override;

    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) override;
    // The window's text changed.
    void on_en_change();

private:
    HWND form_window() const;

    ControlEdit& owner_;
    ControlEditParentMonitor parent_monitor_;
};

}
