// SPDX-License-Identifier: MIT
// The full text of items with an extractor the test answers by hand: which items an
// update run's end takes (channels with the option, at most FullTextMax, web pages only,
// none twice), what an article and a failure leave on the item and in the error log, the
// time each page gets, and items deleted while they wait or are being read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "present/HeadlineFixture.h"
#include "shell/reading/FullTextFetch.h"
#include "store/TSiteList.h"
#include "text/Literal.h"

namespace shell {
namespace {

using text::J;

// An extractor the test answers, recording every request.
class FakeExtractor : public ArticleExtractor {
 public:
  void Extract(const ExtractRequest& request, Done done) override {
    requests.push_back(request);
    pending = std::move(done);
  }
  void Abandon() override {
    ++abandoned;
    pending = nullptr;
  }
  void Answer(ExtractOutcome outcome, const std::string& contentOrReason) {
    ASSERT_TRUE(pending) << "no request waits";
    ExtractResult result;
    result.outcome = outcome;
    if (outcome == ExtractOutcome::kArticle) {
      result.article.content = contentOrReason;
    } else {
      result.reason = contentOrReason;
    }
    Done done = std::move(pending);
    pending = nullptr;
    done(std::move(result));
  }
  std::string LastAddress() const { return requests.empty() ? std::string() : requests.back().address; }

  std::vector<ExtractRequest> requests;
  Done pending;
  int abandoned = 0;
};

class RecordingFullTextView : public FullTextView {
 public:
  void SetFullTextStatus(const std::string& text) override { statuses.push_back(text); }
  void ArticleArrived(const store::TSiteRecord& item) override { arrived.push_back(&item); }
  void EntryDone(const FullTextReport& report) override { reports.push_back(report); }
  void FetchingFinished() override { ++finished; }

  std::vector<std::string> statuses;
  std::vector<const store::TSiteRecord*> arrived;
  std::vector<FullTextReport> reports;
  int finished = 0;
};

class FullTextFetchTest : public present::testing::HeadlineFixture {
 protected:
  FullTextFetchTest() {
    fullText.SetExtractor(&extractor);
    chanA->Data()->fulltext = 1;
    store.ClearModified();
  }

  // Items arrive as a run merges them: appended, then announced.
  void Arrive(store::TTreeNodeExt* channel, const std::vector<std::string>& links) {
    const size_t first = channel->Data()->Count();
    for (const std::string& link : links) Add(channel, link);
    fullText.NoteNewItems(*channel->Data(), first);
  }

  store::TSiteRecord* ItemOf(store::TTreeNodeExt* channel, const std::string& link) {
    for (const auto& item : channel->Data()->Items()) {
      if (item->link == link) return item.get();
    }
    return nullptr;
  }

  size_t ErrorLogEntries() const {
    const store::TTreeNodeExt* log = store.Tree().ErrorLogNode();
    return log == nullptr || log->Data() == nullptr ? 0 : log->Data()->Count();
  }

