// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Upper-case mapping of one character, for the characters code page 932 has in both
// cases: ASCII, full-width Latin, Greek, Cyrillic and the small Roman numerals.
char32_t UpperCaseChar(char32_t ch);

// The upper-cased code of a code page 932 code (a single byte, or lead << 8 | trail),
// from a table built once.
uint16_t UpperCaseCode(unsigned code);

// The text with its ASCII letters in upper or lower case, for keys, schemes and names that
// are compared without regard to ASCII case. Only letters that stand as characters of their
// own change: the trail byte of a double-byte character is left alone ("ア" is 0x83 0x41,
// and lower-casing that "A" would make it "ヂ", 0x83 0x61).
std::string AsciiUpperJ(std::string_view text);
std::string AsciiLowerJ(std::string_view text);

// Whether two texts are equal once both are AsciiLowerJ'd.
bool EqualsAsciiNoCaseJ(std::string_view a, std::string_view b);

}  // namespace text
