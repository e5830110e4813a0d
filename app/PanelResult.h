#pragma once

#include "ControlResultGrid.h"
#include "PanelTools.h"
#include "skinner/controls/ControlPanel.h"

// The main form's result area: the tool bar with the search text above the
// list of results; without the tool bar the list takes the whole panel.
class PanelResult : public skinner::ControlPanel {
public:
    PanelResult(skinner::Container* parent, const std::wstring& id);
    ~PanelResult() override;

    void set_rect(const skinner::Point& position, const skinner::Point& size) override;
    virtual void show_tools(bool show);

    PanelTools& tools() { return tools_; }
    ControlResultGrid& grid() { return grid_; }

private:
    PanelTools tools_;
    ControlResultGrid grid_;
};
