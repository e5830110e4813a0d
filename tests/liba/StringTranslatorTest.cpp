/*
 * Checks how liba::StringTranslator reads language files: the grammar of a line, the choice
 * between UTF-16 and narrow text, and the files it refuses. Each test writes small files into a
 * temporary folder, loads them and looks keys up with a default that shows when nothing was found.
 * Loads add up in one table, and a failed load must leave both the table and the path as they
 * were.
 */
#include <gtest/gtest.h>

#include "liba/StringTranslator.h"
#include "support/ChildProcess.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"

namespace {

// Writes the mark and then each character with its low byte first, so L"K" becomes FF FE 4B 00.
// The length is always even, which the reader needs to take the file as UTF-16.
std::string utf16(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

struct LineCase {
    const char* name;
    std::wstring file;
    std::wstring key;
    // Where this is false the text is not looked at and the default must come back.
    bool present;
    std::wstring text;
};

class LanguageFile : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageFile, ParsesKeysAndTexts) {
    const LineCase& c = GetParam();
    TempFolder folder;
    folder.write(L"t.lng", utf16(c.file));
    liba::StringTranslator translator;
    ASSERT_TRUE(translator.load(folder.file(L"t.lng")));
    // A default no file contains tells an absent key from one with an empty text: "A=" gives the
    // empty text, not this.
    const std::wstring missing = L"<missing>";
    EXPECT_EQ(translator.translate(c.key, missing), c.present ? c.text : missing);
}

// A key ends at the first white space, and an equals sign that ends the key is dropped, so "A= x"
// gives A the text " x". In "A=1" the sign stands inside the token, so the whole token is the key.
// Nothing follows it on its line, so it takes the next line, "B=2", as its text, and B never
// becomes a key.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageFile, ::testing::Values(
    LineCase{"blank_separates", L"A Hello World  \r\n", L"A", true, L"Hello World  "},
    LineCase{"equals_keeps_blanks", L"A= x\n", L"A", true, L" x"},
    LineCase{"equals_alone_is_empty", L"A=\nB b\n", L"A", true, L""},
    LineCase{"key_alone_takes_next_line", L"A\n\n  next line\n", L"A", true, L"next line"},
    LineCase{"equals_inside_token_is_key", L"A=1\nB=2\n", L"A=1", true, L"B=2"},
    LineCase{"equals_inside_token_no_b", L"A=1\nB=2\n", L"B", false, L""},
    LineCase{"blank_before_equals", L"A = x\n", L"A", true, L"= x"},
    LineCase{"comment_line", L"// A not\nB b\n", L"//", false, L""},
    LineCase{"comment_is_not_a_key", L"// A not\n", L"A", false, L""},
    LineCase{"comment_in_value", L"K // not a comment\n", L"K", true, L"// not a comment"},
    LineCase{"later_line_wins", L"K first\nK second\n", L"K", true, L"second"},
    LineCase{"last_line_without_end", L"X a\nK last", L"K", true, L"last"},
    LineCase{"keys_are_case_sensitive", L"key lower\n", L"KEY", false, L""},
    LineCase{"lone_equals_stores_nothing", L"= x\n", L"", false, L""},
    LineCase{"tab_separates", L"K\tvalue\n", L"K", true, L"value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageFile, AnsiFileAndOddLengthMarkAreNarrow) {
    TempFolder folder;
    // Ten bytes, an even length, but without the mark, so the text is still narrow. The expected
    // letter needs an ANSI code page that maps E9 to it, such as 1252.
    folder.write(L"ansi.lng", "Name Caf\xE9\n");
    folder.write(L"odd.lng", "\xFF\xFEK v1\n");  // odd length: narrow text, the mark is two characters of the key
    liba::StringTranslator ansi(folder.file(L"ansi.lng"));
    EXPECT_EQ(ansi.translate(L"Name", L""), L"Caf\x00E9");
    liba::StringTranslator odd(folder.file(L"odd.lng"));
    EXPECT_EQ(odd.translate(L"\x00FF\x00FE" L"K", L""), L"v1");
}

TEST(LanguageFile, MissingFileChangesNothing) {
    TempFolder folder;
    folder.write(L"a.lng", utf16(L"K v\n"));
    liba::StringTranslator translator;
    ASSERT_TRUE(translator.load(folder.file(L"a.lng")));
    EXPECT_FALSE(translator.load(folder.file(L"missing.lng")));
    EXPECT_EQ(translator.path(), folder.file(L"a.lng"));
    EXPECT_EQ(translator.translate(L"K", L""), L"v");
}

TEST(LanguageFile, ConstructorKeepsThePathOfAMissingFile) {
    // Unlike a failed load, the constructor keeps the path even though nothing could be read from
    // it.
    liba::StringTranslator translator(L"C:\\nowhere\\x.lng");
    EXPECT_EQ(translator.path(), L"C:\\nowhere\\x.lng");
    EXPECT_EQ(translator.translate(L"K", L"default"), L"default");
}

TEST(LanguageFile, LoadAddsToTheTable) {
    TempFolder folder;
    folder.write(L"a.lng", utf16(L"A 1\nB 2\n"));
    folder.write(L"b.lng", utf16(L"B 3\n"));
    liba::StringTranslator translator(folder.file(L"a.lng"));
    ASSERT_TRUE(translator.load(folder.file(L"b.lng")));
    EXPECT_EQ(translator.translate(L"A", L""), L"1");
    // The later file replaces B and leaves A, which it does not mention, alone.
    EXPECT_EQ(translator.translate(L"B", L""), L"3");
}

// A reserved name opens a device whatever its extension, and a read from one
// can wait for ever: each file is loaded by a child of its own.
TEST(LanguageFile, ADeviceNameIsNoLanguageFile) {
    TempFolder folder;
    folder.write(L"a.lng", utf16(L"K v\n"));
    // The ordinary file comes first as a control: it shows that the child does report 1 when a
    // load works.
    const struct {
        const wchar_t* name;
        DWORD exit_code;  // 1: loaded
    } cases[] = {{L"a.lng", 1}, {L"AUX.lng", 0}, {L"com1.lng", 0}, {L"COM1", 0},
                 {L"NUL.lng", 0}, {L"CON.lng", 0}, {L"PRN.lng", 0}, {L"LPT1.lng", 0}};
    std::vector<std::wstring> arguments;
    for (const auto& c : cases) arguments.push_back(quoted(folder.file(c.name)));
    const std::vector<DWORD> codes = exit_codes_of(L"language_read_child", arguments);
    // The codes are matched to the cases by index, so they have to come back in the order of the
    // arguments.
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], cases[i].exit_code) << cases[i].name;
}

