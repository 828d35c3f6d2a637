// SPDX-License-Identifier: MIT
#include "sync/SubscriptionRecords.h"

#include "store/TSiteList.h"

namespace syncing {
namespace {

// Fills a record from the channel's stored site data, dated `now`. Slot 0 gets the newest item.
// With items A, B, C stored oldest first and two slots, slot 0 gets C and slot 1 gets B. A channel
// with one item leaves slot 1 as default-constructed.
TSyncRecord RecordOf(const store::TSiteList& channel, double now) {
  TSyncRecord record;
  record.modified = now;
  record.feedtitle = channel.Site.title;
  record.feedurl = channel.Site.link;
  record.feedrss = channel.Site.rdfurl;
  record.htmlrss = channel.htmlrss;
  record.regexpr = channel.regexpr;
  // The items are kept oldest first: the two newest are the last two.
  const auto& items = channel.Items();
  for (size_t slot = 0; slot < record.items.size() && slot < items.size(); ++slot) {
    const store::TSiteRecord& item = *items[items.size() - 1 - slot];
    record.items[slot] = {item.title, item.link};
  }
  return record;
}

// Walks the tree depth first, each node before its children. It skips stopped nodes, non-channel
// nodes and channels without a feed address.
void Collect(const store::TTreeNodeExt* node, double now, std::vector<TSyncRecord>& records) {
  if (node == nullptr) return;
  const store::TSiteList* channel = node->Data();
  if (channel != nullptr && store::IsChannelKind(node->Kind()) && node->Kind() != store::NodeKind::kStopped &&
      !channel->Site.rdfurl.empty()) {
    records.push_back(RecordOf(*channel, now));
  }
  for (size_t index = 0; index < node->ChildCount(); ++index) Collect(node->Child(index), now, records);
}

}  // namespace

std::vector<TSyncRecord> SubscriptionRecords(const store::TTreeNodeExt* root, double now) {
  std::vector<TSyncRecord> records;
  Collect(root, now, records);
  TSyncList list;
  // Passing the records through an empty list's AddMissing drops a feed met a second time, keeping
  // tree order.
  list.AddMissing(std::move(records));
  return list.Records();
}

}  // namespace syncing
