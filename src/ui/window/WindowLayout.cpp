// SPDX-License-Identifier: MIT
#include "ui/window/WindowLayout.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "app/session/DataSession.h"
#include "settings/TControlSize.h"
#include "settings/ToolbarLayout.h"
#include "ui/bars/CommandBar.h"
#include "ui/bars/ToolbarPlacement.h"
#include "ui/browser/BrowserBar.h"
#include "ui/list/HeadlineListView.h"
#include "ui/list/KeywordBar.h"

namespace ui {
namespace {

// The kept sizes of the panes: the width of the channel tree and the height of the
// headline list.
settings::TControlSize PaneSize(const char* name, int width, int height) {
  settings::TControlSize size;
  size.ControlName = name;
  size.IsForm = false;
  size.Style = settings::TControlSizeStyle::cssSize;
  size.Width = width;
  size.Height = height;
  return size;
}

settings::ScreenRect ToScreenRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// The title bar assumed before the window manager has framed the window.
constexpr int kLeastTitleBar = 24;

// The work area of every screen, the primary first.
std::vector<settings::ScreenRect> ScreenAreas() {
  std::vector<settings::ScreenRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) areas.push_back(ToScreenRect(primary->availableGeometry()));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) areas.push_back(ToScreenRect(screen->availableGeometry()));
  }
  return areas;
}

// The two sizes of a splitter with a first pane of `first` pixels.
QList<int> SplitAt(const QSplitter& splitter, int first) {
  const int whole = splitter.orientation() == Qt::Horizontal ? splitter.width() : splitter.height();
  return {first, std::max(whole - first, 1)};
}

// Calls `shown` once, when the window is first drawn on the screen: by then the window
// manager has put its frame around it, and the frame's size is known.
class FirstExposure : public QObject {
 public:
  FirstExposure(QWindow& window, std::function<void()> shown) : QObject(&window), shown_(std::move(shown)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && shown_) {
      auto shown = std::move(shown_);
      shown_ = nullptr;
      deleteLater();
      shown();
    }
    return false;
  }

 private:
  std::function<void()> shown_;
};

}  // namespace

WindowLayout::WindowLayout(QMainWindow& window, app::DataSession& session, Panes panes)
    : window_(window), session_(session), panes_(panes) {}

void WindowLayout::AttachBars(CommandBar& commands, const BrowserBar& browser, const KeywordBar& keywords) {
  commands_ = &commands;
  browserBar_ = &browser;
  keywordBar_ = &keywords;
}

void WindowLayout::ApplyStoredLayout() {
  toolbarLayouts_.Clear();
  toolbarLayouts_.Load(session_.IniFileName());  // a missing file leaves the defaults
  ReadGeometry();
  const settings::ViewMode mode = session_.Settings().FormViewMode;
  LoadToolbars(mode);
  ShowPanes(mode);
  if (commands_ != nullptr) commands_->ShowViewMode();
  panes_.list.ApplySettings();
  if (commands_ != nullptr) commands_->ShowFilters();
}

std::optional<std::string> WindowLayout::CurrentThemeName() {
  // The theme selector stores its choice in the settings as it is made.
  return session_.Settings().ThemeName;
}

void WindowLayout::ReadGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  settings::TControlSize window = settings::MainWindowSize(area.width(), area.height());
  settings::ScreenInfo info;
  info.WorkArea = ToScreenRect(area);
  if (screen != nullptr) info.VirtualDesktop = ToScreenRect(screen->availableVirtualGeometry());
  info.Screens = ScreenAreas();
  // The window manager's frame is known only once the window is shown (TitleBarShown
  // checks again then); until then the style's title bar stands in for it.
  info.TitleBarHeight = std::max(window_.style()->pixelMetric(QStyle::PM_TitleBarHeight), kLeastTitleBar);
  window.ReadSize(toolbarLayouts_, info);
  // The client area, as it is kept: a position that included the frame would move the
  // window by the frame's size at every start under a window manager.
  window_.setGeometry(window.Left, window.Top, window.Width, window.Height);
  restored_ = QRect(window.Left, window.Top, window.Width, window.Height);
  startMaximised_ = window.Maximized;

  // The panes are sized against the window's new size.
  settings::TControlSize tree = PaneSize("PL_Tree", window_.width() / 4, 0);
  settings::TControlSize list = PaneSize("PL_List", 0, window_.height() / 3);
  info.ParentWidth = window.Width;
  info.ParentHeight = window.Height;
  tree.ReadSize(toolbarLayouts_, info);
  list.ReadSize(toolbarLayouts_, info);
  panes_.mainSplit.resize(window.Width, window.Height);
  panes_.sideSplit.resize(window.Width - tree.Width, window.Height);
  panes_.mainSplit.setSizes(SplitAt(panes_.mainSplit, std::max(tree.Width, 1)));
  panes_.sideSplit.setSizes(SplitAt(panes_.sideSplit, std::max(list.Height, 1)));
}

void WindowLayout::WatchFirstShow() {
  if (QWindow* handle = window_.windowHandle()) new FirstExposure(*handle, [this] { TitleBarShown(); });
}

