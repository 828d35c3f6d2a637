// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/session/Resources.h"
#include "app/session/private/EmbeddedFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace app {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Looks up the embedded copy by file name and returns its bytes, or an empty string when the name
// has none. A missing entry then shows as a content mismatch instead of a null dereference.
std::string Embedded(const std::string& name) {
  const EmbeddedFile* file = FindEmbeddedFile(name);
  return file ? std::string(file->Bytes()) : std::string();
}

// Each test gets a fresh temporary root holding a program folder and a data folder, plus scripted
// dialogs that count beeps, so no test sees files written by another.
class ResourcesTest : public testing::Test {
 protected:
  // Resolves where a table entry is written, given this fixture's two folders.
  std::string PathOf(const ResourceEntry& entry) const { return ResourcePath(entry, program, data); }

  testsupport::TempDir root;
  // Both folders end in '/', so the expected paths below are built by plain concatenation.
  std::string program = root / "plover/";
  std::string data = root / "share/Plover/";
  testsupport::ScriptedDialogs dialogs;
};

// Every table entry must have embedded bytes, and sampled entries must land either in the program
// folder, in the data folder, or in the data folder's system/ subfolder.
TEST_F(ResourcesTest, TheTableNamesEveryFileInItsPlace) {
  std::map<std::string, std::string> paths;
  for (const ResourceEntry& entry : BuiltInFiles()) {
    EXPECT_NE(FindEmbeddedFile(entry.fileName), nullptr) << entry.fileName;
    paths[entry.resource] = PathOf(entry);
  }
  // The map is keyed by resource name, so a resource listed twice collapses into one key and the
  // count falls below 12.
  EXPECT_EQ(paths.size(), 12u);
  EXPECT_EQ(paths["READMETXT"], program + "plover.txt");
  EXPECT_EQ(paths["XMLPNG"], data + "system/xml.png");
  EXPECT_EQ(paths["MEDIAGIF"], data + "system/podhall.gif");
  EXPECT_EQ(paths["MHTU_GIF"], data + "system/mht_u.gif");
  EXPECT_EQ(paths["DEFAULTOPML"], data + "system/default.opml");
  EXPECT_EQ(paths["TOOLBARINI"], data + "plover.ini");
}

