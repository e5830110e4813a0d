#pragma once

#include <string>

#include "skinner/controls/Alignment.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

// One skin picture in the control's rectangle, scaled down to fit when it
// is larger (never enlarged) and placed by two alignments. A button that
// never paints its looks or text: keys, focus and "Action" are the
// button's. The stylus never reaches it, and it refuses the focus unless
// code asks otherwise.
class ControlPicture : public ControlButton {
public:
    ControlPicture(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlPicture() override;

    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    bool hit_test(const Point&) const override { return false; }
    void load_properties() override;

    // Repaints also when it is the picture shown.
    void set_picture(const Picture& picture);
    const Picture& get_picture() const { return picture_; }
    HAlignment get_halignment() const { return halignment_; }
    VAlignment get_valignment() const { return valignment_; }

    // Where the picture is drawn in a rectangle: scaled to fit, aligned.
    static void place(const Point& picture_size, const Point& position, const Point& size, HAlignment horizontal,
                      VAlignment vertical, Point& drawn_position, Point& drawn_size);

private:
    void read_properties();

    Picture picture_;
    HAlignment halignment_ = CENTER_ALIGNED;
    VAlignment valignment_ = VCENTER;
};

}
