// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "present/OpenPage.h"

namespace shell::testing {

// Where pages were asked to open, in order; every page opens.
class RecordingOpener : public present::OpenPage {
 public:
  bool Open(const std::string& address) override {
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace shell::testing
