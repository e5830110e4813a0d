#pragma once

#include <memory>
#include <string>

#include "skinner/controls/Alignment.h"
#include "skinner/controls/ButtonLooks.h"
#include "skinner/controls/Control.h"
#include "skinner/controls/buttons/ControlButtonImpl.h"

namespace skinner {

// A skinned push button: one of six state looks, its text between two
// borders with two alignments, and a click that travels up to its container
// when a stylus tap, Enter or a menu notice of its own id ends. What depends
// on the device is its implementation's, which the derived class makes.
class ControlButtonBase : public Control {
public:
    ControlButtonBase(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlButtonBase() override;

    // A menu entry of the button's id clicks it; the notice goes no further.
    void on_menu_item_click_broadcast(const std::wstring& item_id) override;
    // WantFocus and the implementation's leave.
    bool want_focus() const override;
    void on_kill_focus() override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    // Only where the state's picture is opaque, when it has one.
    bool hit_test(const Point& point) const override;
    void on_mouse_move(const Point& point) override;
    void on_button_down(const Point& point, bool double_click) override;
    void on_button_up(const Point& point, bool double_click) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    // A text set by code stays; until code sets one, the skin's "Text" in
    // the current language is shown.
    void load_properties() override;

    // The text is the code's from now on, kept across reloads.
    virtual void set_text(const std::wstring& text);
    // The implementation's part, then the click goes up the listener chain.
    virtual void on_click(const ClickEvent& event);
    virtual const ButtonLooks& get_looks() const { return looks_; }

    // A click at the centre, unless the button is disabled.
    void click();

    const std::wstring& get_text() const { return text_; }
    ButtonAction get_action() const { return action_; }
    // The control's own WantFocus flag, whatever the implementation allows.
    bool get_want_focus_flag() const { return Control::want_focus(); }
    int get_halignment() const { return halignment_; }
    int get_valignment() const { return valignment_; }
    const Point& get_border_min() const { return border_min_; }
    const Point& get_border_max() const { return border_max_; }
    bool is_pressed() const { return stylus_pressed_ || key_pressed_; }
    // Null only while one is replaced by another.
    ControlButtonImpl* get_impl() const { return impl_.get(); }

protected:
    // Shows the text without making it the code's; the same text again does
    // nothing.
    void show_text(const std::wstring& text);

    // The old implementation is destroyed before the maker makes the new
    // one; the button is painted anew, drawn or not.
    template <class Maker>
    void replace_impl(Maker make) {
        impl_.reset();
        impl_ = make();
        invalidate();
    }

private:
    void read_properties();
    // The state look painting and hit tests use.
    const Look& current_look() const;

    Point border_min_;
    Point border_max_;
    std::unique_ptr<ControlButtonImpl> impl_;
    ButtonAction action_ = NOTHING;
    ButtonLooks looks_;
    int halignment_ = CENTER_ALIGNED;
    int valignment_ = VCENTER;
    bool stylus_pressed_ = false;
    bool key_pressed_ = false;
    std::wstring text_;
    bool text_from_code_ = false;
};

}
