// SPDX-License-Identifier: MIT
#include "shell/navigation/BrowserSettings.h"

#include "text/Convert.h"
#include "text/Cut.h"

namespace shell {
namespace {

// ViewStyle: 0 Internet Explorer, 1 the browser the desktop associates with web pages,
// 2 the program ViewName names.
constexpr int kNamedBrowser = 2;

}  // namespace

std::optional<std::string> StartPage(const settings::Settings& settings, settings::ViewMode viewMode) {
  if (viewMode != settings::ViewMode::kBrowser || settings.BrankStart) return std::nullopt;
  const std::string home = text::TrimJ(settings.HomePage);
  if (home.empty()) return std::nullopt;
  return home;
}

std::string OtherBrowserProgram(const settings::Settings& settings) {
  if (settings.ViewStyle != kNamedBrowser) return std::string();
  // The settings hold code page 932; the file system wants its own text.
  return text::SjisToUtf8(text::TrimJ(settings.ViewName));
}

std::string SearchPageAddress(const settings::Settings& settings) {
  const std::string address = text::TrimJ(settings.SearchEngine);
  return address.empty() ? std::string(kDefaultSearchPage) : address;
}

bool SearchPageInNewTab(bool shiftHeld, bool ctrlHeld) {
  return shiftHeld && !ctrlHeld;
}

ScriptDialogs ScriptDialogsFor(const settings::Settings& settings) {
  if (settings.Silent) return ScriptDialogs{false, false, false};
  return ScriptDialogs{true, true, !settings.BlockInputPrompt};
}

LocalFileAccess LocalFileAccessFor(const settings::Settings& settings) {
  return settings.LocalLockDown ? LocalFileAccess{false, false} : LocalFileAccess{true, true};
}

}  // namespace shell
