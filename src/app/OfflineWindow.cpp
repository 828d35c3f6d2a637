// SPDX-License-Identifier: MIT
#include "app/OfflineWindow.h"

namespace app {

void ShowQueueStatus(fetch::UpdateRunView& run, const platform::UiLock& lock, present::HeadlineList& list,
                     const std::string& text) {
  run.SetStatusText(text);
  // Only an empty text with the UI unlocked also calls the list's StatusText; while the UI is
  // locked, only the run's text is set.
  if (text.empty() && !lock.UiLocked()) list.StatusText();
}

}  // namespace app
