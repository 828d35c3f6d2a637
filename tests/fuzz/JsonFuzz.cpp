// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as a JSON document, with a low value limit now and then so that
// the refusal path runs too, and walks the tree it gives through every accessor, as the
// feed reader does: members by name, texts, numbers, elements.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/JsonDocument.h"

namespace {

size_t Walk(const platform::JsonValue& value) {
  size_t seen = value.Text().size() + (value.Number() ? 1 : 0) + (value.Boolean() ? 1 : 0);
  for (const platform::JsonValue& element : value.Elements()) seen += Walk(element);
  for (const platform::JsonMember& member : value.Members()) {
    seen += member.name.size() + Walk(member.value);
    seen += value.MemberString(member.name).size();
  }
  return seen + (value.Member("items") != nullptr ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::JsonLimits limits;
  if (size > 0 && data[size - 1] == '!') limits.maxValues = 8;
  (void)platform::StartsLikeJsonObject(bytes);
  const platform::JsonLoadResult result = platform::ParseJson(bytes, limits);
  if (result.document) {
    (void)Walk(*result.document);
  } else if (result.error.line > 0 && result.error.srcText.size() > 400) {
    __builtin_trap();  // the source line is held to a few hundred bytes
  }
  return 0;
}
