// SPDX-License-Identifier: MIT
#include "shell/pages/HeadlinePageCommands.h"

#include <charconv>

#include "fetch/FeedAddress.h"
#include "formats/feeds/DocumentSource.h"
#include "platform/Ascii.h"
#include "present/ItemAddress.h"
#include "present/PageFill.h"
#include "store/TSiteList.h"
#include "text/CaseFold.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {
namespace {

// All of these prefixes are compared without regard to ASCII case.
constexpr std::string_view kCommandScheme = "varnholt:";
constexpr std::string_view kCheckCommand = "hrfeed_check#";
constexpr std::string_view kOptionCommand = "hrfeed_option#";
constexpr std::string_view kEnclosureScheme = "enclosure:";

bool Starts(std::string_view text, std::string_view prefix) {
  return platform::StartsWithAsciiNoCase(text, prefix);
}

}  // namespace

HeadlinePageCommands::HeadlinePageCommands(PageCommandServices services) : services_(std::move(services)) {}

bool HeadlinePageCommands::HandleInternalLink(const std::string& address, ViewId view) {
  // Leading blanks are trimmed only for the scheme tests. The style install, the media keys and
  // the feed comparison still get the address as given.
  const std::string trimmed = text::TrimLeftJ(address);
  PageCommandsHost& host = services_.host;
  // installStyle may be empty. It is asked first, so a style download never reaches the other
  // handlers.
  if (services_.installStyle && services_.installStyle(address, host.ShiftHeld())) return true;
  if (Starts(trimmed, kCommandScheme)) {
    InternalCommand(std::string_view(trimmed).substr(kCommandScheme.size()));
    return true;
  }
  if (Starts(trimmed, "feed:")) {
    host.OpenAddChannel(fetch::NormalizeFeedUrl(trimmed));
    return true;
  }
  if (Starts(trimmed, kEnclosureScheme)) {
    Enclosure(std::string_view(trimmed).substr(kEnclosureScheme.size()));
    return true;
  }
  // Alt and Ctrl must both be held. MediaKeys returns true whenever Podhall is installed, so the
  // link is consumed even when it is no media.
  if (host.AltHeld() && host.CtrlHeld() && MediaKeys(address)) return true;
  // Holding Shift skips the add-channel dialog for feeds the page announced. A match is compared
  // without regard to case.
  if (!host.ShiftHeld() && services_.settings.AutoPopup) {
    for (const std::string& feed : host.DiscoveredFeeds(view)) {
      if (text::EqualsAsciiNoCaseJ(feed, address)) {
        host.OpenAddChannel(feed);
        return true;
      }
    }
  }
  // false leaves the link to the caller's normal navigation.
  return false;
}

// Commands are matched whole, without regard to case. The check and option commands carry a page
// index after '#', as in "hrfeed_check#3".
void HeadlinePageCommands::InternalCommand(std::string_view command) {
  if (platform::EqualsAsciiNoCase(command, "hrfeed_showall")) {
    services_.pages.ShowAllPage();
  } else if (platform::EqualsAsciiNoCase(command, "hrfeed_previous")) {
    services_.pages.PagePrevious(services_.headlines.List().Page());
  } else if (platform::EqualsAsciiNoCase(command, "hrfeed_next")) {
    services_.headlines.Navigator().SeekNextUnread(true);
  } else if (Starts(command, kCheckCommand)) {
    ToggleProtection(command.substr(kCheckCommand.size()));
  } else if (Starts(command, kOptionCommand)) {
    OpenOption(command.substr(kOptionCommand.size()));
  }
  // Any other command of the scheme is swallowed.
}

store::TSiteRecord* HeadlinePageCommands::PageItem(std::string_view index) const {
  size_t value = 0;
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
  // Only plain decimal digits pass: a sign, "3a" (end short of the text) or an empty index all
  // give no item.
  if (error != std::errc() || end != index.data() + index.size() || index.empty()) return nullptr;
  const std::vector<store::TSiteRecord*>& list = services_.headlines.List().Page().PageList;
  // The index counts into the whole PageList, not from PageStart. An index past its end gives no
  // item.
  return value < list.size() ? list[value] : nullptr;
}

std::string HeadlinePageCommands::FlagImage(const store::TSiteRecord& item) const {
  return services_.systemUrl + present::ReadStateImage(item);
}

void HeadlinePageCommands::ToggleProtection(std::string_view index) {
  // A toggle from a page that is no longer displayed only beeps, so a stale page cannot change an
  // item.
  if (!services_.display.ShowsPage(services_.headlines.List().Page().PageId)) {
    services_.dialogs.Beep();
    return;
  }
  store::TSiteRecord* item = PageItem(index);
  if (item == nullptr) return;
  // Protected becomes read, anything else protected; through the one state change, so the
  // journal keeps the choice too.
  const store::ItemState state =
      item->read == store::ItemState::kProtected ? store::ItemState::kRead : store::ItemState::kProtected;
  store::SetItemState(services_.states, item, state, store::Protection::kOverride);
  // The store is flagged so the new state gets saved.
  services_.states.store.SetModified();
  if (services_.host.ActiveViewShowsSummary()) {
    // The image named "rec<index>" gets its new source in place, without reloading the page.
    services_.host.SetPageImage("rec" + std::string(index), "", FlagImage(*item));
  }
  services_.headlines.List().RepaintItem(item);
}

