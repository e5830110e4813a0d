#pragma once

#include <string>
#include <vector>

#include "liba/Nocopy.h"
#include "skinner/controls/Control.h"
#include "skinner/controls/Listener.h"
#include "skinner/drawing/Point.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

class Canvas;
class Form;
class Properties;

// The controls of one area: a whole form, or the inside of a panel. Keeps
// them in ascending ZOrder (a later one before earlier ones of equal
// ZOrder), places them by their anchors, creates and owns those its skin
// section lists with a kind the factory knows, paints them in that order and
// hit-tests them the other way, and routes focus, keys, stylus input and
// timer ticks. Events of the children go on to the owner.
class Container : public Listener, liba::Nocopy {
public:
    Container(Form* form, Properties* properties, const std::wstring& section, PropertySource source, Listener* owner);
    virtual ~Container();

    // No test of the control's state is made.
    virtual void set_focused_control(Control* child);
    virtual bool is_focused(const Control* child) const;
    virtual void set_focus(bool focus);
    // Takes the area and lays out every child.
    virtual void set_rect(const Point& origin, const Point& size);
    // After a skin or language change: the section's controls are made
    // anew, every child is read again and sorted; nothing is laid out.
    virtual void reload();
    virtual bool on_text(const std::wstring& text);
    // The focused child first, then Tab, Up and Down move the focus.
    virtual bool on_key_down(int key);
    virtual bool on_key_up(int key);
    virtual void on_form_timer(int timer_id);

    // The controls the section lists with a kind the factory knows.
    void create_controls();
    // A duplicate non-empty id is fatal.
    void register_control(Control* control);
    void unregister_control(Control* control);
    Control* find_control(const std::wstring& id) const;
    void set_section(const std::wstring& section) { section_ = section; }
    void load_size();

    int get_int_property(const std::wstring& name, int default_value) const;
    Point get_point_property(const std::wstring& name, const Point& default_value) const;
    Picture get_picture_property(const std::wstring& name, const Picture& default_value) const;

    void relayout() { set_rect(origin_, size_); }
    // For controls that place their inner children themselves.
    void set_origin_and_size(const Point& origin, const Point& size);
    void layout_control(Control* control);
    // One axis of a child: its place and its extent by its anchor, from the
    // container's origin, new size and design size and the child's design
    // position and size on that axis.
    static int anchor_coordinate(Anchor anchor, int origin, int new_size, int design_size, int position, int size);
    static int anchor_size(Anchor anchor, int new_size, int design_size, int position, int size);
    // The design size grown by the children stretched on an axis.
    Point get_min_size() const;

    // Wraps with false, so that an enclosing container moves on.
    bool move_focus(bool forward);
    // A Smartphone form's window became the active one: true when the
    // focused control took the activation itself.
    virtual bool on_window_activated();
    void sort_controls();
    void on_zorder_changed(Control*) { sort_controls(); }

    void on_mouse_move(const Point& point);
    void on_mouse_leave();
    void on_button_down(const Point& point, bool double_click);
    void on_button_up(const Point& point, bool double_click);
    void on_context_down(const Point& point, bool flag);
    void on_context_up(const Point& point, bool flag);
    void on_button3_down(const Point& point, bool flag);
    void on_button3_up(const Point& point, bool flag);
    void on_mouse_wheel(const Point& point, int steps);
    bool hit_test(const Point& point) const;
    bool wants_gestures(const Point& point) const;
    // True when the child is new and not null.
    bool set_hover(Control* child);

    // The children that meet the clip, in children order; never one without
    // width or height.
    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size);
    // Keeps focus, hover and capture.
    void set_visible(bool shown);
    // Disabling ends a held stylus at the last point.
    void set_enabled(bool enabled);

    Form* get_form() const { return form_; }
    Properties* get_properties() const { return properties_; }
    const std::wstring& get_section() const { return section_; }
    PropertySource get_source() const { return source_; }
    const Point& get_origin() const { return origin_; }
    const Point& get_size() const { return size_; }
    const Point& get_design_size() const { return design_size_; }
    const Point& get_last_point() const { return last_point_; }
    bool is_shown() const { return shown_; }
    bool is_enabled() const { return enabled_; }
    bool has_focus() const { return has_focus_; }
    Control* get_focused_control() const { return focused_; }
    Control* get_hover() const { return hover_; }
    Control* get_capture() const { return capture_; }
    const std::vector<Control*>& get_controls() const { return children_; }
    Listener* get_owner() const { return owner_; }

protected:
    Listener* next_listener() const override { return owner_; }
    void delete_owned_controls();

private:
    enum Channel { stylus, second_button, context };
    void channel_down(Channel channel, const Point& point, bool flag);
    void channel_up(Channel channel, const Point& point, bool flag);
    Control* child_at(const Point& point) const;
    // Whether the control is still a child: handlers may delete controls
    // while a copy of the list is walked.
    bool is_child(const Control* control) const;

    Point size_;
    PropertySource source_;
    Properties* properties_;
    std::wstring section_;
    Point design_size_;
    Point origin_;
    Point last_point_;
    bool shown_ = true;
    bool enabled_ = true;
    Listener* owner_;
    Form* form_;
    std::vector<Control*> children_;
    std::vector<Control*> owned_;
    Control* focused_ = nullptr;
    bool has_focus_ = false;
    Control* hover_ = nullptr;
    Control* capture_ = nullptr;
    bool down_[3] = {false, false, false};
};

}
