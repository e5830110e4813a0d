#pragma once

#include <utility>
#include <vector>

// Half-open ranges [begin, end) of a display name to draw highlighted.
using Spans = std::vector<std::pair<int, int>>;

// One row of the search results: an entry that the search text matched.
struct FilterResult {
    // The entry's position in the Document's entry list.
    int index = 0;
    // In increasing order, never overlapping.
    Spans spans;
};
