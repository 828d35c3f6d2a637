// SPDX-License-Identifier: MIT
#include "shell/tools/ToolRunner.h"

#include <filesystem>
#include <system_error>

#include "formats/feeds/DocumentSource.h"
#include "platform/DesktopAssociation.h"
#include "shell/tools/ProgramSearch.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "text/CaseFold.h"
#include "text/Convert.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {

namespace {

// xdg-email starts even when the desktop has no mail program, and then fails where nobody
// sees it: the desktop is asked first, through the xdg-mime beside it. When it cannot
// tell, xdg-email tries.
bool NoMailProgram(const std::string& program) {
  const std::filesystem::path path(program);
  // Only xdg-email is checked; any other program named by a record is started without asking the
  // desktop.
  if (path.filename() != "xdg-email") return false;
  const std::string xdgMime = (path.parent_path() / "xdg-mime").string();
  return platform::DesktopHasHandler(xdgMime, "x-scheme-handler/mailto") == false;
}

// The numbers the error box gives for a program that could not be started.
constexpr int kErrorNotFound = 2;
constexpr int kErrorNotStarted = 8;

// The page size when it cannot be had.
constexpr int kDefaultClientWidth = 600;
constexpr int kDefaultClientHeight = 400;

// An item's link as a tool is given it: nothing when the feed may not send the reader
// there, so that no program is started on a local file a feed from the web named.
std::string ToolItemLink(const store::TSiteRecord& item) {
  return formats::MayOpenItemAddress(item, item.link) ? item.link : std::string();
}

// Falls back to de_cd only when desc is blank after trimming. The reference returned points into
// the record, which must outlive its use.
const std::string& DescriptionOf(const store::TSiteRecord& record) {
  return text::TrimJ(record.desc).empty() ? record.de_cd : record.desc;
}

// Channel placeholders take their values from the owner's header record. A missing tree node gives
// an empty tree title, and any placeholder not listed gives empty text.
std::string ChannelValue(ToolPlaceholder placeholder, const store::TSiteList& channel) {
  const store::TSiteRecord& header = channel.Site;
  switch (placeholder) {
    case ToolPlaceholder::kChannelFeed:
      return header.rdfurl;
    case ToolPlaceholder::kChannelTitle:
      return header.title;
    case ToolPlaceholder::kChannelTreeTitle:
      return channel.Node != nullptr ? channel.Node->Caption() : std::string();
    case ToolPlaceholder::kChannelLink:
      return header.link;
    case ToolPlaceholder::kChannelDescription:
      // Here desc counts as missing only when it is empty, not when it holds only blanks as in
      // DescriptionOf.
      return header.desc.empty() ? header.de_cd : header.desc;
    case ToolPlaceholder::kChannelCreator:
      return header.creator;
    case ToolPlaceholder::kChannelCategory:
      return header.category;
    default:
      return std::string();
  }
}

}  // namespace

// kAsIs, and any value outside the four handled, leaves the text untouched. UTF-8 and EUC-JP are
// converted from Shift_JIS before %-encoding; Shift_JIS is encoded as it is.
std::string EncodeToolValue(std::string_view value, settings::ToolEncoding encoding) {
  switch (encoding) {
    case settings::ToolEncoding::kShiftJis:
      return text::UrlEncode(value);
    case settings::ToolEncoding::kUtf8:
      return text::UrlEncode(text::SjisToUtf8(value));
    case settings::ToolEncoding::kEucJp:
      return text::UrlEncode(text::SjisToEuc(value));
    case settings::ToolEncoding::kAsIs:
      break;
  }
  return std::string(value);
}

std::string ExpandToolField(std::string_view field, settings::ToolEncoding encoding,
                            const std::function<std::string(ToolPlaceholder)>& value) {
  // One pass over the field as written: inserted text is never looked at again, so a
  // value from a feed that holds a placeholder cannot pull other values into itself.
  std::string expanded;
  size_t pos = 0;
  while (pos < field.size()) {
    const ToolPlaceholderName* found = nullptr;
    // Only a '$' can start a placeholder, and the first table entry whose full text matches at pos
    // wins; a '$' matching none is copied like any other character. For "q=$TOOL_KEYWORD$&x" with
    // the search box holding " news ", the result is "q=" plus the encoded "news" plus "&x".
    if (field[pos] == '$') {
      for (const ToolPlaceholderName& name : kToolPlaceholders) {
        if (field.substr(pos, name.text.size()) == name.text) {
          found = &name;
          break;
        }
      }
    }
    if (found == nullptr) {
      expanded += field[pos++];
      continue;
    }
    expanded += EncodeToolValue(text::TrimJ(value(found->placeholder)), encoding);
    pos += found->text.size();
  }
  return expanded;
}

