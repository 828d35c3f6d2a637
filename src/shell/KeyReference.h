// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace shell {

// The keyboard reference of the main window as a Markdown page (UTF-8), printed from the
// key tables, the mouse command table and the built-in gestures, so that it always says
// what the program does. docs/keyboard.md is this page.
std::string KeyboardReferenceMarkdown();

// The same page as a complete HTML document (UTF-8), which the help menu and the manual's
// key show in the browser: headings, paragraphs and tables, `code` in <code>, every text
// escaped.
std::string KeyboardReferenceHtml();

}  // namespace shell
