#include "CallLog.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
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
    Impl(CallLog& owner, std::size_t listed) : owner_(owner), listed_(listed) {}
    void run();

private:
    // What tells one call of the log from every other: the log may keep its
    // calls in any order, and two calls may start in the same second from
    // the same number, so neither place nor start alone will do.
    struct CallKey {
        std::uint64_t start;
        std::uint64_t end;
        std::int32_t direction;
        std::wstring number;
        std::wstring name;
        bool operator<(const CallKey& other) const {
            return std::tie(start, end, direction, number, name) <
                   std::tie(other.start, other.end, other.direction, other.number, other.name);
        }
        bool operator==(const CallKey& other) const = default;
    };
    struct NewCall {
        CallKey key;
        CallRecord record;
    };

    // Takes the calls a read found into the known ones. After a read of
    // the whole log, a call that left it is forgotten once the listener
    // can no longer list it: older than its newest `listed_` calls.
    void remember(std::vector<CallKey> present, bool whole_log);

    CallLog& owner_;
    const std::size_t listed_;
    // Every call the log holds, and those that left it while the listener
    // may still list them, sorted, so the newest start is last: a call is
    // delivered once, however often it leaves the log and comes back.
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

CallLog::CallLog(Listener& listener, std::size_t listed)
    : listener(listener), impl_(std::make_unique<Impl>(*this, listed)) {
    impl_->run();
}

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
                    entry.number ? std::wstring(entry.number) : std::wstring(),
                    entry.name ? std::wstring(entry.name) : std::wstring()};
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
            record.start = key.start;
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
    remember(std::move(present), result == device::phone_end);
    // Oldest first; a call the log holds twice is one call.
    std::sort(batch.begin(), batch.end(), [](const NewCall& a, const NewCall& b) { return a.key < b.key; });
    const auto same = [](const NewCall& a, const NewCall& b) { return a.key == b.key; };
    batch.erase(std::unique(batch.begin(), batch.end(), same), batch.end());
    for (const NewCall& call : batch) owner_.listener.on_call(owner_, call.record);
}

void CallLog::Impl::remember(std::vector<CallKey> present, bool whole_log) {
    std::sort(present.begin(), present.end());
    present.erase(std::unique(present.begin(), present.end()), present.end());
    std::vector<CallKey> known;
    known.reserve(present.size() + known_.size());
    std::set_union(present.begin(), present.end(), known_.begin(), known_.end(), std::back_inserter(known));
    if (whole_log) {
        // The start of the oldest call the listener may list; calls without
        // a number are never delivered, so they do not count.
        std::uint64_t oldest_listed = 0;
        std::size_t counted = 0;
        for (auto call = known.rbegin(); call != known.rend() && counted < listed_; ++call) {
            if (call->number.empty()) continue;
            ++counted;
            oldest_listed = call->start;
        }
        std::erase_if(known, [&](const CallKey& call) {
            return (call.number.empty() || call.start < oldest_listed) &&
                   !std::binary_search(present.begin(), present.end(), call);
        });
    }
    known_ = std::move(known);
}
