// SPDX-License-Identifier: MIT
#include "formats/DocumentText.h"

#include "platform/CodePage.h"
#include "text/Convert.h"
#include "text/XmlText.h"

namespace formats {

std::string DocumentText(std::string_view utf8) {
  std::string converted = text::Utf8ToSjis(utf8);
  // The parsers only hand out well-formed UTF-8; should a malformed piece slip through, it
  // is converted character by character rather than lost.
  if (converted.empty() && !utf8.empty()) converted = text::WideToJapanese(platform::Utf8ToUtf16(utf8));
  text::FilterInvalidCharsInPlace(converted);
  return converted;
}

}  // namespace formats
