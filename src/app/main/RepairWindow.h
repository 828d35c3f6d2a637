// SPDX-License-Identifier: MIT
#pragma once

#include "app/main/MainWindowView.h"
#include "app/session/DataSession.h"
#include "store/SearchCountControl.h"
#include "store/journal/RepairHost.h"

namespace app {

// The repair commands' window: the search count stops, the root is shown.
class RepairWindow : public store::RepairHost {
 public:
  RepairWindow(DataSession& session, MainWindowView& window, store::SearchCountControl& searchCount)
      : session_(session), window_(window), searchCount_(searchCount) {}

  void StopSearchCount() override { searchCount_.Stop(); }
  void ShowRoot() override;

 private:
  DataSession& session_;
  MainWindowView& window_;
  store::SearchCountControl& searchCount_;
};

}  // namespace app
