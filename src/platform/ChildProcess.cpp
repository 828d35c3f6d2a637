// SPDX-License-Identifier: MIT
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The program's own environment, passed to the helper unchanged.
extern char** environ;

namespace platform {
namespace {

// Waits up to `waitMs` for the process to end, without sleeping in steps: the process's
// descriptor becomes readable when it ends. False when it had not ended by then, or when
// the system cannot tell (no such descriptor).
bool WaitForEnd(pid_t pid, int waitMs) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  pollfd ended{fd, POLLIN, 0};
  int ready = 0;
  // A poll cut short by a signal starts again with the full waitMs.
  do {
    ready = ::poll(&ended, 1, waitMs);
  } while (ready < 0 && errno == EINTR);
  ::close(fd);
  return ready > 0;
}

// Blocks until the process is reaped, retrying after signals, so no zombie process is left.
void WaitPid(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

// A socket pair rather than two pipes gives one descriptor for both directions. SOCK_CLOEXEC keeps
// both ends out of the child, except where they are duplicated onto its standard input and output.
std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& program,
                                                  const std::vector<std::string>& arguments) {
  if (program.empty()) return nullptr;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  // Everything the spawn needs is made before it, as for the launcher of Process.cpp.
  std::vector<std::string> strings(1, program);
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  bool ready = posix_spawn_file_actions_init(&actions) == 0;
  // actionsMade and attributesMade record what was initialised, so only those objects are
  // destroyed below.
  const bool actionsMade = ready;
  ready = ready && posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO) == 0 &&
          posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO) == 0 &&
          posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
          posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1) == 0;
  const bool attributesMade = ready && posix_spawnattr_init(&attributes) == 0;
  ready = attributesMade;
  if (ready) {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Process group 0 makes the helper the leader of a new group whose id is its pid, which is
    // what kill(-pid_) reaches. The empty mask and default handlers stop our blocked or ignored
    // signals from carrying over.
    ready = posix_spawnattr_setflags(&attributes,
                                     POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0 &&
            posix_spawnattr_setpgroup(&attributes, 0) == 0 && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &all) == 0;
  }
  pid_t pid = 0;
  const bool started = ready && posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0;
  if (attributesMade) posix_spawnattr_destroy(&attributes);
  if (actionsMade) posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (!started) {
    ::close(ends[0]);
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, ends[0]));
}

ChildProcess::~ChildProcess() {
  ::close(socket_);
  Reap(kExitWaitMs);
}

// Runs only once. The helper gets waitMs to end on its own; after that the group and the helper
// are killed, and waitpid then collects it.
void ChildProcess::Reap(int waitMs) {
  if (reaped_) return;
  reaped_ = true;
  if (!WaitForEnd(pid_, waitMs)) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
  }
  WaitPid(pid_);
}

void ChildProcess::Kill() {
  if (reaped_) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  ::shutdown(socket_, SHUT_RDWR);
  closed_ = true;
  Reap(kExitWaitMs);
}

bool ChildProcess::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a helper that has gone into an EPIPE error, so no SIGPIPE
    // reaches this process. Partial sends are continued from where they stopped.
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Takes everything available without waiting. recv returning 0 is the end of the helper's output,
// and any error other than EINTR or EAGAIN is treated the same.
void ChildProcess::ReadAvailable() {
  char chunk[4096];
  while (!closed_) {
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got > 0) {
      buffer_.append(chunk, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    closed_ = true;  // the end of the output, or an error that ends it
  }
}

// For example, with "ok\npart" buffered this returns "ok" and keeps "part" until its line ends. A
// "\r" before the "\n" stays in the line.
std::optional<std::string> ChildProcess::TakeLine() {
  ReadAvailable();
  const size_t end = buffer_.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer_.substr(0, end);
  buffer_.erase(0, end + 1);
  return line;
}

}  // namespace platform
