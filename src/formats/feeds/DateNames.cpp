// SPDX-License-Identifier: MIT
#include "formats/feeds/private/DateNames.h"

#include <array>

namespace formats {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"january",   "february", "march",    "april",
                                                          "may",       "june",     "july",     "august",
                                                          "september", "october",  "november", "december"};
constexpr std::array<std::string_view, 7> kDayNames = {"monday", "tuesday",  "wednesday", "thursday",
                                                       "friday", "saturday", "sunday"};

// A name of another language, written in full or as its usual abbreviation, and what it
// stands for: a month (1–12) or a day of the week. Italian, Spanish, French and German
// dates, and the day names of Korean and Japanese ones, as feeds write them (lower case,
// UTF-8). English names are matched by their beginning instead (kMonthNames).
struct ForeignName {
  std::string_view name;
  int month;  // 0 for a day name
};

constexpr ForeignName kForeignNames[] = {
    // Italian
    {"gennaio", 1},
    {"gen", 1},
    {"febbraio", 2},
    {"marzo", 3},
    {"aprile", 4},
    {"maggio", 5},
    {"mag", 5},
    {"giugno", 6},
    {"giu", 6},
    {"luglio", 7},
    {"lug", 7},
    {"agosto", 8},
    {"ago", 8},
    {"settembre", 9},
    {"set", 9},
    {"ottobre", 10},
    {"ott", 10},
    {"novembre", 11},
    {"dicembre", 12},
    {"dic", 12},
    {"lunedì", 0},
    {"lunedi", 0},
    {"martedì", 0},
    {"martedi", 0},
    {"mercoledì", 0},
    {"mercoledi", 0},
    {"giovedì", 0},
    {"giovedi", 0},
    {"gio", 0},
    {"venerdì", 0},
    {"venerdi", 0},
    {"ven", 0},
    {"sabato", 0},
    {"domenica", 0},
    {"dom", 0},
    // Spanish
    {"enero", 1},
    {"ene", 1},
    {"febrero", 2},
    {"abril", 4},
    {"abr", 4},
    {"mayo", 5},
    {"junio", 6},
    {"julio", 7},
    {"septiembre", 9},
    {"setiembre", 9},
    {"octubre", 10},
    {"noviembre", 11},
    {"diciembre", 12},
    {"lunes", 0},
    {"lun", 0},
    {"martes", 0},
    {"miércoles", 0},
    {"miercoles", 0},
    {"mié", 0},
    {"mie", 0},
    {"jueves", 0},
    {"jue", 0},
    {"viernes", 0},
    {"vie", 0},
    {"sábado", 0},
    {"sáb", 0},
    {"sab", 0},
    {"domingo", 0},
    // French
    {"janvier", 1},
    {"janv", 1},
    {"février", 2},
    {"fevrier", 2},
    {"févr", 2},
    {"fév", 2},
    {"mars", 3},
    {"avril", 4},
    {"avr", 4},
    {"mai", 5},
    {"juin", 6},
    {"juillet", 7},
    {"juil", 7},
    {"août", 8},
    {"aout", 8},
    {"aoû", 8},
    {"septembre", 9},
    {"octobre", 10},
    {"décembre", 12},
    {"déc", 12},
    {"lundi", 0},
    {"mardi", 0},
    {"mercredi", 0},
    {"mer", 0},
    {"jeudi", 0},
    {"jeu", 0},
    {"vendredi", 0},
    {"samedi", 0},
    {"sam", 0},
    {"dimanche", 0},
    {"dim", 0},
    // German
    {"januar", 1},
    {"jänner", 1},
    {"jän", 1},
    {"februar", 2},
    {"märz", 3},
    {"mär", 3},
    {"mrz", 3},
    {"juni", 6},
    {"juli", 7},
    {"oktober", 10},
    {"okt", 10},
    {"dezember", 12},
    {"dez", 12},
    {"montag", 0},
    {"mo", 0},
    {"dienstag", 0},
    {"di", 0},
    {"mittwoch", 0},
    {"mi", 0},
    {"donnerstag", 0},
    {"do", 0},
    {"freitag", 0},
    {"fr", 0},
    {"samstag", 0},
    {"sonnabend", 0},
    {"sa", 0},
    {"sonntag", 0},
    {"so", 0},
    // Korean and Japanese day names, in full and in one character (usually in brackets)
    {"월요일", 0},
    {"화요일", 0},
    {"수요일", 0},
    {"목요일", 0},
    {"금요일", 0},
    {"토요일", 0},
    {"일요일", 0},
    {"월", 0},
    {"화", 0},
    {"수", 0},
    {"목", 0},
    {"금", 0},
    {"토", 0},
    {"일", 0},
    {"月曜日", 0},
    {"火曜日", 0},
    {"水曜日", 0},
    {"木曜日", 0},
    {"金曜日", 0},
    {"土曜日", 0},
    {"日曜日", 0},
    {"月", 0},
    {"火", 0},
    {"水", 0},
    {"木", 0},
    {"金", 0},
    {"土", 0},
    {"日", 0},
};

// "mar" is March in Italian, Spanish and French but also their Tuesday: which one it is
// depends on where it stands (see Pieces::Word).
constexpr std::string_view kMarchOrTuesday = "mar";

// Morning and afternoon, written before or after a time of twelve hours.
struct Meridiem {
  std::string_view name;
  bool afternoon;
};
constexpr Meridiem kMeridiems[] = {{"am", false},  {"pm", true},    {"오전", false},
                                   {"오후", true}, {"午前", false}, {"午後", true}};

