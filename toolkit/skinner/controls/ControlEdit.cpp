/*
 * Keeps a line of text with an anchor and a caret, and edits and paints it when the implementation
 * leaves drawing to the control. Typing, deleting, pasting and set_text all end in
 * replace_selection, which changes the text, collapses the selection and notifies the listener.
 * Painting measures the text into offsets_ and settles scroll_; stylus positions are then turned
 * into indices with these values, so they refer to the last paint. With a native window the
 * drawing and key paths step aside, and take_native_text brings the window's text back.
 */
#include "skinner/controls/ControlEdit.h"

#include <algorithm>

#include "liba/Text.h"
#include "os/Clipboard.h"
#include "os/Log.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/PopupMenu.h"
#include "skinner/menus/VBCollection.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

// "PasswordChar" read with this default tells a skin that sets it.
const wchar_t password_marker[] = L"\x1F<no password character>";

// One step of the blink counter. With a period of 10 the caret shows for counts 0 to 4 and hides
// for 5 to 9, so a full blink takes half a second.
const double blink_seconds = 0.05;

}

ControlEdit::ControlEdit(Container* parent, const std::wstring& id, PropertySource source)
    : Control(parent, id, source) {
    // Read only here and not in read_properties, so a reload keeps what has been typed. It must
    // come first, because read_properties hands text_ to the new implementation.
    text_ = get_string_property(L"Text", L"");
    read_properties();
    update_rect();
    if (draws()) start_timer(blink_seconds);
}

// The implementation goes first: a native window must not outlive the
// control it reports to.
ControlEdit::~ControlEdit() { impl_.reset(); }

void ControlEdit::read_properties() {
    // The new implementation exists before the old one goes, so that nothing
    // that runs meanwhile finds the control without one.
    std::unique_ptr<ControlEditImpl> replaced(create_edit_impl(*this));
    // From here "replaced" holds the old implementation, or null on the first read. It lives until
    // the end of the method, so its selection can still be asked for below.
    impl_.swap(replaced);
    border_min_ = get_point_property(L"BorderMin", Point(0, 0));
    border_max_ = get_point_property(L"BorderMax", border_min_);
    check_unsupported_string(L"InputMode");
    caret_width_ = 1;
    normal_ = get_picture_property(L"Normal", Picture());
    // Each missing picture falls back on a simpler one, so a skin that gives only "Normal" has a
    // background for every state. "Selection" has no such fallback.
    highlighted_ = get_picture_property(L"Highlighted", normal_);
    disabled_ = get_picture_property(L"Disabled", normal_);
    selection_ = get_picture_property(L"Selection", Picture());
    highlighted_focused_ = get_picture_property(L"HighlightedFocused", highlighted_);
    normal_focused_ = get_picture_property(L"NormalFocused", normal_);
    normal_font_ = get_font_property(L"Normal", Font());
    disabled_font_ = get_font_property(L"Disabled", normal_font_);
    normal_color_ = get_color_property(L"Normal", Color(0, 0, 0));
    disabled_color_ = get_color_property(L"Disabled", normal_color_);
    selection_color_ = get_color_property(L"Selection", normal_color_);
    selection_focused_color_ = get_color_property(L"SelectionFocused", selection_color_);
    check_unsupported_int(L"Readonly");
    if (get_string_property(L"PasswordChar", password_marker) != password_marker) {
        // From the message loop: the box's own loop must not run inside a
        // reload or a constructor.
        Form::message_box_later(get_form(), L"PasswordChar", L"Unsupported");
    }
    impl_->set_font(normal_font_);
    impl_->set_rect(get_position(), get_size());
    impl_->set_input_mode(L"");
    impl_->set_readonly(false);
    impl_->set_text(text_);
    impl_->show(is_visible());
    // A reload of a box being typed in: the new window takes the keyboard
    // focus and the selection from the old one while that still has them.
    int start = 0, end = 0;
    if (replaced && replaced->get_focused_selection(start, end)) {
        impl_->on_window_activated();
        impl_->set_selection(start, end);
    }
}

void ControlEdit::load_properties() {
    Control::load_properties();
    read_properties();
}

void ControlEdit::set_text(const std::wstring& text) {
    if (text == text_) return;
    // The whole text is selected, so that replace_selection swaps all of it and leaves the caret
    // at the end.
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    replace_selection(text);
    // Passes text_ and not the argument: the listener has already run and may have set another
    // text.
    if (impl_) impl_->set_text(text_);
}