std::vector<std::string> ToolArguments(std::string_view param) {
  // For -a "x y" "" the result is "-a", "x y" and an empty argument, since a quote marks an
  // argument as started even when nothing follows it. An unclosed quote keeps blanks inside the
  // argument up to the end, and runs of blanks produce no empty arguments.
  if (param.empty()) return {};
  if (param.find('"') == std::string_view::npos) return {std::string(param)};
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  bool started = false;
  for (char c : param) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (started) arguments.push_back(current);
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  if (started) arguments.push_back(current);
  return arguments;
}

bool LinkButtonEnabled(std::string_view param, const LinkButtonFacts& facts) {
  // Placeholders are found in any ASCII letter case here, and each one present can only turn the
  // button off. A Param of "$AUTO_LINK$" with no item selected but an address shown is enabled;
  // adding "$ITEM_TITLE$" disables it.
  const std::string upper = text::AsciiUpperJ(param);
  const auto has = [&upper](std::string_view placeholder) { return upper.find(placeholder) != std::string::npos; };
  bool enabled = has("$TOOL_ADDRESS$") ? facts.hasAddress : true;
  if (enabled && has("$TOOL_RSSAUTO$")) enabled = facts.hasAddress && facts.hasFeed;
  if (enabled && (has("$AUTO_LINK$") || has("$AUTO_TITLE$"))) enabled = facts.hasItem || facts.hasAddress;
  if (enabled && has("$ITEM_")) enabled = facts.hasItem;
  return enabled;
}

std::string ToolRunner::PlaceholderValue(ToolPlaceholder placeholder, const store::TSiteRecord* item) const {
  using P = ToolPlaceholder;
  switch (placeholder) {
    case P::kToolAddress:
      return text::TrimJ(host_.AddressBoxText());
    case P::kToolRssAuto: {
      const std::vector<std::string> feeds = host_.ActiveFoundFeeds();
      return feeds.empty() ? std::string() : feeds.front();
    }
    case P::kToolKeyword:
      return host_.SearchBoxText();
    case P::kToolClientW:
    case P::kToolClientH: {
      const std::optional<PageClientSize> size = host_.ActiveClientSize();
      // Without a measurable page the defaults of 600 by 400 are given.
      if (placeholder == P::kToolClientW) return std::to_string(size ? size->width : kDefaultClientWidth);
      return std::to_string(size ? size->height : kDefaultClientHeight);
    }
    case P::kAutoTitle: {
      const std::string address = text::TrimJ(host_.AddressBoxText());
      const std::string link = item != nullptr ? text::TrimJ(item->link) : std::string();
      // The item's title is used when the address box is blank or shows the item's own link (ASCII
      // case ignored). Otherwise the page title is cut after its first colon: "Site: Page" gives "
      // Page", which ExpandToolField trims later.
      if (address.empty() || text::EqualsAsciiNoCaseJ(address, link))
        return item != nullptr ? item->title : std::string();
      const std::string title = host_.ActivePageTitle();
      const size_t colon = title.find(':');
      return colon == std::string::npos ? title : title.substr(colon + 1);
    }
    case P::kAutoLink: {
      const std::string address = text::TrimJ(host_.AddressBoxText());
      // The address box wins; only when it is blank does the item's link, filtered by
      // ToolItemLink, stand in.
      if (!address.empty()) return address;
      return item != nullptr ? ToolItemLink(*item) : std::string();
    }
    default:
      break;
  }
  // The placeholders that cope with a missing item were handled above; every remaining one gives
  // empty text without an item.
  if (item == nullptr) return std::string();
  switch (placeholder) {
    case P::kItemTitle:
      return item->title;
    case P::kItemLink:
      return ToolItemLink(*item);
    case P::kItemDescription:
      return DescriptionOf(*item);
    case P::kItemCreator:
      return item->creator;
    case P::kItemCategory:
      return item->category;
    // Every other placeholder reaching here is a channel one, taken from the item's owner.
    default:
      return item->Owner != nullptr ? ChannelValue(placeholder, *item->Owner) : std::string();
  }
}

