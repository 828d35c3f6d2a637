// SPDX-License-Identifier: MIT
#include "shell/keys/KeyReference.h"

#include <vector>

#include "platform/CodePage.h"
#include "settings/TMouseActionType.h"
#include "shell/keys/KeyTables.h"

namespace shell {
namespace {

// Builds one Markdown row without its closing bar: key, modifier sets, condition and command
// summary. AppendTable adds the optional page-first cell and the final " |".
std::string Binding(const KeyBinding& binding) {
  std::string modifiers = ModifierSetsName(binding.modifiers);
  // ModifierSetsName calls Exactly(kNoModifier) "none"; the table shows that as an empty cell, so
  // F5 alone has a blank modifiers column.
  if (modifiers == "none") modifiers = "";
  return "| " + KeyName(binding.key) + " | " + modifiers + " | " + ConditionText(binding.condition) + " | " +
         CommandSummary(binding.command);
}

// Writes the header and separator, five columns with withOrder and four without, then one row per
// binding in table order.
void AppendTable(std::string& out, const std::vector<KeyBinding>& table, bool withOrder) {
  out += withOrder ? "| key | modifiers | when | does | page first |\n|---|---|---|---|---|\n"
                   : "| key | modifiers | when | does |\n|---|---|---|---|\n";
  for (const KeyBinding& binding : table) {
    out += Binding(binding);
    // The page-first cell reads "yes" only for kAfterPage and is otherwise left empty.
    if (withOrder) out += std::string(" | ") + (binding.order == PageOrder::kAfterPage ? "yes" : "");
    out += " |\n";
  }
}

// Covers the three controls that kControlKeys uses; any other control gets an empty name.
const char* ControlName(FocusControl control) {
  switch (control) {
    case FocusControl::kChannelTree:
      return "channel tree";
    case FocusControl::kFavouritesTree:
      return "favourites tree";
    case FocusControl::kFocusHolder:
      return "focus holder";
    default:
      return "";
  }
}

}  // namespace

// Assembles the page section by section in the order the layers are tried, then adds the mouse
// tables, giving plain Markdown text in UTF-8.
std::string KeyboardReferenceMarkdown() {
  std::string out =
      "# Keyboard and mouse reference\n\n"
      "This page is printed by `plover-cli keys` from the program's own key tables "
      "(`src/shell/keys/KeyTables.cpp`); a test fails when it differs from them.\n\n"
      "A key press passes up to four layers, and the first that takes it consumes it: the keys of the browser "
      "view in front (only while it has the focus), the window's own keys, the shortcut keys of the menus, and "
      "the keys of the focused control. \"Modifiers\" names the exact set of Ctrl, Alt and Shift held.\n\n"
      "## The browser view in front\n\n"
      "Keys marked \"page first\" go to the page before the program: a text field or a web application that "
      "uses the key (bold, redo, its own save) keeps it, and the program runs its command only when the page "
      "left the key alone. The others the program takes before the page sees them.\n\n";
  AppendTable(out, ViewKeyBindings(), true);
  out +=
      "\n## The window\n\n"
      "Nothing here while a caption of a tree is edited or the drop-down list of a toolbar box is open. With "
      "nothing focused, Backspace and the arrow keys do nothing. In an edit box Ctrl+A selects its text and "
      "Ctrl+L copies it. In the channel tree, the favourites tree, the headline list and the focus holder, "
      "Backspace goes back (when the back button is enabled), Esc stops a loading page, and Ctrl+Up and "
      "Ctrl+Down change the text size. In the focus holder (the invisible control that holds the focus "
      "instead of the channel tree with `NoTreeFocus`), Tab goes to the headline list and Shift+Tab to the "
      "side pane (to the list with `NoTreeFocus`). In the channel tree and the favourites tree F2 renames the "
      "selected entry. A key that focuses a box returns to where the focus came from when the box has the "
      "focus already.\n\n";
  AppendTable(out, WindowKeyBindings(), false);
  out += "\n## Menu shortcut keys\n\n| key | menu command | does |\n|---|---|---|\n";
  // Menu rows keep the caption exactly as stored, access-key ampersand and dots included, beside
  // the English effect text.
  for (const MenuKey& key : MenuKeyBindings()) {
    out += "| " + StrokeName(key.stroke) + " | " + key.caption + " | " + key.effect + " |\n";
  }
  out += "\n## Keys of single controls\n\n| control | key | when | does |\n|---|---|---|---|\n";
  // Control rows give the key through KeyName alone; the modifier sets of these rows are not
  // printed.
  for (const ControlKey& key : ControlKeyBindings()) {
    out += std::string("| ") + ControlName(key.control) + " | " + KeyName(key.key) + " | " +
           ConditionText(key.condition) + " | " + CommandSummary(key.command) + " |\n";
  }
  out +=
      "\nThe headline list has its own keys: Enter opens the headline, Space pages through it and moves on, "
      "Right and Left cycle the focused headline through 未読, 既読 and 保護, Delete deletes the selected "
      "headlines.\n\n"
      "## Mouse commands\n\n"
      "Gestures (with `MouseAction` on: hold the right button and move in straight strokes of more than 20 "
      "pixels; the status bar shows the arrows) and the mouse-button settings (`MouseButtonLR` … "
      "`MouseButtonFive`, command number + 1) run these commands:\n\n"
      "| number | command | does |\n|---|---|---|\n";
  // Uses the same numbering as the help page: index from zero, name converted from CP932, English
  // summary from CommandSummary.
  for (int index = 0; index < kMouseCommandCount; ++index) {
    const ShellCommand command = *MouseCommand(index);
    out += "| " + std::to_string(index) + " | " + platform::Cp932ToUtf8(MouseCommandName(command)) + " | " +
           CommandSummary(command) + " |\n";
  }
  out += "\nThe built-in gestures (`MouseActMax` -1 or missing):\n\n| gesture | command |\n|---|---|\n";
  // Lists the built-in gestures with their command names, both converted from CP932, and casts
  // action.Command to ShellCommand for the lookup.
  for (const settings::TMouseActionType& action : settings::BuiltInMouseActions()) {
    out += "| " + platform::Cp932ToUtf8(action.Gesture) + " | " +
           platform::Cp932ToUtf8(MouseCommandName(static_cast<ShellCommand>(action.Command))) + " |\n";
  }
  out +=
      "\nA right click without a stroke opens the page's context menu as usual; a gesture that matches no "
      "binding is taken silently. The fourth and fifth buttons go back and forward unless set otherwise.\n";
  return out;
}

}  // namespace shell
