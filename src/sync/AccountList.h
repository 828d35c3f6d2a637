// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "formats/feeds/DocumentSource.h"
#include "formats/xml/TXMLList.h"
#include "formats/xml/XmlContext.h"
#include "platform/Dialogs.h"
#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "sync/SyncRow.h"
#include "sync/TSyncList.h"

// The rows of the synchronisation panel: the shared list's feeds that this computer does
// not read, and the account service's subscriptions beside the tree's channels read
// through the service.
namespace syncing {

// The shared list's records whose feed address (ignoring case) no channel of the tree
// has, in list order: picture 1 for an HTML page, 0 for a feed; the date as
// "yyyy-mm-dd hh:nn" ("不明" when it cannot be shown).
std::vector<SyncRow> FtpListRows(const TSyncList& list, const store::TChannelTree& tree);

// The account's subscription list, fetched with the account's credentials. Empty when it
// cannot be had: a failure with a message (no connection) is shown, a refusal of the
// service (another status) is silent.
std::optional<std::string> FetchSubscriptionList(formats::DocumentSource& web, const settings::Settings& settings,
                                                 platform::Dialogs& dialogs);

// Loads a subscription list, repairing titles the service cut in the middle of a
// character when it does not load as it is.
std::optional<formats::TXMLList> LoadSubscriptionList(formats::XmlContext& xml, std::string bytes);

// The rows of the account's list (`opml`) beside the tree: the tree's channels read
// through the service that the account does not list (picture 5, first), the account's
// subscriptions the tree does not hold (picture 2, in document order), then those it
// holds (picture 4). A tree channel found in the list takes the subscription's own feed
// address as its `clone`.
std::vector<SyncRow> AccountRows(const formats::TXMLList& opml, store::ChannelStore& store);

// Marks the rows again after the tree changed, without fetching: rows of channels that
// are gone or now listed go, subscriptions get picture 2 or 4, and the tree's unlisted
// channels come first again. The rows keep their order.
void RemarkAccountRows(std::vector<SyncRow>& rows, store::ChannelStore& store);

}  // namespace syncing
