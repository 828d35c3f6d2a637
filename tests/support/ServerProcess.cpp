// SPDX-License-Identifier: MIT
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {
namespace {

// A server that has not said where it listens after this long has failed to start (a
// safety limit for a loaded machine, not a measure of anything).
constexpr int kStartLimitMs = 60000;

// Reads the first line the server prints, or nothing when it ends or takes too long.
std::string FirstLine(int fd) {
  // Reads one byte per call, so nothing past the newline leaves the pipe and the next call starts
  // at the next line. It stops at 200 bytes, at end of output, or when a single byte takes longer
  // than kStartLimitMs, and it drops the newline.
  std::string line;
  char c = 0;
  while (line.size() < 200) {
    pollfd poll{fd, POLLIN, 0};
    if (::poll(&poll, 1, kStartLimitMs) <= 0) break;
    if (::read(fd, &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& arguments)
    : ServerProcess(program, arguments, "PORT ") {}

ServerProcess::ServerProcess(const std::string& program, const std::vector<std::string>& arguments,
                             std::string_view readyPrefix) {
  // Any prefix other than "PORT " also routes standard error into the pipe, so a server that
  // reports its port there is read too.
  const bool ownLine = readyPrefix == "PORT ";
  int pipeFds[2];
  // Close-on-exec keeps the pipe out of spawned children. The dup2 copies onto descriptors 1 and 2
  // lose that flag, so the server can still write to the pipe.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for " << program;
    return;
  }
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  if (ownLine) {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  }
  // On failure pid_ is reset to 0, which Stop and WaitForExit treat as no process.
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (pid_ == 0) {
    ::close(pipeFds[0]);
    ADD_FAILURE() << "cannot start " << program;
    return;
  }
  std::string line = FirstLine(pipeFds[0]);
  // At most 100 earlier lines are kept. An empty result ends the search, whether it comes from end
  // of output, a timeout or a blank line.
  while (!line.empty() && !line.starts_with(readyPrefix) && lines_.size() < 100) {
    lines_.push_back(line);
    line = FirstLine(pipeFds[0]);
  }
  // "PORT 2121" gives 2121. With a prefix ending in "port ", the line "... port 22." gives 22,
  // because atoi stops at the dot.
  if (line.starts_with(readyPrefix)) port_ = std::atoi(line.c_str() + readyPrefix.size());
  // Kept open while the server runs: a server that writes more does not find it closed.
  output_ = pipeFds[0];
  if (port_ == 0) ADD_FAILURE() << program << " did not start: \"" << line << "\"";
}

ServerProcess::~ServerProcess() {
  Stop();
}

void ServerProcess::CloseOutput() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
}

// The result is true only when the wait saw death by SIGKILL; a server that had already exited
// gives false. Setting pid_ to 0 turns later calls and the destructor into no-ops.
bool ServerProcess::Stop() {
  CloseOutput();
  if (pid_ == 0) return false;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = 0;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Blocks with no time limit. Returns -1 when no process was started, when it was already reaped,
// or when a signal ended it.
int ServerProcess::WaitForExit() {
  CloseOutput();
  if (pid_ == 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A lambda called in place builds the arguments before the base is constructed: the script, the
// root, the fixed account, then the caller's options in order.
FtpServer::FtpServer(const std::string& root, const std::vector<std::string>& options)
    : ServerProcess("/usr/bin/python3", [&] {
        std::vector<std::string> arguments{
            PLOVER_TEST_SUPPORT_DIR "/ftp-server.py", "--root", root, "--user", kUser, "--password", kPassword};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
      }()) {}

AccountServer::AccountServer(const std::string& data, const std::string& state)
    : ServerProcess("/usr/bin/python3", {PLOVER_TOOLS_DIR "/account-server", "--data", data, "--state", state}) {}

}  // namespace testsupport
