/*
 * Builds two phone keypad layouts as fresh Keyboard values on each call. Every row is three
 * strings: a caption such as "2 abc", the characters, and the digit.
 */
#pragma once

#include <vector>

#include "Keyboard.h"

// Phone keypad layouts like the shipped ones, built in memory.
inline Keyboard latin_layout() {
    // Accented forms stand behind the plain capitals, and ß at the end of row 7 is the one small
    // letter.
    return Keyboard(L"Latin 10", L"Smartphone T",
                    {{L"1", L".,1", L"1"},
                     {L"2 abc", L"ABCÀÁÂÄÅÆÇ", L"2"},
                     {L"3 def", L"DEFÈÉÊË", L"3"},
                     {L"4 ghi", L"GHIÌÍÎÏ", L"4"},
                     {L"5 jkl", L"JKL", L"5"},
                     {L"6 mno", L"MNOÑÒÓÔÖØ", L"6"},
                     {L"7 pqrs", L"PQRSß", L"7"},
                     {L"8 tuv", L"TUVÙÚÛÜ", L"8"},
                     {L"9 wxyz", L"WXYZÝ", L"9"},
                     {L"0", L" ", L"0"}});
}

// Has rows for 2 to 9 only, so unlike the Latin layout it offers no space or punctuation.
inline Keyboard cyrillic_layout() {
    return Keyboard(L"Cyrillic", L"Smartphone T",
                    {{L"2 абвг", L"АБВГ", L"2"},
                     {L"3 дежз", L"ДЕЁЖЗ", L"3"},
                     {L"4 ийкл", L"ИЙКЛ", L"4"},
                     {L"5 мноп", L"МНОП", L"5"},
                     {L"6 рсту", L"РСТУ", L"6"},
                     {L"7 фхцч", L"ФХЦЧ", L"7"},
                     {L"8 шщъы", L"ШЩЪЫ", L"8"},
                     {L"9 ьэюя", L"ЬЭЮЯ", L"9"}});
}
