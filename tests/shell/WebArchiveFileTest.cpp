// SPDX-License-Identifier: MIT
// The treatment of a composed web archive before it is stored: the XML declaration out,
// the "saved from url" mark in, inside whatever transfer encoding the HTML part had.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/offline/WebArchiveFile.h"
#include "shell/offline/private/Mime.h"

namespace shell {
namespace {

struct BodyCase {
  const char* label;
  std::string body;
  std::string address;
  std::string marked;
};

class MarkHtmlBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MarkHtmlBodyTest, MarksTheBody) {
  EXPECT_EQ(MarkHtmlBody(GetParam().body, GetParam().address), GetParam().marked);
}

const std::string kMark = "<!-- saved from url=(0017)http://a.example/ -->\r\n";

INSTANTIATE_TEST_SUITE_P(
    Bodies, MarkHtmlBodyTest,
    ::testing::Values(BodyCase{"Plain", "<html>x</html>", "http://a.example/", kMark + "<html>x</html>"},
                      BodyCase{"XmlDeclarationGoes", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html/>",
                               "http://a.example/", kMark + "\n<html/>"},
                      BodyCase{"DeclarationAfterTheFirst255Bytes", std::string(255, ' ') + "<?xml?><p>",
                               "http://a.example/", kMark + std::string(255, ' ') + "<?xml?><p>"},
                      BodyCase{"ItsEndAfterTheFirst255Bytes", "<?xml " + std::string(250, 'v') + "?><p>",
                               "http://a.example/", kMark + "<?xml " + std::string(250, 'v') + "?><p>"},
                      // The length is of the address as written, four digits, the last four kept.
                      BodyCase{"LongAddress", "", "http://a/" + std::string(12336, 'x'),
                               "<!-- saved from url=(2345)http://a/" + std::string(12336, 'x') + " -->\r\n"},
                      // Bytes outside printable ASCII are escaped, so the mark reads the same in any
                      // character set and cannot be closed early by the address.
                      BodyCase{"EscapedAddress", "", "http://a/\xe6\x97\xa5 x",
                               "<!-- saved from url=(0022)http://a/%E6%97%A5%20x -->\r\n"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.label); });

// An archive as the browser engine writes one: an HTML part in quoted-printable, an image
// part in base64.
std::string Archive(const std::string& htmlHeaders, const std::string& htmlBody) {
  const std::string boundary = "----MultipartBoundary--Xy12----";
  return "From: <Saved by Blink>\r\n"
         "Snapshot-Content-Location: http://a.example/\r\n"
         "Subject: =?utf-8?Q?title?=\r\n"
         "MIME-Version: 1.0\r\n"
         "Content-Type: multipart/related;\r\n"
         "\ttype=\"text/html\";\r\n"
         "\tboundary=\"" +
         boundary +
         "\"\r\n"
         "\r\n"
         "\r\n--" +
         boundary + "\r\n" + htmlHeaders + "\r\n" + htmlBody + "\r\n--" + boundary +
         "\r\n"
         "Content-Type: image/png\r\n"
         "Content-Transfer-Encoding: base64\r\n"
         "Content-Location: http://a.example/i.png\r\n"
         "\r\n"
         "iVBORw0KGgo=\r\n"
         "\r\n--" +
         boundary + "--\r\n";
}

const std::string kQuotedHeaders =
    "Content-Type: text/html\r\n"
    "Content-ID: <frame-1@mhtml.blink>\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "Content-Location: http://a.example/\r\n";

// The HTML part of an archive, decoded.
std::string HtmlOf(const std::string& archive) {
  const size_t start = archive.find("Content-Location: http://a.example/\r\n\r\n") +
                       std::string("Content-Location: http://a.example/\r\n\r\n").size();
  const size_t end = archive.find("\r\n------MultipartBoundary", start);
  return mime::DecodeQuotedPrintable(archive.substr(start, end - start));
}

TEST(MarkWebArchive, TheHtmlPartIsMarkedInItsEncodingAndTheOtherPartsStay) {
  const std::string html =
      "<?xml version=3D\"1.0\"?><!DOCTYPE html><html><head><meta charset=3D\"utf-8\"></head><body>=E6=97=A5=\r\n"
      "=E6=9C=AC</body></html>";
  const std::string composed = Archive(kQuotedHeaders, html);
  const std::optional<std::string> marked = MarkWebArchive(composed, "http://a.example/");
  ASSERT_TRUE(marked);
  EXPECT_EQ(HtmlOf(*marked),
            kMark +
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\xe6\x97\xa5\xe6\x9c\xac"
                "</body></html>");
  // Everything but the HTML part is as the engine wrote it.
  const std::string tail =
      composed.substr(composed.find("\r\n------MultipartBoundary--Xy12----\r\nContent-Type: image"));
  EXPECT_TRUE(marked->ends_with(tail));
  EXPECT_EQ(marked->substr(0, composed.find("<?xml")), composed.substr(0, composed.find("<?xml")));
  // Quoted-printable keeps its lines short.
  size_t lineStart = 0;
  for (size_t end = marked->find("\r\n"); end != std::string::npos; end = marked->find("\r\n", lineStart)) {
    EXPECT_LE(end - lineStart, 76u);
    lineStart = end + 2;
  }
}

TEST(MarkWebArchive, OtherEncodingsAndShapes) {
  // Base64.
  const std::string base64Headers =
      "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n"
      "Content-Location: http://a.example/\r\n";
  const std::optional<std::string> fromBase64 =
      MarkWebArchive(Archive(base64Headers, mime::EncodeBase64Lines("<p>b</p>")), "http://a.example/");
  ASSERT_TRUE(fromBase64);
  const size_t start = fromBase64->find("http://a.example/\r\n\r\n") + 21;
  const std::optional<std::string> decoded =
      mime::DecodeBase64(fromBase64->substr(start, fromBase64->find("\r\n--", start) - start));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, kMark + "<p>b</p>");

