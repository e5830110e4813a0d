/*
 * Lays out and draws a static text over a picture. Properties, a new text or a new rectangle all
 * lead to layout_text, which cuts the text into lines_ and computes extent_; paint only reads
 * these results. Wrapping depends on the current width, the margins and the font, so a change to
 * any of them needs a new layout before the next paint. layout_text leaves at least one line, even
 * for an empty text, and paint takes a separate path for exactly one.
 */
#include "skinner/controls/ControlFrame.h"

#include <algorithm>

#include "skinner/drawing/Canvas.h"

namespace skinner {

namespace {

const wchar_t line_feed = L'\n';
const wchar_t ellipsis_text[] = L"\u2026";

}

ControlFrame::ControlFrame(Container* parent, const std::wstring& id, PropertySource source)
    : Control(parent, id, source) {
    set_want_focus(false);
    // layout_text is virtual, but during construction this class's own version runs, not a derived
    // one.
    read_properties();
}

ControlFrame::~ControlFrame() = default;

// Without a property source only the alignments are reset and the text is laid out with the look
// as it stands. A missing "BorderMax" takes the value of "BorderMin", so one entry can give both
// margins.
void ControlFrame::read_properties() {
    halignment_ = CENTER_ALIGNED;
    valignment_ = VCENTER;
    if (get_source() != SOURCE_NONE) {
        border_min_ = get_point_property(L"BorderMin", Point());
        border_max_ = get_point_property(L"BorderMax", border_min_);
        halignment_ = halignment_from_name(get_string_property(L"HAlignment", L""), CENTER_ALIGNED);
        valignment_ = valignment_from_name(get_string_property(L"VAlignment", L""), VCENTER);
        normal_.picture = get_picture_property(L"Normal", Picture());
        normal_.font = get_font_property(L"Normal", Font());
        normal_.color = get_color_property(L"Normal", Color());
        if (!text_from_code_) text_ = get_string_property(L"Text", L"");
        wrap_ = get_int_property(L"Wrap", 0) != 0;
        auto_size_ = get_int_property(L"AutoSize", 0) != 0;
        ellipsis_ = get_int_property(L"Ellipsis", 0) != 0;
    }
    layout_text(text_);
}

void ControlFrame::load_properties() {
    Control::load_properties();
    read_properties();
}

void ControlFrame::set_text(const std::wstring& text) {
    // Set before the comparison, so that even an unchanged text becomes the code's and survives a
    // reload.
    text_from_code_ = true;
    if (text == text_) return;
    text_ = text;
    layout_text(text_);
    invalidate();
}

void ControlFrame::set_rect(const Point& position, const Point& size) {
    // The base class must store the size first, because available_width() reads it during the
    // layout.
    Control::set_rect(position, size);
    layout_text(text_);
}

Point ControlFrame::get_min_size() const { return max(extent_, Control::get_min_size()); }

int ControlFrame::available_width() const { return get_size().x - border_min_.x - border_max_.x; }

void ControlFrame::add_line(const std::wstring& text, std::size_t begin, std::size_t end) {
    lines_.push_back(text.substr(begin, end - begin));
}

// Cuts the line at its last blank when the text from line_start to position is too wide. With room
// for 5 equal characters, "aa bb cc" passes at position 5 and fails at 8, giving "aa bb" and
// leaving "cc". One cut is enough, since no blank remains between the break and position. A word
// without a usable break before it stays whole, however wide.
void ControlFrame::wrap_check(const std::wstring& text, std::size_t position, std::size_t& line_start,
                              std::size_t& break_position) {
    if (break_position <= line_start) return;
    if (normal_.font.measure(text.substr(line_start, position - line_start)).x <= available_width()) return;
    add_line(text, line_start, break_position);
    // The blank at the break is dropped.
    line_start = break_position = break_position + 1;
}

// Widths are checked only where a word ends: at a blank, a line feed, the marker or the end of the
// text. A line feed or marker always closes the line, so a text ending in one gets an empty last
// line.
void ControlFrame::layout_text(const std::wstring& text) {
    lines_.clear();
    if (!wrap_) {
        lines_.push_back(text);
    } else {
        std::size_t line_start = 0, break_position = 0, i = 0;
        while (i < text.size()) {
            if (text[i] <= L' ') {
                wrap_check(text, i, line_start, break_position);
                if (text[i] == line_feed) {
                    add_line(text, line_start, i);
                    line_start = break_position = i + 1;
                } else {
                    break_position = i;
                }
                ++i;
            } else if (!line_marker_.empty() && text.compare(i, line_marker_.size(), line_marker_) == 0) {
                // The word before the marker may itself overflow, so it is checked before the line
                // is closed. In "a\nb" written with the two-character marker, the line "a" ends at
                // 1 and the next starts at 3.
                wrap_check(text, i, line_start, break_position);
                add_line(text, line_start, i);
                line_start = break_position = i + line_marker_.size();
                i = line_start;
            } else {
                ++i;
            }
        }
        wrap_check(text, text.size(), line_start, break_position);
        add_line(text, line_start, text.size());
    }
    extent_ = Point();
    // The widest line gives the width and the sum of the lines the height: lines of 40 by 12 and
    // 55 by 12 give 55 by 24, before the margins are added.
    if (auto_size_) {
        for (const std::wstring& line : lines_) {
            const Point size = normal_.font.measure(line);
            extent_.x = std::max(extent_.x, size.x);
            extent_.y += size.y;
        }
    }
    extent_ += border_min_ + border_max_;
}

void ControlFrame::paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) {
    const Point& position = get_position();
    const Point& size = get_size();
    const int x = position.x, y = position.y, w = size.x, h = size.y;
    normal_.picture.draw(canvas, position, size);
    const auto draw_line = [&](const std::wstring& line, const Point& at, const Point& box, int vertical) {
        if (ellipsis_) {
            normal_.font.draw_ellipsis(canvas, normal_.color, line, at, box, halignment_, vertical);
        } else {
            normal_.font.draw(canvas, normal_.color, line, at, box, halignment_, vertical);
        }
    };
    const int width = w - border_min_.x - border_max_.x;
    if (lines_.size() == 1) {
        Point at(x + border_min_.x, y + border_min_.y);
        Point box(width, h - border_min_.y - border_max_.y);
        if (valignment_ == VCENTER) {
            // Centred text may use the smaller margin on both sides without its centre moving.
            // With a height of 20 and margins of 2 and 4, the box goes from 14 high at 2 to 18
            // high at 0, and the centre stays at 9.
            const int m = std::min(border_min_.y, border_max_.y);
            at.y -= m;
            box.y += 2 * m;
        }
        draw_line(lines_.front(), at, box, valignment_);
    } else {
        ClipGuard clip(canvas, position, size);
        int total = 0;
        for (const std::wstring& line : lines_) total += normal_.font.measure(line).y;
        int top = border_min_.y;
        if (valignment_ == VCENTER) top = border_min_.y + std::max(0, (h - total) / 2);
        // The box below then comes out exactly as high as all the lines together, so each one
        // fits. When they are taller than the frame, top turns negative and the clip cuts the
        // first lines.
        if (valignment_ == BOTTOM) top = h - border_max_.y - total;
        Point at(x + border_min_.x, y + top);
        Point box(width, h - top - border_max_.y);
        for (const std::wstring& line : lines_) {
            const int u = normal_.font.measure(line).y;
            if (box.y < u) {
                // The mark of hidden lines lands on the bottom text row.
                if (ellipsis_) {
                    normal_.font.draw(canvas, normal_.color, ellipsis_text, Point(x + border_min_.x, y + h - border_max_.y - u),
                                      Point(width, u), halignment_, TOP);
                }
                break;
            }
            // The vertical alignment is already contained in the start position, so each line is
            // drawn at the top of what remains.
            draw_line(line, at, box, TOP);
            at.y += u;
            box.y -= u;
        }
    }
    Control::paint(canvas, clip_position, clip_size);
}

}
