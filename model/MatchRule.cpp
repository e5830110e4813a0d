/*
 * Tests an upper-cased display name against the search text, with one rule per way of searching.
 * Each rule appends the ranges to highlight and returns separately whether the entry is listed, so
 * an entry can be listed without any range. The keypad rule resolves its layouts once when built,
 * which keeps the work for each name small.
 */
#include "MatchRule.h"

#include <algorithm>

#include "Keyboard.h"

namespace {

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool is_word_separator(wchar_t c) { return c == L' ' || c == L'('; }

// The first candidate start at or behind position: a digit itself, or the
// position behind a blank or "("; the end when there is none.
std::size_t next_word_start(const std::wstring& name, std::size_t position) {
    // In "ANN BOB" a search from position 1 passes the blank at 3 and gives 4; one from 5 gives
    // the end, 7.
    while (position < name.size()) {
        wchar_t c = name[position];
        if (is_digit(c)) return position;
        ++position;
        if (is_word_separator(c)) return position;
    }
    return name.size();
}

}

// The layouts are resolved from text_, so it has to be initialized first, and the bit sets need
// both layouts. The rule keeps pointers into the keyboards' letter indexes, so these must stay
// unchanged while it is in use.
KeypadRule::KeypadRule(const std::wstring& text, const Keyboard* top, const Keyboard* bottom)
    : text_(text), top_(resolve(top)), bottom_(resolve(bottom)) {
    for (std::size_t j = 0; j < text_.size(); ++j) agreeing_.push_back(common_agreeing(j));
}

KeypadRule::Layout KeypadRule::resolve(const Keyboard* keyboard) const {
    Layout layout;
    layout.present = keyboard != nullptr;
    // A layout without mappings stays present but not usable: if it is the only one, a non-empty
    // text matches no name, instead of listing every entry.
    if (!keyboard || keyboard->mappings().empty()) return layout;
    layout.usable = true;
    for (wchar_t key : text_) layout.letters.push_back(keyboard->letters_of(key));
    return layout;
}

// The common letters that agrees() accepts for the typed character.
KeypadRule::LetterSet KeypadRule::common_agreeing(std::size_t position) const {
    LetterSet set;
    const wchar_t key = text_[position];
    for (const Layout* layout : {&top_, &bottom_}) {
        if (!layout->usable) continue;
        if (key < common_letters) set[key] = true;
        if (const std::wstring* letters = layout->letters[position])
            for (wchar_t letter : *letters)
                if (letter < common_letters) set[letter] = true;
    }
    return set;
}

// Keyboard::key_matches of the top layout, else of the bottom one, with the
// letters of each key looked up beforehand.
bool KeypadRule::agrees(std::size_t position, wchar_t letter) const {
    if (letter < common_letters) return agreeing_[position][letter];
    wchar_t key = text_[position];
    for (const Layout* layout : {&top_, &bottom_}) {
        if (!layout->usable) continue;
        if (key == letter) return true;
        const std::wstring* letters = layout->letters[position];
        if (letters && std::binary_search(letters->begin(), letters->end(), letter)) return true;
    }
    return false;
}

bool KeypadRule::match(const ContactEntry&, const std::wstring& name, Spans& spans) const {
    const std::size_t m = text_.size();
    if (m == 0 || (!top_.present && !bottom_.present)) return true;
    const std::size_t n = name.size();
    bool found = false;
    std::size_t p = 0;
    // Adding on the left avoids an unsigned wrap when the name is shorter than the text. With key
    // 2 standing for "ABC", the text "2" marks [0, 1) and [4, 5) in "BOB ANN"; the second B is no
    // word start.
    while (p + m <= n) {
        std::size_t j = 0;
        while (j < m && agrees(j, name[p + j])) ++j;
        if (j == m) {
            spans.emplace_back(static_cast<int>(p), static_cast<int>(p + m));
            found = true;
            p += m;
        } else {
            ++p;
        }
        p = next_word_start(name, p);
    }
    return found;
}

SubstringRule::SubstringRule(const std::wstring& text)
    : text_(text), all_digits_(std::all_of(text.begin(), text.end(), is_digit)) {}

bool SubstringRule::match(const ContactEntry&, const std::wstring& name, Spans& spans) const {
    const std::size_t m = text_.size();
    if (m == 0) return true;
    bool found = false;
    std::size_t k = 0;
    for (std::size_t f; (f = name.find(text_, k)) != std::wstring::npos;) {
        // Going on just one character behind a rejected hit keeps overlapping ones in reach. "AN"
        // in "JAN ANNA" is rejected at 1, behind the J, and marked as [4, 6).
        if (f > 0 && !all_digits_ && !is_word_separator(name[f - 1])) {
            k = f + 1;
            continue;
        }
        spans.emplace_back(static_cast<int>(f), static_cast<int>(f + m));
        found = true;
        k = f + m;
    }
    return found;
}

bool PrefixRule::match(const ContactEntry& entry, const std::wstring& name, Spans& spans) const {
    // The comparison decides only the highlight, not the result; an empty text adds the empty
    // range [0, 0).
    if (name.compare(0, text_.size(), text_) == 0)
        spans.emplace_back(0, static_cast<int>(text_.size()));
    return entry.group == ContactEntry::contact;
}