// A first start reports no failed names, writes every file byte for byte, and never beeps. It also
// leaves no dot-named file behind in any of the three folders it writes to.
TEST_F(ResourcesTest, FirstStartWritesEveryFileAndLeavesNoTemporaryFile) {
  EXPECT_TRUE(ExtractResources(program, data, false, dialogs).empty());
  for (const ResourceEntry& entry : BuiltInFiles()) {
    EXPECT_EQ(ReadFile(PathOf(entry)), Embedded(entry.fileName)) << entry.fileName;
  }
  EXPECT_EQ(dialogs.beeps, 0);
  for (const std::string& folder : {program, data, data + "system/"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // A name starting with '.' is the temporary-file pattern this test rules out; any such
      // leftover fails here.
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
  }
}

// Without the update flag, an existing file is kept even when its content differs from the
// embedded copy. Only the deleted flag_r.gif is written again.
TEST_F(ResourcesTest, OnlyMissingFilesAreWrittenWithoutUpdate) {
  ExtractResources(program, data, false, dialogs);
  for (const ResourceEntry& entry : BuiltInFiles()) WriteFile(PathOf(entry), "changed");
  std::filesystem::remove(data + "system/flag_r.gif");

  EXPECT_TRUE(ExtractResources(program, data, false, dialogs).empty());
  for (const ResourceEntry& entry : BuiltInFiles()) {
    const std::string expected = std::string(entry.fileName) == "flag_r.gif" ? Embedded("flag_r.gif") : "changed";
    EXPECT_EQ(ReadFile(PathOf(entry)), expected) << entry.fileName;
  }
}

// With the update flag, every file is rewritten from its embedded copy except plover.ini, which
// keeps the "changed" text written over it.
TEST_F(ResourcesTest, UpdateRewritesEveryFileButTheSettingsFile) {
  ExtractResources(program, data, false, dialogs);
  for (const ResourceEntry& entry : BuiltInFiles()) WriteFile(PathOf(entry), "changed");

  EXPECT_TRUE(ExtractResources(program, data, true, dialogs).empty());
  for (const ResourceEntry& entry : BuiltInFiles()) {
    const std::string expected = std::string(entry.fileName) == "plover.ini" ? "changed" : Embedded(entry.fileName);
    EXPECT_EQ(ReadFile(PathOf(entry)), expected) << entry.fileName;
  }
}

// A plain file named "system" stands where the folder should be, so every write under data/system/
// fails. Ten of the twelve entries live there, giving ten failed names and ten beeps, while the
// two files outside it are still written.
TEST_F(ResourcesTest, AFailedWriteBeepsAndTheOthersAreStillWritten) {
  WriteFile(data + "system", "a file where the folder should be");
  const std::vector<std::string> failed = ExtractResources(program, data, false, dialogs);
  EXPECT_EQ(failed.size(), 10u);
  EXPECT_EQ(dialogs.beeps, 10);
  EXPECT_EQ(ReadFile(data + "plover.ini"), Embedded("plover.ini"));
  EXPECT_EQ(ReadFile(program + "plover.txt"), Embedded("plover.txt"));
}

// A name with no embedded file is refused with one beep, and nothing is created at the target
// path.
TEST_F(ResourcesTest, AnUnknownResourceFails) {
  EXPECT_FALSE(ExtractResource("missing.gif", data + "missing.gif", true, dialogs));
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_FALSE(testsupport::FileExists(data + "missing.gif"));
}

// Mode 0600 is set on the existing file before the replace, so a replacement that took a fresh
// file's default mode would show as a different permission set.
TEST_F(ResourcesTest, AReplacedFileKeepsItsPermissions) {
  WriteFile(data + "system/xml.png", "old");
  std::filesystem::permissions(data + "system/xml.png", std::filesystem::perms(0600));
  EXPECT_TRUE(ExtractResource("xml.png", data + "system/xml.png", true, dialogs));
  EXPECT_EQ(std::filesystem::status(data + "system/xml.png").permissions(), std::filesystem::perms(0600));
}

// Checks each embedded GIF for the GIF89a signature, a 16 by 16 logical screen and a ';' final
// byte. Each embedded PNG is checked for the PNG signature. Other extensions are not checked.
TEST(EmbeddedImages, AreSmallPngAndGifPictures) {
  for (const ResourceEntry& entry : BuiltInFiles()) {
    const std::string name = entry.fileName;
    const std::string bytes = Embedded(name);
    if (name.ends_with(".gif")) {
      // Thirteen bytes cover the 6-byte signature and the 7-byte logical screen descriptor, so
      // indices 6 to 9 read below are in range.
      ASSERT_GE(bytes.size(), 13u) << name;
      EXPECT_EQ(bytes.substr(0, 6), "GIF89a") << name;
      // The screen size is stored little-endian. For example, bytes 0x10 and 0x00 give 0x10 |
      // (0x00 << 8) = 16.
      const int width = static_cast<unsigned char>(bytes[6]) | static_cast<unsigned char>(bytes[7]) << 8;
      const int height = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
      EXPECT_EQ(width, 16) << name;
      EXPECT_EQ(height, 16) << name;
      EXPECT_EQ(bytes.back(), ';') << name;  // the trailer
    } else if (name.ends_with(".png")) {
      EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
    }
  }
  // The three states differ, and a saved page changes the picture.
  std::set<std::string> flags;
  // The set collapses equal byte strings, so a size below 6 means two of these six pictures share
  // identical content.
  for (const char* name : {"flag_p.gif", "flag_r.gif", "flag_u.gif", "mht_p.gif", "mht_r.gif", "mht_u.gif"}) {
    flags.insert(Embedded(name));
  }
  EXPECT_EQ(flags.size(), 6u);
}

}  // namespace
}  // namespace app
