// SPDX-License-Identifier: MIT
// The preview of an HTML-to-feed pattern: the page is read once over HTTP, a moment after
// the last change the items are shown, and a faulty pattern is shown with its place.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "app/registration/PatternPreview.h"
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
    const std::string page =
        text::SjisToUtf8(J("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
                           "<title>日記</title></head><body>"
                           "<h2><a href=\"/1\">一つ目</a></h2><p>本文 <b>その一</b></p>"
                           "<h2><a href=\"/2\">二つ目</a></h2><p>本文 その二</p></body></html>"));
    server.Routes().Get("/page", [this, page](const httplib::Request&, httplib::Response& response) {
      ++pageReads;
      response.set_content(page, "text/html; charset=UTF-8");
    });
    // The same page in ten parts a third of a second apart.
    server.Routes().Get("/unhurried", [this, page](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/html; charset=UTF-8",
                                            [this, page, part = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                              const size_t size = page.size() / 10 + 1;
                                              if (part * size >= page.size()) {
                                                sink.done();
                                                return true;
                                              }
                                              server.Hold(330);
                                              const std::string piece = page.substr(part++ * size, size);
                                              return sink.write(piece.data(), piece.size());
                                            });
    });
    server.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      slowStarted.set_value();
      std::unique_lock lock(slowMutex);
      slowHeld = !slowCv.wait_for(lock, std::chrono::seconds(10), [this] { return slowReleased; });
      response.set_content("<html></html>", "text/html");
    });
    server.Start();
    preview = std::make_unique<PatternPreview>(loop, HttpPageFetch(settings), formats::HtmlExceptionList());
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
  // "/slow" answers only once released (or after ten seconds, less than the read's own time-out: `slowHeld`).
  std::promise<void> slowStarted;
  std::mutex slowMutex;
  std::condition_variable slowCv;
  bool slowReleased = false;
  bool slowHeld = false;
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
  EXPECT_EQ(result.message, J("「日記」から2件の項目"));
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

TEST_F(PatternPreviewTest, EachPageReadTakesTheNetworkSettingsOfItsTime) {
  preview->Changed(Input("<h2>({title}.*?)</h2>"));
  loop.Advance(PatternPreview::kDelayMs);
  ASSERT_EQ(Settled().state, PatternPreviewResult::State::kItems);
  // A time limit of one second, set while the dialog is open, ends the next read of a page
  // that takes three.
  settings.HTTPTotalTimeout = 1;
  PatternPreviewInput slow = Input("<h2>({title}.*?)</h2>");
  slow.address = server.Url("/unhurried");
  preview->Changed(slow);
  loop.Advance(PatternPreview::kDelayMs);
  EXPECT_EQ(Settled().state, PatternPreviewResult::State::kFetchFailed);
}

TEST_F(PatternPreviewTest, ClosingGivesUpThePageStillBeingRead) {
  PatternPreviewInput input = Input("<h2>({title}.*?)</h2>");
  input.address = server.Url("/slow");
  preview->Changed(input);
  loop.Advance(PatternPreview::kDelayMs);
  slowStarted.get_future().wait();
  // The dialog closes while the server keeps the answer back: the read is aborted rather
  // than waited for, so the server is still holding its answer when the preview is gone.
  preview.reset();
  {
    const std::lock_guard lock(slowMutex);
    slowReleased = true;
    EXPECT_FALSE(slowHeld);
  }
  slowCv.notify_all();
}

TEST(PatternPreviewInputTest, TheCredentialsGoWhereTheChannelWouldSendThem) {
  const struct {
    const char* name;
    bool htmlRss;
    const char* regexpr;
    const char* user;
    const char* password;
    const char* authorization;
  } cases[] = {
      {"feed", false, "", "me", "pw", "me:pw"},
      {"pattern", true, "({title}.*)", "me", "", "me:"},
      {"link extraction sends none", true, "", "me", "pw", ""},
      {"no credentials", true, "({title}.*)", "", "", ""},
  };
  for (const auto& entry : cases) {
    ChannelFormValues values;
    values.address = "http://example.jp/";
    values.htmlRss = entry.htmlRss;
    values.regexpr = entry.regexpr;
    values.user = entry.user;
    values.password = entry.password;
    const PatternPreviewInput input = PatternPreviewInputOf(values);
    EXPECT_EQ(input.authorization, entry.authorization) << entry.name;
    EXPECT_EQ(input.pattern, entry.regexpr) << entry.name;
    EXPECT_EQ(input.patternMode, entry.htmlRss) << entry.name;
    EXPECT_EQ(input.address, values.address) << entry.name;
  }
}

}  // namespace
}  // namespace app
