// SPDX-License-Identifier: MIT
#include "ui/window/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <cstdlib>
#include <string_view>

#include "app/settings/WindowAppearance.h"
#include "ui/bars/CommandBar.h"
#include "ui/bars/HelpMenu.h"
#include "ui/bars/OfflineMenu.h"
#include "ui/bars/OpmlMenu.h"
#include "ui/bars/ToolbarIcons.h"
#include "ui/bars/TrayIcon.h"
#include "ui/bars/UpdateProgress.h"
#include "ui/bars/WebServiceMenu.h"
#include "ui/browser/BrowserBar.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/DeferredArchiveComposer.h"
#include "ui/browser/DeferredArticleExtractor.h"
#include "ui/browser/ShellControls.h"
#include "ui/browser/WebTabs.h"
#include "ui/browser/WebToolBars.h"
#include "ui/channel/AddChannelView.h"
#include "ui/channel/ChannelSettingsFields.h"
#include "ui/channel/PatternPreviewPane.h"
#include "ui/channel/PropertyDock.h"
#include "ui/channel/PropertyPanel.h"
#include "ui/list/HeadlineListView.h"
#include "ui/list/HeadlineTableModel.h"
#include "ui/list/KeywordBar.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/qt/QtText.h"
#include "ui/settings/SettingsApplier.h"
#include "ui/settings/SettingsCommands.h"
#include "ui/settings/SettingsSideDialogs.h"
#include "ui/settings/ViewSettingsMenu.h"
#include "ui/sync/SyncDock.h"
#include "ui/tree/ChannelTreeModel.h"
#include "ui/tree/ChannelTreePane.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/tree/SidePane.h"
#include "ui/window/MainWindowFrame.h"
#include "ui/window/PaintPacer.h"
#include "ui/window/WindowLayout.h"

namespace ui {

MainWindow::MainWindow(QtEventLoop& loop, app::DataSession& session, const app::StartupState& startup)
    : loop_(loop), session_(session) {
  // The panes: the channel tree on the left, the headline list above the browser pane.
  // The browser's engine keeps cookies, storage and cache in the data folder; it outlives
  // every page of it, and starts once the window has appeared, with the engine's options of
  // the settings.
  engine_ = new BrowserEngine(session.DataFolder(), this);
  // The lambda captures the settings by reference, so the options applied are those in force when
  // the engine starts, not when this line runs.
  engine_->WhenStarted(
      [&values = session.Settings()](QWebEngineProfile& profile) { ApplyEngineOptions(profile, values); });
  mainSplit_ = new QSplitter(Qt::Horizontal, this);
  // The list view is made without a parent; sideSplit_ takes it over below.
  listView_ = new HeadlineListView(session.Settings());
  // tree_ must exist before sidePane_, which takes its view.
  tree_ = std::make_unique<ChannelTreePane>(session.Tree(), loop, *listView_, mainSplit_);
  sidePane_ = new SidePane(tree_->View(), *mainSplit_);
  sideSplit_ = new QSplitter(Qt::Vertical, mainSplit_);
  sideSplit_->addWidget(listView_);
  // The browser pane becomes the second widget of sideSplit_, under the list.
  browser_ = new BrowserPane(*engine_, session.Settings(), session.DataFolder() + "system", sideSplit_);
  browser_->SetTree(&tree_->View());
  // Only index 1 of each splitter gets a stretch factor. Extra width goes to the list-and-browser
  // column over the side pane, and extra height goes to the browser over the list.
  mainSplit_->setStretchFactor(1, 3);
  sideSplit_->setStretchFactor(1, 2);
  setCentralWidget(mainSplit_);

  // A window without an icon of its own gives the tray the style's computer icon.
  const QIcon trayIcon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon();
  tray_ = new TrayIcon(trayIcon, state_, session.Settings(), this, QDBusConnection::sessionBus());
  // layout_, frame_ and progress_ take the panes and the tray made above, so their order follows
  // what each one needs.
  layout_ = std::make_unique<WindowLayout>(
      *this, session, WindowLayout::Panes{*mainSplit_, *sideSplit_, *sidePane_, *listView_, *browser_});
  frame_ = std::make_unique<MainWindowFrame>(*this, state_, session.Settings(), *tray_, *tree_, *browser_, *layout_);
  progress_ = new UpdateProgress(*statusBar(), state_, *frame_, *tray_, *tree_, *listView_);
  // An update run changes the window after nearly every task of the loop.
  pacer_ = new PaintPacer(*this);
  composer_ = std::make_unique<DeferredArchiveComposer>(*engine_, session.DataFolder() + "system/compose.part");
  extractor_ = std::make_unique<DeferredArticleExtractor>(*engine_);

  // The controller calls MakePartViews back with its parts. The views that need those parts are
  // made there, not in this constructor.
  controller_ = std::make_unique<app::MainController>(
      loop, session, startup,
      app::MainViews{*frame_, *progress_, *listView_, browser_->Tabs(), *browser_, *browser_, *browser_, *tree_, keys_,
                     *layout_, *layout_, state_},
      [this](app::MainController& controller, const app::MainParts& parts) { MakePartViews(controller, parts); });

  // Sized to most of the screen until the stored geometry is applied.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Example: an available area of 1920 × 1040 gives a window of 1728 × 936.
    resize(area.width() * 9 / 10, area.height() * 9 / 10);
  }
}

