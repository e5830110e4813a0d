/*
 * Stores the highlighted cell and notifies only on a real change, once both coordinates are
 * updated.
 */
#include "skinner/grids/GridSelectionStrategyWithHighlight.h"

namespace skinner {

void GridSelectionStrategyWithHighlight::set_highlight(int column, int row) {
    if (column == highlight_column_ && row == highlight_row_) return;
    highlight_column_ = column;
    highlight_row_ = row;
    notify_highlight_changed();
}

}
