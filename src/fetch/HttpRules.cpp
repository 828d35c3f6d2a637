// SPDX-License-Identifier: MIT
#include "fetch/private/HttpRules.h"

#include <algorithm>
#include <cstdint>

#include "platform/Ascii.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace fetch {
namespace {

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kLastModifiedName = "Last-Modified:";

struct StatusMeaning {
  int status;
  std::string_view meaning;
};

// The meanings of the statuses a server may answer a GET with. The server's own reason
// phrase is not repeated: it may say anything.
constexpr StatusMeaning kStatusMeanings[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Content Too Large"},
    {414, "URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {421, "Misdirected Request"},
    {422, "Unprocessable Content"},
    {425, "Too Early"},
    {426, "Upgrade Required"},
    {428, "Precondition Required"},
    {429, "Too Many Requests"},
    {431, "Request Header Fields Too Large"},
    {451, "Unavailable For Legal Reasons"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
    {507, "Insufficient Storage"},
    {508, "Loop Detected"},
    {511, "Network Authentication Required"},
};

// A length of time as the settings give it: whole seconds, or milliseconds otherwise.
std::string Duration(int64_t ms) {
  // 30000 gives "30 s", 1500 gives "1500 ms", and 0 gives "0 s".
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Appends "name value" CR LF for a value that is not empty, without any CR or LF the
// value itself holds.
void AppendLine(std::string& block, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  block += name;
  // Dropping CR and LF keeps a value from splitting into a header line of its own.
  for (const char c : value) {
    if (c != '\r' && c != '\n') block.push_back(c);
  }
  block += "\r\n";
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Every group of up to three bytes becomes four characters, so the reserve is the exact length:
  // 5 bytes give 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t pos = 0; pos < bytes.size(); pos += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - pos);
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i) {
      const uint32_t byte = i < count ? static_cast<unsigned char>(bytes[pos + i]) : 0;
      // The group holds the three bytes high to low, with zeros past the end of the input.
      group = group << 8 | byte;
    }
    for (size_t i = 0; i < 4; ++i) {
      // A group of `count` bytes yields count + 1 characters and '=' for the rest: "Ma" gives
      // "TWE=", "Man" gives "TWFu".
      out.push_back(i <= count ? kBase64Alphabet[(group >> (18 - 6 * i)) & 0x3F] : '=');
    }
  }
  return out;
}

std::string BuildRequestHeaders(std::string_view lastModified, std::string_view authorization, std::string_view etag) {
  std::string block;
  AppendLine(block, "If-Modified-Since: ", lastModified);
  AppendLine(block, "If-None-Match: ", etag);
  if (!authorization.empty()) {
    block += "Authorization: Basic ";
    // Authorization comes last and has no CR LF after it; HeaderLines still takes it as a line.
    // "user:pass" goes out as "Basic dXNlcjpwYXNz".
    block += EncodeBase64(authorization);
  }
  // Accept is added only when some other header is, so a request without validators or
  // authorization has an empty block.
  if (!block.empty()) block.insert(0, "Accept:*/*\r\n");
  return block;
}

std::vector<std::string> HeaderLines(std::string_view block) {
  std::vector<std::string> lines;
  while (!block.empty()) {
    // Lines end at CR LF; a stray CR or LF inside a line is removed and empty lines are dropped,
    // so "A\r\n\r\nB" gives "A" and "B".
    const size_t end = block.find("\r\n");
    const std::string_view line = block.substr(0, end);
    std::string clean;
    for (const char c : line) {
      if (c != '\r' && c != '\n') clean.push_back(c);
    }
    if (!clean.empty()) lines.push_back(std::move(clean));
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 2);
  }
  return lines;
}

std::string ExtractLastModified(std::string_view rawHeaders) {
  while (!rawHeaders.empty()) {
    // Here a line ends at CR or at LF alone, so a CR LF pair leaves an empty line between, which
    // matches nothing.
    const size_t end = rawHeaders.find_first_of("\r\n");
    const std::string_view line = rawHeaders.substr(0, end);
    // The name is compared without regard to case and includes its colon, so "Last-Modified-X:"
    // does not match; the first match wins.
    if (platform::StartsWithAsciiNoCase(line, kLastModifiedName))
      return text::TrimJ(line.substr(kLastModifiedName.size()));
    if (end == std::string_view::npos) break;
    rawHeaders.remove_prefix(end + 1);
  }
  return {};
}

std::string NotInitializedMessage() {
  return text::J("WinInetが初期化されていません。");
}

std::string OpenFailedMessage() {
  return text::J("URLを開くことができませんでした。");
}

std::string DownloadFailedMessage() {
  return text::J("ダウンロード中にエラーが発生しました。");
}

std::string StatusCause(int status) {
  // A linear search of the table: 404 gives "404 Not Found", and a status the table lacks, such as
  // 418, gives "HTTP 418".
  for (const StatusMeaning& known : kStatusMeanings) {
    if (known.status == status) return std::to_string(status) + " " + std::string(known.meaning);
  }
  return "HTTP " + std::to_string(status);
}

std::string TooManyRedirectsCause() {
  return "too many redirects";
}

// A time-out of 30000 ms reads "no data for 30 s"; likewise 90000 ms gives "time limit 90 s
// exceeded" below.
std::string SilenceCause(int64_t timeoutMs) {
  return "no data for " + Duration(timeoutMs);
}

std::string DeadlineCause(int64_t timeoutMs) {
  return "time limit " + Duration(timeoutMs) + " exceeded";
}

std::string GivenUpCause(int64_t timeoutMs) {
  return "no answer within " + Duration(timeoutMs);
}

}  // namespace fetch
