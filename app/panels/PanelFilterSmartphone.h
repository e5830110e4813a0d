#pragma once

#include "PanelFilterButtonsBase.h"

// "Smartphone": the phone's number keys type; Left and End erase like Back,
// Up and Down walk the search-text line and the rows.
class PanelFilterSmartphone : public PanelFilterButtonsBase {
public:
    PanelFilterSmartphone(skinner::Form* form, const std::wstring& id, SearchList* result_panel);

    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    std::wstring type_name() const override { return L"Smartphone"; }
    // As the panel None's.
    bool wants_end_key() const override;
    void on_update(const Hint& hint) override;
};
