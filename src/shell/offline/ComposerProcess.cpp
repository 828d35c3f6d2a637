// SPDX-License-Identifier: MIT
#include "shell/offline/ComposerProcess.h"

#include <optional>
#include <utility>

#include "platform/Files.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

// Drives one helper child process for both archive and article requests. Compose and Extract wrap
// their caller's callback and hand an order to Start, which starts the helper again if needed,
// clears the scratch file, sends one request line and arms the repeating poll timer with a
// deadline. Poll reads answer lines until one parses, or notices that the helper ended or passed
// the deadline, and hands the outcome to Answer. Answer stops the timer and calls the pending
// Collect once, after which Collected or Extracted reads and removes the scratch file. Starting a
// new request first abandons the pending one.
ComposeResult Failure(const std::string& reason) {
  return ComposeResult{false, {}, reason};
}

// The helper's reasons are UTF-8; one that is not stays as it came.
std::string ReasonText(const std::string& reason) {
  // An empty conversion is taken as a failed one, so the reason comes back unchanged; an empty
  // reason stays empty either way.
  const std::string sjis = text::Utf8ToSjis(reason);
  return sjis.empty() ? reason : sjis;
}

enum class HelperTrouble { kNoStart, kSilent, kEnded };

// What the user is told when the helper fails, in the words of the work it was given.
std::string TroubleText(ComposeWork work, HelperTrouble trouble) {
  const bool archive = work == ComposeWork::kArchive;
  switch (trouble) {
    case HelperTrouble::kNoStart:
      return archive ? text::J("記事を保存するプログラムを起動できませんでした")
                     : text::J("本文を取得するプログラムを起動できませんでした");
    case HelperTrouble::kSilent:
      return archive ? text::J("記事を保存するプログラムが応答しません")
                     : text::J("本文を取得するプログラムが応答しません");
    // kEnded leaves the switch and gets the final return.
    case HelperTrouble::kEnded:
      break;
  }
  return archive ? text::J("記事を保存するプログラムが終了しました")
                 : text::J("本文を取得するプログラムが終了しました");
}

}  // namespace

ComposerProcess::ComposerProcess(platform::EventLoop& loop, std::string helper, std::vector<std::string> arguments,
                                 std::string scratchPath, int64_t allowanceMs)
    : loop_(loop),
      helper_(std::move(helper)),
      arguments_(std::move(arguments)),
      scratchPath_(std::move(scratchPath)),
      allowanceMs_(allowanceMs),
      poll_(loop, kPollMs, platform::TimerKind::kRepeating, [this] { Poll(); }) {}

// The timer is stopped first, so no Poll runs while the helper is dropped; the scratch file goes
// last.
ComposerProcess::~ComposerProcess() {
  poll_.Stop();
  child_.reset();
  platform::RemoveIfPresent(scratchPath_);
}

void ComposerProcess::Compose(const ComposeRequest& request, ArchiveComposer::Done done) {
  // The answer path and the failure path share one callback held here, and per request at most one
  // of them runs: Start either fails at once or stores the collector.
  auto shared = std::make_shared<ArchiveComposer::Done>(std::move(done));
  Start(
      ComposeOrder{ComposeWork::kArchive, request, scratchPath_},
      [this, shared](bool saved, const std::string& reason) { (*shared)(Collected(saved, reason)); },
      [shared](std::string reason) { (*shared)(Failure(reason)); });
}

void ComposerProcess::Extract(const ExtractRequest& request, ArticleExtractor::Done done) {
  auto shared = std::make_shared<ArticleExtractor::Done>(std::move(done));
  // An article goes out as an extract line, which carries only the address and the time limit, so
  // no suppression flags are set.
  ComposeRequest order{request.address, 0, request.timeLimitMs};
  Start(
      ComposeOrder{ComposeWork::kArticle, order, scratchPath_},
      [this, shared](bool saved, const std::string& reason) { (*shared)(Extracted(saved, reason)); },
      [shared](std::string reason) {
        ExtractResult failed;
        failed.reason = std::move(reason);
        (*shared)(std::move(failed));
      });
}

