// SPDX-License-Identifier: MIT
#include "fetch/ChannelVisits.h"

#include <algorithm>
#include <cstdint>

#include "fetch/ResponseHeaders.h"
#include "store/DateTime.h"

namespace fetch {

using store::TTreeNodeExt;

void ChannelVisits::StartPass(store::TChannelTree& tree, int pass) {
  pass_ = pass;
  cursor_ = 0;
  nodes_.clear();
  for (TTreeNodeExt* node = tree.RootNode(); node != nullptr; node = tree.NextNode(node)) nodes_.push_back(node);
}

void ChannelVisits::StartSelection(TTreeNodeExt* node) {
  pass_ = 1;
  cursor_ = 0;
  nodes_.clear();
  store::TChannelTree::ForEachNode(node, [this](TTreeNodeExt* visited) { nodes_.push_back(visited); });
}

bool ChannelVisits::PassConsiders(store::NodeKind kind) const {
  if (pass_ == 2) return kind == store::NodeKind::kError;
  return kind == store::NodeKind::kChannel || kind == store::NodeKind::kUpdating || kind == store::NodeKind::kError;
}

int ChannelVisits::CountConsidered() const {
  return static_cast<int>(std::count_if(nodes_.begin(), nodes_.end(), [this](const TTreeNodeExt* node) {
    return node->Data() != nullptr && PassConsiders(node->Kind());
  }));
}

int ChannelVisits::CountSelected(SelectionMode mode) const {
  int count = 0;
  for (const TTreeNodeExt* visited : nodes_) {
    const store::NodeKind kind = visited->Kind();
    if (visited->Data() == nullptr) continue;
    if ((mode == SelectionMode::kUpdate && Fetchable(kind)) ||
        (mode == SelectionMode::kResume && kind == store::NodeKind::kStopped)) {
      ++count;
    }
  }
  return count;
}

bool ChannelVisits::Fetchable(store::NodeKind kind) {
  return kind == store::NodeKind::kChannel || kind == store::NodeKind::kUpdating || kind == store::NodeKind::kError;
}

bool ChannelVisits::Due(const store::TSiteList& channel, double runStart, int defaultMinutes, bool useMaxAge) {
  if (channel.client == 0) return true;
  const int interval = channel.refresh != 0 ? channel.refresh : defaultMinutes;
  const int64_t elapsedMs = store::MillisecondsBetween(channel.client, runStart);
  if (elapsedMs / 60'000 < interval) return false;
  if (!useMaxAge || channel.maxage <= 0) return true;
  return elapsedMs >= int64_t{std::min<int32_t>(channel.maxage, kMaxFreshSeconds)} * 1000;
}

bool ChannelVisits::Held(const store::TSiteList& channel, double now) {
  if (channel.retrydate == 0) return false;
  const int64_t waitMs = store::MillisecondsBetween(now, channel.retrydate);
  // A minute's grace for the rounding of a date-time stored as a day number.
  return waitMs > 0 && waitMs <= kMaxRetryAfterSeconds * 1000 + 60'000;
}

void ChannelVisits::Forget(TTreeNodeExt* node) {
  std::replace(nodes_.begin(), nodes_.end(), node, static_cast<TTreeNodeExt*>(nullptr));
}

}  // namespace fetch
