// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "settings/Settings.h"

namespace shell {

// How scraps are spread over sub-folders of the scrap folder (ScraptFolderOpt).
enum class ScrapSubFolders : int {
  kNone = 0,     // 直接保存
  kDaily = 1,    // 日別: "2024年03月05日"
  kWeekly = 2,   // 週別: "2024年03月2週"
  kMonthly = 3,  // 月別: "2024年03月"
  kYearly = 4,   // 年別: "2024年"
};

// The value of an environment variable, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The environment of this process.
Environment ProcessEnvironment();

// The local date of a moment.
std::chrono::year_month_day LocalDate(std::time_t moment);

// The week of the month a day falls in: weeks start on Monday, and the week that holds
// the 1st is week 1.
int WeekOfMonth(std::chrono::year_month_day day);

// The name of the day's sub-folder for the scheme (native text); empty for kNone and for
// a value that names no scheme.
std::string ScrapSubFolderName(int scheme, std::chrono::year_month_day today);

// The scrap folder without the day's sub-folder, with a trailing "/": the ScrapMhtFolder
// setting with the environment's variables put in ("%NAME%", "$NAME", "${NAME}", and "~"
// for the home folder at its start; an unknown variable stays as it is), a relative folder
// taken inside the data folder; or "scrap" in the data folder when the setting is empty.
std::string ScrapBaseFolder(const settings::Settings& settings, const std::string& dataFolder,
                            const Environment& environment);

// The folder today's scraps go to: the base folder and, by ScraptFolderOpt, the day's
// sub-folder, with a trailing "/".
std::string ScrapFolder(const settings::Settings& settings, const std::string& dataFolder,
                        const Environment& environment, std::chrono::year_month_day today);

}  // namespace shell
