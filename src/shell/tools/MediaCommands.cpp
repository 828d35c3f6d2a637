// SPDX-License-Identifier: MIT
#include "shell/tools/MediaCommands.h"

#include "formats/feeds/AtomParser.h"
#include "formats/feeds/DocumentSource.h"
#include "store/TSiteList.h"
#include "text/Cut.h"

namespace shell {

// The trimmed enclosure is resolved against the owning channel's site link, with an empty base
// when the item has no owner. The result is kept only when MayOpenItemAddress allows it for this
// item, so an empty result means either no enclosure or a refused address.
std::string MediaCommands::EnclosureAddress(const store::TSiteRecord& item) {
  const std::string enclosure = text::TrimJ(item.enclose);
  if (enclosure.empty()) return {};
  const std::string site = item.Owner != nullptr ? item.Owner->Site.link : std::string();
  const std::string address = formats::ResolveAddress(site, enclosure);
  return formats::MayOpenItemAddress(item, address) ? address : std::string();
}

bool MediaCommands::HandToPodhall(const store::TSiteRecord& item) {
  const std::string address = EnclosureAddress(item);
  if (address.empty() || !PodhallInstalled()) return false;
  // The entry is the address, followed by a TAB and the channel title when the item has an owner.
  // It is queued before HandOver so that the queue handed over already holds it.
  std::string entry = address;
  if (item.Owner != nullptr) entry += "\t" + item.Owner->Site.title;
  services_.queue.QueueMedia(std::move(entry));
  services_.handOver.HandOver(services_.queue, services_.settings);
  return true;
}

bool MediaCommands::OpenEnclosure(const store::TSiteRecord& item) {
  const std::string address = EnclosureAddress(item);
  return !address.empty() && services_.opener.OpenAddress(address);
}

}  // namespace shell
