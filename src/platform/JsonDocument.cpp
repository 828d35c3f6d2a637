// SPDX-License-Identifier: MIT
#include "platform/JsonDocument.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;

// How much of the source line around a failure is kept, on each side of it.
constexpr size_t kSourceContext = 160;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The place of a byte offset: line and column counted from 1, and the source line around
// it cut at whole UTF-8 characters.
void Locate(std::string_view bytes, size_t offset, JsonParseError& error) {
  offset = std::min(offset, bytes.size());
  const size_t lineStart = offset == 0 ? 0 : bytes.find_last_of("\r\n", offset - 1) + 1;
  size_t lines = 1;
  for (size_t pos = 0; pos < lineStart; ++pos) {
    if (bytes[pos] == '\n') ++lines;
  }
  error.line = static_cast<int32_t>(std::min<size_t>(lines, INT32_MAX));
  error.column = static_cast<int32_t>(std::min<size_t>(offset - lineStart + 1, INT32_MAX));
  error.filePos = static_cast<int32_t>(std::min<size_t>(offset, INT32_MAX));
  size_t first = std::max(lineStart, offset > kSourceContext ? offset - kSourceContext : 0);
  size_t last = std::min(bytes.find_first_of("\r\n", offset), std::min(bytes.size(), offset + kSourceContext));
  while (first < last && IsContinuationByte(bytes[first])) ++first;
  while (last > first && last < bytes.size() && IsContinuationByte(bytes[last])) --last;
  error.srcText = std::string(bytes.substr(first, last - first));
}

// The reader's message without its own number and place: "[json.exception.parse_error.101]
// parse error at line 1, column 2: syntax error ..." becomes "syntax error ...".
std::string Reason(const char* message) {
  std::string_view text = message;
  // not Shift_JIS: the library's own message
  if (const size_t bracket = text.find("] "); text.starts_with("[json.exception.") && bracket != text.npos) {
    text.remove_prefix(bracket + 2);
  }
  if (text.starts_with("parse error")) {
    if (const size_t colon = text.find(": "); colon != text.npos) text.remove_prefix(colon + 2);
  }
  return std::string(text);
}

