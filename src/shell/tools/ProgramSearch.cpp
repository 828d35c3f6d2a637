// SPDX-License-Identifier: MIT
#include "shell/tools/ProgramSearch.h"

#include <system_error>

namespace shell {

// status follows symbolic links. An error or a non-regular file gives false, and any one of the
// three execute bits is enough.
bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  using std::filesystem::perms;
  return (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath) {
  // A name holding "/" is returned without checking that it exists or is executable.
  if (name.find('/') != std::string::npos) return name;
  size_t start = 0;
  // The <= lets the text after the last ":" be read: "/usr/bin::bin:" yields "/usr/bin", "", "bin"
  // and "", and only "/usr/bin" is searched. An empty searchPath gives one empty entry and no
  // result.
  while (start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    const std::string folder = searchPath.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') {
      const std::filesystem::path candidate = std::filesystem::path(folder) / name;
      if (IsExecutableFile(candidate)) return candidate.string();
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace shell
