#include "PanelActions.h"

#include "skinner/forms/Form.h"

PanelActions::PanelActions(skinner::Form* form) : skinner::ControlPanel(form, L"Actions", skinner::SOURCE_FORM) {}

PanelActions::~PanelActions() = default;

std::wstring PanelActions::show_contact(const ContactEntry& entry) {
    contact_ = entry;
    std::wstring number;
    int numbers = 0;
    for (const std::wstring* field : {&entry.mobile_phone, &entry.business_phone, &entry.business2_phone,
                                      &entry.home_phone, &entry.home2_phone, &entry.radio_phone}) {
        if (field->empty()) continue;
        ++numbers;
        number = *field;
    }
    return numbers == 1 ? number : std::wstring();
}
