// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Sloppy documents read as a browser reads them. Feeds are often written by hand or by
// templates that do not escape: a bare "&" in "AT&T" or in "?a=1&b=2", a reference written
// "&#X41;", a "<" that opens no tag, a document cut short at its end. Before such a
// document counts as not loaded, one bounded pass over its bytes repairs these faults and
// the document is loaded once more.
namespace formats {

// The document without the whitespace that stands in front of its XML declaration (or in
// front of a byte-order mark), which a parser refuses; the document itself otherwise.
std::string_view SkipSpaceBeforeDeclaration(std::string_view bytes);

// Repairs the markup of a document in an encoding whose markup characters are ASCII
// (UTF-8, Shift_JIS, EUC-JP; a UTF-16 or UTF-32 document is left alone). In text and in
// attribute values, an "&" that begins no reference becomes "&amp;", "&#X" becomes "&#x",
// and a "<" that begins no tag becomes "&lt;". A document that ends inside an element
// loses the item or entry that did not close (with everything after its start tag) and
// any tag cut short, and its open elements are closed, provided some item or entry closed
// before the end (otherwise it is not repaired). An end tag closes the elements still open
// inside the one it names; one that names no open element is dropped, as is whatever
// follows the root element. Comments, CDATA sections,
// processing instructions and the document type are copied as they are. Returns whether
// anything changed; a document whose repair would grow it beyond twice its size plus a
// little is left as it is.
bool RepairMarkup(std::string& bytes);

}  // namespace formats
