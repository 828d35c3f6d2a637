// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/EventLoop.h"
#include "shell/ArchiveComposer.h"

namespace shell {

// A composer for a program without a browser engine of its own: a helper program with
// one (plover-compose) loads and saves the pages, spoken to in the lines of
// ComposerProtocol. The helper is started with the first request and stays for the next;
// one that ended or stopped answering is started again for the next request. Its answer
// is looked for on a timer of the event loop, so nothing here waits.
class ComposerProcess final : public ArchiveComposer {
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

  void Compose(const ComposeRequest& request, Done done) override;
  void Abandon() override;

  // Whether a helper runs now.
  bool HelperRunning() const { return child_ != nullptr; }

 private:
  void Poll();
  void Answer(ComposeResult result);
  ComposeResult Collected(bool saved, const std::string& reason);

  platform::EventLoop& loop_;
  std::string helper_;
  std::vector<std::string> arguments_;
  std::string scratchPath_;
  int64_t allowanceMs_;
  std::unique_ptr<platform::ChildProcess> child_;
  platform::Timer poll_;
  Done done_;
  int64_t deadline_ = 0;
};

}  // namespace shell
