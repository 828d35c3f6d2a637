// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Finding, splitting and replacing in code page 932 text on whole characters. The trail
// byte of a double-byte character can be any byte from 0x40 to 0xFC but 0x7F, so every
// ASCII byte from "@" to "~" ("[", "\", "]", "^", "_", "`", "{", "|", "}", "~" and the
// letters) can be half of a Japanese character: "ポ" is 0x83 0x7C, "表" is 0x95 0x5C.
// A plain byte search finds those halves; these routines find a byte only where it stands
// as a character of its own.
//
// A position handed in as `from` is taken to be a character boundary: the start of the
// text, or just past a character or a delimiter found before.
namespace text {

// Position of the character `c` (one byte) at or after byte `from`; npos when absent.
size_t FindByteJ(std::string_view text, char c, size_t from = 0);

// Position of the last character `c` (one byte); npos when absent.
size_t FindLastByteJ(std::string_view text, char c);

// Position of the first character at or after `from` that is one of the single bytes of
// `set`; npos when there is none.
size_t FindFirstOfJ(std::string_view text, std::string_view set, size_t from = 0);

// Position of the last character that is one of the single bytes of `set`; npos when
// there is none.
size_t FindLastOfJ(std::string_view text, std::string_view set);

// The pieces between the characters `delimiter`: n delimiters give n + 1 pieces, so an
// empty text gives one empty piece. The pieces point into `text`.
std::vector<std::string_view> SplitJ(std::string_view text, char delimiter);

// `text` with every occurrence of `what` that starts and ends on character boundaries
// replaced by `with`, from left to right; what `with` brings in is not searched again.
// An empty `what` changes nothing.
std::string ReplaceAllJ(std::string_view text, std::string_view what, std::string_view with);

// Whether `text` ends with `suffix` as whole characters: the suffix does not begin with
// the trail byte of a character of `text`.
bool EndsWithJ(std::string_view text, std::string_view suffix);

}  // namespace text
