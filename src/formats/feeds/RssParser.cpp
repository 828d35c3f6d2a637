// SPDX-License-Identifier: MIT
#include "formats/feeds/private/RssParser.h"

#include <vector>

#include "formats/feeds/AtomParser.h"
#include "formats/feeds/FeedFields.h"
#include "formats/feeds/ItemMerge.h"
#include "formats/feeds/OtherVocabularies.h"
#include "text/Cut.h"

namespace formats {
namespace {

using store::TSiteRecord;

enum class CommonField { kNone, kField, kDate };

// The fields that channel and item read alike. `dateSeen` tells whether a dc:date or
// pubDate was met, which then wins over lastBuildDate.
CommonField ReadCommonField(const TXMLItemType& element, TSiteRecord& record, bool& dateSeen, FeedRun& run) {
  if (NameIs(element, "title")) {
    record.title = text::TrimRightJ(ElementText(element, true));
  } else if (NameIs(element, "link")) {
    record.link = ElementText(element, true);
  } else if (NameIs(element, "dc:date") || NameIs(element, "pubdate") ||
             (NameIs(element, "lastbuilddate") && !dateSeen)) {
    const bool w3cDate = NameIs(element, "dc:date");
    record.pubdate = element.Text;
    record.modified = run.ParseDate(element.Text, !w3cDate);
    if (!NameIs(element, "lastbuilddate")) dateSeen = true;
    return CommonField::kDate;
  } else if (NameIs(element, "dc:creator")) {
    record.creator = ElementText(element, true);
  } else if (NameIs(element, "author")) {
    // RSS 2.0's own author element stands in for dc:creator, which wins wherever it is.
    if (record.creator.empty()) record.creator = ElementText(element, true);
  } else if (NameIs(element, "category")) {
    record.category = ElementText(element, true);
  } else if (NameIs(element, "dc:subject")) {
    if (record.category.empty()) record.category = ElementText(element, true);
  } else if (NameIs(element, "comments")) {
    record.commurl = ElementText(element, true);
  } else if (NameIs(element, "slash:comments")) {
    record.commnum = ParseCommentCount(ElementText(element, true));
  } else {
    return CommonField::kNone;
  }
  return CommonField::kField;
}

bool IsDescription(const TXMLItemType& element) {
  return NameIs(element, "description") || NameIs(element, "dc:description");
}

void ReadImage(const TXMLItemType& image, TSiteRecord& header) {
  if (!image.Children) return;
  for (const auto& child : *image.Children) {
    if (NameIs(*child, "title")) {
      header.imgtitle = ElementText(*child, true);
    } else if (NameIs(*child, "url")) {
      header.imgurl = ElementText(*child, true);
    } else if (NameIs(*child, "link")) {
      header.imglink = ElementText(*child, true);
    }
  }
}

// The xml:base in force for an element: the bases of the root, the channel and the item
// down to the element itself, each resolved against the one above it; empty without any.
std::string EffectiveBase(const TXMLItemType& element) {
  std::vector<const TXMLItemType*> bases;
  for (const TXMLItemType* at = &element; at != nullptr; at = at->Parent) {
    if (const TXMLItemType* base = FindAttribute(*at, "xml:base"); base != nullptr && !base->Text.empty()) {
      bases.push_back(base);
    }
  }
  std::string resolved;
  for (auto base = bases.rbegin(); base != bases.rend(); ++base) {
    resolved = resolved.empty() ? (*base)->Text : ResolveAddress(resolved, (*base)->Text);
  }
  return resolved;
}

// A relative address made absolute against the base; an absolute or empty one stays.
void ResolveAgainst(const std::string& base, std::string& address) {
  if (!base.empty() && !address.empty() && address.find(":/") == std::string::npos) {
    address = ResolveAddress(base, address);
  }
}

void ReadHeaderField(const TXMLItemType& element, FeedRun& run, bool& dateSeen, OtherVocabularies& other) {
  TSiteRecord& header = run.Header;
  if (ReadCommonField(element, header, dateSeen, run) != CommonField::kNone) return;
  if (IsDescription(element)) {
    header.desc = element.Text;
    header.de_cd = element.CData;
  } else if (NameIs(element, "content:encoded")) {
    header.encoded = element.Text;
    header.en_cd = element.CData;
  } else if (NameIs(element, "image")) {
    ReadImage(element, header);
  } else if (NameIs(element, "managingeditor")) {
    if (header.creator.empty()) header.creator = ElementText(element, true);
  } else {
    other.Read(element);
  }
}

// The channel's fields its own elements left empty, from the other vocabularies.
void FillHeaderFromOthers(const OtherVocabularies& other, FeedRun& run) {
  TSiteRecord& header = run.Header;
  if (header.title.empty()) header.title = other.title.value;
  if (header.link.empty()) header.link = other.link.value;
  if (header.desc.empty() && header.de_cd.empty()) {
    header.desc = other.summary.plain;
    header.de_cd = other.summary.markup;
    if (header.desc.empty() && header.de_cd.empty()) {
      header.desc = other.itunesText;
      header.de_cd = other.itunesMarkup;
    }
  }
  if (header.creator.empty()) header.creator = other.creator.value;
  if (header.category.empty()) header.category = other.category;
  if (header.pubdate.empty() && !other.date.value.empty()) {
    header.pubdate = other.date.value;
    header.modified = run.ParseDate(header.pubdate, false);
  }
}

// What an item's elements gave besides its record: its texts whatever the SupportTags
// setting keeps of them, its guid, and what the other vocabularies say.
struct ItemReading {
  std::string description;
  std::string descriptionCData;
  std::string encoded;
  std::string encodedCData;
  std::string guid;            // the guid's value
  bool guidIsLink = false;     // the guid says it is the item's address (isPermaLink="true")
  bool guidMayBeLink = false;  // the guid says nothing, so by RSS 2.0's default it is one
  OtherVocabularies other;
};

void ReadGuid(const TXMLItemType& element, TSiteRecord& item, ItemReading& reading) {
  reading.guid = ElementText(element, true);
  const TXMLItemType* permaLink = FindAttribute(element, "ispermalink");
  if (permaLink == nullptr) {
    reading.guidMayBeLink = true;
  } else if (LowerEquals(permaLink->Text, "true")) {
    reading.guidIsLink = true;
    if (item.link.empty()) item.link = reading.guid;
  }
}

void ReadItemField(const TXMLItemType& element, TSiteRecord& item, ItemReading& reading, bool& dateSeen, FeedRun& run) {
  const int supportTags = run.Settings.SupportTags;
  const CommonField common = ReadCommonField(element, item, dateSeen, run);
  if (common == CommonField::kDate) {
    // The channel is as new as its newest item.
    if (item.modified > run.Header.modified) run.Header.modified = item.modified;
  } else if (common == CommonField::kField) {
    return;
  } else if (IsDescription(element)) {
    reading.description = element.Text;
    reading.descriptionCData = element.CData;
    if (supportTags >= 1) {
      item.desc = element.Text;
      item.de_cd = element.CData;
    }
  } else if (NameIs(element, "content:encoded")) {
    reading.encoded = element.Text;
    reading.encodedCData = element.CData;
    if (supportTags >= 2) {
      item.encoded = element.Text;
      item.en_cd = element.CData;
    }
  } else if (NameIs(element, "guid")) {
    ReadGuid(element, item, reading);
  } else if (NameIs(element, "enclosure")) {
    if (const TXMLItemType* url = FindAttribute(element, "url")) ChooseEnclosure(item, ElementText(*url, true));
  } else {
    reading.other.Read(element);
  }
}

// The item's texts from the other vocabularies where its own elements gave none, as an
// Atom entry reads them (its content's text, else its summary's, else the summary's
// markup), then Media RSS's and iTunes' descriptions. Where the content's markup is not
// kept (SupportTags below 2), the content (Atom's, or the item's own content:encoded)
// stands in for a missing description, so that such an item still shows its text.
void FillTextsFromOthers(TSiteRecord& item, const ItemReading& reading, int supportTags) {
  const OtherVocabularies& other = reading.other;
  if (supportTags >= 2 && item.encoded.empty() && item.en_cd.empty()) item.en_cd = other.content.markup;
  if (supportTags < 1 || !item.desc.empty() || !item.de_cd.empty()) return;
  item.desc = !other.content.plain.empty() ? other.content.plain : other.summary.plain;
  if (item.desc.empty()) item.de_cd = other.summary.markup;
  if (supportTags < 2 && item.desc.empty() && item.de_cd.empty()) {
    item.de_cd = other.content.markup;
    if (item.de_cd.empty()) {
      item.desc = reading.encoded;
      item.de_cd = reading.encodedCData;
    }
  }
  const bool fromMedia = item.desc.empty() && item.de_cd.empty();
  if (fromMedia) {
    item.desc = other.mediaText;
    item.de_cd = other.mediaMarkup;
  }
  if (item.desc.empty() && item.de_cd.empty()) {
    item.desc = other.itunesText;
    item.de_cd = other.itunesMarkup;
  }
  // A video's picture shows in front of the text Media RSS gave, or alone.
  if (fromMedia && !other.thumbnail.empty()) item.de_cd = ThumbnailMarkup(other.thumbnail) + item.de_cd;
}

// The item's link, enclosure, author, category and date from the other vocabularies where
// its own elements gave none.
void FillFieldsFromOthers(TSiteRecord& item, const ItemReading& reading, FeedRun& run) {
  const OtherVocabularies& other = reading.other;
  if (item.enclose.empty()) {
    for (const std::string& candidate : other.enclosures) ChooseEnclosure(item, candidate);
  }
  if (item.link.empty()) item.link = other.link.value;
  if (item.link.empty() && reading.guidMayBeLink && IsWebAddress(reading.guid)) item.link = reading.guid;
  if (item.link.empty()) item.link = item.enclose;
  if (item.creator.empty()) item.creator = other.creator.value;
  // An item without an author of its own is written by the channel's.
  if (item.creator.empty()) item.creator = run.Header.creator;
  if (item.category.empty()) item.category = other.category;
  if (item.pubdate.empty() && !other.date.value.empty()) {
    item.pubdate = other.date.value;
    item.modified = run.ParseDate(item.pubdate, false);
    if (item.modified > run.Header.modified) run.Header.modified = item.modified;
  }
}

// The title and link the item had before the other vocabularies, the guid as a link and
// xml:base were read: its own title or the one cut from its own texts, its own link or
// an explicit permalink, else its enclosure. An empty title when it had none then.
EarlierIdentity EarlierReading(const TSiteRecord& item, const ItemReading& reading) {
  EarlierIdentity earlier{item.title, item.link};
  if (earlier.link.empty()) earlier.link = item.enclose;
  if (earlier.title.empty()) {
    TSiteRecord cut;
    if (ApplyTitleFallback(cut,
                           {reading.description, reading.descriptionCData, reading.encoded, reading.encodedCData})) {
      earlier.title = cut.title;
    }
  }
  return earlier;
}

void ParseItem(const TXMLItemType& element, FeedRun& run) {
  TSiteRecord item;
  item.modified = run.NextUndatedDate();
  bool dateSeen = false;
  ItemReading reading;
  for (const auto& child : *element.Children) ReadItemField(*child, item, reading, dateSeen, run);
  // RSS 1.0 names every item by its address.
  if (reading.guid.empty() && NameIs(element, "item")) {
    if (const TXMLItemType* about = FindAttribute(element, "rdf:about")) {
      reading.guid = about->Text;
      reading.guidMayBeLink = true;
    }
  }
  const EarlierIdentity earlier = EarlierReading(item, reading);

  const int supportTags = run.Settings.SupportTags;
  FillTextsFromOthers(item, reading, supportTags);
  FillFieldsFromOthers(item, reading, run);
  const std::string base = EffectiveBase(element);
  ResolveAgainst(base, item.link);
  ResolveAgainst(base, item.enclose);
  ResolveAgainst(base, item.commurl);
  if (supportTags >= 1) item.xmlbase = base;

  if (item.title.empty()) item.title = reading.other.title.value;
  const OtherVocabularies& other = reading.other;
  const bool titled =
      ApplyTitleFallback(item, {reading.description, reading.descriptionCData, reading.encoded, reading.encodedCData,
                                other.content.plain, other.content.markup, other.summary.plain, other.summary.markup,
                                other.mediaText, other.mediaMarkup, other.itunesText, other.itunesMarkup}) ||
      ApplyIdentityTitle(item, reading.guid);
  if (!titled) return;
  MergeItem(std::move(item), run, earlier);
}

void ParseChannel(const TXMLItemType& channel, FeedRun& run) {
  bool dateSeen = false;
  OtherVocabularies other;
  for (const auto& child : *channel.Children) ReadHeaderField(*child, run, dateSeen, other);
  FillHeaderFromOthers(other, run);
  ResolveAgainst(EffectiveBase(channel), run.Header.link);
  for (const auto& child : *channel.Children) {
    if (run.Stop) return;
    if (NameIs(*child, "item") && child->Children) ParseItem(*child, run);
  }
}

}  // namespace

void ParseRssDocument(const TXMLList& topLevel, FeedRun& run) {
  if (topLevel.empty()) return;
  const TXMLItemType& root = *topLevel.front();
  if (NameIs(root, "rss")) {
    run.FeedVersion = kRss09Version;
    if (const TXMLItemType* version = FindAttribute(root, "version")) run.FeedVersion = ParseFeedVersion(version->Text);
  } else if (NameIs(root, "rdf:rdf")) {
    run.FeedVersion = 0;
  } else {
    return;
  }
  if (run.FeedVersion < 0 || !root.Children) return;
  // Only the root's children mean anything: RSS 0.9x and 2.0 keep items inside the
  // channel, RSS 1.0 beside it, with its image.
  for (const auto& child : *root.Children) {
    if (run.Stop) return;
    if (!child->Children) continue;
    if (NameIs(*child, "item")) {
      ParseItem(*child, run);
    } else if (NameIs(*child, "channel")) {
      ParseChannel(*child, run);
    } else if (NameIs(*child, "image")) {
      ReadImage(*child, run.Header);
    }
  }
}

}  // namespace formats
