// SPDX-License-Identifier: MIT
#include "shell/tabs/TabList.h"

#include <utility>

#include "shell/navigation/PageAddress.h"
#include "shell/tabs/FeedDiscovery.h"
#include "shell/tabs/private/TabCaption.h"
#include "text/Literal.h"

namespace shell {

// The one-shot timer runs DestroyDeleteList after kDeleteListDelayMs. Detach starts it again at
// every close.
TabList::TabList(const settings::Settings& settings, platform::EventLoop& loop, BrowserTabsView& view,
                 TabBehaviourSetting& behaviour)
    : settings_(settings),
      view_(view),
      behaviour_(behaviour),
      deleteTimer_(loop, kDeleteListDelayMs, platform::TimerKind::kOnce, [this] { DestroyDeleteList(); }) {}

std::string TabList::LoadingCaption() {
  return text::J("読み込み中...");
}

void TabList::Start() {
  ApplySettings();
  // An empty caption makes OpenTab use the summary caption, which matches the summary address
  // loaded next.
  const ViewId first = OpenTab("");
  view_.Navigate(first, std::string(kSummaryAddress), 0);
}

void TabList::Shutdown() {
  // Closing() is set first, so feed reports that arrive during teardown are dropped.
  closing_ = true;
  deleteTimer_.Stop();
  DestroyDeleteList();
  // Every view goes before the window does: the engine's profile must outlive its pages.
  std::vector<BrowserTab> tabs = std::exchange(tabs_, {});
  active_ = kNoView;
  for (const BrowserTab& tab : tabs) {
    view_.DetachView(tab.view);
    view_.DestroyView(tab.view);
  }
}

void TabList::ApplySettings() {
  view_.SetTabRowMultiLine(settings_.MultiLineTab);
  behaviour_.Show();
  for (const BrowserTab& tab : tabs_) view_.ApplySecurityOptions(tab.view);
  UpdateTabRow();
}

int TabList::IndexOf(ViewId view) const {
  if (view == kNoView) return -1;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i].view == view) return static_cast<int>(i);
  }
  return -1;
}

BrowserTab* TabList::Find(ViewId view) {
  const int index = IndexOf(view);
  return index < 0 ? nullptr : &tabs_[static_cast<size_t>(index)];
}

const BrowserTab* TabList::Find(ViewId view) const {
  const int index = IndexOf(view);
  return index < 0 ? nullptr : &tabs_[static_cast<size_t>(index)];
}

bool TabList::ShowsSummary(ViewId view) const {
  return IndexOf(view) >= 0 && IsSummaryAddress(view_.Location(view));
}

ViewId TabList::OpenTab(const std::string& caption, TabFocus focus, TabPlace place) {
  // Ids come from a counter starting at 1, so no id is handed out twice while the list lives.
  const ViewId view = nextView_++;
  BrowserTab tab;
  tab.view = view;
  tab.caption = caption.empty() ? SummaryTabCaption() : PrepareTabCaption(caption);
  const int position = InsertPosition(place);
  tabs_.insert(tabs_.begin() + position, tab);
  // Every insert or removal is followed by Renumber, so each tab's Tag equals its index.
  Renumber();
  view_.CreateView(view);
  view_.InsertTab(position, view, tab.caption);
  // The first tab always becomes the active one: there must be a view to show.
  if (focus == TabFocus::kActivate || behaviour_.TabBehaviour() != settings::TabBehaviour::kNewInBackground ||
      active_ == kNoView) {
    // If focus is kBackground, the behaviour is kNewInBackground and a tab is already active, the
    // else branch keeps the old tab. In any other case the new tab is activated.
    SetActive(position);
  } else {
    // The tab row is reselected by view id because an insert before the active tab shifts its
    // index. For example, with kFirst an active tab at 0 moves to 1.
    view_.SetActiveTab(ActiveIndex());
    UpdateWindowState();
  }
  UpdateTabRow();
  view_.ApplySecurityOptions(view);
  return view;
}

