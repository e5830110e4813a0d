/*
 * Turns typed text and navigation keys into changes of the document's search text and of the
 * selection, which is either the search-text line or a grid row. Edits go to the document; the
 * rows follow in on_update(), where the base class rebuilds them with the rule from match().
 */
#include "PanelFilterNone.h"

#include "PanelResult.h"
#include "os/Path.h"
#include "skinner/platform/Platform.h"

PanelFilterNone::PanelFilterNone(skinner::Form* form, const std::wstring& id, PanelResult* result_panel)
    : PanelFilter(form, id, result_panel) {}

bool PanelFilterNone::on_text(const std::wstring& text) {
    Document::instance()->append_filter(os::to_upper(text));
    return true;
}

bool PanelFilterNone::on_key_down(int key) {
    Document& document = *Document::instance();
    PanelTools& tools = result_panel->tools();
    ControlResultGrid& grid = result_panel->grid();
    switch (key) {
    case skinner::key_back:
    case skinner::key_left:
    case skinner::key_phone_end:
        // With no text and the search-text line selected there is nothing to erase or leave, so
        // the key is passed on. wants_end_key() tests the same state and must agree with this.
        if (document.filter_text().empty() && tools.is_status_selected()) return false;
        document.erase_filter_char();
        return true;
    case skinner::key_down:
        if (tools.is_status_selected()) {
            // Without rows the selection stays on the search-text line.
            if (grid.get_row_count() > 0) {
                tools.set_status_selected(false);
                grid.set_selected_row(0);
            }
        } else if (grid.has_selection() && grid.get_selected_row() + 1 < grid.get_row_count()) {
            grid.set_selected_row(grid.get_selected_row() + 1);
        }
        return true;
    case skinner::key_up:
        if (grid.has_selection()) {
            if (grid.get_selected_row() == 0) {
                // Going up from row 0 clears the grid's selection first, so the line and a row are
                // not both selected.
                grid.set_selected_row(-1);
                tools.set_status_selected(true);
            } else {
                grid.set_selected_row(grid.get_selected_row() - 1);
            }
        }
        return true;
    default:
        return false;
    }
}

bool PanelFilterNone::wants_end_key() {
    return !(Document::instance()->filter_text().empty() && result_panel->tools().is_status_selected());
}

std::unique_ptr<MatchRule> PanelFilterNone::match() const {
    return std::make_unique<SubstringRule>(Document::instance()->filter_text());
}

void PanelFilterNone::on_update(const Hint& hint) {
    PanelFilter::on_update(hint);
    // Runs after the base rebuild, which sets a row of its own; a reset replaces that with the
    // search-text line and the top of the list.
    if (!is_visible() || !(hint.contacts_changed || hint.filter_changed) || !hint.reset) return;
    ControlResultGrid& grid = result_panel->grid();
    grid.set_selected_row(-1);
    grid.scroll_to_row(0);
    result_panel->tools().set_status_selected(true);
}
