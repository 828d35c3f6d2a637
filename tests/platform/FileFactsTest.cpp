// SPDX-License-Identifier: MIT
// What the other layers ask the file system about a name: its size as a regular file,
// whether two names reach one file. Links are followed as the callers expect.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::WriteFile;

class FileFactsTest : public ::testing::Test {
 protected:
  // "data.dat" and "other.dat" have equal content but are separate files. "link.dat" is a symlink
  // to data, "dangling.dat" a symlink to a file never made, and "hard.dat" a second name for
  // data's file.
  void SetUp() override {
    WriteFile(dir_ / "data.dat", "12345");
    WriteFile(dir_ / "empty.dat", "");
    WriteFile(dir_ / "other.dat", "12345");
    ASSERT_TRUE(platform::CreateFolders(dir_ / "folder"));
    ASSERT_EQ(::symlink((dir_ / "data.dat").c_str(), (dir_ / "link.dat").c_str()), 0);
    ASSERT_EQ(::symlink((dir_ / "gone.dat").c_str(), (dir_ / "dangling.dat").c_str()), 0);
    ASSERT_EQ(::link((dir_ / "data.dat").c_str(), (dir_ / "hard.dat").c_str()), 0);
  }
  testsupport::TempDir dir_;
};

TEST_F(FileFactsTest, ARegularFileHasASizeAndNothingElseHasOne) {
  struct Case {
    const char* name;
    std::optional<uint64_t> size;
  };
  // The symlink reports its target's 5 bytes. A folder, a dangling link and a missing name all
  // have no size.
  for (const Case& c : {Case{"data.dat", 5}, Case{"empty.dat", 0}, Case{"link.dat", 5}, Case{"folder", std::nullopt},
                        Case{"dangling.dat", std::nullopt}, Case{"missing.dat", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::RegularFileSize(dir_ / c.name), c.size);
  }
}

TEST_F(FileFactsTest, NamesReachTheSameFileThroughLinksButNotThroughEqualContent) {
  EXPECT_TRUE(platform::SameFile(dir_ / "data.dat", dir_ / "data.dat"));
  EXPECT_TRUE(platform::SameFile(dir_ / "data.dat", dir_ / "hard.dat"));
  EXPECT_TRUE(platform::SameFile(dir_ / "link.dat", dir_ / "data.dat"));
  // A trailing slash still names the same folder.
  EXPECT_TRUE(platform::SameFile(dir_ / "folder", dir_ / "folder/"));
  EXPECT_FALSE(platform::SameFile(dir_ / "data.dat", dir_ / "other.dat"));
  // A dangling link is not the same file as itself, because nothing can be reached through it.
  EXPECT_FALSE(platform::SameFile(dir_ / "dangling.dat", dir_ / "dangling.dat"));
  EXPECT_FALSE(platform::SameFile(dir_ / "missing.dat", dir_ / "data.dat"));
}

}  // namespace
