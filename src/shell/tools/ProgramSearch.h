// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// Whether `path` is a regular file someone may execute.
bool IsExecutableFile(const std::filesystem::path& path);

// The program `name` along `searchPath` (folders separated by ":"): `name` itself when it
// holds a "/", else the first executable file of that name in an absolute folder of the
// list. Empty and relative entries are skipped: they would depend on where the program
// was started from, and the programs found receive text from the web.
std::optional<std::string> FindProgram(const std::string& name, const std::string& searchPath);

}  // namespace shell
