// SPDX-License-Identifier: MIT
#include "formats/feeds/AtomParser.h"

#include <optional>

#include "formats/feeds/FeedFields.h"
#include "formats/feeds/ItemMerge.h"
#include "formats/feeds/OtherVocabularies.h"
#include "text/Cut.h"
#include "text/Html.h"
#include "text/Split.h"

namespace formats {
namespace {

using store::TSiteRecord;

// Only these three type values count as markup here; "text/html" is tested separately by each
// caller, and there it counts only in an Atom 0.2 document.
bool IsMarkupType(std::string_view type) {
  return LowerEquals(type, "application/xhtml+xml") || LowerEquals(type, "xhtml") || LowerEquals(type, "html");
}

// The name of the first author among an element's children, or empty.
std::string AuthorName(const TXMLItemType& element) {
  // An author element without children gives an empty name. Only the first name child is read,
  // even when there are several.
  if (!element.Children) return {};
  for (const auto& child : *element.Children) {
    if (NameIs(*child, "name")) return ElementText(*child, true);
  }
  return {};
}

// The dates an Atom element may carry; the first of created, issued and modified that is
// present is the one taken.
struct AtomDates {
  std::string modified;
  std::string issued;
  std::string created;

  // Returns whether the element was a date.
  bool Read(const TXMLItemType& element) {
    // "updated" and "published" are the Atom 1.0 names and share the slots of 0.3's "modified" and
    // "created". A later element of the same kind replaces the earlier value.
    if (NameIs(element, "modified") || NameIs(element, "updated")) {
      modified = element.Text;
    } else if (NameIs(element, "issued")) {
      issued = element.Text;
    } else if (NameIs(element, "created") || NameIs(element, "published")) {
      created = element.Text;
    } else {
      return false;
    }
    return true;
  }

  // Prefers created, then issued, then modified, so an entry with both published and updated takes
  // published. The result is null when all three are empty, and otherwise points into this object,
  // so it is valid only while the object lives.
  const std::string* Chosen() const {
    if (!created.empty()) return &created;
    if (!issued.empty()) return &issued;
    if (!modified.empty()) return &modified;
    return nullptr;
  }
};

// The per-document state of the Atom reader.
class AtomReader {
 public:
  // Keeps a reference to the run, which must outlive the reader. ParseAtomDocument builds a fresh
  // reader for each document, so the base and author fields start empty.
  explicit AtomReader(FeedRun& run) : run_(run) {}

  void Read(const TXMLItemType& root) {
    feedBase_.clear();
    // Reset first, so that a document without a version attribute reads as version 0 rather than
    // keeping an earlier document's value.
    run_.FeedVersion = 0;
    if (const TXMLItemType* version = FindAttribute(root, "version"))
      run_.FeedVersion = ParseFeedVersion(version->Text);
    if (const TXMLItemType* base = FindAttribute(root, "xml:base")) feedBase_ = base->Text;
    // A negative version from ParseFeedVersion, or a root with no children, ends reading with the
    // header untouched.
    if (run_.FeedVersion < 0 || !root.Children) return;
    // Computed in its own pass before the loop, because entries may come before the feed's author
    // element in the document.
    feedAuthor_ = FeedAuthor(root);
    AtomDates dates;
    for (const auto& child : *root.Children) {
      // Stop is tested before each child. Once it is set, no later element is read and the feed's
      // own date is not applied.
      if (run_.Stop) return;
      ReadFeedChild(*child, dates);
    }
    if (run_.Stop) return;
    // The feed's own date replaces whatever its entries raised the header's date to.
    if (const std::string* date = dates.Chosen()) {
      run_.Header.pubdate = *date;
      run_.Header.modified = run_.ParseDate(*date, false);
    }
  }

