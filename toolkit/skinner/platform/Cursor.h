#pragma once

#include <string>

namespace skinner {

// One of the system's shared cursors, or none; nothing is ever freed.
class Cursor {
public:
    Cursor() = default;

    // The system cursor of a name such as "ARROW" or "HAND", compared with
    // case; null for any other name.
    static void* from_name(const std::wstring& name);
    // Whether the text names a cursor; the cursor takes its handle either way.
    bool parse(const wchar_t* first, const wchar_t* last);
    // Makes it the current cursor; none shows the standard arrow.
    void apply() const;

    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

}