void ControlEdit::take_native_text(const std::wstring& text) {
    text_ = text;
    const int length = static_cast<int>(text_.size());
    // A caret at 8 moves to 5 when the native text shrinks to five characters; later edits index
    // text_ with these values unchecked.
    anchor_ = std::min(anchor_, length);
    caret_ = std::min(caret_, length);
    invalidate();
}

void ControlEdit::notify_text_changed() { on_text_changed(this); }

void ControlEdit::notify_click(const ClickEvent& event) { on_control_event(this, event); }

bool ControlEdit::on_window_activated() { return impl_ && impl_->on_window_activated(); }

void ControlEdit::on_set_focus() {
    Form* form = get_form();
    if (is_enabled() && form) show_input_panel(form->get_window(), true);
    Control::on_set_focus();
    if (impl_) impl_->on_set_focus();
}

void ControlEdit::on_kill_focus() {
    reset_blink();
    if (Form* form = get_form()) show_input_panel(form->get_window(), false);
    Control::on_kill_focus();
    if (impl_) impl_->on_kill_focus();
}

void ControlEdit::on_visible_changed(bool visible) {
    if (impl_) impl_->show(visible);
}

void ControlEdit::set_rect(const Point& position, const Point& size) {
    if (impl_) impl_->set_rect(position, size);
    Control::set_rect(position, size);
}

bool ControlEdit::hit_test(const Point& point) const {
    // With a native window the control itself takes no stylus input.
    if (!draws()) return false;
    const Picture& picture = !is_enabled() ? disabled_ : is_hovered() ? highlighted_ : normal_;
    // Without a picture the whole rectangle takes the stylus.
    if (!picture.rep()) return Control::hit_test(point);
    return !picture.is_transparent_at(point, get_position(), get_size());
}

// The caret hides while the stylus is selecting, whatever the blink count.
bool ControlEdit::is_caret_visible() const { return !selecting_ && blink_ < blink_period_ / 2 && is_focused(); }

void ControlEdit::reset_blink() {
    if (blink_ != 0) invalidate();
    blink_ = 0;
}

void ControlEdit::on_tick() {
    if (!draws() || !is_focused()) return;
    const int next = (blink_ + 1) % blink_period_;
    const int half = blink_period_ / 2;
    // Repaints only when the caret appears or vanishes: at the steps from 4 to 5 and from 9 to 0,
    // not on each tick.
    if ((blink_ < half) != (next < half)) invalidate();
    blink_ = next;
}

bool ControlEdit::is_blank(int index) const {
    // An index outside the text counts as not blank, so callers may ask about the position after
    // the last character.
    return index >= 0 && index < static_cast<int>(text_.size()) && liba::is_space(text_[static_cast<std::size_t>(index)]);
}

void ControlEdit::delete_selection() { replace_selection(L""); }

void ControlEdit::replace_selection(const std::wstring& text) {
    const std::wstring old = text_;
    // The anchor may lie on either side of the caret, so the range is sorted first. With "hello",
    // anchor 4 and caret 1, inserting "a" gives "hao" and a caret at 2.
    const int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    text_.replace(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo), text);
    anchor_ = caret_ = lo + static_cast<int>(text.size());
    // Equal text sends no notice and asks for no repaint, though the caret may have moved; callers
    // that need a repaint then ask for it themselves.
    if (text_ == old) return;
    notify_text_changed();
    invalidate();
}

void ControlEdit::copy() {
    const int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    // Nothing selected: what the clipboard holds stays.
    if (lo == hi) return;
    const std::size_t length = static_cast<std::size_t>(hi - lo);
    // One more unit than selected, for the terminating zero: three characters need room for four.
    os::ClipboardWriter writer(os::clipboard_unicode_text, static_cast<unsigned>((length + 1) * sizeof(wchar_t)), true);
    auto* data = static_cast<wchar_t*>(writer.data());
    if (!data) return;
    std::copy_n(text_.data() + lo, length, data);
    data[length] = L'\0';
}

void ControlEdit::paste() {
    std::wstring text;
    {
        // The inner block ends the reader before replace_selection runs, since that calls the
        // listener, whose code may want the clipboard too.
        os::ClipboardReader reader(os::clipboard_unicode_text);
        if (!reader.is_open()) return;
        const auto* data = static_cast<const wchar_t*>(reader.data());
        const unsigned size = reader.size();
        if (!data || size < sizeof(wchar_t) || size % sizeof(wchar_t) != 0) return;
        // The last unit is taken as the terminator and left out. The size check above guarantees
        // at least one unit, so the count can't wrap below zero. The copy then stops at the first
        // control character: "ab", a line break and "cd" give "ab", and a tab ends it as well.
        const std::size_t count = size / sizeof(wchar_t) - 1;
        std::size_t end = 0;
        while (end < count && data[end] >= 0x20) ++end;
        text.assign(data, end);
    }
    replace_selection(text);
}

