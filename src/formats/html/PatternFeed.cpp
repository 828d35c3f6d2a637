// SPDX-License-Identifier: MIT
#include "formats/html/PatternFeed.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "formats/feeds/AtomParser.h"
#include "formats/html/private/TextLines.h"
#include "platform/CodePage.h"
#include "platform/Regex.h"
#include "text/Convert.h"
#include "text/Cut.h"
#include "text/Html.h"
#include "text/XmlText.h"

namespace formats {
namespace {

// Turns an HTML page into an RSS 2.0 feed with a pattern. ReadPlaceholders rewrites each "({name}"
// placeholder into a named group and records its edits. ExtractWithPattern compiles the UTF-8
// conversion of that pattern, runs it over the page converted to UTF-8, and keeps one item per
// match through ItemOf. BuildFeedFromPattern writes those items as XML. When compiling fails,
// Cp932Offset and WrittenPosition carry the engine's UTF-8 byte offset back through the code page
// 932 pattern and its edits to a character of the pattern as written.
struct FieldName {
  std::string_view name;
  PatternField field;
};

// Names are compared after ReadPlaceholders lowers their letters, so "Title" or "TITLE" also names
// kTitle.
constexpr FieldName kFieldNames[] = {
    {"y", PatternField::kYear},
    {"m", PatternField::kMonth},
    {"d", PatternField::kDay},
    {"h", PatternField::kHour},
    {"n", PatternField::kMinute},
    {"s", PatternField::kSecond},
    {"title", PatternField::kTitle},
    {"link", PatternField::kLink},
    {"creator", PatternField::kCreator},
    {"category", PatternField::kCategory},
    {"description", PatternField::kDescription},
};

// Patterns are written for an engine whose plain quantifiers match as little as possible
// and whose "." matches line breaks; they run character by character, so a pattern never
// matches half of a Japanese character.
constexpr platform::RegexOptions kPatternOptions{.dotAll = true, .ungreedy = true, .utf = true};

// The page's title: upper-case or lower-case tags, the text without the blanks inside.
constexpr std::string_view kTitleExpression =
    "<TITLE>[\\s\\n]*(.*)[\\s\\n]*<\\/TITLE>|<title>[\\s\\n]*(.*)[\\s\\n]*<\\/title>";

// Searches the table in order; none for a name it lacks, and ReadPlaceholders then leaves that
// placeholder a plain group.
std::optional<PatternField> FieldNamed(std::string_view name) {
  for (const FieldName& entry : kFieldNames) {
    if (entry.name == name) return entry.field;
  }
  return std::nullopt;
}

std::string ToUtf8(std::string_view sjis) {
  return platform::Cp932ToUtf8(sjis, platform::CharRefs::kKeep);
}

// One line of text: no line breaks or TABs, no blanks at the ends.
std::string OneLine(std::string_view utf8) {
  // The field is converted to code page 932 first, and its breaks and end blanks are then removed
  // in that code page.
  return text::TrimJ(text::RemoveBreaks(text::Utf8ToSjis(utf8)));
}

std::string PageTitle(const std::string& subject, const std::string& address) {
  // Compiled on every call. When it does not compile or does not match, the address stands as the
  // title.
  const std::optional<platform::Regex> expression = platform::Regex::Compile(kTitleExpression, kPatternOptions);
  platform::RegexMatch match;
  if (expression && expression->Match(subject, 0, match) == platform::RegexResult::kMatch) {
    // Group 1 is the upper-case alternative and group 2 the lower-case one; the first that is not
    // empty wins. A title of blanks alone counts as none, and a tag in mixed case such as
    // "<Title>" matches neither.
    for (const int group : {1, 2}) {
      std::string title = OneLine(match.Group(group));
      if (!title.empty()) return title;
    }
  }
  return address;
}

// The groups of the fields, numbered as the engine numbers them; 0 for a field the
// pattern does not name.
struct FieldGroups {
  int title = 0;
  int link = 0;
  int creator = 0;
  int category = 0;
  int description = 0;
};

FieldGroups NumberFields(const PatternFields& fields, const platform::Regex& regex) {
  const auto number = [&](PatternField field) {
    const std::string name = fields.GroupOf(field);
    // Any negative number from GroupNumber is clamped to 0, the same as a field the pattern does
    // not name.
    return name.empty() ? 0 : std::max(regex.GroupNumber(name), 0);
  };
  return {number(PatternField::kTitle), number(PatternField::kLink), number(PatternField::kCreator),
          number(PatternField::kCategory), number(PatternField::kDescription)};
}

// The item of one match, or nothing when the match has neither title nor description
// or its link is excepted.
std::optional<PatternItem> ItemOf(const platform::RegexMatch& match, const FieldGroups& groups,
                                  const std::string& address, const HtmlExceptionList& exceptions) {
  // Group 0 would be the whole match, so 0 must give an empty field rather than Group(0).
  const auto field = [&](int group) { return group > 0 ? match.Group(group) : std::string_view(); };
  PatternItem item;
  item.title = OneLine(field(groups.title));
  item.creator = OneLine(field(groups.creator));
  item.category = OneLine(field(groups.category));
  // Unlike the other fields, the description keeps its line breaks and is only trimmed.
  item.description = text::TrimJ(text::Utf8ToSjis(field(groups.description)));
  item.link = OneLine(field(groups.link));
  // The link is resolved before the exception test, so exceptions are checked against the resolved
  // link.
  if (!item.link.empty()) item.link = ResolveAddress(address, item.link);
  // A match with a link but a blank title and description gives no item.
  if (item.title.empty() && item.description.empty()) return std::nullopt;
  if (!item.link.empty() && exceptions.ExcludesLink(item.link)) return std::nullopt;
  return item;
}

std::string ItemXml(const PatternItem& value) {
  // The title element is always written, even when empty; the other elements are left out when
  // their text is empty.
  std::string item = "<item><title>" + text::XmlEscape(value.title, false) + "</title>";
  const auto element = [&item](std::string_view name, const std::string& text) {
    if (text.empty()) return;
    item.append("<").append(name).append(">").append(text::XmlEscape(text, false));
    item.append("</").append(name).append(">");
  };
  element("link", value.link);
  element("dc:creator", value.creator);
  element("category", value.category);
  element("description", value.description);
  return item + "</item>";
}

// The byte offset in code page 932 text of the character at UTF-8 byte `utf8Offset` of its
// conversion.
size_t Cp932Offset(std::string_view cp932, size_t utf8Offset) {
  // Counts the characters before utf8Offset by counting UTF-8 bytes that are not continuation
  // bytes, then steps over as many code page 932 characters. Example: "aあb" is 1+3+1 bytes in
  // UTF-8 and 1+2+1 in code page 932. Offset 4 covers two characters, 'a' and the first byte of
  // "あ", so the result is 3, at "b".
  const std::string utf8 = ToUtf8(cp932);
  size_t characters = 0;
  for (size_t i = 0; i < std::min(utf8Offset, utf8.size()); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++characters;
  }
  size_t at = 0;
  for (; characters > 0 && at < cp932.size(); --characters)
    at += platform::IsLeadByte(static_cast<unsigned char>(cp932[at])) ? 2 : 1;
  return std::min(at, cp932.size());
}

// The character position in the pattern as written of byte `at` of the engine's pattern.
size_t WrittenPosition(const std::string& written, const PatternFields& fields, size_t at) {
  // Undoes the edits before `at` in order. Example: written "({title}x" becomes
  // "(?<PloverField1>x" with the edit at 1, inserted 15, removed 7. Engine byte 16, the "x", maps
  // to 16-15+7 = 8. A byte inside the inserted text maps to where "{title}" began.
  size_t byte = at;
  for (const PatternFields::Edit& edit : fields.Edits) {
    if (edit.at >= at) break;
    if (at < edit.at + edit.inserted) {  // inside a group name the pattern never had
      byte = byte - (at - edit.at);
      break;
    }
    byte = byte - edit.inserted + edit.removed;
  }
  byte = std::min(byte, written.size());
  size_t characters = 0;
  // Counts characters by stepping two bytes at a lead byte and one byte otherwise.
  for (size_t i = 0; i < byte; i += platform::IsLeadByte(static_cast<unsigned char>(written[i])) ? 2 : 1) ++characters;
  return characters;
}

}  // namespace

std::string PatternFields::GroupOf(PatternField field) const {
  for (const auto& [named, group] : Groups) {
    if (named == field) return group;
  }
  return {};
}

PatternFields ReadPlaceholders(std::string_view pattern) {
  PatternFields fields;
  size_t pos = 0;
  int placeholders = 0;
  while (pos < pattern.size()) {
    // Without "({" or a closing "}", the loop stops and the rest is copied unchanged after it.
    const size_t open = text::FindJ(pattern, "({", pos);
    if (open == std::string_view::npos) break;
    const size_t close = text::FindJ(pattern, "}", open + 2);
    if (close == std::string_view::npos) break;
    // Copies the text up to and including the "(", so the placeholder's "{name}" is always
    // dropped, even for a name no field has.
    fields.Pattern.append(pattern.substr(pos, open + 1 - pos));
    const std::string name = LowerSingleByteLetters(pattern.substr(open + 2, close - open - 2));
    if (const std::optional<PatternField> field = FieldNamed(name)) {
      // Groups are numbered by the known placeholders only: "({x}" then "({title}" gives
      // PloverField1.
      std::string group = "PloverField" + std::to_string(++placeholders);
      // The edit sits just after the "(" in Pattern. The inserted text is "?<" + group + ">",
      // which is the group's length plus 3, and it replaces the written "{name}".
      fields.Edits.push_back({fields.Pattern.size(), group.size() + 3, close + 1 - (open + 1)});
      fields.Pattern += "?<" + group + ">";
      // With a repeated name, the earlier group stays in the pattern but loses its field, so the
      // later placeholder fills it.
      std::erase_if(fields.Groups, [&](const auto& entry) { return entry.first == *field; });
      fields.Groups.emplace_back(*field, std::move(group));
    }
    pos = close + 1;
  }
  fields.Pattern.append(pattern.substr(std::min(pos, pattern.size())));
  return fields;
}

PatternExtraction ExtractWithPattern(const std::string& address, const std::string& pattern,
                                     const std::string& document, const HtmlExceptionList& exceptions) {
  using Outcome = PatternExtraction::Outcome;
  PatternExtraction extraction;
  const PatternFields fields = ReadPlaceholders(pattern);
  // Checked before compiling, so a pattern naming neither field gives kNoFields even if it would
  // not compile.
  if (fields.GroupOf(PatternField::kTitle).empty() && fields.GroupOf(PatternField::kDescription).empty()) {
    extraction.outcome = Outcome::kNoFields;
    return extraction;
  }
  size_t errorOffset = 0;
  const std::optional<platform::Regex> regex =
      platform::Regex::Compile(ToUtf8(fields.Pattern), kPatternOptions, &extraction.error, {}, &errorOffset);
  if (!regex) {
    extraction.outcome = Outcome::kBadPattern;
    // The offset is reported through errorPosition, so the engine's " at offset" tail is cut off.
    // Without that tail, rfind gives npos and the message is kept whole.
    extraction.error = extraction.error.substr(0, extraction.error.rfind(" at offset "));
    extraction.errorPosition = WrittenPosition(pattern, fields, Cp932Offset(fields.Pattern, errorOffset));
    return extraction;
  }
  // Compiling may have written a message while still succeeding; a kMatched result must carry no
  // error.
  extraction.error.clear();
  const FieldGroups groups = NumberFields(fields, *regex);

  // The page's lines end in CR LF whatever they ended in, and it is matched as text.
  const std::string subject = ToUtf8(text::ConvertHtmlPage(JoinLines(SplitLines(document))));
  extraction.pageTitle = PageTitle(subject, address);
  platform::RegexMatch match;
  platform::RegexResult result = regex->Match(subject, 0, match);
  // The outcome stays kNoMatch from its default, but pageTitle has already been filled in.
  if (result == platform::RegexResult::kNoMatch) return extraction;
  // Every match counts, so kMatched may come with no items when each match was empty or excepted.
  while (result == platform::RegexResult::kMatch) {
    if (std::optional<PatternItem> item = ItemOf(match, groups, address, exceptions)) {
      extraction.items.push_back(std::move(*item));
    }
    result = regex->MatchNext(match);
  }
  // Items found before the engine failed stay in `items`, but the outcome still reports the
  // failure.
  if (result == platform::RegexResult::kError) {
    extraction.outcome = Outcome::kSearchFailed;
    extraction.error = match.Error();
    return extraction;
  }
  extraction.outcome = Outcome::kMatched;
  return extraction;
}

bool BuildFeedFromPattern(const std::string& address, const std::string& pattern, std::string& document,
                          const HtmlExceptionList& exceptions) {
  const PatternExtraction extraction = ExtractWithPattern(address, pattern, document, exceptions);
  // No match leaves the page unchanged but counts as success; kNoFields, kBadPattern and
  // kSearchFailed give false.
  switch (extraction.outcome) {
    case PatternExtraction::Outcome::kNoMatch:
      return true;
    case PatternExtraction::Outcome::kMatched:
      break;
    default:
      return false;
  }
  // The channel title and address are escaped here, and each item's fields are escaped by ItemXml.
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>"
      "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xml:lang=\"ja\"><channel><title>" +
      text::XmlEscape(extraction.pageTitle, false) + "</title><link>" + text::XmlEscape(address, false) + "</link>";
  for (const PatternItem& item : extraction.items) feed += ItemXml(item);
  document = std::move(feed) + "</channel></rss>";
  return true;
}

}  // namespace formats
