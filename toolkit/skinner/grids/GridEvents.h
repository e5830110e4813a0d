#pragma once

#include "skinner/drawing/Point.h"

namespace skinner {

// A stylus or key event on one cell of a grid.
struct CellEvent {
    int column = -1;
    int row = -1;
    // From the cell's top-left corner.
    Point offset;
    // Where the stylus was, in the form's client coordinates.
    Point point;
    bool double_click = false;
};

// A stylus event on one header cell of a grid.
struct HeaderEvent {
    int column = -1;
    Point offset;
    Point point;
    bool double_click = false;
};

}
