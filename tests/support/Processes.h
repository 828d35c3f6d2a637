// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The processes running now whose parent is `parent`, as /proc lists them.
std::vector<long> ChildProcesses(long parent);

// `root` and every process below it, children before their own children.
std::vector<long> ProcessTree(long root);

// The program and arguments a process was started with, separated by NUL bytes; empty
// once the process is gone.
std::string CommandLine(long pid);

}  // namespace testsupport
