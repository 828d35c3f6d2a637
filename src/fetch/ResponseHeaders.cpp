// SPDX-License-Identifier: MIT
#include "fetch/ResponseHeaders.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/Ascii.h"

namespace fetch {
namespace {

// Past this, a number of seconds means "for ever" as far as any rule here is concerned.
constexpr int64_t kSecondsCeiling = int64_t{1} << 31;

// A month's number is its place here plus one; the day names only check the word before a date and
// do not enter the result.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

// Blanks here are space and tab; the date reader below counts spaces alone.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A line of the block that is a status line rather than a field line.
bool IsStatusLine(std::string_view line) {
  // Status lines are skipped when fields are looked up, wherever they stand in the block.
  return line.starts_with("HTTP/");
}

// A number of seconds written as digits alone (RFC 9111 delta-seconds); huge ones stop at
// the ceiling instead of overflowing.
std::optional<int64_t> DeltaSeconds(std::string_view text) {
  // Surrounding blanks are allowed; an empty text or any character besides digits gives none.
  text = TrimBlanks(text);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    // Clamping at each digit keeps the value at most 2^31, so value * 10 never overflows:
    // "99999999999" gives 2147483648.
    value = std::min(value * 10 + (c - '0'), kSecondsCeiling);
  }
  return value;
}

// Walks through the text of a date, one field at a time.
class DateReader {
 public:
  // The reader only moves forward, and a failed read may leave it part-way; every caller then
  // gives up the whole date.
  explicit DateReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  bool Char(char wanted) {
    if (AtEnd() || text_[pos_] != wanted) return false;
    ++pos_;
    return true;
  }

  // One blank or more.
  bool Blanks() {
    const size_t start = pos_;
    while (!AtEnd() && text_[pos_] == ' ') ++pos_;
    return pos_ > start;
  }