MainWindow::~MainWindow() {
  // The views refer to the controller's parts (the list, the editor, the web tools): they
  // go first, before the controller and its parts.
  shell_.reset();
  // tree_ is destroyed only after controller_, so its pointer to the controller's editor is
  // cleared here first.
  tree_->SetTreeEditor(nullptr);
  delete webToolBars_;
  delete syncDock_;
  // Deleting the central widget deletes the splitters and every pane inside them.
  delete centralWidget();
  controller_.reset();
}

void MainWindow::MakePartViews(app::MainController& controller, const app::MainParts& parts) {
  browser_->Attach(parts.Tabs, parts.Display);
  tree_->SetTreeEditor(&parts.Editor);
  // The table model must exist before listView_ attaches to it on the next line.
  tableModel_ = new HeadlineTableModel(parts.Headlines.List(), parts.Headlines.Filters(), session_.Settings(),
                                       session_.DataFolder() + "system/", this);
  listView_->Attach(parts.Headlines, *tableModel_);
  listView_->SetBrowserPane(browser_);
  listView_->SetFocusPartners(&tree_->View(), browser_);
  ConnectPanes(controller);
  parts.Offline.SetArchiveComposer(composer_.get());
  parts.Offline.SetArticleExtractor(extractor_.get());

  // addChannel_ and propertyDock_ are made before the CommandBar and the SyncDock, which take
  // their actions.
  addChannel_ = new AddChannelView(
      parts.Registration, AddChannelView::Parts{*this, session_.Settings(), parts.Tabs, *tree_, *listView_, *browser_});
  propertyDock_ = new PropertyDock(*this, parts.Properties, tree_->View(), *listView_, *browser_);
  propertyDock_->Panel().Fields().Preview().SetPreview(parts.Registration.MakePatternPreview());
  commands_ = new CommandBar(controller, parts,
                             CommandBar::Targets{*this, session_, state_, tree_->View(), *listView_, *browser_, keys_,
                                                 addChannel_->AddAction(), propertyDock_->ToggleAction()});
  keywordBar_ = new KeywordBar(*this, parts.Keywords);
  browserBar_ = new BrowserBar(*this, session_, parts.Tabs, *browser_);
  layout_->AttachBars(*commands_, *browserBar_, *keywordBar_);
  // The web toolbars need browserBar_ for its address box.
  webToolBars_ = new WebToolBars(
      parts.Tools, WebToolBars::Parts{*this, *browser_, browserBar_->AddressBox(), *listView_, tree_->View()});
  auto* webServices = new WebServiceMenu(*this, parts.Tools, session_.Settings());
  // Option menu parts are added in order, so the web services' entries come before the offline
  // ones added below.
  browserBar_->AddOptionMenuPart(
      [webServices](QMenu& menu, store::TSiteRecord* item) { webServices->AddToOptionMenu(menu, item); });
  shell_ = std::make_unique<ShellControls>(
      *this, session_, controller, parts,
      ShellControls::Widgets{*browser_, tree_->View(), *listView_, *sidePane_, browserBar_->AddressBox(),
                             keywordBar_->Box(), commands_->ReadFilterBox(), commands_->DateFilterBox()});
  // The lambda reaches shell_ only when a command runs, and by then shell_ has been made just
  // above.
  browserBar_->RunCommandsThrough(
      [this](shell::ShellCommand command) { shell_->Commands().Run(command, app::CommandSource::kMenu); });
  syncDock_ = new SyncDock(SyncDock::Parts{*this, parts.Sync, session_.Settings(), tree_->View(),
                                           propertyDock_->ToggleAction(), listView_, parts.Tabs,
                                           [this] { return browserBar_->AddressBox().currentText().isEmpty(); }});
  tree_->SetAccountListRebuild([&sync = parts.Sync] { sync.Panel().RemarkAccountList(); });
  offlineMenu_ =
      new OfflineMenu(OfflineMenu::Parts{*this, parts.Offline.Commands(), parts.Offline.Saver(), parts.Offline.Media(),
                                         commands_->ListMenu(), [&list = parts.Headlines.List()] {
                                           // Focused() gives -1 when no row is focused, and then
                                           // the menu receives null instead of an item.
                                           const int row = list.Selection().Focused();
                                           return row >= 0 ? list.Item(static_cast<size_t>(row)) : nullptr;
                                         }});
  browserBar_->AddOptionMenuPart(
      [this](QMenu& menu, store::TSiteRecord* item) { offlineMenu_->FillOptionMenu(menu, item); });
  ToolbarIcons::Apply(*this, session_.Settings().ToolCaption);
  ConnectBars(controller, parts);
  MakeSettingsParts(controller, parts);
  ShowSiteIcons(parts.SiteIcons);
}

