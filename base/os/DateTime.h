#pragma once

#include <windef.h>
#include <minwinbase.h>

#include <cstdint>
#include <string>

namespace os {

// One point in time as calendar fields and as 100-nanosecond units since
// 1601-01-01, kept consistent. No zone is attached: the caller knows
// whether a value is UTC or local. Every setter that fails (an impossible
// date or time, a count out of the platform's range) returns false and
// leaves the value as it was.
class DateTime {
public:
    // 1601-01-01 00:00:00.000, a Monday.
    DateTime();
    // Takes year, month, day, hour, minute and second; day of week and
    // milliseconds are computed. An impossible date or time leaves that
    // half at its default.
    explicit DateTime(const SYSTEMTIME& time);

    bool set_date(int year, int month, int day);
    // Keeps the milliseconds.
    bool set_time(int hour, int minute, int second);
    bool set_system_time(const SYSTEMTIME& time);
    bool set_file_time(const FILETIME& time);
    bool set_ticks(std::uint64_t ticks);
    bool add_hours(int hours);

    // The same instant in the platform's local zone, with the zone's rules
    // (daylight saving included) in force at that instant.
    bool utc_to_local();

    const SYSTEMTIME& system_time() const { return system_; }
    FILETIME file_time() const;
    std::uint64_t ticks() const { return ticks_; }

private:
    SYSTEMTIME system_;
    std::uint64_t ticks_;
};

// The user's long date and the time without seconds, in the user's locale.
std::wstring format_date(const DateTime& time);
std::wstring format_time(const DateTime& time);

// UTC minus local time in minutes, as the zone stands now.
int get_time_zone_bias_minutes();

}
