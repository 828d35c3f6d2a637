// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "store/ChannelTree.h"

// What the settings dialog's "システム情報(&W)" shows: the program's own facts instead of
// the operating system's information tool.
namespace app {

// One line of the facts: what it is and its value (code page 932).
struct SystemFact {
  std::string Label;
  std::string Value;

  bool operator==(const SystemFact&) const = default;
};

// The program's version, then `platformFacts` (the toolkit's and the web engine's
// versions, which only the window knows), the data folder, the sizes of the data files
// and backups, and the counts of the channel tree.
std::vector<SystemFact> ProgramFacts(const std::string& dataFolder, const store::TChannelTree& tree,
                                     const std::vector<SystemFact>& platformFacts);

// A size as the facts show it: "1,234,567 バイト".
std::string ByteSizeText(unsigned long long bytes);

}  // namespace app
