// SPDX-License-Identifier: MIT
// The preview of an HTML-to-feed pattern: the page is read once over HTTP, a moment after
// the last change the items are shown, and a faulty pattern is shown with its place.
#include <gtest/gtest.h>

#include <atomic>

#include "app/PatternPreview.h"
#include "fetch/HttpDocumentSource.h"
#include "settings/Settings.h"
#include "support/LoopbackServer.h"
#include "support/ManualEventLoop.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace app {
namespace {

using text::J;

class RecordingPreview : public PatternPreviewView {
 public:
  void ShowPatternPreview(const PatternPreviewResult& result) override { shown.push_back(result); }
  std::vector<PatternPreviewResult> shown;
};

class PatternPreviewTest : public testing::Test {
 protected:
  PatternPreviewTest() {
    server.Routes().Get("/page", [this](const httplib::Request&, httplib::Response& response) {
      ++pageReads;
      response.set_content(
          text::SjisToUtf8(J("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                             "<title>日記</title></head><body>"
                             "<h2><a href=\"/1\">一つ目</a></h2><p>本文 <b>その一</b></p>"
                             "<h2><a href=\"/2\">二つ目</a></h2><p>本文 その二</p></body></html>")),
          "text/html; charset=UTF-8");
    });
    server.Start();
    const fetch::HttpSettings http = fetch::HttpSettings::FromSettings(settings, fetch::AgentKind::kMain);
    preview = std::make_unique<PatternPreview>(
        loop,
        [http](const formats::FetchRequest& request) {
          fetch::HttpDocumentSource source(http);
          return source.FetchDocument(request);
        },
        formats::HtmlExceptionList());
    preview->Attach(&view);
  }

  PatternPreviewInput Input(const std::string& pattern) {
    return PatternPreviewInput{server.Url("/page"), "", J(pattern), true};
  }

  // Waits until the preview shows something other than the page being read.
  const PatternPreviewResult& Settled() {
    loop.RunUntil(
        [&] { return !view.shown.empty() && view.shown.back().state != PatternPreviewResult::State::kFetching; });
    return view.shown.back();
  }

  settings::Settings settings;
  testsupport::LoopbackServer server;
  testsupport::ManualEventLoop loop;
  RecordingPreview view;
  std::atomic<int> pageReads{0};
  std::unique_ptr<PatternPreview> preview;
};

TEST_F(PatternPreviewTest, TheItemsFollowThePatternAMomentAfterTheLastChange) {
  preview->Changed(Input("<h2><a href=\"({link}.*?)\">({title}.*?)</a></h2>"));
  preview->Changed(Input("<h2><a href=\"({link}.*?)\">({title}.*?)</a></h2><p>({description}.*?)</p>"));
  loop.Advance(PatternPreview::kDelayMs - 1);
  EXPECT_TRUE(view.shown.empty());
  loop.Advance(1);
  const PatternPreviewResult& result = Settled();
  ASSERT_EQ(result.state, PatternPreviewResult::State::kItems);
  EXPECT_EQ(result.pageTitle, J("日記"));
  ASSERT_EQ(result.items.size(), 2u);
  EXPECT_EQ(result.items[0].title, J("一つ目"));
  EXPECT_EQ(result.items[0].link, server.Url("/1"));
  EXPECT_EQ(result.items[0].text, J("本文 その一"));

  // A faulty pattern: the message names the character where the fault is written.
  preview->Changed(Input("<h2>({title}.*?)</h2>)"));
  loop.Advance(PatternPreview::kDelayMs);
  ASSERT_EQ(view.shown.back().state, PatternPreviewResult::State::kError);
  EXPECT_NE(view.shown.back().message.find(J("（22文字目）")), std::string::npos) << view.shown.back().message;

  // Link mode hides the preview at once; the page was read only once.
  PatternPreviewInput linkMode = Input("");
  preview->Changed(linkMode);
  EXPECT_EQ(view.shown.back().state, PatternPreviewResult::State::kHidden);
  EXPECT_EQ(pageReads.load(), 1);
}

TEST_F(PatternPreviewTest, APageThatCannotBeReadIsSaid) {
  PatternPreviewInput input = Input("<h2>({title}.*?)</h2>");
  input.address = server.Url("/missing");
  preview->Changed(input);
  loop.Advance(PatternPreview::kDelayMs);
  EXPECT_EQ(view.shown.front().state, PatternPreviewResult::State::kFetching);
  const PatternPreviewResult& result = Settled();
  EXPECT_EQ(result.state, PatternPreviewResult::State::kFetchFailed);
  EXPECT_FALSE(result.message.empty());
}

}  // namespace
}  // namespace app