void ControlEdit::cut() {
    // The copy comes first, because deleting collapses the selection it reads.
    copy();
    delete_selection();
}

void ControlEdit::select_all() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    if (impl_) impl_->set_selection(0, caret_);
    invalidate();
}

int ControlEdit::move_left(bool word) const {
    // By word: steps back over blanks, then over the word, and ends on its first character. In "ab
    // cd" a caret at 5 goes to 3, and from there to 0.
    int t = caret_ > 0 ? caret_ - 1 : 0;
    if (!word) return t;
    while (t > 0 && is_blank(t)) --t;
    while (t > 0 && !is_blank(t)) --t;
    if (is_blank(t)) ++t;
    return t;
}

int ControlEdit::move_right(bool word) const {
    const int length = static_cast<int>(text_.size());
    // By word: passes the rest of the word and the blanks behind it. In "ab cd" a caret at 0 goes
    // to 3.
    int t = caret_ < length ? caret_ + 1 : length;
    if (!word) return t;
    while (t < length && !is_blank(t)) ++t;
    while (t < length && is_blank(t)) ++t;
    return t;
}

bool ControlEdit::on_text(const std::wstring& text) {
    if (!draws()) return false;
    os::log() << L"on_text" << text << L"\n";
    // An empty result of the input method brings nothing to insert.
    if (selecting_ || text.empty()) return true;
    replace_selection(text);
    // Restarts the blink in its visible half, so the caret is seen while typing.
    blink_ = 0;
    return true;
}

bool ControlEdit::on_key_down(int key) {
    // Keys are refused while the stylus is selecting, as both would move the same caret.
    if (!draws() || selecting_) return false;
    const bool control = is_modifier_down(key_control);
    const bool shift = is_modifier_down(key_shift);
    const int length = static_cast<int>(text_.size());
    auto place_caret = [&](int target, bool extend) {
        caret_ = target;
        // With Shift the anchor stays, so the selection stretches to the new caret; without it the
        // selection collapses there.
        if (!extend) anchor_ = caret_;
        blink_ = 0;
        invalidate();
        return true;
    };
    // Letters are counted from key_a: 2 is C, 21 is V and 23 is X.
    if (key == key_a + 2 && control) {
        copy();
        return true;
    }
    if (key == key_insert) {
        if (control) {
            copy();
            return true;
        }
        if (shift) {
            paste();
            return true;
        }
        return false;
    }
    if (key == key_a + 21 && control) {
        paste();
        return true;
    }
    // Shift+Delete must be caught before the switch, where Delete removes text without copying it.
    if ((key == key_a + 23 && control) || (key == key_delete && shift)) {
        cut();
        return true;
    }
    switch (key) {
    case key_left: return place_caret(move_left(control), shift);
    case key_right: return place_caret(move_right(control), shift);
    case key_back:
        // With nothing selected, the caret steps over one character to select it, and the common
        // deletion does the rest: "abc" with the caret at 2 becomes "ac" with the caret at 1. At
        // the start of the text nothing is selected and nothing changes.
        if (anchor_ == caret_ && caret_ > 0) --caret_;
        delete_selection();
        invalidate();
        return true;
    case key_delete:
        if (anchor_ == caret_ && caret_ < length) ++caret_;
        delete_selection();
        invalidate();
        return true;
    case key_home: return place_caret(0, shift);
    case key_end: return place_caret(length, shift);
    case key_context: {
        const Point position = get_position(), size = get_size();
        // Measured afresh, as the text may have changed since offsets_ was filled. The menu opens
        // at the caret, halfway down the text area.
        const int before = text_font().measure(text_.substr(0, static_cast<std::size_t>(caret_))).x;
        const Point at(position.x + border_min_.x + scroll_ + before,
                       position.y + border_min_.y + (size.y - border_min_.y - border_max_.y) / 2);
        on_context_up(at, false);
        invalidate();
        return true;
    }
    default: return false;
    }
}

