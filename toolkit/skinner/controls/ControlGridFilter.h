#pragma once

#include <string>
#include <utility>
#include <vector>

namespace skinner {

// The filtering grid: one column of rows taken from a row source, each row's
// matched ranges drawn highlighted.
class ControlGridFilter {
public:
    // The grid's row source. get_item is asked only for rows below
    // get_count; the ranges are [start, end) positions in the text it returns.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual std::wstring get_item(int column, int row, std::vector<std::pair<int, int>>& ranges) = 0;
        virtual int get_count() = 0;
    };
};

}
