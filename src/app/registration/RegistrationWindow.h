// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "fetch/ChannelRegistration.h"
#include "fetch/UpdateRunView.h"
#include "present/HeadlineView.h"

namespace app {

// What registration shows goes to the window's parts: the tree's selection, the cursor
// and the balloon of the update run's view, and the headline list's view.
class RegistrationWindow : public fetch::RegistrationView {
 public:
  RegistrationWindow(fetch::UpdateRunView& run, present::HeadlineView& headlines) : run_(run), headlines_(headlines) {}

  store::TTreeNodeExt* SelectedNode() const override { return run_.SelectedNode(); }
  void SelectNode(store::TTreeNodeExt* node) override { headlines_.SelectTreeNode(node); }
  void SetCursor(fetch::RunCursor cursor) override { run_.SetCursor(cursor); }
  void ShowBalloon(const std::string& title, const std::string& text) override { run_.ShowBalloon(title, text); }

 private:
  fetch::UpdateRunView& run_;
  present::HeadlineView& headlines_;
};

}  // namespace app
