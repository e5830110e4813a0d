#pragma once

#include <string>
#include <vector>

#include "skinner/controls/Alignment.h"
#include "skinner/controls/Control.h"
#include "skinner/drawing/Look.h"

namespace skinner {

// Static text: a picture over the rectangle and a text over it, on one line
// or wrapped at blanks, line feeds and the two characters "\n", aligned
// inside two inner margins and cut with an ellipsis when asked. It takes no
// focus and no stylus input.
class ControlFrame : public Control {
public:
    ControlFrame(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlFrame() override;

    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    bool hit_test(const Point&) const override { return false; }
    // A new width wraps the text anew.
    void set_rect(const Point& position, const Point& size) override;
    // At least the laid-out text's extent.
    Point get_min_size() const override;
    // A text set by code stays; until code sets one, the skin's "Text" in
    // the current language is shown.
    void load_properties() override;

    // Cuts the text into the display lines and measures their extent.
    virtual void layout_text(const std::wstring& text);

    // The text is the code's from now on, kept across reloads. The same
    // text again neither lays out nor repaints.
    void set_text(const std::wstring& text);
    const std::wstring& get_text() const { return text_; }
    const std::vector<std::wstring>& get_lines() const { return lines_; }
    // Margins included; the text only with AutoSize.
    const Point& get_extent() const { return extent_; }

private:
    void read_properties();
    void add_line(const std::wstring& text, std::size_t begin, std::size_t end);
    int available_width() const;
    // Wider than the available width: the line is cut at the break.
    void wrap_check(const std::wstring& text, std::size_t position, std::size_t& line_start, std::size_t& break_position);

    Point border_min_;
    Point border_max_;
    Look normal_;
    std::wstring text_;
    bool text_from_code_ = false;
    int halignment_ = CENTER_ALIGNED;
    int valignment_ = VCENTER;
    Point extent_;
    std::vector<std::wstring> lines_;
    const std::wstring line_marker_ = L"\\n";
    bool wrap_ = false;
    bool auto_size_ = false;
    bool ellipsis_ = false;
};

}