  FakeExtractor extractor;
  RecordingFullTextView view;
  FullTextFetch fullText{FullTextServices{settings, store, loop, view, [] { return 45000.5; }}};
};

TEST_F(FullTextFetchTest, TheNewItemsOfChannelsWithTheOptionAreFetchedAfterTheRun) {
  settings.HTTPTimeout = 25;
  Arrive(chanA, {"http://a.example/1", "http://a.example/2"});
  Arrive(chanB, {"http://b.example/1"});  // its channel fetches no full text
  EXPECT_TRUE(extractor.requests.empty()) << "nothing is fetched while the run goes on";
  fullText.RunEnded();
  loop.RunPending();
  ASSERT_EQ(extractor.requests.size(), 1u);
  EXPECT_EQ(extractor.LastAddress(), "http://a.example/1");
  EXPECT_EQ(extractor.requests[0].timeLimitMs, 25'000);
  EXPECT_EQ(view.statuses.back(), J(" 本文の取得 あと2項目")) << "the page being read counts, as for offline copies";

  store::TSiteRecord* first = ItemOf(chanA, "http://a.example/1");
  first->desc = J("短い説明");
  store.ClearModified();
  extractor.Answer(ExtractOutcome::kArticle, J("<p>表計算ソフトの本文</p>"));
  loop.RunPending();
  EXPECT_EQ(first->article, J("<p>表計算ソフトの本文</p>"));
  EXPECT_EQ(first->desc, J("短い説明")) << "the feed's own text stays";
  EXPECT_TRUE(store.DataModified());
  ASSERT_EQ(view.arrived.size(), 1u);
  EXPECT_EQ(view.arrived[0], first);

  ASSERT_EQ(extractor.requests.size(), 2u);
  EXPECT_EQ(extractor.LastAddress(), "http://a.example/2");
  extractor.Answer(ExtractOutcome::kArticle, "<p>2</p>");
  loop.RunPending();
  EXPECT_EQ(extractor.requests.size(), 2u);
  EXPECT_FALSE(fullText.Working());
  EXPECT_EQ(view.finished, 1);
  EXPECT_EQ(view.statuses.back(), "");
  EXPECT_EQ(fullText.Fetched(), 2);
  EXPECT_TRUE(ItemOf(chanB, "http://b.example/1")->article.empty());
  EXPECT_EQ(ErrorLogEntries(), 0u);
}

// A page without an article and a page that fails leave their item as it was and an entry
// in the error log; the next page is read all the same.
TEST_F(FullTextFetchTest, FailuresGoToTheErrorLogAndLeaveTheItem) {
  Arrive(chanA, {"http://a.example/none", "http://a.example/gone", "http://a.example/ok"});
  fullText.RunEnded();
  loop.RunPending();
  extractor.Answer(ExtractOutcome::kNoArticle, NoArticleReason());
  loop.RunPending();
  extractor.Answer(ExtractOutcome::kFailed, "HTTP 404");
  loop.RunPending();
  extractor.Answer(ExtractOutcome::kArticle, "<p>ok</p>");
  loop.RunPending();
  EXPECT_EQ(fullText.Fetched(), 1);
  EXPECT_EQ(fullText.Failed(), 2);
  EXPECT_TRUE(ItemOf(chanA, "http://a.example/none")->article.empty());
  EXPECT_TRUE(ItemOf(chanA, "http://a.example/gone")->article.empty());
  ASSERT_EQ(ErrorLogEntries(), 2u);
  const store::TSiteRecord* entry = store.Tree().ErrorLogNode()->Data()->ItemAt(1);
  EXPECT_EQ(entry->title, J("本文を取得できませんでした - ChanA feed"));
  EXPECT_EQ(entry->link, "http://a.example/gone");
  EXPECT_EQ(entry->desc, "http://a.example/gone<br>HTTP 404");
  EXPECT_EQ(entry->modified, 45000.5);
  ASSERT_EQ(view.reports.size(), 3u);
  EXPECT_FALSE(view.reports[0].fetched);
  EXPECT_EQ(view.reports[0].reason, NoArticleReason());
  EXPECT_TRUE(view.reports[2].fetched);
}

// At most FullTextMax pages after a run; items with an article, items that link to no web
// page and items noted twice are passed by, and what was not taken is forgotten.
TEST_F(FullTextFetchTest, ARunTakesAtMostFullTextMaxWebPages) {
  settings.FullTextMax = 2;
  Arrive(chanA, {"file:///etc/hostname", "http://a.example/1"});
  ItemOf(chanA, "http://a.example/1")->article = "<p>had</p>";
  Arrive(chanA, {"http://a.example/2", "https://a.example/3", "http://a.example/4"});
  fullText.NoteNewItems(*chanA->Data(), 0);  // a second note of the same items
  fullText.RunEnded();
  EXPECT_EQ(fullText.Waiting(), 2u);
  EXPECT_EQ(fullText.Noted(), 0u);
  std::vector<std::string> fetched;
  loop.RunPending();
  while (extractor.pending) {
    fetched.push_back(extractor.LastAddress());
    extractor.Answer(ExtractOutcome::kArticle, "<p>x</p>");
    loop.RunPending();
  }
  EXPECT_EQ(fetched, (std::vector<std::string>{"http://a.example/2", "https://a.example/3"}));
  EXPECT_TRUE(ItemOf(chanA, "http://a.example/4")->article.empty());
}

TEST_F(FullTextFetchTest, DeletedItemsAreForgottenWhileTheyWaitOrAreRead) {
  Arrive(chanA, {"http://a.example/1", "http://a.example/2", "http://a.example/3"});
  fullText.RunEnded();
  loop.RunPending();
  ASSERT_EQ(extractor.LastAddress(), "http://a.example/1");
  // The item being read and one that waits go; the answer for the first finds no item.
  store.DeleteItemFromChannel(*chanA->Data(), 1);
  store.DeleteItemFromChannel(*chanA->Data(), 0);
  extractor.Answer(ExtractOutcome::kArticle, "<p>late</p>");
  loop.RunPending();
  ASSERT_EQ(extractor.requests.size(), 2u);
  EXPECT_EQ(extractor.LastAddress(), "http://a.example/3");
  extractor.Answer(ExtractOutcome::kArticle, "<p>3</p>");
  loop.RunPending();
  EXPECT_EQ(chanA->Data()->ItemAt(0)->article, "<p>3</p>");
  EXPECT_FALSE(fullText.Working());
  // A whole channel going takes its waiting items with it.
  Arrive(chanA, {"http://a.example/4", "http://a.example/5"});
  fullText.RunEnded();
  loop.RunPending();
  store.DeleteNode(chanA);
  extractor.Answer(ExtractOutcome::kArticle, "<p>4</p>");
  loop.RunPending();
  EXPECT_FALSE(extractor.pending);
  EXPECT_FALSE(fullText.Working());
}

TEST_F(FullTextFetchTest, ANodesItemsAreQueuedUnreadOnlyWhenAsked) {
  Add(chanB, "http://b.example/read", store::ItemState::kRead);
  Add(chanB, "http://b.example/unread");
  EXPECT_EQ(fullText.QueueBelow(group, true), 1u) << "the option of the channel does not matter here";
  loop.RunPending();
  EXPECT_EQ(extractor.LastAddress(), "http://b.example/unread");
  EXPECT_EQ(fullText.QueueBelow(group, false), 1u) << "the item being read is not queued again";
  extractor.Answer(ExtractOutcome::kArticle, "<p>u</p>");
  loop.RunPending();
  EXPECT_EQ(extractor.LastAddress(), "http://b.example/read");
}

TEST_F(FullTextFetchTest, ClosingGivesUpThePageInProgress) {
  Arrive(chanA, {"http://a.example/1", "http://a.example/2"});
  fullText.RunEnded();
  loop.RunPending();
  fullText.Close();
  EXPECT_EQ(extractor.abandoned, 1);
  EXPECT_FALSE(fullText.Working());
  EXPECT_EQ(fullText.Waiting(), 0u);
  Arrive(chanA, {"http://a.example/3"});
  fullText.RunEnded();
  loop.RunPending();
  EXPECT_EQ(extractor.requests.size(), 1u) << "nothing starts once the program closes";
}

}  // namespace
}  // namespace shell
