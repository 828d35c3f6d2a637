// SPDX-License-Identifier: MIT
#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// The final return is reached only for a value outside the enumerators.
bool IsTerminal(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return ::isatty(STDIN_FILENO) != 0;
    case StandardStream::kOutput:
      return ::isatty(STDOUT_FILENO) != 0;
    case StandardStream::kError:
      return ::isatty(STDERR_FILENO) != 0;
  }
  return false;
}

struct HiddenTyping::Saved {
  termios settings{};
};

HiddenTyping::HiddenTyping() {
  termios current{};
  // When the input is not a terminal, tcgetattr fails, nothing changes and saved_ stays empty.
  if (::tcgetattr(STDIN_FILENO, &current) != 0) return;
  termios quiet = current;
  quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
  // TCSAFLUSH waits for pending output and discards typed input not yet read.
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return;
  saved_ = std::make_unique<Saved>(Saved{current});
}

HiddenTyping::~HiddenTyping() {
  if (saved_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_->settings);
}

ChannelDescriptors TakeStandardStreams() {
  ChannelDescriptors fds;
  // The copies take the lowest free descriptor from 3 up, never 0, 1 or 2, and close on exec.
  fds.in = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  fds.out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  // If /dev/null cannot be opened, descriptors 0 and 1 still lead to the channel.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  return fds;
}

void WriteAllBytes(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // Any other error, or zero bytes written, ends the loop with the remaining bytes unsent.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

ReadResult ReadSomeBytes(int descriptor, char* buffer, size_t size) {
  const ssize_t got = ::read(descriptor, buffer, size);
  // Any other error returns count -1 with retry false, leaving errno as read set it.
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return {0, true};
  return {static_cast<long>(got), false};
}

}  // namespace platform
