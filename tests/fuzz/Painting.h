#pragma once

#include <string>

namespace skinner {
class Picture;
}

// Draws the picture into rectangles of several sizes, each inside a larger
// surface, and reports a fault when a pixel outside the rectangle changed.
void check_painting(const skinner::Picture& picture, const std::string& what);
