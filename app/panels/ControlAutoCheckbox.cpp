/*
 * Draws one key as a check box with two caption lines over it and passes every press and release
 * straight to the owning panel. The panel decides what a press means, sets the check and supplies
 * the captions. Storing a caption only marks the control for redrawing; the text appears at the
 * next paint.
 */
#include "ControlAutoCheckbox.h"

#include "PanelFilterButtonsBase.h"
#include "skinner/controls/Alignment.h"

ControlAutoCheckbox::ControlAutoCheckbox(PanelFilterButtonsBase* owner, skinner::Container* container,
                                         const std::wstring& id, int dx, int dy, int key_code,
                                         const std::wstring& label, const std::wstring& long_label)
    : ControlCheckBox(container, id, skinner::SOURCE_FORM),
      dx(dx),
      dy(dy),
      key_code(key_code),
      label(label),
      long_label(long_label),
      owner(owner) {}

ControlAutoCheckbox::~ControlAutoCheckbox() = default;

void ControlAutoCheckbox::paint(skinner::Canvas& canvas, const skinner::Point& clip_position,
                                const skinner::Point& clip_size) {
    // The box goes first, since the captions are drawn over it.
    ControlCheckBox::paint(canvas, clip_position, clip_size);
    const skinner::ButtonLooks& looks = get_looks();
    // The first state that holds wins: a disabled key looks disabled even while pressed, and a
    // pressed one ignores hovering.
    const skinner::Look& look = !is_enabled() ? looks[skinner::ButtonLooks::Disabled]
                                : is_pressed() ? looks[skinner::ButtonLooks::Pressed]
                                : is_hovered() ? looks[skinner::ButtonLooks::Highlighted]
                                               : looks[skinner::ButtonLooks::Normal];
    const skinner::Picture& picture = look.picture;
    // The borders are the gaps between the picture's source and inner rectangles. With a source
    // from (10,10) to (50,40) and an inner part from (13,12) to (47,38), begin and end are both
    // (3,2), so a key of 40 by 30 leaves 34 by 26 for text.
    const skinner::Point begin = picture.inner_begin() - picture.source_origin();
    const skinner::Point end = picture.source_end() - picture.inner_end();
    const skinner::Point position = get_position() + begin;
    const skinner::Point size = get_size() - begin - end;
    const int alignment = get_metric_property(L"ReverseText", 0) != 0 ? skinner::RIGHT : skinner::LEFT;
    look.font.draw(canvas, look.color, caption, position, size, alignment, skinner::TOP);
    look.font.draw(canvas, look.color, caption_long, position, size, alignment, skinner::BOTTOM);
}

void ControlAutoCheckbox::on_button_down(const skinner::Point&, bool) {
    owner->on_button_down(this);
}

void ControlAutoCheckbox::on_button_up(const skinner::Point&, bool) {
    owner->on_button_up(this);
}

void ControlAutoCheckbox::set_caption(const std::wstring& text) {
    caption = text;
    invalidate();
}

void ControlAutoCheckbox::set_caption_long(const std::wstring& text) {
    caption_long = text;
    invalidate();
}
