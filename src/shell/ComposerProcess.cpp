// SPDX-License-Identifier: MIT
#include "shell/ComposerProcess.h"

#include <optional>
#include <utility>

#include "platform/Files.h"
#include "shell/ComposerProtocol.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

// A failed result carries no archive, only the reason, which callers pass in the Shift_JIS form
// the program shows.
ComposeResult Failure(const std::string& reason) {
  return ComposeResult{false, {}, reason};
}

}  // namespace

// The poll timer repeats every kPollMs and calls Poll, but only once Compose starts it.
ComposerProcess::ComposerProcess(platform::EventLoop& loop, std::string helper, std::vector<std::string> arguments,
                                 std::string scratchPath, int64_t allowanceMs)
    : loop_(loop),
      helper_(std::move(helper)),
      arguments_(std::move(arguments)),
      scratchPath_(std::move(scratchPath)),
      allowanceMs_(allowanceMs),
      poll_(loop, kPollMs, platform::TimerKind::kRepeating, [this] { Poll(); }) {}

// The timer is stopped before the helper is dropped, so no tick can reach Poll after child_ is
// gone, and any archive left in the scratch file is removed.
ComposerProcess::~ComposerProcess() {
  poll_.Stop();
  child_.reset();
  platform::RemoveIfPresent(scratchPath_);
}

// Any pending request is dropped first and its helper killed, so at most one request runs at a
// time. A helper whose output closed is replaced; a running one is reused. Both failures call
// `done` at once and leave no request pending. With a time limit of 30000 ms and the default
// allowance, the deadline is 150000 ms from now.
void ComposerProcess::Compose(const ComposeRequest& request, Done done) {
  Abandon();
  if (child_ != nullptr && child_->OutputClosed()) child_.reset();
  if (child_ == nullptr) child_ = platform::ChildProcess::Start(helper_, arguments_);
  if (child_ == nullptr) {
    done(Failure(text::J("記事を保存するプログラムを起動できませんでした")));
    return;
  }
  // An archive left by an earlier request must not be read as this one's.
  platform::RemoveIfPresent(scratchPath_);
  if (!child_->Send(ComposeRequestLine(ComposeOrder{request, scratchPath_}))) {
    child_.reset();
    done(Failure(text::J("記事を保存するプログラムが応答しません")));
    return;
  }
  done_ = std::move(done);
  deadline_ = loop_.TickMs() + request.timeLimitMs + allowanceMs_;
  poll_.Start();
}

void ComposerProcess::Abandon() {
  if (!done_) return;
  poll_.Stop();
  done_ = nullptr;
  // The helper still works on the request; an answer that came later would be taken for
  // the next one's.
  if (child_ != nullptr) child_->Kill();
  child_.reset();
  platform::RemoveIfPresent(scratchPath_);
}

// All lines waiting are read in one tick; lines that are not an answer are skipped. Only when no
// answer came does it check whether the helper ended or the deadline passed.
void ComposerProcess::Poll() {
  while (std::optional<std::string> line = child_->TakeLine()) {
    if (const std::optional<ComposeAnswer> answer = ParseComposeAnswerLine(*line)) {
      Answer(Collected(answer->saved, answer->reason));
      return;
    }
  }
  if (child_->OutputClosed()) {
    child_.reset();
    Answer(Failure(text::J("記事を保存するプログラムが終了しました")));
  } else if (loop_.TickMs() > deadline_) {
    child_->Kill();
    child_.reset();
    Answer(Failure(text::J("記事を保存するプログラムが応答しません")));
  }
}

// When the conversion to Shift_JIS yields nothing, the reason is kept as it came. The scratch file
// is removed whether or not it could be read.
ComposeResult ComposerProcess::Collected(bool saved, const std::string& reason) {
  if (!saved) {
    const std::string sjis = text::Utf8ToSjis(reason);
    return Failure(sjis.empty() ? reason : sjis);
  }
  std::optional<std::string> archive = platform::ReadWholeFile(scratchPath_);
  platform::RemoveIfPresent(scratchPath_);
  if (!archive) return Failure(text::J("保存したファイルを読めませんでした"));
  return ComposeResult{true, std::move(*archive), {}};
}

void ComposerProcess::Answer(ComposeResult result) {
  poll_.Stop();
  // done_ is emptied before the call, so the callback may start the next request without its new
  // callback being cleared here.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(std::move(result));
}

}  // namespace shell
