// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "store/TTreeNodeExt.h"
#include "sync/TSyncList.h"

namespace syncing {

// A record for every channel below `root` that is subscribed (not stopped), made from
// what the data folder holds: the channel's title and addresses and its two newest items,
// dated `now`. In tree order; a feed met twice counts once.
std::vector<TSyncRecord> SubscriptionRecords(const store::TTreeNodeExt* root, double now);

}  // namespace syncing
