#pragma once

// What changed in the Document, handed to every view.
struct Hint {
    // The search panel kind or its keyboard layouts.
    bool panels_changed = false;
    // The entry list: positions held from before are void.
    bool contacts_changed = false;
    // The search text.
    bool filter_changed = false;
    // A new search starts: the search text was cleared or already empty.
    bool reset = false;
    // The SIM card told its text and number lengths, late.
    bool sim_lengths_known = false;
};
