// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formats/xml/TXMLList.h"
#include "platform/XmlDocument.h"

namespace formats {

// Decides, for an element record whose Name and Attributes are filled in, whether its
// content is kept as raw markup instead of being walked.
using RawMarkupTest = std::function<bool(const TXMLItemType&)>;

// The name an element's record gets. An element in no namespace keeps its name as
// written. An element of a vocabulary feeds commonly mix in is named with that
// vocabulary's usual prefix, whatever prefix the document chose ("dc:date" for Dublin
// Core written as <x:date>, "atom:link" for an Atom link inside RSS, even one written
// without a prefix); the elements of RSS 1.0 and 0.90 have no prefix, and neither have an
// Atom feed's own elements, nor those in the namespace of an RSS root written with a
// prefix of its own (every element of <r:rss xmlns:r="…">). Any other element keeps its
// name as written. `root` is the document's root element.
std::string ElementName(const platform::XmlNode& element, const platform::XmlNode& root);

// The records of a loaded document's top-level elements. Elements are named as
// ElementName says, attributes as they are written; texts and attribute values go
// through the repair table and the invalid-character filter. Text that is only
// whitespace between elements is not kept. In an element, text gathers in Text until the
// first CDATA section; from then on all of its text, earlier and later, gathers in CData
// with decimal character references decoded. An element whose only child is a CDATA
// section is always walked; any other element with content for which `rawMarkupTest`
// answers yes keeps its content as markup in CData (Kind kXmlRawMarkup, no Children), and
// so does an element with child elements for which `mixedMarkupTest` answers yes (a title
// or description that holds markup without escaping it keeps its text in order).
//
// Elements nested deeper than kMaxXmlListDepth (counting entity references as a level)
// are recorded without their content.
inline constexpr int kMaxXmlListDepth = 256;
TXMLList BuildXmlList(const platform::XmlDocument& document, const RawMarkupTest& rawMarkupTest = {},
                      const RawMarkupTest& mixedMarkupTest = {});

// The value (Text, or CData when Text is empty) of the first element, in document order,
// reached by the slash-separated path of element names ("plover/version"), starting
// among the given records or the node's children; empty when nothing matches.
std::string ReadChildText(const TXMLList& list, std::string_view path);
std::string ReadChildText(const TXMLItemType& node, std::string_view path);

// Decodes the decimal character references "&#N;" left as literal text. A character code
// page 932 lacks stays a reference, and hexadecimal references stay as they are. When a
// reference names no character an XML document may hold (or the text ends inside one) the
// text is returned unchanged.
std::string DecodeCharRefs(std::string_view text);

}  // namespace formats
