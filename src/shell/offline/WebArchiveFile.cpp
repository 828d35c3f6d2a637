// SPDX-License-Identifier: MIT
#include "shell/offline/WebArchiveFile.h"

#include <cstdio>

#include "platform/Ascii.h"
#include "shell/offline/private/Mime.h"

namespace shell {
namespace {

// Upper-case digits, so a byte 0xE3 is written "%E3".
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Whether an HTML part's character set leaves ASCII bytes as ASCII.
bool AsciiCompatible(std::string_view contentType) {
  const std::optional<std::string> charset = mime::Parameter(contentType, "charset");
  // A missing charset counts as compatible. The prefixes are matched without regard to case, so
  // "UTF-16LE" and "UCS-2" are both refused.
  return !charset ||
         !(platform::StartsWithAsciiNoCase(*charset, "utf-16") || platform::StartsWithAsciiNoCase(*charset, "utf-32") ||
           platform::StartsWithAsciiNoCase(*charset, "ucs-"));
}

// The entity of a part (its header block from `headerStart`, its body up to `end`) with
// the HTML marked, or nothing when it is no HTML the mark may go into.
std::optional<std::string> MarkedEntity(std::string_view text, size_t headerStart, size_t end,
                                        std::string_view address) {
  const std::optional<mime::HeaderEnd> headers = mime::FindHeaderEnd(text, headerStart);
  // A header end that falls past `end` means the part has no body inside its span, so it is
  // skipped.
  if (!headers || headers->bodyStart > end) return std::nullopt;
  const std::string_view block = text.substr(headerStart, headers->blankLine - headerStart);
  // A part without Content-Type is taken as text/plain and is therefore never marked.
  const std::string contentType = mime::HeaderField(block, "Content-Type").value_or("text/plain");
  if (mime::MediaType(contentType) != "text/html" || !AsciiCompatible(contentType)) return std::nullopt;
  const std::string_view body = text.substr(headers->bodyStart, end - headers->bodyStart);
  std::string encoding = mime::HeaderField(block, "Content-Transfer-Encoding").value_or("");
  // Lower-cased for the comparisons below. Any other encoding, or none at all, is marked as raw
  // bytes.
  for (char& c : encoding) c = platform::AsciiLower(c);
  std::string marked;
  if (encoding == "quoted-printable") {
    // Decoded, marked, then encoded again. The new encoding's line breaks and wrapping can differ
    // from the original ones, but the content survives.
    marked = mime::EncodeQuotedPrintable(MarkHtmlBody(mime::DecodeQuotedPrintable(body), address));
  } else if (encoding == "base64") {
    const std::optional<std::string> decoded = mime::DecodeBase64(body);
    // Undecodable base64 makes this part unmarkable, and the caller moves on to the next part.
    if (!decoded) return std::nullopt;
    marked = mime::EncodeBase64Lines(MarkHtmlBody(*decoded, address));
  } else {
    marked = MarkHtmlBody(body, address);
  }
  // The header bytes and everything after `end` (the next boundary line) are kept exactly; only
  // the body between them is replaced.
  return std::string(text.substr(0, headers->bodyStart)) + marked + std::string(text.substr(end));
}

}  // namespace

std::string MarkedAddress(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Only 0x21 to 0x7E pass unchanged. The blank (0x20), control bytes and bytes of 0x80 and
    // above become %XX.
    if (byte > 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    }
  }
  return out;
}

std::string SavedFromComment(std::string_view address) {
  const std::string marked = MarkedAddress(address);
  char length[8];
  // The length is of the marked address: 23 gives "0023", and 12345 gives "2345".
  std::snprintf(length, sizeof length, "%04u", static_cast<unsigned>(marked.size() % 10000));
  return "<!-- saved from url=(" + std::string(length) + ")" + marked + " -->\r\n";
}

std::string MarkHtmlBody(std::string_view body, std::string_view address) {
  std::string text(body);
  const size_t declaration = text.find("<?xml");
  // find returns npos when there is no declaration, and npos is never below the reach. The "?>" is
  // looked for after "<?xml", and both must begin within the reach.
  if (declaration < kXmlDeclarationReach) {
    const size_t close = text.find("?>", declaration + 5);
    // Removes only the first declaration, "?>" included.
    if (close < kXmlDeclarationReach) text.erase(declaration, close + 2 - declaration);
  }
  return SavedFromComment(address) + text;
}

std::optional<std::string> MarkWebArchive(std::string_view archive, std::string_view address) {
  const std::optional<mime::HeaderEnd> top = mime::FindHeaderEnd(archive);
  // No header block, or no Content-Type in it, means the bytes are not MIME, and the answer is
  // nothing.
  if (!top) return std::nullopt;
  const std::string_view block = archive.substr(0, top->blankLine);
  const std::optional<std::string> contentType = mime::HeaderField(block, "Content-Type");
  if (!contentType) return std::nullopt;
  if (!mime::MediaType(*contentType).starts_with("multipart/")) {
    // A single-part message is treated as one entity starting at 0. If it is not markable HTML,
    // the archive comes back unchanged.
    return MarkedEntity(archive, 0, archive.size(), address).value_or(std::string(archive));
  }
  const std::optional<std::string> boundary = mime::Parameter(*contentType, "boundary");
  if (!boundary || boundary->empty()) return std::nullopt;
  for (const mime::Span& part : mime::MultipartParts(archive, top->bodyStart, *boundary)) {
    // Only the first part that can be marked is changed; any later HTML parts stay as they are.
    if (std::optional<std::string> marked = MarkedEntity(archive, part.begin, part.end, address)) return marked;
  }
  return std::string(archive);
}

}  // namespace shell
