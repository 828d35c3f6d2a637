// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "settings/Settings.h"
#include "shell/tabs/BrowserTabsView.h"

class QStackedWidget;
class QTabBar;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace shell {
class BrowserTabs;
}

namespace ui {

class BrowserEngine;
class WebPage;

// The browser area on Qt WebEngine: a row of tabs over a stack of web views, one per tab.
// The tab list below the window decides what every tab shows; this only carries out what
// it is told and reports each view's events back to it. Until the engine has started, a
// tab's view is a blank stand-in that keeps the address it was sent to; the real view
// takes its place, and goes there, when the engine starts.
class WebTabs : public QWidget, public shell::BrowserTabsView {
  Q_OBJECT

 public:
  WebTabs(BrowserEngine& engine, const settings::Settings& settings, QWidget* parent = nullptr);
  ~WebTabs() override;

  // The tab list the views report to. Set once, before the first view exists.
  void SetTabs(shell::BrowserTabs* tabs) { tabs_ = tabs; }

  // The view of a tab; the engine starts now when it has not yet.
  QWebEngineView* View(shell::ViewId view) const;
  QWebEngineView* ActiveView() const;
  // The view of the active tab when the engine runs; nothing before.
  QWebEngineView* StartedActiveView() const;
  // The height of the active tab's view or of its stand-in.
  int ActiveViewHeight() const;
  QTabBar& TabBar() const { return *bar_; }
  // Whether the view is loading a page.
  bool Loading(shell::ViewId view) const { return loading_.count(view) != 0; }

  // Where a page's site icon comes from (the page's address in the program's text); a null
  // icon leaves the tab without one. A locked tab shows the lock instead.
  using SiteIconOf = std::function<QIcon(const std::string& address)>;
  void SetSiteIcons(SiteIconOf siteIcons) { siteIcons_ = std::move(siteIcons); }
  // Every tab shows its icon afresh (the icons' files or the setting changed).
  void RefreshTabIcons();

  // shell::BrowserTabsView
  void CreateView(shell::ViewId view) override;
  void DestroyView(shell::ViewId view) override;
  void DetachView(shell::ViewId view) override;
  void ShowView(shell::ViewId view) override;
  void FocusView(shell::ViewId view) override;
  void Navigate(shell::ViewId view, const std::string& address, int flags) override;
  void Stop(shell::ViewId view) override;
  std::string Location(shell::ViewId view) const override;
  void ApplySecurityOptions(shell::ViewId view) override;
  void InsertTab(int index, shell::ViewId view, const std::string& caption) override;
  void RemoveTab(int index) override;
  void MoveTab(int from, int to) override;
  void SetTabCaption(int index, const std::string& caption) override;
  void SetTabLocked(int index, bool locked) override;
  void SetActiveTab(int index) override;
  void SetTabRowVisible(bool visible) override;
  void SetTabRowMultiLine(bool multiLine) override;
  void ShowTabBehaviour(settings::TabBehaviour behaviour) override;
  void SetWindowCaption(const std::string& caption) override;
  void SetAddressText(const std::string& address) override;
  void SetNavigationEnabled(bool back, bool forward, bool refresh) override;
  void ResetProgress() override {}
  void SetNavigateStatus(const std::string& text) override;
  void SetBusyAnimation(bool running) override;
  void ShowFeedFound(int state, uint32_t rgb, const std::string& hint, bool feedIcon) override;

 signals:
  void WindowCaptionChanged(const QString& caption);
  void AddressChanged(const QString& address);
  void NavigationEnabled(bool back, bool forward, bool refresh);
  void NavigateStatusChanged(const QString& text);
  void BusyChanged(bool running);
  // The active tab's page offers feeds (or not): the address bar's colour and hint, and
  // whether the feed icon shows.
  void FeedFoundChanged(int state, const QColor& colour, const QString& hint, bool feedIcon);

 private:
  // A view waiting for the engine: its stand-in and where it is to go.
  struct WaitingView {
    QWidget* standIn = nullptr;
    std::string address;
    bool detached = false;
  };

  QWebEngineView* MakeView(shell::ViewId view);
  // The engine has started: every waiting view gets its real view.
  void EngineStarted();
  void BindEvents(shell::ViewId view, WebPage* page);
  // Reads the feeds a loaded page offers and hands them to the tab list.
  void FindFeeds(shell::ViewId view, QWebEnginePage* page);
  void TabBarClicked(int index, Qt::MouseButton button, bool doubleClick);

  BrowserEngine& engine_;
  const settings::Settings& settings_;
  QTabBar* bar_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  shell::BrowserTabs* tabs_ = nullptr;
  bool draggedMove_ = false;
  std::map<shell::ViewId, QPointer<QWebEngineView>> views_;
  SiteIconOf siteIcons_;
  std::map<shell::ViewId, WaitingView> waiting_;
  std::set<shell::ViewId> loading_;
};

}  // namespace ui
