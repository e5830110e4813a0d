#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include "os/Launch.h"
#include "support/SimulatedDevice.h"

namespace {

device::Profile with_os(unsigned os_major) {
    device::Profile profile;
    profile.os_major = os_major;
    return profile;
}

using Lines = std::vector<std::wstring>;

// The program files of the running processes of that name.
std::vector<std::wstring> running_programs(const std::wstring& name) {
    std::vector<std::wstring> paths;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size of the structure is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name.c_str()) != 0) continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;  // ended in the meantime
        wchar_t path[MAX_PATH] = {};
        // Goes in as the room in the buffer and comes back as the number of characters written
        // without the terminator, which is why the string is built from it.
        DWORD length = MAX_PATH;
        if (QueryFullProcessImageNameW(process, 0, path, &length)) paths.emplace_back(path, length);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return paths;
}

// Waits until every program this process started has ended, or the time
// is up: a stand-in writes the journal before it ends.
void wait_for_started_programs(DWORD timeout_ms = 10000) {
    // All handles are collected before the first wait, so the children share one time limit
    // instead of getting the full time each.
    std::vector<HANDLE> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != GetCurrentProcessId()) continue;
        if (HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID)) children.push_back(child);
    }
    CloseHandle(snapshot);
    const DWORD start = GetTickCount();
    for (HANDLE child : children) {
        // The unsigned difference stays right when the tick count wraps. With a limit of 10000 and
        // 4000 gone, the next child gets 6000; once the limit is passed a child gets 0, which
        // merely looks whether it has ended, and its handle is still closed.
        const DWORD elapsed = GetTickCount() - start;
        WaitForSingleObject(child, elapsed < timeout_ms ? timeout_ms - elapsed : 0);
        CloseHandle(child);
    }
}

// The arguments a program gets from the command line behind its own name,
// split the way the platform does.
std::vector<std::wstring> split_arguments(const std::wstring& arguments) {
    int count = 0;
    // The platform reads the first word by the simpler rules for a program name, so a made-up one
    // goes in front and the loop starts at 1. The list and its strings are one block, released by
    // a single LocalFree.
    LPWSTR* list = CommandLineToArgvW((L"program " + arguments).c_str(), &count);
    std::vector<std::wstring> split;
    for (int i = 1; list && i < count; ++i) split.emplace_back(list[i]);
    LocalFree(list);
    return split;
}

}

TEST(LaunchMail, StartsTheMessagingProgramOfTheOsVersion) {
    const struct { unsigned os_major; const wchar_t* program; } cases[] = {
        {2, L"pmail.exe"}, {3, L"Tmail.exe"}, {5, L"Tmail.exe"},
    };
    for (const auto& c : cases) {
        SimulatedDevice device(with_os(c.os_major));
        device.install_stand_ins();
        os::launch_mail(L"-to \"a@example.org\" -subject \"x y\"");
        EXPECT_EQ(SimulatedDevice::wait_for_journal(1),
                  Lines{std::wstring(L"start \\Windows\\") + c.program + L" -to \"a@example.org\" -subject \"x y\""})
            << c.os_major;
    }
}

// Characters outside the dialable set are dropped, not replaced: in the third case the quotes and
// letters go while the space, hyphen and space stay, giving "12 - ". A number therefore cannot
// close the quotes around it. Lower case p and w pass, upper case P and W do not.
TEST(LaunchSms, PassesOnlyTheDialableCharactersOfTheNumber) {
    const struct { const wchar_t* number; const wchar_t* passed; } cases[] = {
        {L"+49 (30) 123-456", L"+49 (30) 123-456"},
        {L"*31#p12w3", L"*31#p12w3"},
        {L"12\" -attach \"x", L"12 - "},
        {L"555\r\n0100\t", L"5550100"},
        {L"Office: 0800 PW", L" 0800 "},
        {L"", L""},
    };
    SimulatedDevice device;
    device.install_stand_ins();
    Lines expected;
    for (const auto& c : cases) {
        os::launch_sms(c.number);
        expected.push_back(std::wstring(L"start \\Windows\\Tmail.exe -service \"SMS\" -to \"") + c.passed + L"\"");
        // One at a time, so that the journal keeps their order.
        EXPECT_EQ(SimulatedDevice::wait_for_journal(expected.size()), expected) << c.number;
    }
}

