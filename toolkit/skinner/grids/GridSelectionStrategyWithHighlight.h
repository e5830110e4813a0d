#pragma once

#include "skinner/grids/GridSelectionStrategy.h"

namespace skinner {

// The cell under the stylus, kept for the strategies.
class GridSelectionStrategyWithHighlight : public virtual GridSelectionStrategy {
public:
    // A change of either is notified.
    void set_highlight(int column, int row) override;
    int get_highlight_column() override { return highlight_column_; }
    int get_highlight_row() override { return highlight_row_; }

private:
    int highlight_row_ = -1;
    int highlight_column_ = -1;
};

}
