// SPDX-License-Identifier: MIT
#include "platform/DesktopAssociation.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// The answer of xdg-mime is one line: a little more than that is read at most.
constexpr size_t kMaxAnswer = 64 * 1024;

// Reads the child's output until it closes it or the time is up; false when the time ran
// out first.
bool ReadAnswer(int fd, std::string& answer) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    if (answer.size() < kMaxAnswer) answer.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

std::optional<bool> DesktopHasHandler(const std::string& xdgMime, const std::string& mimeType) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<std::string> strings = {xdgMime, "query", "default", mimeType};
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  // Everything the child gets is made before the spawn, which then only makes system calls.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const bool planned = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
                       posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO) == 0 &&
                       posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0;
  pid_t pid = 0;
  const bool started = planned && ::posix_spawn(&pid, xdgMime.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (!started) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  std::string answer;
  const bool answered = ReadAnswer(pipeFds[0], answer);
  ::close(pipeFds[0]);
  if (!answered) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer.find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace platform