  std::string_view Word() {
    const size_t start = pos_;
    while (!AtEnd() && IsAlpha(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Between `fewest` and `most` digits as a number.
  std::optional<int> Number(size_t fewest, size_t most) {
    const size_t start = pos_;
    int value = 0;
    while (!AtEnd() && IsDigit(text_[pos_]) && pos_ - start < most) value = value * 10 + (text_[pos_++] - '0');
    if (pos_ - start < fewest || (!AtEnd() && IsDigit(text_[pos_]))) return std::nullopt;
    return value;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

struct DateFields {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

template <size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& names) {
  return std::any_of(names.begin(), names.end(),
                     [word](std::string_view name) { return platform::EqualsAsciiNoCase(word, name); });
}

int MonthNumber(std::string_view word) {
  // Compared without case, so "nov" and "NOV" both give 11; anything else gives 0.
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (platform::EqualsAsciiNoCase(word, kMonths[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool ReadTime(DateReader& reader, DateFields& fields) {
  // Each part takes exactly two digits; their ranges are checked later by ParseHttpDate.
  const auto hour = reader.Number(2, 2);
  if (!hour || !reader.Char(':')) return false;
  const auto minute = reader.Number(2, 2);
  if (!minute || !reader.Char(':')) return false;
  const auto second = reader.Number(2, 2);
  if (!second) return false;
  fields.hour = *hour;
  fields.minute = *minute;
  fields.second = *second;
  return true;
}

bool ReadMonth(DateReader& reader, DateFields& fields) {
  fields.month = MonthNumber(reader.Word());
  return fields.month != 0;
}

bool ReadGmt(DateReader& reader) {
  // After GMT only trailing spaces may follow.
  if (!platform::EqualsAsciiNoCase(reader.Word(), "GMT")) return false;
  reader.Blanks();
  return reader.AtEnd();
}

// "06 Nov 1994 08:49:37 GMT" or "06-Nov-94 08:49:37 GMT", after the day's name and comma.
bool ReadAfterComma(DateReader& reader, DateFields& fields) {
  const auto day = reader.Number(1, 2);
  if (!day) return false;
  fields.day = *day;
  // A hyphen after the day chooses the two-digit-year form: years from 70 up fall in the 1900s, so
  // "94" is 1994 and "05" is 2005.
  if (reader.Char('-')) {
    if (!ReadMonth(reader, fields) || !reader.Char('-')) return false;
    const auto year = reader.Number(2, 2);
    if (!year) return false;
    fields.year = *year + (*year >= 70 ? 1900 : 2000);
  } else {
    if (!reader.Blanks() || !ReadMonth(reader, fields) || !reader.Blanks()) return false;
    const auto year = reader.Number(4, 4);
    if (!year) return false;
    fields.year = *year;
  }
  return reader.Blanks() && ReadTime(reader, fields) && reader.Blanks() && ReadGmt(reader);
}

// "Nov  6 08:49:37 1994", after the day's name.
bool ReadAsctime(DateReader& reader, DateFields& fields) {
  // A one-digit day follows the blanks, so "Nov  6" reads day 6.
  if (!reader.Blanks() || !ReadMonth(reader, fields) || !reader.Blanks()) return false;
  const auto day = reader.Number(1, 2);
  if (!day) return false;
  fields.day = *day;
  if (!reader.Blanks() || !ReadTime(reader, fields) || !reader.Blanks()) return false;
  const auto year = reader.Number(4, 4);
  if (!year) return false;
  fields.year = *year;
  // This form writes no zone; trailing spaces are allowed and nothing else.
  reader.Blanks();
  return reader.AtEnd();
}

}  // namespace

std::vector<std::string_view> HeaderFieldValues(std::string_view rawHeaders, std::string_view name) {
  std::vector<std::string_view> values;
  while (!rawHeaders.empty()) {
    // A line ends at LF, with an optional CR before it removed.
    const size_t end = rawHeaders.find('\n');
    std::string_view line = rawHeaders.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t colon = line.find(':');
    // The colon must come right after the name, so "ETag :" and "ETagX:" do not match; the values
    // come in the order of the block.
    if (!IsStatusLine(line) && colon == name.size() && platform::EqualsAsciiNoCase(line.substr(0, colon), name)) {
      values.push_back(TrimBlanks(line.substr(colon + 1)));
    }
    if (end == std::string_view::npos) break;
    rawHeaders.remove_prefix(end + 1);
  }
  return values;
}

std::string ExtractETag(std::string_view rawHeaders) {
  const std::vector<std::string_view> values = HeaderFieldValues(rawHeaders, "ETag");
  // Only the first ETag field counts; one that is too long or holds a control or non-ASCII byte
  // gives no tag at all.
  if (values.empty() || values.front().size() > kMaxETagBytes) return {};
  const std::string_view tag = values.front();
  if (std::any_of(tag.begin(), tag.end(), [](char c) { return c < 0x20 || c > 0x7E; })) return {};
  // The tag keeps its quotes and any W/ prefix, so it can go back in If-None-Match unchanged.
  return std::string(tag);
}

std::optional<int64_t> ParseHttpDate(std::string_view text) {
  DateReader reader(TrimBlanks(text));
  // A comma after the first word means the RFC 1123 or RFC 850 form, which take short or long day
  // names; otherwise the asctime form, short names only. The name is never checked against the
  // date.
  const std::string_view dayName = reader.Word();
  DateFields fields;
  bool read = false;
  if (reader.Char(',')) {
    read =
        (IsOneOf(dayName, kDays) || IsOneOf(dayName, kLongDays)) && reader.Blanks() && ReadAfterComma(reader, fields);
  } else {
    read = IsOneOf(dayName, kDays) && ReadAsctime(reader, fields);
  }
  // A second of 60 is let through for a leap second; date.ok() below rejects days a month lacks,
  // such as 31 Feb.
  if (!read || fields.hour > 23 || fields.minute > 59 || fields.second > 60) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{fields.year},
                                         std::chrono::month{static_cast<unsigned>(fields.month)},
                                         std::chrono::day{static_cast<unsigned>(fields.day)}};
  if (!date.ok()) return std::nullopt;
  const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
  // Seconds since 1970-01-01 UTC: "Sun, 06 Nov 1994 08:49:37 GMT" is day 9075, so 784080000 +
  // 28800 + 2940 + 37 = 784111777.
  return days * 86'400 + fields.hour * 3'600 + fields.minute * 60 + fields.second;
}

int64_t FreshSeconds(std::string_view rawHeaders) {
  std::optional<int64_t> maxAge;
  bool maxAgeSeen = false;
  bool uncached = false;
  for (std::string_view value : HeaderFieldValues(rawHeaders, "Cache-Control")) {
    // Directives are separated by commas outside quoted strings.
    while (!value.empty()) {
      size_t end = 0;
      bool quoted = false;
      // A comma inside a quoted string does not end a directive, and a backslash there skips the
      // next character, so no-cache="a, b" stays one directive.
      while (end < value.size() && (quoted || value[end] != ',')) {
        if (value[end] == '"') quoted = !quoted;
        if (quoted && value[end] == '\\' && end + 1 < value.size()) ++end;
        ++end;
      }
      const std::string_view directive = TrimBlanks(value.substr(0, end));
      value.remove_prefix(std::min(end + 1, value.size()));
      const size_t equals = directive.find('=');
      const std::string_view name = TrimBlanks(directive.substr(0, equals));
      // A no-cache or no-store in any Cache-Control field makes the result 0, whatever max-age
      // says.
      if (platform::EqualsAsciiNoCase(name, "no-cache") || platform::EqualsAsciiNoCase(name, "no-store")) {
        uncached = true;
      } else if (platform::EqualsAsciiNoCase(name, "max-age") && !maxAgeSeen) {
        maxAgeSeen = true;
        std::string_view argument =
            equals == std::string_view::npos ? std::string_view() : TrimBlanks(directive.substr(equals + 1));
        // A quoted argument is unwrapped, so max-age="60" gives 60.
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
          argument = argument.substr(1, argument.size() - 2);
        }
        maxAge = DeltaSeconds(argument);
      }
    }
  }
  if (uncached || !maxAge) return 0;
  int64_t age = 0;
  // The first Age field is subtracted, an unreadable one as 0: max-age=600 with Age: 100 gives
  // 500, and an age past max-age gives 0.
  if (const std::vector<std::string_view> ages = HeaderFieldValues(rawHeaders, "Age"); !ages.empty()) {
    age = DeltaSeconds(ages.front()).value_or(0);
  }
  return std::clamp<int64_t>(*maxAge - age, 0, kMaxFreshSeconds);
}

std::optional<int64_t> RetryAfterSeconds(std::string_view rawHeaders, int64_t nowSeconds) {
  const std::vector<std::string_view> values = HeaderFieldValues(rawHeaders, "Retry-After");
  if (values.empty()) return std::nullopt;
  // Digits alone are seconds, capped at kMaxRetryAfterSeconds.
  if (const std::optional<int64_t> seconds = DeltaSeconds(values.front())) {
    return std::min(*seconds, kMaxRetryAfterSeconds);
  }
  const std::optional<int64_t> until = ParseHttpDate(values.front());
  if (!until) return std::nullopt;
  // A date is measured against the answer's own Date, so a difference between the client's and the
  // server's clocks does not count; nowSeconds is used only when no Date is readable.
  int64_t answered = nowSeconds;
  if (const std::vector<std::string_view> dates = HeaderFieldValues(rawHeaders, "Date"); !dates.empty()) {
    answered = ParseHttpDate(dates.front()).value_or(nowSeconds);
  }
  // A Date of 08:49:37 with a Retry-After of 08:51:37 on the same day gives 120; a time already
  // past gives 0.
  return std::clamp<int64_t>(*until - answered, 0, kMaxRetryAfterSeconds);
}

}  // namespace fetch
