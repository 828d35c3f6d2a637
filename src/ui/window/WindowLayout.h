// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/ViewModes.h"
#include "settings/IniFile.h"
#include "settings/SaveAllHost.h"

class QMainWindow;
class QSplitter;
class QWidget;

namespace app {
class DataSession;
}

namespace ui {

class BrowserBar;
class CommandBar;
class HeadlineListView;
class KeywordBar;

// The main window's layout: its geometry and the sizes of its panes, which panes each view
// mode shows, and the toolbars of each view mode, all kept in plover.ini. It is the view
// of the view modes and what the save of all settings asks of the window.
class WindowLayout : public settings::SaveAllHost, public app::ViewModeView {
 public:
  // The panes: the tree beside `sideSplit`, which holds the list above the browser.
  struct Panes {
    QSplitter& mainSplit;
    QSplitter& sideSplit;
    QWidget& tree;
    HeadlineListView& list;
    QWidget& browser;
  };

  WindowLayout(QMainWindow& window, app::DataSession& session, Panes panes);

  // The bars whose state the layout shows and saves; they are made after the controller
  // behind the window.
  void AttachBars(CommandBar& commands, const BrowserBar& browser, const KeywordBar& keywords);

  // The stored geometry, panes and toolbars, then the view mode's buttons, the list's
  // settings and the filters.
  void ApplyStoredLayout();
  // Whether the stored geometry was maximised.
  bool StartMaximised() const { return startMaximised_; }
  // The window is about to be shown: once it is drawn with the window manager's frame, a
  // title bar that is off every screen brings the window back onto one (TitleBarShown).
  void WatchFirstShow();
  void TitleBarShown();
  // Takes the panes' sizes into the kept layout while `shownMode` shows them as they are.
  void KeepPaneSizes(settings::ViewMode shownMode);

  // app::ViewModeView
  void ApplyViewMode(settings::ViewMode oldMode, settings::ViewMode newMode) override;

  // settings::SaveAllHost
  std::vector<int> ListColumnWidths() override;
  std::vector<std::string> AddressBoxItems() override;
  std::vector<std::string> KeywordBoxItems() override;
  std::optional<std::string> CurrentThemeName() override;
  void WriteLayout(settings::IniFile& ini) override;
  bool SaveCustomLists() override { return true; }

 private:
  void ReadGeometry();
  void WriteGeometry(settings::IniFile& ini);
  void ShowPanes(settings::ViewMode viewMode);
  void RestorePaneSizes();
  void LoadToolbars(settings::ViewMode viewMode);
  void KeepToolbars(settings::ViewMode viewMode);

  QMainWindow& window_;
  app::DataSession& session_;
  Panes panes_;
  CommandBar* commands_ = nullptr;
  const BrowserBar* browserBar_ = nullptr;
  const KeywordBar* keywordBar_ = nullptr;
  bool startMaximised_ = false;
  QRect restored_;  // the client area the stored geometry gave
  // The toolbar layouts of all four view modes, as stored; the current mode's is taken
  // from the window when the mode changes and when the layout is saved.
  settings::IniFile toolbarLayouts_;
};

}  // namespace ui
