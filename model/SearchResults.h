#pragma once

#include <string>
#include <vector>

#include "ContactEntry.h"
#include "FilterResult.h"
#include "MatchRule.h"

// The name the rules compare: the display name upper-cased. A contact
// carries it already as its sort key; other entries are upper-cased into
// the buffer.
const std::wstring& compared_name(const ContactEntry& entry, std::wstring& buffer);

// Lists every entry that the rule matches, in list order, into results.
// selected_row is the result grid's selected row (-1 for none). Returns the
// row to select now: the selected entry's when it is still listed, else the
// next listed entry's behind it, else the last row; -1 when nothing was
// selected or nothing is listed.
int rebuild_results(const std::vector<ContactEntry>& entries, const MatchRule& rule, int selected_row,
                    std::vector<FilterResult>& results);

// The result rows [first, end) whose upper-cased names begin with the text,
// of which [first, exact_end) are the text itself. The rows must be sorted by
// upper-cased name, as a list of contacts only is.
struct PrefixRange {
    int first;
    int end;
    int exact_end;
};
PrefixRange find_prefix_range(const std::vector<ContactEntry>& entries, const std::vector<FilterResult>& results,
                              const std::wstring& text);
