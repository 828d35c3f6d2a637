// SPDX-License-Identifier: MIT
#pragma once

#include "shell/keys/ShellCommand.h"
#include "shell/tabs/BrowserTabs.h"

namespace shell {

// Runs a command that concerns the tabs alone: closing the active tab or the others,
// moving to the next or the previous tab (the focus stays where it is), locking the
// active tab. The tab menu and the keys run them here. False for every other command.
bool RunTabCommand(BrowserTabs& tabs, ShellCommand command);

}  // namespace shell
