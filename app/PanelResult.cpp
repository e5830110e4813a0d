/*
 * Lays out the tool bar and the result grid, and takes the row count straight from the document's
 * results.
 */
#include "PanelResult.h"

PanelResult::PanelResult(skinner::Container* parent, const std::wstring& id)
    : skinner::ControlPanel(parent, id, skinner::SOURCE_FORM),
      tools_(&get_inner(), L"Tools"),
      grid_(&get_inner(), L"Contacts") {
    grid_.refresh();
}

PanelResult::~PanelResult() = default;

void PanelResult::set_rect(const skinner::Point& position, const skinner::Point& size) {
    skinner::ControlPanel::set_rect(position, size);
    // With the tool bar hidden the grid gets the whole panel; this looks at the flag only when a
    // rectangle is set.
    if (!tools_.get_visible_flag()) grid_.set_rect(position, size);
}

void PanelResult::show_tools(bool show) { tools_.set_visible(show); }

int PanelResult::row_count() const { return static_cast<int>(Document::instance()->results.size()); }
