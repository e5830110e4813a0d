/*
 * Checks the path functions against tables of inputs and expected results: macro expansion, taking
 * paths apart, joining, comparing and changing case. Expected program paths come straight from
 * Windows through the two helpers, so they do not depend on the code under test. Comparison builds
 * on the other rules, as it expands macros, unifies separators and lowers the case before it
 * compares.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include "os/Path.h"

namespace {

// The returned count leaves out the terminator and gives the string its length.
std::wstring program() {
    wchar_t buffer[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::wstring(buffer, n);
}

// Cuts before the last backslash, so the folder has no separator at its end and the tables add
// their own.
std::wstring program_directory() { return program().substr(0, program().find_last_of(L'\\')); }

// A macro is replaced at the very start of the path, in lower case and with both percent signs;
// anything else stays as text. In "%windows%%app_path%" the second macro is no longer at the start
// and is kept. Forward slashes become backslashes either way.
TEST(Path, ExpandsMacrosOnlyAtTheStartAndWithTheirCase) {
    const std::wstring windows = os::get_special_folder(CSIDL_WINDOWS);
    ASSERT_FALSE(windows.empty());
    // Ties the test to a machine whose Windows folder is C:\Windows.
    EXPECT_EQ(os::to_lower(windows), L"c:\\windows");
    const struct {
        std::wstring path;
        std::wstring expanded;
    } cases[] = {
        {L"%app_path%/skins/default/Default.skin", program_directory() + L"\\skins\\default\\Default.skin"},
        {L"%app_full_name%.txt", program() + L".txt"},
        {L"%app_name%", L"test_os.exe"},
        {L"%app_path%", program_directory()},
        {L"%windows%/x", windows + L"\\x"},
        {L"%my_documents%", os::get_special_folder(CSIDL_PERSONAL)},
        {L"%startup%", os::get_special_folder(CSIDL_STARTUP)},
        {L"%programs%", os::get_special_folder(CSIDL_PROGRAMS)},
        {L"%start_menu%", os::get_special_folder(CSIDL_STARTMENU)},
        {L"%program_files%\\a", os::get_special_folder(CSIDL_PROGRAM_FILES) + L"\\a"},
        {L"x/y\\z", L"x\\y\\z"},
        {L"a%app_path%/b", L"a%app_path%\\b"},
        {L"/%app_path%", L"\\%app_path%"},
        {L"%APP_PATH%/x", L"%APP_PATH%\\x"},
        {L"%app_path", L"%app_path"},
        {L"%windows%%app_path%", windows + L"%app_path%"},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(os::expand_path(c.path), c.expanded) << c.path;
        EXPECT_EQ(os::path_expand(c.path), c.expanded) << c.path;
    }
    // Each shell folder is an existing folder or nothing.
    for (const wchar_t* macro : {L"%my_documents%", L"%windows%", L"%startup%", L"%programs%", L"%start_menu%",
                                 L"%program_files%"}) {
        std::wstring folder = os::expand_path(macro);
        DWORD attributes = GetFileAttributesW(folder.c_str());
        // A folder the system does not have may come back empty, and then its attributes say
        // nothing.
        EXPECT_TRUE(folder.empty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)))
            << macro << L" " << folder;
    }
    EXPECT_EQ(os::get_module_file_name(), program());
    EXPECT_EQ(os::get_special_folder(-12345), L"");
}

// The directory keeps its separator, so directory and file name together give the path again. The
// extension position counts from the start of the whole path: in "a\b/c.txt" the dot is at 5. A
// dot in a folder name does not count and gives -1, whereas "a/b." has a dot at 3 with an empty
// extension behind it.
TEST(Path, StringParts) {
    const struct {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* file_name;
        int extension_pos;
        const wchar_t* extension;
        const wchar_t* without_extension;
        const wchar_t* base_name;
    } cases[] = {
        {L"a\\b/c.txt", L"a\\b/", L"c.txt", 5, L"txt", L"a\\b/c", L"c"},
        {L"c.txt", L"", L"c.txt", 1, L"txt", L"c", L"c"},
        {L"x.y\\z", L"x.y\\", L"z", -1, L"", L"x.y\\z", L"z"},
        {L"x.y/z", L"x.y/", L"z", -1, L"", L"x.y/z", L"z"},
        {L"c.tar.gz", L"", L"c.tar.gz", 5, L"gz", L"c.tar", L"c.tar"},
        {L"dir/", L"dir/", L"", -1, L"", L"dir/", L""},
        {L".profile", L"", L".profile", 0, L"profile", L"", L""},
        {L"a/b.", L"a/", L"b.", 3, L"", L"a/b", L"b"},
        {L"", L"", L"", -1, L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(os::path_directory(c.path), c.directory);
        EXPECT_EQ(os::path_file_name(c.path), c.file_name);
        EXPECT_EQ(os::path_extension_pos(c.path), c.extension_pos);
        EXPECT_EQ(os::path_extension(c.path), c.extension);
        EXPECT_EQ(os::path_remove_extension(c.path), c.without_extension);
        EXPECT_EQ(os::path_base_name(c.path), c.base_name);
    }
}

// One separator at most is taken off, so two at the end leave one. Combining puts a backslash in
// place of the directory's last separator, adds none after an empty directory and leaves the
// separators inside both parts alone.
TEST(Path, SeparatorsAndCombining) {
    const std::pair<const wchar_t*, const wchar_t*> trailing[] = {
        {L"dir\\", L"dir"}, {L"dir/", L"dir"}, {L"dir\\\\", L"dir\\"}, {L"dir", L"dir"}, {L"", L""}, {L"/", L""},
    };
    for (const auto& [path, expected] : trailing) EXPECT_EQ(os::path_remove_trailing_separator(path), expected) << path;

    const struct {
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* combined;
    } combine[] = {
        {L"dir\\", L"f", L"dir\\f"}, {L"dir/", L"f", L"dir\\f"}, {L"dir", L"f", L"dir\\f"},
        {L"", L"f", L"f"},           {L"a/b", L"c/d", L"a/b\\c/d"},
    };
    for (const auto& c : combine) EXPECT_EQ(os::path_combine(c.directory, c.name), c.combined) << c.directory;
    EXPECT_EQ(os::path_append_char(L"ab", L'c'), L"abc");
}

// Since a single trailing separator is dropped, "a/b//" becomes "a\b\" and differs from "a\b",
// while "\" becomes empty and equals the empty path. "%APP_PATH%" is not a macro in upper case and
// stays unexpanded.
TEST(Path, EqualityIgnoresCaseAndSeparatorsAndExpands) {
    const struct {
        std::wstring a;
        std::wstring b;
        bool equal;
    } cases[] = {
        {L"%app_path%/Skins/", program_directory() + L"\\skins", true},
        {L"A/B", L"a\\b\\", true},
        {L"Skins\\\x00c4rger.SKIN", L"skins/\x00e4rger.skin", true},
        {L"a/b", L"a/c", false},
        {L"a/b//", L"a/b", false},
        {L"%APP_PATH%", program_directory(), false},
        {L"", L"\\", true},
    };
    for (const auto& c : cases) EXPECT_EQ(os::path_equal(c.a, c.b), c.equal) << c.a << L" ~ " << c.b;
    EXPECT_EQ(os::path_normalize(L"%app_path%/Skins/"), os::to_lower(program_directory()) + L"\\skins");
}

// The pairs go beyond ASCII into Latin, Cyrillic and Greek, and are checked in both directions. A
// new pair must therefore map one character to one character each way.
TEST(Path, CaseUsesTheLocaleTables) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"abc xyz 09", L"ABC XYZ 09"},
        {L"\x00e4\x00f6\x00fc \x00e9", L"\x00c4\x00d6\x00dc \x00c9"},
        {L"\x0436\x0451\x044f", L"\x0416\x0401\x042f"},
        {L"\x03b1\x03b2", L"\x0391\x0392"},
        {L"", L""},
    };
    for (const auto& [lower, upper] : cases) {
        EXPECT_EQ(os::to_upper(lower), upper);
        EXPECT_EQ(os::to_lower(upper), lower);
    }
}

}
