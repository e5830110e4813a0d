#pragma once

#include <string>

#include "liba/Nocopy.h"
#include "skinner/controls/Listener.h"
#include "skinner/drawing/Color.h"
#include "skinner/drawing/Font.h"
#include "skinner/drawing/Point.h"
#include "skinner/pictures/Picture.h"
#include "skinner/platform/Cursor.h"

namespace skinner {

class Canvas;
class Container;
class Form;
class Properties;

// Where a control or container finds its skin properties.
enum PropertySource {
    // Under the container's section and the object's id.
    SOURCE_FORM = 0,
    // Under the top-level style section that the given name names.
    SOURCE_STYLE = 1,
    // Built by code: nothing is read.
    SOURCE_NONE = 2,
};

// How the container places a control on one axis when its area changes.
enum Anchor {
    MIN_SIDE = 0,
    BOTH_SIDE = 1,
    MAX_SIDE = 2,
    RATIO = 3,
    CENTER = 4,
};

// The anchor a skin text names, compared exactly; anything else is MIN_SIDE.
Anchor anchor_from_name(const std::wstring& name);

// The base of every control. A control belongs to one container from the end
// of its constructor to the start of its destructor; its positions are in
// the client coordinates of the form's window.
class Control : public Listener, liba::Nocopy {
public:
    Control(Container* parent, const std::wstring& id, PropertySource source);
    virtual ~Control();

    // A control passes no focus event on.
    void on_child_focused() override {}

    virtual void set_zorder(int z);
    virtual void set_want_focus(bool want);
    virtual bool want_focus() const { return want_focus_; }
    // A control that hosts a native window gives it the native focus here.
    virtual bool on_window_activated() { return false; }
    virtual void on_set_focus() { invalidate(); }
    virtual void on_kill_focus() { invalidate(); }
    // With the new effective visibility.
    virtual void on_visible_changed(bool) {}
    virtual bool wants_gestures(const Point&) const { return gestures_; }
    // With the new effective enabled state.
    virtual void on_enabled_changed(bool) {}
    // The Focus picture over the control while it has the focus.
    virtual void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size);
    virtual const Cursor& get_cursor() const { return cursor_; }
    // Right and bottom edges lie outside.
    virtual bool hit_test(const Point& point) const;
    virtual void on_mouse_enter() {}
    virtual void on_mouse_move(const Point&) {}
    virtual void on_mouse_leave() {}
    virtual void on_button_down(const Point&, bool) {}
    // The flag repeats the one of the matching down.
    virtual void on_button_up(const Point&, bool) {}
    virtual void on_context_down(const Point&, bool) {}
    virtual void on_context_up(const Point&, bool) {}
    virtual void on_button3_down(const Point&, bool) {}
    virtual void on_button3_up(const Point&, bool) {}
    virtual void on_mouse_wheel(const Point&, int) {}
    virtual bool on_text(const std::wstring&) { return false; }
    // Key codes of the platform queries (Key).
    virtual bool on_key_down(int) { return false; }
    virtual bool on_key_up(int) { return false; }
    // The control's own timer fired.
    virtual void on_tick() {}
    virtual void on_form_timer(int timer_id);
    // Repaints the old and the new rectangle, nothing when unchanged.
    virtual void set_rect(const Point& position, const Point& size);
    virtual Point get_min_size() const { return design_size_; }
    // After a skin or language change; the container lays out afterwards.
    virtual void load_properties();

    Form* get_form() const;
    Properties* get_properties() const;
    Container* get_container() const { return container_; }
    std::wstring translate(const std::wstring& key, const std::wstring& default_text) const;
    std::wstring translate(const std::wstring& key) const;
    static bool is_modifier_down(int key);

    const std::wstring& get_id() const { return id_; }
    const std::wstring& get_style() const { return style_; }
    PropertySource get_source() const { return source_; }
    int get_zorder() const { return zorder_; }
    int get_tab_order() const { return tab_order_; }
    Anchor get_anchor_x() const { return anchor_x_; }
    Anchor get_anchor_y() const { return anchor_y_; }
    const Point& get_position() const { return position_; }
    const Point& get_size() const { return size_; }
    const Point& get_design_position() const { return design_position_; }
    const Point& get_design_size() const { return design_size_; }
    const Picture& get_focus_picture() const { return focus_picture_; }
    int get_timer_id() const { return timer_id_; }

    // Visible and the container shown.
    bool is_visible() const;
    // Enabled and the container enabled.
    bool is_enabled() const;
    bool is_focused() const;
    bool is_hovered() const;
    bool get_visible_flag() const { return visible_; }
    bool get_enabled_flag() const { return enabled_; }
    static bool less_zorder(const Control* a, const Control* b) { return a->zorder_ < b->zorder_; }
    static bool less_tab_order(const Control* a, const Control* b) { return a->tab_order_ < b->tab_order_; }

    void set_visible(bool visible);
    void set_enabled(bool enabled);
    void on_container_visible_changed();
    void on_container_enabled_changed();
    // Makes the control its container's focused one and tells the container;
    // the control's state is not asked.
    void set_focus();
    // Adds the rectangle to the form's dirty area while effectively visible.
    void invalidate();
    // set_rect with the current rectangle: derived controls lay out again.
    void update_rect();

    // A repeating form timer; the previous one of the control stops first.
    int start_timer(double seconds);
    void stop_timer();

    int get_int_property(const std::wstring& name, int default_value) const;
    int get_metric_property(const std::wstring& name, int default_value) const;
    Point get_point_property(const std::wstring& name, const Point& default_value) const;
    // Through the language: the stored text is the key.
    std::wstring get_string_property(const std::wstring& name, const std::wstring& default_value) const;
    Color get_color_property(const std::wstring& name, const Color& default_value) const;
    Picture get_picture_property(const std::wstring& name, const Picture& default_value) const;
    Font get_font_property(const std::wstring& name, const Font& default_value) const;
    Cursor get_cursor_property(const std::wstring& name, const Cursor& default_value) const;

protected:
    // A property that only code may set: present with any value but 199901
    // it is reported and ignored.
    void check_unsupported_int(const std::wstring& name);
    void check_unsupported_string(const std::wstring& name);

    Listener* next_listener() const override;

private:
    void read_properties();
    void report_unsupported(const std::wstring& kind, const std::wstring& name);
    // Form and control name of the lookups: the style section for SOURCE_STYLE.
    const std::wstring& lookup_form() const;
    const std::wstring& lookup_control() const;

    PropertySource source_;
    Container* container_;
    std::wstring id_;
    std::wstring style_;
    Cursor cursor_;
    int zorder_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool want_focus_ = true;
    Anchor anchor_x_ = MIN_SIDE;
    Anchor anchor_y_ = MIN_SIDE;
    Point position_;
    Point size_;
    Point design_position_;
    Point design_size_;
    Picture focus_picture_;
    int timer_id_ = 0;
    int tab_order_ = 0;
    bool gestures_ = false;
};

}
