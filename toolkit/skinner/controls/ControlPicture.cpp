/*
 * Draws one picture inside the control's rectangle, shrunk in proportion when it is too large. The
 * constructor and load_properties both fill the fields through read_properties; paint then asks
 * place for the final rectangle and hands it to the picture.
 */
#include "skinner/controls/ControlPicture.h"

#include <algorithm>

namespace skinner {

ControlPicture::ControlPicture(Container* parent, const std::wstring& id, PropertySource source)
    : ControlButton(parent, id, source) {
    set_want_focus(false);
    read_properties();
}

ControlPicture::~ControlPicture() = default;

void ControlPicture::read_properties() {
    // Back to centred first, so that a reload from a skin without alignments does not keep the
    // earlier ones.
    halignment_ = CENTER_ALIGNED;
    valignment_ = VCENTER;
    if (get_source() == SOURCE_NONE) return;
    halignment_ = halignment_from_name(get_string_property(L"PictureHAlignment", L""), halignment_);
    valignment_ = valignment_from_name(get_string_property(L"PictureVAlignment", L""), valignment_);
    // A picture set by code stays when the skin names none.
    picture_ = get_picture_property(L"Picture", picture_);
}

void ControlPicture::load_properties() {
    ControlButton::load_properties();
    read_properties();
}

void ControlPicture::set_picture(const Picture& picture) {
    picture_ = picture;
    invalidate();
}

void ControlPicture::place(const Point& picture_size, const Point& position, const Point& size, HAlignment horizontal,
                           VAlignment vertical, Point& drawn_position, Point& drawn_size) {
    const int pw = picture_size.x, ph = picture_size.y, w = size.x, h = size.y;
    const double sx = pw > w ? static_cast<double>(w) / pw : 1.0;
    const double sy = ph > h ? static_cast<double>(h) / ph : 1.0;
    // The smaller ratio serves both sides and keeps the proportions: 200 by 100 in a square of 100
    // gives 0.5 and 1.0, so it is drawn 100 by 50, and VCENTER moves it down by 25.
    const double s = std::min(sx, sy);
    drawn_size = Point(static_cast<int>(pw * s), static_cast<int>(ph * s));
    drawn_position = position;
    // The other alignments need no shift: the picture stays at the rectangle's left or top.
    if (horizontal == CENTER_ALIGNED) drawn_position.x += (w - drawn_size.x) / 2;
    if (horizontal == RIGHT) drawn_position.x += w - drawn_size.x;
    if (vertical == VCENTER) drawn_position.y += (h - drawn_size.y) / 2;
    if (vertical == BOTTOM) drawn_position.y += h - drawn_size.y;
}

void ControlPicture::paint(Canvas& canvas, const Point&, const Point&) {
    const Point picture_size = picture_.get_size();
    if (picture_size.x == 0 || picture_size.y == 0) return;
    Point position, size;
    place(picture_size, get_position(), get_size(), halignment_, valignment_, position, size);
    picture_.draw(canvas, position, size);
}

}
