// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace settings {

// The commands a mouse button or a gesture can run. A mouse-button setting holds 0 for
// no command and n for command n - 1; a gesture binding holds the command's index.
inline constexpr size_t kMouseCommandCount = 31;

// The commands' names by index (code page 932), as the settings dialog lists them.
const std::vector<std::string>& MouseCommandNames();

// The first entry of a mouse-button list, which stands for "no command".
std::string NoMouseCommandName();

}  // namespace settings
