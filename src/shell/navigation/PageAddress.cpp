// SPDX-License-Identifier: MIT
#include "shell/navigation/PageAddress.h"

#include <string>

#include "platform/Ascii.h"
#include "text/Cut.h"

namespace shell {

namespace {

// Each scheme keeps its colon, so only a real scheme prefix matches: "feed:x" counts, while an
// address merely starting with the letters "feedback" does not.
constexpr std::string_view kCommandSchemes[] = {"varnholt:", "feed:", "enclosure:"};
// Compared with the address's last four characters only, so "page.mht?x=1" does not count as an
// archive.
constexpr std::string_view kArchiveExtension = ".mht";

}  // namespace

bool IsSummaryAddress(std::string_view address) {
  return platform::EqualsAsciiNoCase(address.substr(0, address.find('#')), kSummaryAddress);
}

bool IsEmptyLocation(std::string_view location) {
  return location.empty() || platform::EqualsAsciiNoCase(location, kBlankAddress);
}

bool IsCommandAddress(std::string_view address) {
  // Only leading blanks go: a command address followed by trailing blanks still matches by its
  // prefix.
  const std::string trimmed = text::TrimLeftJ(address);
  for (std::string_view scheme : kCommandSchemes) {
    if (platform::StartsWithAsciiNoCase(trimmed, scheme)) return true;
  }
  return false;
}

bool IsWebArchiveAddress(std::string_view address) {
  // The size test keeps the substr in range for addresses shorter than ".mht".
  return address.size() >= kArchiveExtension.size() &&
         platform::EqualsAsciiNoCase(address.substr(address.size() - kArchiveExtension.size()), kArchiveExtension);
}

}  // namespace shell
