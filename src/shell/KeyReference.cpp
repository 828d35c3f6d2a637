// SPDX-License-Identifier: MIT
#include "shell/KeyReference.h"

#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "settings/TMouseActionType.h"
#include "shell/KeyTables.h"
#include "text/Html.h"

namespace shell {
namespace {

// Builds a table line without its closing bar, so callers can add cells. The modifier set "none"
// becomes an empty cell.
std::string Binding(const KeyBinding& binding) {
  std::string modifiers = ModifierSetsName(binding.modifiers);
  if (modifiers == "none") modifiers = "";
  return "| " + KeyName(binding.key) + " | " + modifiers + " | " + ConditionText(binding.condition) + " | " +
         CommandSummary(binding.command);
}

void AppendTable(std::string& out, const std::vector<KeyBinding>& table, bool withOrder) {
  out += withOrder ? "| key | modifiers | when | does | page first |\n|---|---|---|---|---|\n"
                   : "| key | modifiers | when | does |\n|---|---|---|---|\n";
  for (const KeyBinding& binding : table) {
    out += Binding(binding);
    // The extra cell says "yes" only for bindings the page sees before the program.
    if (withOrder) out += std::string(" | ") + (binding.order == PageOrder::kAfterPage ? "yes" : "");
    out += " |\n";
  }
}

// Controls without a name here get an empty cell.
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

// Text of the page as HTML: the markup characters escaped, `code` spans marked. The
// reference is the program's own English text, never code page 932.
std::string InlineHtml(std::string_view markdown) {
  std::string out;
  bool inCode = false;
  // Each backtick toggles between plain and code text, and the text between is escaped. "a `b` c"
  // gives "a <code>b</code> c".
  while (true) {
    const size_t tick = markdown.find('`');  // not Shift_JIS: English
    out += text::HtmlEscape(markdown.substr(0, tick), false);
    if (tick == std::string_view::npos) break;
    out += inCode ? "</code>" : "<code>";
    inCode = !inCode;
    markdown.remove_prefix(tick + 1);
  }
  // An unmatched backtick still gets its code span closed at the end of the text.
  if (inCode) out += "</code>";
  return out;
}

// The cells of a table line "| a | b |".
std::vector<std::string_view> Cells(std::string_view line) {
  // Drops one leading and one trailing bar, then splits at each bar and trims spaces. "| a | b |"
  // gives "a" and "b"; an empty line gives one empty cell.
  std::vector<std::string_view> cells;
  if (line.starts_with('|')) line.remove_prefix(1);
  if (line.ends_with('|')) line.remove_suffix(1);  // not Shift_JIS: English
  while (true) {
    const size_t bar = line.find('|');  // not Shift_JIS: English
    std::string_view cell = line.substr(0, bar);
    while (cell.starts_with(' ')) cell.remove_prefix(1);
    while (cell.ends_with(' ')) cell.remove_suffix(1);
    cells.push_back(cell);
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return cells;
}

void AppendRow(std::string& out, std::string_view line, const char* cellTag) {
  out += "<tr>";
  for (const std::string_view cell : Cells(line)) {
    out += std::string("<") + cellTag + ">" + InlineHtml(cell) + "</" + cellTag + ">";
  }
  out += "</tr>\n";
}

}  // namespace

// Turns the Markdown of KeyboardReferenceMarkdown into a page. It knows only tables, "# " and "##
// " headings and plain lines, which become paragraphs; blank lines are dropped.
std::string KeyboardReferenceHtml() {
  const std::string markdown = KeyboardReferenceMarkdown();
  std::string body;
  std::string title;
  // A table's first line is its head; the line of dashes below it is dropped.
  enum class Table { kNone, kHead, kBody } table = Table::kNone;
  std::string_view rest = markdown;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // Without a newline the last line takes the rest, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.starts_with('|')) {
      if (table == Table::kNone) {
        body += "<table>\n";
        AppendRow(body, line, "th");
        table = Table::kHead;
      } else if (table == Table::kHead) {
        // The second line of a table is not checked; it is taken to be the dashes.
        table = Table::kBody;  // the line of dashes
      } else {
        AppendRow(body, line, "td");
      }
      continue;
    }
    // Any line that does not start with a bar, a blank one included, closes an open table.
    if (table != Table::kNone) {
      body += "</table>\n";
      table = Table::kNone;
    }
    if (line.starts_with("# ")) {
      // A later "# " heading would replace the title.
      title = InlineHtml(line.substr(2));
      body += "<h1>" + title + "</h1>\n";
    } else if (line.starts_with("## ")) {
      body += "<h2>" + InlineHtml(line.substr(3)) + "</h2>\n";
    } else if (!line.empty()) {
      body += "<p>" + InlineHtml(line) + "</p>\n";
    }
  }
  // A table running to the end of the text is closed here.
  if (table != Table::kNone) body += "</table>\n";
  // The title is the escaped text of the "# " heading, empty when there is none.
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
         "</title>\n<style>body{font-family:sans-serif;margin:1em 2em}table{border-collapse:collapse;"
         "margin-bottom:1em}th,td{border:1px solid #aaa;padding:2px 6px;text-align:left}"
         "th{background:#eee}</style></head>\n<body>\n" +
         body + "</body></html>\n";
}

