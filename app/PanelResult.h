#pragma once

#include "ControlResultGrid.h"
#include "PanelTools.h"
#include "panels/SearchList.h"
#include "skinner/controls/ControlPanel.h"

// The main form's result area: the tool bar with the search text above the
// list of results; without the tool bar the list takes the whole panel.
// To the search panels it is one list: the search-text line, then the rows.
class PanelResult : public skinner::ControlPanel, public SearchList {
public:
    PanelResult(skinner::Container* parent, const std::wstring& id);
    ~PanelResult() override;

    void set_rect(const skinner::Point& position, const skinner::Point& size) override;
    virtual void show_tools(bool show);

    bool is_status_selected() const override { return tools_.is_status_selected(); }
    void set_status_selected(bool selected) override { tools_.set_status_selected(selected); }
    int selected_row() const override { return grid_.get_selected_row(); }
    int row_count() const override;
    void select_row(int row) override { grid_.set_selected_row(row); }
    int top_row() const override { return grid_.get_top_row(); }
    void scroll_to_row(int row) override { grid_.scroll_to_row(row); }
    int page() const override { return grid_.get_page(); }
    void refresh() override { grid_.refresh(); }

    PanelTools& tools() { return tools_; }
    ControlResultGrid& grid() { return grid_; }

private:
    PanelTools tools_;
    ControlResultGrid grid_;
};
