#pragma once

// The result list as the search panels see it: the tool bar's search-text
// line above the rows of the result grid, one vertical list for the
// navigation keys. The main form's result panel provides it.
class SearchList {
public:
    virtual bool is_status_selected() const = 0;
    virtual void set_status_selected(bool selected) = 0;
    // -1 when no row is selected.
    virtual int selected_row() const = 0;
    virtual int row_count() const = 0;
    // Tells the form only when the row differs; a valid row is brought into view.
    virtual void select_row(int row) = 0;
    virtual int top_row() const = 0;
    virtual void scroll_to_row(int row) = 0;
    // The rows one screen shows.
    virtual int page() const = 0;
    // The row count changed.
    virtual void refresh() = 0;

    bool has_selection() const {
        const int row = selected_row();
        return row >= 0 && row < row_count();
    }

protected:
    ~SearchList() = default;
};
