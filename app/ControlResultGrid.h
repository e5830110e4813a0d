#pragma once

#include <map>
#include <string>

#include "Document.h"
#include "skinner/grids/ControlGridFilter.h"

// The list of search results: one row per result of the Document, an icon
// for the entry's kind beside its display name with the matched letters
// drawn highlighted. Rows and text follow the user's font choice; the list
// changes only through the visible search panel, which rebuilds the results
// and refreshes it.
class ControlResultGrid : public skinner::ControlGridFilter, public liba::Document<Document, Hint>::View {
public:
    ControlResultGrid(skinner::Container* parent, const std::wstring& id);
    ~ControlResultGrid() override;

    // The grid's own keys: the filtering grid's page moves are the search
    // panels' business.
    bool on_key_down(int key) override;
    void load_properties() override;
    void paint_cell(int column, int row, skinner::Canvas& canvas, const skinner::Point& position,
                    const skinner::Point& size, bool selected, bool highlighted) override;
    int get_item_height(int) override { return row_height_; }
    // A square icon cell, then the name over the rest.
    int get_column_width(int column) override { return column == 0 ? row_height_ : -1; }
    // Odd rows that are not selected have a look of their own.
    const skinner::Look& get_item_style(bool selected, bool highlighted, int column, int row) override;
    int get_column_count() override { return 2; }

    bool has_selection();
    int get_row_height() const { return row_height_; }

private:
    // The user's font on every item look, the row height from it, the kind
    // icons and the odd rows' look.
    void load_skin();

    skinner::Look item_odd_;
    int row_height_ = 0;
    std::map<std::wstring, skinner::Picture> icons_;
};
