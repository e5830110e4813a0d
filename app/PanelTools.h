#pragma once

#include "Document.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPanel.h"

// The tool bar above the results: the search text in a frame, drawn as
// selected while the keypad panels treat it as the row above the results,
// and a button that erases the search text.
class PanelTools : public skinner::ControlPanel, public liba::Document<Document, Hint>::View {
public:
    PanelTools(skinner::Container* parent, const std::wstring& id);
    ~PanelTools() override;

    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;
    void on_update(const Hint& hint) override;

    void set_status_selected(bool selected);
    bool is_status_selected() const { return status_selected_.is_visible(); }
    const skinner::ControlButton& erase_button() const { return erase_; }
    const skinner::ControlFrame& status_frame() const { return status_; }

private:
    skinner::ControlButton call_;
    skinner::ControlButton erase_;
    skinner::ControlFrame status_;
    skinner::ControlFrame status_selected_;
};