 private:
  // The feed's author as the header will have it, known before the entries are read: an
  // entry without an author of its own is written by the feed's, wherever the feed names it.
  static std::string FeedAuthor(const TXMLItemType& root) {
    std::string author;
    std::string creator;
    for (const auto& child : *root.Children) {
      if (NameIs(*child, "author")) {
        // The last author element decides: one with a name sets it, one with children but no name
        // element clears it, and a childless one is skipped. dc:creator counts only through its
        // first occurrence, and only when no author name remains.
        if (std::string name = AuthorName(*child); !name.empty() || child->Children) author = std::move(name);
      } else if (NameIs(*child, "dc:creator") && creator.empty()) {
        creator = ElementText(*child, true);
      }
    }
    return !author.empty() ? author : creator;
  }

  void ReadFeedChild(const TXMLItemType& element, AtomDates& dates) {
    TSiteRecord& header = run_.Header;
    // Date elements are taken first, so none of them reaches the name tests below.
    if (dates.Read(element)) return;
    if (NameIs(element, "entry")) {
      // The entry base is recomputed for every entry, so one entry's xml:base never carries into
      // the next. Entries are parsed where they stand, in document order.
      ReadEntryBase(element);
      if (element.Children) ParseEntry(element);
    } else if (NameIs(element, "title")) {
      header.title = TextConstructTitle(Construct(element));
    } else if (NameIs(element, "link")) {
      ReadFeedLink(element);
    } else if (NameIs(element, "tagline")) {
      // The 0.3 tagline overwrites the description, markup and base even with empty values. The
      // 1.0 subtitle only fills empty fields, and it reads the raw text and CDATA rather than a
      // text construct.
      const TextConstruct tagline = Construct(element);
      header.desc = tagline.plain;
      header.de_cd = tagline.markup;
      header.xmlbase = tagline.base;
    } else if (NameIs(element, "subtitle")) {
      if (header.desc.empty()) header.desc = element.Text;
      if (header.de_cd.empty()) header.de_cd = element.CData;
    } else if (NameIs(element, "dc:creator")) {
      // The first dc:creator fills an empty creator, but an author's name below always overwrites
      // it, so an author name wins whichever comes first.
      if (header.creator.empty()) header.creator = ElementText(element, true);
    } else if (NameIs(element, "category")) {
      // The last category that has a term wins; dc:subject only fills a category that is still
      // empty.
      if (const TXMLItemType* term = FindAttribute(element, "term")) header.category = term->Text;
    } else if (NameIs(element, "dc:subject")) {
      if (header.category.empty()) header.category = ElementText(element, true);
    } else if (NameIs(element, "author") && element.Children) {
      for (const auto& child : *element.Children) {
        if (NameIs(*child, "name")) header.creator = ElementText(*child, true);
        // The author's url is used only while no link exists, and a later link element can still
        // replace it.
        if (NameIs(*child, "url") && header.link.empty()) header.link = ElementText(*child, true);
      }
    }
  }

  // A link without attributes replaces the header link with its text. Otherwise the attributes are
  // scanned until both an href and rel="alternate" have been seen, and that href replaces any
  // earlier link. A link with another rel, or none, takes its href only while the header link is
  // still empty, so the first such link stays until an alternate appears.
  void ReadFeedLink(const TXMLItemType& element) {
    std::string& link = run_.Header.link;
    if (element.Attributes) {
      std::string candidate;
      bool alternate = false;
      for (const auto& attribute : *element.Attributes) {
        if (NameIs(*attribute, "href")) candidate = attribute->Text;
        if (NameIs(*attribute, "rel") && LowerEquals(attribute->Text, "alternate")) alternate = true;
        if (alternate && !candidate.empty()) {
          link = candidate;
          break;
        }
      }
      if (link.empty()) link = candidate;
    } else {
      link = element.Text;
    }
    // Resolves the link as it now stands, even one kept from an earlier element. ResolveAddress
    // returns any address containing ":/" unchanged.
    if (!feedBase_.empty()) link = ResolveAddress(feedBase_, link);
  }

  void ReadEntryBase(const TXMLItemType& entry) {
    entryBase_ = feedBase_;
    const TXMLItemType* base = FindAttribute(entry, "xml:base");
    if (base == nullptr) return;
    entryBase_ = feedBase_.empty() ? base->Text : ResolveAddress(feedBase_, base->Text);
  }