// The markers Korean and Japanese dates write after the year, the month and the day
// ("2004년 05월 28일", "2004年5月28日"), as the separators they stand for.
struct DateMarker {
  std::string_view marker;
  char separator;
};
constexpr DateMarker kDateMarkers[] = {{"년", '-'}, {"월", '-'}, {"일", ' '}, {"年", '-'}, {"月", '-'}, {"日", ' '}};

struct ZoneName {
  std::string_view name;
  int minutes;
};

// RFC 822's own names first, then abbreviations common in feeds. Ambiguous ones (IST,
// AST in Arabia) are left out and so count as UTC, like any other name not known. The
// North American zones without the daylight letter ("ET", "PT") are standard time.
constexpr ZoneName kZoneNames[] = {
    {"ut", 0},     {"gmt", 0},     {"utc", 0},     {"z", 0},      {"est", -300}, {"edt", -240}, {"cst", -360},
    {"cdt", -300}, {"mst", -420},  {"mdt", -360},  {"pst", -480}, {"pdt", -420}, {"jst", 540},  {"kst", 540},
    {"hkt", 480},  {"sgt", 480},   {"pht", 480},   {"awst", 480}, {"ict", 420},  {"wib", 420},  {"acst", 570},
    {"acdt", 630}, {"aest", 600},  {"aedt", 660},  {"nzst", 720}, {"nzdt", 780}, {"wet", 0},    {"west", 60},
    {"bst", 60},   {"cet", 60},    {"cest", 120},  {"met", 60},   {"mest", 120}, {"eet", 120},  {"eest", 180},
    {"msk", 180},  {"akst", -540}, {"akdt", -480}, {"hst", -600}, {"ast", -240}, {"adt", -180}, {"nst", -210},
    {"ndt", -150}, {"at", -240},   {"et", -300},   {"ct", -360},  {"mt", -420},  {"pt", -480},
};

// The names of UTC that follow "Etc/" in the zone database's names.
constexpr std::string_view kEtcUtcNames[] = {"gmt", "utc", "uct", "ut", "zulu", "greenwich", "universal"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A word names an entry when it is at least three letters long and begins the entry's
// full name: "Dec", "Sept" and "October", "Tue" and "Thurs".
template <size_t N>
int NameIndex(std::string_view word, const std::array<std::string_view, N>& names) {
  if (word.size() < 3) return -1;
  const std::string lower = LowerWord(word);
  for (size_t i = 0; i < N; ++i) {
    if (names[i].substr(0, lower.size()) == lower) return static_cast<int>(i);
  }
  return -1;
}

const ForeignName* FindForeignName(std::string_view lowerWord) {
  for (const ForeignName& entry : kForeignNames) {
    if (entry.name == lowerWord) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string LowerWord(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return lower;
}

// The month a word names (1–12), or 0.
int MonthOfWord(std::string_view word) {
  if (const int english = NameIndex(word, kMonthNames); english >= 0) return english + 1;
  const ForeignName* foreign = FindForeignName(LowerWord(word));
  if (foreign != nullptr && foreign->month > 0) return foreign->month;
  return LowerWord(word) == kMarchOrTuesday ? 3 : 0;
}

bool IsDayName(std::string_view word) {
  if (NameIndex(word, kDayNames) >= 0) return true;
  const std::string lower = LowerWord(word);
  const ForeignName* foreign = FindForeignName(lower);
  return (foreign != nullptr && foreign->month == 0) || lower == kMarchOrTuesday;
}

std::optional<bool> MeridiemOf(std::string_view word) {
  const std::string lower = LowerWord(word);
  for (const Meridiem& meridiem : kMeridiems) {
    if (meridiem.name == lower) return meridiem.afternoon;
  }
  return std::nullopt;
}

bool IsEtcUtcName(std::string_view word) {
  const std::string lower = LowerWord(word);
  for (const std::string_view name : kEtcUtcNames) {
    if (name == lower) return true;
  }
  return false;
}

// A Korean or Japanese date with its markers as separators: "2004년 05월 28일 01:31:15"
// reads "2004-05-28 01:31:15". A marker counts only right after a number, so that a day
// name ("(월)", "日曜日") stays a word. Tells whether there was one.
bool ReplaceDateMarkers(std::string& text) {
  bool found = false;
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const DateMarker* marker = nullptr;
    for (const DateMarker& candidate : kDateMarkers) {
      if (std::string_view(text).substr(pos, candidate.marker.size()) == candidate.marker) marker = &candidate;
    }
    size_t before = out.size();
    while (before > 0 && out[before - 1] == ' ') --before;
    if (marker != nullptr && before > 0 && IsDigit(out[before - 1])) {
      out.push_back(marker->separator);
      pos += marker->marker.size();
      found = true;
      continue;
    }
    out.push_back(text[pos++]);
  }
  if (found) {
    // "2004-05-28 " and "2004-05- 28" read as dates: a separator before a space goes with it.
    std::string joined;
    joined.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == ' ' && !joined.empty() && joined.back() == '-') continue;
      joined.push_back(out[i]);
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    text = std::move(joined);
  }
  return found;
}

bool HasEastAsianWord(std::string_view text) {
  for (const Meridiem& meridiem : kMeridiems) {
    if (static_cast<unsigned char>(meridiem.name[0]) >= 0x80 && text.find(meridiem.name) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

std::optional<int> ZoneNameMinutes(std::string_view name) {
  const std::string lower = LowerWord(name);
  if (lower.size() == 1 && lower != "j") return 0;  // the military letters
  for (const ZoneName& zone : kZoneNames) {
    if (zone.name == lower) return zone.minutes;
  }
  return std::nullopt;
}

}  // namespace formats
