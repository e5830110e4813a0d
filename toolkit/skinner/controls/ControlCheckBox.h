#pragma once

#include <string>

#include "skinner/controls/ButtonLooks.h"
#include "skinner/controls/ControlButtonBase.h"

namespace skinner {

// A button with a checked state that a click toggles, a second set of six
// looks ("Checked" before each name) and a text for each state.
class ControlCheckBox : public ControlButtonBase {
public:
    ControlCheckBox(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlCheckBox() override;

    // Both state texts.
    void set_text(const std::wstring& text) override;
    // Toggles, then the click goes up.
    void on_click(const ClickEvent& event) override;
    const ButtonLooks& get_looks() const override;
    // State texts set by code stay; the box then shows its state's text.
    void load_properties() override;

    virtual void set_checked(bool checked);
    // The code's from now on; shows the text of the current state afterwards.
    virtual void set_state_text(const std::wstring& text, bool for_checked);

    bool is_checked() const { return checked_; }
    const std::wstring& get_state_text(bool for_checked) const { return for_checked ? checked_text_ : unchecked_text_; }

private:
    void read_properties();

    std::wstring unchecked_text_;
    std::wstring checked_text_;
    bool unchecked_text_from_code_ = false;
    bool checked_text_from_code_ = false;
    bool checked_ = false;
    ButtonLooks checked_looks_;
};

}
