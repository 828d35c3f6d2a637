// SPDX-License-Identifier: MIT
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "formats/feeds/AtomParser.h"
#include "formats/xml/TXMLList.h"

// Feeds mix vocabularies: an RSS item may carry its title only as dc:title, its text only
// as atom:summary or media:description, its author as itunes:author. The readers collect
// what these vocabularies say beside the document's own elements and take it only where
// their own elements left a field empty, so that whatever a feed's own elements give
// stays as it was.
namespace formats {

// A value offered by several elements, the one of the lowest rank kept; among equal
// ranks the first one offered.
struct RankedText {
  std::string value;
  int rank = INT_MAX;

  void Offer(int offeredRank, std::string offered) {
    if (offered.empty() || offeredRank >= rank) return;
    value = std::move(offered);
    rank = offeredRank;
  }
};

struct OtherVocabularies {
  RankedText title;                     // dc:title, atom:title, media:title
  RankedText link;                      // atom:link rel="alternate", then atom:link without rel
  std::vector<std::string> enclosures;  // media:content, atom:link rel="enclosure", in document order
  TextConstruct summary;                // atom:summary, or a channel's atom:subtitle
  TextConstruct content;                // atom:content
  std::string mediaText;                // media:description: its text, and its markup (CDATA)
  std::string mediaMarkup;
  std::string itunesText;  // itunes:summary, text and markup
  std::string itunesMarkup;
  std::string thumbnail;  // the first media:thumbnail's address
  RankedText creator;     // atom:author's name, itunes:author
  RankedText date;        // dcterms:created, dcterms:issued, atom:published, dcterms:date,
                          // dcterms:modified, atom:updated
  std::string category;   // the first atom:category's term

  // Reads the element when it belongs to one of these vocabularies (a media:group or a
  // media:content with all it holds); returns whether it did.
  bool Read(const TXMLItemType& element);
};

// The Media RSS elements alone (media:title, media:description, media:thumbnail,
// media:content, media:group), for the Atom reader; returns whether the element was one.
bool ReadMediaElement(const TXMLItemType& element, OtherVocabularies& into);

// The picture of a thumbnail in front of a description's markup, so that the item's page
// shows it.
std::string ThumbnailMarkup(const std::string& address);

}  // namespace formats
