// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JSON documents (RFC 8259) read into a tree of values that the feed readers walk. The
// reader is strict: UTF-8 only (a byte-order mark is skipped), no comments, nothing after
// the value, every string well-formed UTF-8 with its escapes read (a lone surrogate fails
// the document). Reading never throws; a document that breaks a rule or a limit fails to
// load with a report of where and why.
//
// A number beyond the range of a double ("1e400") fails the document, as the reader holds
// every number in one; integers beyond 64 bits are kept as doubles.
//
// Limits against hostile documents:
// - arrays and objects nest at most kMaxJsonDepth deep;
// - a document holds at most kMaxJsonValues values (members and elements of every level
//   together), which bounds the tree's memory to a few hundred megabytes whatever the
//   bytes are; real feeds stay far below it;
// - a document is at most as long as an XML document may be (kMaxJsonDocumentBytes).
namespace platform {

inline constexpr int kMaxJsonDepth = 64;
inline constexpr size_t kMaxJsonValues = 4u << 20;
inline constexpr size_t kMaxJsonDocumentBytes = INT32_MAX;

enum class JsonKind : uint8_t { kNull, kBoolean, kNumber, kString, kArray, kObject };

struct JsonMember;

// One value of a loaded document; it owns the values inside it.
class JsonValue {
 public:
  JsonValue() = default;
  // Defined where JsonMember is complete, as the vector of members needs.
  explicit JsonValue(JsonKind kind);

  JsonKind Kind() const { return kind_; }
  bool Is(JsonKind kind) const { return kind_ == kind; }

  // A string's text, or a number as the document writes it ("12", "1.5e3"); UTF-8. Empty
  // for the other kinds.
  const std::string& Text() const { return text_; }

  // A number's value; none for the other kinds.
  std::optional<double> Number() const;

  // True only for the value true.
  bool Boolean() const { return kind_ == JsonKind::kBoolean && boolean_; }

  // An array's elements in document order; empty for the other kinds.
  const std::vector<JsonValue>& Elements() const { return elements_; }

  // An object's members in document order, a repeated name as often as it is written;
  // empty for the other kinds.
  const std::vector<JsonMember>& Members() const { return members_; }

  // The value of an object's member of that name (the last one when the name repeats, as
  // most readers of JSON take it); nullptr when there is none or this is no object.
  const JsonValue* Member(std::string_view name) const;

  // The text of the member of that name when that member is a string; empty otherwise.
  std::string_view MemberString(std::string_view name) const;

 private:
  friend class JsonTreeBuilder;

  JsonKind kind_ = JsonKind::kNull;
  bool boolean_ = false;
  double number_ = 0;
  std::string text_;
  std::vector<JsonValue> elements_;
  std::vector<JsonMember> members_;
};

struct JsonMember {
  std::string name;  // UTF-8, escapes read
  JsonValue value;
};

// The error number of a document refused for a limit (too deep, too many values, too
// large) or for want of memory.
inline constexpr int32_t kJsonLimitError = 1;

// Where and why a document failed to load. Texts are UTF-8.
struct JsonParseError {
  int32_t code = 0;     // the reader's number of a syntax error (101 and up), or kJsonLimitError
  int32_t line = 0;     // counted from 1; 0 when the failure has no place (too large)
  int32_t column = 0;   // in bytes, counted from 1
  int32_t filePos = 0;  // byte offset in the document where the reader stood
  std::string reason;
  std::string srcText;  // the source line around the failure (at most a few hundred bytes)
};

// The result of a load: the document's value, or none and the report.
struct JsonLoadResult {
  std::optional<JsonValue> document;
  JsonParseError error;
};

// The limits of one read; the defaults are those above.
struct JsonLimits {
  int maxDepth = kMaxJsonDepth;
  size_t maxValues = kMaxJsonValues;
};

// Reads a document held in memory.
JsonLoadResult ParseJson(std::string_view bytes, const JsonLimits& limits = {});

// Whether the bytes begin, after an optional UTF-8 byte-order mark and JSON whitespace,
// with "{": the only way a JSON object can begin, and no way an XML document can. Looks
// at no more bytes than that.
bool StartsLikeJsonObject(std::string_view bytes);

}  // namespace platform
