#pragma once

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
};

// The phone's call log, read through the phone API when it is made and at
// every refresh; each read reports the calls not reported before, whatever
// place the log gives them and whichever calls were deleted meanwhile.
class CallLog : liba::Nocopy {
public:
    // Told of every call that is new since the previous read, oldest first
    // by start; each call once.
    class Listener {
    public:
        virtual void on_call(CallLog& call_log, const CallRecord& record) = 0;
        virtual ~Listener() = default;
    };

    // Reads the log at once: the listener hears of its calls before this returns.
    explicit CallLog(Listener& listener);
    ~CallLog();

    void refresh();

    Listener& listener;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
