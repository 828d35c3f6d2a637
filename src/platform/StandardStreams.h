// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace platform {

enum class StandardStream { kInput, kOutput, kError };

// True when the stream is a terminal (a person may be typing or reading there).
bool IsTerminal(StandardStream stream);

// The echo of typed characters is off on the standard input while the object lives, when
// that input is a terminal (a password typed there); the terminal's own settings come back
// when it goes.
class HiddenTyping {
 public:
  HiddenTyping();
  HiddenTyping(const HiddenTyping&) = delete;
  HiddenTyping& operator=(const HiddenTyping&) = delete;
  ~HiddenTyping();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// The standard input and output taken over as a private channel to the program that
// started us: they are copied to descriptors of their own (closed when another program
// is started), and the standard input and output then lead to /dev/null, so that nothing
// a library prints there can pass for an answer, and no child process keeps the channel's
// end open. -1 where a copy failed.
struct ChannelDescriptors {
  int in = -1;
  int out = -1;
};
ChannelDescriptors TakeStandardStreams();

// Writes all the bytes, again after an interruption; gives up on an error or a closed end.
void WriteAllBytes(int descriptor, std::string_view bytes);

// What one read returned: bytes (count > 0), the end (count 0), an error (count < 0), or
// nothing yet (retry true: interrupted, or no data on a descriptor that does not wait).
struct ReadResult {
  long count = 0;
  bool retry = false;
};
ReadResult ReadSomeBytes(int descriptor, char* buffer, size_t size);

}  // namespace platform
