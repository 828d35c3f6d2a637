// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace shell {

// The keyboard reference of the main window for developers, as a Markdown page (UTF-8),
// printed from the key tables, the mouse command table and the built-in gestures, so that
// it always says what the program does. docs/keyboard.md is this page; the users' help
// page in Japanese is KeyboardHelpHtml (KeyHelp.h).
std::string KeyboardReferenceMarkdown();

}  // namespace shell
