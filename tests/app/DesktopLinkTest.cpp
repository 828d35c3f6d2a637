// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/startup/DesktopLink.h"
#include "support/TempDir.h"
#include "text/Convert.h"

namespace app {
namespace {

// Sets an environment variable for the test and puts the old value back afterwards.
class ScopedVariable {
 public:
  // Keeps the old value, if any, so the destructor can tell a variable set to an empty value from
  // one that was absent.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    // With no old value the variable did not exist before, so it is removed rather than set empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Points at the caller's string, which must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopLinkTest, TheDesktopIsWhereTheUsersFoldersSay) {
  testsupport::TempDir home;
  // Both folders lie inside the temporary one, so the real home is never read.
  ScopedVariable homeVariable("HOME", home.Path() + "me");
  ScopedVariable config("XDG_CONFIG_HOME", home.Path() + "config");
  // Without user-dirs.dirs, the desktop is Desktop under HOME, with a trailing slash.
  EXPECT_EQ(DesktopFolder(), home.Path() + "me/Desktop/");
  testsupport::WriteFile(home / "config/user-dirs.dirs",
                         "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n"
                         "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
  EXPECT_EQ(DesktopFolder(), home.Path() + "me/デスクトップ/");
}

TEST(DesktopLinkTest, ALinkFilePerRowWithTheCaptionAsItsName) {
  testsupport::TempDir desktop;
  // The caption goes in as Shift_JIS; the file name and the Name line come out in UTF-8, and the
  // slash becomes an underscore in the file name.
  const std::string name = text::Utf8ToSjis("ニュース/速報");
  ASSERT_TRUE(CreateDesktopLink(desktop.Path(), name, "http://news.example.jp/"));
  // A second link with the same name gets " (2)" and leaves the first file alone.
  ASSERT_TRUE(CreateDesktopLink(desktop.Path(), name, "http://news.example.jp/2"));
  EXPECT_EQ(testsupport::ReadFile(desktop / "ニュース_速報.desktop"),
            "[Desktop Entry]\nType=Link\nName=ニュース/速報\nURL=http://news.example.jp/\nIcon=text-html\n");
  EXPECT_NE(testsupport::ReadFile(desktop / "ニュース_速報 (2).desktop").find("URL=http://news.example.jp/2\n"),
            std::string::npos);
  EXPECT_FALSE(CreateDesktopLink(desktop.Path() + "missing/", name, "http://x/"));
}

TEST(DesktopLinkTest, ALongCaptionIsCutBeforeAWholeCharacter) {
  // 100 characters of three UTF-8 bytes each: 66 whole characters fit in 200 bytes.
  testsupport::TempDir desktop;
  std::string caption;
  for (int i = 0; i < 100; ++i) caption += "表";
  ASSERT_TRUE(CreateDesktopLink(desktop.Path(), text::Utf8ToSjis(caption), "http://news.example.jp/"));
  // 66 × 3 = 198 bytes; a 67th character would make 201.
  EXPECT_TRUE(testsupport::FileExists(desktop / (caption.substr(0, 66 * 3) + ".desktop")));
}

}  // namespace
}  // namespace app
