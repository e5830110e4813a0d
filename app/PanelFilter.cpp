/*
 * Rebuilds the document's results when the entries or search text change, but only while this
 * panel is visible, using the rule the derived panel supplies through match().
 */
#include "PanelFilter.h"

#include "PanelResult.h"
#include "SearchResults.h"
#include "skinner/forms/Form.h"

PanelFilter::PanelFilter(skinner::Form* form, const std::wstring& id, PanelResult* result_panel)
    : skinner::ControlPanel(form, id, skinner::SOURCE_FORM, form->get_properties()), result_panel(result_panel) {}

PanelFilter::~PanelFilter() = default;

void PanelFilter::on_update(const Hint& hint) {
    if (!is_visible() || !(hint.contacts_changed || hint.filter_changed)) return;
    Document& document = *Document::instance();
    ControlResultGrid& grid = result_panel->grid();
    const int selected = grid.has_selection() ? grid.get_selected_row() : -1;
    // The old selection must be read before this call, which replaces the rows it indexes; the
    // returned row is set after the refresh. -1 means nothing was selected.
    const int row = rebuild_results(document.entries, *match(), selected, document.results);
    grid.refresh();
    grid.set_selected_row(row);
}
