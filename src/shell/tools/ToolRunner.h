// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "settings/ToolRecord.h"
#include "store/TSiteRecord.h"

namespace shell {

// The placeholders of a tool record's Prog and Param, in the order they are replaced.
enum class ToolPlaceholder {
  kToolAddress,
  kToolRssAuto,
  kToolKeyword,
  kToolClientW,
  kToolClientH,
  kItemTitle,
  kItemLink,
  kItemDescription,
  kItemCreator,
  kItemCategory,
  kAutoTitle,
  kAutoLink,
  kChannelFeed,
  kChannelTitle,
  kChannelTreeTitle,
  kChannelLink,
  kChannelDescription,
  kChannelCreator,
  kChannelCategory,
};

struct ToolPlaceholderName {
  ToolPlaceholder placeholder;
  std::string_view text;
};

inline constexpr ToolPlaceholderName kToolPlaceholders[] = {
    {ToolPlaceholder::kToolAddress, "$TOOL_ADDRESS$"},
    {ToolPlaceholder::kToolRssAuto, "$TOOL_RSSAUTO$"},
    {ToolPlaceholder::kToolKeyword, "$TOOL_KEYWORD$"},
    {ToolPlaceholder::kToolClientW, "$TOOL_CLIENTW$"},
    {ToolPlaceholder::kToolClientH, "$TOOL_CLIENTH$"},
    {ToolPlaceholder::kItemTitle, "$ITEM_TITLE$"},
    {ToolPlaceholder::kItemLink, "$ITEM_LINK$"},
    {ToolPlaceholder::kItemDescription, "$ITEM_DESCRIPTION$"},
    {ToolPlaceholder::kItemCreator, "$ITEM_CREATOR$"},
    {ToolPlaceholder::kItemCategory, "$ITEM_CATEGORY$"},
    {ToolPlaceholder::kAutoTitle, "$AUTO_TITLE$"},
    {ToolPlaceholder::kAutoLink, "$AUTO_LINK$"},
    {ToolPlaceholder::kChannelFeed, "$CHANNEL_FEED$"},
    {ToolPlaceholder::kChannelTitle, "$CHANNEL_TITLE$"},
    {ToolPlaceholder::kChannelTreeTitle, "$CHANNEL_TREE_TITLE$"},
    {ToolPlaceholder::kChannelLink, "$CHANNEL_LINK$"},
    {ToolPlaceholder::kChannelDescription, "$CHANNEL_DESCRIPTION$"},
    {ToolPlaceholder::kChannelCreator, "$CHANNEL_CREATOR$"},
    {ToolPlaceholder::kChannelCategory, "$CHANNEL_CATEGORY$"},
};

// The size of the page shown in the active view, in CSS pixels.
struct PageClientSize {
  int width = 0;
  int height = 0;
};

// What running a tool record needs of the window: the values its placeholders take, the
// keys held, and the places an address can go.
class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // The text of the address box, which shows the active view's address.
  virtual std::string AddressBoxText() const = 0;
  // The text of the web search box.
  virtual std::string SearchBoxText() const = 0;
  // The feeds found on the active view's page; empty without an active view.
  virtual std::vector<std::string> ActiveFoundFeeds() const = 0;
  // The size of the active view's page; nothing without a view or page, or while it loads.
  virtual std::optional<PageClientSize> ActiveClientSize() const = 0;
  // The title the active view reports for its page.
  virtual std::string ActivePageTitle() const = 0;
  // The item selected in the headline list, or nullptr.
  virtual store::TSiteRecord* SelectedItem() const = 0;
  virtual bool ShiftHeld() const = 0;
  virtual bool CtrlHeld() const = 0;

  // Where an address goes. Each answers whether the address was taken.
  // The secure-mode rule, with its message for a refused address.
  virtual bool PassesSecureMode(const std::string& address) = 0;
  // OpenPage for the active view (the view may send it on, by the tab rules).
  virtual bool OpenInActiveView(const std::string& address) = 0;
  // A new tab captioned "読み込み中...", or the other browser where the view mode's rule
  // sends addresses there.
  virtual bool OpenInNewTab(const std::string& address) = 0;
  virtual bool OpenInOtherBrowser(const std::string& address) = 0;
  // The registration dialog with the address, keyword mode on, under no target node.
  virtual bool AddChannel(const std::string& address) = 0;
};

// Fills the placeholders of one field: every placeholder of the table, where the field
// as written holds it, gets `value(placeholder)` (asked afresh for each occurrence),
// trimmed and encoded. Inserted text is not examined again, so a value that holds a
// placeholder stays as it is. Placeholders are matched in the letter case written.
std::string ExpandToolField(std::string_view field, settings::ToolEncoding encoding,
                            const std::function<std::string(ToolPlaceholder)>& value);

// A placeholder value encoded for the target: %-encoded Shift_JIS, UTF-8 or EUC-JP bytes,
// or the text as it is.
std::string EncodeToolValue(std::string_view value, settings::ToolEncoding encoding);

// The arguments a program gets from a record's Param, before its placeholders are
// filled: without a double quote the whole Param is one argument (none when empty);
// with one, Param is cut at blanks outside double quotes and the quotes are dropped.
// Cutting the unfilled text means that no value (a title holding blanks, quotes, ";" or
// "|") can ever become more than one argument, nor a second command.
std::vector<std::string> ToolArguments(std::string_view param);

// What the link-button rule needs to know.
struct LinkButtonFacts {
  bool hasItem = false;     // standard or list mode with an item selected
  bool hasAddress = false;  // not list mode, and the address box not blank
  bool hasFeed = false;     // not list mode, an active view, and it found feeds
};

// Whether a link button whose record has this Param is enabled.
bool LinkButtonEnabled(std::string_view param, const LinkButtonFacts& facts);

// Runs tool records: link buttons, web searches and the fixed menu commands.
class ToolRunner {
 public:
  // `programFolder` is the folder a program named without a folder is looked for first
  // (ending in "/"), `searchPath` the PATH it is looked for along next.
  ToolRunner(ToolHost& host, platform::ProcessLauncher& launcher, platform::Dialogs& dialogs, std::string programFolder,
             std::string searchPath)
      : host_(host),
        launcher_(launcher),
        dialogs_(dialogs),
        programFolder_(std::move(programFolder)),
        searchPath_(std::move(searchPath)) {}

  // Expands and runs one record for `item` (nullptr: the selected item). With `force`
  // off a record without Prog and Param only beeps. True when it ran.
  bool RunTool(const settings::ToolRecord& record, const store::TSiteRecord* item, bool force);

  // The value of one placeholder for `item` (may be nullptr), before trimming and encoding.
  std::string PlaceholderValue(ToolPlaceholder placeholder, const store::TSiteRecord* item) const;

  // The program a record's Prog names: a path as it is; a name in the program's folder
  // when it is there, else along the search path. Nothing when it is not found.
  std::optional<std::string> ProgramPath(const std::string& prog) const;

 private:
  bool StartProgram(const settings::ToolRecord& record, const std::string& prog, const store::TSiteRecord* item);
  bool OpenAddress(const settings::ToolRecord& record, const std::string& address);

  ToolHost& host_;
  platform::ProcessLauncher& launcher_;
  platform::Dialogs& dialogs_;
  std::string programFolder_;
  std::string searchPath_;
};

}  // namespace shell