  // Each call starts from an empty construct, so nothing from an earlier element leaks in; only
  // the parts of a multipart/alternative construct share one result.
  TextConstruct Construct(const TXMLItemType& element) const {
    TextConstruct construct;
    ReadTextConstruct(element, run_.FeedVersion, construct);
    return construct;
  }

  std::string EntryRelative(const std::string& address) const {
    return entryBase_.empty() ? address : ResolveAddress(entryBase_, address);
  }

  // Attributes are scanned until a known rel and an href have both been seen. rel="alternate"
  // replaces any earlier link, and rel="enclosure" goes to ChooseEnclosure. Any other rel, or
  // none, acts as a plain link and fills the item's link only while it is empty. A link without
  // attributes always replaces the link with its text.
  void ReadEntryLink(const TXMLItemType& element, TSiteRecord& item) const {
    if (!element.Attributes) {
      item.link = element.Text;
      return;
    }
    std::string candidate;
    enum class Rel { kNone, kAlternate, kEnclosure } rel = Rel::kNone;
    for (const auto& attribute : *element.Attributes) {
      if (NameIs(*attribute, "href")) candidate = attribute->Text;
      if (NameIs(*attribute, "rel")) {
        if (LowerEquals(attribute->Text, "alternate")) rel = Rel::kAlternate;
        if (LowerEquals(attribute->Text, "enclosure")) rel = Rel::kEnclosure;
      }
      if (rel != Rel::kNone && !candidate.empty()) break;
    }
    if (rel == Rel::kAlternate && !candidate.empty()) {
      item.link = candidate;
    } else if (rel == Rel::kEnclosure && !candidate.empty()) {
      ChooseEnclosure(item, candidate);
    } else if (rel == Rel::kNone && item.link.empty()) {
      item.link = candidate;
    }
  }

  // What an entry's children gave besides its record.
  struct EntryReading {
    TextConstruct summary;
    TextConstruct content;
    AtomDates dates;
    std::string id;
    std::string sourceAuthor;  // the author of the feed the entry was copied from
    OtherVocabularies media;   // Media RSS, as video sites write it into Atom entries
  };

  void ReadEntryChild(const TXMLItemType& element, TSiteRecord& item, EntryReading& reading) const {
    TextConstruct& summary = reading.summary;
    TextConstruct& content = reading.content;
    // The order of these tests matters. Dates, id and source are handled before ReadMediaElement,
    // and any element that ReadMediaElement accepts never reaches the Atom names below.
    if (reading.dates.Read(element)) return;
    if (NameIs(element, "id")) {
      // The id is used only as the last source of a title, in ParseEntry.
      reading.id = ElementText(element, true);
      return;
    }
    if (NameIs(element, "source")) {
      if (!element.Children) return;
      for (const auto& child : *element.Children) {
        // Only the first author inside source counts, and only its name.
        if (NameIs(*child, "author") && reading.sourceAuthor.empty()) reading.sourceAuthor = AuthorName(*child);
      }
      return;
    }
    if (ReadMediaElement(element, reading.media)) return;
    if (NameIs(element, "title")) {
      item.title = TextConstructTitle(Construct(element));
    } else if (NameIs(element, "summary") || NameIs(element, "content")) {
      TextConstruct& target = NameIs(element, "summary") ? summary : content;
      // A later summary or content replaces the earlier one of its kind, and item.xmlbase follows
      // whichever of the two came last. A construct without its own xml:base still gets the entry
      // base's folder plus "/" when the entry has a base.
      target = Construct(element);
      item.xmlbase = EntryRelative(target.base);
    } else if (NameIs(element, "link")) {
      ReadEntryLink(element, item);
    } else if (NameIs(element, "author") && element.Children) {
      for (const auto& child : *element.Children) {
        if (!NameIs(*child, "name")) continue;
        // Only the first name child is taken; a later author or dc:creator element replaces the
        // creator.
        item.creator = ElementText(*child, true);
        break;
      }
    } else if (NameIs(element, "dc:creator")) {
      item.creator = ElementText(element, true);
    } else if (NameIs(element, "category")) {
      if (const TXMLItemType* term = FindAttribute(element, "term")) item.category = term->Text;
    } else if (NameIs(element, "dc:subject")) {
      // As in the header, the last category with a term wins and dc:subject only fills an empty
      // category.
      if (item.category.empty()) item.category = ElementText(element, true);
    }
  }