// A line followed by a hole on disk up to each size: read up to the limit;
// above it, also at gigabytes, the load fails and changes nothing.
TEST(LanguageFile, FilesAboveTheLimitAreNotRead) {
    const std::uint64_t limit = liba::StringTranslator::max_file_size;
    // Three gigabytes do not fit a signed 32-bit size, so a check made on a narrowed size could
    // let that file through. The shift is done in 64 bits because it would overflow an int.
    const struct {
        std::uint64_t size;
        bool loaded;
    } sizes[] = {{limit, true}, {limit + 1, false}, {std::uint64_t(3) << 30, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.size) + " bytes");
        TempFolder folder;
        folder.write(L"a.lng", utf16(L"A 1\n"));
        // The hole reads as zeros. They come after the line end, so the text of K is still "v"
        // however long the file is.
        ASSERT_TRUE(make_sparse_file(folder.file(L"big.lng"), size.size, utf16(L"K v\r\n")));
        // A first file is loaded so that a refused second one can be seen to leave its key and
        // path in place.
        liba::StringTranslator translator(folder.file(L"a.lng"));
        EXPECT_EQ(translator.load(folder.file(L"big.lng")), size.loaded);
        EXPECT_EQ(translator.translate(L"K", L"absent"), size.loaded ? L"v" : L"absent");
        EXPECT_EQ(translator.translate(L"A", L""), L"1");
        EXPECT_EQ(translator.path(), folder.file(size.loaded ? L"big.lng" : L"a.lng"));
    }
}

TEST(LanguageFile, DefaultIsTheCallersOwnText) {
    liba::StringTranslator translator;
    const std::wstring fallback = L"fallback";
    // The addresses are compared: a missing key returns a reference to the caller's own default. A
    // default built in the call is gone at the end of that statement, so the result must not be
    // kept longer.
    EXPECT_EQ(&translator.translate(L"none", fallback), &fallback);
}

}
