// SPDX-License-Identifier: MIT
#include "shell/pages/KeywordMarks.h"

#include <array>

#include "text/Cut.h"

namespace shell {

namespace {

// The colours are handed out by word position: the first word gets lime, the second yellow, and so
// on.
constexpr std::array<const char*, kMarkColours> kColours = {"lime", "yellow", "aqua",   "fuchsia",
                                                            "red",  "orange", "hotpink"};

void Keep(std::vector<std::string>& words, std::string_view piece) {
  std::string word = text::TrimJ(piece);
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
  // One pair of surrounding quotes is taken off. Empty pieces are dropped, and words beyond
  // kSearchWordsMax are ignored.
  if (!word.empty() && words.size() < kSearchWordsMax) words.push_back(std::move(word));
}

}  // namespace

std::vector<std::string> SearchWords(std::string_view searchText) {
  std::vector<std::string> words;
  size_t start = 0;
  size_t pos = 0;
  while (pos < searchText.size()) {
    // Stepping by whole characters means the two-byte blank test only ever looks at the start of a
    // character.
    const size_t length = text::CharLengthAt(searchText, pos);
    const bool space = (length == 1 && searchText[pos] == ' ') ||
                       (length == 2 && searchText[pos] == '\x81' && searchText[pos + 1] == '\x40');
    if (space) {
      Keep(words, searchText.substr(start, pos - start));
      start = pos + length;
    }
    pos += length;
  }
  // The piece after the last blank, which is the whole text when there are no blanks.
  Keep(words, searchText.substr(start));
  return words;
}

std::vector<MarkedWord> WordsToMark(std::string_view searchText) {
  std::vector<MarkedWord> marked;
  for (std::string& word : SearchWords(searchText)) {
    // Words past the number of colours get no mark.
    if (marked.size() >= kMarkColours) break;
    marked.push_back({std::move(word), kColours[marked.size()]});
  }
  return marked;
}

}  // namespace shell
