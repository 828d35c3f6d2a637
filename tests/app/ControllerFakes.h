// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main/MainController.h"
#include "fetch/ModifierKeys.h"
#include "fetch/UpdateRunView.h"
#include "present/HeadlineFakes.h"
#include "settings/SaveAllHost.h"
#include "shell/TabsFakes.h"
#include "shell/pages/PageCommands.h"
#include "shell/tabs/BrowserTabsHost.h"
#include "store/TreeEditHost.h"
#include "support/ManualUiLock.h"

// The window's parts as the controller tests stand them in: they record what they are
// asked and show nothing.
namespace app {

class QuietWindow : public MainWindowView {
 public:
  void SetTitle(const std::string& caption) override { title = caption; }
  void ApplyStoredLayout() override {}
  void ShowWindow() override { shown = true; }
  void HideWindow() override {}
  void MinimiseToTray() override {}
  void ShowTrayIcon(bool) override {}
  void StopTrayAnimation() override {}
  void SelectRootNode() override { ++rootShown; }
  void StopViewTimers() override {}
  void CloseAllTabs() override {}
  void EndApplication() override { ended = true; }
  bool shown = false;
  bool ended = false;
  int rootShown = 0;
  std::string title;
};

// The page scheme keeps the last page.
class KeptPage : public shell::SummaryPageServer {
 public:
  void ServeSummaryPage(const std::string& html) override { page = html; }
  std::string page;
};

class QuietCommandsHost : public shell::PageCommandsHost {
 public:
  bool ShiftHeld() const override { return false; }
  bool CtrlHeld() const override { return false; }
  bool AltHeld() const override { return false; }
  bool ActiveViewShowsSummary() const override { return true; }
  void SetPageImage(const std::string&, const std::string&, const std::string&) override {}
  void OpenOptionMenu(store::TSiteRecord&) override {}
  void OpenAddChannel(const std::string& address) override { addChannel.push_back(address); }
  std::vector<std::string> DiscoveredFeeds(shell::ViewId) const override { return feeds; }
  std::vector<std::string> feeds;       // what the pages announced
  std::vector<std::string> addChannel;  // the registrations the pages asked for
};

class RecordingModes : public ViewModeView {
 public:
  void ApplyViewMode(settings::ViewMode oldMode, settings::ViewMode newMode) override {
    calls.emplace_back(static_cast<int>(oldMode), static_cast<int>(newMode));
  }
  std::vector<std::pair<int, int>> calls;  // the modes' stored numbers
};

// The window as the save-all sees it: the layout it writes is one marker key.
class MarkerLayout : public settings::SaveAllHost {
 public:
  std::vector<int> ListColumnWidths() override { return {}; }
  std::vector<std::string> AddressBoxItems() override { return {}; }
  std::vector<std::string> KeywordBoxItems() override { return {}; }
  std::optional<std::string> CurrentThemeName() override { return std::nullopt; }
  void WriteLayout(settings::IniFile& ini) override { ini.WriteInteger("Sz_RssMainForm", "szWidth", 640); }
  bool SaveCustomLists() override { return true; }
};

// Every part of the window a controller is made with. A test fixture derives from it, so
// that the parts are made before its controller and outlive it.
struct ControllerViews {
  MainViews Views() { return Views(tabView); }
  // A second controller in one test needs views of its own for its tabs.
  MainViews Views(shell::testing::FakeTabsView& tabs) {
    return MainViews{window,       runView,  headlines, tabs,  tabsHost, pageServer,
                     commandsHost, treeHost, keys,      modes, layout,   lock};
  }

  QuietWindow window;
  fetch::UpdateRunView runView;
  present::testing::FakeView headlines;
  shell::testing::FakeTabsView tabView;
  settings::ViewMode tabsViewMode = settings::ViewMode::kStandard;
  shell::testing::FakeHost tabsHost{tabsViewMode};
  KeptPage pageServer;
  QuietCommandsHost commandsHost;
  store::TreeEditHost treeHost;
  fetch::ModifierKeys keys;
  RecordingModes modes;
  MarkerLayout layout;
  testsupport::ManualUiLock lock;
};

}  // namespace app
