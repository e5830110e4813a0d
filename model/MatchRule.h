#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "ContactEntry.h"
#include "FilterResult.h"

class Keyboard;

// Decides whether the search text lists an entry and which characters of
// its name to highlight. Each kind of search panel has one rule.
class MatchRule {
public:
    virtual ~MatchRule() = default;
    // name is the entry's display name upper-cased. Appends the spans of
    // the match; true when the entry is listed.
    virtual bool match(const ContactEntry& entry, const std::wstring& name, Spans& spans) const = 0;
};

// The keypad panels: each typed key stands for its own character and for
// the letters one of the two layouts gives it, matched at word starts (the
// name's start, behind a blank or "(", and at every digit).
class KeypadRule : public MatchRule {
public:
    // The layouts may be null; without either, every entry is listed.
    KeypadRule(const std::wstring& text, const Keyboard* top, const Keyboard* bottom);
    bool match(const ContactEntry& entry, const std::wstring& name, Spans& spans) const override;

private:
    // One layout's answer for the typed characters, looked up once.
    struct Layout {
        bool present = false;
        // Present and with mappings: a layout without any agrees with nothing.
        bool usable = false;
        std::vector<const std::wstring*> letters;
    };
    // Letters below this, which cover the alphabets of most names, are
    // answered from a bit set per typed character.
    static const unsigned common_letters = 0x500;
    using LetterSet = std::bitset<common_letters>;

    Layout resolve(const Keyboard* keyboard) const;
    LetterSet common_agreeing(std::size_t position) const;
    bool agrees(std::size_t position, wchar_t letter) const;

    std::wstring text_;
    Layout top_;
    Layout bottom_;
    std::vector<LetterSet> agreeing_;
};

// The free-text panel: the text at a word start, or anywhere when it is
// all digits.
class SubstringRule : public MatchRule {
public:
    explicit SubstringRule(const std::wstring& text);
    bool match(const ContactEntry& entry, const std::wstring& name, Spans& spans) const override;

private:
    std::wstring text_;
    bool all_digits_;
};

// The letter-boxes panel: every contact is listed, and those whose name
// begins with the text are highlighted there. Calls are never listed.
class PrefixRule : public MatchRule {
public:
    explicit PrefixRule(const std::wstring& text) : text_(text) {}
    bool match(const ContactEntry& entry, const std::wstring& name, Spans& spans) const override;

private:
    std::wstring text_;
};
