#pragma once

#include <string>

#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPicture.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"

namespace dialogs {

// The about form's controls: the product text, the branding logo that may be
// installed beside the program, and the links whose addresses the language
// file gives. The branding prefix comes from "%app_path%/portal.txt".
class AboutControls {
public:
    AboutControls(skinner::Form* form, const std::wstring& product_text);

    // Opens the link of a link button.
    void on_control_event(skinner::Control* sender);

    // The language's address for a link button; empty when the language
    // has none, and the button is then left out.
    std::wstring link_address(const skinner::Control* sender) const;
    const std::wstring& get_prefix() const { return prefix_; }

protected:
    skinner::Form* form_;
    skinner::ControlFrame product_;
    skinner::ControlPicture logo_;
    skinner::ControlButton logo_button_;
    skinner::ControlButton maker_button_;
    std::wstring prefix_;

private:
    void choose_logo();
};

class FormAbout : public skinner::Form, public AboutControls {
public:
    FormAbout(skinner::Form* parent, skinner::Properties* skin, const std::wstring& form_name,
              const std::wstring& product_text);
    ~FormAbout() override;

    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;

private:
    skinner::ControlMenuMain menu_main_;
};

// The "About" command: the about form of the dialogs skin over the parent,
// run and destroyed.
void show_about(skinner::Form* parent);

}
