#include "os/DateTime.h"

#include <windows.h>

#include <vector>

namespace os {

namespace {

const std::int64_t ticks_per_hour = 36000000000LL;

FILETIME to_file_time(std::uint64_t ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

std::uint64_t to_ticks(const FILETIME& time) {
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Calendar fields with day of week and milliseconds from the count.
bool to_system_time(std::uint64_t ticks, SYSTEMTIME& system) {
    FILETIME time = to_file_time(ticks);
    return FileTimeToSystemTime(&time, &system) != FALSE;
}

template <class Format>
std::wstring format_with(Format format, DWORD flags, const SYSTEMTIME& time) {
    int length = format(LOCALE_USER_DEFAULT, flags, &time, nullptr, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length));
    length = format(LOCALE_USER_DEFAULT, flags, &time, nullptr, buffer.data(), length);
    if (length <= 0) return std::wstring();
    return std::wstring(buffer.data(), static_cast<std::size_t>(length - 1));
}

}

DateTime::DateTime() : system_(), ticks_(0) { to_system_time(0, system_); }

DateTime::DateTime(const SYSTEMTIME& time) : DateTime() {
    set_date(time.wYear, time.wMonth, time.wDay);
    set_time(time.wHour, time.wMinute, time.wSecond);
}

bool DateTime::set_date(int year, int month, int day) {
    SYSTEMTIME time = system_;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    if (year != time.wYear || month != time.wMonth || day != time.wDay) return false;
    return set_system_time(time);
}

bool DateTime::set_time(int hour, int minute, int second) {
    SYSTEMTIME time = system_;
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    if (hour != time.wHour || minute != time.wMinute || second != time.wSecond) return false;
    return set_system_time(time);
}

bool DateTime::set_system_time(const SYSTEMTIME& time) {
    FILETIME file;
    SYSTEMTIME back;
    if (!SystemTimeToFileTime(&time, &file) || !to_system_time(to_ticks(file), back)) return false;
    // Some converters roll 29 February of a common year over into March.
    if (back.wYear != time.wYear || back.wMonth != time.wMonth || back.wDay != time.wDay ||
        back.wHour != time.wHour || back.wMinute != time.wMinute || back.wSecond != time.wSecond ||
        back.wMilliseconds != time.wMilliseconds) {
        return false;
    }
    system_ = back;
    ticks_ = to_ticks(file);
    return true;
}

bool DateTime::set_file_time(const FILETIME& time) { return set_ticks(to_ticks(time)); }

bool DateTime::set_ticks(std::uint64_t ticks) {
    SYSTEMTIME system;
    if (!to_system_time(ticks, system)) return false;
    system_ = system;
    ticks_ = ticks;
    return true;
}

bool DateTime::add_hours(int hours) {
    std::int64_t delta = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(hours), ticks_per_hour, &delta)) return false;
    if (delta < 0 && static_cast<std::uint64_t>(-delta) > ticks_) return false;
    return set_ticks(ticks_ + static_cast<std::uint64_t>(delta));
}

bool DateTime::utc_to_local() {
    SYSTEMTIME local;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &system_, &local)) return false;
    return set_system_time(local);
}

FILETIME DateTime::file_time() const { return to_file_time(ticks_); }

std::wstring format_date(const DateTime& time) { return format_with(GetDateFormatW, DATE_LONGDATE, time.system_time()); }

std::wstring format_time(const DateTime& time) {
    return format_with(GetTimeFormatW, TIME_NOSECONDS, time.system_time());
}

int get_time_zone_bias_minutes() {
    TIME_ZONE_INFORMATION zone;
    switch (GetTimeZoneInformation(&zone)) {
    case TIME_ZONE_ID_STANDARD: return static_cast<int>(zone.Bias + zone.StandardBias);
    case TIME_ZONE_ID_DAYLIGHT: return static_cast<int>(zone.Bias + zone.DaylightBias);
    case TIME_ZONE_ID_INVALID: return 0;
    default: return static_cast<int>(zone.Bias);
    }
}

}
