// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Longest text a tab shows before it is cut, in bytes.
inline constexpr long kTabCaptionBytes = 26;

// The text a tab shows: cut to 26 bytes (25 when the 26th byte begins a double-byte
// character) with "…" appended when longer, and every "&" doubled so that the tab shows
// it instead of taking it for an access key.
std::string PrepareTabCaption(std::string_view text);

// The caption of the tab of the headline page, "概要", which it keeps whatever its page
// calls itself (and before the page is there, when the engine gives the address as the
// title: the tab never shows the program's internal address).
std::string SummaryTabCaption();

// The caption that follows a document title: the summary's own, or the title prepared as
// above.
std::string CaptionForTitle(std::string_view title);

}  // namespace shell
