// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "settings/Settings.h"

// What the browser settings decide beyond the tabs and the security options: the page a
// start in browser mode shows, the other browser, the search button's page, and what pages
// may ask of the user and of local files.
namespace shell {

// The page of the search button while no search site is set.
inline constexpr const char* kDefaultSearchPage = "https://www.google.co.jp/";

// The page the first tab opens when the program starts in `viewMode`: in browser mode,
// without BrankStart, the home page (when one is set). Nothing: the tab stays blank.
std::optional<std::string> StartPage(const settings::Settings& settings, settings::ViewMode viewMode);

// The browser program addresses go to when they open elsewhere (native file-system text):
// the program ViewName names with ViewStyle 2, otherwise "" for the desktop's own browser,
// which stands in for Internet Explorer too.
std::string OtherBrowserProgram(const settings::Settings& settings);

// The address of the browser toolbar's search button: SearchEngine, or the default search
// page when it is empty.
std::string SearchPageAddress(const settings::Settings& settings);

// Whether the search page opens in a new tab: with Shift held and Ctrl not.
bool SearchPageInNewTab(bool shiftHeld, bool ctrlHeld);

// The dialogs a page's scripts may show (alert, confirm, prompt, the question before
// leaving a page): none in silent mode, no prompt while prompts are blocked.
struct ScriptDialogs {
  bool Alerts = true;
  bool Confirms = true;
  bool Prompts = true;

  bool operator==(const ScriptDialogs&) const = default;
};

ScriptDialogs ScriptDialogsFor(const settings::Settings& settings);

// What a page loaded from a local file may reach: with the local lock-down, neither other
// local files nor the web.
struct LocalFileAccess {
  bool OtherFiles = true;
  bool Web = true;

  bool operator==(const LocalFileAccess&) const = default;
};

LocalFileAccess LocalFileAccessFor(const settings::Settings& settings);

}  // namespace shell
