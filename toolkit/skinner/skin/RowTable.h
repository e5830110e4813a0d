#pragma once

#include <vector>

namespace skinner {

// The start addresses of the rows of a pixel buffer. With a negative stride
// the first row is the last one in memory.
class RowTable {
public:
    void set(unsigned char* base, int width, int height, int stride);

    unsigned char* operator[](int y) const { return rows_[static_cast<std::size_t>(y)]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char*> rows_;
};

}
