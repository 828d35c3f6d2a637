// SPDX-License-Identifier: MIT
#include "formats/feeds/private/DateText.h"

#include <array>
#include <chrono>
#include <string>

#include "formats/feeds/private/DateNames.h"
#include "platform/CodePage.h"

namespace formats {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Letters of words: ASCII letters and every byte of a character beyond ASCII (the text
// is UTF-8 here).
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// A time of twelve hours into one of 24.
void ApplyMeridiem(DateText& date, bool afternoon) {
  if (date.hour < 1 || date.hour > 12) return;
  date.hour = date.hour % 12 + (afternoon ? 12 : 0);
}

// A position in the text being read.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  void Skip(size_t count = 1) { pos_ += count; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  void SkipSpaces() {
    while (Peek() == ' ' || Peek() == '\t') ++pos_;
  }

  // A run of digits, its length in `width` when asked; none without a digit.
  std::optional<int> Number(size_t* width = nullptr) {
    const size_t start = pos_;
    long value = 0;
    while (IsDigit(Peek())) {
      if (value < 100'000'000) value = value * 10 + (Peek() - '0');
      ++pos_;
    }
    if (width != nullptr) *width = pos_ - start;
    return pos_ > start ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
  }

  // Exactly `digits` digits; none when fewer stand there.
  std::optional<int> Digits(size_t digits) {
    int value = 0;
    for (size_t i = 0; i < digits; ++i) {
      if (!IsDigit(Peek(i))) return std::nullopt;
      value = value * 10 + (Peek(i) - '0');
    }
    pos_ += digits;
    return value;
  }

