// SPDX-License-Identifier: MIT
// The lines between plover-cli and its composing helper, and the composer that speaks
// them to a helper process: here a small script standing in for the helper, which has
// the browser engine (the window tests run the real one).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/PlainEventLoop.h"
#include "shell/offline/ComposerProcess.h"
#include "shell/offline/ComposerProtocol.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace shell {
namespace {

// A compose request line is the word compose, then suppress, time limit, output path and address,
// tab-separated and ended by a newline. The address goes last, and only it is escaped, so the test
// measures both the layout and the escaping.
TEST(ComposerProtocol, RequestsAndAnswersSurviveTheirFields) {
  ComposeOrder order;
  // The address holds a tab, a backslash and a newline, so each of the three escapes is checked.
  order.request.address = "http://a.example/x\ty\\z\n";
  order.request.suppress = 5;
  order.request.timeLimitMs = 20000;
  order.outputPath = "/data/system/compose.part";
  const std::string line = ComposeRequestLine(order);
  EXPECT_EQ(line, "compose\t5\t20000\t/data/system/compose.part\thttp://a.example/x\\ty\\\\z\\n\n");
  // The parser takes a line as it is read, without its terminator, so the trailing newline is cut
  // off before parsing.
  const std::optional<ComposeOrder> read = ParseComposeRequestLine(line.substr(0, line.size() - 1));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->request.address, order.request.address);
  EXPECT_EQ(read->request.suppress, 5);
  EXPECT_EQ(read->request.timeLimitMs, 20000);
  EXPECT_EQ(read->outputPath, order.outputPath);

  // A saved answer has no reason field. A failed answer carries its reason, escaped the same way
  // as a request's address.
  EXPECT_EQ(ComposeAnswerLine({true, {}}), "saved\n");
  EXPECT_EQ(ComposeAnswerLine({false, "404\tNot Found"}), "failed\t404\\tNot Found\n");
  EXPECT_EQ(ParseComposeAnswerLine("failed\t404\\tNot Found")->reason, "404\tNot Found");
  // A trailing carriage return is tolerated, so a helper that ends its lines with CRLF is still
  // understood.
  EXPECT_TRUE(ParseComposeAnswerLine("saved\r")->saved);
}

// An article order uses the word extract and has no suppress field, so its line holds four fields
// instead of five.
TEST(ComposerProtocol, ArticleRequestsSurviveTheirFields) {
  ComposeOrder order;
  order.work = ComposeWork::kArticle;
  order.request.address = "http://a.example/\xe8\xa1\xa8\t1";
  order.request.timeLimitMs = 60000;
  order.outputPath = "/data/system/compose.part";
  const std::string line = ComposeRequestLine(order);
  // The non-ASCII bytes of the address pass through unescaped, while the tab in it is still
  // escaped.
  EXPECT_EQ(line, "extract\t60000\t/data/system/compose.part\thttp://a.example/\xe8\xa1\xa8\\t1\n");
  const std::optional<ComposeOrder> read = ParseComposeRequestLine(line.substr(0, line.size() - 1));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->work, ComposeWork::kArticle);
  EXPECT_EQ(read->request.address, order.request.address);
  EXPECT_EQ(read->request.timeLimitMs, 60000);
  EXPECT_EQ(read->outputPath, order.outputPath);
}

// The rejected requests are: a non-numeric number, an empty path, an empty address, a sixth field,
// an unknown word, too few extract fields, and an extract line with compose's five fields. The
// rejected answers are: saved with an extra field, failed without a reason, and an unknown word.
TEST(ComposerProtocol, LinesThatAreNoRequestOrAnswer) {
  for (const char* line :
       {"", "compose", "compose\tx\t1\t/p\thttp://a/", "compose\t1\t1\t\thttp://a/", "compose\t1\t1\t/p\t",
        "compose\t1\t1\t/p\thttp://a/\textra", "print\t1\t1\t/p\thttp://a/", "extract\t1\t/p",
        "extract\tx\t/p\thttp://a/", "extract\t1\t\thttp://a/", "extract\t1\t1\t/p\thttp://a/"}) {
    // Streaming the line names the input that parsed when it should not have.
    EXPECT_FALSE(ParseComposeRequestLine(line)) << line;
  }
  for (const char* line : {"", "saved\tmore", "failed", "done"}) EXPECT_FALSE(ParseComposeAnswerLine(line)) << line;
}

