// SPDX-License-Identifier: MIT
#include "ui/window/MainWindowFrame.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QSystemTrayIcon>

#include "app/settings/WindowAppearance.h"
#include "settings/Settings.h"
#include "ui/bars/TrayIcon.h"
#include "ui/browser/BrowserPane.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreePane.h"
#include "ui/window/WindowLayout.h"
#include "ui/window/WindowState.h"

namespace ui {

MainWindowFrame::MainWindowFrame(QMainWindow& window, WindowState& state, const settings::Settings& settings,
                                 TrayIcon& tray, ChannelTreePane& tree, BrowserPane& browser, WindowLayout& layout)
    : window_(window),
      state_(state),
      settings_(settings),
      tray_(tray),
      tree_(tree),
      browser_(browser),
      layout_(layout) {}

void MainWindowFrame::ComeForward() {
  window_.showNormal();
  window_.raise();
  window_.activateWindow();
}

void MainWindowFrame::ToggleShown() {
  if (state_.Minimised()) {
    ComeForward();
  } else {
    MinimiseToTray();
  }
}

void MainWindowFrame::SetTitle(const std::string& title) {
  state_.SetTitle(title);
  // The caption alone: a program name that Qt appends to every caption would keep a
  // passing caption ("更新中･･･") after the pages have put theirs in place.
  window_.setWindowTitle(ToQString(title));
}

void MainWindowFrame::ApplyStoredLayout() {
  layout_.ApplyStoredLayout();
}

void MainWindowFrame::ShowWindow() {
  if (layout_.StartMaximised()) {
    window_.showMaximized();
  } else {
    window_.show();
    layout_.WatchFirstShow();
  }
}

void MainWindowFrame::HideWindow() {
  layout_.KeepPaneSizes(settings_.FormViewMode);
  window_.hide();
  QCoreApplication::processEvents();
}

void MainWindowFrame::MinimiseToTray() {
  // Without a notification area the window is only minimised, so it can always be found.
  layout_.KeepPaneSizes(settings_.FormViewMode);
  // With TaskIconMode the taskbar keeps a button for it.
  const bool trayShown = QSystemTrayIcon::isSystemTrayAvailable() && tray_.Visible();
  if (app::MinimiseTargetOf(settings_, trayShown) == app::MinimiseTarget::kNotificationArea) {
    window_.hide();
  } else {
    window_.showMinimized();
  }
}

void MainWindowFrame::ShowTrayIcon(bool shown) {
  tray_.Show(shown);
}

void MainWindowFrame::SelectRootNode() {
  tree_.SelectRoot();
}

void MainWindowFrame::CloseAllTabs() {
  browser_.CloseAllTabs();
}

void MainWindowFrame::EndApplication() {
  state_.SetEnding();
  QCoreApplication::quit();
}

}  // namespace ui
