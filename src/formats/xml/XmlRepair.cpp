// SPDX-License-Identifier: MIT
#include "formats/xml/XmlRepair.h"

#include <algorithm>
#include <vector>

#include "platform/Ascii.h"

// The characters this pass acts on in text and attribute values ("<", ">", "&", ";", "#",
// quotes, "/", "=", whitespace) all lie below 0x40, so none of them is ever the second
// byte of a Shift_JIS character, and EUC-JP and UTF-8 use no byte below 0x80 inside a
// character: the bytes of a document are walked one by one without splitting one. Names
// take a byte beyond ASCII together with the byte after it, so that a Shift_JIS name
// whose second byte looks like "\" or "|" stays whole. "[" and "]" are only looked at in
// declarations, outside quoted values.
namespace formats {
namespace {

// How much a repair may add to a document beyond doubling it; a document that would grow
// more is hostile rather than sloppy, and is left to fail.
constexpr size_t kGrowthAllowance = 4096;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The names of elements and attributes may hold any character beyond ASCII.
bool IsNameStart(char c) {
  return IsAsciiLetter(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
  return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}

// The length of the reference that begins at `pos` ("&amp;", "&#38;", "&#x26;"), or 0 when
// the "&" there begins none. Entity names are ASCII.
size_t ReferenceLength(std::string_view text, size_t pos) {
  size_t i = pos + 1;
  if (i < text.size() && text[i] == '#') {
    ++i;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    const size_t digits = i;
    while (i < text.size() && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) ++i;
    if (i == digits || i >= text.size() || text[i] != ';') return 0;
    return i + 1 - pos;
  }
  if (i >= text.size() || !(IsAsciiLetter(text[i]) || text[i] == '_')) return 0;
  while (i < text.size() &&
         (IsAsciiLetter(text[i]) || IsDigit(text[i]) || text[i] == '_' || text[i] == '-' || text[i] == '.')) {
    ++i;
  }
  if (i >= text.size() || text[i] != ';') return 0;
  return i + 1 - pos;
}

// The local part of an element name ("item" of "rss:item").
std::string_view LocalName(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

class Repairer {
 public:
  explicit Repairer(std::string_view in) : in_(in) { out_.reserve(in.size() + in.size() / 8); }

  // Walks the whole document; false when it is not one this pass can repair.
  bool Run() {
    while (pos_ < in_.size()) {
      if (out_.size() > in_.size() * 2 + kGrowthAllowance) return false;
      if (rootClosed_) {
        // What follows the root element is not part of the document.
        break;
      }
      if (in_[pos_] == '<') {
        const size_t mark = out_.size();
        const Step step = Markup();
        if (step == Step::kGiveUp) return false;
        if (step == Step::kCutShort) {
          out_.resize(mark);  // the token cut short goes
          break;
        }
      } else {
        TextCharacter();
      }
    }
    return CloseOpenElements();
  }

  const std::string& Output() const { return out_; }

 private:
  enum class Step { kDone, kCutShort, kGiveUp };

  struct Open {
    std::string name;
    size_t outStart;  // where its start tag begins in the output
  };

  // One character of text or of an attribute value, with "&" and "<" made safe.
  void TextCharacter() {
    const char c = in_[pos_];
    if (c == '&') {
      const size_t length = ReferenceLength(in_, pos_);
      if (length == 0) {
        out_ += "&amp;";
        ++pos_;
        return;
      }
      out_.append(in_.substr(pos_, length));
      // A hexadecimal reference is written with a small x.
      if (in_[pos_ + 1] == '#' && in_[pos_ + 2] == 'X') out_[out_.size() - length + 2] = 'x';
      pos_ += length;
      return;
    }
    if (c == '<') {
      out_ += "&lt;";
    } else if (c == '>' && out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "]]") == 0) {
      out_ += "&gt;";  // "]]>" may not stand in text
    } else {
      out_.push_back(c);
    }
    ++pos_;
  }

  bool StartsWith(std::string_view prefix) const { return in_.substr(pos_, prefix.size()) == prefix; }

  // Copies a construct that runs up to `terminator` as it is.
  Step CopyThrough(std::string_view terminator, size_t searchFrom) {
    const size_t end = in_.find(terminator, searchFrom);
    if (end == std::string_view::npos) return Step::kCutShort;
    out_.append(in_.substr(pos_, end + terminator.size() - pos_));
    pos_ = end + terminator.size();
    return Step::kDone;
  }

  // A declaration ("<!DOCTYPE …>"), whose internal subset may hold quoted ">" and
  // bracketed declarations of its own.
  Step CopyDeclaration() {
    char quote = 0;
    int depth = 0;
    for (size_t i = pos_ + 2; i < in_.size(); ++i) {
      const char c = in_[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '>' && depth <= 0) {
        out_.append(in_.substr(pos_, i + 1 - pos_));
        pos_ = i + 1;
        return Step::kDone;
      }
    }
    return Step::kCutShort;
  }

  Step Markup() {
    if (pos_ + 1 >= in_.size()) return Step::kCutShort;
    if (StartsWith("<!--")) return CopyThrough("-->", pos_ + 4);
    if (StartsWith("<![CDATA[")) return CopyThrough("]]>", pos_ + 9);
    if (StartsWith("<?")) return CopyThrough("?>", pos_ + 2);
    if (StartsWith("<!")) return CopyDeclaration();
    if (StartsWith("</")) return EndTag();
    if (!IsNameStart(in_[pos_ + 1])) {
      TextCharacter();  // a "<" that opens no tag
      return Step::kDone;
    }
    return StartTag();
  }

  std::string_view Name(size_t& at) const {
    const size_t start = at;
    while (at < in_.size() && IsNameChar(in_[at])) {
      const bool beyondAscii = static_cast<unsigned char>(in_[at]) >= 0x80;
      at += beyondAscii && at + 1 < in_.size() && static_cast<unsigned char>(in_[at + 1]) >= 0x40 ? 2 : 1;
    }
    return in_.substr(start, std::min(at, in_.size()) - start);
  }

  void SkipSpaces(size_t& at) const {
    while (at < in_.size() && IsSpace(in_[at])) ++at;
  }

  // An end tag closes the element it names and those still open inside it; a stray one
  // that names no open element is dropped. One that lacks its ">" ends before whatever
  // follows its name.
  Step EndTag() {
    size_t at = pos_ + 2;
    const std::string_view name = Name(at);
    SkipSpaces(at);
    if (at >= in_.size()) return Step::kCutShort;
    if (in_[at] == '>') ++at;
    pos_ = at;
    size_t match = open_.size();
    while (match > 0 && open_[match - 1].name != name) --match;
    if (match == 0) return Step::kDone;
    while (open_.size() >= match) {
      out_ += "</" + open_.back().name + ">";
      open_.pop_back();
    }
    if (open_.empty()) rootClosed_ = true;
    if (IsItem(name)) ++closedItems_;
    return Step::kDone;
  }

  // An attribute value in quotes, or one without them (quoted here), with "&" and "<"
  // made safe.
  Step AttributeValue(size_t& at) {
    if (at >= in_.size()) return Step::kCutShort;
    const char quote = in_[at];
    const bool quoted = quote == '"' || quote == '\'';
    out_.push_back(quoted ? quote : '"');
    if (quoted) ++at;
    while (true) {
      if (at >= in_.size()) return Step::kCutShort;
      const char c = in_[at];
      if (quoted ? c == quote : (IsSpace(c) || c == '>' || (c == '/' && at + 1 < in_.size() && in_[at + 1] == '>'))) {
        break;
      }
      if (!quoted && c == '"') {
        out_ += "&quot;";
        ++at;
        continue;
      }
      pos_ = at;
      TextCharacter();
      at = pos_;
    }
    out_.push_back(quoted ? quote : '"');
    if (quoted) ++at;
    return Step::kDone;
  }

  Step StartTag() {
    const size_t outStart = out_.size();
    size_t at = pos_ + 1;
    const std::string name(Name(at));
    out_ += "<" + name;
    while (true) {
      SkipSpaces(at);
      if (at >= in_.size()) return Step::kCutShort;
      if (in_[at] == '>' || (in_[at] == '/' && at + 1 < in_.size() && in_[at + 1] == '>')) break;
      if (!IsNameStart(in_[at])) return Step::kGiveUp;
      const std::string_view attribute = Name(at);
      out_ += " ";
      out_.append(attribute);
      SkipSpaces(at);
      if (at >= in_.size()) return Step::kCutShort;
      if (in_[at] != '=') {
        // An attribute without a value, as HTML writes it, names itself.
        out_ += "=\"";
        out_.append(attribute);
        out_ += "\"";
        continue;
      }
      ++at;
      SkipSpaces(at);
      out_ += "=";
      if (const Step step = AttributeValue(at); step != Step::kDone) return step;
    }
    if (in_[at] == '/') {
      out_ += "/>";
      pos_ = at + 2;
      if (open_.empty()) rootClosed_ = true;
      if (IsItem(name)) ++closedItems_;
      return Step::kDone;
    }
    out_ += ">";
    pos_ = at + 1;
    open_.push_back({name, outStart});
    return Step::kDone;
  }

  static bool IsItem(std::string_view name) {
    const std::string_view local = LocalName(name);
    return platform::EqualsAsciiNoCase(local, "item") || platform::EqualsAsciiNoCase(local, "entry");
  }

  // At the end of a document that did not close: an item or entry still open goes, with
  // everything after its start tag (it may lack half its fields); a tag cut short goes;
  // the elements still open around them are closed. A document cut short before any item
  // closed is not repaired: read, it would only replace the channel's header with
  // whatever part of it arrived.
  bool CloseOpenElements() {
    if (open_.empty()) return true;
    if (closedItems_ == 0) return false;
    for (size_t i = 0; i < open_.size(); ++i) {
      if (IsItem(open_[i].name)) {
        out_.resize(open_[i].outStart);
        open_.resize(i);
        break;
      }
    }
    while (!open_.empty()) {
      out_ += "</" + open_.back().name + ">";
      open_.pop_back();
    }
    return true;
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  std::vector<Open> open_;
  bool rootClosed_ = false;
  size_t closedItems_ = 0;  // items and entries whose end tag was met
};

}  // namespace

std::string_view SkipSpaceBeforeDeclaration(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size() && IsSpace(bytes[start])) ++start;
  if (start == 0) return bytes;
  const std::string_view rest = bytes.substr(start);
  if (rest.starts_with("<?xml") || rest.starts_with(kUtf8Bom)) return rest;
  return bytes;
}

bool RepairMarkup(std::string& bytes) {
  // Documents in UTF-16 or UTF-32 hold zero bytes among their first characters.
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0')) return false;
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) return false;
  Repairer repairer(bytes);
  if (!repairer.Run() || repairer.Output() == bytes) return false;
  bytes = repairer.Output();
  return true;
}

}  // namespace formats
