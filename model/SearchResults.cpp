/*
 * Runs a match rule over the entries to build the result rows, and finds the run of rows whose
 * names begin with a text. Both take names from compared_name, so they work on the same
 * upper-cased form. Rows hold indexes into the entries, so a changed list needs a rebuild before
 * the rows are used again.
 */
#include "SearchResults.h"

#include "os/Path.h"

const std::wstring& compared_name(const ContactEntry& entry, std::wstring& buffer) {
    if (entry.group == ContactEntry::contact && entry.sort_key.size() == entry.display_name.size())
        return entry.sort_key;
    // The returned reference is then to the buffer, and holds only until the next call with it.
    buffer = os::to_upper(entry.display_name);
    return buffer;
}

// The rows of the former results are refilled in place, so that a rebuild
// reuses their span lists instead of allocating one per listed entry.
int rebuild_results(const std::vector<ContactEntry>& entries, const MatchRule& rule, int selected_row,
                    std::vector<FilterResult>& results) {
    const int rows = static_cast<int>(results.size());
    const int selected_index = selected_row >= 0 && selected_row < rows ? results[selected_row].index : -1;

    int listed = 0;
    int row_to_select = -1;
    std::wstring buffer;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // Noted before the match: with entries 0, 2 and 5 listed and 3 selected, listed is 2 here,
        // the row entry 5 takes.
        if (i == selected_index) row_to_select = listed;
        if (listed == static_cast<int>(results.size())) results.emplace_back();
        FilterResult& result = results[listed];
        result.spans.clear();
        if (rule.match(entries[i], compared_name(entries[i], buffer), result.spans)) {
            result.index = i;
            ++listed;
        }
    }
    // Also drops the spare row that a failed last match leaves.
    results.resize(listed);
    if (row_to_select >= listed) row_to_select = listed - 1;
    return row_to_select;
}

PrefixRange find_prefix_range(const std::vector<ContactEntry>& entries, const std::vector<FilterResult>& results,
                              const std::wstring& text) {
    const int rows = static_cast<int>(results.size());
    const std::size_t m = text.size();
    std::wstring buffer;
    // A name shorter than the text counts as less, so "AN" is passed over for "ANN".
    auto key_order = [&](int row) { return compared_name(entries[results[row].index], buffer).compare(0, m, text); };

    int row = 0;
    while (row < rows && key_order(row) < 0) ++row;
    PrefixRange range = {row, row, row};
    while (row < rows && key_order(row) == 0) {
        if (entries[results[row].index].display_name.size() == m) range.exact_end = row + 1;
        ++row;
    }
    range.end = row;
    return range;
}