std::optional<std::string> ToolRunner::ProgramPath(const std::string& prog) const {
  // A Prog holding "/" is used unchecked. programFolder_ is joined without a separator, so it
  // needs its trailing "/", and it is searched before searchPath_.
  if (prog.find('/') != std::string::npos) return prog;
  if (!programFolder_.empty() && IsExecutableFile(programFolder_ + prog)) return programFolder_ + prog;
  return FindProgram(prog, searchPath_);
}

bool ToolRunner::RunTool(const settings::ToolRecord& record, const store::TSiteRecord* item, bool force) {
  // With force on, a record with neither field goes on and ends up opening an empty address.
  if (!force && record.Prog().empty() && record.Param().empty()) {
    dialogs_.Beep();
    return false;
  }
  // The selected item is looked up once, before expansion, so every placeholder of one run sees
  // the same item.
  if (item == nullptr) item = host_.SelectedItem();
  const settings::ToolEncoding encoding = settings::EncodingOf(record.Encode());
  const auto value = [this, item](ToolPlaceholder placeholder) { return PlaceholderValue(placeholder, item); };
  const std::string prog = ExpandToolField(record.Prog(), encoding, value);
  // The choice follows the expanded Prog. A Prog of "$TOOL_KEYWORD$" with an empty search box
  // expands to "", so the expanded Param goes to OpenAddress instead of a program being started.
  if (!prog.empty()) return StartProgram(record, prog, item);
  return OpenAddress(record, ExpandToolField(record.Param(), encoding, value));
}

bool ToolRunner::StartProgram(const settings::ToolRecord& record, const std::string& prog,
                              const store::TSiteRecord* item) {
  const settings::ToolEncoding encoding = settings::EncodingOf(record.Encode());
  const auto value = [this, item](ToolPlaceholder placeholder) { return PlaceholderValue(placeholder, item); };
  std::vector<std::string> arguments;
  for (const std::string& argument : ToolArguments(record.Param())) {
    // Programs here take their arguments in the system's encoding, UTF-8.
    arguments.push_back(text::SjisToUtf8(ExpandToolField(argument, encoding, value)));
  }
  // Prog arrives expanded but still in Shift_JIS, so it is converted before the lookup in the
  // program folder and along the search path.
  const std::optional<std::string> path = ProgramPath(text::SjisToUtf8(prog));
  // When xdg-email is found but the desktop has no mail handler, a warning is shown and the record
  // counts as run without anything being started.
  if (path && NoMailProgram(*path)) {
    dialogs_.ShowMessageBox(text::J("メールを送るプログラムが見つかりません。"), platform::MessageType::kWarning);
    return true;
  }
  int error = 0;
  if (!path) {
    error = kErrorNotFound;
  } else if (!launcher_.Start(*path, arguments)) {
    error = kErrorNotStarted;
  }
  if (error != 0) {
    dialogs_.ShowMessageBox(text::J("指定のプロセスは実行出来ませんでした。Er=") + std::to_string(error),
                            platform::MessageType::kError);
  }
  // True even when the program could not be found or started, because the message box has already
  // told the user.
  return true;
}

bool ToolRunner::OpenAddress(const settings::ToolRecord& record, const std::string& address) {
  const bool shift = host_.ShiftHeld();
  const bool ctrl = host_.CtrlHeld();
  settings::ToolTarget target = settings::TargetOf(record.Ext());
  // Shift and Ctrl together send any address that stays in the program to a new tab's
  // rule, which with both keys held means the other browser.
  if (shift && ctrl && target != settings::ToolTarget::kAddChannel && target != settings::ToolTarget::kOtherBrowser) {
    target = settings::ToolTarget::kNewTab;
  }
  switch (target) {
    case settings::ToolTarget::kAddChannel:
      host_.AddChannel(address);
      break;
    case settings::ToolTarget::kNewTab:
    case settings::ToolTarget::kSeparateWindow:
      // There is no separate browser window to shape here: a separate window is a new tab.
      if (!host_.PassesSecureMode(address)) break;
      // With both keys held the address goes to the other browser, otherwise to a new tab; either
      // way only after PassesSecureMode accepts it.
      if (shift && ctrl) {
        host_.OpenInOtherBrowser(address);
      } else {
        host_.OpenInNewTab(address);
      }
      break;
    case settings::ToolTarget::kOtherBrowser:
      if (host_.PassesSecureMode(address)) host_.OpenInOtherBrowser(address);
      break;
    case settings::ToolTarget::kCurrentView:
      host_.OpenInActiveView(address);
      break;
  }
  // The host's answers are not passed on: the record counts as run whatever happened to the
  // address.
  return true;
}

}  // namespace shell
