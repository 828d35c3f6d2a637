// SPDX-License-Identifier: MIT
#include "shell/offline/OfflineCopyName.h"

#include <cstdint>

#include "platform/CodePage.h"
#include "text/Cut.h"

namespace shell {
namespace {

constexpr std::string_view kDroppedCharacters = "?*\\\",.;:|<>/%$@+=#&";

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length of the character at `pos` as a file name takes it: a double-byte character,
// a reference to a character that code page 932 cannot hold (which is how such a
// character is kept), or else a single byte. A reference to any other character is no
// character of the title but text that looks like one, and "&#47;" must never turn into
// a "/" in a file name.
size_t NameCharLengthAt(std::string_view text, size_t pos) {
  char32_t value = 0;
  const size_t reference = platform::CharRefLengthAt(text, pos, &value);
  if (reference != 0) return value >= 0x80 && platform::EncodeCp932(value) == 0 ? reference : 1;
  const auto c = static_cast<unsigned char>(text[pos]);
  const bool pair =
      platform::IsLeadByte(c) && pos + 1 < text.size() && text::IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
  return pair ? 2 : 1;
}

}  // namespace

std::string OfflineCopyName(std::string_view address) {
  const std::string_view s = address.size() > 4 ? address.substr(4) : std::string_view();
  const uint32_t n = static_cast<uint32_t>(s.size());
  // The sums wrap around as unsigned 32-bit numbers, so that every address has a name.
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
  std::string letters;
  // The name is a checksum of the address's bytes, not a text: a trail byte that looks like
  // a letter counts as one, as it always has, so the copies saved before keep their names.
  for (uint32_t i = 1; i <= n; ++i) {
    const auto byte = static_cast<unsigned char>(s[i - 1]);
    a += i * byte;
    b += n + i * static_cast<unsigned char>(s[n - i]);
    if (IsAsciiLetter(byte)) {
      c += n * byte;
      letters += static_cast<char>(byte);
    }
  }
  const std::string sums[] = {std::to_string(a), std::to_string(b), std::to_string(c)};
  if (letters.size() < 4) return "h" + sums[0] + "y" + sums[1] + "a" + sums[2] + std::to_string(n);
  const size_t q = letters.size() / 4;
  return letters[q - 1] + sums[0] + letters[2 * q - 1] + sums[1] + letters[3 * q - 1] + sums[2] + std::to_string(n);
}

std::string FileNameSafe(std::string_view text, size_t limit) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size() && out.size() < limit) {
    const size_t length = NameCharLengthAt(text, pos);
    const auto first = static_cast<unsigned char>(text[pos]);
    const bool dropped = length == 1 && (first < 0x20 || first == 0x7F ||
                                         kDroppedCharacters.find(static_cast<char>(first)) != std::string_view::npos);
    if (!dropped) out.append(text.substr(pos, length));
    pos += length;
  }
  return out;
}

}  // namespace shell
