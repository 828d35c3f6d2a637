// SPDX-License-Identifier: MIT
#include "shell/offline/OfflineCommands.h"

#include <algorithm>

#include "platform/Files.h"
#include "present/ItemAddress.h"
#include "shell/navigation/PageAddress.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/pages/ChannelItems.h"
#include "store/ChannelTree.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

// Repainting one row looks for it among all rows: beyond this many items the list is
// built again instead.
constexpr size_t kRowsRepaintedOneByOne = 100;

// TextOf picks these rows by the command's numeric value, so they must follow the order of
// OfflineCommand. Each row holds the menu text and the hint, which BelowNodeQuestion also uses.
constexpr OfflineCommandText kTexts[] = {
    {"オフライン用に保存(&O)", "この記事のページをオフライン用に保存、または保存を解除"},
    {"スクラップブックに保存(&S)", "この記事のページをスクラップブックに保存"},
    {"選択範囲をオフライン用に保存/解除(&L)", "選択されている記事のページをオフライン用に保存、または保存を解除"},
    {"全てオフライン用に保存(&A)...", "全ての記事をオフライン用に保存"},
    {"未読をオフライン用に保存(&M)...", "未読の記事をオフライン用に保存"},
    {"全て解除(&C)...", "全てのオフライン用データを解除"},
    {"ブラウザのページをスクラップ(&B)", "ブラウザで表示しているページをスクラップブックに保存"},
    {"選択範囲をスクラップ(&S)", "選択されている記事のページをスクラップブックに保存"},
    {"スクラップフォルダを開く(&O)...", "スクラップを保存したフォルダを開く"},
    {"進行中のスクラップ/保存作業を中止(&E)", "待っているスクラップとオフライン用の保存を中止"},
};

}  // namespace

const OfflineCommandText& TextOf(OfflineCommand command) {
  return kTexts[static_cast<size_t>(command)];
}

std::string BelowNodeQuestion(OfflineCommand command) {
  return text::J("チャンネルリストで選択されている項目の中の") + text::J(TextOf(command).hint) + text::J("しますか？");
}

// Returns how many items the saver accepted. With `unreadOnly`, items in any state other than
// unread are passed over.
size_t QueueOfflineCopiesBelow(OfflineSaver& saver, store::TTreeNodeExt* node, bool unreadOnly) {
  size_t queued = 0;
  ForEachChannelItem(node, [&](store::TSiteRecord& item) {
    if (unreadOnly && item.read != store::ItemState::kUnread) return;
    if (saver.QueueOfflineCopy(&item)) ++queued;
  });
  return queued;
}

// Commands that receive an item pointer act on it only when it is among the current page's items;
// a null item is refused.
bool OfflineCommands::OnPage(const store::TSiteRecord* item) const {
  const std::vector<store::TSiteRecord*>& page = services_.list.Page().PageList;
  return item != nullptr && std::find(page.begin(), page.end(), item) != page.end();
}

bool OfflineCommands::OptionItemHasCopy(const store::TSiteRecord* item) const {
  return OnPage(item) && HasOfflineCopy(*item);
}

// Collects the selected rows that hold an item, in row order.
std::vector<store::TSiteRecord*> OfflineCommands::SelectedItems() const {
  std::vector<store::TSiteRecord*> items;
  const present::HeadlineList& list = services_.list;
  for (size_t row = 0; row < list.RowCount(); ++row) {
    store::TSiteRecord* item = list.Item(row);
    if (item != nullptr && list.Selection().IsSelected(row)) items.push_back(item);
  }
  return items;
}

void OfflineCommands::RepaintItems(const std::vector<store::TSiteRecord*>& items) {
  present::HeadlineList& list = services_.list;
  // Example: removing the copies of 150 items rebuilds the shown node once instead of searching
  // all rows 150 times.
  if (items.size() > kRowsRepaintedOneByOne) {
    list.ShowNode(list.SelectedNode(), false);
    return;
  }
  for (const store::TSiteRecord* item : items) list.RepaintItem(item);
}

void OfflineCommands::Toggle(store::TSiteRecord& item) {
  // An item with a copy loses it and is repainted at once. An item without a copy is only queued,
  // and it is not repainted here.
  if (HasOfflineCopy(item)) {
    RemoveOfflineCopy(services_.store, item, services_.dataFolder);
    services_.list.RepaintItem(&item);
  } else {
    services_.saver.QueueOfflineCopy(&item);
  }
}

void OfflineCommands::ToggleOptionItem(store::TSiteRecord* item) {
  if (OnPage(item)) Toggle(*item);
}

void OfflineCommands::ScrapOptionItem(store::TSiteRecord* item) {
  if (OnPage(item)) services_.saver.QueueScrap(item->title, present::OpenableItemAddress(*item));
}

