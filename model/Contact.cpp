/*
 * Composes a contact's one-line label, falling back from name to company to mobile number.
 */
#include "Contact.h"

namespace {

// The space is added only between two non-empty parts, so a missing first name leaves no stray
// blank.
void append_word(std::wstring& text, const std::wstring& word) {
    if (!text.empty() && !word.empty()) text += L' ';
    text += word;
}

}

// Sized before it is built: the name is made for every contact at start-up.
std::wstring Contact::format_name(bool first_last, bool with_company) const {
    const std::wstring& first = first_last ? firstname : lastname;
    const std::wstring& second = first_last ? lastname : firstname;
    const bool named = !first.empty() || !second.empty();
    const bool add_company = (with_company || !named) && !company.empty();
    if (!named && !add_company) return mobile_phone;
    std::wstring text;
    // Three for the space and brackets, one between the names: "Ann", "Lee", "Acme" reserve
    // 3+3+7+1 = 14, exactly "Ann Lee (Acme)".
    text.reserve(first.size() + second.size() + (add_company ? company.size() + 3 : 0) + 1);
    append_word(text, first);
    append_word(text, second);
    if (add_company) {
        if (!text.empty()) text += L' ';
        text += L'(';
        text += company;
        text += L')';
    }
    return text;
}