void MainWindow::ShowSiteIcons(app::SiteIconUpkeep& icons) {
  tree_->Model().SetSiteIcons(
      [this, &icons](const store::TTreeNodeExt& node) { return siteIconImages_.Icon(icons.IconFile(node)); });
  browser_->Tabs().SetSiteIcons(
      [this, &icons](const std::string& address) { return siteIconImages_.Icon(icons.IconFileOfAddress(address)); });
  icons.SetChangedHook([this] {
    // The cache is emptied before the repaint and the tab refresh, so these read the changed files
    // again.
    siteIconImages_.Forget();
    tree_->Model().RepaintAll();
    browser_->Tabs().RefreshTabIcons();
  });
  // The test suite runs its windows without reaching out for icons.
  const char* switched = std::getenv("PLOVER_SITE_ICONS");
  // Any value but "off", or no variable at all, starts the upkeep. Example: PLOVER_SITE_ICONS=off
  // leaves it unstarted.
  if (switched == nullptr || std::string_view(switched) != "off") icons.Start();
}

void MainWindow::MakeSettingsParts(app::MainController& controller, const app::MainParts& parts) {
  appearance_ = new SettingsApplier(*this, tree_->View(), *listView_);
  effects_ = std::make_unique<app::SettingsEffects>(app::SettingsEffectsParts{
      session_.Settings(), *appearance_, session_.Tree(), [&tabs = parts.Tabs] { tabs.ApplySettings(); },
      parts.OtherBrowser, [&controller] { controller.RenderSummaryAgain(); }});
  viewSettings_ = new ViewSettingsMenu(*this, session_, *effects_);
  new SettingsCommands(parts.Settings,
                       SettingsCommands::Parts{*this, session_, parts.Tabs, *tree_, *effects_, *browser_, *engine_});
  opmlMenu_ =
      new OpmlMenu(*this, tree_->View(),
                   app::OpmlCommandParts{session_.Store(), session_.Xml(), session_.Dialogs(), parts.SearchCount,
                                         state_, [this](store::TTreeNodeExt* node) { tree_->SelectNode(node); },
                                         PathFromQString(QDir::homePath())});
  helpMenu_ =
      new HelpMenu(*this, parts.Tabs, session_.Dialogs(), session_.DataFolder(), parts.Styles.Paths().SystemPath);
  // The theme and the settings of the views are in place before the window first shows.
  effects_->ApplySettings(app::ListStartLayout::kApply, app::TreeBoldRefresh::kKeep);
}

void MainWindow::ConnectPanes(app::MainController& controller) {
  // A new selection in the tree goes to TreeSelectionChanged.
  connect(&tree_->View(), &ChannelTreeView::nodeSelected, this,
          [&controller](store::TTreeNodeExt* node) { controller.TreeSelectionChanged(node); });
  // The root being shown again goes to TreeSelectionChanged as well, just as a new selection does.
  connect(tree_.get(), &ChannelTreePane::rootShownAgain, this,
          [&controller](store::TTreeNodeExt* root) { controller.TreeSelectionChanged(root); });
  connect(listView_, &HeadlineListView::StatusChanged, this,
          [this](const QString& panel, const QString&, const QString& tip) { progress_->ShowListStatus(panel, tip); });
  connect(listView_, &HeadlineListView::TreeNodeSelectionRequested, this,
          [this](store::TTreeNodeExt* node) { tree_->View().SelectNode(node); });
  connect(listView_, &HeadlineListView::FiltersShown, this, [this] { commands_->ShowFilters(); });
  connect(&browser_->Tabs(), &WebTabs::WindowCaptionChanged, this,
          [this](const QString& caption) { setWindowTitle(caption); });
  connect(&browser_->Tabs(), &WebTabs::NavigateStatusChanged, this,
          [this](const QString& text) { statusBar()->showMessage(text, 5000); });
  connect(browser_, &BrowserPane::OptionMenuRequested, this,
          [this](store::TSiteRecord* item) { browserBar_->ShowOptionMenu(item); });
  connect(browser_, &BrowserPane::ListModeLeft, this,
          [&controller] { controller.SwitchViewMode(settings::ViewMode::kList); });
}

