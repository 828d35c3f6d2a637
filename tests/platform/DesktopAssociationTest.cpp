// SPDX-License-Identifier: MIT
// The desktop's programs for folders and mailto: addresses, as the real xdg-mime finds
// them in desktop settings the test writes: one that names a program, one that names none,
// and an xdg-mime that is not there or fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/DesktopAssociation.h"
#include "support/TempDir.h"

namespace platform {
namespace {

constexpr const char* kXdgMime = "/usr/bin/xdg-mime";

// The desktop's settings of the test: the XDG folders point into `dir`, and no desktop
// environment is named, so xdg-mime reads the files there and nothing of the machine's.
class DesktopSettings {
 public:
  explicit DesktopSettings(const testsupport::TempDir& dir) {
    Set("XDG_CONFIG_HOME", dir / "config");
    Set("XDG_CONFIG_DIRS", dir / "config");
    Set("XDG_DATA_HOME", dir / "data");
    Set("XDG_DATA_DIRS", dir / "data");
    Set("XDG_CURRENT_DESKTOP", std::nullopt);
    Set("DE", std::nullopt);
  }
  ~DesktopSettings() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DesktopAssociationTest, TellsWhetherTheDesktopHasAProgram) {
  testsupport::TempDir dir;
  DesktopSettings desktop(dir);
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "inode/directory"), false);
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "x-scheme-handler/mailto"), false);

  // The programs are desktop entries; a choice naming an entry that is not there (a
  // program since removed) names none.
  testsupport::WriteFile(dir / "config/mimeapps.list",
                         "[Default Applications]\ninode/directory=files.desktop\n"
                         "x-scheme-handler/mailto=mail.desktop\nx-scheme-handler/news=gone.desktop\n");
  for (const char* entry : {"files", "mail"}) {
    testsupport::WriteFile(dir / ("data/applications/" + std::string(entry) + ".desktop"),
                           "[Desktop Entry]\nType=Application\nName=" + std::string(entry) + "\nExec=/bin/true %U\n");
  }
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "inode/directory"), true);
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "x-scheme-handler/mailto"), true);
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "x-scheme-handler/news"), false);
  EXPECT_EQ(DesktopHasHandler(kXdgMime, "x-scheme-handler/gopher"), false);
}

TEST(DesktopAssociationTest, CannotTellWithoutAWorkingXdgMime) {
  testsupport::TempDir dir;
  EXPECT_EQ(DesktopHasHandler(dir / "no-such-program", "inode/directory"), std::nullopt);
  // A program that fails says nothing either way.
  EXPECT_EQ(DesktopHasHandler("/bin/false", "inode/directory"), std::nullopt);
}

}  // namespace
}  // namespace platform
