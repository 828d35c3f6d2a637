// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "app/main/MainController.h"
#include "app/settings/SettingsEffects.h"
#include "ui/tree/SiteIconImages.h"
#include "ui/window/KeyboardModifiers.h"
#include "ui/window/WindowState.h"

class QComboBox;
class QSplitter;

namespace ui {

class AddChannelView;
class BrowserEngine;
class BrowserBar;
class BrowserPane;
class ChannelTreePane;
class ChannelTreeView;
class CommandBar;
class HeadlineListView;
class HeadlineTableModel;
class HelpMenu;
class InputForm;
class KeywordBar;
class MainWindowFrame;
class PaintPacer;
class OpmlMenu;
class OfflineMenu;
class PropertyDock;
class PropertyPanel;
class SyncDock;
class QtEventLoop;
class ShellControls;
class SidePane;
class SettingsApplier;
class TrayIcon;
class UpdateProgress;
class ViewSettingsMenu;
class WebToolBars;
class DeferredArchiveComposer;
class DeferredArticleExtractor;
class WindowLayout;

// The main window: a frame that owns its views and lays them out. The channel tree, the
// headline list, the browser pane, the tray icon, the status bar, the layout and the
// command bars are each their own view of the controllers below; the window only makes
// them, places them and connects their Qt signals.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(QtEventLoop& loop, app::DataSession& session, const app::StartupState& startup);
  ~MainWindow() override;

  // The window's life begins: first show, start-up timer, data; the web engine follows.
  void Start();
  // The end of the program through its save routine (a signal, the end of the session).
  void EndProgram() { controller_->EndProgram(); }
  // Brings the window up from the notification area (a second start asks for this).
  void ComeForward();

  // The system is about to sleep (the program saves), or woke up again.
  void SystemSuspending() { controller_->PowerSuspend(); }
  void SystemResumed() { controller_->PowerResume(); }

  // The parts tests and the screenshot helper look at.
  app::MainController& Controller() { return *controller_; }
  ChannelTreeView& TreeView() const;
  HeadlineListView& ListView() const { return *listView_; }
  BrowserPane& Browser() const { return *browser_; }
  BrowserEngine& Engine() const { return *engine_; }
  const WindowState& State() const { return state_; }
  UpdateProgress& Progress() const { return *progress_; }
  QComboBox& ReadFilterBox() const;
  QComboBox& DateFilterBox() const;
  QComboBox& KeywordBox() const;
  QComboBox& AddressBox() const;
  PropertyPanel& Properties() const;
  QAction& PropertyAction() const;
  // The side pane, and the keyboard, mouse and favourites of the window.
  SidePane& Side() const { return *sidePane_; }
  ShellControls& Shell() const { return *shell_; }
  // A command of the menus by its caption without the access key, e.g. "名前の変更";
  // nullptr when there is none.
  QAction* FindCommand(const QString& caption) const;
  // The settings applied to the window; the settings dialog applies them again after OK.
  app::SettingsEffects& SettingsEffects() const { return *effects_; }
  ViewSettingsMenu& ViewSettings() const { return *viewSettings_; }
  OpmlMenu& Opml() const { return *opmlMenu_; }
  HelpMenu& Help() const { return *helpMenu_; }
  // An address handed over by another start of the program: the registration dialog, as
  // for an address dropped on the root of the tree.
  void RegisterHandOff(const std::string& address, bool file);
  // Tests see each registration dialog before it is shown.
  void SetInputFormCreated(std::function<void(InputForm&)> created);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The views that work with the controller's parts, made once the controller has them.
  void MakePartViews(app::MainController& controller, const app::MainParts& parts);
  void ConnectPanes(app::MainController& controller);
  void ConnectBars(app::MainController& controller, const app::MainParts& parts);
  // The settings' effects on the window and the menus that change settings of the window.
  void MakeSettingsParts(app::MainController& controller, const app::MainParts& parts);
  // The site icons in the tree and on the tabs, and their fetching once the window is up.
  void ShowSiteIcons(app::SiteIconUpkeep& icons);

  QtEventLoop& loop_;
  app::DataSession& session_;
  WindowState state_{*this};
  KeyboardModifiers keys_;
  BrowserEngine* engine_ = nullptr;
  QSplitter* mainSplit_ = nullptr;
  QSplitter* sideSplit_ = nullptr;
  HeadlineListView* listView_ = nullptr;
  HeadlineTableModel* tableModel_ = nullptr;
  BrowserPane* browser_ = nullptr;
  std::unique_ptr<ChannelTreePane> tree_;
  SidePane* sidePane_ = nullptr;
  TrayIcon* tray_ = nullptr;
  std::unique_ptr<WindowLayout> layout_;
  std::unique_ptr<MainWindowFrame> frame_;
  UpdateProgress* progress_ = nullptr;
  PaintPacer* pacer_ = nullptr;
  AddChannelView* addChannel_ = nullptr;
  PropertyDock* propertyDock_ = nullptr;
  SyncDock* syncDock_ = nullptr;
  CommandBar* commands_ = nullptr;
  KeywordBar* keywordBar_ = nullptr;
  BrowserBar* browserBar_ = nullptr;
  // Detaches itself from the controller's web tools when it goes.
  WebToolBars* webToolBars_ = nullptr;
  std::unique_ptr<ShellControls> shell_;
  SettingsApplier* appearance_ = nullptr;
  std::unique_ptr<app::SettingsEffects> effects_;
  ViewSettingsMenu* viewSettings_ = nullptr;
  OpmlMenu* opmlMenu_ = nullptr;
  HelpMenu* helpMenu_ = nullptr;
  OfflineMenu* offlineMenu_ = nullptr;
  // The off-screen page of offline copies outlives the controller, which uses it, and
  // goes before the profile.
  std::unique_ptr<DeferredArchiveComposer> composer_;
  std::unique_ptr<DeferredArticleExtractor> extractor_;
  SiteIconImages siteIconImages_;
  std::unique_ptr<app::MainController> controller_;
};

}  // namespace ui
