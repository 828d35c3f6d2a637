// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// A word of the web search text and the background it is marked with in the page.
struct MarkedWord {
  std::string word;  // code page 932
  std::string colour;
};

// Most words kept from a search text, and how many of them get a colour.
inline constexpr size_t kSearchWordsMax = 51;
inline constexpr size_t kMarkColours = 7;

// The search text cut into words at ASCII and full-width spaces (a double-byte
// character's second byte is never taken for a space), each trimmed, empty ones dropped;
// a word in double quotes loses them. At most 51 words.
std::vector<std::string> SearchWords(std::string_view searchText);

// The words the page marks: the first seven, with "lime", "yellow", "aqua", "fuchsia",
// "red", "orange" and "hotpink" in that order.
std::vector<MarkedWord> WordsToMark(std::string_view searchText);

}  // namespace shell
