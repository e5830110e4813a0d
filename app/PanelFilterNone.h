#pragma once

#include "PanelFilter.h"

// The free-text search: typed text is looked for at the word starts of the
// names (anywhere when it is all digits); the navigation keys move between
// the search-text line and the rows.
class PanelFilterNone : public PanelFilter {
public:
    PanelFilterNone(skinner::Form* form, const std::wstring& id, PanelResult* result_panel);

    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    std::wstring type_name() const override { return L"None"; }
    bool wants_end_key() override;
    std::unique_ptr<MatchRule> match() const override;
    void on_update(const Hint& hint) override;
};
