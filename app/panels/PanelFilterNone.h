#pragma once

#include "PanelFilter.h"

// "None": typed text, searched for at word starts.
class PanelFilterNone : public PanelFilter {
public:
    PanelFilterNone(skinner::Form* form, const std::wstring& id, SearchList* result_panel);

    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    std::wstring type_name() const override { return L"None"; }
    // Not while an empty search text and the search-text line are shown.
    bool wants_end_key() const override;
    std::unique_ptr<MatchRule> match(const std::wstring& text) const override;
    void on_update(const Hint& hint) override;
};
