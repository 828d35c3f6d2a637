// SPDX-License-Identifier: MIT
#include "app/main/SiteIconUpkeep.h"

#include <optional>
#include <set>
#include <utility>

#include "fetch/HttpSettings.h"
#include "platform/Files.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"

namespace app {

// The fetcher's callback goes to Stored, which drops the host's cached answer. Registering as an
// observer is what makes NodeAdded and NodeRemoving arrive.
SiteIconUpkeep::SiteIconUpkeep(platform::EventLoop& loop, store::TChannelTree& tree, const settings::Settings& settings,
                               std::string dataFolder)
    : loop_(loop),
      tree_(tree),
      settings_(settings),
      folder_(fetch::SiteIconFolder(dataFolder)),
      fetcher_(loop, dataFolder, [this](const std::string& host) { Stored(host); }) {
  tree_.AddObserver(this);
}

// A task that NodeAdded posted may still run after this object is gone. It holds its own copy of
// alive_, sees false here and returns without touching members.
SiteIconUpkeep::~SiteIconUpkeep() {
  *alive_ = false;
  tree_.RemoveObserver(this);
}

// Each host's file is read and checked only on its first lookup. Later lookups answer from known_
// until Stored erases the entry. For example, a host whose file is missing is stored as false and
// returns empty without touching the disk again. An empty host is never cached.
std::string SiteIconUpkeep::FileOfHost(const std::string& host) {
  if (host.empty()) return {};
  auto known = known_.find(host);
  if (known == known_.end()) {
    const std::string path = folder_ + fetch::SiteIconFileName(host);
    const std::optional<std::string> bytes = platform::FileExists(path) ? platform::ReadWholeFile(path) : std::nullopt;
    known = known_.emplace(host, bytes && fetch::AcceptableIcon(*bytes)).first;
  }
  return known->second ? folder_ + fetch::SiteIconFileName(host) : std::string();
}

std::string SiteIconUpkeep::IconFile(const store::TTreeNodeExt& node) {
  if (!settings_.SiteIcons || !fetch::ShowsSiteIcon(node)) return {};
  return FileOfHost(fetch::AddressHost(fetch::IconSiteAddress(*node.Data())));
}

std::string SiteIconUpkeep::IconFileOfAddress(const std::string& address) {
  if (!settings_.SiteIcons) return {};
  return FileOfHost(fetch::AddressHost(address));
}

// Nothing is fetched before Start, with SiteIcons off, or for nodes ShowsSiteIcon rejects. The
// force flag is passed on to the fetcher unchanged.
void SiteIconUpkeep::Request(const store::TTreeNodeExt& node, bool force) {
  if (!started_ || !settings_.SiteIcons || !fetch::ShowsSiteIcon(node)) return;
  fetcher_.Request(fetch::IconSiteAddress(*node.Data()),
                   fetch::HttpSettings::FromSettings(settings_, fetch::AgentKind::kMain), force);
}

void SiteIconUpkeep::RunEnded() {
  if (!started_ || !settings_.SiteIcons) return;
  // Every node under the root is asked for unforced, so the fetcher decides which icons need
  // fetching.
  store::TChannelTree::ForEachNode(tree_.RootNode(), [this](store::TTreeNodeExt* node) { Request(*node, false); });
}

void SiteIconUpkeep::NodeAdded(store::TTreeNodeExt* node) {
  // A registration adds the node before the feed has given the channel its site: the
  // icon is asked for once the registration is over.
  if (!started_) return;
  // Only the first node of a batch posts a task. For example, three nodes added before the loop
  // gets round to it make one task that requests all three.
  const bool first = added_.empty();
  added_.insert(node);
  if (!first) return;
  loop_.Post([this, alive = alive_] {
    if (!*alive) return;
    // The set is moved out and cleared before requesting, so nodes added meanwhile start a new
    // batch and post again.
    const std::set<store::TTreeNodeExt*> added = std::move(added_);
    added_.clear();
    for (store::TTreeNodeExt* each : added) Request(*each, true);
  });
}

void SiteIconUpkeep::NodeRemoving(store::TTreeNodeExt* node) {
  // Dropping the pointer keeps the posted task from requesting a removed node.
  added_.erase(node);
}

void SiteIconUpkeep::Stored(const std::string& host) {
  known_.erase(host);
  if (changed_) changed_();
}

}  // namespace app
