#pragma once

#include "skinner/drawing/Color.h"
#include "skinner/drawing/Font.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

// What one state of a control looks like. The default: no picture, the
// empty font, black text.
struct Look {
    Picture picture;
    Font font;
    Color color;
};

}
