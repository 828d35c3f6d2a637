// SPDX-License-Identifier: MIT
// docs/keyboard.md is printed from the key tables; it must say what they say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/keys/KeyReference.h"
#include "support/TempDir.h"

namespace shell::testing {
namespace {

TEST(KeyReferenceTest, TheCheckedInPageIsWhatTheTablesPrint) {
  // The tests' data folder is tests/shell/data/ of the source tree.
  const std::string data = PLOVER_TEST_DATA;
  const std::string path = data.substr(0, data.rfind("tests/shell/data/")) + "docs/keyboard.md";
  const std::string page = KeyboardReferenceMarkdown();
  if (std::getenv("PLOVER_UPDATE_GOLDEN") != nullptr) testsupport::WriteFile(path, page);
  EXPECT_EQ(testsupport::ReadFile(path), page)
      << "docs/keyboard.md is out of date: plover-cli keys > docs/keyboard.md (or PLOVER_UPDATE_GOLDEN=1)";
}

TEST(KeyReferenceTest, ThePageNamesEveryLayerAndTheMouseTable) {
  const std::string page = KeyboardReferenceMarkdown();
  for (const char* expected :
       {"| W | Ctrl |  | closes the active tab |  |", "| Y | Ctrl |  | the keyword filter on or off | yes |",
        "| F6 | anything but Shift alone |", "| Ctrl+P | 印刷(&P)... |", "| 29 | 次の未読 |",
        "| ←↑ | ブラウザモードのON/OFF |", "| favourites tree | Delete |"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace shell::testing
