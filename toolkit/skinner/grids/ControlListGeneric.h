#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skinner/grids/ControlGrid.h"

namespace skinner {

// A grid whose rows are the items of the vector it holds.
template <class Item>
class ControlListGeneric : public ControlGrid {
public:
    ControlListGeneric(Container* parent, const std::wstring& id, PropertySource source)
        : ControlGrid(parent, id, source) {}

    int get_row_count() override { return static_cast<int>(items_.size()); }

    std::vector<Item>& items() { return items_; }
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

}