// The offset of the first "[" or "{" that opens a level beyond `maxDepth`, outside strings;
// the end of the bytes when there is none.
size_t TooDeepOffset(std::string_view bytes, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t pos = 0; pos < bytes.size(); ++pos) {
    const char c = bytes[pos];
    if (inString) {
      if (c == '\\') {
        ++pos;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return pos;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return bytes.size();
}

}  // namespace

// Builds the tree from the reader's events. It stops the reader (by answering false) at
// the first value beyond a limit, and keeps the first report.
class JsonTreeBuilder {
 public:
  explicit JsonTreeBuilder(const JsonLimits& limits) : limits_(limits) {}

  bool null() { return Add(JsonValue(JsonKind::kNull)) != nullptr; }

  bool boolean(bool value) {
    JsonValue* added = Add(JsonValue(JsonKind::kBoolean));
    if (added != nullptr) added->boolean_ = value;
    return added != nullptr;
  }

  bool number_integer(Json::number_integer_t value) {
    return Number(static_cast<double>(value), std::to_string(value));
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Number(static_cast<double>(value), std::to_string(value));
  }
  bool number_float(Json::number_float_t value, const std::string& written) { return Number(value, written); }

  // Texts and names are copied, not moved: the reader then keeps its buffer, which has
  // grown to the longest text so far, instead of growing a new one for every text.
  bool string(std::string& value) {
    JsonValue* added = Add(JsonValue(JsonKind::kString));
    if (added != nullptr) added->text_ = value;
    return added != nullptr;
  }

  bool binary(Json::binary_t&) { return Refuse(Cause::kSyntax, "binary values are not JSON"); }

  bool start_object(std::size_t) { return Open(JsonKind::kObject); }
  bool start_array(std::size_t) { return Open(JsonKind::kArray); }

  bool key(std::string& name) {
    name_ = name;
    return true;
  }

  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
    // The position counts the bytes taken, the one that broke the rule included.
    if (!failure_) failure_ = Failure{Cause::kSyntax, error.id, position > 0 ? position - 1 : 0, Reason(error.what())};
    return false;
  }

  // What stopped the reader. The reader's own reports come with its position; a limit has
  // none, and the place of the nesting limit is found in the bytes afterwards.
  enum class Cause { kSyntax, kDepth, kValues };
  struct Failure {
    Cause cause;
    int32_t code;
    size_t position;
    std::string reason;
  };
  const std::optional<Failure>& FailureReport() const { return failure_; }
  JsonValue TakeRoot() { return std::move(root_); }

 private:
  bool Refuse(Cause cause, std::string reason) {
    if (!failure_) failure_ = Failure{cause, kJsonLimitError, 0, std::move(reason)};
    return false;
  }

  bool Number(double value, std::string written) {
    JsonValue* added = Add(JsonValue(JsonKind::kNumber));
    if (added == nullptr) return false;
    added->number_ = value;
    added->text_ = std::move(written);
    return true;
  }

  // Puts a value where the reader is: the root, the next element of the open array, or
  // the member of the open object under the name just read. Pointers to the open
  // containers stay good: a container only grows while it is the innermost one, and the
  // values inside it are closed by then.
  JsonValue* Add(JsonValue value) {
    if (++count_ > limits_.maxValues) {
      Refuse(Cause::kValues, "the document holds more than " + std::to_string(limits_.maxValues) + " values");
      return nullptr;
    }
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    JsonValue& container = *open_.back();
    if (container.kind_ == JsonKind::kObject) {
      container.members_.push_back(JsonMember{name_, std::move(value)});
      return &container.members_.back().value;
    }
    container.elements_.push_back(std::move(value));
    return &container.elements_.back();
  }

  bool Open(JsonKind kind) {
    if (open_.size() >= static_cast<size_t>(std::max(limits_.maxDepth, 0))) {
      return Refuse(Cause::kDepth,
                    "arrays and objects nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
    JsonValue* added = Add(JsonValue(kind));
    if (added == nullptr) return false;
    open_.push_back(added);
    return true;
  }

  bool Close() {
    if (!open_.empty()) open_.pop_back();
    return true;
  }

  const JsonLimits limits_;
  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string name_;
  size_t count_ = 0;
  std::optional<Failure> failure_;
};

JsonValue::JsonValue(JsonKind kind) : kind_(kind) {}

std::optional<double> JsonValue::Number() const {
  if (kind_ != JsonKind::kNumber) return std::nullopt;
  return number_;
}

const JsonValue* JsonValue::Member(std::string_view name) const {
  for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
    if (member->name == name) return &member->value;
  }
  return nullptr;
}

std::string_view JsonValue::MemberString(std::string_view name) const {
  const JsonValue* member = Member(name);
  if (member == nullptr || member->kind_ != JsonKind::kString) return {};
  return member->text_;
}

JsonLoadResult ParseJson(std::string_view bytes, const JsonLimits& limits) {
  JsonLoadResult result;
  if (bytes.size() > kMaxJsonDocumentBytes) {
    result.error.code = kJsonLimitError;
    result.error.reason = "The document is too large";
    return result;
  }
  JsonTreeBuilder builder(limits);
  bool read = false;
  try {
    read = Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::json, true);
  } catch (const std::exception& error) {
    // The reader throws only when memory runs out; the document counts as not loaded.
    result.error.code = kJsonLimitError;
    result.error.reason = error.what();
    return result;
  } catch (...) {
    result.error.code = kJsonLimitError;
    result.error.reason = "The document could not be read";
    return result;
  }
  if (read && !builder.FailureReport()) {
    result.document = builder.TakeRoot();
    return result;
  }
  if (const auto& failure = builder.FailureReport()) {
    result.error.code = failure->code;
    result.error.reason = failure->reason;
    if (failure->cause == JsonTreeBuilder::Cause::kSyntax) Locate(bytes, failure->position, result.error);
    if (failure->cause == JsonTreeBuilder::Cause::kDepth)
      Locate(bytes, TooDeepOffset(bytes, limits.maxDepth), result.error);
  } else {
    result.error.code = kJsonLimitError;
    result.error.reason = "The document could not be read";
  }
  return result;
}

bool StartsLikeJsonObject(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && bytes[first] == '{';
}

}  // namespace platform
