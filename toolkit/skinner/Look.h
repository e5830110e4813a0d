#pragma once

#include "skinner/Color.h"
#include "skinner/Font.h"
#include "skinner/Picture.h"

namespace skinner {

// What one state of a control looks like. The default: no picture, the
// empty font, black text.
struct Look {
    Picture picture;
    Font font;
    Color color;
};

}
