/*
 * Edits the search text directly from typed characters and erase keys, without on-screen keys or
 * press timing, and lets Up and Down walk the status line and the results.
 */
#include "PanelFilterNone.h"

#include "os/Path.h"
#include "skinner/platform/Platform.h"

PanelFilterNone::PanelFilterNone(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : PanelFilter(form, id, result_panel) {}

bool PanelFilterNone::on_text(const std::wstring& text) {
    document().append_filter(os::to_upper(text));
    return true;
}

bool PanelFilterNone::on_key_down(int key) {
    switch (key) {
    case skinner::key_back:
    case skinner::key_left:
    case skinner::key_phone_end:
        // Back and Left follow the same condition as End, so all three are refused together.
        if (!wants_end_key()) return false;
        document().erase_filter_char();
        return true;
    case skinner::key_down:
        select_next();
        return true;
    case skinner::key_up:
        select_previous();
        return true;
    default:
        return false;
    }
}

bool PanelFilterNone::wants_end_key() const {
    return wants_end_at_status_line();
}

std::unique_ptr<MatchRule> PanelFilterNone::match(const std::wstring& text) const {
    return std::make_unique<SubstringRule>(text);
}

void PanelFilterNone::on_update(const Hint& hint) {
    PanelFilter::on_update(hint);
    // This follows the rebuild, which reselects a row; a new search has to override that and start
    // at the status line.
    if (is_reset(hint)) back_to_top(true);
}