// The tables come from the key tables themselves. Only the text between them is fixed here, so the
// page follows any change to the bindings.
std::string KeyboardReferenceMarkdown() {
  std::string out =
      "# Keyboard and mouse reference\n\n"
      "This page is printed by `plover-cli keys` from the program's own key tables "
      "(`src/shell/KeyTables.cpp`); a test fails when it differs from them.\n\n"
      "A key press passes up to four layers, and the first that takes it consumes it: the keys of the browser "
      "view in front (only while it has the focus), the window's own keys, the shortcut keys of the menus, and "
      "the keys of the focused control. \"Modifiers\" names the exact set of Ctrl, Alt and Shift held.\n\n"
      "## The browser view in front\n\n"
      "Keys marked \"page first\" go to the page before the program: a text field or a web application that "
      "uses the key (bold, redo, its own save) keeps it, and the program runs its command only when the page "
      "left the key alone. The others the program takes before the page sees them.\n\n";
  // The browser view's table alone has the "page first" column.
  AppendTable(out, ViewKeyBindings(), true);
  out +=
      "\n## The window\n\n"
      "Nothing here while a caption of a tree is edited or the drop-down list of a toolbar box is open. With "
      "nothing focused, Backspace and the arrow keys do nothing. In an edit box Ctrl+A selects its text and "
      "Ctrl+L copies it. In the channel tree, the favourites tree, the headline list and the focus holder, "
      "Backspace goes back (when the back button is enabled), Esc stops a loading page, and Ctrl+Up and "
      "Ctrl+Down change the text size. In the focus holder (the invisible control that holds the focus "
      "instead of the channel tree with `NoTreeFocus`), Tab goes to the headline list and Shift+Tab to the "
      "side pane (to the list with `NoTreeFocus`). In the channel tree F2 renames the selected node. A key that "
      "focuses a box returns to where the focus came from when the box has the focus already.\n\n";
  AppendTable(out, WindowKeyBindings(), false);
  out += "\n## Menu shortcut keys\n\n| key | menu command | does |\n|---|---|---|\n";
  // Caption and effect go into the cells as they are.
  for (const MenuKey& key : MenuKeyBindings()) {
    out += "| " + StrokeName(key.stroke) + " | " + key.caption + " | " + key.effect + " |\n";
  }
  out += "\n## Keys of single controls\n\n| control | key | when | does |\n|---|---|---|---|\n";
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
  // Each command number from 0 to kMouseCommandCount - 1 is taken to have a command. Names are
  // converted from code page 932 because the page is UTF-8.
  for (int index = 0; index < kMouseCommandCount; ++index) {
    const ShellCommand command = *MouseCommand(index);
    out += "| " + std::to_string(index) + " | " + platform::Cp932ToUtf8(MouseCommandName(command)) + " | " +
           CommandSummary(command) + " |\n";
  }
  out += "\nThe built-in gestures (`MouseActMax` -1 or missing):\n\n| gesture | command |\n|---|---|\n";
  // Each gesture's stored command number is shown by its command name.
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
