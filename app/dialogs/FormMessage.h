#pragma once

#include <string>

#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"

// The skinned message box: a caption, a text and the answers the skin form
// offers as automatic buttons, so the skin decides which answers there are.
class FormMessage : public skinner::Form {
public:
    FormMessage(skinner::Form* parent, skinner::Properties* skin, const std::wstring& caption,
                const std::wstring& text, const std::wstring& form_name);
    ~FormMessage() override;

    // Runs the form: the id of the control that closed it, or empty when
    // its window was closed some other way.
    std::wstring show_modal();

    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;

private:
    skinner::ControlMenuMain menu_main_;
    skinner::ControlButton caption_;
    skinner::ControlFrame text_;
    std::wstring result_;
};

// A notice over the parent: the caption and the text in the "MessageOk" form
// of the settings' dialogs skin, run until the user closes it.
void show_notice(skinner::Form* parent, const std::wstring& caption, const std::wstring& text);
