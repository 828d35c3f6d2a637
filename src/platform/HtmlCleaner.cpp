// SPDX-License-Identifier: MIT
#include "platform/HtmlCleaner.h"

#include <libxml/tree.h>

#include <algorithm>
#include <vector>

#include "platform/AddressScheme.h"
#include "platform/Ascii.h"
#include "platform/CodePage.h"
#include "platform/private/HtmlTree.h"
#include "platform/private/XmlLibrary.h"

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string_view Name(const xmlNode* node) {
  return node->name != nullptr ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

bool IsElement(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && Name(node) == name;
}

bool AsciiNoCaseAt(std::string_view text, size_t at, std::string_view lowerWord) {
  if (text.size() - at < lowerWord.size()) return false;
  for (size_t i = 0; i < lowerWord.size(); ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lowerWord[i]) return false;
  }
  return true;
}

bool EndsName(std::string_view text, size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The length of an end tag of the body or of the whole document starting at `at`, 0 when
// none starts there. The parser drops everything after such a tag, but in a generated
// body it only ends a description that was a page of its own.
size_t DocumentEndTagAt(std::string_view text, size_t at) {
  if (!AsciiNoCaseAt(text, at, "</")) return 0;
  for (const std::string_view name : {"body", "html"}) {
    if (AsciiNoCaseAt(text, at + 2, name) && EndsName(text, at + 2 + name.size())) {
      const size_t close = text.find('>', at);
      return (close == std::string_view::npos ? text.size() : close + 1) - at;
    }
  }
  return 0;
}

// The body as the parser reads it: UTF-8 without NUL bytes, without the control
// characters that are no HTML characters (the parser would stop at a NUL) and without
// end tags of the body or the document.
std::string ParserText(std::string_view cp932Body) {
  const std::string utf8 = Cp932ToUtf8(cp932Body, CharRefs::kKeep);
  std::string text;
  text.reserve(utf8.size() + 16);
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      text += kReplacement;
    } else if (c == '<') {
      const size_t endTag = DocumentEndTagAt(utf8, i);
      if (endTag > 0) {
        i += endTag - 1;
      } else {
        text.push_back(c);
      }
    } else if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') {
      text.push_back(c);
    }
  }
  return text;
}

// The node after `node` in document order, skipping its children when `descend` is false.
xmlNode* NextNode(xmlNode* node, bool descend) {
  if (descend && node->children != nullptr) return node->children;
  while (node != nullptr) {
    if (node->next != nullptr) return node->next;
    node = node->parent;
  }
  return nullptr;
}

xmlNode* FindBody(xmlDoc* doc) {
  for (xmlNode* node = doc->children; node != nullptr; node = NextNode(node, true)) {
    if (IsElement(node, "body")) return node;
  }
  return nullptr;
}

// The attributes whose value is an address (or a list of them) that a browser follows,
// loads or submits to.
constexpr std::string_view kAddressAttributes[] = {
    "href",    "src",        "action",   "formaction",  "background", "poster",   "cite", "data",    "codebase",
    "lowsrc",  "dynsrc",     "longdesc", "usemap",      "ping",       "manifest", "icon", "profile", "archive",
    "classid", "xlink:href", "srcset",   "imagesrcset", "to",         "from",     "by",   "values"};

// The attributes that list several addresses, and the character between them.
char ListSeparator(std::string_view name) {
  if (name == "srcset" || name == "imagesrcset") return ',';
  if (name == "values") return ';';
  return '\0';
}

