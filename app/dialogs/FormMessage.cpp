/*
 * Runs a modal message box whose answer is the id of the clicked control. The click handler stores
 * the id and closes the form, and show_modal() then returns it.
 */
#include "dialogs/FormMessage.h"

#include "Document.h"

FormMessage::FormMessage(skinner::Form* parent, skinner::Properties* skin, const std::wstring& caption,
                         const std::wstring& text, const std::wstring& form_name)
    : skinner::Form(parent, skin, form_name),
      menu_main_(this, L"MenuMain", skinner::SOURCE_FORM),
      caption_(this, L"btnCaption", skinner::SOURCE_FORM),
      text_(this, L"frmText", skinner::SOURCE_FORM) {
    caption_.set_want_focus(false);
    caption_.set_text(caption);
    text_.set_text(text);
}

FormMessage::~FormMessage() = default;

std::wstring FormMessage::show_modal() {
    do_modal();
    return result_;
}

void FormMessage::on_control_event(skinner::Control* sender, const skinner::ClickEvent&) {
    // The caption is a button too, but a click on it is no answer and must not close the box.
    if (sender == &caption_) return;
    // Stays empty unless a control is clicked, which callers can tell from any answer.
    result_ = sender->get_id();
    close();
}

void show_notice(skinner::Form* parent, const std::wstring& caption, const std::wstring& text) {
    FormMessage notice(parent, &Document::instance()->settings.dialogs_skin, caption, text, L"MessageOk");
    notice.show_modal();
}
