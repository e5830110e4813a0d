#include "CallLog.h"

#include <cstdint>
#include <vector>

#include <windows.h>

#include "device/Phone.h"
#include "liba/Stopwatch.h"
#include "liba/Text.h"
#include "os/Log.h"

using liba::operator<<;

class CallLog::Impl {
public:
    explicit Impl(CallLog& owner) : owner_(owner) {}
    void run();

private:
    CallLog& owner_;
    // The start of the newest call delivered so far; 0 before the first.
    std::uint64_t last_seen_ = 0;
    // One read's calls, newest first.
    std::vector<CallRecord> batch_;
};

namespace {

std::uint64_t ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::wstring status_text(int direction) {
    switch (direction) {
    case device::call_missed: return L"Missed";
    case device::call_incoming: return L"Incoming";
    case device::call_outgoing: return L"Outgoing";
    }
    return std::to_wstring(direction);
}

// Takes a text the phone allocated for the reader, and frees it.
std::wstring take(wchar_t*& text) {
    std::wstring out = text;
    LocalFree(text);
    text = nullptr;
    return out;
}

void clear(device::CallLogEntry& entry) {
    entry = device::CallLogEntry{};
    entry.size = sizeof entry;
}

}

CallLog::CallLog(Listener& listener) : listener(listener), impl_(std::make_unique<Impl>(*this)) { impl_->run(); }

CallLog::~CallLog() = default;

void CallLog::refresh() { impl_->run(); }

void CallLog::Impl::run() {
    liba::Stopwatch stopwatch;
    device::CallLogHandle log = nullptr;
    if (device::phone_open_call_log(&log) != device::phone_ok) return;
    // The lines of one read come without pause: the log switch is read once
    // for them, since each read of it is a call to the system.
    liba::TextOStream<wchar_t>& out = os::log();
    out << L"CallLog::Impl::run PhoneOpenCallLog success lasttime.dwLow="
        << std::to_wstring(static_cast<unsigned>(last_seen_ & 0xFFFFFFFFu)) << L"\n";
    std::uint64_t next_last = 0;
    device::CallLogEntry entry;
    clear(entry);
    while (device::phone_get_call_log_entry(log, &entry) == device::phone_ok) {
        const std::uint64_t start = ticks(entry.start);
        // The log is newest first: a call not after the newest one seen was
        // delivered before, even when that one has since been deleted.
        if (last_seen_ != 0 && start <= last_seen_) {
            out << L"CallLog::Impl::run Exisitng call found, break\n";
            for (wchar_t** text : {&entry.number, &entry.name, &entry.name_type, &entry.note})
                if (*text) take(*text);
            break;
        }
        // The entry's log line is made whole and written at once.
        std::wstring line = L"dwLowDateTime = {" + std::to_wstring(entry.start.dwLowDateTime) + L"} ";
        if (next_last == 0) {
            next_last = start;
            line += L"next_last_time set ";
        }
        CallRecord record;
        if (entry.name) {
            record.name = take(entry.name);
            line += L"Name {" + record.name + L"}";
        }
        if (entry.number) {
            record.number = take(entry.number);
            line += L"Number {" + record.number + L"}";
            // With the zone's rules at the time of the call, not today's.
            record.time.set_file_time(entry.start);
            record.time.utc_to_local();
            record.status = status_text(entry.direction);
            line += L"Status {" + record.status + L"}";
            batch_.push_back(std::move(record));
        }
        if (entry.name_type) line += L"NameType {" + take(entry.name_type) + L"}";
        if (entry.note) line += L"Note {" + take(entry.note) + L"}";
        out << line << L"\n" << L"Elapsed: " << stopwatch.elapsed() << L"\n";
        clear(entry);
    }
    device::phone_close_call_log(log);
    while (!batch_.empty()) {
        last_seen_ = next_last;
        CallRecord oldest = std::move(batch_.back());
        batch_.pop_back();
        owner_.listener.on_call(owner_, oldest);
    }
}
