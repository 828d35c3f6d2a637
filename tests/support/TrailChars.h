// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Japanese characters whose second byte in code page 932 is an ASCII byte from "@" to
// "~": a byte search for that ASCII character finds the character's second half. A test of
// anything that splits, searches or rewrites stored text runs them through it.
namespace testsupport {

struct TrailChar {
  const char* name;  // a test name
  const char* utf8;
  char trail;  // the second byte in code page 932
};

inline constexpr TrailChar kTrailChars[] = {
    {"po", "ポ", '|'},         {"hon", "翻", '|'},        {"hyou", "表", '\\'},      {"so", "ソ", '\\'},
    {"nou", "能", '\\'},       {"juu", "十", '\\'},       {"shin", "申", '\\'},      {"chou", "貼", '\\'},
    {"choon", "ー", '['},      {"zo", "ゾ", ']'},         {"wide_yen", "＼", '_'},   {"wide_bar", "｜", 'b'},
    {"ki", "機", '@'},         {"a", "ア", 'A'},          {"tsu", "ッ", 'b'},        {"wide_hat", "＾", 'O'},
    {"wide_brace", "｛", 'o'}, {"wide_close", "｝", 'p'}, {"wide_tilde", "～", '`'}, {"wide_under", "＿", 'Q'},
    {"ka", "カ", 'J'},         {"yo", "予", '\\'},
};

// Every character of the table in one UTF-8 text, in table order.
inline std::string AllTrailCharsUtf8() {
  std::string all;
  for (const TrailChar& c : kTrailChars) all += c.utf8;
  return all;
}

}  // namespace testsupport
