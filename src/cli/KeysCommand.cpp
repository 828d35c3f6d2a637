// SPDX-License-Identifier: MIT
#include <cstdio>

#include "cli/Commands.h"
#include "shell/keys/KeyReference.h"

namespace cli {

// Writes the keyboard reference as Markdown to stdout; the exit is 1 only when flushing stdout
// fails.
int RunKeys(const CommandContext&, const CommandArguments&) {
  const std::string page = shell::KeyboardReferenceMarkdown();
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace cli
