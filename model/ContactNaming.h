#pragma once

#include <string>

// What the shown name of a contact takes from outside the model: the name
// order of the settings and the language's text for a contact without any
// name or number.
class ContactNaming {
public:
    virtual ~ContactNaming() = default;
    virtual bool first_last() const = 0;
    virtual std::wstring unnamed_text() const = 0;
};