  // Media RSS inside an entry fills only what Atom's own elements left empty.
  static void FillFromMedia(TSiteRecord& item, const OtherVocabularies& media, int supportTags) {
    if (item.title.empty()) item.title = media.title.value;
    if (item.enclose.empty()) {
      // Every media enclosure is offered to ChooseEnclosure, but only when Atom's own links gave
      // the item none.
      for (const std::string& candidate : media.enclosures) ChooseEnclosure(item, candidate);
    }
    // Descriptions come from media only when tags are supported at all and neither description
    // field was set. A thumbnail's markup goes before the media markup, so with empty media markup
    // the field holds the thumbnail alone.
    if (supportTags < 1 || !item.desc.empty() || !item.de_cd.empty()) return;
    item.desc = media.mediaText;
    item.de_cd = media.mediaMarkup;
    if (!media.thumbnail.empty()) item.de_cd = ThumbnailMarkup(media.thumbnail) + item.de_cd;
  }

  void ParseEntry(const TXMLItemType& entry) {
    TSiteRecord item;
    // Every item first gets the run's next undated date; a date element of the entry replaces it
    // below.
    item.modified = run_.NextUndatedDate();
    EntryReading reading;
    for (const auto& child : *entry.Children) ReadEntryChild(*child, item, reading);
    const TextConstruct& summary = reading.summary;
    const TextConstruct& content = reading.content;

    const int supportTags = run_.Settings.SupportTags;
    // Only a SupportTags above 1 keeps the content's markup, in en_cd.
    if (supportTags > 1) item.en_cd = content.markup;
    // With SupportTags of 0 or less, the resolved base is dropped and no description is set here.
    // Otherwise the content's text wins over the summary's, and the summary's markup fills de_cd
    // only when neither has text. With SupportTags 1, an entry holding only HTML content keeps an
    // empty description unless media fill it.
    if (supportTags < 1) {
      item.xmlbase.clear();
    } else {
      item.desc = !content.plain.empty() ? content.plain : summary.plain;
      if (item.desc.empty()) item.de_cd = summary.markup;
    }
    FillFromMedia(item, reading.media, supportTags);
    // An item without a link points to its enclosure, and either one is then resolved against the
    // entry base.
    if (item.link.empty()) item.link = item.enclose;
    if (!entryBase_.empty() && !item.link.empty()) item.link = ResolveAddress(entryBase_, item.link);
    if (const std::string* date = reading.dates.Chosen()) {
      item.pubdate = *date;
      item.modified = run_.ParseDate(*date, false);
      // The header keeps the latest entry date seen so far.
      if (item.modified > run_.Header.modified) run_.Header.modified = item.modified;
    }
    // An entry without an author of its own is written by the author of the feed it was
    // copied from, else by the feed's.
    if (item.creator.empty()) item.creator = reading.sourceAuthor;
    if (item.creator.empty()) item.creator = feedAuthor_;
    // An entry may carry only content or only a summary, in text or in markup, or nothing
    // but its link or id.
    const OtherVocabularies& media = reading.media;
    // When both the text fallback and the id fallback return false, the entry is dropped and never
    // reaches MergeItem.
    if (!ApplyTitleFallback(
            item, {content.plain, content.markup, summary.plain, summary.markup, media.mediaText, media.mediaMarkup}) &&
        !ApplyIdentityTitle(item, reading.id)) {
      return;
    }
    MergeItem(std::move(item), run_);
  }

