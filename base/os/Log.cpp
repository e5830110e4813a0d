#include "os/Log.h"

#include <memory>
#include <vector>

#include "os/Registry.h"

namespace os {

namespace {

struct LogState {
    liba::Mutex mutex;
    liba::TextOStream<wchar_t>* current = nullptr;
    Log<wchar_t>* current_file = nullptr;
    bool switched_on = false;
    liba::TextOStreamEmpty<wchar_t> discard;
    // Replaced file streams are kept: another thread may still be writing to one.
    std::vector<std::unique_ptr<Log<wchar_t>>> files;
};

// Never destroyed: log lines may be written until the process ends.
LogState& state() {
    static LogState* state = new LogState;
    return *state;
}

// The watch has its own lock, released before the log's is taken.
bool log_switch() {
    // Never destroyed, like the log itself.
    static RegistryDwordWatch* watch = new RegistryDwordWatch(L"HKEY_CURRENT_USER\\Software\\QORN", L"Log");
    return watch->read(0) != 0;
}

}

liba::TextOStream<wchar_t>& log() {
    bool on = log_switch();
    LogState& s = state();
    liba::Lock lock(s.mutex);
    if (s.current && on == s.switched_on) return *s.current;
    if (s.current_file) s.current_file->retire();
    s.switched_on = on;
    if (on) {
        s.files.push_back(std::make_unique<Log<wchar_t>>(L"%app_full_name%.txt"));
        s.current_file = s.files.back().get();
        s.current = s.current_file;
    } else {
        s.current_file = nullptr;
        s.current = &s.discard;
    }
    return *s.current;
}

}
