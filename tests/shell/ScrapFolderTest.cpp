// SPDX-License-Identifier: MIT
// Where scraps go: the scrap folder from its setting and the day's sub-folder, on fixed
// dates.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "shell/offline/ScrapFolder.h"
#include "text/Literal.h"

namespace shell {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Builds a civil date from plain integers so the tables read as Date(2024, 3, 5).
constexpr year_month_day Date(int y, unsigned m, unsigned d) {
  return year_month_day{year{y}, month{m}, day{d}};
}

// scheme is the integer sub-folder option. An empty name means no sub-folder is added.
struct SubFolderCase {
  const char* label;
  int scheme;
  year_month_day date;
  std::string name;
};

class ScrapSubFolderTest : public ::testing::TestWithParam<SubFolderCase> {};

TEST_P(ScrapSubFolderTest, NamesTheDaysFolder) {
  EXPECT_EQ(ScrapSubFolderName(GetParam().scheme, GetParam().date), GetParam().name);
}

// Schemes 1 to 4 name a day, week, month or year folder, while 0 and out-of-range values like 7 or
// -1 give none. For the weekly case, 1 March 2024 is a Friday, so week 1 is the 1st to the 3rd and
// week 2 runs from Monday the 4th, which holds the 5th and yields 2週.
INSTANTIATE_TEST_SUITE_P(Schemes, ScrapSubFolderTest,
                         ::testing::Values(SubFolderCase{"None", 0, Date(2024, 3, 5), ""},
                                           SubFolderCase{"Daily", 1, Date(2024, 3, 5), "2024年03月05日"},
                                           SubFolderCase{"Weekly", 2, Date(2024, 3, 5), "2024年03月2週"},
                                           SubFolderCase{"Monthly", 3, Date(2024, 3, 5), "2024年03月"},
                                           SubFolderCase{"Yearly", 4, Date(2024, 3, 5), "2024年"},
                                           SubFolderCase{"UnknownScheme", 7, Date(2024, 3, 5), ""},
                                           SubFolderCase{"NegativeScheme", -1, Date(2024, 3, 5), ""}),
                         [](const ::testing::TestParamInfo<SubFolderCase>& info) {
                           return std::string(info.param.label);
                         });

struct WeekCase {
  const char* label;
  year_month_day date;
  int week;
};

class WeekOfMonthTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(WeekOfMonthTest, CountsMondayWeeksFromTheFirst) {
  EXPECT_EQ(WeekOfMonth(GetParam().date), GetParam().week);
}

// Weeks begin on Monday, and the days before the first Monday form week 1. 1 December 2024 is a
// Sunday, so week 6 begins on Monday the 30th. 1 July 2023 is a Saturday, so the 31st is in week
// 6. 1 January 2021 is a Friday, so the 10th, a Sunday, ends week 2.
INSTANTIATE_TEST_SUITE_P(Days, WeekOfMonthTest,
                         ::testing::Values(WeekCase{"FirstIsAMonday", Date(2024, 4, 1), 1},
                                           WeekCase{"ItsSunday", Date(2024, 4, 7), 1},
                                           WeekCase{"NextMonday", Date(2024, 4, 8), 2},
                                           WeekCase{"FirstIsASunday", Date(2024, 9, 1), 1},
                                           WeekCase{"AfterASundayFirst", Date(2024, 9, 2), 2},
                                           // The ISO week numbers of these days lie in another year than those
                                           // of the 1st; the week of the month does not.
                                           WeekCase{"JanuaryAfterAWeek53", Date(2021, 1, 10), 2},
                                           WeekCase{"DecemberInNextYearsWeek1", Date(2024, 12, 30), 6},
                                           WeekCase{"LastDayOfALongMonth", Date(2023, 7, 31), 6}),
                         [](const ::testing::TestParamInfo<WeekCase>& info) { return std::string(info.param.label); });

class ScrapBaseFolderTest : public ::testing::Test {
 protected:
  // The lookup reads the map instead of the process environment, so results do not depend on the
  // machine. Names not in the map give nullopt.
  std::string Base(const std::string& setting) {
    settings.ScrapMhtFolder = setting;
    return ScrapBaseFolder(settings, "/data/", [this](const std::string& name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      if (found == environment.end()) return std::nullopt;
      return found->second;
    });
  }

  settings::Settings settings;
  std::map<std::string, std::string> environment{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/home/u/.local/share"}};
};

// A blank setting, whether empty or only spaces, falls back to scrap in the data folder. Variables
// may be written as %X%, $X or ${X}, and a leading ~ stands for HOME. The result ends in exactly
// one slash, even when the setting already has one.
TEST_F(ScrapBaseFolderTest, TheSettingWithItsVariablesOrScrapInTheDataFolder) {
  EXPECT_EQ(Base(""), "/data/scrap/");
  EXPECT_EQ(Base("  "), "/data/scrap/");
  EXPECT_EQ(Base("/srv/clips"), "/srv/clips/");
  EXPECT_EQ(Base("%HOME%/clips"), "/home/u/clips/");
  EXPECT_EQ(Base("$HOME/clips/"), "/home/u/clips/");
  EXPECT_EQ(Base("${XDG_DATA_HOME}/clips"), "/home/u/.local/share/clips/");
  EXPECT_EQ(Base("~/clips"), "/home/u/clips/");
  EXPECT_EQ(Base("~"), "/home/u/");
  // What names no variable stays as written; a relative folder is inside the data folder.
  EXPECT_EQ(Base("%NOPE%/clips"), "/data/%NOPE%/clips/");
  EXPECT_EQ(Base("clips"), "/data/clips/");
  // A lone percent sign is not a variable and stays in the name.
  EXPECT_EQ(Base("100%"), "/data/100%/");
  // The setting is code page 932; the folder is a native path.
  EXPECT_EQ(Base(text::J("~/スクラップ")), "/home/u/スクラップ/");
}

TEST_F(ScrapBaseFolderTest, TodaysFolderAddsTheSubFolder) {
  // ProcessEnvironment is safe to use here because the blank default setting needs no variable.
  // Scheme 1 appends the day folder followed by a slash.
  settings.ScraptFolderOpt = 1;
  EXPECT_EQ(ScrapFolder(settings, "/data/", ProcessEnvironment(), Date(2024, 3, 5)), "/data/scrap/2024年03月05日/");
  settings.ScraptFolderOpt = 0;
  EXPECT_EQ(ScrapFolder(settings, "/data/", ProcessEnvironment(), Date(2024, 3, 5)), "/data/scrap/");
}

}  // namespace
}  // namespace shell
