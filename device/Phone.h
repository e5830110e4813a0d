#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windef.h>
#include <minwinbase.h>

namespace device {

// The phone of the simulated device, as "calls.txt" holds it:
//   Phone  present | absent    without a phone the call log cannot be opened
//   Call   <start, UTC "YYYY-MM-DD hh:mm:ss"> missed|incoming|outgoing|<number> <number> <name>
// calls oldest first.
struct PhoneState {
    struct Call {
        std::uint64_t start = 0;  // FILETIME units, UTC
        int direction = 0;
        std::wstring number;
        std::wstring name;
    };

    bool present = true;
    std::vector<Call> calls;

    static const wchar_t file_name[];
    // Read and written under the device's StateLock.
    static PhoneState load();
    bool save() const;
};

const int call_missed = 0, call_incoming = 1, call_outgoing = 2;

// "YYYY-MM-DD hh:mm:ss" and back; false for a text that is no such time.
bool parse_utc_time(const std::wstring& text, std::uint64_t& time);
std::wstring format_utc_time(std::uint64_t time);

// One entry of the call log as the phone API reads it: the texts are
// allocated for the reader, who frees each with LocalFree.
struct CallLogEntry {
    // 48; everything else 0 before each read.
    std::uint32_t size;
    std::uint32_t flags;
    FILETIME start;
    FILETIME end;
    std::int32_t direction;
    wchar_t* number;
    wchar_t* name;
    wchar_t* name_type;
    wchar_t* note;
    std::uint32_t reserved;
};
static_assert(sizeof(CallLogEntry) == 48);

using PhoneResult = std::int32_t;
const PhoneResult phone_ok = 0;
const PhoneResult phone_failed = static_cast<PhoneResult>(0x80004005u);
// No more entries.
const PhoneResult phone_end = 1;

// The call log, opened as a snapshot of the calls at that moment and read
// newest first.
struct CallLogSnapshot;
using CallLogHandle = CallLogSnapshot*;
PhoneResult phone_open_call_log(CallLogHandle* handle);
PhoneResult phone_get_call_log_entry(CallLogHandle handle, CallLogEntry* entry);
PhoneResult phone_close_call_log(CallLogHandle handle);

// PhoneMakeCall of "phone.dll", which the program loads at run time: dials
// the destination through the phone application "cprog.exe".
struct PhoneMakeCallInfo {
    // 24
    std::uint32_t size;
    std::uint32_t flags;
    const wchar_t* destination;
    const wchar_t* application_name;
    const wchar_t* called_party;
    const wchar_t* comment;
};
static_assert(sizeof(PhoneMakeCallInfo) == 24);
const std::uint32_t phone_make_call_at_once = 1;
using PhoneMakeCallFunction = PhoneResult(__stdcall*)(PhoneMakeCallInfo* info);

// The phone application's window class on this device; it shows the number
// dialled as its text and takes a new one as WM_COPYDATA.
std::wstring call_program_class();

}