void ControlEdit::on_button_down(const Point& point, bool double_click) {
    // Until the stylus is lifted this also holds off typing and hides the caret.
    selecting_ = true;
    anchor_ = caret_ = char_index_at(point);
    if (double_click) {
        // Selects the word with the blanks after it. In "one two three" a double click at index 5
        // takes the caret to 8 and the anchor to 4, which selects "two" and its space.
        const int length = static_cast<int>(text_.size());
        while (caret_ < length && !is_blank(caret_)) ++caret_;
        while (caret_ < length && is_blank(caret_)) ++caret_;
        if (anchor_ > 0) {
            while (anchor_ > 0 && is_blank(anchor_)) --anchor_;
            while (anchor_ > 0 && !is_blank(anchor_)) --anchor_;
        }
        // The walk to the left stops on the blank before the word; one step forward puts the
        // anchor on the word's first character.
        if (is_blank(anchor_)) ++anchor_;
    }
    stylus_down_ = point;
    invalidate();
}

void ControlEdit::on_mouse_move(const Point& point) {
    if (!selecting_) return;
    caret_ = char_index_at(point);
    invalidate();
}

void ControlEdit::on_button_up(const Point& point, bool double_click) {
    if (!selecting_) return;
    selecting_ = false;
    // A release on the very spot of the press leaves the caret alone; otherwise the word a double
    // click has just selected would be cut short at the stylus.
    if (point != stylus_down_) caret_ = char_index_at(point);
    ClickEvent event;
    event.double_click = double_click;
    event.point = point;
    notify_click(event);
    invalidate();
    blink_ = 0;
}

int ControlEdit::char_index_at(const Point& point) const {
    const int a = point.x - get_position().x - border_min_.x - scroll_;
    if (a < 0) return 0;
    // The text may have changed since the last paint, so the count is held to what both have.
    // Before the first paint there are no widths and the result is 0.
    const int n = std::min(static_cast<int>(text_.size()), static_cast<int>(offsets_.size()));
    for (int i = 0; i < n; ++i) {
        const int previous = i > 0 ? offsets_[static_cast<std::size_t>(i - 1)] : 0;
        // The border between two indices is the middle of a character. With widths of 10 and 20,
        // an offset of 4 gives 0, 5 to 14 give 1, and 15 or more gives 2.
        if (a < (offsets_[static_cast<std::size_t>(i)] + previous) / 2) return i;
    }
    return n;
}

std::wstring ControlEdit::track_popup(const VBCollection& menu, const Point& point) {
    Form* form = get_form();
    return form ? track_popup_menu(*form, menu, point, 0, 0, nullptr) : std::wstring();
}

void ControlEdit::on_context_up(const Point& point, bool) {
    // Caret and anchor at the same index mean that nothing is selected, which greys out Cut, Copy
    // and Delete.
    const bool selected = anchor_ != caret_;
    const int selected_length = std::abs(anchor_ - caret_);
    VBCollection menu(L"", L"");
    const struct { const wchar_t* id; const wchar_t* text; bool enabled; } entries[] = {
        {L"menuCut", L"Cut", selected},
        {L"menuCopy", L"Copy", selected},
        {L"menuPaste", L"Paste", true},
        {L"menuDelete", L"Delete", selected},
        {L"menuSelectAll", L"Select All", !text_.empty() && static_cast<int>(text_.size()) != selected_length},
    };
    for (const auto& entry : entries) {
        VBCollection item(entry.id, translate(entry.id, entry.text));
        item.enabled = entry.enabled;
        item.separator_after = std::wstring(entry.id) == L"menuDelete";
        menu.children.push_back(item);
    }
    // A dismissed menu gives an empty id, which matches none of the branches below.
    const std::wstring chosen = track_popup(menu, point);
    if (chosen == L"menuCut") {
        cut();
    } else if (chosen == L"menuCopy") {
        copy();
    } else if (chosen == L"menuPaste") {
        paste();
    } else if (chosen == L"menuDelete") {
        delete_selection();
    } else if (chosen == L"menuSelectAll") {
        select_all();
    }
}

void ControlEdit::paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) {
    const bool focused = is_focused();
    const Picture& background = !is_enabled() ? disabled_
                                : is_hovered() ? (focused ? highlighted_focused_ : highlighted_)
                                               : (focused ? normal_focused_ : normal_);
    background.draw(canvas, get_position(), get_size());
    if (draws()) {
        if (is_enabled()) {
            draw_text(canvas, normal_font_, normal_color_);
        } else {
            draw_text(canvas, disabled_font_, disabled_color_);
        }
    }
    Control::paint(canvas, clip_position, clip_size);
}

