// SPDX-License-Identifier: MIT
#include "support/Processes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace testsupport {
namespace {

// Every process with its parent, read once.
std::vector<std::pair<long, long>> ProcessesWithParents() {
  std::vector<std::pair<long, long>> found;
  std::error_code error;
  // With the error_code overload, an unreadable /proc gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only all-digit entries are processes; other names under /proc are skipped.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The program's name stands in brackets and may hold anything; the fields follow it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    // After the closing bracket come the state and then the parent pid, so "42 (a b) S 1 ..."
    // yields (42, 1). A process that vanished before its stat was read leaves no ")" and is
    // skipped.
    if (fields >> state >> parent) found.emplace_back(std::stol(name), parent);
  }
  return found;
}

}  // namespace

std::vector<long> ChildProcesses(long parent) {
  std::vector<long> children;
  // Only direct children are returned; grandchildren are not followed.
  for (const auto& [pid, itsParent] : ProcessesWithParents()) {
    if (itsParent == parent) children.push_back(pid);
  }
  return children;
}

std::vector<long> ProcessTree(long root) {
  const std::vector<std::pair<long, long>> processes = ProcessesWithParents();
  std::vector<long> tree{root};
  // tree grows as it is scanned, giving breadth-first order over one snapshot: the root, then its
  // children, then theirs. The root is included even when no such process exists.
  for (size_t next = 0; next < tree.size(); ++next) {
    for (const auto& [pid, parent] : processes) {
      if (parent == tree[next]) tree.push_back(pid);
    }
  }
  return tree;
}

std::string CommandLine(long pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  // The arguments come back separated by NUL bytes, as the kernel stores them, and an unreadable
  // pid gives an empty string.
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
