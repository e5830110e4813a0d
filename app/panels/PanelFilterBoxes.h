#pragma once

#include "OwnedVector.h"
#include "PanelFilter.h"
#include "SearchResults.h"
#include "skinner/controls/ControlFrame.h"

// "Boxes": an alphabet jump. Every contact stays listed; the search text,
// shown in five letter boxes, only ever grows into a prefix of some name and
// moves the list to the names it begins.
class PanelFilterBoxes : public PanelFilter {
public:
    static const int box_count = 5;

    PanelFilterBoxes(skinner::Form* form, const std::wstring& id, SearchList* result_panel);
    ~PanelFilterBoxes() override;

    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    // The search text becomes the start of the selected name.
    void on_result_selected(int row) override;
    std::wstring type_name() const override { return L"Boxes"; }
    // While a row is selected or the list is away from its top.
    bool wants_end_key() const override;
    std::unique_ptr<MatchRule> match(const std::wstring& text) const override;
    void on_update(const Hint& hint) override;

    PrefixRange find_prefix_range(const std::wstring& text) const;
    const skinner::ControlFrame& get_letter(int i) const { return *letters[i]; }

private:
    // The upper-cased display name of a result row.
    std::wstring row_name(int row) const;
    // The last letter of the search text stepped to the next or previous
    // one that some name continues the rest with.
    void step_last_letter(bool forward);
    void append_next_letter();
    void select_in_range();

    OwnedVector<skinner::ControlFrame> letters;
};
