#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "liba/Nocopy.h"
#include "os/DateTime.h"

// One call of the phone's call log.
struct CallRecord {
    std::wstring number;
    // What the phone shows for the number; may be empty.
    std::wstring name;
    // "Missed", "Incoming", "Outgoing", or the number of another direction.
    std::wstring status;
    // The start of the call, local time.
    os::DateTime time;
    // The same start in UTC, 100 ns since 1601: local times repeat an hour
    // when daylight saving ends, so calls are ordered by this.
    std::uint64_t start = 0;
};

// The phone's call log, read through the phone API when it is made and at
// every refresh; each read reports the calls not reported before, whatever
// place the log gives them, whichever calls were deleted meanwhile and
// whether a call left the log and was logged again.
class CallLog : liba::Nocopy {
public:
    // Told of every call that is new since the previous read, oldest first
    // by start; each call once.
    class Listener {
    public:
        virtual void on_call(CallLog& call_log, const CallRecord& record) = 0;
        virtual ~Listener() = default;
    };

    // Reads the log at once: the listener hears of its calls before this
    // returns. The listener keeps the newest `listed` calls by start: a call
    // that left the log is remembered while it may be one of them.
    explicit CallLog(Listener& listener, std::size_t listed = 50);
    ~CallLog();

    void refresh();

    Listener& listener;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
