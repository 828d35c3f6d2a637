// SPDX-License-Identifier: MIT
#include "text/Split.h"

#include "platform/CodePage.h"
#include "text/Cut.h"

namespace text {
namespace {

// Only a byte from 0x40 up can be the trail byte of a character; a byte below that is
// always a character of its own, so a plain search for it is already right.
constexpr bool CanBeTrailByte(char c) {
  return IsTrailByte(static_cast<unsigned char>(c));
}

// The next character boundary after the boundary `pos`, taking a lead byte and the
// trail byte after it as one character. Character references are made of bytes below
// 0x40 and need no care here: a delimiter from 0x40 up never stands inside one.
size_t NextBoundary(std::string_view text, size_t pos) {
  if (platform::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
      IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return pos + 2;
  }
  return pos + 1;
}

// Whether the byte at `hit` begins a character, walking from the boundary `pos` (which
// is moved on to the first boundary at or past `hit`).
bool StartsCharacter(std::string_view text, size_t& pos, size_t hit) {
  while (pos < hit) pos = NextBoundary(text, pos);
  return pos == hit;
}

}  // namespace

size_t FindByteJ(std::string_view text, char c, size_t from) {
  if (!CanBeTrailByte(c)) return text.find(c, from);
  size_t pos = from;
  // The plain search proposes a candidate and the walk from the last boundary confirms
  // it; a candidate that was a trail byte leaves the walk just past its character.
  for (size_t hit = text.find(c, pos); hit != std::string_view::npos; hit = text.find(c, pos)) {
    if (StartsCharacter(text, pos, hit)) return hit;
  }
  return std::string_view::npos;
}

size_t FindLastByteJ(std::string_view text, char c) {
  if (!CanBeTrailByte(c)) return text.rfind(c);
  // Which bytes begin characters is known only walking forward from the start.
  size_t last = std::string_view::npos;
  for (size_t at = FindByteJ(text, c); at != std::string_view::npos; at = FindByteJ(text, c, at + 1)) last = at;
  return last;
}

size_t FindFirstOfJ(std::string_view text, std::string_view set, size_t from) {
  size_t pos = from;
  for (size_t hit = text.find_first_of(set, pos); hit != std::string_view::npos; hit = text.find_first_of(set, pos)) {
    if (!CanBeTrailByte(text[hit]) || StartsCharacter(text, pos, hit)) return hit;
  }
  return std::string_view::npos;
}

size_t FindLastOfJ(std::string_view text, std::string_view set) {
  size_t last = std::string_view::npos;
  for (size_t at = FindFirstOfJ(text, set); at != std::string_view::npos; at = FindFirstOfJ(text, set, at + 1)) {
    last = at;
  }
  return last;
}

std::vector<std::string_view> SplitJ(std::string_view text, char delimiter) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t at = FindByteJ(text, delimiter); at != std::string_view::npos; at = FindByteJ(text, delimiter, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::string ReplaceAllJ(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  std::string out;
  size_t copied = 0;
  size_t pos = 0;  // a character boundary, never moved back
  for (size_t hit = text.find(what); hit != std::string_view::npos; hit = text.find(what, pos)) {
    while (pos < hit) pos += CharLengthAt(text, pos);
    if (pos != hit) continue;
    size_t end = hit;
    while (end < hit + what.size()) end += CharLengthAt(text, end);
    if (end != hit + what.size()) {
      pos += CharLengthAt(text, pos);
      continue;
    }
    out.append(text.substr(copied, hit - copied)).append(with);
    copied = pos = end;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

bool EndsWithJ(std::string_view text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  if (suffix.empty() || !CanBeTrailByte(suffix.front())) return true;
  size_t pos = 0;
  return StartsCharacter(text, pos, text.size() - suffix.size());
}

}  // namespace text
