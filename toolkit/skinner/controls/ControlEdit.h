#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skinner/controls/Control.h"
#include "skinner/controls/ControlEditImpl.h"

class VBCollection;

namespace skinner {

// A single-line text box. Where its implementation draws (Pocket PC) it
// paints and edits itself: a background per state, the text scrolled
// sideways to keep the caret in view, the selection, a blinking caret,
// stylus and word selection, editing keys, clipboard chords and a context
// menu. Elsewhere a native window does all that and the text is kept in
// step with it. Indices count UTF-16 units; anchor and caret stay within
// the text.
class ControlEdit : public Control {
public:
    ControlEdit(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlEdit() override;

    bool on_window_activated() override;
    void on_set_focus() override;
    void on_kill_focus() override;
    void on_visible_changed(bool visible) override;
    // Tap-and-hold opens the context menu.
    bool wants_gestures(const Point&) const override;
    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    bool hit_test(const Point& point) const override;
    void on_mouse_move(const Point& point) override;
    void on_button_down(const Point& point, bool double_click) override;
    void on_button_up(const Point& point, bool double_click) override;
    void on_context_up(const Point& point, bool flag) override;
    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    void on_tick() override;
    void set_rect(const Point& position, const Point& size) override;
    void load_properties() override;

    virtual void notify_text_changed();
    virtual void notify_click(const ClickEvent& event);

    const std::wstring& get_text() const { return text_; }
    // The whole text replaced, the caret at its end; the listener hears of
    // it when the text differs.
    void set_text(const std::wstring& text);
    // From the native window: the text as it stands there, anchor and caret
    // kept within it; nothing is told or handed back.
    void take_native_text(const std::wstring& text);

    int get_anchor() const { return anchor_; }
    int get_caret() const { return caret_; }
    int get_scroll() const { return scroll_; }
    // Null only while the properties are first read.
    ControlEditImpl* get_impl() const { return impl_.get(); }
    bool is_caret_visible() const;

    void delete_selection();
    void replace_selection(const std::wstring& text);
    // The selected text onto the clipboard; an empty selection leaves it alone.
    void copy();
    // The clipboard's first line replaces the selection.
    void paste();
    // The character boundary nearest to the point, by the widths of the last paint.
    int char_index_at(const Point& point) const;

protected:
    // The chosen entry's id; empty when the menu was dismissed.
    virtual std::wstring track_popup(const VBCollection& menu, const Point& point);

private:
    void read_properties();
    bool draws() const { return impl_ && impl_->drawn; }
    const Font& text_font() const { return is_enabled() ? normal_font_ : disabled_font_; }
    void draw_text(Canvas& canvas, const Font& font, const Color& color);
    void cut();
    void select_all();
    void reset_blink();
    int move_left(bool word) const;
    int move_right(bool word) const;
    bool is_blank(int index) const;

    std::unique_ptr<ControlEditImpl> impl_;
    Picture normal_;
    Picture highlighted_;
    Picture disabled_;
    Picture selection_;
    Picture normal_focused_;
    Picture highlighted_focused_;
    Font normal_font_;
    Font disabled_font_;
    Color normal_color_;
    Color disabled_color_;
    Color selection_color_;
    Color selection_focused_color_;
    Point stylus_down_;
    std::wstring text_;
    int anchor_ = 0;
    int caret_ = 0;
    int blink_ = 0;
    int blink_period_ = 10;
    int caret_width_ = 0;
    Point border_min_;
    Point border_max_;
    bool selecting_ = false;
    int scroll_ = 0;
    std::vector<int> offsets_;
};

}
