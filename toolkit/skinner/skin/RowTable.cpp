/*
 * Works out where each row of a pixel buffer starts, for either sign of the stride.
 */
#include "skinner/skin/RowTable.h"

namespace skinner {

void RowTable::set(unsigned char* base, int width, int height, int stride) {
    width_ = width;
    height_ = height;
    rows_.resize(static_cast<std::size_t>(height > 0 ? height : 0));
    if (rows_.empty()) return;
    const std::ptrdiff_t step = stride;
    // With stride -8 and height 3, row 0 starts at base + 16.
    unsigned char* row = stride < 0 ? base - step * (height - 1) : base;
    for (unsigned char*& start : rows_) {
        start = row;
        row += step;
    }
}

}
