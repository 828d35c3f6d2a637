// SPDX-License-Identifier: MIT
#include "app/main/RepairWindow.h"

namespace app {

void RepairWindow::ShowRoot() {
  // The repair has loaded other data: its web archives are checked before it is shown.
  session_.CheckWebArchives();
  window_.SelectRootNode();
  // The loaded data is counted afresh whether or not the root was shown already.
  searchCount_.Restart();
}

}  // namespace app
