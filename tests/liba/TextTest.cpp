/*
 * Checks the text helpers of liba: reading numbers and booleans, writing values to streams and
 * strings, splitting tokens, and turning narrow bytes into wide text. The tables start each target
 * from a known value, so they show what a failed read leaves behind as well as what a good one
 * gives. The last group feeds read_text from readers in memory, some of which misreport their size
 * or position on purpose.
 */
#include <gtest/gtest.h>

#include <vector>

#include "liba/Text.h"
#include "os/CodePage.h"
#include "support/MemoryReader.h"

using liba::operator<<;

namespace {

// Collects what is written, and how many writes it took.
class RecordingStream : public liba::TextOStream<wchar_t> {
public:
    // Counting the calls shows whether an operand arrives whole or in pieces.
    void write(const wchar_t* begin, const wchar_t* end) override {
        text.append(begin, end);
        ++writes;
    }
    void flush() override {}
    std::wstring text;
    int writes = 0;
};

struct IntCase {
    const wchar_t* text;
    bool ok;
    int expected;  // the target afterwards, starting from 99
};

class ParseInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt, ReadsSignAndDigitsAfterBlanks) {
    const IntCase& c = GetParam();
    // Starting from 99 tells a target left alone from one set to zero.
    int value = 99;
    EXPECT_EQ(liba::from_text(std::wstring(c.text), value), c.ok) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
}

// A failed read does not always leave the target alone. With nothing after the blanks or the sign
// it stays 99, but a character that is no digit, as in "abc" or "-x", leaves 0. Too large numbers
// wrap: 4294967297 is 2^32 + 1 and gives 1. The smallest int is written as a subtraction because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cases, ParseInt, ::testing::Values(
    IntCase{L"42", true, 42},
    IntCase{L"  -7", true, -7},
    IntCase{L"+3", true, 3},
    IntCase{L"12abc", true, 12},
    IntCase{L"", false, 99},
    IntCase{L"   ", false, 99},
    IntCase{L"-", false, 99},
    IntCase{L"abc", false, 0},
    IntCase{L"-x", false, 0},
    IntCase{L"4294967297", true, 1},       // modulo 2^32
    IntCase{L"2147483648", true, -2147483647 - 1}));

TEST(ParseInt, RangeFormReturnsThePositionAfterTheNumber) {
    std::wstring text = L" 15,20";
    int value = 0;
    // The number ends at index 3, the comma, and the next read starts one behind it. A number that
    // runs to the end returns the end itself, so only a null pointer means failure.
    const wchar_t* next = liba::from_text(value, text.data(), text.data() + text.size());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(value, 15);
    EXPECT_EQ(*next, L',');
    next = liba::from_text(value, next + 1, text.data() + text.size());
    EXPECT_EQ(next, text.data() + text.size());
    EXPECT_EQ(value, 20);
    // The range holds nothing but the comma.
    EXPECT_EQ(liba::from_text(value, text.data() + 3, text.data() + 4), nullptr);
}

struct BoolCase {
    const wchar_t* text;
    bool ok;
    bool expected;  // starting from the opposite of a true read where it fails
};

class ReadBool : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ReadBool, AcceptsOnlyTheNamesOfTheTable) {
    const BoolCase& c = GetParam();
    // Starting from the opposite makes a good read change the value and a failed one leave it.
    bool value = !c.expected;
    EXPECT_EQ(liba::from_text(std::wstring(c.text), value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.expected : !c.expected) << c.text;
}

// Only the listed spellings count, so "tRue" fails. Blanks are not skipped either, unlike in front
// of a number.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBool, ::testing::Values(
    BoolCase{L"TRUE", true, true}, BoolCase{L"True", true, true}, BoolCase{L"true", true, true},
    BoolCase{L"1", true, true}, BoolCase{L"FALSE", true, false}, BoolCase{L"False", true, false},
    BoolCase{L"false", true, false}, BoolCase{L"0", true, false}, BoolCase{L"tRue", false, true},
    BoolCase{L"yes", false, true}, BoolCase{L" true", false, true}, BoolCase{L"true ", false, true},
    BoolCase{L"", false, false}));