void ComposerProcess::Start(const ComposeOrder& order, Collect collect, const std::function<void(std::string)>& fail) {
  // Abandon does nothing when no request is pending.
  Abandon();
  // A helper whose output has closed has ended; it is dropped so that a fresh one is started for
  // this request.
  if (child_ != nullptr && child_->OutputClosed()) child_.reset();
  if (child_ == nullptr) child_ = platform::ChildProcess::Start(helper_, arguments_);
  if (child_ == nullptr) {
    fail(TroubleText(order.work, HelperTrouble::kNoStart));
    return;
  }
  // Clearing the file before sending keeps a file left by an earlier request from being read as
  // this one's result.
  platform::RemoveIfPresent(scratchPath_);
  // On a failed send the failure is reported at once; collect_ stays empty and the timer is never
  // started, so no answer is awaited.
  if (!child_->Send(ComposeRequestLine(order))) {
    child_.reset();
    fail(TroubleText(order.work, HelperTrouble::kSilent));
    return;
  }
  collect_ = std::move(collect);
  work_ = order.work;
  // Example: a 30000 ms limit with the default 120000 ms allowance lets the helper run 150 s from
  // now before Poll kills it.
  deadline_ = loop_.TickMs() + order.request.timeLimitMs + allowanceMs_;
  poll_.Start();
}

void ComposerProcess::Abandon() {
  if (!collect_) return;
  poll_.Stop();
  collect_ = nullptr;
  // The helper still works on the request; an answer that came later would be taken for
  // the next one's.
  if (child_ != nullptr) child_->Kill();
  child_.reset();
  platform::RemoveIfPresent(scratchPath_);
}

void ComposerProcess::Poll() {
  // Every line written so far is read; lines that are no answer are skipped, and the first answer
  // ends this poll.
  while (std::optional<std::string> line = child_->TakeLine()) {
    if (const std::optional<ComposeAnswer> answer = ParseComposeAnswerLine(*line)) {
      Answer(answer->saved, answer->reason);
      return;
    }
  }
  // Reached only without an answer. The failure texts are turned into UTF-8 here because Collected
  // and Extracted convert every reason from UTF-8, as they do the helper's own.
  if (child_->OutputClosed()) {
    child_.reset();
    Answer(false, text::SjisToUtf8(TroubleText(work_, HelperTrouble::kEnded)));
  } else if (loop_.TickMs() > deadline_) {
    child_->Kill();
    child_.reset();
    Answer(false, text::SjisToUtf8(TroubleText(work_, HelperTrouble::kSilent)));
  }
}

ComposeResult ComposerProcess::Collected(bool saved, const std::string& reason) {
  if (!saved) return Failure(ReasonText(reason));
  std::optional<std::string> archive = platform::ReadWholeFile(scratchPath_);
  platform::RemoveIfPresent(scratchPath_);
  // A saved answer whose file cannot be read still counts as a failure.
  if (!archive) return Failure(text::J("保存したファイルを読めませんでした"));
  return ComposeResult{true, std::move(*archive), {}};
}

ExtractResult ComposerProcess::Extracted(bool saved, const std::string& reason) {
  if (!saved) {
    ExtractResult failed;
    failed.reason = ReasonText(reason);
    return failed;
  }
  std::optional<std::string> json = platform::ReadWholeFile(scratchPath_);
  platform::RemoveIfPresent(scratchPath_);
  // A missing scratch file reaches ReadExtraction as empty text, and ReadExtraction decides the
  // result.
  return ReadExtraction(json.value_or(std::string()));
}

void ComposerProcess::Answer(bool saved, const std::string& reason) {
  poll_.Stop();
  // collect_ is moved out and cleared before the call, so the callback may start the next request,
  // which sets collect_ anew, or call Abandon without reaching this request again.
  Collect collect = std::move(collect_);
  collect_ = nullptr;
  if (collect) collect(saved, reason);
}

}  // namespace shell
