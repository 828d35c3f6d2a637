// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "fetch/SiteIcons.h"
#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "store/ChannelTree.h"
#include "store/TreeObserver.h"

namespace app {

// The site icons of the window's tree and tabs: which file a node or a page shows, and
// when icons are fetched: a channel added to the tree (a registration) has its site's icon
// fetched at once, and after every update run the channels whose icon is missing or older
// than a week have it fetched again. With SiteIcons off nothing is fetched and nothing
// shown: the program's own pictures stay.
class SiteIconUpkeep : public store::TreeObserver {
 public:
  using Changed = std::function<void()>;

  SiteIconUpkeep(platform::EventLoop& loop, store::TChannelTree& tree, const settings::Settings& settings,
                 std::string dataFolder);
  SiteIconUpkeep(const SiteIconUpkeep&) = delete;
  SiteIconUpkeep& operator=(const SiteIconUpkeep&) = delete;
  ~SiteIconUpkeep() override;

  // Called on the main thread whenever an icon file was written.
  void SetChangedHook(Changed changed) { changed_ = std::move(changed); }

  // Icons are fetched only once the front end has started this (the window, once it is
  // up): until then, and in a program that never starts it, the files are only read.
  void Start() { started_ = true; }

  // The file a node shows (a channel neither stopped nor failing, whose site has an icon);
  // empty otherwise or with SiteIcons off.
  std::string IconFile(const store::TTreeNodeExt& node);
  // The file of the icon of the site of a page's address; empty when there is none.
  std::string IconFileOfAddress(const std::string& address);

  // An update run is over: the icons that are missing or a week old are fetched.
  void RunEnded();

  bool Fetching() const { return fetcher_.Busy(); }

  void NodeAdded(store::TTreeNodeExt* node) override;
  void NodeRemoving(store::TTreeNodeExt* node) override;

 private:
  std::string FileOfHost(const std::string& host);
  void Request(const store::TTreeNodeExt& node, bool force);
  void Stored(const std::string& host);

  platform::EventLoop& loop_;
  store::TChannelTree& tree_;
  const settings::Settings& settings_;
  std::string folder_;
  Changed changed_;
  bool started_ = false;
  std::map<std::string, bool> known_;     // by host: whether its file holds an icon
  std::set<store::TTreeNodeExt*> added_;  // nodes added since the last look
  fetch::SiteIconFetcher fetcher_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
