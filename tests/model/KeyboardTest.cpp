#include <gtest/gtest.h>

#include "Keyboard.h"
#include "support/Layouts.h"

namespace {

TEST(Keyboard, KeyMatchesItsLettersAndItselfOnlyWithMappings) {
    const Keyboard empty(L"Empty", L"", {});
    EXPECT_FALSE(empty.key_matches(L'2', L'2'));
    EXPECT_FALSE(empty.key_matches(L'A', L'A'));

    const Keyboard one(L"One", L"T", {{L"2 abc", L"ABC", L"2"}});
    struct Case {
        wchar_t key, letter;
        bool expected;
    } cases[] = {
        {L'2', L'2', true}, {L'2', L'A', true}, {L'2', L'C', true}, {L'2', L'a', false},
        {L'2', L'D', false}, {L'3', L'A', false}, {L'A', L'A', true}, {L'X', L'X', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one.key_matches(c.key, c.letter), c.expected) << char(c.key) << " " << char(c.letter);
}

TEST(Keyboard, KeysSharingADestination) {
    const Keyboard layout(L"Shared", L"Smartphone",
                          {{L"first", L"AB", L"2"}, {L"second", L"CD", L"2"}, {L"hash", L"XY", L"2#"}, {L"", L"", L""}});
    EXPECT_EQ(layout.key_text(L"2"), L"first");
    EXPECT_TRUE(layout.key_matches(L'2', L'B'));
    EXPECT_TRUE(layout.key_matches(L'2', L'D'));
    // "2#" stands for the key 2 when matching, but is its own key for captions.
    EXPECT_TRUE(layout.key_matches(L'2', L'Y'));
    EXPECT_EQ(layout.key_text(L"2#"), L"hash");
    EXPECT_EQ(layout.key_text(L"3"), L"");
    // The empty mapping of a comment matches nothing and has no caption.
    EXPECT_FALSE(layout.key_matches(L'\0', L'A'));
    EXPECT_EQ(layout.key_text(L""), L"");
    EXPECT_EQ(layout.letters_of(L'2') ? *layout.letters_of(L'2') : L"(none)", L"ABCDXY");
    EXPECT_EQ(layout.letters_of(L'5'), nullptr);
}

TEST(Keyboard, LayoutsAnswerForAccentedAndCyrillicCapitals) {
    const Keyboard latin = latin_layout();
    const Keyboard cyrillic = cyrillic_layout();
    EXPECT_TRUE(latin.key_matches(L'3', L'É'));
    EXPECT_TRUE(latin.key_matches(L'6', L'Ø'));
    EXPECT_FALSE(latin.key_matches(L'3', L'Ж'));
    EXPECT_TRUE(cyrillic.key_matches(L'3', L'Ж'));
    EXPECT_EQ(cyrillic.key_text(L"3"), L"3 дежз");
}

}
