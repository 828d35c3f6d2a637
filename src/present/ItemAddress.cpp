// SPDX-License-Identifier: MIT
#include "present/ItemAddress.h"

#include "formats/feeds/DocumentSource.h"
#include "present/PageFill.h"
#include "store/TSiteList.h"

namespace present {

// Without an Owner the link resolves against an empty site address.
std::string ItemAddress(const store::TSiteRecord& item) {
  const std::string& site = item.Owner != nullptr ? item.Owner->Site.link : std::string();
  return PageItemAddress(site, item.link);
}

std::string OpenableItemAddress(const store::TSiteRecord& item) {
  std::string address = ItemAddress(item);
  // Empty means refused: the address is kept only when formats::MayOpenItemAddress accepts it for
  // this item.
  return formats::MayOpenItemAddress(item, address) ? address : std::string();
}

}  // namespace present
