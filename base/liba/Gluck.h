#pragma once

#include <string>

namespace liba {

// The fatal report: logs "Gluck: <message> @ <where>", shows the message
// with the place as caption, and ends the process with gluck_exit_code.
[[noreturn]] void gluck(const std::wstring& where, const std::wstring& message);

const unsigned gluck_exit_code = 3;

// Gives the native window that owns the report's message box: the form
// whose modal loop runs. Null, or no query set, means no owner.
using GluckOwnerQuery = void* (*)();
void set_gluck_owner_query(GluckOwnerQuery query);

}