void MainWindow::ConnectBars(app::MainController& controller, const app::MainParts& parts) {
  connect(progress_, &UpdateProgress::locked, this, [this](bool background, bool busy) {
    // While locked, the paint pacer runs and the commands are locked. The central widget is
    // disabled only for a busy lock; unlocked undoes all three and re-enables the widget in either
    // case.
    pacer_->SetActive(true);
    commands_->Lock(background);
    if (busy) centralWidget()->setEnabled(false);
  });
  connect(progress_, &UpdateProgress::unlocked, this, [this] {
    pacer_->SetActive(false);
    commands_->Unlock();
    centralWidget()->setEnabled(true);
  });
  connect(progress_, &UpdateProgress::updateCaptionChanged, commands_, &CommandBar::SetUpdateCaption);
  connect(progress_, &UpdateProgress::propertyPanelCloseRequested, propertyDock_, &PropertyDock::Close);
  connect(commands_, &CommandBar::historiesResetRequested, this,
          [this, &controller] { controller.ResetHistories([this] { browserBar_->ClearAddressHistory(); }); });
  connect(tray_, &TrayIcon::showClicked, this, [this] { frame_->ToggleShown(); });
  connect(tray_, &TrayIcon::updateClicked, this, [&controller] { controller.UpdateAll(fetch::RunSender::kMenu); });
  connect(tray_, &TrayIcon::endClicked, this, [&controller] { controller.EndProgram(); });
  connect(tray_, &TrayIcon::settingsClicked, this, [&settings = parts.Settings] { settings.Open(); });
  connect(tray_, &TrayIcon::notificationClicked, this, [this] { frame_->ComeForward(); });
}

void MainWindow::Start() {
  controller_->Start();
  // The engine waits until the window has been drawn and the predicate reports that the
  // controller's start-up run is over.
  engine_->StartAfterWindowDrawn(*this, [this] { return !controller_->StartupRunning(); });
}

void MainWindow::RegisterHandOff(const std::string& address, bool file) {
  // A handed-over address is dropped onto the tree's root, as a drag onto the root would be.
  addChannel_->Drop(address, file, session_.Tree().RootNode());
}

void MainWindow::ComeForward() {
  frame_->ComeForward();
}

ChannelTreeView& MainWindow::TreeView() const {
  return tree_->View();
}

QComboBox& MainWindow::ReadFilterBox() const {
  return commands_->ReadFilterBox();
}

QComboBox& MainWindow::DateFilterBox() const {
  return commands_->DateFilterBox();
}

QComboBox& MainWindow::KeywordBox() const {
  return keywordBar_->Box();
}

QComboBox& MainWindow::AddressBox() const {
  return browserBar_->AddressBox();
}

PropertyPanel& MainWindow::Properties() const {
  return propertyDock_->Panel();
}

QAction& MainWindow::PropertyAction() const {
  return propertyDock_->ToggleAction();
}

QAction* MainWindow::FindCommand(const QString& caption) const {
  return ui::FindCommand(*this, caption);
}

void MainWindow::SetInputFormCreated(std::function<void(InputForm&)> created) {
  addChannel_->SetInputFormCreated(std::move(created));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // While the program is ending, the close goes through without asking the controller.
  if (state_.Ending()) {
    event->accept();
    return;
  }
  // The closing flag is set only for the length of CloseRequested, so code it calls can tell a
  // close is under way. It is cleared whatever the answer.
  state_.SetClosing(true);
  const bool ends = controller_->CloseRequested();
  state_.SetClosing(false);
  if (ends) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimising goes into the notification area when there is one, unless the taskbar is to
  // keep the window's button.
  if (event->type() == QEvent::WindowStateChange && isMinimized() &&
      app::MinimiseTargetOf(session_.Settings(), tray_->Visible()) == app::MinimiseTarget::kNotificationArea) {
    // The hide is posted to the loop, so it runs after this state change has been handled rather
    // than inside it.
    loop_.Post([this] { hide(); });
  }
}

}  // namespace ui