void WindowLayout::TitleBarShown() {
  if (window_.isMaximized() || window_.isFullScreen() || !window_.isVisible()) return;
  const QRect client = window_.geometry();
  const settings::ScreenRect kept = settings::KeepTitleBarOnScreen(
      ToScreenRect(client), std::max(client.top() - window_.frameGeometry().top(), 0), ScreenAreas());
  if (kept != ToScreenRect(client)) window_.setGeometry(kept.Left, kept.Top, kept.Width, kept.Height);
}

void WindowLayout::WriteGeometry(settings::IniFile& ini) {
  settings::TControlSize window = settings::MainWindowSize(0, 0);
  // The normal client area, whatever the window shows now; a window that was never shown
  // in its normal state keeps what it was given at the start.
  QRect normal = window_.isMaximized() || window_.isMinimized() || window_.isFullScreen() ? window_.normalGeometry()
                                                                                          : window_.geometry();
  if (!normal.isValid()) normal = restored_;
  window.Left = normal.left();
  window.Top = normal.top();
  window.Width = normal.width();
  window.Height = normal.height();
  window.Maximized = window_.isMaximized();
  window.WriteSize(ini);
  // The panes' sizes are those of standard mode as it was last seen.
  KeepPaneSizes(session_.Settings().FormViewMode);
  if (toolbarLayouts_.SectionExists("Sz_PL_Tree")) {
    PaneSize("PL_Tree", toolbarLayouts_.ReadInteger("Sz_PL_Tree", "szWidth", 0), 0).WriteSize(ini);
  }
  if (toolbarLayouts_.SectionExists("Sz_PL_List")) {
    PaneSize("PL_List", 0, toolbarLayouts_.ReadInteger("Sz_PL_List", "szHeight", 0)).WriteSize(ini);
  }
}

void WindowLayout::KeepPaneSizes(settings::ViewMode shownMode) {
  // Only standard mode shows the panes at the sizes the user gave them: the other modes
  // enlarge or hide them, and a window in the notification area has no sizes at all.
  if (shownMode != settings::ViewMode::kStandard || !window_.isVisible() || window_.isMinimized()) return;
  if (panes_.tree.isVisible()) PaneSize("PL_Tree", panes_.tree.width(), 0).WriteSize(toolbarLayouts_);
  if (panes_.list.isVisible()) PaneSize("PL_List", 0, panes_.list.height()).WriteSize(toolbarLayouts_);
}

void WindowLayout::ShowPanes(settings::ViewMode viewMode) {
  const app::PaneLayout panes = app::PanesForViewMode(viewMode);
  panes_.tree.setVisible(panes.Tree);
  panes_.list.setVisible(panes.List);
  panes_.browser.setVisible(panes.Browser);
  panes_.sideSplit.setVisible(panes.List || panes.Browser);
}

void WindowLayout::RestorePaneSizes() {
  // Back in standard mode, the panes take the sizes they had there.
  const int tree = toolbarLayouts_.ReadInteger("Sz_PL_Tree", "szWidth", 0);
  const int list = toolbarLayouts_.ReadInteger("Sz_PL_List", "szHeight", 0);
  if (tree > 0) panes_.mainSplit.setSizes(SplitAt(panes_.mainSplit, tree));
  if (list > 0) panes_.sideSplit.setSizes(SplitAt(panes_.sideSplit, list));
}

void WindowLayout::LoadToolbars(settings::ViewMode viewMode) {
  ApplyToolbarLayout(window_, settings::ReadToolbarLayout(toolbarLayouts_, viewMode), viewMode);
}

void WindowLayout::KeepToolbars(settings::ViewMode viewMode) {
  const std::vector<settings::ToolbarPlace> applied = settings::ReadToolbarLayout(toolbarLayouts_, viewMode);
  settings::WriteToolbarLayout(toolbarLayouts_, viewMode, CaptureToolbarLayout(window_, applied));
}

void WindowLayout::ApplyViewMode(settings::ViewMode oldMode, settings::ViewMode newMode) {
  KeepPaneSizes(oldMode);
  KeepToolbars(oldMode);
  LoadToolbars(newMode);
  ShowPanes(newMode);
  if (newMode == settings::ViewMode::kStandard) RestorePaneSizes();
  if (commands_ != nullptr) commands_->ShowViewMode();
}

void WindowLayout::WriteLayout(settings::IniFile& ini) {
  WriteGeometry(ini);
  KeepToolbars(session_.Settings().FormViewMode);
  for (settings::ViewMode mode : settings::kViewModes)
    settings::WriteToolbarLayout(ini, mode, settings::ReadToolbarLayout(toolbarLayouts_, mode));
}

std::vector<int> WindowLayout::ListColumnWidths() {
  return panes_.list.ListColumnWidths();
}

std::vector<std::string> WindowLayout::AddressBoxItems() {
  return browserBar_ != nullptr ? browserBar_->AddressHistory() : std::vector<std::string>{};
}

std::vector<std::string> WindowLayout::KeywordBoxItems() {
  return keywordBar_ != nullptr ? keywordBar_->History() : std::vector<std::string>{};
}

}  // namespace ui
