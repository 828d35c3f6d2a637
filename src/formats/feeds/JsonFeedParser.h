// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/feeds/FeedRun.h"
#include "platform/JsonDocument.h"

// JSON Feed 1.0 and 1.1 documents: a JSON object whose "version" names the format's
// address. They are read into the same records as RSS and Atom and handed to the same
// merge, by the same rules wherever the formats meet:
// - the feed's title, home_page_url, description and authors (or author) fill the channel
//   header's title, link, description and creator;
// - an item's url (or else external_url, or else an id that is a web address) is its
//   link; content_html is its content markup (kept with SupportTags 2), content_text and
//   else summary its description text (kept with SupportTags 1 and up), as an Atom entry's
//   content and summary are kept; date_published (or else date_modified) its date, read as
//   Atom dates are; its authors (or author) its creator and its tags its category, several
//   joined by ", "; the first attachment with an address its enclosure, which is its link
//   too when it has none;
// - an item without a title takes one cut from its text, and one without a link is known
//   to the merge by its text, as thin RSS items are.
// Member names are compared exactly, as the format writes them. A member of the wrong kind
// (a number where a text belongs, an "items" that is no array) counts as absent.
namespace formats {

// The address every JSON Feed version begins with ("https://jsonfeed.org/version/1.1").
inline constexpr std::string_view kJsonFeedVersionPrefix = "https://jsonfeed.org/version/";

// The version of a JSON Feed document in kFeedVersionUnit (1.0 and 1 give 10000, 1.1
// gives 11000; never below 0): the document is an object whose "version" is a text
// beginning with the format's address (also in its early "http:" spelling). None for any
// other value.
std::optional<int64_t> JsonFeedVersion(const platform::JsonValue& document);

// Whether bytes that are no JSON at all were still meant as a JSON Feed: they begin as a
// JSON object does and name the format's address. Tells a broken JSON Feed, whose reader's
// report is worth showing, from bytes of any other kind.
bool MeantAsJsonFeed(std::string_view bytes);

// Reads a JSON Feed document: sets run.FeedVersion, fills run.Header and hands every
// titled item to MergeItem until run.Stop is set. A value that is no JSON Feed reads
// nothing and leaves run.FeedVersion as it is.
void ParseJsonFeedDocument(const platform::JsonValue& document, FeedRun& run);

}  // namespace formats
