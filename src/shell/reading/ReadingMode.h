// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "present/PreparedStyle.h"
#include "settings/Settings.h"
#include "shell/reading/ArticleExtractor.h"
#include "shell/reading/ReaderPage.h"

namespace shell {

// The address of the reading mode's pages: kReaderPagePrefix followed by the page's
// number, served by the program's page scheme.
inline constexpr std::string_view kReaderPagePrefix = "plover://page/reader/";

// Whether an address is one of the reading mode's pages.
bool IsReaderAddress(std::string_view address);

// What the reading mode asks of the browser.
class ReadingModeView {
 public:
  virtual ~ReadingModeView() = default;

  // The address of the page in the active tab (native text); empty when it shows none.
  virtual std::string ActivePageAddress() const = 0;
  // Runs Readability on the page of the active tab as it is now; `done` is called once
  // with what it found. False (and `done` never called) when there is no page to read.
  virtual bool ExtractActivePage(ArticleExtractor::Done done) = 0;
  // Serves `html` (code page 932) at `address` and shows it in the active tab: as a new
  // page of the tab's history (back returns to the article's page), or in place of the
  // reading page shown (`replace`).
  virtual void ShowReaderPage(const std::string& address, const std::string& html, bool replace) = 0;
  // A short word in the status bar.
  virtual void SetStatusText(const std::string& text) = 0;
};

// The reading mode: the article of the page in the active tab, found by Readability, shown
// as a clean page of the current style in the same tab, horizontally or in vertical
// writing, at the letter size of the settings. Its pages are kept for the tabs' history, so
// back and forward show them again; the layout commands show the reading page in front
// afresh. A page without an article stays as it is, and the status bar says so.
class ReadingMode {
 public:
  // Reading pages kept for the history, at most; an older one goes (its address then
  // shows nothing).
  static constexpr size_t kKeptPages = 16;

  ReadingMode(settings::Settings& settings, present::StyleSource& styles, ReadingModeView& view);

  // The command (key, toolbar, menu, mouse): the page in front in the reading mode. On a
  // reading page it does nothing more than say so.
  void Open();

  // The layout commands: they change the settings and show the reading page in front
  // again when there is one.
  void SetWriting(WritingMode writing);
  void ChangeFontSize(int steps);
  WritingMode Writing() const;

  // Whether a reading page waits for its article.
  bool Extracting() const { return extracting_; }
  // The reading pages kept, by address.
  const std::map<std::string, std::string>& Pages() const { return pages_; }

  // The status texts.
  static std::string NoArticleText();
  static std::string NoPageText();

 private:
  struct Source {
    ExtractedArticle article;
    std::string address;
  };

  void Extracted(const std::string& address, ExtractResult result);
  std::string Render(const Source& source) const;
  void ShowAgain();

  settings::Settings& settings_;
  present::StyleSource& styles_;
  ReadingModeView& view_;
  int next_ = 1;
  bool extracting_ = false;
  std::map<int, Source> sources_;  // by the reading page's number
  std::map<std::string, std::string> pages_;
};

}  // namespace shell
