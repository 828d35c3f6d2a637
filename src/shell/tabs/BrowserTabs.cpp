// SPDX-License-Identifier: MIT
#include "shell/tabs/BrowserTabs.h"

#include "platform/Files.h"
#include "shell/tabs/BrowsingHistory.h"

namespace shell {

BrowserTabs::BrowserTabs(BrowserTabsServices services)
    : view_(services.view),
      behaviour_(services.settings, services.view),
      list_(services.settings, services.loop, services.view, behaviour_),
      secureCheck_(services.settings, services.dialogs),
      resets_(services.loop, services.view, list_),
      feeds_(services.settings, list_),
      router_(services, secureCheck_, list_, behaviour_),
      session_(services.settings, services.view, platform::WithSlash(services.dataFolder), list_, behaviour_, router_),
      events_(services, secureCheck_, list_, behaviour_, router_, feeds_, resets_) {}

void BrowserTabs::TitleChanged(ViewId view, const std::string& title) {
  list_.TitleChanged(view, title);
  if (history_ != nullptr && list_.IndexOf(view) >= 0) history_->TitleChanged(view_.Location(view), title);
}

void BrowserTabs::LoadFinished(ViewId view) {
  list_.LoadFinished(view);
  // The history takes what the view shows now under the title its tab knows; a title that
  // comes after the load reaches the entry through TitleChanged.
  const int index = list_.IndexOf(view);
  if (history_ != nullptr && index >= 0) {
    history_->PageShown(view_.Location(view), list_.TabAt(static_cast<size_t>(index)).title);
  }
}

void BrowserTabs::Shutdown() {
  // The waits end unanswered: the views they wait for are about to go.
  resets_.Cancel();
  list_.Shutdown();
}

}  // namespace shell