// A helper written in the shell: it answers each request the way its address says.
class ComposerProcessTest : public ::testing::Test {
 protected:
  // The script appends one started line to its first argument on each launch. It reads
  // tab-separated requests, taking output and address from the third and fourth fields for extract
  // or the fourth and fifth for compose. The address then picks a behaviour: fail answers failed,
  // silent never answers, crash exits 3, garbled writes non-JSON yet answers saved, and anything
  // else writes an article or an archive whose body is the address.
  ComposerProcessTest() {
    testsupport::WriteFile(helper,
                           "#!/bin/sh\n"
                           "echo started >> \"$1\"\n"
                           "while IFS=\"$(printf '\\t')\" read -r word a b c d; do\n"
                           "  if [ \"$word\" = extract ]; then output=$b; address=$c; else output=$c; address=$d; fi\n"
                           "  case \"$address\" in\n"
                           "    *fail*) printf 'failed\\t404 Not Found\\n' ;;\n"
                           "    *silent*) sleep 600 ;;\n"
                           "    *crash*) exit 3 ;;\n"
                           "    *garbled*) printf 'no json' > \"$output\"; printf 'saved\\n' ;;\n"
                           "    *) if [ \"$word\" = extract ]; then\n"
                           "         printf '{\"outcome\":\"article\",\"title\":\"%s\",\"content\":\"<p>%s</p>\"}' \\\n"
                           "           \"$address\" \"$address\" > \"$output\"\n"
                           "       else printf 'Content-Type: text/html\\r\\n\\r\\n%s' \"$address\" > \"$output\"; fi\n"
                           "       printf 'saved\\n' ;;\n"
                           "  esac\n"
                           "done\n");
    // The permissions are replaced with owner read, write and execute so that the composer can run
    // the script.
    std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  }

  // Composes one page and runs the loop until the answer is there.
  ComposeResult Compose(ComposerProcess& composer, const std::string& address, int64_t limitMs = 10'000) {
    // The loop runs only if the callback has not already fired inside Compose, as it can when no
    // helper starts. Otherwise Run would wait for a Quit that already happened.
    std::optional<ComposeResult> result;
    composer.Compose(ComposeRequest{address, 0, limitMs}, [&](ComposeResult answer) {
      result = std::move(answer);
      loop.Quit();
    });
    if (!result) loop.Run();
    // If the loop ends without an answer, a default-constructed result is returned and the test's
    // checks fail on it.
    return result.value_or(ComposeResult{});
  }

  // Extract mirrors Compose for extraction orders, which use the same loop and the same helper.
  ExtractResult Extract(ComposerProcess& extractor, const std::string& address, int64_t limitMs = 10'000) {
    std::optional<ExtractResult> result;
    extractor.Extract(ExtractRequest{address, limitMs}, [&](ExtractResult answer) {
      result = std::move(answer);
      loop.Quit();
    });
    if (!result) loop.Run();
    return result.value_or(ExtractResult{});
  }

  // Each launch appends started plus a newline, 8 bytes, so the file length divided by 8 counts
  // the starts. For example, 24 bytes means 3 launches.
  size_t Starts() const { return testsupport::ReadFile(dir / "starts").size() / std::string("started\n").size(); }

  testsupport::TempDir dir;
  // Members initialise in declaration order, so dir exists before helper is built from it.
  std::string helper = dir / "helper";
  platform::PlainEventLoop loop;
};

TEST_F(ComposerProcessTest, OneHelperAnswersRequestAfterRequest) {
  // The script logs to its first argument, which is why Starts reads dir/starts. The scratch path
  // is where the helper is told to write its output.
  ComposerProcess composer(loop, helper, {dir / "starts"}, dir / "scratch");
  const ComposeResult first = Compose(composer, "http://a.example/1");
  ASSERT_TRUE(first.composed) << first.reason;
  EXPECT_EQ(first.archive, "Content-Type: text/html\r\n\r\nhttp://a.example/1");
  // After reading the archive, the composer no longer leaves a file at the scratch path.
  EXPECT_FALSE(testsupport::FileExists(dir / "scratch")) << "the archive was taken from where it was written";
  const ComposeResult failed = Compose(composer, "http://a.example/fail");
  EXPECT_FALSE(failed.composed);
  EXPECT_EQ(failed.reason, "404 Not Found");
  EXPECT_TRUE(Compose(composer, "http://a.example/2").composed);
  // All three requests, the failed one included, were served by a single launch.
  EXPECT_EQ(Starts(), 1u);
}

