/*
 * Mirrors the document's search text in two frames, a plain and a selected one, of which one is
 * shown at a time. The visibility of the selected frame is itself the state that
 * is_status_selected() reads.
 */
#include "PanelTools.h"

PanelTools::PanelTools(skinner::Container* parent, const std::wstring& id)
    : skinner::ControlPanel(parent, id, skinner::SOURCE_FORM),
      call_(&get_inner(), L"btnCall", skinner::SOURCE_FORM),
      erase_(&get_inner(), L"btnErase", skinner::SOURCE_FORM),
      status_(&get_inner(), L"frmStatus", skinner::SOURCE_FORM),
      status_selected_(&get_inner(), L"frmStatusSelected", skinner::SOURCE_FORM) {
    status_selected_.set_visible(false);
}

PanelTools::~PanelTools() = default;

void PanelTools::on_control_event(skinner::Control* sender, const skinner::ClickEvent&) {
    // The call button has no action of its own.
    if (sender == &erase_) Document::instance()->clear_filter(true);
}

void PanelTools::on_update(const Hint& hint) {
    if (!hint.filter_changed) return;
    const std::wstring& text = Document::instance()->filter_text();
    // Both frames get the text, the hidden one too, so switching between them needs no update.
    status_.set_text(text);
    status_selected_.set_text(text);
}

void PanelTools::set_status_selected(bool selected) {
    status_.set_visible(!selected);
    status_selected_.set_visible(selected);
}
