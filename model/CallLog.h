#pragma once

#include <string>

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
};

// The phone's call log.
class CallLog {
public:
    // Told of every call that is new since the previous read, oldest first.
    class Listener {
    public:
        virtual void on_call(CallLog& call_log, const CallRecord& record) = 0;
        virtual ~Listener() = default;
    };
};
