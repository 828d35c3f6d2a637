// SPDX-License-Identifier: MIT
#include "settings/ToolRecord.h"

#include <climits>

#include "platform/Ascii.h"
#include "text/Split.h"

namespace settings {

// The record is split at each "|" that is a character of its own: "翻" (0x96 0x7C) and
// "ポ" (0x83 0x7C) end in the same byte, and splitting there would break the character
// and shift every field after it.
ToolRecord ToolRecord::Parse(std::string_view text) {
  ToolRecord record;
  size_t start = 0;
  while (record.Fields.size() < kToolFieldsMax) {
    const size_t bar = text::FindByteJ(text, '|', start);
    if (bar == std::string_view::npos) {
      record.Fields.emplace_back(text.substr(start));
      break;
    }
    record.Fields.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return record;
}

std::string ToolRecord::Text() const {
  std::string text;
  for (size_t i = 0; i < Fields.size(); ++i) {
    if (i > 0) text += '|';
    text += Fields[i];
  }
  return text;
}

const std::string& ToolRecord::Field(ToolField field) const {
  static const std::string kEmpty;
  const auto index = static_cast<size_t>(field);
  return index < Fields.size() ? Fields[index] : kEmpty;
}

int ToolRecord::IconIndex() const {
  return LeadingNumber(Icon());
}

int LeadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

ToolEncoding EncodingOf(std::string_view encode) {
  if (platform::EqualsAsciiNoCase(encode, "SHIFT-JIS")) return ToolEncoding::kShiftJis;
  if (platform::EqualsAsciiNoCase(encode, "UTF-8")) return ToolEncoding::kUtf8;
  if (platform::EqualsAsciiNoCase(encode, "EUC-JP")) return ToolEncoding::kEucJp;
  return ToolEncoding::kAsIs;
}

ToolTarget TargetOf(std::string_view ext) {
  if (platform::EqualsAsciiNoCase(ext, "ADD")) return ToolTarget::kAddChannel;
  if (platform::EqualsAsciiNoCase(ext, "NEW")) return ToolTarget::kNewTab;
  if (platform::EqualsAsciiNoCase(ext, "WIN")) return ToolTarget::kOtherBrowser;
  if (platform::EqualsAsciiNoCase(ext, "IE")) return ToolTarget::kSeparateWindow;
  return ToolTarget::kCurrentView;
}

}  // namespace settings