TEST(TextStream, EachOperandIsOneWrite) {
    RecordingStream out;
    out << true << L" " << -12 << L" " << 1.5 << L" " << 7L << L" " << std::wstring(L"w") << "n" << false;
    EXPECT_EQ(out.text, L"true -12 1.500000 7 wnfalse");
    // Eleven operands, the separating blanks included.
    EXPECT_EQ(out.writes, 11);
}

TEST(TextStream, ALargeDoubleIsWrittenWhole) {
    RecordingStream out;
    out << 1e300;
    // In fixed notation the number needs 308 characters, so a short buffer for digits would cut
    // it.
    EXPECT_EQ(out.text.size(), 301u + 7u) << "301 digits, the point and six decimals";
    // Only the first two digits are compared, because the double nearest to 1e300 is not exactly
    // that number and its later digits are not all zero.
    EXPECT_EQ(out.text.substr(0, 2), L"10");
    EXPECT_EQ(out.text.substr(out.text.size() - 7), L".000000");
}

TEST(TextStream, AppendsToStrings) {
    std::wstring wide;
    // The using declaration above makes this operator visible: a standard string and a literal
    // would not lead the compiler to look in liba.
    wide << L"a" << std::wstring(L"b") << "c" << -5;
    EXPECT_EQ(wide, L"abc-5");
    std::string narrow;
    narrow << 123 << -4;
    EXPECT_EQ(narrow, "123-4");
}

TEST(ToText, WritesValues) {
    std::wstring text;
    ASSERT_TRUE(liba::to_text(false, text));
    EXPECT_EQ(text, L"false");
    // The text still holds "false" here, so the result shows that the target is replaced and not
    // appended to.
    ASSERT_TRUE(liba::to_text(true, text));
    EXPECT_EQ(text, L"true");
    ASSERT_TRUE(liba::to_text(-2147483647 - 1, text));
    EXPECT_EQ(text, L"-2147483648");
}

TEST(Tokens, ReadTokenStopsAtWhiteSpaceAndDoesNotSkipLeadingBlanks) {
    std::wstring text = L"abc def";
    std::wstring token = L"old";
    const wchar_t* stop = liba::read_token(token, text.data(), text.data() + text.size());
    EXPECT_EQ(token, L"abc");
    EXPECT_EQ(stop, text.data() + 3);

    std::wstring blanks = L"  abc";
    stop = liba::read_token(token, blanks.data(), blanks.data() + blanks.size());
    // In front of a blank the token is empty and the position does not move. A loop over tokens
    // has to call skip_spaces between them or it would stand still.
    EXPECT_EQ(token, L"");
    EXPECT_EQ(stop, blanks.data());
    EXPECT_EQ(liba::skip_spaces(blanks.data(), blanks.data() + blanks.size()), blanks.data() + 2);
}

TEST(Tokens, WhiteSpaceIsThePlatformsClassification) {
    // The last character, U+3000, is the ideographic space, so a test for ASCII blanks alone would
    // not do.
    for (wchar_t c : std::wstring(L" \t\r\n\v\f\x3000")) EXPECT_TRUE(liba::is_space(c)) << int(c);
    for (wchar_t c : std::wstring(L"a0_-\x00E9")) EXPECT_FALSE(liba::is_space(c)) << int(c);
    EXPECT_TRUE(liba::is_digit(L'0'));
    EXPECT_TRUE(liba::is_digit(L'9'));
    EXPECT_FALSE(liba::is_digit(L'\x0660'));  // other scripts' digits are not decimal digits here
}

TEST(Ranges, MakeRangeAssignAndStartsWith) {
    auto narrow = liba::make_range("abc");
    // The length leaves out the zero that ends the literal.
    EXPECT_EQ(narrow.second, 3u);
    auto wide = liba::make_range(L"");
    EXPECT_EQ(wide.second, 0u);
    std::wstring out = L"x";
    const wchar_t* text = L"hello";
    liba::assign(out, text + 1, text + 3);
    EXPECT_EQ(out, L"el");
    EXPECT_TRUE(liba::starts_with(L"HKEY_USERS\\x", L"HKEY_USERS"));
    EXPECT_FALSE(liba::starts_with(L"hkey_users\\x", L"HKEY_USERS"));
    // A text shorter than the prefix must fail without being read past its end.
    EXPECT_FALSE(liba::starts_with(L"HKEY", L"HKEY_USERS"));
}

