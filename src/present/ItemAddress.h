// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "store/TSiteRecord.h"

namespace present {

// The item's own address: its link resolved against its channel's site, the same address
// the item's page links to, so that the list and the page agree.
std::string ItemAddress(const store::TSiteRecord& item);

// The same address for everything that opens it, saves it or hands it to a program:
// empty when the item's channel may not send the reader there
// (formats::MayOpenFeedAddress: a local file from a feed that is no local file itself,
// a script).
std::string OpenableItemAddress(const store::TSiteRecord& item);

}  // namespace present