int TabList::InsertPosition(TabPlace place) const {
  const int count = static_cast<int>(tabs_.size());
  if (place == TabPlace::kFirst) return 0;
  const int active = ActiveIndex();
  // Without TabAdd or a restore, the tab goes right after the active one: if the active tab is at
  // 2 of 5, it goes to 3.
  if (settings_.TabAdd || behaviour_.Restoring() || active < 0) return count;
  return active + 1;
}

void TabList::CloseTab(int index) {
  const int count = static_cast<int>(tabs_.size());
  // The last remaining tab, a locked tab and an index out of range are never closed.
  if (count < 2 || index < 0 || index >= count || tabs_[static_cast<size_t>(index)].Locked) return;
  const ViewId closed = tabs_[static_cast<size_t>(index)].view;
  const bool wasActive = closed == active_;
  // The tab that takes over, as an index of the list without the closed tab: the left
  // neighbour when the last tab closes or TabDelLeft asks for it, else the right one.
  const bool toLeft = index == count - 1 || (settings_.TabDelLeft && index > 0);
  // This is worked out before the removal. With count 4, closing 3 gives 2. Closing 1 gives 0 with
  // TabDelLeft, or else 1, which is the old tab 2 once 1 is removed.
  const int next = toLeft ? index - 1 : index;
  RemoveTabAt(index);
  Detach(closed);
  if (wasActive) {
    SetActive(next);
    view_.FocusView(active_);
  } else {
    // Only the active tab's index may have shifted, so the row is reselected by its view id.
    view_.SetActiveTab(ActiveIndex());
  }
  UpdateTabRow();
}

void TabList::CloseOtherTabs(OtherTabs which) {
  const int active = ActiveIndex();
  if (tabs_.size() < 2 || active < 0) return;
  // Going from the right end, each removal shifts only tabs already visited, so active and i still
  // name the same tabs.
  for (int i = static_cast<int>(tabs_.size()) - 1; i >= 0; --i) {
    const BrowserTab& tab = tabs_[static_cast<size_t>(i)];
    if (i == active || tab.Locked) continue;
    if ((which == OtherTabs::kRight && i < active) || (which == OtherTabs::kLeft && i > active)) continue;
    const ViewId closed = tab.view;
    RemoveTabAt(i);
    // Detach takes the id copied before the removal, because the removal invalidates tab.
    Detach(closed);
  }
  view_.SetActiveTab(ActiveIndex());
  UpdateTabRow();
}

void TabList::ToggleTabLock(int index) {
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  BrowserTab& tab = tabs_[static_cast<size_t>(index)];
  tab.Locked = !tab.Locked;
  view_.SetTabLocked(index, tab.Locked);
  // A single tab's row visibility depends on its lock.
  UpdateTabRow();
  // The active tab's navigation buttons depend on its lock.
  if (tab.view == active_) UpdateWindowState();
}

void TabList::ActivateTab(int index) {
  if (index >= 0 && index < static_cast<int>(tabs_.size())) SetActive(index);
}

void TabList::CycleTab(int direction) {
  const int count = static_cast<int>(tabs_.size());
  if (count == 0) return;
  const int active = ActiveIndex();
  // The index wraps at both ends. With 3 tabs, direction 0 from 2 gives 0, and direction 1 from 0
  // gives 2.
  SetActive(direction == 0 ? (active + 1) % count : (active + count - 1) % count);
}

void TabList::MoveTab(int from, int to) {
  const int count = static_cast<int>(tabs_.size());
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  BrowserTab moved = std::move(tabs_[static_cast<size_t>(from)]);
  tabs_.erase(tabs_.begin() + from);
  // to is the index in the final order: after the erase, the insert puts the tab there.
  tabs_.insert(tabs_.begin() + to, std::move(moved));
  Renumber();
  view_.MoveTab(from, to);
  // The active tab's index may have changed with the move.
  view_.SetActiveTab(ActiveIndex());
}

void TabList::TabClicked(int index, TabClick click, bool shift, bool ctrl) {
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  const bool onActive = index == ActiveIndex();
  // Shift with a left click acts only on the active tab: it closes the tabs to its right. A left
  // click with Shift on another tab just activates that tab.
  if (click == TabClick::kLeft && shift && onActive) {
    CloseOtherTabs(OtherTabs::kRight);
  } else if (click == TabClick::kMiddle || (click == TabClick::kLeft && ctrl)) {
    CloseTab(index);
  } else if (click == TabClick::kLeftDouble) {
    ToggleTabLock(index);
  } else {
    // A right click activates the tab before its context menu opens.
    ActivateTab(index);
  }
}

