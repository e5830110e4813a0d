/*
 * Keeps a phone's state, whether it is present and its calls, in a text file of records, and
 * serves the calls through a handle-based log. PhoneState::load and save convert between records
 * and calls, using the time and direction helpers in both directions. Opening the log copies the
 * calls into a CallLogSnapshot; each read then advances through that copy from newest to oldest
 * until phone_end, and closing deletes it.
 */
#include "device/Phone.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "device/State.h"

namespace device {

const wchar_t PhoneState::file_name[] = L"calls.txt";

namespace {

// The position is the direction's number: 0 missed, 1 incoming, 2 outgoing. Both conversions below
// rely on this order.
const wchar_t* const direction_names[] = {L"missed", L"incoming", L"outgoing"};

int parse_direction(std::wstring_view text) {
    for (int i = 0; i < 3; ++i)
        if (text == direction_names[i]) return i;
    return field_int(Fields{text}, 0, 0);
}

// A number without a name is written as digits, so 1 becomes "incoming" and 7 becomes "7", which
// parse_direction passes on to field_int.
std::wstring direction_text(int direction) {
    return direction >= 0 && direction < 3 ? direction_names[direction] : std::to_wstring(direction);
}

// The copy is a LocalAlloc block, to be released with LocalFree; null when the allocation fails.
wchar_t* allocated(const std::wstring& text) {
    auto* copy = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(wchar_t)));
    if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

FILETIME file_time(std::uint64_t time) {
    FILETIME out;
    out.dwLowDateTime = static_cast<DWORD>(time);
    out.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return out;
}

}

// Private to one open handle, so later changes to the file do not shift a reading in progress.
struct CallLogSnapshot {
    std::vector<PhoneState::Call> calls;
    // The next call to read, counted from the newest.
    std::size_t next = 0;
};

namespace {

// A number as "%d" reads it: blanks, a sign, at least one digit.
bool read_number(const wchar_t*& at, int& value) {
    while (std::iswspace(*at)) ++at;
    const bool negative = *at == L'-';
    if (*at == L'-' || *at == L'+') ++at;
    if (*at < L'0' || *at > L'9') return false;
    long long number = 0;
    // Digits are still consumed once the number reaches 100000000 but no longer added. The largest
    // result is thus 999999999, which fits an int.
    for (; *at >= L'0' && *at <= L'9'; ++at)
        if (number < 100000000) number = number * 10 + (*at - L'0');
    value = static_cast<int>(negative ? -number : number);
    return true;
}

bool read_mark(const wchar_t*& at, wchar_t mark) {
    if (*at != mark) return false;
    ++at;
    return true;
}

}

// "year-month-day hour:minute:second" and nothing after it; read by hand,
// since the call log is parsed at every start.
bool parse_utc_time(const std::wstring& text, std::uint64_t& time) {
    SYSTEMTIME fields{};
    int year, month, day, hour, minute, second;
    const wchar_t* at = text.c_str();
    if (!read_number(at, year) || !read_mark(at, L'-') || !read_number(at, month) || !read_mark(at, L'-') ||
        !read_number(at, day) || !read_number(at, hour) || !read_mark(at, L':') || !read_number(at, minute) ||
        !read_mark(at, L':') || !read_number(at, second) || *at)
        return false;
    fields.wYear = static_cast<WORD>(year);
    fields.wMonth = static_cast<WORD>(month);
    fields.wDay = static_cast<WORD>(day);
    fields.wHour = static_cast<WORD>(hour);
    fields.wMinute = static_cast<WORD>(minute);
    fields.wSecond = static_cast<WORD>(second);
    FILETIME out;
    // The year is tested as an int because the cast to WORD wraps: 67561 would pass as 2025.
    // SystemTimeToFileTime then rejects impossible dates such as 30 February, and time stays
    // untouched on failure.
    if (year < 1601 || year > 30827 || !SystemTimeToFileTime(&fields, &out)) return false;
    time = (static_cast<std::uint64_t>(out.dwHighDateTime) << 32) | out.dwLowDateTime;
    return true;
}

// The counterpart of parse_utc_time; fractions of a second are lost.
std::wstring format_utc_time(std::uint64_t time) {
    const FILETIME in = file_time(time);
    SYSTEMTIME fields{};
    FileTimeToSystemTime(&in, &fields);
    wchar_t text[32];
    swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", fields.wYear, fields.wMonth, fields.wDay, fields.wHour,
             fields.wMinute, fields.wSecond);
    return text;
}

PhoneState PhoneState::load() {
    PhoneState state;
    read_records(file_name, [&](const Fields& r) {
        // Only the word "absent" removes the phone.
        if (r[0] == L"Phone") state.present = field(r, 1) != L"absent";
        if (r[0] != L"Call") return;
        Call call;
        // A call with an unreadable time is skipped and the rest of the log still loads.
        if (!parse_utc_time(std::wstring(field(r, 1)), call.start)) return;
        call.direction = parse_direction(field(r, 2));
        call.number = field(r, 3);
        call.name = field(r, 4);
        state.calls.push_back(std::move(call));
    });
    return state;
}

bool PhoneState::save() const {
    std::vector<Record> records = {{L"# The phone of the simulated device; calls oldest first, times in UTC"},
                                   {L"Phone", present ? L"present" : L"absent"}};
    for (const Call& call : calls)
        records.push_back({L"Call", format_utc_time(call.start), direction_text(call.direction), call.number, call.name});
    return write_records(file_name, records);
}

PhoneResult phone_open_call_log(CallLogHandle* handle) {
    if (!handle) return phone_failed;
    *handle = nullptr;
    PhoneState state;
    {
        // The lock covers the reading of the file alone; the snapshot is built from the copy after
        // it is released.
        StateLock lock;
        state = PhoneState::load();
    }
    if (!state.present) return phone_failed;
    *handle = new CallLogSnapshot{std::move(state.calls), 0};
    return phone_ok;
}

PhoneResult phone_get_call_log_entry(CallLogHandle log, CallLogEntry* entry) {
    if (!log || !entry || entry->size != sizeof(CallLogEntry)) return phone_failed;
    if (log->next >= log->calls.size()) return phone_end;
    // Calls are stored oldest first, so with three of them successive reads take index 2, 1 and 0.
    const PhoneState::Call& call = log->calls[log->calls.size() - 1 - log->next++];
    entry->start = file_time(call.start);
    // A stored call has no duration, so it ends when it starts.
    entry->end = entry->start;
    entry->direction = call.direction;
    // The texts are separate copies that outlive the log handle; an empty one is given as null.
    entry->number = call.number.empty() ? nullptr : allocated(call.number);
    entry->name = call.name.empty() ? nullptr : allocated(call.name);
    return phone_ok;
}

PhoneResult phone_close_call_log(CallLogHandle log) {
    if (!log) return phone_failed;
    delete log;
    return phone_ok;
}

std::wstring call_program_class() { return device_object_name(L"TelvaroCallProgram"); }

}
