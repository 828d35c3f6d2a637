// SPDX-License-Identifier: MIT
// The record splitters of the files users edit by hand: tool records ("|" between the
// fields), the lists of plover.cst and the text layer's splitting. Any bytes are split and
// joined again; a delimiter is found only where it begins a character, the pieces join
// back to the same bytes, and the lists the program writes read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "settings/CustomLists.h"
#include "settings/ToolRecord.h"
#include "text/CaseFold.h"
#include "text/Cut.h"
#include "text/Split.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Whether a character (a lead byte with its trail byte, or a single byte) begins at `at`.
bool BeginsCharacter(std::string_view text, size_t at) {
  size_t pos = 0;
  while (pos < at) {
    const bool pair = platform::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() &&
                      text::IsTrailByte(static_cast<unsigned char>(text[pos + 1]));
    pos += pair ? 2 : 1;
  }
  return pos == at;
}

void CheckSplit(std::string_view text, char delimiter) {
  const std::vector<std::string_view> pieces = text::SplitJ(text, delimiter);
  std::string joined;
  size_t at = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      Check(text[at] == delimiter && BeginsCharacter(text, at));
      joined += delimiter;
      ++at;
    }
    joined.append(pieces[i]);
    at += pieces[i].size();
  }
  Check(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (char delimiter : {'|', '\\', '[', ']', '@', '=', '\t'}) CheckSplit(bytes, delimiter);

  // A tool record of at most ten fields joins back to its text.
  const settings::ToolRecord record = settings::ToolRecord::Parse(bytes);
  Check(record.Fields.size() <= settings::kToolFieldsMax);
  if (text::SplitJ(bytes, '|').size() <= settings::kToolFieldsMax) Check(record.Text() == bytes);

  Check(text::AsciiLowerJ(text::AsciiUpperJ(bytes)) == text::AsciiLowerJ(bytes));
  Check(text::EqualsAsciiNoCaseJ(text::AsciiUpperJ(bytes), bytes));
  Check(text::CharCount(text::AsciiLowerJ(bytes)) == text::CharCount(bytes));

  // What the program writes reads back as the same lists and is written again byte for
  // byte. (A record whose every field is empty has nothing to write, so the first writing
  // may leave it out; from the second on nothing changes.)
  settings::CustomLists lists;
  settings::ParseCustomLists(bytes, lists);
  settings::CustomLists written;
  settings::ParseCustomLists(settings::RenderCustomLists(lists), written);
  const std::string rendered = settings::RenderCustomLists(written);
  settings::CustomLists again;
  settings::ParseCustomLists(rendered, again);
  Check(again.LinkButtons == written.LinkButtons && again.SearchEngines == written.SearchEngines);
  Check(settings::RenderCustomLists(again) == rendered);
  return 0;
}
