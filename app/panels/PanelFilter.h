#pragma once

#include <memory>
#include <string>

#include "Document.h"
#include "Hint.h"
#include "MatchRule.h"
#include "SearchList.h"
#include "skinner/controls/ControlPanel.h"
#include "skinner/forms/Form.h"

// A search panel: the part of the main form through which the user builds
// the search text. The shown panel hosts its kind's match rule and rebuilds
// the results when the Document tells of a change; the main form hands it
// the keys and text.
class PanelFilter : public skinner::ControlPanel, public Document::View {
public:
    // Fills itself from the skin form that the panel's "FormTemplate" names.
    PanelFilter(skinner::Form* form, const std::wstring& id, SearchList* result_panel);
    ~PanelFilter() override;

    // The result grid's selection moved to a row.
    virtual void on_result_selected(int row);
    virtual std::wstring type_name() const = 0;
    // Whether the phone's End key belongs to the finder now.
    virtual bool wants_end_key() const = 0;
    // The kind's rule for a search text.
    virtual std::unique_ptr<MatchRule> match(const std::wstring& text) const = 0;

    // The rebuild: only while shown and when entries or search text changed.
    void on_update(const Hint& hint) override;

protected:
    static Document& document() { return *Document::instance(); }
    static bool touches_list(const Hint& hint) { return hint.contacts_changed || hint.filter_changed; }
    bool filter_empty() const { return document().filter_text().empty(); }
    // End erases unless the text is empty and the search-text line selected;
    // then it goes back to the system.
    bool wants_end_at_status_line() const { return !(filter_empty() && result_panel->is_status_selected()); }
    // Shown, entries or text changed, and a new search starts.
    bool is_reset(const Hint& hint) const { return is_visible() && touches_list(hint) && hint.reset; }

    // The search-text line and the rows as one list: Down and Up.
    void select_next();
    void select_previous();
    // No row, scrolled to the top, the line selected or not.
    void back_to_top(bool status_selected);

    SearchList* result_panel;
};
