#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Document.h"

// A view that writes down every hint as its set flags, "p", "c", "f" and "r".
class HintJournal : public Document::View {
public:
    void on_update(const Hint& hint) override {
        std::string flags;
        if (hint.panels_changed) flags += 'p';
        if (hint.contacts_changed) flags += 'c';
        if (hint.filter_changed) flags += 'f';
        if (hint.reset) flags += 'r';
        hints.push_back(flags);
    }
    std::vector<std::string> take() { return std::exchange(hints, {}); }
    std::vector<std::string> hints;
};
