/*
 * Rebuilds the shared result list whenever contacts or search text change while the panel is
 * shown, and carries the selection over. The stepping helpers treat the status line as sitting
 * above row 0, so that derived panels can move through both with two keys.
 */
#include "PanelFilter.h"

#include "SearchResults.h"

PanelFilter::PanelFilter(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : ControlPanel(form, id, skinner::SOURCE_FORM), result_panel(result_panel) {}

PanelFilter::~PanelFilter() = default;

void PanelFilter::on_result_selected(int) {}

void PanelFilter::on_update(const Hint& hint) {
    if (!is_visible() || !touches_list(hint)) return;
    Document& model = document();
    // The rebuild takes the old row, -1 for none, and returns the row to select in the new
    // results.
    const int selected = result_panel->has_selection() ? result_panel->selected_row() : -1;
    const std::unique_ptr<MatchRule> rule = match(model.filter_text());
    const int row = rebuild_results(model.entries, *rule, selected, model.results);
    result_panel->refresh();
    // Last: selecting may start a nested rebuild (the Boxes panel).
    result_panel->select_row(row);
}

void PanelFilter::select_next() {
    if (result_panel->is_status_selected()) {
        // With no rows the status line keeps the selection.
        if (result_panel->row_count() > 0) {
            result_panel->set_status_selected(false);
            result_panel->select_row(0);
        }
        return;
    }
    const int row = result_panel->selected_row();
    if (result_panel->has_selection() && row + 1 < result_panel->row_count()) result_panel->select_row(row + 1);
}

void PanelFilter::select_previous() {
    if (!result_panel->has_selection()) return;
    const int row = result_panel->selected_row();
    // Going up from row 0 drops the row before the status line is selected; Down reverses this.
    if (row == 0) {
        result_panel->select_row(-1);
        result_panel->set_status_selected(true);
    } else {
        result_panel->select_row(row - 1);
    }
}

void PanelFilter::back_to_top(bool status_selected) {
    result_panel->select_row(-1);
    result_panel->scroll_to_row(0);
    result_panel->set_status_selected(status_selected);
}