void OfflineCommands::ToggleSelected() {
  const std::vector<store::TSiteRecord*> items = SelectedItems();
  // A single selected item toggles on its own state.
  if (items.size() == 1) {
    Toggle(*items.front());
    return;
  }
  // Several items act as a group. If none has a copy, all are queued; if any has one,
  // RemoveOfflineCopy runs for every item, so three selected items with one copy lose that copy
  // and gain none. An empty selection does nothing.
  const bool anyCopy = std::any_of(items.begin(), items.end(), [](const auto* item) { return HasOfflineCopy(*item); });
  if (!anyCopy) {
    for (store::TSiteRecord* item : items) services_.saver.QueueOfflineCopy(item);
    return;
  }
  for (store::TSiteRecord* item : items) RemoveOfflineCopy(services_.store, *item, services_.dataFolder);
  RepaintItems(items);
}

bool OfflineCommands::Confirmed(OfflineCommand command, platform::DefaultAnswer answer) {
  // With DialogQues off, the command goes ahead without asking. Otherwise `answer` is the default
  // button: yes for saving, no for removing.
  return !services_.settings.DialogQues ||
         services_.dialogs.AskYesNo(BelowNodeQuestion(command), platform::MessageType::kConfirmation, answer);
}

void OfflineCommands::SaveBelowSelectedNode(bool unreadOnly) {
  store::TTreeNodeExt* node = services_.list.SelectedNode();
  if (node == nullptr) return;
  if (!Confirmed(unreadOnly ? OfflineCommand::kSaveUnread : OfflineCommand::kSaveAll, platform::DefaultAnswer::kYes)) {
    return;
  }
  // The question may have let the tree change: the node is looked at again.
  QueueOfflineCopiesBelow(services_.saver, services_.list.SelectedNode(), unreadOnly);
}

void OfflineCommands::RemoveBelowSelectedNode() {
  if (services_.list.SelectedNode() == nullptr) return;
  if (!Confirmed(OfflineCommand::kRemoveAll, platform::DefaultAnswer::kNo)) return;
  // Only the items whose copy RemoveOfflineCopy reports as removed are repainted.
  std::vector<store::TSiteRecord*> removed;
  ForEachChannelItem(services_.list.SelectedNode(), [&](store::TSiteRecord& item) {
    if (RemoveOfflineCopy(services_.store, item, services_.dataFolder)) removed.push_back(&item);
  });
  RepaintItems(removed);
}

void OfflineCommands::ScrapActivePage() {
  const BrowserTabs& tabs = services_.tabs;
  const int index = tabs.ActiveIndex();
  // Beeps instead of scrapping when no tab is active or when the active view shows the summary.
  if (index < 0 || tabs.ShowsSummary(tabs.ActiveView())) {
    services_.dialogs.Beep();
    return;
  }
  const BrowserTab& tab = tabs.TabAt(static_cast<size_t>(index));
  // An empty location or a summary address has no page to scrap.
  if (IsEmptyLocation(tab.TabAddress) || IsSummaryAddress(tab.TabAddress)) {
    services_.dialogs.Beep();
    return;
  }
  services_.saver.QueueScrap(tab.title, tab.TabAddress);
}

void OfflineCommands::ScrapSelected() {
  // Every selected item is queued with its title and openable address, whether or not it has an
  // offline copy.
  for (store::TSiteRecord* item : SelectedItems()) {
    services_.saver.QueueScrap(item->title, present::OpenableItemAddress(*item));
  }
}

bool OfflineCommands::OpenScrapFolder() {
  const std::string today = services_.saver.TodaysScrapFolder();
  std::string folder = ScrapBaseFolder(services_.settings, services_.dataFolder, services_.environment);
  // Today's scrap folder is chosen when it exists; otherwise the base folder is.
  if (platform::FolderExists(today)) folder = today;
  // The base folder is made the first time it is asked for, so that the user sees where
  // scraps will go.
  if (!platform::CreateFolders(folder)) {
    // The path in the message is converted from UTF-8 to native text.
    services_.dialogs.ShowMessageBox(
        text::J("スクラップフォルダを開けませんでした。") + "\r\n" + text::Utf8ToSjis(folder),
        platform::MessageType::kWarning);
    return false;
  }
  // Returns true only when the folder exists or was made and the opener opened it.
  if (services_.opener.OpenPath(folder)) return true;
  services_.dialogs.ShowMessageBox(
      text::J("スクラップフォルダを開くプログラムが見つかりません。") + "\r\n" + text::Utf8ToSjis(folder),
      platform::MessageType::kWarning);
  return false;
}

}  // namespace shell
