// SPDX-License-Identifier: MIT
#include "app/main/OfflineWindow.h"

namespace app {

void ShowQueueStatus(fetch::UpdateRunView& run, const platform::UiLock& lock, present::HeadlineStatus& status,
                     const std::string& text) {
  run.SetStatusText(text);
  // An empty text means the queue is idle; while the UI lock is held, the update run keeps the
  // panel.
  if (text.empty() && !lock.UiLocked()) status.Show();
}

}  // namespace app
