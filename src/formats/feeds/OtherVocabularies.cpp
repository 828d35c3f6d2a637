// SPDX-License-Identifier: MIT
#include "formats/feeds/OtherVocabularies.h"

#include <array>
#include <string_view>

#include "formats/feeds/FeedFields.h"
#include "text/Cut.h"
#include "text/XmlText.h"

namespace formats {
namespace {

// The dates of the other vocabularies, in the order in which one is preferred to the
// next: when something was made or published before when it was last changed.
constexpr std::array<std::string_view, 6> kDateElements = {
    "dcterms:created", "dcterms:issued", "atom:published", "dcterms:date", "dcterms:modified", "atom:updated",
};

// The attribute's value read as element text; an empty string when the element has no such
// attribute.
std::string AttributeText(const TXMLItemType& element, std::string_view lowerName) {
  const TXMLItemType* attribute = FindAttribute(element, lowerName);
  return attribute != nullptr ? ElementText(*attribute, true) : std::string();
}

// An atom:link: its address by its relation. A link to the feed itself (rel="self") or
// to anything else than the page or an enclosure is no link of the item.
void ReadAtomLink(const TXMLItemType& element, OtherVocabularies& into) {
  const std::string href = AttributeText(element, "href");
  // A link without an address offers nothing, whatever its relation.
  if (href.empty()) return;
  const TXMLItemType* rel = FindAttribute(element, "rel");
  // An absent or empty rel offers the address at rank 1 and rel="alternate" at rank 0. So an
  // alternate link wins even when it comes after a link without rel: the first is kept at rank 1,
  // then replaced at rank 0.
  if (rel == nullptr || rel->Text.empty()) {
    into.link.Offer(1, href);
  } else if (LowerEquals(rel->Text, "alternate")) {
    into.link.Offer(0, href);
  } else if (LowerEquals(rel->Text, "enclosure")) {
    into.enclosures.push_back(href);
  }
}

// Every name is offered at rank 0. Equal ranks keep the first offer, so the first author's name
// stays and an itunes:author (rank 1) never replaces it.
void ReadAtomAuthor(const TXMLItemType& element, OtherVocabularies& into) {
  if (!element.Children) return;
  for (const auto& child : *element.Children) {
    // An atom:author's children are Atom's too; some feeds forget the prefix on them.
    if (NameIs(*child, "atom:name") || NameIs(*child, "name"))
      into.creator.Offer(0, text::TrimJ(ElementText(*child, true)));
  }
}

TextConstruct Construct(const TXMLItemType& element) {
  TextConstruct construct;
  ReadTextConstruct(element, 0, construct);
  return construct;
}

bool ReadDublinCoreOrAtom(const TXMLItemType& element, OtherVocabularies& into) {
  // The rank is the date's index in kDateElements. So dcterms:created (rank 0) beats a preceding
  // atom:updated (rank 5). An element whose text is empty offers its CDATA instead.
  for (size_t rank = 0; rank < kDateElements.size(); ++rank) {
    if (NameIs(element, kDateElements[rank])) {
      // The element is claimed even when its value is empty, which RankedText then ignores.
      into.date.Offer(static_cast<int>(rank), text::TrimJ(element.Text.empty() ? element.CData : element.Text));
      return true;
    }
  }
  // Titles rank dc:title 0, atom:title 1 and media:title 2, so the Dublin Core title is preferred
  // wherever it appears.
  if (NameIs(element, "dc:title")) {
    into.title.Offer(0, text::TrimRightJ(ElementText(element, true)));
  } else if (NameIs(element, "atom:title")) {
    into.title.Offer(1, TextConstructTitle(Construct(element)));
  } else if (NameIs(element, "atom:link")) {
    ReadAtomLink(element, into);
  } else if (NameIs(element, "atom:summary") || NameIs(element, "atom:subtitle")) {
    // Only the first summary or subtitle that gave any text or markup is kept; later ones are
    // skipped.
    if (into.summary.plain.empty() && into.summary.markup.empty()) into.summary = Construct(element);
  } else if (NameIs(element, "atom:content")) {
    if (into.content.plain.empty() && into.content.markup.empty()) into.content = Construct(element);
  } else if (NameIs(element, "atom:author")) {
    ReadAtomAuthor(element, into);
  } else if (NameIs(element, "atom:category")) {
    // The first non-empty term is kept, so a category whose term is empty leaves the field open
    // for the next one.
    if (into.category.empty()) into.category = AttributeText(element, "term");
  } else {
    return false;
  }
  return true;
}

bool ReadItunes(const TXMLItemType& element, OtherVocabularies& into) {
  if (NameIs(element, "itunes:summary")) {
    // Text and CDATA are taken together from the first itunes:summary that left either one set.
    if (into.itunesText.empty() && into.itunesMarkup.empty()) {
      into.itunesText = element.Text;
      into.itunesMarkup = element.CData;
    }
  } else if (NameIs(element, "itunes:author")) {
    into.creator.Offer(1, text::TrimJ(ElementText(element, true)));
  } else {
    return false;
  }
  return true;
}

void ReadMediaChildren(const TXMLItemType& element, OtherVocabularies& into) {
  if (!element.Children) return;
  for (const auto& child : *element.Children) ReadMediaElement(*child, into);
}

}  // namespace

// media:content and media:group read their children with this same function. So titles,
// descriptions and thumbnails nested in a group count as if they stood in the item.
bool ReadMediaElement(const TXMLItemType& element, OtherVocabularies& into) {
  if (NameIs(element, "media:title")) {
    into.title.Offer(2, text::TrimRightJ(ElementText(element, true)));
  } else if (NameIs(element, "media:description")) {
    if (into.mediaText.empty() && into.mediaMarkup.empty()) {
      into.mediaText = element.Text;
      into.mediaMarkup = element.CData;
    }
  } else if (NameIs(element, "media:thumbnail")) {
    if (into.thumbnail.empty()) into.thumbnail = AttributeText(element, "url");
  } else if (NameIs(element, "media:content")) {
    if (std::string url = AttributeText(element, "url"); !url.empty()) into.enclosures.push_back(std::move(url));
    ReadMediaChildren(element, into);
  } else if (NameIs(element, "media:group")) {
    ReadMediaChildren(element, into);
  } else {
    return false;
  }
  return true;
}

bool OtherVocabularies::Read(const TXMLItemType& element) {
  // The readers are tried in order and stop at the first that claims the element; false means no
  // vocabulary here knows it.
  return ReadDublinCoreOrAtom(element, *this) || ReadMediaElement(element, *this) || ReadItunes(element, *this);
}

std::string ThumbnailMarkup(const std::string& address) {
  // The address is escaped for the attribute, and the empty alt keeps the picture without a
  // caption.
  return "<p><img src=\"" + text::XmlEscapeAttr(address, true) + "\" alt=\"\"></p>";
}

}  // namespace formats
