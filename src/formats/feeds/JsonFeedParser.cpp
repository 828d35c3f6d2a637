// SPDX-License-Identifier: MIT
#include "formats/feeds/JsonFeedParser.h"

#include <string>

#include "formats/DocumentText.h"
#include "formats/feeds/FeedFields.h"
#include "formats/feeds/ItemMerge.h"
#include "text/Cut.h"
#include "text/Html.h"

namespace formats {
namespace {

using platform::JsonKind;
using platform::JsonValue;
using store::TSiteRecord;

// The first JSON Feeds named their version with "http:"; readers took both.
constexpr std::string_view kEarlyVersionPrefix = "http://jsonfeed.org/version/";

// Several authors or tags in the one field a record has for them.
constexpr std::string_view kListSeparator = ", ";

// A member's text in the program's code page, empty when the member is no text.
std::string Text(const JsonValue& object, std::string_view name) {
  return DocumentText(object.MemberString(name));
}

// A text read the way the feed readers read an element's value: entities decoded, markup
// stripped, line breaks gone.
std::string Plain(const JsonValue& object, std::string_view name) {
  return ValueText(Text(object, name), true);
}

// A text construct's plain text, as an Atom entry's text content reads.
std::string PlainConstruct(const JsonValue& object, std::string_view name) {
  return text::HtmlUnescape(Text(object, name), false);
}

void Append(std::string& list, const std::string& entry) {
  if (entry.empty()) return;
  if (!list.empty()) list += kListSeparator;
  list += entry;
}

// The names of the authors: JSON Feed 1.1's "authors" list, or else 1.0's one "author".
std::string Authors(const JsonValue& object) {
  std::string names;
  if (const JsonValue* authors = object.Member("authors"); authors != nullptr && authors->Is(JsonKind::kArray)) {
    for (const JsonValue& author : authors->Elements()) Append(names, text::TrimJ(Plain(author, "name")));
  }
  if (!names.empty()) return names;
  if (const JsonValue* author = object.Member("author")) return text::TrimJ(Plain(*author, "name"));
  return {};
}

std::string Tags(const JsonValue& item) {
  std::string tags;
  const JsonValue* list = item.Member("tags");
  if (list == nullptr || !list->Is(JsonKind::kArray)) return tags;
  for (const JsonValue& tag : list->Elements()) {
    if (tag.Is(JsonKind::kString)) Append(tags, text::TrimJ(ValueText(DocumentText(tag.Text()), true)));
  }
  return tags;
}

std::string FirstAttachment(const JsonValue& item) {
  const JsonValue* attachments = item.Member("attachments");
  if (attachments == nullptr || !attachments->Is(JsonKind::kArray)) return {};
  for (const JsonValue& attachment : attachments->Elements()) {
    std::string url = Plain(attachment, "url");
    if (!url.empty()) return url;
  }
  return {};
}

// The item's id as text; empty when it has none or it is no text.
std::string ItemId(const JsonValue& item) {
  const JsonValue* id = item.Member("id");
  if (id == nullptr || !id->Is(JsonKind::kString)) return {};
  return ValueText(DocumentText(id->Text()), true);
}

// The item's address: its url, or else the page it points at elsewhere, or else its id
// when that is a web address (as the format recommends ids to be). Another id (a "tag:"
// name, a number) is no address to open.
std::string ItemLink(const JsonValue& item) {
  std::string link = Plain(item, "url");
  if (link.empty()) link = Plain(item, "external_url");
  if (!link.empty()) return link;
  std::string address = ItemId(item);
  return IsWebAddress(address) ? address : std::string();
}

void ParseItem(const JsonValue& element, FeedRun& run) {
  TSiteRecord item;
  item.modified = run.NextUndatedDate();
  item.title = text::TrimRightJ(Plain(element, "title"));
  item.link = ItemLink(element);
  item.creator = Authors(element);
  item.category = Tags(element);
  item.enclose = FirstAttachment(element);
  if (item.link.empty()) item.link = item.enclose;

  const std::string contentMarkup = Text(element, "content_html");
  const std::string contentText = PlainConstruct(element, "content_text");
  const std::string summary = PlainConstruct(element, "summary");
  const int supportTags = run.Settings.SupportTags;
  if (supportTags > 1) item.en_cd = contentMarkup;
  if (supportTags >= 1) item.desc = !contentText.empty() ? contentText : summary;

  std::string date = Text(element, "date_published");
  if (date.empty()) date = Text(element, "date_modified");
  if (!date.empty()) {
    item.pubdate = date;
    item.modified = run.ParseDate(date, false);
    // The channel is as new as its newest item.
    if (item.modified > run.Header.modified) run.Header.modified = item.modified;
  }
  // An item may carry only its content or only its summary, in text or in markup, or
  // nothing but its address or id.
  if (!ApplyTitleFallback(item, {contentText, contentMarkup, summary}) && !ApplyIdentityTitle(item, ItemId(element))) {
    return;
  }
  MergeItem(std::move(item), run);
}

void ReadHeader(const JsonValue& feed, TSiteRecord& header) {
  header.title = text::TrimRightJ(Plain(feed, "title"));
  header.link = Plain(feed, "home_page_url");
  header.desc = Text(feed, "description");
  header.creator = Authors(feed);
}

}  // namespace

std::optional<int64_t> JsonFeedVersion(const JsonValue& document) {
  std::string_view version = document.MemberString("version");
  if (version.starts_with(kJsonFeedVersionPrefix)) {
    version.remove_prefix(kJsonFeedVersionPrefix.size());
  } else if (version.starts_with(kEarlyVersionPrefix)) {
    version.remove_prefix(kEarlyVersionPrefix.size());
  } else {
    return std::nullopt;
  }
  const int64_t number = ParseFeedVersion(version);
  return number > 0 ? number : 0;
}

bool MeantAsJsonFeed(std::string_view bytes) {
  if (!platform::StartsLikeJsonObject(bytes)) return false;
  // The address may be written with its slashes escaped ("https:\/\/jsonfeed.org\/"), as
  // some writers of JSON do. The bytes are those of a JSON document, which is UTF-8.
  for (std::string_view spelling : {"jsonfeed.org/version/", "jsonfeed.org\\/version\\/"}) {
    if (bytes.find(spelling) != std::string_view::npos) return true;
  }
  return false;
}

void ParseJsonFeedDocument(const JsonValue& document, FeedRun& run) {
  const std::optional<int64_t> version = JsonFeedVersion(document);
  if (!version) return;
  run.FeedVersion = *version;
  ReadHeader(document, run.Header);
  const JsonValue* items = document.Member("items");
  if (items == nullptr || !items->Is(JsonKind::kArray)) return;
  for (const JsonValue& item : items->Elements()) {
    if (run.Stop) return;
    if (item.Is(JsonKind::kObject)) ParseItem(item, run);
  }
}

}  // namespace formats
