#pragma once

#include <memory>
#include <string>

#include "Document.h"
#include "MatchRule.h"
#include "skinner/controls/ControlPanel.h"

class PanelResult;

namespace skinner {
class Form;
}

// A search panel beside the result list: the main form shows one at a
// time and hands it the keys and text; the shown one rebuilds the results
// by its match rule whenever the entries or the search text change.
class PanelFilter : public skinner::ControlPanel, public liba::Document<Document, Hint>::View {
public:
    PanelFilter(skinner::Form* form, const std::wstring& id, PanelResult* result_panel);
    ~PanelFilter() override;

    // The result grid's selection moved to that row.
    virtual void on_result_selected(int) {}
    virtual std::wstring type_name() const = 0;
    // Whether the phone's End key is the finder's now.
    virtual bool wants_end_key() = 0;
    // The rule for the current search text.
    virtual std::unique_ptr<MatchRule> match() const = 0;

    void on_update(const Hint& hint) override;

protected:
    PanelResult* const result_panel;
};
