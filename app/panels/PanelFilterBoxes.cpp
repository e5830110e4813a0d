/*
 * Moves through the names by prefix: typing, Right, Up and Down change the search text, and each
 * resulting update scrolls the list to the range of rows beginning with it. The keys act on a
 * selected row first, then on the text, and on plain scrolling when the text is empty. Selecting a
 * row feeds back into the text, so selection and text influence each other through the Document.
 */
#include "PanelFilterBoxes.h"

#include "os/Path.h"
#include "skinner/platform/Platform.h"

PanelFilterBoxes::PanelFilterBoxes(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : PanelFilter(form, id, result_panel) {
    for (int i = 0; i < box_count; ++i)
        letters.push_back(new skinner::ControlFrame(&get_inner(), L"Letter" + std::to_wstring(i), skinner::SOURCE_FORM));
}

PanelFilterBoxes::~PanelFilterBoxes() = default;

PrefixRange PanelFilterBoxes::find_prefix_range(const std::wstring& text) const {
    // The leading colons pick the free function; without them the member would call itself.
    return ::find_prefix_range(document().entries, document().results, text);
}

std::wstring PanelFilterBoxes::row_name(int row) const {
    const Document& model = document();
    // Callers may pass -1 or the row behind the last; both give an empty name, which they treat as
    // no letter found.
    if (row < 0 || row >= static_cast<int>(model.results.size())) return std::wstring();
    return os::to_upper(model.entries[model.results[row].index].display_name);
}

std::unique_ptr<MatchRule> PanelFilterBoxes::match(const std::wstring& text) const {
    return std::make_unique<PrefixRule>(text);
}

void PanelFilterBoxes::on_update(const Hint& hint) {
    // The base rebuild comes first, because the prefix range below is looked up in the new
    // results.
    PanelFilter::on_update(hint);
    if (!is_visible() || !touches_list(hint)) return;
    if (hint.reset) {
        result_panel->select_row(-1);
        result_panel->scroll_to_row(0);
    }
    const std::wstring& text = document().filter_text();
    for (std::size_t i = 0; i < letters.size(); ++i)
        letters[i]->set_text(i < text.size() ? text.substr(i, 1) : std::wstring());
    if (text.empty()) return;
    // The names the text begins into view, their first row winning.
    const PrefixRange range = find_prefix_range(text);
    // With a page of 10 and the top at 0, a range of rows 25 to 27 (end 28) scrolls to 18, which
    // shows all of it. A range of 25 to 59 first scrolls to 50, then back to 25, as it is longer
    // than the page.
    const int page = result_panel->page();
    if (result_panel->top_row() + page < range.end) result_panel->scroll_to_row(range.end - page);
    if (result_panel->top_row() > range.first) result_panel->scroll_to_row(range.first);
}

bool PanelFilterBoxes::on_text(const std::wstring& text) {
    if (result_panel->has_selection()) result_panel->select_row(-1);
    for (wchar_t ch : os::to_upper(text)) {
        // Text and range are taken anew for each character, since the append below changes both.
        // Typing ANX with only ANNA listed leaves AN: the first character that no name continues
        // ends the input, and those before it stay.
        const std::wstring current = document().filter_text();
        const std::size_t length = current.size();
        const PrefixRange range = find_prefix_range(current);
        bool continued = false;
        for (int row = range.first; row < range.end && !continued; ++row) {
            const std::wstring name = row_name(row);
            continued = name.size() > length && name[length] == ch;
        }
        if (!continued) break;
        document().append_filter(std::wstring(1, ch));
    }
    return true;
}

bool PanelFilterBoxes::on_key_down(int key) {
    switch (key) {
    case skinner::key_left:
    case skinner::key_back:
    case skinner::key_phone_end:
        if (result_panel->has_selection()) {
            result_panel->select_row(-1);
            return true;
        }
        // The key is refused only when there is nothing left to undo: no selected row, no text and
        // the list at its top.
        if (filter_empty() && result_panel->top_row() == 0) return false;
        // On an empty text only the reset hint, which scrolls to the top.
        document().erase_filter_char();
        return true;
    case skinner::key_right:
        if (!result_panel->has_selection() && document().filter_text().size() < box_count) append_next_letter();
        return true;
    case skinner::key_down:
    case skinner::key_up: {
        // Up and Down have three meanings: move the selected row, page through the list while the
        // text is empty, or otherwise change its last letter.
        const bool down = key == skinner::key_down;
        if (result_panel->has_selection()) {
            const int row = result_panel->selected_row();
            if (down && row + 1 < result_panel->row_count()) result_panel->select_row(row + 1);
            if (!down && row > 0) result_panel->select_row(row - 1);
        } else if (filter_empty()) {
            const int top = result_panel->top_row();
            const int page = result_panel->page();
            result_panel->scroll_to_row(down ? top + page : std::max(0, top - page));
        } else {
            step_last_letter(down);
        }
        return true;
    }
    case skinner::key_enter_code:
    case skinner::key_talk:
        select_in_range();
        return true;
    default:
        return false;
    }
}

void PanelFilterBoxes::append_next_letter() {
    const std::wstring& text = document().filter_text();
    const PrefixRange range = find_prefix_range(text);
    // The names that continue the text are [exact end, end); when every
    // name of the range equals the text, exact end is the row behind them,
    // whose name the text does not begin.
    if (range.exact_end == range.end) return;
    // The row at the top of the view supplies the letter if it continues the text, otherwise the
    // first name that does. With ADAM, ANNA and BEN and the text A, a top row of 1 gives AN, while
    // a top row of 2 lies outside the range and gives AD.
    const int top = result_panel->top_row();
    const int row = top >= range.exact_end && top < range.end ? top : range.exact_end;
    document().append_filter(row_name(row).substr(text.size(), 1));
}

// The text must not be empty, or the index of its last letter would wrap; on_key_down sees to
// that. With ADAM, ANNA, ARNE and BEN and the text AN, the range is [1,2) and that of the rest A
// is [0,3). Forward takes row 2 and gives AR, and from there wraps to row 0 and AD; backward from
// AD wraps to row 2. Names equal to the rest are passed over, as they have no letter at that
// place.
void PanelFilterBoxes::step_last_letter(bool forward) {
    const std::wstring text = document().filter_text();
    const std::size_t last = text.size() - 1;
    const std::wstring rest = text.substr(0, last);
    const PrefixRange range = find_prefix_range(text);
    const PrefixRange rest_range = find_prefix_range(rest);
    int row = -1;
    if (forward) {
        if (range.end < rest_range.end)
            row = range.end;
        else if (rest_range.exact_end < rest_range.end)
            row = rest_range.exact_end;  // round to the first letter
    } else {
        if (range.first > rest_range.exact_end)
            row = range.first - 1;
        else if (rest_range.exact_end != rest_range.end)
            row = rest_range.end - 1;  // round to the last letter
    }
    const std::wstring name = row_name(row);
    // When no row was found the name is empty, and the text stays as it is.
    if (name.size() > last) document().set_filter(rest + name[last]);
}

void PanelFilterBoxes::select_in_range() {
    const PrefixRange range = find_prefix_range(document().filter_text());
    const int top = result_panel->top_row();
    // A top row already in the range is preferred, so the selection lands where the user is
    // looking.
    const int row = top >= range.first && top < range.end ? top : range.first;
    if (row < result_panel->row_count()) result_panel->select_row(row);
}

void PanelFilterBoxes::on_result_selected(int row) {
    const std::wstring name = row_name(row);
    // The text keeps its length where the name allows: AN becomes BE on selecting BEN, but B on
    // selecting a contact named B.
    document().set_filter(name.substr(0, std::min(name.size(), document().filter_text().size())));
}

bool PanelFilterBoxes::wants_end_key() const {
    return result_panel->has_selection() || result_panel->top_row() != 0;
}
