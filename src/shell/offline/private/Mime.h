// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of MIME that a saved web archive is made of: header fields, the parts of a
// multipart body, and the two transfer encodings of text.
namespace shell::mime {

// The value of a header field in a header block (folded lines joined), the name compared
// without regard to case; nothing when the block has no such field.
std::optional<std::string> HeaderField(std::string_view block, std::string_view name);

// The media type of a Content-Type value in lower case ("text/html"), and one of its
// parameters (the name without regard to case, quotes taken off).
std::string MediaType(std::string_view contentType);
std::optional<std::string> Parameter(std::string_view contentType, std::string_view name);

// Where a header block ends: the position of its blank line and the position just after
// it. Nothing when the text has no blank line.
struct HeaderEnd {
  size_t blankLine;
  size_t bodyStart;
};
std::optional<HeaderEnd> FindHeaderEnd(std::string_view text, size_t from = 0);

// The parts of a multipart body that starts at `from`, each from its first header line to
// the line break that belongs to the boundary line after it, in order. A part that the
// closing boundary never ends (a cut file) is not among them.
struct Span {
  size_t begin;
  size_t end;
};
std::vector<Span> MultipartParts(std::string_view text, size_t from, std::string_view boundary);

std::string DecodeQuotedPrintable(std::string_view text);
// Quoted-printable with CR LF line breaks: the text's own line breaks (LF or CR LF)
// become hard breaks, and lines are wrapped with soft breaks at 76 characters.
std::string EncodeQuotedPrintable(std::string_view bytes);

// Base64 of any alphabet's line breaks and blanks; nothing on a character of no meaning.
std::optional<std::string> DecodeBase64(std::string_view text);
// Base64 in lines of 76 characters ending in CR LF.
std::string EncodeBase64Lines(std::string_view bytes);

}  // namespace shell::mime
