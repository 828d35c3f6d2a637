// SPDX-License-Identifier: MIT
#include "shell/offline/ScrapFolder.h"

#include <cstdio>
#include <cstdlib>

#include "platform/Files.h"
#include "text/Convert.h"
#include "text/Cut.h"

namespace shell {
namespace {

using std::chrono::year_month_day;

// Characters that may follow a bare "$": ASCII letters, digits and '_', so "$HOME/x" takes the
// name HOME and stops at the slash.
bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The text with the environment's variables put in; what is no known variable stays.
std::string ExpandVariables(const std::string& text, const Environment& environment) {
  std::string out;
  size_t pos = 0;
  // Only a leading "~" alone or before "/" is the home folder, so "~user" stays. When HOME is not
  // set, pos stays 0 and the tilde is copied as text.
  if (text == "~" || text.starts_with("~/")) {
    if (const std::optional<std::string> home = environment("HOME")) {
      out = *home;
      // Skipping just the tilde lets the loop copy the "/..." after it, and expand any variables
      // there.
      pos = 1;
    }
  }
  while (pos < text.size()) {
    const char c = text[pos];
    size_t nameStart = std::string::npos;
    size_t nameEnd = std::string::npos;
    size_t end = std::string::npos;  // just after the placeholder
    // "%NAME%" runs to the next '%'. With no closing one, end stays npos and the '%' is copied as
    // text.
    if (c == '%') {
      nameStart = pos + 1;
      nameEnd = text.find('%', nameStart);
      end = nameEnd == std::string::npos ? nameEnd : nameEnd + 1;
    } else if (c == '$' && pos + 1 < text.size() && text[pos + 1] == '{') {
      nameStart = pos + 2;
      nameEnd = text.find('}', nameStart);  // not Shift_JIS: the setting, made UTF-8 before
      end = nameEnd == std::string::npos ? nameEnd : nameEnd + 1;
    } else if (c == '$') {
      nameStart = pos + 1;
      nameEnd = nameStart;
      while (nameEnd < text.size() && IsNameCharacter(text[nameEnd])) ++nameEnd;
      end = nameEnd;
    }
    // A placeholder is replaced only when it is closed, its name is not empty and the variable is
    // set. The value is not scanned again. Otherwise just this one character is copied, and
    // scanning goes on at the next one.
    if (end != std::string::npos && nameEnd > nameStart) {
      if (const std::optional<std::string> value = environment(text.substr(nameStart, nameEnd - nameStart))) {
        out += *value;
        pos = end;
        continue;
      }
    }
    out += c;
    ++pos;
  }
  return out;
}

// Zero-pads a month or day to two digits, e.g. 3 becomes "03".
std::string TwoDigits(unsigned value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02u", value);
  return digits;
}

}  // namespace

// getenv is read at each call, not once. A variable that is set but empty gives an empty string,
// not nothing.
Environment ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

year_month_day LocalDate(std::time_t moment) {
  std::tm local{};
  ::localtime_r(&moment, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
  return year_month_day{std::chrono::year{local.tm_year + 1900},
                        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

int WeekOfMonth(year_month_day day) {
  using namespace std::chrono;
  const sys_days first{day.year() / day.month() / 1};
  // The Monday of the week that holds the 1st; weeks are counted from there.
  const sys_days monday = first - (weekday{first} - Monday);
  // Subtracting weekdays wraps into 0..6, so that Monday is never after the 1st. If the 1st is a
  // Friday, the Monday is 4 days earlier; the 5th is 8 days after it, and 8/7 + 1 gives week 2.
  return static_cast<int>((sys_days{day} - monday).count() / 7) + 1;
}

// The names are file-system text, so their Japanese is written as the UTF-8 it is.
std::string ScrapSubFolderName(int scheme, year_month_day today) {
  // The month name is built on the year name, so the daily, weekly and monthly names all begin
  // with the year.
  const std::string year = std::to_string(static_cast<int>(today.year())) + "年";
  const std::string month = year + TwoDigits(static_cast<unsigned>(today.month())) + "月";
  // An int outside the enum's values matches no case and falls through to the empty name, which
  // means no sub-folder.
  switch (static_cast<ScrapSubFolders>(scheme)) {
    case ScrapSubFolders::kDaily:
      return month + TwoDigits(static_cast<unsigned>(today.day())) + "日";
    case ScrapSubFolders::kWeekly:
      return month + std::to_string(WeekOfMonth(today)) + "週";
    case ScrapSubFolders::kMonthly:
      return month;
    case ScrapSubFolders::kYearly:
      return year;
    case ScrapSubFolders::kNone:
      break;
  }
  return {};
}

std::string ScrapBaseFolder(const settings::Settings& settings, const std::string& dataFolder,
                            const Environment& environment) {
  // The setting is trimmed and converted before variables are put in, so the expansion and its
  // brace search work on the converted text.
  const std::string setting = ExpandVariables(text::SjisToUtf8(text::TrimJ(settings.ScrapMhtFolder)), environment);
  // Three cases: an empty setting uses "scrap/" in the data folder; a value starting with '/' is
  // used as it stands; anything else is taken relative to the data folder.
  if (setting.empty()) return platform::WithSlash(dataFolder) + "scrap/";
  if (setting.front() == '/') return platform::WithSlash(setting);
  return platform::WithSlash(platform::WithSlash(dataFolder) + setting);
}

std::string ScrapFolder(const settings::Settings& settings, const std::string& dataFolder,
                        const Environment& environment, year_month_day today) {
  const std::string base = ScrapBaseFolder(settings, dataFolder, environment);
  const std::string sub = ScrapSubFolderName(settings.ScraptFolderOpt, today);
  // For kNone or an unknown scheme the sub-folder is empty, and scraps go straight into the base
  // folder.
  return sub.empty() ? base : base + sub + "/";
}

}  // namespace shell