// Quotes and control characters are dropped, then backslashes at the end are doubled, as a single
// one would escape the closing quote. The order matters: in the address ending in a backslash and
// a quote, the backslash comes last only once the quote is gone. Backslashes further inside stay
// as they are.
TEST(OpenUrl, HandsTheBrowserTheAddressAsOneQuotedParameter) {
    const struct { const wchar_t* address; const wchar_t* passed; const wchar_t* argument; } cases[] = {
        {L"http://example.org/a?b=c d", L"\"http://example.org/a?b=c d\"", L"http://example.org/a?b=c d"},
        {L"http://example.org/\" -new \"evil", L"\"http://example.org/ -new evil\"", L"http://example.org/ -new evil"},
        {L"www.example.org\r\n\x7f\x85", L"\"www.example.org\"", L"www.example.org"},
        {L"http://x/\\", L"\"http://x/\\\\\"", L"http://x/\\"},
        {L"http://x/\\\\\" -new", L"\"http://x/\\\\ -new\"", L"http://x/\\\\ -new"},
        {L"file:\\\\host\\share\\\\", L"\"file:\\\\host\\share\\\\\\\\\"", L"file:\\\\host\\share\\\\"},
        {L"http://x/\\\"", L"\"http://x/\\\\\"", L"http://x/\\"},
        {L"", L"\"\"", L""},
    };
    SimulatedDevice device;
    device.install_stand_ins();
    Lines expected;
    const std::wstring start = L"start \\Windows\\iexplore.exe ";
    for (const auto& c : cases) {
        os::open_url(c.address);
        expected.push_back(start + c.passed);
        const Lines journal = SimulatedDevice::wait_for_journal(expected.size());
        EXPECT_EQ(journal, expected) << c.address;
        // The size has to be right before back() is used, which is undefined on an empty journal.
        ASSERT_EQ(journal.size(), expected.size());
        ASSERT_EQ(journal.back().compare(0, start.size(), start), 0) << journal.back();
        // Splitting the line again shows that the browser gets exactly one argument, whatever
        // spaces the address holds.
        EXPECT_EQ(split_arguments(journal.back().substr(start.size())), Lines{c.argument}) << c.address;
    }
}

TEST(Launch, AProgramMissingFromTheDeviceStartsNothing) {
    SimulatedDevice device;
    os::launch_mail(L"-to x");
    os::launch_sms(L"123");
    os::open_url(L"http://example.org/");
    // A program started by mistake may write its line late, so the empty journal means something
    // only after this wait.
    wait_for_started_programs();
    EXPECT_TRUE(device::read_journal().empty());
    // Finding this very program proves the helper works; with an empty list the loop below would
    // pass without checking anything.
    ASSERT_FALSE(running_programs(L"test_os.exe").empty()) << "the process list can be read";
    // Stand-ins of other tests may still run, each from a device of its own.
    for (const std::wstring& browser : running_programs(L"iexplore.exe")) {
        EXPECT_NE(browser.find(L"\\telvaro-test-"), std::wstring::npos) << "the desktop's browser runs: " << browser;
    }
}

TEST(OsVersion, FiveOrLaterAboveMajorVersionFour) {
    const struct { unsigned os_major; bool five_or_later; } cases[] = {{2, false}, {4, false}, {5, true}, {6, true}};
    for (const auto& c : cases) {
        SimulatedDevice device(with_os(c.os_major));
        EXPECT_EQ(os::is_os_version_5_or_later(), c.five_or_later) << c.os_major;
    }
}