void TabList::SetPendingLoads(ViewId view, int32_t count) {
  // A report for a view with no tab is dropped.
  if (BrowserTab* tab = Find(view)) tab->PendingLoads = count;
}

void TabList::TitleChanged(ViewId view, const std::string& title) {
  const int index = IndexOf(view);
  if (index < 0) return;
  BrowserTab& tab = tabs_[static_cast<size_t>(index)];
  tab.title = title;
  const std::string caption = CaptionForTitle(title);
  // The caption is sent to the row only when it changes.
  if (caption != tab.caption) {
    tab.caption = caption;
    view_.SetTabCaption(index, caption);
  }
  if (view == active_) UpdateWindowState();
}

void TabList::CommandStateChanged(ViewId view, bool canGoBack, bool canGoForward) {
  BrowserTab* tab = Find(view);
  if (tab == nullptr) return;
  tab->CanGoBack = canGoBack;
  tab->CanGoForward = canGoForward;
  if (view == active_) UpdateWindowState();
}

void TabList::LoadStarted(ViewId view) {
  // Only the active view drives the busy animation, and other views' loads are ignored.
  if (view != kNoView && view == active_) view_.SetBusyAnimation(true);
}

void TabList::LoadFinished(ViewId view) {
  if (view == kNoView || view != active_) return;
  view_.SetBusyAnimation(false);
  UpdateWindowState();
}

void TabList::RemoveTabAt(int index) {
  tabs_.erase(tabs_.begin() + index);
  view_.RemoveTab(index);
  Renumber();
}

void TabList::Detach(ViewId view) {
  view_.DetachView(view);
  deleteList_.push_back(view);
  deleteTimer_.Start();
}

void TabList::DestroyDeleteList() {
  // The list is taken out before any view is destroyed, so it is empty afterwards. Views are
  // destroyed newest first.
  const std::vector<ViewId> views = std::exchange(deleteList_, {});
  for (auto it = views.rbegin(); it != views.rend(); ++it) view_.DestroyView(*it);
}

void TabList::Renumber() {
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i].Tag = static_cast<int32_t>(i);
}

void TabList::UpdateTabRow() {
  // The row shows with two or more tabs, or with one tab that is locked.
  view_.SetTabRowVisible(tabs_.size() >= 2 || (tabs_.size() == 1 && tabs_.front().Locked));
}

void TabList::SetActive(int index) {
  // The index must be valid: every caller checks its range or derives it from the list.
  active_ = tabs_[static_cast<size_t>(index)].view;
  view_.ShowView(active_);
  view_.SetActiveTab(index);
  UpdateWindowState();
  ShowFeedFound();
}

void TabList::UpdateWindowState() {
  const BrowserTab* tab = Find(active_);
  if (tab == nullptr) return;
  const bool summary = ShowsSummary(active_);
  const std::string& program = settings_.ProgramTitle;
  // For example, title "News" and program "P" give "News - [P]". The summary shows the program
  // title alone.
  view_.SetWindowCaption(summary ? program : tab->title + " - [" + program + "]");
  // The generated page's address means nothing to the user: the box stays empty for it.
  view_.SetAddressText(summary ? std::string() : view_.Location(active_));
  // A locked tab disables back, forward and the third navigation flag, whatever its history
  // allows.
  view_.SetNavigationEnabled(tab->CanGoBack && !tab->Locked, tab->CanGoForward && !tab->Locked, !tab->Locked);
  view_.ResetProgress();
}

void TabList::ShowFeedFound() {
  const BrowserTab* tab = Find(active_);
  if (tab == nullptr) return;
  const FeedFoundLook look = FeedFoundAppearance(tab->FeedFoundState);
  // The last argument tells whether the tab has any found feeds to offer.
  view_.ShowFeedFound(tab->FeedFoundState, look.rgb, look.hint, !tab->FoundFeeds.empty());
}

}  // namespace shell
