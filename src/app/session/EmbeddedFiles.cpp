// SPDX-License-Identifier: MIT
#include "app/session/private/EmbeddedFiles.h"

namespace app {

// Linear search by exact name; the first match wins, and null means none matches.
const EmbeddedFile* FindEmbeddedFile(std::string_view name) {
  for (const EmbeddedFile& file : EmbeddedFiles()) {
    if (name == file.name) return &file;
  }
  return nullptr;
}

}  // namespace app