void HeadlinePageCommands::RefreshFlagImages() {
  const present::PageState& page = services_.headlines.List().Page();
  // Nothing is drawn unless the summary view is active and it shows this very page. Null entries
  // are skipped.
  if (!services_.host.ActiveViewShowsSummary() || !services_.display.ShowsPage(page.PageId)) return;
  for (size_t index = 0; index < page.PageList.size(); ++index) {
    if (const store::TSiteRecord* item = page.PageList[index]) {
      services_.host.SetPageImage("rec" + std::to_string(index), "", FlagImage(*item));
    }
  }
}

void HeadlinePageCommands::OpenOption(std::string_view index) {
  store::TSiteRecord* item = PageItem(index);
  if (item == nullptr) return;
  // Kept so that OptionItem() can tell the menu's later commands which headline it was opened for.
  optionItem_ = item;
  services_.host.OpenOptionMenu(*item);
}

void HeadlinePageCommands::Enclosure(std::string_view address) {
  std::string entry(address);
  // A focused row of -1 means no selection, and then there is no owner title either.
  const int row = services_.headlines.List().Selection().Focused();
  const store::TSiteRecord* selected = row >= 0 ? services_.headlines.List().Item(static_cast<size_t>(row)) : nullptr;
  // The page's cleaning lets no such address through; the media program is guarded here too.
  if (!formats::MayOpenItemAddress(selected != nullptr ? *selected : store::TSiteRecord(), address)) return;
  // The queue entry is "address<TAB>channel title" when the item has an owner channel.
  if (selected != nullptr && selected->Owner != nullptr) entry += "\t" + selected->Owner->Site.title;
  services_.media.QueueMedia(std::move(entry));
  services_.handOver.HandOver(services_.media, services_.settings);
}

bool HeadlinePageCommands::MediaKeys(const std::string& address) {
  if (!services_.handOver.PodhallInstalled()) return false;
  if (formats::IsMediaAddress(address)) {
    services_.media.QueueMedia(address);
    services_.handOver.HandOver(services_.media, services_.settings);
  } else {
    // An address that is no media still returns true, so the link does not open.
    services_.dialogs.ShowMessageBox(text::J("この拡張子はPodhallで未指定です。"), platform::MessageType::kInformation);
  }
  return true;
}

void HeadlinePageCommands::LinkOpened(const std::string& address) {
  if (!services_.host.ActiveViewShowsSummary()) return;
  present::HeadlineList& list = services_.headlines.List();
  // In view mode, only the page images of matching links change; item states are left as they are.
  // With PageStart 10, EvwSeekMax 3 and 20 items, last is min(14, 19) = 14, so indexes 10 to 14
  // are checked. A negative EvwSeekMax counts as 0.
  if (services_.settings.FormViewMode == settings::ViewMode::kView) {
    const present::PageState& page = list.Page();
    if (page.PageList.empty() || !services_.display.ShowsPage(page.PageId)) return;
    const size_t seekMax = static_cast<size_t>(std::max(services_.settings.EvwSeekMax, 0));
    const size_t last = std::min(page.PageStart + seekMax + 1, page.PageList.size() - 1);
    for (size_t index = page.PageStart; index <= last; ++index) {
      const store::TSiteRecord* item = page.PageList[index];
      if (item == nullptr || !text::EqualsAsciiNoCaseJ(item->link, address)) continue;
      // Only images whose source contains "flag_u.gif" are switched to the read flag.
      services_.host.SetPageImage("rec" + std::to_string(index), "flag_u.gif", services_.systemUrl + "flag_r.gif");
    }
    return;
  }
  const int row = list.Selection().Focused();
  store::TSiteRecord* item = row >= 0 ? list.Item(static_cast<size_t>(row)) : nullptr;
  // Only an unread focused item is changed. A protected or already read item keeps its state.
  if (item == nullptr || item->read != store::ItemState::kUnread) return;
  if (!text::EqualsAsciiNoCaseJ(item->link, address) &&
      !text::EqualsAsciiNoCaseJ(present::ItemAddress(*item), address)) {
    return;
  }
  services_.headlines.Commands().SetRowState(static_cast<size_t>(row), store::ItemState::kRead,
                                             store::Protection::kOverride);
  // The status is refreshed so the unread counts follow the state change.
  services_.headlines.Status().Show();
}

}  // namespace shell
