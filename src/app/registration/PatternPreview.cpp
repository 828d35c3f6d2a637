// SPDX-License-Identifier: MIT
#include "app/registration/PatternPreview.h"

#include "fetch/HttpDocumentSource.h"
#include "text/Cut.h"
#include "text/Html.h"
#include "text/Literal.h"

namespace app {

// delay_ is a one-shot timer on the same event loop: Refresh runs kDelayMs after Changed starts
// it.
PatternPreview::PatternPreview(platform::EventLoop& loop, PageFetchMaker makeFetch,
                               formats::HtmlExceptionList exceptions)
    : loop_(loop),
      makeFetch_(std::move(makeFetch)),
      exceptions_(std::move(exceptions)),
      delay_(loop, kDelayMs, platform::TimerKind::kOnce, [this] { Refresh(); }) {}

// Credentials go along only when the form enables their fields and at least one of them is filled.
// For example, user "a" with an empty password gives "a:".
PatternPreviewInput PatternPreviewInputOf(const ChannelFormValues& values) {
  PatternPreviewInput input;
  input.address = values.address;
  if (FormEnabling(values).credentials && (!values.user.empty() || !values.password.empty())) {
    input.authorization = values.user + ":" + values.password;
  }
  input.pattern = values.regexpr;
  input.patternMode = values.htmlRss;
  return input;
}

// alive_ is cleared first, so a completion already posted to the loop finds it false and leaves
// this object alone. abort_ makes a running read give up soon, and the join waits for it.
PatternPreview::~PatternPreview() {
  *alive_ = false;
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

// With extraction off or a blank pattern, a pending refresh is stopped and a default result, whose
// state is kHidden, is shown at once. Otherwise the work waits for the timer.
void PatternPreview::Changed(PatternPreviewInput input) {
  input_ = std::move(input);
  if (!input_.patternMode || text::TrimJ(input_.pattern).empty()) {
    delay_.Stop();
    Show({});
    return;
  }
  delay_.Start();
}

void PatternPreview::Refresh() {
  // This check is repeated because a finished read also calls Refresh, after the input may have
  // changed.
  if (!input_.patternMode || text::TrimJ(input_.pattern).empty()) return;
  const std::string address = text::TrimJ(input_.address);
  // The page is kept per trimmed address. While a read is running no second one starts; when it
  // finishes, Refresh compares again and reads the newer address if the user changed it meanwhile.
  if (pageAddress_ != address) {
    if (!fetching_) StartFetch();
    PatternPreviewResult waiting;
    waiting.state = PatternPreviewResult::State::kFetching;
    waiting.message = text::J("ページを読み込んでいます...");
    Show(waiting);
    return;
  }
  if (page_.status != formats::FetchResult::Status::kDocument) {
    PatternPreviewResult failed;
    failed.state = PatternPreviewResult::State::kFetchFailed;
    // The fetch's own message is shown when it gives one, else a general one.
    failed.message = page_.message.empty() ? text::J("ページを読み込めませんでした。") : page_.message;
    Show(failed);
    return;
  }
  Show(Extract(page_.bytes, input_, exceptions_));
}

void PatternPreview::StartFetch() {
  // The earlier worker has already finished here, since fetching_ was false. Joining is still
  // needed because assigning to a joinable std::thread terminates the program.
  if (worker_.joinable()) worker_.join();
  fetching_ = true;
  formats::FetchRequest request{text::TrimJ(input_.address), "", input_.authorization};
  // makeFetch_ runs here on the main thread, so the read uses the settings as they are now. The
  // worker only fetches; the result is posted back to the loop, so page_, pageAddress_ and
  // fetching_ change only on the main thread. The copied alive pointer outlives this object.
  worker_ = std::thread([this, request, alive = alive_, &loop = loop_, fetch = makeFetch_()] {
    formats::FetchResult result = fetch(request, abort_);
    loop.Post([this, alive, address = request.address, result = std::move(result)]() mutable {
      if (!*alive) return;
      fetching_ = false;
      pageAddress_ = address;
      page_ = std::move(result);
      Refresh();
    });
  });
}

void PatternPreview::Show(const PatternPreviewResult& result) {
  if (view_ != nullptr) view_->ShowPatternPreview(result);
}

PatternPreviewResult PatternPreview::Extract(const std::string& page, const PatternPreviewInput& input,
                                             const formats::HtmlExceptionList& exceptions) {
  using Outcome = formats::PatternExtraction::Outcome;
  PatternPreviewResult result;
  const formats::PatternExtraction extraction =
      formats::ExtractWithPattern(text::TrimJ(input.address), input.pattern, page, exceptions);
  switch (extraction.outcome) {
    case Outcome::kNoFields:
      result.state = PatternPreviewResult::State::kError;
      result.message = text::J("({title} か ({description} の指定がありません。");
      return result;
    case Outcome::kBadPattern:
      result.state = PatternPreviewResult::State::kError;
      // errorPosition counts from 0 and is shown counting from 1: position 4 is shown as character
      // 5.
      result.message = text::J("正規表現の誤り（") + std::to_string(extraction.errorPosition + 1) +
                       text::J("文字目）: ") + extraction.error;
      return result;
    case Outcome::kSearchFailed:
      result.state = PatternPreviewResult::State::kError;
      result.message = text::J("検索を中断しました: ") + extraction.error;
      return result;
    case Outcome::kNoMatch:
      result.state = PatternPreviewResult::State::kItems;
      result.message = text::J("一致する箇所がありません。");
      return result;
    case Outcome::kMatched:
      break;
  }
  result.state = PatternPreviewResult::State::kItems;
  result.pageTitle = extraction.pageTitle;
  for (const formats::PatternItem& item : extraction.items) {
    // Tags are stripped and line breaks removed before trimming, and at most kTextChars characters
    // are kept, starting from the first (MidJ counts from 1).
    const std::string text = text::TrimJ(text::RemoveBreaks(text::StripTags(item.description, true)));
    result.items.push_back({item.title, item.link, text::MidJ(text, 1, static_cast<long>(kTextChars))});
  }
  if (result.items.empty()) {
    result.message = text::J("一致しましたが、項目になるものがありません。");
  } else {
    // The message gives the item count, and names the page title as the source when the title is
    // not empty.
    result.message = std::to_string(result.items.size()) + text::J("件の項目");
    if (!result.pageTitle.empty())
      result.message = text::J("「") + result.pageTitle + text::J("」から") + result.message;
  }
  return result;
}

PatternPreview::PageFetchMaker HttpPageFetch(const settings::Settings& settings) {
  // The outer function runs at each read start and takes a snapshot of the HTTP settings. The
  // inner one runs on the worker with a source of its own that watches the abort flag.
  return [&settings] {
    return [http = fetch::HttpSettings::FromSettings(settings, fetch::AgentKind::kMain)](
               const formats::FetchRequest& request, const std::atomic<bool>& abort) {
      fetch::HttpDocumentSource source(http);
      source.SetAbortFlag(&abort);
      return source.FetchDocument(request);
    };
  };
}

}  // namespace app
