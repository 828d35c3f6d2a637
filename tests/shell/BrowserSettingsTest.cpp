// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "shell/navigation/BrowserSettings.h"
#include "text/Literal.h"

namespace shell {
namespace {

using settings::ViewMode;

struct StartCase {
  const char* name;
  ViewMode mode;
  bool blankStart;
  const char* home;
  std::optional<std::string> page;
};

class StartPageTest : public ::testing::TestWithParam<StartCase> {};

// Only browser mode without a blank start gives a page, which is the home page trimmed of spaces.
// A home page made only of spaces gives none.
TEST_P(StartPageTest, BrowserModeWithoutBlankStartShowsTheHomePage) {
  const StartCase& c = GetParam();
  settings::Settings settings;
  settings.BrankStart = c.blankStart;
  settings.HomePage = c.home;
  EXPECT_EQ(StartPage(settings, c.mode), c.page);
}

const StartCase kStartCases[] = {
    {"BrowserModeHome", ViewMode::kBrowser, false, " https://example.jp/ ", "https://example.jp/"},
    {"BrowserModeBlank", ViewMode::kBrowser, true, "https://example.jp/", std::nullopt},
    {"BrowserModeWithoutHome", ViewMode::kBrowser, false, "  ", std::nullopt},
    {"StandardMode", ViewMode::kStandard, false, "https://example.jp/", std::nullopt},
    {"ViewMode", ViewMode::kView, false, "https://example.jp/", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartPageTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// Only ViewStyle 2 returns the program, trimmed of surrounding spaces. An empty ViewName then
// gives an empty string.
TEST(BrowserSettingsTest, TheOtherBrowserIsTheNamedProgramOnlyWithViewStyleTwo) {
  settings::Settings settings;
  settings.ViewName = text::J(" /opt/ブラウザ/run ");
  for (int style : {0, 1, 3}) {
    settings.ViewStyle = style;
    EXPECT_EQ(OtherBrowserProgram(settings), "") << style;
  }
  settings.ViewStyle = 2;
  EXPECT_EQ(OtherBrowserProgram(settings), "/opt/ブラウザ/run");
  settings.ViewName.clear();
  EXPECT_EQ(OtherBrowserProgram(settings), "");
}

TEST(BrowserSettingsTest, TheSearchButtonOpensTheSearchSiteOrTheDefault) {
  settings::Settings settings;
  // An unset SearchEngine falls back to kDefaultSearchPage; a set one is trimmed.
  EXPECT_EQ(SearchPageAddress(settings), kDefaultSearchPage);
  settings.SearchEngine = " https://search.example.jp/ ";
  EXPECT_EQ(SearchPageAddress(settings), "https://search.example.jp/");
  // A new tab opens only when the first argument is true and the second is false.
  EXPECT_TRUE(SearchPageInNewTab(true, false));
  EXPECT_FALSE(SearchPageInNewTab(true, true));
  EXPECT_FALSE(SearchPageInNewTab(false, false));
}

TEST(BrowserSettingsTest, SilentModeAndBlockedPromptsKeepScriptDialogsAway) {
  settings::Settings settings;
  // All three dialog kinds are allowed by default. BlockInputPrompt clears only the third, and
  // Silent clears all three even with prompts unblocked.
  EXPECT_EQ(ScriptDialogsFor(settings), (ScriptDialogs{true, true, true}));
  settings.BlockInputPrompt = true;
  EXPECT_EQ(ScriptDialogsFor(settings), (ScriptDialogs{true, true, false}));
  settings.Silent = true;
  settings.BlockInputPrompt = false;
  EXPECT_EQ(ScriptDialogsFor(settings), (ScriptDialogs{false, false, false}));
}

TEST(BrowserSettingsTest, TheLocalLockDownKeepsLocalPagesToThemselves) {
  settings::Settings settings;
  // LocalLockDown is on by default, and with it both local-file permissions are off.
  ASSERT_TRUE(settings.LocalLockDown);
  EXPECT_EQ(LocalFileAccessFor(settings), (LocalFileAccess{false, false}));
  settings.LocalLockDown = false;
  EXPECT_EQ(LocalFileAccessFor(settings), (LocalFileAccess{true, true}));
}

}  // namespace
}  // namespace shell
