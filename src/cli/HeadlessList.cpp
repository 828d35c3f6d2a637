// SPDX-License-Identifier: MIT
#include "cli/HeadlessList.h"

#include "store/LocalClock.h"

namespace cli {

// The item states go to the session's store through the journal, which may be null. The editor and
// the assembly hold these members, and window_ is passed three times to serve as each of the
// assembly's window parts.
HeadlessList::HeadlessList(OpenedFolder& folder, settings::Settings& settings, store::RecoveryJournal* journal)
    : states_(folder.Session().Store(), journal),
      editor_(states_, folder.Dialogs(), searchCount_, editHost_, unlocked_),
      query_(settings),
      headlines_(present::HeadlineServices{states_, editor_, settings, folder.Loop(), folder.Dialogs(), searchCount_,
                                           window_, window_, window_, query_, unlocked_, store::LocalNow}) {}

present::HeadlineAssembly& HeadlessList::Show(store::TTreeNodeExt* node) {
  // The window, startup and store flags are set before SelectNode, so the assembly lists the node
  // at once. The returned reference lives as long as this object.
  headlines_.SetWindowReady(true);
  headlines_.SetStartupFinished(true);
  headlines_.SetStoreLoaded(true);
  headlines_.List().SelectNode(node);
  return headlines_;
}

}  // namespace cli