  // A single HTML document without parts.
  EXPECT_EQ(MarkWebArchive("Content-Type: text/html\r\n\r\n<p>s</p>", "http://a.example/"),
            "Content-Type: text/html\r\n\r\n" + kMark + "<p>s</p>");

  // Where an ASCII mark would break the text, and where there is no HTML, nothing changes.
  const std::string wide = Archive(
      "Content-Type: text/html; charset=\"UTF-16LE\"\r\nContent-Transfer-Encoding: binary\r\n"
      "Content-Location: http://a.example/\r\n",
      std::string("<\0p\0>\0", 6));
  EXPECT_EQ(MarkWebArchive(wide, "http://a.example/"), wide);
  const std::string picture = "Content-Type: image/png\r\n\r\n\x89PNG";
  EXPECT_EQ(MarkWebArchive(picture, "http://a.example/"), picture);

  // Bytes that are no MIME message at all are no archive.
  EXPECT_FALSE(MarkWebArchive("<html>not an archive</html>", "http://a.example/"));
  EXPECT_FALSE(MarkWebArchive("", "http://a.example/"));
  EXPECT_FALSE(MarkWebArchive("Content-Type: multipart/related\r\n\r\n", "http://a.example/"));
}

TEST(Mime, QuotedPrintableRoundTripsEveryByteAndLine) {
  std::string bytes;
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  bytes += "\r\ntrailing space \r\n= sign\r\n" + std::string(200, 'x') + " \t\r\nlast";
  const std::string encoded = mime::EncodeQuotedPrintable(bytes);
  for (char c : encoded) {
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << static_cast<int>(c);
  }
  // The line breaks of the text come back as CR LF; every other byte as it was.
  std::string expected = bytes;
  for (size_t pos = 0; (pos = expected.find('\n', pos)) != std::string::npos; pos += 2) {
    if (pos == 0 || expected[pos - 1] != '\r') expected.insert(pos, 1, '\r');
  }
  EXPECT_EQ(mime::DecodeQuotedPrintable(encoded), expected);
  // Soft breaks of any kind, a stray "=" and lower-case hex digits are read too.
  EXPECT_EQ(mime::DecodeQuotedPrintable("a=\r\nb= \nc=3d=3Z=e6"), "abc==3Z\xe6");
}

}  // namespace
}  // namespace shell
