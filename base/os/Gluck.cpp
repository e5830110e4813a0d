#include "liba/Gluck.h"

#include <windows.h>

#include "liba/Text.h"
#include "os/Log.h"

namespace liba {

namespace {
GluckOwnerQuery owner_query = nullptr;
}

void set_gluck_owner_query(GluckOwnerQuery query) { __atomic_store_n(&owner_query, query, __ATOMIC_SEQ_CST); }

void gluck(const std::wstring& where, const std::wstring& message) {
    os::log() << L"Gluck: " << message << L" @ " << where << L"\n";
    os::log().flush();
    GluckOwnerQuery query = __atomic_load_n(&owner_query, __ATOMIC_SEQ_CST);
    HWND owner = query ? static_cast<HWND>(query()) : nullptr;
    MessageBoxW(owner, message.c_str(), where.c_str(), MB_OK);
    // Nothing of the program may run after the box: no destructors, no saving.
    // A non-zero code, since this is a failure.
    TerminateProcess(GetCurrentProcess(), gluck_exit_code);
    for (;;) Sleep(INFINITE);
}

}