  FeedRun& run_;
  // The root's xml:base as written; every entry base and feed link is resolved against it.
  std::string feedBase_;
  std::string entryBase_;
  // Filled once per document, before any entry is read.
  std::string feedAuthor_;
};

// The scheme and host of an absolute address ("http://host"), or none.
std::optional<std::string_view> SchemeAndHost(std::string_view base) {
  const size_t scheme = base.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  const size_t slash = base.find('/', scheme + 3);
  return slash == std::string_view::npos ? base : base.substr(0, slash);
}

// The folder of a base address: everything before its last "/" or "\". A base that is a
// bare host ("http://host") is its own folder.
std::string_view BaseFolder(std::string_view base) {
  if (const auto host = SchemeAndHost(base); host && host->size() == base.size()) return base;
  const size_t separator = text::FindLastOfJ(base, "/\\");
  // A base with no separator has an empty folder, so ResolveAddress returns the address behind a
  // leading "/" or unchanged.
  return separator == std::string_view::npos ? std::string_view() : base.substr(0, separator);
}

// The mode and type rules of the raw-markup test, for an element known to be a text
// construct.
bool ConstructHoldsMarkup(const TXMLItemType& element, int64_t feedVersion) {
  if (!element.Attributes) return false;
  const TXMLItemType* mode = nullptr;
  const TXMLItemType* type = nullptr;
  for (const auto& attribute : *element.Attributes) {
    // Only the first mode attribute and the first type attribute are looked at.
    if (mode == nullptr && NameIs(*attribute, "mode")) mode = attribute.get();
    if (type == nullptr && NameIs(*attribute, "type")) type = attribute.get();
    if (mode != nullptr && type != nullptr) break;
  }
  // A non-empty mode decides alone: "xml" means markup, and anything else, such as "escaped", does
  // not, whatever the type says.
  if (mode != nullptr && !mode->Text.empty()) return LowerEquals(mode->Text, "xml");
  if (type == nullptr) return false;
  return IsMarkupType(type->Text) || (LowerEquals(type->Text, "text/html") && feedVersion == kAtom02Version);
}

// The elements that hold a feed's or an item's text, in every vocabulary the readers know.
constexpr std::string_view kTextElements[] = {
    "title",        "description",    "summary",           "subtitle",       "tagline",         "content",
    "dc:title",     "dc:description", "content:encoded",   "atom:title",     "atom:summary",    "atom:subtitle",
    "atom:content", "media:title",    "media:description", "itunes:summary", "itunes:subtitle",
};

}  // namespace

bool AtomRawMarkupTest(const TXMLItemType& element, int64_t feedVersion) {
  // Testing for attributes first avoids the four name comparisons for the many elements that have
  // none.
  if (!element.Attributes) return false;
  if (!NameIs(element, "content") && !NameIs(element, "tagline") && !NameIs(element, "summary") &&
      !NameIs(element, "title")) {
    return false;
  }
  return ConstructHoldsMarkup(element, feedVersion);
}

bool EmbeddedAtomRawMarkupTest(const TXMLItemType& element) {
  if (!element.Attributes) return false;
  if (!NameIs(element, "atom:content") && !NameIs(element, "atom:summary") && !NameIs(element, "atom:title") &&
      !NameIs(element, "atom:subtitle")) {
    return false;
  }
  return ConstructHoldsMarkup(element, 0);
}

bool FeedTextHoldsMarkup(const TXMLItemType& element) {
  bool textElement = false;
  for (const std::string_view name : kTextElements) {
    if (NameIs(element, name)) {
      textElement = true;
      break;
    }
  }
  if (!textElement) return false;
  const TXMLItemType* type = FindAttribute(element, "type");
  // A listed element without a type attribute counts as markup. Only multipart/alternative is
  // excluded, so that its alternatives are walked as children.
  return type == nullptr || !LowerEquals(type->Text, "multipart/alternative");
}

RawMarkupTest FeedRawMarkupTest(bool atomDocument, int64_t feedVersion) {
  if (atomDocument) {
    // The lambda captures feedVersion by value, so the test stays usable after the caller's
    // variable is gone.
    return [feedVersion](const TXMLItemType& element) { return AtomRawMarkupTest(element, feedVersion); };
  }
  return EmbeddedAtomRawMarkupTest;
}

std::string TextConstructTitle(const TextConstruct& construct) {
  // Text is preferred even when markup is present; when both are empty the title is empty.
  if (!construct.plain.empty()) {
    return text::TrimRightJ(text::RemoveBreaks(text::HtmlUnescape(construct.plain, true)));
  }
  if (construct.markup.empty()) return {};
  // Tags are stripped before entities are decoded, so an escaped "&lt;b&gt;" in the markup
  // survives as the text "<b>".
  return text::TrimRightJ(text::RemoveBreaks(text::HtmlUnescape(text::StripTags(construct.markup, true), true)));
}

void ReadTextConstruct(const TXMLItemType& element, int64_t feedVersion, TextConstruct& out) {
  // Without attributes, both readings are taken: the text into plain and the CDATA into markup.
  if (!element.Attributes) {
    out.plain = text::HtmlUnescape(element.Text, false);
    out.markup = element.CData;
    return;
  }
  std::string mode;
  std::string type;
  // For each kind, the last matching attribute wins. base is overwritten by each element read,
  // including the parts of a multipart construct.
  for (const auto& attribute : *element.Attributes) {
    if (NameIs(*attribute, "mode")) mode = attribute->Text;
    if (NameIs(*attribute, "type")) type = attribute->Text;
    if (NameIs(*attribute, "xml:base")) out.base = attribute->Text;
  }
  // mode is checked before type, so mode="escaped" with type="text/plain" yields markup, not text.
  // Escaped mode prefers the CDATA and otherwise decodes the text.
  if (LowerEquals(mode, "escaped")) {
    out.markup = !element.CData.empty() ? element.CData : text::HtmlUnescape(element.Text, false);
  } else if (LowerEquals(mode, "xml")) {
    out.markup = element.CData;
  } else if (LowerEquals(type, "multipart/alternative")) {
    if (!element.Children) return;
    for (const auto& child : *element.Children) ReadTextConstruct(*child, feedVersion, out);
  } else if (LowerEquals(type, "text/plain") || LowerEquals(type, "text")) {
    out.plain = text::HtmlUnescape(element.Text, false);
  } else if (LowerEquals(type, "text/html") && feedVersion == kAtom02Version) {
    out.markup = element.CData;
  } else if (IsMarkupType(type)) {
    if (out.plain.empty()) out.plain = text::HtmlUnescape(element.Text, false);
    // Markup types fill only empty fields, so in a multipart construct the first such part keeps
    // its readings.
    if (out.markup.empty()) out.markup = text::HtmlUnescape(element.CData, false);
  }
}

std::string ResolveAddress(std::string_view base, std::string_view address) {
  if (address.find(":/") != std::string_view::npos) return std::string(address);
  if (address.starts_with("//")) {
    const size_t scheme = base.find("://");
    // The cut at scheme + 1 keeps the colon and drops the base's own "//host".
    if (scheme != std::string_view::npos) return std::string(base.substr(0, scheme + 1)).append(address);
  }
  if (address.starts_with("/")) {
    // A base with ":/" but not "://" has no host and falls to its folder, as does a base without a
    // scheme: base "dir/f" and "/x" give "dir/x".
    if (base.find(":/") != std::string_view::npos) {
      if (const auto host = SchemeAndHost(base)) return std::string(*host).append(address);
    }
    return std::string(BaseFolder(base)).append(address);
  }
  return std::string(BaseFolder(base)).append("/").append(address);
}

void ParseAtomDocument(const TXMLList& topLevel, FeedRun& run) {
  // Only the first top-level node is looked at, and it must be a feed element; anything else
  // leaves the run untouched.
  if (topLevel.empty() || !NameIs(*topLevel.front(), "feed")) return;
  AtomReader(run).Read(*topLevel.front());
}

}  // namespace formats
