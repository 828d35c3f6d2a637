// SPDX-License-Identifier: MIT
#pragma once

#include "formats/feeds/FeedRun.h"
#include "formats/feeds/ParsedFeed.h"
#include "store/TSiteList.h"
#include "store/TSiteRecord.h"

// The one place where items of a fetched document meet the items a channel holds. Both
// feed readers hand every titled item here, in document order.
namespace formats {

// Prepares a run for a document: the synthetic dates start again at run.Now, the header
// starts empty with such a date, and the limits, the keyword filter and the counters are
// taken from the channel as it is now (a limit of 0 in the channel means the setting).
void StartFeedRun(FeedRun& run);

// Decides whether `item` is new, a changed version of a stored item, or known; applies
// the channel's keyword and age limit; adds it with its read state, keeps the tree's
// totals, and sets run.Stop when the rest of the document need not be read. A run made for
// reading alone takes the item as it comes. Until the run ends, the new items stand after the stored ones in the order
// they came.
//
// A stored item is the same item when its title and link are the item's, or else its
// `earlier` title and link. Titles and texts stored while an em dash was kept as "－" and
// an en dash as "-" are the same as the item's "―" and "&#8211;": the stored bytes stay
// as they are and the item does not come back as new.
void MergeItem(store::TSiteRecord item, FeedRun& run, const EarlierIdentity& earlier = {});

// Ends the run of a document: its new items take their place after the stored ones, the
// first item of the document last, and when the list changed the items are ordered by
// date (SortItemsByDate).
void EndFeedRun(FeedRun& run);

// Merges the items of a document read beforehand, in document order, as its reader would
// have handed them on, until the merge stops. The run's version and header become what
// the reader left them at that point: the header of the whole document, or of the
// document read up to the item the merge stopped at.
void MergeParsedItems(ParsedFeed& parsed, FeedRun& run);

// Orders the channel's items by date, oldest first. Items of equal date keep their order.
// The records themselves stay where they are in memory, so references to them (the
// duplicate list) stay good.
void SortItemsByDate(store::TSiteList& channel);

// Writes the feed's synchronisation record after a document was read, when marks are
// being recorded and the document had an item.
void StoreSyncRecord(FeedRun& run);

}  // namespace formats
