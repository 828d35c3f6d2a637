// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace formats {

// The answers of ProcessFeedDocument, which the update run turns into states, error log
// entries and counts.
enum class FeedResult : uint8_t {
  kNothingDone = 0,    // no node was given
  kUnchanged = 1,      // processed; nothing changed
  kNoDocument = 2,     // nothing new to read (not modified, or an HTML page without links)
  kChanged = 3,        // the item list changed, without a new unread item
  kNewItems = 4,       // at least one new unread item
  kTreeChanged = 5,    // an OPML document was imported below the node
  kInternalError = 6,  // no channel node, or an unexpected error
  kFetchFailed = 7,    // the fetch failed
  kBadXml = 8,         // the document did not load as XML, or holds no element
  kNotAFeed = 9,       // not a feed (or an HTML pattern without fields, or an OPML list that added nothing)
};

}  // namespace formats
