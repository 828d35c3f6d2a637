// SPDX-License-Identifier: MIT
#include "shell/tabs/TabFeeds.h"

#include "shell/navigation/PageAddress.h"

namespace shell {

void TabFeeds::PageLoaded(ViewId view, const LoadedPage& page) {
  BrowserTab* tab = list_.Find(view);
  // A view whose tab is already closed has no tab to record feeds on. Once Shutdown has begun,
  // loads that are reported late are ignored.
  if (tab == nullptr || list_.Closing()) return;
  // The program's own pages offer no feeds, whatever the view read on them.
  if (page.specialView || IsSummaryAddress(page.address)) return;
  // The tab's state goes in and comes back, so a frame loading after the top page can raise it
  // from nothing to links or feed, but never lowers it.
  tab->FeedFoundState = DiscoverFeeds(page, settings_.AutoAtom, tab->FoundFeeds, tab->FeedFoundState);
  if (view == list_.ActiveView()) list_.ShowFeedFound();
}

const std::vector<std::string>& TabFeeds::FoundFeeds(ViewId view) const {
  // This static empty list keeps the returned reference valid when the view is unknown.
  static const std::vector<std::string> kNone;
  const BrowserTab* tab = list_.Find(view);
  return tab == nullptr ? kNone : tab->FoundFeeds;
}

void TabFeeds::ForgetFoundFeeds(ViewId view) {
  BrowserTab* tab = list_.Find(view);
  if (tab == nullptr) return;
  // This is worked out before the clear, so the address bar is redrawn only if it showed
  // something.
  const bool shown = tab->FeedFoundState != kFeedFoundNothing || !tab->FoundFeeds.empty();
  tab->FoundFeeds.clear();
  tab->FeedFoundState = kFeedFoundNothing;
  if (shown && view == list_.ActiveView()) list_.ShowFeedFound();
}

}  // namespace shell
