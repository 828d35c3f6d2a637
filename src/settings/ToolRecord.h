// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The fields of a tool record, by their position in the record text.
enum class ToolField : size_t { kName, kProg, kParam, kEncode, kExt, kIcon, kHint, kOption };

// A record holds at most this many fields; only the first eight have names.
inline constexpr size_t kToolFieldsMax = 10;

// The names of the first eight fields: the keys of plover.cst, in field order.
inline constexpr std::array<std::string_view, 8> kToolFieldNames = {"Name", "Prog", "Param", "Encode",
                                                                    "Ext",  "Icon", "Hint",  "Option"};

// A link button, a search engine or a fixed menu command: a program to start or an
// address to open, with placeholders filled from the selected item, its channel, the
// address bar, the page and the search text. Kept as text, fields separated by "|", as
// the lists and plover.query hold it.
struct ToolRecord {
  // The fields the text holds, at most ten; a text with more "|" keeps the first ten.
  std::vector<std::string> Fields;

  static ToolRecord Parse(std::string_view text);
  // The fields joined with "|".
  std::string Text() const;

  // A field, empty when the record does not hold it.
  const std::string& Field(ToolField field) const;
  const std::string& Name() const { return Field(ToolField::kName); }
  const std::string& Prog() const { return Field(ToolField::kProg); }
  const std::string& Param() const { return Field(ToolField::kParam); }
  const std::string& Encode() const { return Field(ToolField::kEncode); }
  const std::string& Ext() const { return Field(ToolField::kExt); }
  const std::string& Icon() const { return Field(ToolField::kIcon); }
  const std::string& Hint() const { return Field(ToolField::kHint); }
  const std::string& Option() const { return Field(ToolField::kOption); }

  // An engine entry whose name begins with "-": a line in the engine box, not an engine.
  bool IsSeparator() const { return Name().starts_with('-'); }
  // The image number: the leading decimal digits of Icon, 0 when there are none.
  int IconIndex() const;
};

// How placeholder values are encoded for the target (Encode, compared without regard to
// ASCII case).
enum class ToolEncoding { kAsIs, kShiftJis, kUtf8, kEucJp };
ToolEncoding EncodingOf(std::string_view encode);

// Where an address goes when the record starts no program (Ext, compared without regard
// to ASCII case).
enum class ToolTarget { kCurrentView, kAddChannel, kNewTab, kOtherBrowser, kSeparateWindow };
ToolTarget TargetOf(std::string_view ext);

// The leading decimal digits of a text as a number, 0 when there are none; a number too
// large for an int gives the largest int.
int LeadingNumber(std::string_view text);

}  // namespace settings
