/*
 * Checks os::find_files, the finders that receive its callbacks, and what os::File::Info tells
 * about a path. Recorder turns each callback into a string and answers it through a replaceable
 * function, so that a test can stop the walk at a chosen entry. The Find fixture builds the tree,
 * and its walk() also checks the order of events on each run. Which of two siblings comes first is
 * mostly left open, hence the comparisons by set and count.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <set>

#include "os/File.h"
#include "os/Finder.h"
#include "os/Path.h"
#include "support/TempFolder.h"

namespace {

// Records every callback as "F rel" or "D rel", rel the path below the root.
class Recorder : public os::Finder {
public:
    explicit Recorder(std::wstring root) : root_(std::move(root)) {}

    bool on_file(const std::wstring& path) override { return record(L"F ", path, file_answer); }
    bool on_directory(const std::wstring& path) override { return record(L"D ", path, directory_answer); }

    // Receives the path below the root with its leading backslash, such as "\one\c.skin". True
    // goes on; false ends the directory in which the entry was found.
    std::function<bool(const std::wstring&)> file_answer = [](const std::wstring&) { return true; };
    std::function<bool(const std::wstring&)> directory_answer = [](const std::wstring&) { return true; };
    std::vector<std::wstring> events;

private:
    bool record(const wchar_t* kind, const std::wstring& path, const std::function<bool(const std::wstring&)>& answer) {
        // A path that does not begin with the root is kept whole behind a "?", so it matches no
        // expected event and stands out in the failure text.
        std::wstring relative = path.compare(0, root_.size(), root_) == 0 ? path.substr(root_.size()) : L"?" + path;
        // Stored before the answer is asked, so the entry that stops a directory still appears in
        // the events.
        events.push_back(kind + relative);
        return answer(relative);
    }
    std::wstring root_;
};

// Drops order and duplicates; a test that cares about repeats has to compare the sizes as well.
std::set<std::wstring> as_set(const std::vector<std::wstring>& events) { return {events.begin(), events.end()}; }

// "\one\c.skin" gives "\one", and an entry directly in the root, such as "\a.skin", gives the
// empty string.
std::wstring parent_of(const std::wstring& relative) {
    std::size_t at = relative.find_last_of(L'\\');
    return at == std::wstring::npos ? std::wstring() : relative.substr(0, at);
}

// The separator test keeps "\one" from claiming "\one2\x". A directory is not below itself, as at
// least one character has to follow the separator.
bool is_below(const std::wstring& relative, const std::wstring& directory) {
    return relative.size() > directory.size() + 1 && relative.compare(0, directory.size(), directory) == 0 &&
           relative[directory.size()] == L'\\';
}

// Files of a directory before its sub-directories; each sub-directory's
// whole tree right behind it, before anything else.
void expect_depth_first(const std::vector<std::wstring>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An event holds its kind at index 0 and the path from index 2 on.
        if (events[i][0] != L'D') continue;
        const std::wstring directory = events[i].substr(2);
        // Moves past the unbroken run of entries below this directory. One that turns up after the
        // run means that the walk left the tree and came back to it.
        std::size_t end = i + 1;
        while (end < events.size() && is_below(events[end].substr(2), directory)) ++end;
        for (std::size_t j = end; j < events.size(); ++j) {
            EXPECT_FALSE(is_below(events[j].substr(2), directory)) << events[j] << L" after the tree of " << directory;
        }
        // Looks for files that lie beside this directory and come after it. Behind "D \one", "F
        // \one\c.skin" is fine because its parent is "\one", while "F \a.skin" shares the empty
        // parent and fails.
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            if (events[j][0] == L'F' && parent_of(events[j].substr(2)) == parent_of(directory)) {
                ADD_FAILURE() << events[j] << L" reported after the sub-directory " << directory;
            }
        }
    }
}

class Find : public testing::Test {
protected:
    Find() {
        // Ten files match *.skin and two do not. The directory "dir.skin" matches the file pattern
        // too, to show that it is not taken for a file.
        for (const wchar_t* name : {L"a.skin", L"b.skin", L"note.txt", L"one\\c.skin", L"one\\d.skin",
                                    L"one\\deep\\e.skin", L"one\\deep\\er\\f.skin", L"two\\g.skin", L"two\\h.txt",
                                    L"dir.skin\\i.skin", L"three\\x\\j.skin", L"three\\y\\k.skin"}) {
            folder.write(name, "x");
        }
        // Holds no file, so the loop above cannot bring it about.
        CreateDirectoryW(folder.file(L"empty").c_str(), nullptr);
    }

    // The pattern limits files only. Directories go by the fixed "*", so "empty" and "two" are
    // reported although neither name matches *.skin.
    std::vector<std::wstring> walk(Recorder& recorder, const wchar_t* pattern = L"*.skin", bool recursive = true) {
        EXPECT_TRUE(os::find_files(recorder, root(), pattern, L"*", recursive));
        expect_depth_first(recorder.events);
        return recorder.events;
    }

    std::wstring root() const { return folder.path(); }

    TempFolder folder;
};

TEST_F(Find, WalksTheWholeTreeDepthFirst) {
    Recorder recorder(root());
    auto events = walk(recorder);
    EXPECT_EQ(as_set(events), (std::set<std::wstring>{
                                  L"F \\a.skin", L"F \\b.skin", L"D \\one", L"F \\one\\c.skin", L"F \\one\\d.skin",
                                  L"D \\one\\deep", L"F \\one\\deep\\e.skin", L"D \\one\\deep\\er",
                                  L"F \\one\\deep\\er\\f.skin", L"D \\two", L"F \\two\\g.skin", L"D \\dir.skin",
                                  L"F \\dir.skin\\i.skin", L"D \\three", L"D \\three\\x", L"F \\three\\x\\j.skin",
                                  L"D \\three\\y", L"F \\three\\y\\k.skin", L"D \\empty"}));
    // The set hides repeats; equal sizes prove that each entry was reported once.
    EXPECT_EQ(events.size(), as_set(events).size());
}

TEST_F(Find, WithoutRecursionOnlyTheDirectoryItself) {
    Recorder recorder(root());
    // The sub-directories are still reported, just not entered.
    EXPECT_EQ(as_set(walk(recorder, L"*.skin", false)),
              (std::set<std::wstring>{L"F \\a.skin", L"F \\b.skin", L"D \\one", L"D \\two", L"D \\dir.skin",
                                      L"D \\three", L"D \\empty"}));
}

TEST_F(Find, FalseFromOnFileEndsOnlyThatDirectory) {
    Recorder recorder(root());
    // Only c.skin and d.skin have "\one" as their parent, so whichever comes first is refused.
    // Files precede sub-directories, so the walk never gets as far as "deep".
    recorder.file_answer = [](const std::wstring& path) { return parent_of(path) != L"\\one"; };
    auto events = walk(recorder);
    // One file of "one" and nothing below it; the rest of the tree goes on.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::wstring& e) { return is_below(e.substr(2), L"\\one"); }), 1);
    for (const wchar_t* still : {L"F \\a.skin", L"D \\one", L"D \\two", L"F \\two\\g.skin", L"F \\three\\y\\k.skin"}) {
        EXPECT_EQ(std::count(events.begin(), events.end(), still), 1) << still;
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), L"D \\one\\deep"), 0);
}

TEST_F(Find, FalseFromOnDirectoryEndsOnlyThatDirectory) {
    Recorder recorder(root());
    // "\three" itself has the empty parent and is entered; the first of "x" and "y" then gets the
    // refusal.
    recorder.directory_answer = [](const std::wstring& path) { return parent_of(path) != L"\\three"; };
    auto events = walk(recorder);
    // The first sub-directory of "three" is reported and not entered, the second not at all.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::wstring& e) { return is_below(e.substr(2), L"\\three"); }), 1);
    for (const wchar_t* still : {L"D \\three", L"F \\one\\deep\\er\\f.skin", L"F \\two\\g.skin", L"F \\dir.skin\\i.skin"}) {
        EXPECT_EQ(std::count(events.begin(), events.end(), still), 1) << still;
    }
}

TEST_F(Find, FalseAtTheTopEndsTheWalk) {
    Recorder recorder(root());
    // The root's own files come before its directories, so the single event is a.skin or b.skin.
    recorder.file_answer = [](const std::wstring&) { return false; };
    auto events = walk(recorder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].substr(0, 2), L"F ");
    EXPECT_EQ(parent_of(events[0].substr(2)), L"");
}

TEST_F(Find, PathsKeepTheDirectoryAsGiven) {
    // Macros stay unexpanded in the reported paths.
    FileFinder finder;
    os::find_files(finder, L"%app_path%", L"test_os.exe", L"no such folder", false);
    EXPECT_EQ(finder.paths(), std::vector<std::wstring>{L"%app_path%\\test_os.exe"});

    // A trailing separator is not doubled, and forward ones stay.
    FileFinder slashed;
    // The closing "/" gives way to the joining backslash while the inner one is kept: "/two/"
    // leads to "/two\g.skin".
    std::wstring forward = root() + L"/two/";
    os::find_files(slashed, forward, L"*", L"*", true);
    EXPECT_EQ(slashed.paths(), (std::vector<std::wstring>{root() + L"/two\\g.skin", root() + L"/two\\h.txt"}));

    // No directory: the patterns alone, relative to the current folder.
    wchar_t current[MAX_PATH];
    // The current folder belongs to the whole process, so it is saved here and put back right
    // after the search. Left in place, it would affect later tests and keep Windows from removing
    // the temporary folder.
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.file(L"two").c_str()));
    FileFinder bare;
    os::find_files(bare, L"", L"*.skin", L"*", false);
    SetCurrentDirectoryW(current);
    EXPECT_EQ(bare.paths(), std::vector<std::wstring>{L"g.skin"});
}

TEST_F(Find, NothingForAMissingDirectoryOrNoMatch) {
    FileFinder missing;
    // A directory that does not exist counts as an empty result, not as a failure.
    EXPECT_TRUE(os::find_files(missing, folder.file(L"missing"), L"*", L"*", true));
    EXPECT_TRUE(missing.paths().empty());
    Recorder recorder(root());
    // Windows lists "." and ".." for the pattern "*", so an empty record also shows that they are
    // filtered out.
    EXPECT_TRUE(os::find_files(recorder, folder.file(L"empty"), L"*", L"*", true));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(Find, FileFinderCollectsFilesOnly) {
    FileFinder finder;
    os::find_files(finder, root(), L"*.skin", L"*", true);
    EXPECT_EQ(finder.paths().size(), 10u);
    for (const std::wstring& path : finder.paths()) EXPECT_EQ(os::path_extension(path), L"skin") << path;
    // begin() and end() come from two separate calls, so paths() has to return a reference to one
    // and the same vector.
    EXPECT_EQ(std::count(finder.paths().begin(), finder.paths().end(), folder.file(L"dir.skin")), 0);
}

TEST_F(Find, InfoOfPaths) {
    folder.write(L"sized.bin", std::string(1234, 'x'));
    // The size is compared for files only. Both forms of trailing separator are accepted after a
    // directory, and Info::path keeps the text as given, macros included.
    const struct {
        std::wstring path;
        bool found;
        bool directory;
        std::uint32_t size;
    } cases[] = {
        {folder.file(L"sized.bin"), true, false, 1234},
        {folder.file(L"one"), true, true, 0},
        {folder.file(L"one\\"), true, true, 0},
        {folder.file(L"one/"), true, true, 0},
        {L"%app_full_name%", true, false, static_cast<std::uint32_t>(os::File::Info(os::get_module_file_name()).size)},
        {L"%app_path%/", true, true, 0},
        {folder.file(L"missing.bin"), false, false, 0},
        {folder.file(L"missing\\x.bin"), false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        os::File::Info info(c.path);
        EXPECT_EQ(info.path, c.path);
        EXPECT_EQ(info.attributes != os::File::Info::not_found, c.found);
        EXPECT_EQ(info.is_directory(), c.directory);
        if (!c.directory) {
            EXPECT_EQ(info.size, c.size);
        }
        if (c.found) {
            EXPECT_GT(info.last_write_time.ticks(), 0u);
        } else {
            // A missing name in an existing folder and a missing folder give different codes, and
            // the last two rows cover both.
            EXPECT_TRUE(info.last_error == ERROR_FILE_NOT_FOUND || info.last_error == ERROR_PATH_NOT_FOUND)
                << info.last_error;
            EXPECT_EQ(info.creation_time.ticks(), 0u);
            EXPECT_EQ(info.last_write_time.ticks(), 0u);
        }
    }
    // The expected size of this row came from Info as well, so two zeros would have agreed; this
    // rules that out.
    EXPECT_GT(os::File::Info(L"%app_full_name%").size, 0u);
}

// A winter and a summer time stamp, each turned local with its own day's rules.
TEST(LocalTime, FileTimesFollowTheRulesOfTheirDay) {
    TempFolder folder;
    const struct {
        const wchar_t* zone;
        const char* january;
        const char* july;
    } zones[] = {
        {L"UTC", "01-15 12:00", "07-15 12:00"},
        {L"Asia/Kolkata", "01-15 17:30", "07-15 17:30"},
        {L"Europe/Berlin", "01-15 13:00", "07-15 14:00"},
    };
    wchar_t zone[64] = {};
    GetEnvironmentVariableW(L"TZ", zone, 64);
    // The std::wstring makes this a comparison of text; two wchar_t pointers would be compared by
    // address.
    auto zone_case = std::find_if(std::begin(zones), std::end(zones), [&](const auto& z) { return z.zone == std::wstring(zone); });
    ASSERT_NE(zone_case, std::end(zones)) << "no cases for this zone";

    // Stamps a new file with noon UTC on the 15th of the month and returns the write time that
    // Info reports. In Berlin that is 13:00 in January and 14:00 in July, so applying today's
    // offset to both would miss one of them.
    auto stamp = [&](const wchar_t* name, WORD month) {
        folder.write(name, "x");
        SYSTEMTIME utc = {2020, month, 0, 15, 12, 0, 0, 0};
        FILETIME time;
        SystemTimeToFileTime(&utc, &time);
        HANDLE file = CreateFileW(folder.file(name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // Sets creation and write time and leaves the access time alone. Info is built after the
        // handle is closed.
        SetFileTime(file, &time, nullptr, &time);
        CloseHandle(file);
        os::File::Info info(folder.file(name));
        const SYSTEMTIME& created = info.creation_time.system_time();
        const SYSTEMTIME& written = info.last_write_time.system_time();
        EXPECT_EQ(created.wHour, written.wHour);
        char text[32];
        std::snprintf(text, sizeof text, "%02u-%02u %02u:%02u", written.wMonth, written.wDay, written.wHour, written.wMinute);
        return std::string(text);
    };
    EXPECT_EQ(stamp(L"winter", 1), zone_case->january);
    EXPECT_EQ(stamp(L"summer", 7), zone_case->july);
}

}
