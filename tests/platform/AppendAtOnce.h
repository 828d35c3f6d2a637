// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <thread>
#include <utility>

#include "platform/FileTransfer.h"

namespace platform {

// Two replacements of `name` started at the same moment on two threads, each writing
// what it read with its own line added: both lines are there in the end only when the
// second read what the first wrote.
inline std::pair<TransferResult, TransferResult> AppendAtOnce(const TransferPlace& place, const std::string& name,
                                                              const std::string& left, const std::string& right) {
  const auto append = [&](const std::string& line) {
    return ReplaceFile(place, name, [&line](const TransferResult& current) {
      return Replacement{true, current.bytes + line, {}};
    });
  };
  std::pair<TransferResult, TransferResult> results;
  std::thread first([&] { results.first = append(left); });
  std::thread second([&] { results.second = append(right); });
  first.join();
  second.join();
  return results;
}

}  // namespace platform
