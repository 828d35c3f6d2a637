// SPDX-License-Identifier: MIT
#include "shell/reading/ReadingMode.h"

#include <utility>

#include "platform/Ascii.h"
#include "present/PageTheme.h"
#include "text/Literal.h"

namespace shell {

namespace {

// A reader page's address is the prefix followed by the decimal page number: number 3 gives the
// prefix and then "3".
std::string PageAddress(int number) {
  return std::string(kReaderPagePrefix) + std::to_string(number);
}

}  // namespace

// The prefix is matched regardless of case.
bool IsReaderAddress(std::string_view address) {
  return platform::StartsWithAsciiNoCase(address, kReaderPagePrefix);
}

ReadingMode::ReadingMode(settings::Settings& settings, present::StyleSource& styles, ReadingModeView& view)
    : settings_(settings), styles_(styles), view_(view) {}

std::string ReadingMode::NoArticleText() {
  return text::J("このページには本文が見つかりませんでした");
}

std::string ReadingMode::NoPageText() {
  return text::J("リーダーモードで表示できるページではありません");
}

WritingMode ReadingMode::Writing() const {
  return settings_.ReaderVertical ? WritingMode::kVertical : WritingMode::kHorizontal;
}

void ReadingMode::Open() {
  // One extraction at a time: an Open made while one is waiting is ignored.
  if (extracting_) return;
  const std::string address = view_.ActivePageAddress();
  // A page that is already a reader page is not extracted again.
  if (IsReaderAddress(address)) return;
  extracting_ = true;
  // The address is captured when the extraction starts, so the source link names the extracted
  // page even if the view has moved on since. When the view cannot extract, the status says so at
  // once.
  const bool started =
      view_.ExtractActivePage([this, address](ExtractResult result) { Extracted(address, std::move(result)); });
  if (!started) {
    extracting_ = false;
    view_.SetStatusText(NoPageText());
  }
}

void ReadingMode::Extracted(const std::string& address, ExtractResult result) {
  extracting_ = false;
  if (result.outcome != ExtractOutcome::kArticle) {
    // A failure adds its reason in parentheses; a page without an article gets the plain text.
    view_.SetStatusText(result.outcome == ExtractOutcome::kNoArticle ? NoArticleText()
                                                                     : NoArticleText() + " (" + result.reason + ")");
    return;
  }
  // Page numbers only grow and are never reused. Once more than kKeptPages sources are held, the
  // first entry of sources_ and its rendered page are dropped.
  const int number = next_++;
  Source& source = sources_[number];
  source.article = std::move(result.article);
  source.address = address;
  const std::string page = PageAddress(number);
  pages_[page] = Render(source);
  if (sources_.size() > kKeptPages) {
    pages_.erase(PageAddress(sources_.begin()->first));
    sources_.erase(sources_.begin());
  }
  view_.ShowReaderPage(page, pages_[page], false);
}

std::string ReadingMode::Render(const Source& source) const {
  // The font size from the settings is clamped here, and the style's CSS comes first, followed by
  // the theme's sheet.
  const ReaderLayout layout = ReaderLayoutOf(settings_.ReaderVertical, settings_.ReaderFontSize);
  return ReaderPageHtml(source.article, source.address, layout,
                        styles_.CurrentStyle().Css + present::PageThemeSheet(settings_.ThemeName));
}

void ReadingMode::SetWriting(WritingMode writing) {
  settings_.ReaderVertical = writing == WritingMode::kVertical;
  ShowAgain();
}

void ReadingMode::ChangeFontSize(int steps) {
  // ReaderLayoutOf serves only to clamp the new size: 46 plus one step gives 48, and 46 plus two
  // steps gives 50, which becomes 48.
  settings_.ReaderFontSize = ReaderLayoutOf(false, settings_.ReaderFontSize + steps * kReaderFontStep).fontSize;
  ShowAgain();
}

void ReadingMode::ShowAgain() {
  // Every reading page follows the new layout when it is shown again; the one in front
  // at once.
  for (const auto& [number, source] : sources_) pages_[PageAddress(number)] = Render(source);
  // The page is shown again at once only when the active page is one of the kept reader pages.
  const std::string address = view_.ActivePageAddress();
  if (const auto shown = pages_.find(address); shown != pages_.end())
    view_.ShowReaderPage(address, shown->second, true);
}

}  // namespace shell
