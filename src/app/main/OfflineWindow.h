// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "fetch/UpdateRunView.h"
#include "platform/UiLock.h"
#include "present/HeadlineList.h"
#include "present/HeadlineStatus.h"
#include "shell/offline/OfflineSaver.h"
#include "shell/pages/HeadlinePageCommands.h"

namespace app {

// The status text of a queue of the offline copies or the full text goes to the status
// bar. Once nothing waits, the panel shows the list's own status again, unless an update
// run shows its progress there.
void ShowQueueStatus(fetch::UpdateRunView& run, const platform::UiLock& lock, present::HeadlineStatus& status,
                     const std::string& text);

// What the saving of offline copies shows goes to the window's parts: the status bar and
// the balloon of the update run's view, the headline list's rows and the headline page's
// marks.
class OfflineWindow : public shell::OfflineSaverView {
 public:
  OfflineWindow(fetch::UpdateRunView& run, const platform::UiLock& lock, present::HeadlineList& list,
                present::HeadlineStatus& status, shell::HeadlinePageCommands& commands)
      : run_(run), lock_(lock), list_(list), status_(status), commands_(commands) {}

  void SetSaveStatus(const std::string& text) override { ShowQueueStatus(run_, lock_, status_, text); }
  void ShowBalloon(const std::string& title, const std::string& text) override { run_.ShowBalloon(title, text); }
  void RepaintItem(const store::TSiteRecord& item) override { list_.RepaintItem(&item); }
  void SavingFinished() override { commands_.RefreshFlagImages(); }

 private:
  fetch::UpdateRunView& run_;
  const platform::UiLock& lock_;
  present::HeadlineList& list_;
  present::HeadlineStatus& status_;
  shell::HeadlinePageCommands& commands_;
};

}  // namespace app
