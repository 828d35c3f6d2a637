// SPDX-License-Identifier: MIT
#include "shell/tabs/TabCommands.h"

namespace shell {

// Both cycle commands share one call: next passes direction 0 and previous passes 1, the same
// codes CycleTab uses on TabList.
bool RunTabCommand(BrowserTabs& tabs, ShellCommand command) {
  using C = ShellCommand;
  switch (command) {
    case C::kCloseTab:
      tabs.CloseTab(tabs.ActiveIndex());
      return true;
    case C::kCloseOtherTabs:
      tabs.CloseOtherTabs(OtherTabs::kAll);
      return true;
    case C::kCloseRightTabs:
      tabs.CloseOtherTabs(OtherTabs::kRight);
      return true;
    case C::kCloseLeftTabs:
      tabs.CloseOtherTabs(OtherTabs::kLeft);
      return true;
    case C::kNextTab:
    case C::kPreviousTab:
      tabs.CycleTab(command == C::kNextTab ? 0 : 1);
      return true;
    case C::kToggleTabLock:
      tabs.ToggleTabLock(tabs.ActiveIndex());
      return true;
    // Any command not listed here is left to the caller, which learns this from the false result.
    default:
      return false;
  }
}

}  // namespace shell
