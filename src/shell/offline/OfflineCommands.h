// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "platform/Dialogs.h"
#include "present/HeadlineList.h"
#include "settings/Settings.h"
#include "shell/offline/OfflineSaver.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tools/DesktopOpener.h"
#include "store/ChannelStore.h"

namespace shell {

// The commands of offline copies and scraps, as the menus name them.
enum class OfflineCommand {
  kToggleOptionItem,  // オフライン用に保存 (the headline page's option menu)
  kScrapOptionItem,   // スクラップブックに保存 (the option menu)
  kToggleSelected,    // 選択範囲をオフライン用に保存/解除
  kSaveAll,           // 全てオフライン用に保存...
  kSaveUnread,        // 未読をオフライン用に保存...
  kRemoveAll,         // 全て解除...
  kScrapPage,         // ブラウザのページをスクラップ
  kScrapSelected,     // 選択範囲をスクラップ
  kOpenScrapFolder,   // スクラップフォルダを開く...
  kCancel,            // 進行中のスクラップ/保存作業を中止
};

// A command's caption (with its access key) and its hint, UTF-8 as written here.
struct OfflineCommandText {
  const char* caption;
  const char* hint;
};
const OfflineCommandText& TextOf(OfflineCommand command);

// The question the commands that work on everything below the selected node ask first
// (code page 932).
std::string BelowNodeQuestion(OfflineCommand command);

// Queues an offline copy of every item of every channel at or below `node` (only the
// unread ones with `unreadOnly`), in the channels' order. Returns how many were queued.
size_t QueueOfflineCopiesBelow(OfflineSaver& saver, store::TTreeNodeExt* node, bool unreadOnly);

// Everything the commands work with. The application owns each of them.
struct OfflineCommandServices {
  settings::Settings& settings;
  platform::Dialogs& dialogs;
  store::ChannelStore& store;
  present::HeadlineList& list;
  BrowserTabs& tabs;
  OfflineSaver& saver;
  DesktopOpener& opener;
  std::string dataFolder;  // with a trailing "/"
  Environment environment;
};

// The commands of the menus: offline copies of the option item, of the selected
// headlines and of everything below the selected node; scraps of the page in the
// browser, of the selected headlines and of the option item; the scrap folder in the
// file manager; and the end of the work in progress.
class OfflineCommands {
 public:
  explicit OfflineCommands(OfflineCommandServices services) : services_(std::move(services)) {}

  // The option item is the headline of the page whose option menu is open; a headline
  // that has gone meanwhile is passed by.
  void ToggleOptionItem(store::TSiteRecord* item);
  void ScrapOptionItem(store::TSiteRecord* item);
  void ToggleSelected();
  void SaveBelowSelectedNode(bool unreadOnly);
  void RemoveBelowSelectedNode();
  void ScrapActivePage();
  void ScrapSelected();
  // False when the folder could not be shown (the user has been told why).
  bool OpenScrapFolder();
  void Cancel() { services_.saver.EmptyQueues(); }

  // Whether the option item's command saves (false) or removes (true) a copy.
  bool OptionItemHasCopy(const store::TSiteRecord* item) const;
  // Whether the headline is still on the page shown (it has not gone meanwhile).
  bool OnPage(const store::TSiteRecord* item) const;

 private:
  std::vector<store::TSiteRecord*> SelectedItems() const;
  void Toggle(store::TSiteRecord& item);
  void RepaintItems(const std::vector<store::TSiteRecord*>& items);
  bool Confirmed(OfflineCommand command, platform::DefaultAnswer answer);

  OfflineCommandServices services_;
};

}  // namespace shell
