#include "Contact.h"

namespace {

void append_word(std::wstring& text, const std::wstring& word) {
    if (!text.empty() && !word.empty()) text += L' ';
    text += word;
}

}

std::wstring Contact::format_name(bool first_last, bool with_company) const {
    std::wstring text;
    append_word(text, first_last ? firstname : lastname);
    append_word(text, first_last ? lastname : firstname);
    if ((with_company || text.empty()) && !company.empty()) {
        if (!text.empty()) text += L' ';
        text += L'(';
        text += company;
        text += L')';
    }
    if (text.empty()) text = mobile_phone;
    return text;
}