void ControlEdit::draw_text(Canvas& canvas, const Font& font, const Color& color) {
    const Point position = get_position(), size = get_size();
    const int left = position.x + border_min_.x, top = position.y + border_min_.y;
    const int area = size.x - border_min_.x - border_max_.x, height = size.y - border_min_.y - border_max_.y;
    const int cw = caret_width_;
    // Width of the first "count" characters. offsets_[i] covers i + 1 of them, hence the step back
    // by one and the separate case for zero.
    auto width_of = [&](int count) { return count > 0 ? offsets_[static_cast<std::size_t>(count - 1)] : 0; };

    offsets_.clear();
    for (std::size_t i = 0; i < text_.size(); ++i) offsets_.push_back(font.measure(text_.substr(0, i + 1)).x);
    const int whole = width_of(static_cast<int>(text_.size()));
    const int before_caret = width_of(caret_);

    // scroll_ is zero or negative. Space freed at the right end is filled first, and text that
    // fits goes back to 0. Then the caret is brought into view: with an area of 100, a caret width
    // of 1 and a caret at 150, scroll_ becomes -51 and the caret stands at 99.
    if (scroll_ + whole < area - cw) scroll_ = area - cw - whole;
    if (scroll_ > 0) scroll_ = 0;
    const int q = scroll_ + before_caret;
    if (q < 0) scroll_ = -before_caret;
    if (q > area - cw) scroll_ += area - cw - q;

    const int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    const int wlo = width_of(lo), whi = width_of(hi);
    const bool caret_shows = is_caret_visible();
    // The caret has no drawing of its own: it is a strip of the selection picture. With nothing
    // selected at 30, a visible caret gives s = 30 and e = 31, a box one pixel wide, and a hidden
    // one gives an empty box. In a selection the caret widens the right edge, or leaves a gap at
    // the left edge when it stands before the anchor.
    int s = scroll_ + wlo + (caret_shows && caret_ < anchor_ ? cw : 0);
    const int e = scroll_ + whi + (caret_shows && caret_ >= anchor_ ? cw : 0);
    int box = e - s;
    // Cuts the box to the text area: from -20 to 30 it becomes 30 wide and starts at 0. A box that
    // starts beyond the area ends up with no width and is not drawn.
    if (s < 0) {
        box += s;
        s = 0;
    }
    if (s + box >= area) box = area - s;
    if (box > 0) selection_.draw(canvas, Point(left + s, top), Point(box, height));

    const Color& selected_color = is_focused() ? selection_focused_color_ : selection_color_;
    const int selected_width = whi - wlo;
    auto piece = [&](const std::wstring& text, const Color& piece_color, const Point& at, const Point& extent, int align) {
        if (text.empty() || extent.x <= 0 || extent.y <= 0) return;
        // Keeps each piece inside its own part, since scrolled text is longer than the part that
        // shows it.
        ClipGuard clip(canvas, at, extent);
        font.draw(canvas, piece_color, text, at, extent, align, 1);
    };
    auto text_between = [&](int from, int to) {
        return text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    };

    // Left of the caret: right-aligned so it ends at the caret.
    const Point left_at(left, top), left_size(scroll_ + before_caret, height);
    if (anchor_ < caret_) {
        piece(text_between(anchor_, caret_), selected_color, left_at, left_size, 2);
        // The rest is drawn only if the selection leaves room for it. With the caret at 80 and 30
        // selected, it gets the 50 pixels before the selection; if the selection fills the part,
        // the rest is scrolled out of view.
        if (left_size.x > selected_width) {
            piece(text_between(0, anchor_), color, left_at, Point(left_size.x - selected_width, height), 2);
        }
    } else {
        piece(text_between(0, caret_), color, left_at, left_size, 2);
    }
    // Right of the caret: left-aligned from the caret.
    const int length = static_cast<int>(text_.size());
    // Starts where the left part ends, so the two meet at the caret, and takes what remains of the
    // area.
    const Point right_at(left + scroll_ + before_caret, top), right_size(area - scroll_ - before_caret, height);
    if (anchor_ > caret_) {
        piece(text_between(caret_, anchor_), selected_color, right_at, right_size, 0);
        if (right_size.x > selected_width) {
            piece(text_between(anchor_, length), color, Point(right_at.x + selected_width, top),
                  Point(right_size.x - selected_width, height), 0);
        }
    } else {
        piece(text_between(caret_, length), color, right_at, right_size, 0);
    }
}

bool ControlEdit::wants_gestures(const Point&) const { return true; }

}