  std::string_view Word() {
    const size_t start = pos_;
    while (IsLetter(Peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Two digits are a year of 2000–2049 or 1950–1999, three digits count from 1900 (RFC 2822).
int FullYear(int value, size_t width) {
  if (width <= 2) return value + (value < 50 ? 2000 : 1900);
  if (width == 3) return value + 1900;
  return value;
}

// "hh:mm", "hh:mm:ss" and either with a fraction of a second, which is dropped.
bool ReadTime(Cursor& in, DateText& date) {
  const std::optional<int> hour = in.Number();
  if (!hour || !in.Take(':')) return false;
  const std::optional<int> minute = in.Number();
  if (!minute) return false;
  date.hour = *hour;
  date.minute = *minute;
  if (in.Take(':')) {
    const std::optional<int> second = in.Number();
    if (!second) return false;
    date.second = *second;
    if ((in.Peek() == '.' || in.Peek() == ',') && IsDigit(in.Peek(1))) {
      in.Skip();
      in.Number();
    }
  }
  return true;
}

// ISO 8601's basic form of a time: "hhmm" or "hhmmss", with or without a fraction.
bool ReadCompactTime(Cursor& in, DateText& date) {
  const std::optional<int> hour = in.Digits(2);
  const std::optional<int> minute = in.Digits(2);
  if (!hour || !minute) return false;
  date.hour = *hour;
  date.minute = *minute;
  if (const std::optional<int> second = in.Digits(2)) {
    date.second = *second;
    if ((in.Peek() == '.' || in.Peek() == ',') && IsDigit(in.Peek(1))) {
      in.Skip();
      in.Number();
    }
  }
  return true;
}

// A numeric offset after its sign: "+0900", "+09:00", "+09", "-330" (h mm).
std::optional<int> ReadOffset(Cursor& in) {
  const int sign = in.Peek() == '-' ? -1 : 1;
  in.Skip();
  size_t width = 0;
  const std::optional<int> first = in.Number(&width);
  if (!first) return std::nullopt;
  int hours = *first;
  int minutes = 0;
  if (width > 2) {
    if (width > 4) return std::nullopt;
    hours = *first / 100;
    minutes = *first % 100;
  } else if (in.Peek() == ':' && IsDigit(in.Peek(1))) {
    in.Skip();
    minutes = in.Number().value_or(0);
  }
  if (hours > 23 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

// The zone after a W3C time: "Z", an offset, or a name ("JST"), after a morning or
// afternoon mark when there is one; none at the end.
bool ReadIsoZone(Cursor& in, DateText& date) {
  in.SkipSpaces();
  if (in.AtEnd()) return true;
  if (in.Peek() == '+' || in.Peek() == '-') {
    date.zoneMinutes = ReadOffset(in);
    return date.zoneMinutes.has_value();
  }
  const std::string_view name = in.Word();
  if (name.empty()) return false;
  if (const std::optional<bool> afternoon = MeridiemOf(name)) {
    ApplyMeridiem(date, *afternoon);
    return ReadIsoZone(in, date);
  }
  date.zoneMinutes = ZoneNameMinutes(name).value_or(0);
  return true;
}

// The month and day of a day of the year; none past the year's end.
bool SetOrdinalDay(DateText& date, int ordinal) {
  using namespace std::chrono;
  const year_month_day first{year{date.year}, January, day{1}};
  if (!first.ok() || ordinal < 1) return false;
  const year_month_day found{sys_days{first} + days{ordinal - 1}};
  if (found.year() != first.year()) return false;
  date.month = static_cast<int>(static_cast<unsigned>(found.month()));
  date.day = static_cast<int>(static_cast<unsigned>(found.day()));
  return true;
}

// The date part of an ISO 8601 date, extended form ("2009", "2009-04", "2009-04-15",
// "2009-105") or basic form ("20090415", "2009105"), and the forms with two-digit years
// ("09-04-15", "09-105", "090415") that older versions of the standard allowed.
bool ReadIsoDate(Cursor& in, DateText& date) {
  size_t width = 0;
  const std::optional<int> first = in.Number(&width);
  if (!first) return false;
  date.month = date.day = 1;
  switch (width) {
    case 8:
      date.year = *first / 10000;
      date.month = *first / 100 % 100;
      date.day = *first % 100;
      return true;
    case 7:
      date.year = *first / 1000;
      return SetOrdinalDay(date, *first % 1000);
    case 6:
      date.year = FullYear(*first / 10000, 2);
      date.month = *first / 100 % 100;
      date.day = *first % 100;
      return true;
    case 4:
    case 2:
      date.year = FullYear(*first, width);
      break;
    default:
      return false;
  }
  // A two-digit year stands only before a month and a day, or a day of the year.
  const bool shortYear = width == 2;
  if (in.AtEnd()) return !shortYear;
  if (!in.Take('-')) return false;
  const std::optional<int> second = in.Number(&width);
  if (!second) return false;
  if (width == 3) return SetOrdinalDay(date, *second);
  if (width > 2) return false;
  date.month = *second;
  if (in.AtEnd()) return !shortYear;
  if (!in.Take('-')) return false;
  const std::optional<int> third = in.Number(&width);
  if (!third || width > 2) return false;
  date.day = *third;
  return true;
}

// "YYYY[-MM[-DD[(T|space)hh:mm[:ss[.f]][zone]]]]" and the other forms of ReadIsoDate,
// a basic-form time after "T" ("T101455Z"). A date without a time is a period that
// begins at midnight UTC; a time without a zone is local.
std::optional<DateText> ReadIso(std::string_view text) {
  Cursor in(text);
  DateText date;
  if (!ReadIsoDate(in, date)) return std::nullopt;
  date.zoneMinutes = 0;
  if (in.AtEnd()) return date;
  const bool t = in.Peek() == 'T' || in.Peek() == 't';
  if (!t && in.Peek() != ' ') return std::nullopt;
  in.Skip();
  in.SkipSpaces();
  date.zoneMinutes.reset();
  const bool extended = IsDigit(in.Peek()) && (in.Peek(1) == ':' || (IsDigit(in.Peek(1)) && in.Peek(2) == ':'));
  const bool timeRead = extended ? ReadTime(in, date) : (t && ReadCompactTime(in, date));
  if (!timeRead || !ReadIsoZone(in, date) || !in.AtEnd()) return std::nullopt;
  return date;
}

// The free-order reading of RFC 822 and its relatives, gathering the pieces as they come.
struct Pieces {
  DateText date;
  bool haveDay = false, haveMonth = false, haveYear = false, haveTime = false;
  bool yearFirst = false;            // the year came before day and month ("2004-05-25 …")
  int monthOrDay = 0;                // a word that is a month or a day name, before the day
  std::optional<int> offset, named;  // a numeric offset and a zone name
  std::optional<bool> afternoon;     // a morning or afternoon mark

  // A number that is not a time: a year when it is long or large, else the day, then a
  // numeric month, then a short year; after a leading year the month comes first. After
  // the time and a whole date, four digits are an offset without its sign ("0545").
  bool Number(int value, size_t width) {
    if (haveTime && haveDay && haveMonth && haveYear && width == 4 && !offset) {
      if (value / 100 > 23 || value % 100 > 59) return false;
      offset = value / 100 * 60 + value % 100;
      return true;
    }
    if ((width >= 3 || value > 31) && !haveYear) {
      yearFirst = !haveDay && !haveMonth;
      return Year(value, width);
    }
    if (yearFirst && !haveMonth) {
      date.month = value;
      return haveMonth = true;
    }
    if (!haveDay) {
      date.day = value;
      return haveDay = true;
    }
    if (!haveMonth) {
      date.month = value;
      return haveMonth = true;
    }
    return !haveYear && Year(value, width);
  }

  bool Year(int value, size_t width) {
    date.year = FullYear(value, width);
    return haveYear = true;
  }

  bool Month(int month) {
    date.month = month;
    return haveMonth = true;
  }

  // A word: a day name (ignored), a month, a morning or afternoon mark, or a zone name;
  // an unknown name after the time is a zone that counts as UTC. A word that may be a
  // month or a day ("mar") is the month once a day number was read, and otherwise kept
  // as the month for want of another.
  bool Word(std::string_view word) {
    const int month = MonthOfWord(word);
    const bool dayName = IsDayName(word);
    if (month > 0 && dayName && !haveTime) {
      if (haveDay && !haveMonth) return Month(month);
      if (monthOrDay == 0) monthOrDay = month;
      return true;
    }
    if (dayName && !haveTime) return true;
    if (month > 0 && !haveMonth) return Month(month);
    if (const std::optional<bool> mark = MeridiemOf(word)) {
      afternoon = *mark;
      return true;
    }
    if (named) return false;
    // Two letters before the time are no zone ("at"), only after it ("PT").
    if (!haveTime && word.size() <= 2) return false;
    const std::optional<int> minutes = ZoneNameMinutes(word);
    if (!minutes && !haveTime) return false;
    named = minutes.value_or(0);
    return true;
  }
};

// The zone database's names of UTC, "Etc/GMT" and its kin, at the cursor after "Etc".
// An offset after them counts the other way round, as POSIX does: "Etc/GMT-9" is nine
// hours east of UTC.
bool ReadEtcZone(Cursor& in, Pieces& pieces) {
  if (!in.Take('/') || pieces.named) return false;
  if (!IsEtcUtcName(in.Word())) return false;
  pieces.named = 0;
  if ((in.Peek() == '+' || in.Peek() == '-') && IsDigit(in.Peek(1)) && !pieces.offset) {
    const std::optional<int> offset = ReadOffset(in);
    if (!offset) return false;
    pieces.offset = -*offset;
  }
  return true;
}

// Reads one piece at the cursor into `pieces`; false when the piece cannot belong to a date.
bool ReadPiece(Cursor& in, Pieces& pieces) {
  const char c = in.Peek();
  if (c == ' ' || c == '\t' || c == ',' || c == '.' || c == '\r' || c == '\n') {
    in.Skip();
    return true;
  }
  if (c == '(') {  // a comment, such as "(PST)" after an offset, or a day name "(月)"
    while (!in.AtEnd() && !in.Take(')')) in.Skip();
    return true;
  }
  if ((c == '+' || c == '-') && IsDigit(in.Peek(1))) {
    // Before the time a sign only separates ("08-Dec-2026"); after it, it is an offset.
    if (!pieces.haveTime) {
      in.Skip();
      return true;
    }
    if (pieces.offset) return false;
    pieces.offset = ReadOffset(in);
    return pieces.offset.has_value();
  }
  if (c == '-' || c == '/') {
    in.Skip();
    return true;
  }
  if (IsLetter(c)) {
    const std::string_view word = in.Word();
    if (LowerWord(word) == "etc" && in.Peek() == '/') return ReadEtcZone(in, pieces);
    const bool glued = in.Peek() == '+' || in.Peek() == '-';  // "GMT+09:00"
    if (!pieces.Word(word)) return false;
    if (glued && pieces.named && IsDigit(in.Peek(1)) && !pieces.offset) {
      const std::optional<int> offset = ReadOffset(in);
      if (!offset) return false;
      pieces.offset = *pieces.named + *offset;
    }
    return true;
  }
  if (!IsDigit(c)) return false;
  size_t width = 0;
  for (size_t ahead = 0; IsDigit(in.Peek(ahead)); ++ahead) width = ahead + 1;
  if (in.Peek(width) == ':') {
    if (pieces.haveTime) return false;
    pieces.haveTime = true;
    return ReadTime(in, pieces.date);
  }
  return pieces.Number(in.Number().value_or(0), width);
}

std::optional<DateText> ReadTextual(std::string_view text) {
  Cursor in(text);
  Pieces pieces;
  while (!in.AtEnd()) {
    if (!ReadPiece(in, pieces)) return std::nullopt;
  }
  if (!pieces.haveMonth && pieces.monthOrDay > 0) pieces.Month(pieces.monthOrDay);
  if (!pieces.haveDay || !pieces.haveMonth || !pieces.haveYear) return std::nullopt;
  DateText date = pieces.date;
  if (pieces.afternoon) ApplyMeridiem(date, *pieces.afternoon);
  // A numeric offset wins over a name beside it ("-0800 (PST)", "+0900 JST").
  date.zoneMinutes = pieces.offset ? pieces.offset : pieces.named;
  // An hour of 24 is the next day's first hour in these dates.
  date.hour24Rolls = true;
  return date;
}

// A W3C date begins with a four-digit year and a dash, or is a year alone; its obsolete
// forms begin with a two-digit year and a dash before a two-digit month or a day of the
// year ("03-12-31", "03-335"); its basic form is six to eight digits, alone or before "T".
bool LooksIso(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  const char after = digits < text.size() ? text[digits] : '\0';
  if (digits == 4) return after == '\0' || after == '-';
  if (digits >= 6 && digits <= 8) return after == '\0' || after == 'T' || after == 't';
  if (digits != 2 || after != '-') return false;
  size_t second = 3;
  while (second < text.size() && IsDigit(text[second])) ++second;
  const size_t width = second - 3;
  if (width == 3) return second == text.size() || text[second] == 'T' || text[second] == 't';
  if (width != 2 || second >= text.size() || text[second] != '-') return false;
  size_t third = second + 1;
  while (third < text.size() && IsDigit(text[third])) ++third;
  return third - second - 1 == 2 && (third == text.size() || text[third] == 'T' || text[third] == ' ');
}

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool NeedsDecoding(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return text.find("&#") != std::string_view::npos;
}

std::optional<DateText> ReadFamilies(std::string_view text, bool rfc822) {
  // The families cannot be mistaken for each other: a textual date never begins as a W3C
  // date does. The order only saves a failed attempt. A W3C date the W3C reading refuses
  // may still read as a textual one ("2004-05-25 PM 11:23:17").
  const bool iso = LooksIso(text);
  if (!rfc822 || iso) {
    if (std::optional<DateText> date = ReadIso(text)) return date;
  }
  return ReadTextual(text);
}

}  // namespace

std::optional<DateText> ReadDateText(std::string_view text, bool rfc822) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  if (!NeedsDecoding(text)) return ReadFamilies(text, rfc822);
  // Names beyond ASCII (an accent, hangul, kanji) came in as characters of code page 932
  // or as references to those it lacks; they are compared as UTF-8.
  std::string utf8 = platform::Cp932ToUtf8(text, platform::CharRefs::kDecode);
  const bool eastAsian = ReplaceDateMarkers(utf8) || HasEastAsianWord(utf8);
  std::optional<DateText> date = ReadFamilies(utf8, rfc822);
  // Such a date without a zone is in the site's own time, also a date without a time.
  const bool dateOnly = utf8.find(':') == std::string::npos;
  if (date && eastAsian && (!date->zoneMinutes || dateOnly)) date->zoneMinutes = kEastAsiaMinutes;
  return date;
}

}  // namespace formats
