#pragma once

#include <string>

#include "skinner/pictures/Picture.h"

// One row of the actions list: what is done, with what text, under which icon.
struct ContactItem {
    enum Type { email = 0, call = 1, sms = 2, web = 3, edit = 4, erase = 5 };

    ContactItem(int type, const std::wstring& text, const skinner::Picture& icon)
        : text(text), type(type), icon(icon) {}

    // The number, address or page, or the translated label of edit or delete.
    std::wstring text;
    int type;
    skinner::Picture icon;
};
