// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace formats {

// The answers of ProcessFeedDocument, which the update run turns into states, error log
// entries and counts.
enum FeedResult : uint8_t {
  kFeedNothingDone = 0,    // no node was given
  kFeedUnchanged = 1,      // processed; nothing changed
  kFeedNoDocument = 2,     // nothing new to read (not modified, or an HTML page without links)
  kFeedChanged = 3,        // the item list changed, without a new unread item
  kFeedNewItems = 4,       // at least one new unread item
  kFeedTreeChanged = 5,    // an OPML document was imported below the node
  kFeedInternalError = 6,  // no channel node, or an unexpected error
  kFeedFetchFailed = 7,    // the fetch failed
  kFeedBadXml = 8,         // the document did not load as XML, or holds no element
  kFeedNotAFeed = 9,       // not a feed (or an HTML pattern without fields, or an OPML list that added nothing)
};

}  // namespace formats
