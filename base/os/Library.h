#pragma once

#include <string>

#include "liba/Nocopy.h"

namespace os {

// A library loaded at run time from its path, freed when the object goes.
// A path without a file loads nothing, also when a library of that name is
// loaded already.
class Library : liba::Nocopy {
public:
    explicit Library(const std::wstring& path);
    ~Library();

    bool loaded() const { return handle_ != nullptr; }
    // The exported function of that name, or null.
    void* find(const char* name) const;

private:
    void* handle_;
};

}
