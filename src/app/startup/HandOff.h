// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/EventLoop.h"

namespace app {

// An address the desktop hands to the program: a feed link a web browser passes on
// ("feed:", "feeds:"), or a feed file opened from a file manager.
struct HandOff {
  std::string Address;  // code page 932, as the registration dialog takes it
  bool File = false;    // a local file's path

  bool operator==(const HandOff&) const = default;
};

// Whether a path names an existing regular file.
using FileTest = std::function<bool(const std::string& path)>;

// What a command-line argument (UTF-8, as the desktop passes it) hands over: a "feed:"
// address as the HTTP address it stands for, a "feeds:" address as the HTTPS one (an
// explicit scheme inside either stays), an "http:" or "https:" address as it is, a
// "file:" address as the local path it names (escapes decoded), and the path of an
// existing regular file, made absolute against `workingFolder`. Nothing for anything
// else, the program's switches included.
std::optional<HandOff> HandOffOfArgument(std::string_view argument, const std::string& workingFolder,
                                         const FileTest& isFile);

// The request a later start sends to the running copy: its hand-off, or nothing but
// "come forward". The text has no line end and no NUL; an address that would need one is
// not handed over.
std::string HandOffRequest(const std::optional<HandOff>& handOff);
// The hand-off of such a request; nothing for a plain "come forward" or a text that is
// not one.
std::optional<HandOff> HandOffOfRequest(std::string_view request);

// Takes hand-offs to the registration dialog one after another, as a drop on the channel
// tree does. A hand-off waits while the program cannot take it: during the start-up
// (before the channel data is loaded), while an update run holds the window, and while
// another registration dialog is open; it is checked again every kRetryMs.
class HandOffQueue {
 public:
  static constexpr int64_t kRetryMs = 500;

  struct Hooks {
    std::function<bool()> Ready;                   // the window can take a registration now
    std::function<void()> ComeForward;             // the window comes to the front
    std::function<void(const HandOff&)> Register;  // the registration dialog, as for a drop
  };

  HandOffQueue(platform::EventLoop& loop, Hooks hooks) : loop_(loop), hooks_(std::move(hooks)) {}
  HandOffQueue(const HandOffQueue&) = delete;
  HandOffQueue& operator=(const HandOffQueue&) = delete;
  ~HandOffQueue();

  void Receive(HandOff handOff);
  size_t Waiting() const { return pending_.size(); }

 private:
  void TryNext();

  platform::EventLoop& loop_;
  Hooks hooks_;
  std::deque<HandOff> pending_;
  bool registering_ = false;
  platform::EventLoop::TimerId retry_ = 0;
};

}  // namespace app
