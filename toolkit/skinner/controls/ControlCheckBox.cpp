/*
 * Adds a checked state to the button, with its own looks and text. A click toggles the state first
 * and then takes the base class's path, so listeners already see the new state. The implementation
 * is made after the properties are read, and made anew on each reload.
 */
#include "skinner/controls/ControlCheckBox.h"

#include "skinner/controls/buttons/ButtonImplFactory.h"

namespace skinner {

ControlCheckBox::ControlCheckBox(Container* parent, const std::wstring& id, PropertySource source)
    : ControlButtonBase(parent, id, source) {
    read_properties();
    replace_impl([this] { return create_check_box_impl(*this); });
}

ControlCheckBox::~ControlCheckBox() = default;

void ControlCheckBox::read_properties() {
    if (get_source() == SOURCE_NONE) return;
    // Directly: the shown text stays the one "Text" gave.
    checked_ = get_int_property(L"Checked", checked_ ? 1 : 0) != 0;
    checked_looks_.read(*this, L"Checked");
    if (!unchecked_text_from_code_) unchecked_text_ = get_string_property(L"Text", L"");
    // Without a text of its own a checked box keeps its caption.
    if (!checked_text_from_code_) checked_text_ = get_string_property(L"CheckedText", unchecked_text_);
}

void ControlCheckBox::load_properties() {
    ControlButtonBase::load_properties();
    read_properties();
    // The base class may just have put "Text" back; with "Off" and a CheckedText of "On", a
    // checked box gets its "On" again here.
    show_text(get_state_text(checked_));
    replace_impl([this] { return create_check_box_impl(*this); });
}

const ButtonLooks& ControlCheckBox::get_looks() const {
    return checked_ ? checked_looks_ : ControlButtonBase::get_looks();
}

void ControlCheckBox::set_checked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    // Only the implementation is told; a state set by code sends no click to the listeners.
    if (ControlButtonImpl* impl = get_impl()) impl->on_checked_changed(checked_);
    if (checked_text_ != unchecked_text_) show_text(get_state_text(checked_));
    invalidate();
}

void ControlCheckBox::on_click(const ClickEvent& event) {
    set_checked(!checked_);
    ControlButtonBase::on_click(event);
}

void ControlCheckBox::set_text(const std::wstring& text) {
    unchecked_text_ = checked_text_ = text;
    unchecked_text_from_code_ = checked_text_from_code_ = true;
    ControlButtonBase::set_text(text);
}

void ControlCheckBox::set_state_text(const std::wstring& text, bool for_checked) {
    (for_checked ? checked_text_ : unchecked_text_) = text;
    (for_checked ? checked_text_from_code_ : unchecked_text_from_code_) = true;
    // Not set_text, which would overwrite both state texts with this one.
    show_text(get_state_text(checked_));
}

}
