// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "sync/SyncPanel.h"

class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;
class QTreeWidget;

namespace app {
class SyncCommands;
}
namespace settings {
struct Settings;
}
namespace shell {
class BrowserTabs;
}

namespace ui {

class ChannelTreeView;
class SyncList;

// The synchronisation panel (ListView_Sync) in a dock beside the channel tree, with its
// two toolbar buttons (SB_Sync, SB_Bloglines), its context menu (PopupMenu_Sync) and the
// "&Bloglines" submenu of "機能(&N)". It shows what the panel's controller says and hands
// the user's clicks, keys, double clicks and drags to it.
class SyncDock : public QObject, public syncing::SyncPanelView {
  Q_OBJECT

 public:
  struct Parts {
    QMainWindow& window;
    app::SyncCommands& sync;
    const settings::Settings& settings;
    ChannelTreeView& tree;
    QAction& properties;                 // SB_PropertySet: opening the property panel hides the list
    QWidget* mainView;                   // where the focus goes when the list hides
    const shell::BrowserTabs& tabs;      // the feeds the active tab found
    std::function<bool()> addressBlank;  // whether the browser's address box is empty
  };

  explicit SyncDock(Parts parts);
  ~SyncDock() override;

  QAction& SyncAction() const { return *syncAction_; }
  QAction& BloglinesAction() const { return *bloglinesAction_; }
  QTreeWidget& List() const;
  QMenu& Menu() const { return *menu_; }
  QMenu& BloglinesMenu() const { return *bloglinesMenu_; }

  // syncing::SyncPanelView
  void ShowRows(const std::vector<syncing::SyncRow>& rows, const std::string& column2Title) override;
  void SelectRow(int row) override;
  int SelectedRow() const override;
  void ShowButtons(const syncing::SyncButtons& buttons) override;
  void FocusList() override;
  void FocusMainView() override;
  void SetBusy(bool busy) override;

 private:
  void BuildActions();
  void BuildMenus();
  void PlaceButtons();
  void UpdateMenu();
  std::vector<std::string> FoundFeeds() const;
  syncing::SyncPanel& Panel() const;

  Parts parts_;
  QDockWidget* dock_ = nullptr;
  SyncList* list_ = nullptr;
  QAction* syncAction_ = nullptr;
  QAction* bloglinesAction_ = nullptr;
  QMenu* menu_ = nullptr;
  QMenu* bloglinesMenu_ = nullptr;
  QAction* add_ = nullptr;
  QAction* remove_ = nullptr;
  QAction* open_ = nullptr;
  QAction* openOther_ = nullptr;
  QAction* shortcut_ = nullptr;
  QAction* reload_ = nullptr;
  QAction* reset_ = nullptr;
  QList<QAction*> accountActions_;  // in the panel's menu: &Subscribe, 管理画面, bypass, import
  QAction* subscribe_ = nullptr;
  QAction* subscribeInMenu_ = nullptr;
  QAction* bypass_ = nullptr;
  QAction* bypassInMenu_ = nullptr;
  bool showing_ = false;  // the buttons are being set: their toggles are not the user's
};

}  // namespace ui