TEST(CodePage, WidensAnsiText) {
    EXPECT_EQ(liba::widen(std::string("abc")), L"abc");
    EXPECT_EQ(liba::widen(std::string("caf\xE9")), L"caf\x00E9");  // the test prefix uses code page 1252
    std::wstring out = L"kept";
    // Empty input is a success that clears the target, not a failure that leaves it.
    EXPECT_TRUE(liba::ansi_to_wide("", 0, out));
    EXPECT_EQ(out, L"");
}

TEST(CodePage, MultiByteResultHasTheConvertedLengthNotTheByteCount) {
    // Shift-JIS: two bytes make one character, so no zero characters may follow.
    std::wstring out = L"old";
    // Three bytes become two characters. The literal is split because the "a" would otherwise be
    // read as part of the hex escape before it.
    ASSERT_TRUE(os::multi_byte_to_wide(932, "\x82\xA0" "a", 3, out));
    EXPECT_EQ(out, L"\x3042" L"a");
}

struct ReadTextCase {
    const char* name;
    std::string bytes;
    std::wstring expected;
};

class ReadText : public ::testing::TestWithParam<ReadTextCase> {};

TEST_P(ReadText, DecidesBetweenUtf16AndAnsi) {
    MemoryReader reader(GetParam().bytes);
    EXPECT_EQ(liba::read_text_wide(reader, 2147483647u), GetParam().expected);
}

// UTF-16 needs both the mark FF FE and an even length. Three bytes with the mark are narrow and
// the mark turns into two letters; the mark alone is UTF-16 with no text. The big-endian mark is
// not recognised, so its four bytes give four characters, one of them zero.
INSTANTIATE_TEST_SUITE_P(Cases, ReadText, ::testing::Values(
    ReadTextCase{"utf16", std::string("\xFF\xFE\x41\x00\x42\x00", 6), L"AB"},
    ReadTextCase{"odd_length_narrow", "ABC", L"ABC"},
    ReadTextCase{"odd_length_mark_is_narrow", "\xFF\xFE\x41", L"\x00FF\x00FE" L"A"},
    ReadTextCase{"big_endian_mark_is_narrow", std::string("\xFE\xFF\x00\x41", 4), std::wstring(L"\x00FE\x00FF\0" L"A", 4)},
    ReadTextCase{"even_length_narrow", "ABCD", L"ABCD"},
    ReadTextCase{"empty", "", L""},
    ReadTextCase{"mark_only", "\xFF\xFE", L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadText, ReadsFromTheCurrentPositionAndHonoursTheMaximum) {
    MemoryReader reader("xxHELLO");
    reader.seek(2);
    std::string narrow;
    std::wstring wide;
    // False means the text was narrow, not that the read failed: three of the five bytes left are
    // in the narrow string.
    EXPECT_FALSE(liba::read_text(reader, narrow, wide, 3));
    EXPECT_EQ(narrow, "HEL");
    EXPECT_EQ(wide, L"");
}

TEST(ReadText, AReaderPastItsEndHasNoTextLeft) {
    // An archive entry may be positioned behind its end.
    class PastTheEnd : public MemoryReader {
    public:
        using MemoryReader::MemoryReader;
        // With a size of 3 and a position of 10, an unsigned subtraction would give 4294967289
        // bytes left instead of none.
        unsigned tell() override { return 10; }
    } reader("abc");
    EXPECT_EQ(liba::read_text_wide(reader, 2147483647u), L"");
}

TEST(ReadText, ReportsUtf16ButFillsNothingOnAShortRead) {
    // A reader whose size promises more than it delivers.
    class ShortReader : public MemoryReader {
    public:
        using MemoryReader::MemoryReader;
        // Four bytes exist where eight are promised. The mark is enough to report UTF-16, so a
        // true result does not mean that the text was filled.
        unsigned size() override { return 8; }
    } reader(std::string("\xFF\xFE\x41\x00", 4));
    std::string narrow = "n";
    std::wstring wide = L"w";
    EXPECT_TRUE(liba::read_text(reader, narrow, wide, 100));
    EXPECT_EQ(narrow, "n");
    EXPECT_EQ(wide, L"w");
}

}
