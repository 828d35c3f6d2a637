// SPDX-License-Identifier: MIT
#include "text/CaseFold.h"

#include <array>

#include "platform/Ascii.h"
#include "platform/CodePage.h"
#include "text/Cut.h"

namespace text {
namespace {

// Whether a double-byte character (a lead byte and a trail byte) starts at `pos`.
bool PairAt(std::string_view text, size_t pos) {
  // A lead byte in the last position, or one whose next byte is no trail byte, counts as a single
  // byte of its own.
  return platform::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
         IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
}

// The kFrom..kFrom+25 range holds the 26 letters, each shifted by kTo - kFrom: with 'a' and 'A',
// 'q' (0x71) becomes 0x71 - 0x61 + 0x41 = 'Q'. Pairs are found in `text` while `out` is changed,
// and both have the same positions.
template <char kFrom, char kTo>
std::string ChangeAsciiCase(std::string_view text) {
  std::string out(text);
  for (size_t pos = 0; pos < out.size(); ++pos) {
    if (PairAt(text, pos)) {
      ++pos;
    } else if (out[pos] >= kFrom && out[pos] <= kFrom + 25) {
      out[pos] = static_cast<char>(out[pos] - kFrom + kTo);
    }
  }
  return out;
}

// Each of the 65536 codes starts as itself. A code stays so when it decodes to nothing, has no
// upper case, or its upper case has no code page 932 code (EncodeCp932 gives 0).
struct UpperTable {
  std::array<uint16_t, 65536> codes;
  UpperTable() {
    for (unsigned code = 0; code < codes.size(); ++code) {
      codes[code] = static_cast<uint16_t>(code);
      const char16_t ch = code == 0 ? 0 : platform::DecodeCp932(code);
      if (ch == 0) continue;
      const char32_t upper = UpperCaseChar(ch);
      if (upper == ch) continue;
      if (const unsigned upperCode = platform::EncodeCp932(upper)) codes[code] = static_cast<uint16_t>(upperCode);
    }
  }
};

}  // namespace

char32_t UpperCaseChar(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return ch - 0x20;
  if (ch >= 0xFF41 && ch <= 0xFF5A) return ch - 0x20;                  // full-width Latin
  // U+03C2 is excluded: subtracting 0x20 would give U+03A2, which is no capital letter.
  if (ch >= 0x03B1 && ch <= 0x03C9 && ch != 0x03C2) return ch - 0x20;  // Greek
  if (ch >= 0x0430 && ch <= 0x044F) return ch - 0x20;                  // Cyrillic
  if (ch == 0x0451) return 0x0401;                                     // Cyrillic io
  // The small Roman numerals U+2170..U+2179 lie 0x10 above their capitals U+2160..U+2169.
  if (ch >= 0x2170 && ch <= 0x2179) return ch - 0x10;                  // small Roman numerals
  return ch;
}

uint16_t UpperCaseCode(unsigned code) {
  // The table is built on the first call only, as a function-local static.
  static const UpperTable table;
  return code < 65536 ? table.codes[code] : static_cast<uint16_t>(code);
}

std::string AsciiUpperJ(std::string_view text) {
  return ChangeAsciiCase<'a', 'A'>(text);
}

std::string AsciiLowerJ(std::string_view text) {
  return ChangeAsciiCase<'A', 'a'>(text);
}

bool EqualsAsciiNoCaseJ(std::string_view a, std::string_view b) {
  // Texts of different lengths never match. Pairs are found in `a` only, and `b` must hold the
  // same two bytes there.
  if (a.size() != b.size()) return false;
  for (size_t pos = 0; pos < a.size(); ++pos) {
    // A double-byte character matches only itself; both texts then stand on the same
    // boundary again after it.
    if (PairAt(a, pos)) {
      if (a[pos] != b[pos] || a[pos + 1] != b[pos + 1]) return false;
      ++pos;
    } else if (platform::AsciiLower(a[pos]) != platform::AsciiLower(b[pos])) {
      return false;
    }
  }
  return true;
}

}  // namespace text
