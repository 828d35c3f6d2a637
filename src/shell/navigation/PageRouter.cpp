// SPDX-License-Identifier: MIT
#include "shell/navigation/PageRouter.h"

#include <optional>

#include "shell/navigation/PageAddress.h"
#include "text/Literal.h"

namespace shell {

namespace {

// Navigations that only carry on one already accepted: they stay in their view.
bool ContinuesNavigation(NavigationKind kind) {
  return kind == NavigationKind::kReload || kind == NavigationKind::kRedirect;
}

}  // namespace

// Each view mode has its own setting that sends pages to the other browser. Ctrl+Shift does so in
// every mode, browser mode included.
bool PageRouter::OtherBrowserWanted() const {
  const settings::ViewMode mode = ViewMode();
  return (mode == settings::ViewMode::kStandard && settings_.NormalNoAddin) ||
         (mode == settings::ViewMode::kList && settings_.ListNoAddin) ||
         (mode == settings::ViewMode::kView && settings_.EvwNoAddin) || (host_.CtrlHeld() && host_.ShiftHeld());
}

// The same mode rules as OtherBrowserWanted, without list mode and without the held keys.
bool PageRouter::AddinRefusedFromSummary() const {
  const settings::ViewMode mode = ViewMode();
  return (mode == settings::ViewMode::kStandard && settings_.NormalNoAddin) ||
         (mode == settings::ViewMode::kView && settings_.EvwNoAddin);
}

bool PageRouter::ShowsNeitherSummaryNorEmpty(ViewId view) const {
  // A view outside the list counts as showing neither, so kKeepSites does not ask for a tab on its
  // account.
  if (list_.IndexOf(view) < 0) return false;
  const std::string location = view_.Location(view);
  return !IsSummaryAddress(location) && !IsEmptyLocation(location);
}

bool PageRouter::NeedsNewTab(ViewId view) const {
  const BrowserTab* tab = list_.Find(view);
  // kNoView finds no tab, so it always gets a new one. Shift, or a locked tab, forces one in every
  // mode.
  if (tab == nullptr || host_.ShiftHeld() || tab->Locked) return true;
  // Browser mode reuses any tab that is neither locked nor passed over by Shift, whatever the tab
  // behaviour.
  if (ViewMode() == settings::ViewMode::kBrowser) return false;
  const settings::TabBehaviour behaviour = behaviour_.TabBehaviour();
  // The new-tab behaviours leave the summary in place and open a tab only from it; a tab already
  // on a site is reused.
  if (behaviour == settings::TabBehaviour::kNewWithFocus || behaviour == settings::TabBehaviour::kNewInBackground)
    return list_.ShowsSummary(view);
  // kKeepSites opens a tab only from a tab on a site, so a summary or empty tab is reused; any
  // other behaviour reuses the tab.
  return behaviour == settings::TabBehaviour::kKeepSites && ShowsNeitherSummaryNorEmpty(view);
}

ActiveRoute PageRouter::RouteOfActiveView(ViewId view, NavigationKind kind, bool userInitiated) const {
  // The view must be in the list: the tab is dereferenced without a check.
  const BrowserTab& tab = *list_.Find(view);
  // Reloads and redirects stay in the view even in a locked tab.
  if (ViewMode() == settings::ViewMode::kBrowser || ContinuesNavigation(kind)) return ActiveRoute::kHere;
  if (tab.Locked) {
    // The user's navigations leave a locked tab for another; a page cannot move a locked
    // tab away from its page, nor open tabs by itself.
    return userInitiated || kind == NavigationKind::kTyped ? ActiveRoute::kElsewhere : ActiveRoute::kRefuse;
  }
  const settings::TabBehaviour behaviour = behaviour_.TabBehaviour();
  const bool leavesSummary = AddinRefusedFromSummary() || behaviour == settings::TabBehaviour::kNewWithFocus ||
                             behaviour == settings::TabBehaviour::kNewInBackground;
  return leavesSummary && list_.ShowsSummary(view) ? ActiveRoute::kElsewhere : ActiveRoute::kHere;
}

bool PageRouter::OpenPage(ViewId view, const std::string& address, int flags, bool focus) {
  // Closing refuses every address, and a secure-mode refusal is shown to the user.
  if (list_.Closing() || !secureCheck_.Check(address, true)) return false;
  // The program's own addresses are commands: they never reach a view or another program.
  if (IsCommandAddress(address)) return pageCommands_.HandleInternalLink(address, view);
  // Decided before leaving list mode, so a page sent out under ListNoAddin leaves the list mode as
  // it is.
  if (OtherBrowserWanted()) return OpenElsewhere(address);
  if (ViewMode() == settings::ViewMode::kList) host_.LeaveListMode();
  ViewId target = list_.IndexOf(view) >= 0 ? view : kNoView;
  if (NeedsNewTab(target)) {
    // A caller's `focus` brings the tab to the front even under kNewInBackground; without it, only
    // kNewInBackground opens it behind.
    const bool inFront = focus || behaviour_.TabBehaviour() != settings::TabBehaviour::kNewInBackground;
    target = list_.OpenTab(TabList::LoadingCaption(), inFront ? TabFocus::kActivate : TabFocus::kBackground);
  }
  Navigate(target, address, flags);
  return true;
}

bool PageRouter::OpenTypedAddress(const std::string& address) {
  if (list_.Closing() || !secureCheck_.Check(address, true)) return false;
  if (IsCommandAddress(address)) return pageCommands_.HandleInternalLink(address, list_.ActiveView());
  if (ViewMode() == settings::ViewMode::kList) host_.LeaveListMode();
  // A locked tab keeps its page: the address opens in a tab of its own.
  const BrowserTab* tab = list_.Find(list_.ActiveView());
  const ViewId target = tab != nullptr && tab->Locked ? list_.OpenTab(TabList::LoadingCaption()) : list_.ActiveView();
  Navigate(target, address, 0);
  return true;
}

bool PageRouter::OpenElsewhere(const std::string& address) {
  if (const std::optional<std::string> copy = offlineCopies_.Find(address)) {
    return otherBrowser_.OpenOfflineCopy(*copy);
  }
  return otherBrowser_.Open(address);
}

void PageRouter::Navigate(ViewId view, const std::string& address, int flags) {
  const BrowserTab* tab = list_.Find(view);
  if (tab == nullptr) return;
  // Leaving a headline page for a site keeps the headline page out of the view's history.
  if (list_.ShowsSummary(view) && IsSummaryAddress(tab->TabAddress)) flags |= kNavNoHistory;
  // An empty address means the home page, taken from the settings as stored.
  const std::string target = address.empty() ? settings_.HomePage : address;
  if (target.empty()) {
    view_.SetNavigateStatus(text::J(" ホームページへ移動"));
    view_.Navigate(view, std::string(kBlankAddress), flags);
    return;
  }
  // A home page set to a command address runs that command instead of loading.
  if (IsCommandAddress(target)) {
    pageCommands_.HandleInternalLink(target, view);
    return;
  }
  view_.SetNavigateStatus(text::J(" 移動: ") + target);
  view_.Navigate(view, target, flags);
  // Only the active view's load starts the busy animation; background tabs load without it.
  if (view == list_.ActiveView()) view_.SetBusyAnimation(true);
}

}  // namespace shell
