#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Keyboard.h"
#include "support/Layouts.h"
#include "MatchRule.h"
#include "SearchResults.h"

namespace {

// The spans the rule gives a contact of that name, or nothing when the
// contact is not listed.
std::optional<Spans> listed(const MatchRule& rule, const std::wstring& name, int group = ContactEntry::contact) {
    ContactEntry entry;
    entry.group = group;
    entry.display_name = name;
    std::wstring buffer;
    Spans spans;
    if (!rule.match(entry, compared_name(entry, buffer), spans)) return std::nullopt;
    return spans;
}

const std::optional<Spans> none = std::nullopt;
const std::optional<Spans> no_spans = Spans{};

struct RuleCase {
    const wchar_t* name;
    const wchar_t* text;
    std::optional<Spans> expected;
};

// A keypad case with the layouts it is matched through.
struct LayoutCase {
    const Keyboard* top;
    const Keyboard* bottom;
    const wchar_t* name;
    const wchar_t* text;
    std::optional<Spans> expected;
};

// Asks the rule that make_rule builds for each case about the case's name.
template <class Case, std::size_t N, class MakeRule>
void expect_cases(const Case (&cases)[N], MakeRule make_rule) {
    for (const Case& c : cases)
        EXPECT_EQ(listed(make_rule(c), c.name), c.expected)
            << testing::PrintToString(std::wstring(c.name)) << " / " << testing::PrintToString(std::wstring(c.text));
}

TEST(KeypadRule, MatchesKeysAtWordStartsThroughTheLayouts) {
    const Keyboard latin = latin_layout();
    const Keyboard cyrillic = cyrillic_layout();
    const RuleCase cases[] = {
        {L"Anna Smith", L"", no_spans},
        {L"Anna Smith", L"2", Spans{{0, 1}}},
        {L"Anna Smith", L"26", Spans{{0, 2}}},
        {L"Anna Smith", L"7", Spans{{5, 6}}},
        {L"Anna Smith", L"76", Spans{{5, 7}}},
        {L"Anna Smith", L"6", none},                    // letters inside a word are no start
        {L"Anna Anders", L"2", Spans{{0, 1}, {5, 6}}},
        {L"anna smith", L"S", Spans{{5, 6}}},            // typed letter, upper-cased name
        {L"anna smith", L"s", none},
        {L"Bob (Work)", L"9", none},                     // "(" behind a blank is itself the start
        {L"Bob (Work)", L"(9", Spans{{4, 6}}},
        {L"(Acme)", L"2", none},                         // "(" at the start is compared itself
        {L"X  Bob", L"2", none},                         // the second blank is the start
        {L"A 0123", L"12", Spans{{3, 5}}},               // any digit is a start
        {L"0123", L"23", Spans{{2, 4}}},
        {L"1111", L"11", Spans{{0, 2}, {2, 4}}},
        {L"Ab", L"222", none},                           // longer than the name
        {L"Émile", L"3", Spans{{0, 1}}},
        {L"Иван Петров", L"4", Spans{{0, 1}}},           // only the bottom layout knows it
        {L"Иван Петров", L"57", none},
        {L"Иван Петров", L"53", Spans{{5, 7}}},
        {L"Иван Smith", L"7", Spans{{5, 6}}},
        {L"AИ", L"24", Spans{{0, 2}}},                   // each pair asks both layouts
    };
    expect_cases(cases, [&](const RuleCase& c) { return KeypadRule(c.text, &latin, &cyrillic); });
}

TEST(KeypadRule, LayoutsThatAreMissingOrEmpty) {
    const Keyboard latin = latin_layout();
    const Keyboard empty(L"Empty", L"T", {});
    const Keyboard* null = nullptr;
    const LayoutCase cases[] = {
        {null, null, L"Anna", L"7", no_spans},         // no layout found: everything, no highlight
        {null, &latin, L"Anna", L"2", Spans{{0, 1}}},
        {&latin, null, L"Anna", L"2", Spans{{0, 1}}},
        {&empty, null, L"Anna", L"A", none},           // an empty layout does not even match the letter
        {&empty, &empty, L"2 Anna", L"2", none},
        {&empty, &latin, L"Anna", L"2", Spans{{0, 1}}},
        {&empty, null, L"Anna", L"", no_spans},
    };
    expect_cases(cases, [](const LayoutCase& c) { return KeypadRule(c.text, c.top, c.bottom); });
}

// Letters of alphabets beyond the common ones take the layouts' tables.
TEST(KeypadRule, MatchesLettersOfEveryAlphabet) {
    const Keyboard latin = latin_layout();
    const Keyboard armenian(L"Armenian", L"T", {{L"2", L"ԱԲԳԴ", L"2"}, {L"3", L"ԵԶԷԸ", L"3"}});
    const Keyboard hebrew(L"Hebrew", L"T", {{L"2", L"אבג", L"2"}});
    const LayoutCase cases[] = {
        {&latin, &armenian, L"Արամ Բեկ", L"2", Spans{{0, 1}, {5, 6}}},
        {&armenian, &latin, L"Աbel", L"22", Spans{{0, 2}}},
        {&latin, &armenian, L"Զոհրաբ", L"3", Spans{{0, 1}}},
        {&latin, &armenian, L"Զոհրաբ", L"2", none},
        {&latin, nullptr, L"Զոհրաբ", L"Զ", Spans{{0, 1}}},   // the typed letter itself
        {&latin, &hebrew, L"דוד בן", L"2", Spans{{4, 5}}},
    };
    expect_cases(cases, [](const LayoutCase& c) { return KeypadRule(c.text, c.top, c.bottom); });
}

TEST(SubstringRule, MatchesAtWordStartsOrDigitsAnywhere) {
    const RuleCase cases[] = {
        {L"Anna", L"", no_spans},
        {L"XAB", L"AB", none},
        {L"X AB", L"AB", Spans{{2, 4}}},
        {L"X(AB", L"AB", Spans{{2, 4}}},
        {L"AAAA", L"AA", Spans{{0, 2}}},
        {L"1111", L"11", Spans{{0, 2}, {2, 4}}},
        {L"A12B", L"12", Spans{{1, 3}}},
        {L"Bob (Work)", L"W", Spans{{5, 6}}},
        {L"bob (work)", L"WORK", Spans{{5, 9}}},
        {L"Ann Anna", L"ANNA", Spans{{4, 8}}},
        {L"Ab", L"ABC", none},
        {L"Ann Anna", L"AN", Spans{{0, 2}, {4, 6}}},
    };
    expect_cases(cases, [](const RuleCase& c) { return SubstringRule(c.text); });
}

TEST(PrefixRule, ListsEveryContactAndHighlightsThePrefix) {
    const RuleCase cases[] = {
        {L"Anna", L"", Spans{{0, 0}}},
        {L"Anna", L"AN", Spans{{0, 2}}},
        {L"anna", L"ANNA", Spans{{0, 4}}},
        {L"Anna", L"B", no_spans},
        {L"Ann", L"ANNA", no_spans},
        {L"Bob Anna", L"AN", no_spans},
    };
    expect_cases(cases, [](const RuleCase& c) { return PrefixRule(c.text); });
    EXPECT_EQ(listed(PrefixRule(L"AN"), L"Anna", ContactEntry::call), none);
    EXPECT_EQ(listed(PrefixRule(L""), L"Anna", ContactEntry::call), none);
}

TEST(ComparedName, IsTheSortKeyOfContactsAndUpperCasedForCalls) {
    ContactEntry contact;
    contact.group = ContactEntry::contact;
    contact.display_name = L"Émile";
    contact.sort_key = L"ÉMILE";
    ContactEntry call;
    call.display_name = L"émile";
    call.sort_key = L"999999";
    std::wstring buffer;
    EXPECT_EQ(&compared_name(contact, buffer), &contact.sort_key);
    EXPECT_EQ(compared_name(call, buffer), L"ÉMILE");
}

}
