// SPDX-License-Identifier: MIT
#include "formats/feeds/ParsedFeed.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "formats/DocumentText.h"
#include "formats/feeds/AtomParser.h"
#include "formats/feeds/BloglinesRepair.h"
#include "formats/feeds/FeedResult.h"
#include "formats/feeds/FeedRun.h"
#include "formats/feeds/JsonFeedParser.h"
#include "formats/feeds/private/RssParser.h"
#include "formats/xml/XmlListBuilder.h"
#include "formats/xml/XmlLoader.h"
#include "platform/JsonDocument.h"
#include "store/BloglinesAddress.h"

namespace formats {
namespace {

using store::TSiteRecord;

enum class DocumentKind { kRss, kAtom, kOpml, kUnknown };

DocumentKind KindOf(const TXMLItemType& root) {
  if (NameIs(root, "rss") || NameIs(root, "rdf:rdf")) return DocumentKind::kRss;
  if (NameIs(root, "feed")) return DocumentKind::kAtom;
  if (NameIs(root, "opml")) return DocumentKind::kOpml;
  return DocumentKind::kUnknown;
}

// The version an Atom root declares before its records are built, so that the raw-markup
// test knows an Atom 0.2 document; 0 without the attribute.
int64_t DeclaredAtomVersion(const platform::XmlNode& root) {
  for (const platform::XmlAttribute& attribute : root.Attributes()) {
    if (LowerEquals(attribute.name, "version")) return ParseFeedVersion(attribute.value);
  }
  return 0;
}

// The report of a JSON document that did not load, in the form the error log shows.
TParseError JsonParseReport(const platform::JsonParseError& error) {
  TParseError report;
  report.ErrorCode = error.code;
  report.Line = error.line;
  report.LinePos = error.column;
  report.FilePos = error.filePos;
  report.Reason = DocumentText(error.reason);
  report.SrcText = DocumentText(error.srcText);
  return report;
}

ParsedFeed Failed(FeedResult failure, const TParseError& report) {
  ParsedFeed parsed;
  parsed.Failure = failure;
  parsed.ParseError = report;
  return parsed;
}

// Runs a reader over the whole document, taking every item it hands on.
ParsedFeed Read(const FeedReading& reading, int64_t feedVersion, const TParseError& report,
                const std::function<void(FeedRun&)>& parse) {
  ParsedFeed parsed;
  parsed.DocumentKind = ParsedFeed::Kind::kFeed;
  parsed.ParseError = report;
  FeedRun run(reading.Settings, parsed);
  run.LocalZone = reading.LocalZone;
  run.Now = reading.Now;
  run.FeedVersion = feedVersion;
  // As the merge starts its runs: the header is dated just before the moment of reading,
  // as the first of the document's undated dates.
  run.Undated.Reset(run.Now);
  run.Header.modified = run.NextUndatedDate();
  parse(run);
  parsed.FeedVersion = run.FeedVersion;
  parsed.Header = std::move(run.Header);
  return parsed;
}

// A JSON Feed; none when the document is no JSON Feed and goes on to the XML reader.
std::optional<ParsedFeed> ReadJsonFeed(const std::string& bytes, const FeedReading& reading) {
  platform::JsonLoadResult load = platform::ParseJson(bytes);
  if (!load.document) {
    // As with XML, control bytes that no document may hold are blanked and the document
    // read once more; a failure reports the first attempt, where the document went wrong.
    std::string repaired = bytes;
    if (RepairControlBytes(repaired)) {
      platform::JsonLoadResult second = platform::ParseJson(repaired);
      if (second.document) load.document = std::move(second.document);
    }
  }
  if (!load.document) {
    // Bytes that are no JSON Feed at all go on to the XML reader and fail there as any
    // other document does; a broken JSON Feed is reported by the JSON reader.
    if (!MeantAsJsonFeed(bytes)) return std::nullopt;
    return Failed(FeedResult::kBadXml, JsonParseReport(load.error));
  }
  const std::optional<int64_t> version = JsonFeedVersion(*load.document);
  if (!version) return std::nullopt;
  const platform::JsonValue& document = *load.document;
  return Read(reading, *version, TParseError{}, [&document](FeedRun& run) { ParseJsonFeedDocument(document, run); });
}

}  // namespace

void ParsedFeed::Take(TSiteRecord item, TSiteRecord& header, const EarlierIdentity& earlier) {
  if (!earlier.title.empty()) earlier_.emplace_back(Items.size(), earlier);
  // The header apart from its date: compared with the date set aside for a moment.
  bool sameHeader = false;
  if (!headerSteps_.empty()) {
    const double date = header.modified;
    header.modified = headerSteps_.back().second.modified;
    sameHeader = headerSteps_.back().second == header;
    header.modified = date;
  }
  if (!sameHeader) headerSteps_.emplace_back(Items.size(), header);
  headerDates_.push_back(header.modified);
  Items.push_back(std::move(item));
}

const EarlierIdentity& ParsedFeed::EarlierAt(size_t index) const {
  static const EarlierIdentity kNone;
  const auto found = std::lower_bound(earlier_.begin(), earlier_.end(), index,
                                      [](const auto& taken, size_t wanted) { return taken.first < wanted; });
  return found != earlier_.end() && found->first == index ? found->second : kNone;
}

const TSiteRecord& ParsedFeed::HeaderAt(size_t index) const {
  // The last step taken at or before the item.
  auto step = std::upper_bound(headerSteps_.begin(), headerSteps_.end(), index,
                               [](size_t wanted, const auto& taken) { return wanted < taken.first; });
  return std::prev(step)->second;
}

ParsedFeed ReadFeedDocument(std::string document, const FeedReading& reading) {
  // A JSON Feed is told by its first byte; an XML document can never begin like a JSON
  // object, so the XML path only pays for a look at its first bytes.
  if (platform::StartsLikeJsonObject(document)) {
    if (std::optional<ParsedFeed> json = ReadJsonFeed(document, reading)) return std::move(*json);
  }
  XmlContext xml;
  XmlLoad load = LoadXmlDocumentRepaired(xml, document, XmlRepairs::kControlBytesAndMarkup);
  if (!load && store::IsBloglinesAddress(reading.Address, reading.Settings) &&
      RepairBloglinesDocument(document, reading.Address, reading.Settings)) {
    load = LoadXmlDocument(xml, document);
  }
  if (!load) return Failed(FeedResult::kBadXml, xml.ParseError);
  const platform::XmlNode root = load.Document->Root();
  if (!root) return Failed(FeedResult::kBadXml, xml.ParseError);

  const bool atomRoot = LowerEquals(ElementName(root, root), "feed");
  const int64_t feedVersion = atomRoot ? DeclaredAtomVersion(root) : kNoFeedVersion;
  TXMLList list = BuildXmlList(*load.Document, FeedRawMarkupTest(atomRoot, feedVersion), FeedTextHoldsMarkup);
  // The records hold everything from here on; the parser's tree and the bytes can go.
  load.Document.reset();
  document = std::string();
  if (list.empty()) return Failed(FeedResult::kBadXml, xml.ParseError);

  const DocumentKind kind = KindOf(*list.front());
  if (kind == DocumentKind::kUnknown) return Failed(FeedResult::kNotAFeed, xml.ParseError);
  if (kind == DocumentKind::kOpml) {
    ParsedFeed parsed;
    parsed.DocumentKind = ParsedFeed::Kind::kOpml;
    parsed.ParseError = xml.ParseError;
    parsed.Opml = std::make_shared<const TXMLList>(std::move(list));
    return parsed;
  }
  const bool atom = kind == DocumentKind::kAtom;
  ParsedFeed parsed = Read(reading, feedVersion, xml.ParseError, [&list, atom](FeedRun& run) {
    if (atom) {
      ParseAtomDocument(list, run);
    } else {
      ParseRssDocument(list, run);
    }
  });
  parsed.Repaired = xml.Repaired;
  parsed.RepairReport = xml.RepairReport;
  return parsed;
}

}  // namespace formats
