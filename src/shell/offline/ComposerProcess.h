// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/EventLoop.h"
#include "shell/offline/ArchiveComposer.h"
#include "shell/offline/ComposerProtocol.h"
#include "shell/reading/ArticleExtractor.h"

namespace shell {

// A composer and extractor of articles for a program without a browser engine of its
// own: a helper program with one (plover-compose) loads the pages and saves them or finds
// their articles, spoken to in the lines of ComposerProtocol. One request at a time,
// whichever its kind. The helper is started with the first request and stays for the next;
// one that ended or stopped answering is started again for the next request. Its answer
// is looked for on a timer of the event loop, so nothing here waits.
class ComposerProcess final : public ArchiveComposer, public ArticleExtractor {
 public:
  static constexpr int64_t kPollMs = 20;
  // How long the helper may take beyond a request's own time limit (its start, the save)
  // before it counts as hanging and is killed.
  static constexpr int64_t kAllowanceMs = 120'000;

  // `helper` is the helper's path and `arguments` what it is started with; it writes
  // each archive to `scratchPath`, from where it is read and removed. `allowanceMs` is
  // the time the helper gets beyond each request's own limit.
  ComposerProcess(platform::EventLoop& loop, std::string helper, std::vector<std::string> arguments,
                  std::string scratchPath, int64_t allowanceMs = kAllowanceMs);
  ComposerProcess(const ComposerProcess&) = delete;
  ComposerProcess& operator=(const ComposerProcess&) = delete;
  ~ComposerProcess() override;

  void Compose(const ComposeRequest& request, ArchiveComposer::Done done) override;
  void Extract(const ExtractRequest& request, ArticleExtractor::Done done) override;
  // Gives up the request in progress, of either kind.
  void Abandon() override;

  // Whether a helper runs now, and its process id (0 when none runs).
  bool HelperRunning() const { return child_ != nullptr; }
  pid_t HelperPid() const { return child_ != nullptr ? child_->Pid() : 0; }

 private:
  // Takes the helper's answer: whether the output file holds the result, or the reason.
  using Collect = std::function<void(bool saved, const std::string& reason)>;

  // Sends the order and waits for its answer; `fail` answers at once when the helper
  // cannot take it.
  void Start(const ComposeOrder& order, Collect collect, const std::function<void(std::string)>& fail);
  void Poll();
  void Answer(bool saved, const std::string& reason);
  ComposeResult Collected(bool saved, const std::string& reason);
  ExtractResult Extracted(bool saved, const std::string& reason);

  platform::EventLoop& loop_;
  std::string helper_;
  std::vector<std::string> arguments_;
  std::string scratchPath_;
  int64_t allowanceMs_;
  std::unique_ptr<platform::ChildProcess> child_;
  platform::Timer poll_;
  Collect collect_;
  ComposeWork work_ = ComposeWork::kArchive;
  int64_t deadline_ = 0;
};

}  // namespace shell
