// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "fetch/UpdateRunView.h"
#include "platform/UiLock.h"
#include "present/HeadlineList.h"
#include "present/HeadlineStatus.h"
#include "settings/Settings.h"
#include "shell/reading/FullTextFetch.h"

namespace app {

// What the fetching of full text shows goes to the status bar and the shown page: an
// article that arrives for the item the summary shows (or for an item of the view-mode
// page) has the page drawn again by `renderAgain`.
class FullTextWindow : public shell::FullTextView {
 public:
  FullTextWindow(fetch::UpdateRunView& run, const platform::UiLock& lock, present::HeadlineList& list,
                 present::HeadlineStatus& status, const settings::Settings& settings, std::function<void()> renderAgain)
      : run_(run),
        lock_(lock),
        list_(list),
        status_(status),
        settings_(settings),
        renderAgain_(std::move(renderAgain)) {}

  void SetFullTextStatus(const std::string& text) override;
  void ArticleArrived(const store::TSiteRecord& item) override;

 private:
  fetch::UpdateRunView& run_;
  const platform::UiLock& lock_;
  present::HeadlineList& list_;
  present::HeadlineStatus& status_;
  const settings::Settings& settings_;
  std::function<void()> renderAgain_;
};

}  // namespace app
