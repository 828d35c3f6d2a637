// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A helper program that works for us while we run, spoken to in lines: what we send
// arrives on its standard input, what it writes on its standard output comes back to
// us. Its standard error goes to /dev/null and it keeps no other descriptor of ours. It
// runs in a process group of its own, which goes with it.
//
// Nothing here waits for the helper's output: TakeLine looks at what has arrived so far,
// so a caller polls it from a timer of its event loop. Main thread only.
class ChildProcess {
 public:
  // How long the end of a helper is waited for after its input was closed, before the
  // helper and its process group are killed.
  static constexpr int kExitWaitMs = 5000;

  // Starts the program at `program` (a path: no search along PATH, no shell) with
  // `arguments`. Nothing when it could not be started.
  static std::unique_ptr<ChildProcess> Start(const std::string& program, const std::vector<std::string>& arguments);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Closes the helper's input, which tells it to end, and waits for its end (at most
  // kExitWaitMs, then it is killed), so no process of ours is left behind.
  ~ChildProcess();

  // Sends the bytes (a line should end with "\n"). False when the helper has gone.
  bool Send(std::string_view bytes);

  // The next complete line the helper wrote, without its "\n", or nothing when no whole
  // line has arrived yet.
  std::optional<std::string> TakeLine();

  // Whether the helper closed its output: no line will come that has not come already.
  bool OutputClosed() const { return closed_; }

  pid_t Pid() const { return pid_; }

  // Kills the helper and its process group at once (a helper that does not answer).
  void Kill();

 private:
  ChildProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
  void ReadAvailable();
  void Reap(int waitMs);

  pid_t pid_;
  int socket_;
  std::string buffer_;
  bool closed_ = false;
  bool reaped_ = false;
};

}  // namespace platform