TEST_F(ComposerProcessTest, AHelperThatEndsOrHangsFailsItsRequestAndAnotherServesTheNext) {
  ComposerProcess composer(loop, helper, {dir / "starts"}, dir / "scratch", 0);
  // The script exits before answering, so the composer has to notice the process ending.
  const ComposeResult crashed = Compose(composer, "http://a.example/crash");
  EXPECT_FALSE(crashed.composed);
  EXPECT_EQ(crashed.reason, text::J("記事を保存するプログラムが終了しました"));
  EXPECT_FALSE(composer.HelperRunning());
  // A helper that does not answer within the request's time and the allowance is killed.
  const ComposeResult hung = Compose(composer, "http://a.example/silent", 300);
  EXPECT_FALSE(hung.composed);
  EXPECT_EQ(hung.reason, text::J("記事を保存するプログラムが応答しません"));
  // The next request launches a fresh helper.
  EXPECT_TRUE(Compose(composer, "http://a.example/3").composed);
  // There are three launches: one for crash, one for silent (which is killed), and one for /3.
  EXPECT_EQ(Starts(), 3u);
}

// Articles travel through the same helper, between archives, as the JSON text of the
// extraction; a failure keeps the helper's reason, and an answer that is no such text
// fails with a reason of its own.
TEST_F(ComposerProcessTest, ArticlesAndArchivesShareTheHelper) {
  // The same composer serves both extraction and compose orders.
  ComposerProcess helperProcess(loop, helper, {dir / "starts"}, dir / "scratch");
  const ExtractResult article = Extract(helperProcess, "http://a.example/a");
  // ASSERT stops the test before the article fields are read on failure, and it prints the
  // helper's reason.
  ASSERT_EQ(article.outcome, ExtractOutcome::kArticle) << article.reason;
  EXPECT_EQ(article.article.title, "http://a.example/a");
  EXPECT_EQ(article.article.content, "<p>http://a.example/a</p>");
  // Extraction also leaves no file at the scratch path.
  EXPECT_FALSE(testsupport::FileExists(dir / "scratch"));
  EXPECT_TRUE(Compose(helperProcess, "http://a.example/1").composed);
  const ExtractResult failed = Extract(helperProcess, "http://a.example/fail");
  EXPECT_EQ(failed.outcome, ExtractOutcome::kFailed);
  EXPECT_EQ(failed.reason, "404 Not Found");
  // The helper answers saved here, so the failure comes from the composer reading the non-JSON
  // file.
  const ExtractResult garbled = Extract(helperProcess, "http://a.example/garbled");
  EXPECT_EQ(garbled.outcome, ExtractOutcome::kFailed);
  EXPECT_EQ(garbled.reason, text::J("本文の抽出が応答しませんでした"));
  // The four requests so far, with a failure and a garbled answer among them, still used one
  // launch.
  EXPECT_EQ(Starts(), 1u);
  const ExtractResult crashed = Extract(helperProcess, "http://a.example/crash");
  // A crash during extraction reports a different text from a crash while composing.
  EXPECT_EQ(crashed.reason, text::J("本文を取得するプログラムが終了しました"));
}

TEST_F(ComposerProcessTest, AMissingHelperFailsAtOnce) {
  // The path does not exist and the argument list is empty, so no launch can succeed.
  ComposerProcess composer(loop, dir / "nothing-here", {}, dir / "scratch");
  const ComposeResult result = Compose(composer, "http://a.example/1");
  EXPECT_FALSE(result.composed);
  EXPECT_EQ(result.reason, text::J("記事を保存するプログラムを起動できませんでした"));
}

TEST_F(ComposerProcessTest, AbandoningARequestEndsItsHelper) {
  ComposerProcess composer(loop, helper, {dir / "starts"}, dir / "scratch");
  bool answered = false;
  // The silent address keeps the request pending, so Abandon meets an unanswered request.
  composer.Compose(ComposeRequest{"http://a.example/silent", 0, 10'000}, [&](ComposeResult) { answered = true; });
  // The helper is already launched when Compose returns, before the loop runs at all.
  EXPECT_TRUE(composer.HelperRunning());
  composer.Abandon();
  EXPECT_FALSE(composer.HelperRunning());
  // Draining the loop shows that the abandoned callback is not delivered later either.
  loop.RunUntilIdle();
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace shell