std::string AttributeValue(const xmlAttr* attribute) {
  xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// Whether a local address lies inside one of the program's own folders.
bool InOwnFolder(std::string_view address, const HtmlCleaning& cleaning) {
  for (const std::string_view folder : cleaning.ownFolders) {
    if (folder.empty() || !address.starts_with(folder)) continue;
    const std::string_view rest = address.substr(folder.size());
    // not Shift_JIS: the parser's UTF-8 text
    return rest.find_first_of("%\\") == std::string_view::npos && rest.find("..") == std::string_view::npos;
  }
  return false;
}

// Whether an address must not stay: it runs script, or it reaches a local file the page
// may not reach. "feed:" and "enclosure:" addresses, which carry another address behind
// their scheme, are judged by that one too.
bool RefusedAddress(std::string_view address, const HtmlCleaning& cleaning) {
  const std::string scheme = AddressScheme(address);
  if (scheme == "feed" || scheme == "enclosure") {
    // not Shift_JIS: the parser's UTF-8 text
    const std::string_view inner = address.substr(address.find(':') + 1);
    if (!inner.starts_with("//") && RefusedAddress(inner, cleaning)) return true;
  }
  if (IsScriptAddress(address)) return true;
  return !cleaning.keepLocalAddresses && IsLocalFileReference(address) && !InOwnFolder(address, cleaning);
}

// Whether an attribute must go: an event handler, a document of its own (srcdoc), or an
// address that runs script or reaches a local file. The value is UTF-8 with its
// references decoded, as the browser will read it.
bool RefusedAttribute(const xmlAttr* attribute, const HtmlCleaning& cleaning) {
  const std::string_view name =
      attribute->name != nullptr ? reinterpret_cast<const char*>(attribute->name) : std::string_view();
  if (StartsWithAsciiNoCase(name, "on") || EqualsAsciiNoCase(name, "srcdoc")) return true;
  bool holdsAddress = false;
  for (const std::string_view known : kAddressAttributes) holdsAddress = holdsAddress || EqualsAsciiNoCase(name, known);
  if (!holdsAddress) return false;
  const std::string value = AttributeValue(attribute);
  const char separator = ListSeparator(name);
  if (separator == '\0') return RefusedAddress(value, cleaning);
  // not Shift_JIS: the parser's UTF-8 text, split at an ASCII separator
  for (size_t start = 0; start <= value.size();) {
    const size_t end = std::min(value.find(separator, start), value.size());
    if (RefusedAddress(std::string_view(value).substr(start, end - start), cleaning)) return true;
    start = end + 1;
  }
  return false;
}

void ScrubAttributes(xmlNode* element, const HtmlCleaning& cleaning) {
  for (xmlAttr* attribute = element->properties; attribute != nullptr;) {
    xmlAttr* next = attribute->next;
    if (RefusedAttribute(attribute, cleaning)) xmlRemoveProp(attribute);
    attribute = next;
  }
}

// Whether a script is the page's own: it carries the nonce the caller gave.
bool OwnScript(const xmlNode* script, const HtmlCleaning& cleaning) {
  if (cleaning.scriptNonce.empty()) return false;
  for (const xmlAttr* attribute = script->properties; attribute != nullptr; attribute = attribute->next) {
    if (attribute->name != nullptr && EqualsAsciiNoCase(reinterpret_cast<const char*>(attribute->name), "nonce")) {
      return AttributeValue(attribute) == cleaning.scriptNonce;
    }
  }
  return false;
}

bool Removed(const xmlNode* element, const HtmlCleaning& cleaning) {
  const std::string_view name = Name(element);
  for (const std::string_view tag : cleaning.removedTags) {
    if (name == tag) return true;
  }
  if (name == "base") return true;
  return name == "script" && !OwnScript(element, cleaning);
}

// Removes the named elements, the last first, so that an element inside another goes
// before the one around it, and scrubs the attributes of every element that stays.
void CleanElements(xmlNode* body, const HtmlCleaning& cleaning) {
  std::vector<xmlNode*> doomed;
  for (xmlNode* node = body->children; node != nullptr && node != body;) {
    bool descend = true;
    if (node->type == XML_ELEMENT_NODE) {
      if (Removed(node, cleaning)) {
        doomed.push_back(node);
        descend = false;
      } else {
        ScrubAttributes(node, cleaning);
      }
    }
    // Walking by the links of the tree keeps the stack flat however deep the markup nests.
    if (descend && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != body && node->next == nullptr) node = node->parent;
    node = node == body ? nullptr : node->next;
  }
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    xmlUnlinkNode(*it);
    xmlFreeNode(*it);
  }
}

}  // namespace

std::optional<std::string> CleanHtmlBody(std::string_view cp932Body, std::span<const std::string_view> removedTags) {
  return CleanHtmlBody(cp932Body, HtmlCleaning{.removedTags = removedTags});
}

std::optional<std::string> CleanHtmlBody(std::string_view cp932Body, const HtmlCleaning& cleaning) {
  InitialiseXmlLibrary();
  constexpr std::string_view kOpen = "<html><body>";
  constexpr std::string_view kClose = "</body></html>";
  const std::string text = ParserText(cp932Body);
  std::string markup;
  for (size_t start = 0; start < text.size() || start == 0;) {
    std::string input(kOpen);
    input.append(text, start).append(kClose);
    // Each piece is read inside a body element of its own, so that leading text stays
    // body text.
    const HtmlPiece piece = ParseHtmlPiece(input);
    if (piece.doc == nullptr) return std::nullopt;
    if (xmlNode* body = FindBody(piece.doc)) {
      CleanElements(body, cleaning);
      AppendChildMarkup(markup, body, HtmlComments::kLeaveOut);
    }
    xmlFreeDoc(piece.doc);
    if (!piece.cut || piece.offset <= kOpen.size()) break;
    start += piece.offset - kOpen.size();
  }
  std::string cp932;
  if (!Utf8ToCp932(markup, Unmappable::kCharRef, cp932)) return std::nullopt;
  return cp932;
}

}  // namespace platform
