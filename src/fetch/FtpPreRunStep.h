// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace fetch {

// The step of the FTP synchronisation that comes before every update run: it brings the
// subscription list in step with the server's file and may decline the run. This base
// does nothing and lets every run go ahead, which is what a run without synchronisation
// gets.
class FtpPreRunStep {
 public:
  virtual ~FtpPreRunStep() = default;

  // Calls `done` on the main thread, at once or once a transfer in the background ended
  // and its question was answered; false: the run does not take place. Until then the
  // window goes on answering.
  virtual void PreRun(std::function<void(bool go)> done) { done(true); }

  // Every run waiting for PreRun's answer was given up (a second click, the end of the
  // program): a transfer under way ends without a question.
  virtual void PreRunGivenUp() {}

  // The same step finished before it returns, for callers that cannot wait (the
  // registration of a channel); false: the registration does not take place.
  virtual bool PreRunNow() { return true; }
};

}  // namespace fetch
