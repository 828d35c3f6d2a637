// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "store/ChannelTree.h"
#include "store/TSiteList.h"

namespace fetch {

// Logs that the article of `item` (an item of `channel`) could not be fetched, with why
// (code page 932): an entry of the error log titled with the channel, linking to the
// item's page and naming the item. Returns the entry.
store::TSiteRecord* LogArticleFailure(store::TChannelTree& tree, store::TSiteList* channel,
                                      const store::TSiteRecord& item, const std::string& address,
                                      const std::string& reason, double now);

}  // namespace fetch
