// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/feeds/FeedRun.h"
#include "formats/xml/TXMLList.h"
#include "formats/xml/XmlListBuilder.h"

namespace formats {

// Whether an element of an Atom document keeps its content as markup when the document's
// records are built: a content, tagline, summary or title element whose mode is "xml", or
// whose type is XHTML or HTML ("text/html" only in Atom 0.2 documents, `feedVersion`).
bool AtomRawMarkupTest(const TXMLItemType& element, int64_t feedVersion);

// Whether an Atom text construct written inside another format (atom:title, atom:summary,
// atom:subtitle, atom:content) keeps its content as markup: by the same mode and type
// rules as in an Atom 1.0 document.
bool EmbeddedAtomRawMarkupTest(const TXMLItemType& element);

// Whether an element that holds a feed's or an item's text (a title, a description, a
// summary, a content, in any of the vocabularies the readers know) keeps its content as
// markup when it holds child elements: "Example <b>Atom</b>" written without escaping
// keeps its text in order, a description whose only child is a <p> keeps the paragraph.
// An Atom 0.3 content of type multipart/alternative holds its alternatives and is walked.
bool FeedTextHoldsMarkup(const TXMLItemType& element);

// The raw-markup test of a feed document's records: AtomRawMarkupTest in an Atom document
// (`atomDocument`, of version `feedVersion`), EmbeddedAtomRawMarkupTest in any other.
RawMarkupTest FeedRawMarkupTest(bool atomDocument, int64_t feedVersion);

// The three readings of an Atom text construct (title, summary, content, tagline).
struct TextConstruct {
  std::string plain;   // text
  std::string markup;  // HTML or XHTML text
  std::string base;    // the element's own xml:base
};

// Reads a text construct into `out`; values already in `out` stay where the rules only
// fill empty ones (the parts of a multipart/alternative construct share one result).
void ReadTextConstruct(const TXMLItemType& element, int64_t feedVersion, TextConstruct& out);

// The title a text construct gives: its text, or else its markup without tags, entities
// decoded, line breaks removed, right-trimmed.
std::string TextConstructTitle(const TextConstruct& construct);

// An address made absolute against a base: an address with a scheme stays, "/path" takes
// the base's scheme and host, "//host/path" its scheme, anything else the base's folder.
// No "." or ".." segments are resolved.
std::string ResolveAddress(std::string_view base, std::string_view address);

// Reads an Atom 0.3 or 1.0 document (root "feed"): sets run.FeedVersion (0, or the root's
// version), fills run.Header and hands every titled entry to MergeItem until run.Stop is
// set. Relative links are resolved against xml:base.
void ParseAtomDocument(const TXMLList& topLevel, FeedRun& run);

}  // namespace formats
