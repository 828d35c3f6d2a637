// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/feeds/FeedDate.h"
#include "formats/feeds/FeedFields.h"
#include "formats/feeds/FeedResult.h"
#include "formats/xml/TParseError.h"
#include "formats/xml/TXMLList.h"
#include "settings/Settings.h"
#include "store/TSiteRecord.h"

namespace formats {

// The title and link by which the items a channel already holds may know an item: what
// the readers made of it before they read the other vocabularies, the guid as a link and
// xml:base in RSS. An empty title means the item's own title and link.
struct EarlierIdentity {
  std::string title;
  std::string link;
};

// What reading a document needs besides its bytes. Everything is a copy, so that a fetch
// worker can read the document on its own thread while the main thread goes on.
struct FeedReading {
  settings::Settings Settings;                     // what the readers keep (SupportTags), the Bloglines addresses
  std::string Address;                             // the feed's address, which the Bloglines repairs go by
  double Now = 0;                                  // the local date-time undated items are dated just before
  ZoneRules LocalZone = ZoneRules::Fixed(9 * 60);  // the zone dates are read into
};

// A document read into records, before any of it meets a channel: the bytes loaded (JSON
// Feed, or XML with its repairs), recognised, and an RSS, Atom or JSON Feed document read
// whole by its reader, with its dates and its text in code page 932. An OPML document
// keeps its records, as its import changes the tree.
class ParsedFeed {
 public:
  enum class Kind { kFailed, kFeed, kOpml };

  Kind DocumentKind = Kind::kFailed;
  // FeedResult::kBadXml or FeedResult::kNotAFeed when the document was not read.
  FeedResult Failure = FeedResult::kNothingDone;
  // The report of the latest load, which the error log shows for a document that did not
  // load; the first attempt's when a repaired document failed again.
  TParseError ParseError;
  // The records of an OPML document. Shared, so that the whole record stays copyable, as
  // what travels through the event loop must be.
  std::shared_ptr<const TXMLList> Opml;

  int64_t FeedVersion = kNoFeedVersion;
  store::TSiteRecord Header;              // the channel header after the whole document
  std::vector<store::TSiteRecord> Items;  // the titled items, in document order

  // Whether the document loaded only after its markup was repaired, and the parser's
  // report of why it did not load as it was.
  bool Repaired = false;
  TParseError RepairReport;

  // Takes the next item from a reader, with the header as it stands at this point and the
  // identity the stored items may know it by.
  void Take(store::TSiteRecord item, store::TSiteRecord& header, const EarlierIdentity& earlier);

  // The earlier identity of Items[index]; empty for most items.
  const EarlierIdentity& EarlierAt(size_t index) const;

  // The header as it stood when Items[index] was handed over. A merge that stops at that
  // item ends with this header, as a reader stopped there would have left it.
  // Its date alone, and the rest of it (a reference that stays the same while only the
  // date changed from item to item).
  double HeaderDateAt(size_t index) const { return headerDates_[index]; }
  const store::TSiteRecord& HeaderAt(size_t index) const;

 private:
  // The header's date for every item, and the rest of it from the item on which it last
  // changed: most documents never change it between items but for the date.
  std::vector<double> headerDates_;
  std::vector<std::pair<size_t, store::TSiteRecord>> headerSteps_;
  // The items that have an earlier identity, by their index, in order.
  std::vector<std::pair<size_t, EarlierIdentity>> earlier_;
};

// Loads and reads a document as feed processing does: a JSON Feed is offered to the JSON
// reader first; everything else is loaded as XML (control bytes repaired, the Bloglines
// repairs for the service's addresses) and recognised by its root element. Touches no
// channel, no store and no shared state, so it may run on any thread.
ParsedFeed ReadFeedDocument(std::string document, const FeedReading& reading);

}  // namespace formats
