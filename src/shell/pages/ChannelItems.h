// SPDX-License-Identifier: MIT
#pragma once

#include "store/ChannelTree.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"

namespace shell {

// Visits every item of every channel at or below the node, in the tree's order.
template <typename Visit>
void ForEachChannelItem(store::TTreeNodeExt* node, Visit visit) {
  if (node == nullptr) return;
  store::TChannelTree::ForEachNode(node, [&visit](store::TTreeNodeExt* n) {
    if (!store::IsChannelKind(n->Kind()) || n->Data() == nullptr) return;
    for (const auto& item : n->Data()->Items()) visit(*item);
  });
}

}  // namespace shell
