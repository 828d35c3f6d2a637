// SPDX-License-Identifier: MIT
#include "app/main/BrowserAssembly.h"

#include <cstdlib>
#include <ctime>

namespace app {

std::string ProgramSearchPath() {
  const char* path = std::getenv("PATH");
  // With PATH unset, a fixed list of three folders is searched instead, so the launchers still get
  // a search path.
  return path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
}

// history_ receives a reference to tabs_ before tabs_ itself is built, so it may keep that
// reference but must not use it while being constructed.
BrowserAssembly::BrowserAssembly(const Parts& parts)
    : otherBrowser_(parts.Launcher, ProgramSearchPath()),
      desktop_(parts.Launcher, ProgramSearchPath()),
      offlineCopies_(parts.DataFolder),
      history_(shell::BrowsingHistoryServices{parts.Loop, parts.Dialogs, tabs_, parts.DataFolder,
                                              [] { return std::time(nullptr); }}),
      tabs_(shell::BrowserTabsServices{parts.Settings, parts.Loop, parts.Dialogs, parts.View, parts.Host,
                                       parts.Commands, offlineCopies_, otherBrowser_, parts.DataFolder,
                                       parts.BrowsingActivity}),
      display_(tabs_, parts.PageServer),
      siteIcons_(parts.Loop, parts.Tree, parts.Settings, parts.DataFolder) {
  // History is loaded before the tabs get it, so the tabs report to a history that already holds
  // history.txt.
  history_.Load();
  tabs_.SetHistory(&history_);
}

}  // namespace app
