// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "shell/reading/ArticleExtractor.h"

namespace shell {

// How the reading mode lays an article out.
enum class WritingMode { kHorizontal, kVertical };

struct ReaderLayout {
  WritingMode writing = WritingMode::kHorizontal;
  int fontSize = 18;  // pixels
};

// The reading mode's letter sizes: what ReaderFontSize may hold, and a step of the
// larger/smaller commands.
inline constexpr int kReaderFontMin = 10;
inline constexpr int kReaderFontMax = 48;
inline constexpr int kReaderFontStep = 2;

// The layout the settings ask for (ReaderVertical, ReaderFontSize kept within its range).
ReaderLayout ReaderLayoutOf(bool vertical, int fontSize);

// The article's markup with every run of one or two ASCII digits that stands alone (not
// part of a longer number) wrapped in <span class="tcy">, so that vertical writing sets it
// upright in one column ("12月3日"); longer numbers run sideways as in print. Text inside
// tags and character references is left alone. Code page 932 in and out: digits are
// single bytes below 0x40, never half of a double-byte character.
std::string UprightShortNumbers(std::string_view markup);

// The page of the reading mode (code page 932 HTML): the current style's CSS and theme,
// then the reading mode's own rules (the letter size; for vertical writing
// `writing-mode: vertical-rl`, so that lines run top to bottom and the page reads from
// right to left, ruby at the side, short numbers upright), the article's title, byline and
// site, a link to the page it came from, and the article. The article is cleaned first
// (no scripts, frames, objects, forms or style sheets of the page), and the page forbids
// scripts and frames of any origin besides.
std::string ReaderPageHtml(const ExtractedArticle& article, std::string_view address, const ReaderLayout& layout,
                           std::string_view styleCss);

}  // namespace shell
