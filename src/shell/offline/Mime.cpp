// SPDX-License-Identifier: MIT
#include "shell/offline/private/Mime.h"

#include "platform/Ascii.h"

namespace shell::mime {
namespace {

// Reads and writes the pieces of MIME messages: header fields and their parameters, the split
// between header and body, the parts of a multipart body, and quoted-printable and base64 in both
// directions. Readers take LF and CRLF line ends alike. Writers always emit CRLF and keep encoded
// lines within kLineLimit columns. Positions are byte offsets into the text given.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLimit = 76;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Strips blanks, CR and LF from both ends, which also drops the CR that a CRLF line leaves behind.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The end of the line that starts at `pos`: the position of its '\n', or the text's end.
size_t LineEnd(std::string_view text, size_t pos) {
  const size_t end = text.find('\n', pos);
  return end == std::string_view::npos ? text.size() : end;
}

// Whether the line at `pos` is a boundary line; `closing` tells whether it ends the body.
bool IsBoundaryLine(std::string_view text, size_t pos, std::string_view boundary, bool& closing) {
  // After the dashes and the boundary, an optional pair of dashes marks the closing line, and only
  // blanks or a CR may follow. With boundary "ab", the line "--abc" is therefore no boundary line.
  if (text.compare(pos, 2, "--") != 0 || text.compare(pos + 2, boundary.size(), boundary) != 0) return false;
  std::string_view rest = text.substr(pos + 2 + boundary.size());
  rest = rest.substr(0, rest.find('\n'));
  closing = rest.starts_with("--");
  if (closing) rest.remove_prefix(2);
  for (char c : rest) {
    if (!IsBlank(c) && c != '\r') return false;
  }
  return true;
}

}  // namespace

// Returns the first field whose name matches without regard to ASCII case, with its value trimmed,
// or nothing when no field matches.
std::optional<std::string> HeaderField(std::string_view block, std::string_view name) {
  size_t pos = 0;
  while (pos < block.size()) {
    const size_t end = LineEnd(block, pos);
    std::string_view line = block.substr(pos, end - pos);
    pos = end + 1;
    const size_t colon = line.find(':');
    // Lines without a colon, empty lines and lines that start with a blank (continuations of other
    // fields) are passed over. An empty line does not end the search.
    if (colon == std::string_view::npos || line.empty() || IsBlank(line.front()) ||
        !platform::EqualsAsciiNoCase(Trimmed(line.substr(0, colon)), name)) {
      continue;
    }
    std::string value(Trimmed(line.substr(colon + 1)));
    // Folded lines go on with a blank.
    while (pos < block.size() && IsBlank(block[pos])) {
      const size_t next = LineEnd(block, pos);
      value += ' ';
      // Each continuation is trimmed and joined with one space, so "a," followed by a folded "  b"
      // gives "a, b".
      value += Trimmed(block.substr(pos, next - pos));
      pos = next + 1;
    }
    return value;
  }
  return std::nullopt;
}

std::string MediaType(std::string_view contentType) {
  // Example: " Text/HTML ; charset=utf-8" gives "text/html"; a type without ';' is taken whole.
  std::string type(Trimmed(contentType.substr(0, contentType.find(';'))));
  for (char& c : type) c = platform::AsciiLower(c);
  return type;
}

std::optional<std::string> Parameter(std::string_view contentType, std::string_view name) {
  // Looks at the parameter after each ';' and returns the value of the first whose key matches
  // without regard to ASCII case.
  size_t pos = contentType.find(';');
  while (pos != std::string_view::npos) {
    const size_t start = pos + 1;
    const size_t equals = contentType.find('=', start);
    // When no '=' follows, there is nothing more to find.
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trimmed(contentType.substr(start, equals - start));
    size_t valueStart = equals + 1;
    while (valueStart < contentType.size() && IsBlank(contentType[valueStart])) ++valueStart;
    std::string value;
    // A quoted value runs to the next quote, with no escapes inside, and the search goes on from
    // the ';' after it. An unclosed quote takes the rest of the text and ends the search.
    if (valueStart < contentType.size() && contentType[valueStart] == '"') {
      const size_t close = contentType.find('"', valueStart + 1);
      value = contentType.substr(valueStart + 1, close == std::string_view::npos ? close : close - valueStart - 1);
      pos = close == std::string_view::npos ? close : contentType.find(';', close);
    } else {
      // An unquoted value runs to the next ';' and is trimmed. For boundary in multipart/related;
      // boundary="b1"; type=text/html the result is b1 without its quotes.
      pos = contentType.find(';', valueStart);
      value = Trimmed(contentType.substr(valueStart, pos == std::string_view::npos ? pos : pos - valueStart));
    }
    if (platform::EqualsAsciiNoCase(key, name)) return value;
  }
  return std::nullopt;
}

// Finds the first empty line, or a line holding only a CR, at or after `from`, together with the
// start of the body after it. Gives nothing when the header never ends.
std::optional<HeaderEnd> FindHeaderEnd(std::string_view text, size_t from) {
  size_t pos = from;
  while (pos < text.size()) {
    const size_t end = LineEnd(text, pos);
    const std::string_view line = text.substr(pos, end - pos);
    // Example: for "A: b\r\n\r\nbody" from 0, the empty line is at 6 and the body starts at 8. An
    // empty last line with no LF puts the body at the text's end.
    if (line.empty() || line == "\r") return HeaderEnd{pos, end == text.size() ? end : end + 1};
    pos = end + 1;
  }
  return std::nullopt;
}

// Returns the byte spans of the parts between boundary lines. Text before the first boundary is
// skipped, and the closing boundary ends the scan.
std::vector<Span> MultipartParts(std::string_view text, size_t from, std::string_view boundary) {
  std::vector<Span> parts;
  std::optional<size_t> partStart;
  size_t pos = from;
  while (pos < text.size()) {
    bool closing = false;
    const size_t end = LineEnd(text, pos);
    // A part is recorded only when a boundary line ends it. A part after the last boundary with no
    // closing line is therefore dropped, and two boundary lines in a row give an empty span.
    if (IsBoundaryLine(text, pos, boundary, closing)) {
      if (partStart) {
        // The line break before a boundary line belongs to the boundary.
        size_t partEnd = pos;
        if (partEnd > *partStart && text[partEnd - 1] == '\n') --partEnd;
        if (partEnd > *partStart && text[partEnd - 1] == '\r') --partEnd;
        parts.push_back(Span{*partStart, partEnd});
      }
      if (closing) break;
      // The next part starts on the line after the boundary, or at the text's end when the
      // boundary is the last line.
      partStart = end == text.size() ? end : end + 1;
    }
    pos = end + 1;
  }
  return parts;
}

std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '=') {
      out += c;
      continue;
    }
    // A soft line break, possibly with blanks a mail system added before it.
    size_t after = i + 1;
    while (after < text.size() && IsBlank(text[after])) ++after;
    if (after < text.size() &&
        (text[after] == '\n' || (text[after] == '\r' && after + 1 < text.size() && text[after + 1] == '\n'))) {
      i = text[after] == '\r' ? after + 1 : after;
      continue;
    }
    // An '=' followed only by blanks up to the end of the text ends decoding there.
    if (after == text.size()) break;
    // Hex digits of either case count, so "=3d" and "=3D" both give '='. The digits must follow
    // the '=' directly; blanks in between do not count.
    if (i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    out += c;  // "=" that starts no escape stands for itself
  }
  return out;
}

