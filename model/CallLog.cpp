#include "CallLog.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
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
    // What tells one call of the log from every other: the log may keep its
    // calls in any order, so neither place nor start alone will do.
    struct CallKey {
        std::uint64_t start;
        std::uint64_t end;
        std::int32_t direction;
        std::wstring number;
        bool operator<(const CallKey& other) const {
            return std::tie(start, end, direction, number) <
                   std::tie(other.start, other.end, other.direction, other.number);
        }
        bool operator==(const CallKey& other) const {
            return start == other.start && end == other.end && direction == other.direction &&
                   number == other.number;
        }
    };
    struct NewCall {
        CallKey key;
        CallRecord record;
    };

    CallLog& owner_;
    // Every call of the log as the last read found it, sorted, so the
    // newest start is last: each is delivered once, and a deleted call
    // drops out, which keeps this as small as the phone's log.
    std::vector<CallKey> known_;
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
    const std::uint64_t last_seen = known_.empty() ? 0 : known_.back().start;
    out << L"CallLog::Impl::run PhoneOpenCallLog success lasttime.dwLow="
        << std::to_wstring(static_cast<unsigned>(last_seen & 0xFFFFFFFFu)) << L"\n";
    // The whole log is walked at every read: a call may be logged behind
    // calls that started after it, and the log of a phone is short.
    std::vector<CallKey> present;
    present.reserve(known_.size() + 1);
    std::vector<NewCall> batch;
    device::CallLogEntry entry;
    clear(entry);
    device::PhoneResult result;
    while ((result = device::phone_get_call_log_entry(log, &entry)) == device::phone_ok) {
        CallKey key{ticks(entry.start), ticks(entry.end), entry.direction,
                    entry.number ? std::wstring(entry.number) : std::wstring()};
        if (std::binary_search(known_.begin(), known_.end(), key)) {
            for (wchar_t** text : {&entry.number, &entry.name, &entry.name_type, &entry.note})
                if (*text) take(*text);
            present.push_back(std::move(key));
            clear(entry);
            continue;
        }
        // The entry's log line is made whole and written at once.
        std::wstring line = L"dwLowDateTime = {" + std::to_wstring(entry.start.dwLowDateTime) + L"} ";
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
            batch.push_back(NewCall{key, std::move(record)});
        }
        if (entry.name_type) line += L"NameType {" + take(entry.name_type) + L"}";
        if (entry.note) line += L"Note {" + take(entry.note) + L"}";
        out << line << L"\n" << L"Elapsed: " << stopwatch.elapsed() << L"\n";
        present.push_back(std::move(key));
        clear(entry);
    }
    device::phone_close_call_log(log);
    // A read that broke off did not see the rest: what it missed stays known.
    if (result != device::phone_end) present.insert(present.end(), known_.begin(), known_.end());
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    known_ = std::move(present);
    // Oldest first; a call the log holds twice is one call.
    std::sort(batch.begin(), batch.end(), [](const NewCall& a, const NewCall& b) { return a.key < b.key; });
    const auto same = [](const NewCall& a, const NewCall& b) { return a.key == b.key; };
    batch.erase(std::unique(batch.begin(), batch.end(), same), batch.end());
    for (const NewCall& call : batch) owner_.listener.on_call(owner_, call.record);
}
