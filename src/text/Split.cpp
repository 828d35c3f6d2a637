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

// Whether the byte at `hit` begins a character, knowing that `pos` (at or before `hit`) is
// a character boundary; `pos` is moved on to the first boundary at or past `hit`.
//
// A byte that cannot be a lead byte always ends a character: it is a character of its own
// or the trail byte of the one before it. So the boundary nearest before `hit` is found
// going back over the bytes that can be lead bytes only, and every such byte is also a
// valid trail byte, as is the byte at `hit`: from that boundary on they pair up, and `hit`
// begins a character exactly when an even number of them stand before it. Character
// references are made of bytes below 0x40 and need no care here: a byte from 0x40 up
// never stands inside one.
bool StartsCharacter(std::string_view text, size_t& pos, size_t hit) {
  size_t boundary = hit;
  while (boundary > pos && platform::IsLeadByte(static_cast<unsigned char>(text[boundary - 1]))) --boundary;
  const bool starts = (hit - boundary) % 2 == 0;
  pos = starts ? hit : hit + 1;
  return starts;
}

}  // namespace

size_t FindByteJ(std::string_view text, char c, size_t from) {
  if (!CanBeTrailByte(c)) return text.find(c, from);
  size_t pos = from;
  // The plain search proposes a candidate and the bytes just before it confirm it; after
  // a candidate that was a trail byte the search goes on just past its character.
  for (size_t hit = text.find(c, pos); hit != std::string_view::npos; hit = text.find(c, pos)) {
    if (StartsCharacter(text, pos, hit)) return hit;
  }
  return std::string_view::npos;
}

size_t FindLastByteJ(std::string_view text, char c) {
  if (!CanBeTrailByte(c)) return text.rfind(c);
  for (size_t hit = text.rfind(c); hit != std::string_view::npos;
       hit = hit == 0 ? std::string_view::npos : text.rfind(c, hit - 1)) {
    size_t start = 0;
    if (StartsCharacter(text, start, hit)) return hit;
  }
  return std::string_view::npos;
}

size_t FindFirstOfJ(std::string_view text, std::string_view set, size_t from) {
  size_t pos = from;
  for (size_t hit = text.find_first_of(set, pos); hit != std::string_view::npos; hit = text.find_first_of(set, pos)) {
    if (!CanBeTrailByte(text[hit]) || StartsCharacter(text, pos, hit)) return hit;
  }
  return std::string_view::npos;
}

size_t FindLastOfJ(std::string_view text, std::string_view set) {
  for (size_t hit = text.find_last_of(set); hit != std::string_view::npos;
       hit = hit == 0 ? std::string_view::npos : text.find_last_of(set, hit - 1)) {
    size_t start = 0;
    if (!CanBeTrailByte(text[hit]) || StartsCharacter(text, start, hit)) return hit;
  }
  return std::string_view::npos;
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
