// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "shell/keys/KeyTables.h"
#include "shell/keys/ShellCommand.h"

namespace shell {

// The help page a user of the window reads (F1, "キーボードの操作一覧(&K)"): the keys, the
// mouse gestures and the commands, in Japanese, made from the same key tables the window
// works by, so that it says what the keys do. A complete HTML document in UTF-8 that needs
// nothing from outside, so it opens offline. The developers' reference in English is
// KeyboardReferenceMarkdown.
std::string KeyboardHelpHtml();

// What a command does, in Japanese (UTF-8), as the help page says it.
const char* CommandHelpText(ShellCommand command);

// When a key applies, in Japanese (UTF-8); empty for a key that always applies.
const char* ConditionHelpText(KeyCondition condition);

// A key with its modifiers as the help page writes it: "Ctrl+Shift+W", "Alt+←".
std::string StrokeHelpName(KeyStroke stroke);

}  // namespace shell
