// SPDX-License-Identifier: MIT
#include "platform/SafePath.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace platform {
namespace {

// Resolves links, "." and ".." into an absolute path; nullopt when any component is missing or
// realpath fails, with the result limited to PATH_MAX bytes.
std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

// Checks each segment between slashes, including the last one, which the `<=` bound reaches;
// "a/../b" is refused, while "a..b" is not.
bool HasParentSegment(std::string_view relative) {
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    if (relative.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::string> FileInsideFolder(const std::string& root, std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  // not Shift_JIS: a native (UTF-8) path
  if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  // Refused before resolving, even where the result would stay inside the folder.
  if (HasParentSegment(relative)) return std::nullopt;
  const std::optional<std::string> base = RealPath(root);
  if (!base) return std::nullopt;
  // A link inside the folder may still point out of it: the resolved path decides.
  const std::optional<std::string> file = RealPath(*base + "/" + std::string(relative));
  // The resolved file must begin with the base, have '/' just after it and be longer than that:
  // for base "/data", "/database/x" fails the slash test and "/data" fails the size test.
  if (!file || file->size() <= base->size() + 1 || file->compare(0, base->size(), *base) != 0 ||
      (*file)[base->size()] != '/') {
    return std::nullopt;
  }
  struct stat info {};
  // Only regular files pass; directories and devices are refused.
  if (::stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return file;
}

}  // namespace platform
