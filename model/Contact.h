#pragma once

#include <string>

// One person or number as a source delivers it. The id identifies it within
// its source: the contacts store's object id, a SIM entry's index on the card
// plus 1000000000 (-1 before it is written), 0 for a call.
struct Contact {
    int id = 0;
    std::wstring firstname;
    std::wstring lastname;
    std::wstring company;
    std::wstring mobile_phone;
    std::wstring business_phone;
    std::wstring business2_phone;
    std::wstring home_phone;
    std::wstring home2_phone;
    std::wstring radio_phone;
    std::wstring email1;
    std::wstring email2;
    std::wstring email3;
    std::wstring web_page;

    // "First Last (Company)", or last name first; the company only when
    // with_company is set or there is no name; without any, the mobile
    // number.
    std::wstring format_name(bool first_last, bool with_company) const;
};
