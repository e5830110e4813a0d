/*
 * Checks os::DateTime and the free functions around it against fixed calendar strings. A test
 * usually builds a value with at(), applies one operation and compares the outcome as text through
 * text_of(), often together with the raw tick count, so that calendar fields and count must
 * describe the same moment. The LocalTime tests pick their expectations by the zone name in the TZ
 * environment variable and fail when no row exists for it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "os/DateTime.h"

namespace {

// "2006-12-21 03:05:09.000 4" (the last field the day of week).
std::string text_of(const os::DateTime& time) {
    const SYSTEMTIME& s = time.system_time();
    char buffer[64];
    // Prints the stored fields as they are, so a stale day of week or a leftover millisecond shows
    // up in the comparison.
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u %u", s.wYear, s.wMonth, s.wDay, s.wHour,
                  s.wMinute, s.wSecond, s.wMilliseconds, s.wDayOfWeek);
    return buffer;
}

// Neither setter takes milliseconds, so they keep the zero of a default DateTime. A refused date
// or time is recorded as a failure of the calling test, but the value is still returned.
os::DateTime at(int year, int month, int day, int hour, int minute, int second = 0) {
    os::DateTime time;
    EXPECT_TRUE(time.set_date(year, month, day));
    EXPECT_TRUE(time.set_time(hour, minute, second));
    return time;
}

// 100-ns units at 1970-01-01 and per second.
const std::uint64_t unix_epoch = 116444736000000000ULL;
const std::uint64_t second = 10000000ULL;

TEST(DateTime, DefaultIsTheStartOfTheCount) {
    os::DateTime time;
    EXPECT_EQ(text_of(time), "1601-01-01 00:00:00.000 1");
    EXPECT_EQ(time.ticks(), 0u);
    EXPECT_EQ(time.file_time().dwLowDateTime, 0u);
    EXPECT_EQ(time.file_time().dwHighDateTime, 0u);
}

TEST(DateTime, CalendarAndCountAgree) {
    os::DateTime time = at(2006, 12, 21, 3, 5, 9);
    EXPECT_EQ(text_of(time), "2006-12-21 03:05:09.000 4");
    // 1166659200 is midnight of 2006-12-21 in Unix seconds (13503 days of 86400), and 03:05:09
    // adds another 11109 seconds.
    EXPECT_EQ(time.ticks(), unix_epoch + 1166659200ULL * second + (3 * 3600 + 5 * 60 + 9) * second);
    FILETIME file = time.file_time();
    // The high half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
    // is undefined.
    EXPECT_EQ((static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime, time.ticks());

    os::DateTime copy;
    ASSERT_TRUE(copy.set_file_time(file));
    EXPECT_EQ(text_of(copy), text_of(time));
    // 1234 ms are 12340000 units of 100 ns, which carries 09.000 over to 10.234.
    ASSERT_TRUE(copy.set_ticks(time.ticks() + 1234 * 10000));
    EXPECT_EQ(text_of(copy), "2006-12-21 03:05:10.234 4");
    // set_time replaces hour, minute and second only: the date and the 234 ms stay.
    ASSERT_TRUE(copy.set_time(4, 0, 0));
    EXPECT_EQ(text_of(copy), "2006-12-21 04:00:00.234 4");

    // Day of week and milliseconds given to the constructor are not taken.
    SYSTEMTIME given = {2004, 2, 6, 29, 13, 14, 15, 999};
    // SYSTEMTIME lists the day of week before the day, so the 6 is a Saturday. 29 February 2004
    // was a Sunday, hence the 0 in the text.
    EXPECT_EQ(text_of(os::DateTime(given)), "2004-02-29 13:14:15.000 0");
}

TEST(DateTime, ImpossibleValuesFailAndChangeNothing) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, so a new case must take
        // everything it needs from its argument.
        bool (*apply)(os::DateTime&);
    };
    const Case cases[] = {
        {"29 February of a common year", [](os::DateTime& t) { return t.set_date(2006, 2, 29); }},
        {"month 13", [](os::DateTime& t) { return t.set_date(2006, 13, 1); }},
        {"month 0", [](os::DateTime& t) { return t.set_date(2006, 0, 1); }},
        {"day 0", [](os::DateTime& t) { return t.set_date(2006, 1, 0); }},
        {"31 April", [](os::DateTime& t) { return t.set_date(2006, 4, 31); }},
        {"before 1601", [](os::DateTime& t) { return t.set_date(1600, 12, 31); }},
        {"year beyond 16 bits", [](os::DateTime& t) { return t.set_date(65536 + 2006, 1, 1); }},
        {"negative day", [](os::DateTime& t) { return t.set_date(2006, 1, -1); }},
        {"hour 24", [](os::DateTime& t) { return t.set_time(24, 0, 0); }},
        {"minute 60", [](os::DateTime& t) { return t.set_time(1, 60, 0); }},
        {"second 60", [](os::DateTime& t) { return t.set_time(1, 0, 60); }},
        {"negative hour", [](os::DateTime& t) { return t.set_time(-1, 0, 0); }},
        {"system time of 30 February",
         [](os::DateTime& t) {
             // The third field is the day of week and the fourth the day, which makes this 30
             // February.
             SYSTEMTIME s = {2008, 2, 0, 30, 0, 0, 0, 0};
             return t.set_system_time(s);
         }},
        {"milliseconds 1000",
         [](os::DateTime& t) {
             SYSTEMTIME s = {2008, 2, 0, 1, 0, 0, 0, 1000};
             return t.set_system_time(s);
         }},
        {"file time beyond the calendar",
         [](os::DateTime& t) {
             // The low half comes first, so this count is 2^63, just past the largest one that
             // Win32 converts to calendar fields.
             FILETIME f = {0, 0x80000000u};
             return t.set_file_time(f);
         }},
        {"hours beyond the calendar", [](os::DateTime& t) { return t.add_hours(0x7fffffff); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh leap day. Text and ticks are both compared afterwards, so
        // a setter that stores some fields before it refuses the rest is caught in either form.
        os::DateTime time = at(2008, 2, 29, 12, 34, 56);
        const std::uint64_t ticks = time.ticks();
        EXPECT_FALSE(c.apply(time));
        EXPECT_EQ(text_of(time), "2008-02-29 12:34:56.000 5");
        EXPECT_EQ(time.ticks(), ticks);
    }
}

TEST(DateTime, AddHours) {
    // The rows cross a day, a month's end and a year. 1999 has 365 days, so 366 days back from
    // 2000-01-01 is 1998-12-31; 1000000 hours are 41666 days and 16 hours.
    const struct {
        os::DateTime start;
        int hours;
        const char* expected;
    } cases[] = {
        {at(2006, 12, 21, 3, 0), -5, "2006-12-20 22:00:00.000 3"},
        {at(2006, 12, 21, 23, 30), 2, "2006-12-22 01:30:00.000 5"},
        {at(2008, 2, 28, 23, 0), 1, "2008-02-29 00:00:00.000 5"},
        {at(2000, 1, 1, 0, 0), -24 * 366, "1998-12-31 00:00:00.000 4"},
        {at(2000, 1, 1, 0, 0), 1000000, "2114-01-29 16:00:00.000 1"},
        {os::DateTime(), 0, "1601-01-01 00:00:00.000 1"},
    };
    // Copies each row, since the table is const and add_hours changes the value in place.
    for (auto c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_TRUE(c.start.add_hours(c.hours));
        EXPECT_EQ(text_of(c.start), c.expected);
    }
    os::DateTime start;
    // The count is unsigned and starts at 0, so an hour before the start has to be refused rather
    // than wrap to a huge value.
    EXPECT_FALSE(start.add_hours(-1));
    EXPECT_EQ(start.ticks(), 0u);
}

// The test locale is en-US; the texts are the user's long date and the
// time without seconds.
TEST(DateTime, Texts) {
    // The 23:59:59 row shows that seconds are cut off and not rounded up to midnight; the noon and
    // midnight rows tell 12 PM from 12 AM.
    const struct {
        os::DateTime time;
        const wchar_t* date;
        const wchar_t* time_text;
    } cases[] = {
        {os::DateTime(), L"Monday, January 1, 1601", L"12:00 AM"},
        {at(2006, 12, 21, 3, 5, 9), L"Thursday, December 21, 2006", L"3:05 AM"},
        {at(2024, 2, 29, 23, 59, 59), L"Thursday, February 29, 2024", L"11:59 PM"},
        {at(2010, 7, 4, 12, 0), L"Sunday, July 4, 2010", L"12:00 PM"},
    };
    wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
    // Stops here under any other locale, as the texts below would then differ for reasons
    // unrelated to the formatting.
    ASSERT_STREQ(locale, L"en-US");
    for (const auto& c : cases) {
        EXPECT_EQ(os::format_date(c.time), c.date);
        EXPECT_EQ(os::format_time(c.time), c.time_text);
    }
}

// These run once for every zone the test list names (TELVARO_TZ).
std::wstring zone() {
    wchar_t name[64] = {};
    GetEnvironmentVariableW(L"TZ", name, 64);
    return name;
}

TEST(LocalTime, EachTimeTakesTheRulesInForceAtThatTime) {
    struct Case {
        const wchar_t* zone;
        os::DateTime utc;
        const char* local;
    };
    // The Berlin rows sit on both sides of the 2020 changes, each at 01:00 UTC. In March 01:59 is
    // followed by 03:00; in October 02:59 is followed by 02:00, so the hour from 2 to 3 occurs
    // twice.
    const Case cases[] = {
        {L"UTC", at(2020, 1, 15, 12, 0), "2020-01-15 12:00:00.000 3"},
        {L"UTC", at(2020, 7, 15, 12, 0), "2020-07-15 12:00:00.000 3"},
        {L"Asia/Kolkata", at(2020, 1, 15, 12, 0), "2020-01-15 17:30:00.000 3"},
        {L"Asia/Kolkata", at(2020, 7, 15, 20, 45), "2020-07-16 02:15:00.000 4"},
        {L"Europe/Berlin", at(2020, 1, 15, 12, 0), "2020-01-15 13:00:00.000 3"},
        {L"Europe/Berlin", at(2020, 7, 15, 12, 0), "2020-07-15 14:00:00.000 3"},
        {L"Europe/Berlin", at(2020, 3, 29, 0, 59), "2020-03-29 01:59:00.000 0"},
        {L"Europe/Berlin", at(2020, 3, 29, 1, 0), "2020-03-29 03:00:00.000 0"},
        {L"Europe/Berlin", at(2020, 10, 25, 0, 59), "2020-10-25 02:59:00.000 0"},
        {L"Europe/Berlin", at(2020, 10, 25, 1, 0), "2020-10-25 02:00:00.000 0"},
    };
    // Counts the rows that were used, so that a zone without rows fails instead of passing with
    // nothing checked.
    int checked = 0;
    for (Case c : cases) {
        if (zone() != c.zone) continue;
        SCOPED_TRACE(c.local);
        EXPECT_TRUE(c.utc.utc_to_local());
        EXPECT_EQ(text_of(c.utc), c.local);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no cases for this zone";
}

TEST(LocalTime, BiasIsUtcMinusLocalInWholeMinutes) {
    const struct {
        const wchar_t* zone;
        int standard;
        int daylight;
    } zones[] = {{L"UTC", 0, 0}, {L"Asia/Kolkata", -330, -330}, {L"Europe/Berlin", -60, -120}};
    SYSTEMTIME now_utc;
    GetSystemTime(&now_utc);
    now_utc.wSecond = now_utc.wMilliseconds = 0;
    os::DateTime now(now_utc);
    // Both values come from one reading of the clock, which leaves the zone offset as their only
    // difference.
    os::DateTime local = now;
    ASSERT_TRUE(local.utc_to_local());
    const int bias = os::get_time_zone_bias_minutes();
    // East of UTC local is larger and the unsigned difference wraps; the cast turns it into a
    // negative number. The divisor is cast too, or the division would be unsigned again. Kolkata,
    // 330 minutes ahead, gives -330.
    EXPECT_EQ(bias, static_cast<std::int64_t>(now.ticks() - local.ticks()) / static_cast<std::int64_t>(60 * second));
    bool known = false;
    for (const auto& z : zones) {
        if (zone() != z.zone) continue;
        known = true;
        // The test runs on today's date, so either the winter or the summer value may apply.
        EXPECT_TRUE(bias == z.standard || bias == z.daylight) << bias;
    }
    EXPECT_TRUE(known) << "no cases for this zone";
}

}