// Works line by line: each LF or CRLF in the input becomes CRLF, and the text after the last LF
// gets no line end, so input that ends in LF ends in CRLF.
std::string EncodeQuotedPrintable(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  size_t pos = 0;
  while (pos <= bytes.size()) {
    size_t end = bytes.find('\n', pos);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    if (!lastLine && line.ends_with('\r')) line.remove_suffix(1);
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      // Printable ASCII other than '=' stays literal, and so does a space or tab unless it ends
      // the line, where it becomes =20 or =09. Every other byte becomes '=' and two uppercase hex
      // digits.
      const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && i + 1 < line.size());
      const size_t width = literal ? 1 : 3;
      // A soft break takes one column of its own.
      if (column + width > kLineLimit - 1) {
        out += "=\r\n";
        column = 0;
      }
      if (literal) {
        out += static_cast<char>(c);
      } else {
        out += '=';
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
      }
      column += width;
    }
    if (lastLine) break;
    out += "\r\n";
    pos = end + 1;
  }
  return out;
}

// Whitespace and line ends are skipped and the first '=' ends the input. Any other character
// outside the alphabet makes the whole decode fail.
std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n' || IsBlank(c)) continue;
    if (c == '=') break;
    const size_t value = kBase64Alphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Two leftover characters carry 12 bits, whose top 8 form one byte once the low 4 are dropped.
  // Three carry 18 bits, which give two bytes once the low 2 are dropped. A single leftover
  // character yields nothing.
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

// Each group of up to three bytes becomes four characters, padded with '=' when the input runs
// out. A CRLF follows every 76 characters, that is every 19 groups, and also ends a shorter last
// line. Empty input gives empty text.
std::string EncodeBase64Lines(std::string_view bytes) {
  std::string out;
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    uint32_t bits = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) bits |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Alphabet[(bits >> 18) & 63];
    out += kBase64Alphabet[(bits >> 12) & 63];
    out += left > 1 ? kBase64Alphabet[(bits >> 6) & 63] : '=';
    out += left > 2 ? kBase64Alphabet[bits & 63] : '=';
    column += 4;
    if (column >= kLineLimit) {
      out += "\r\n";
      column = 0;
    }
  }
  if (column > 0) out += "\r\n";
  return out;
}

}  // namespace shell::mime
