// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/FileImage.h"
#include "support/TempDir.h"

namespace platform::testing {
namespace {

using testsupport::WriteFile;

// Bytes of every value, line ends and NULs among them, in an order that does not repeat
// with the page size.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) % 256);
  return bytes;
}

class FileImageSizeTest : public ::testing::TestWithParam<size_t> {};

// Sizes around the boundaries of a page and of a large page, and the empty file, which
// cannot be mapped at all.
TEST_P(FileImageSizeTest, HoldsTheFileByteForByte) {
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.dat";
  const std::string bytes = Pattern(GetParam());
  WriteFile(path, bytes);
  FileImage image;
  ASSERT_EQ(image.Read(path), ReadOutcome::kOk);
  EXPECT_EQ(image.Bytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FileImageSizeTest,
                         ::testing::Values(size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097},
                                           size_t{2 * 1024 * 1024 + 3}));

TEST(FileImageTest, KeepsItsBytesWhenASaveReplacesTheFile) {
  // A save writes a new file and renames it over the old name: an image read before stays
  // what it was, and a second read gives the new file, with its own length.
  testsupport::TempDir folder;
  const std::string path = folder.Path() + "plover.dat";
  const std::string first = Pattern(10000);
  WriteFile(path, first);
  FileImage image;
  ASSERT_EQ(image.Read(path), ReadOutcome::kOk);
  WriteFile(folder.Path() + "plover.tmp", "flag:001001\r\n*\r\n");
  ASSERT_EQ(std::rename((folder.Path() + "plover.tmp").c_str(), path.c_str()), 0);
  EXPECT_EQ(image.Bytes(), first);
  ASSERT_EQ(image.Read(path), ReadOutcome::kOk);
  EXPECT_EQ(image.Bytes(), "flag:001001\r\n*\r\n");
}

TEST(FileImageTest, RefusesWhatIsNoFileAndHoldsNothingThen) {
  testsupport::TempDir folder;
  WriteFile(folder.Path() + "plover.dat", "[000001]\r\n");
  FileImage image;
  ASSERT_EQ(image.Read(folder.Path() + "plover.dat"), ReadOutcome::kOk);
  EXPECT_EQ(image.Read(folder.Path()), ReadOutcome::kCannotRead);
  EXPECT_TRUE(image.Bytes().empty());
  EXPECT_EQ(image.Read(folder.Path() + "missing.dat"), ReadOutcome::kCannotRead);
  EXPECT_TRUE(image.Bytes().empty());
}

}  // namespace
}  // namespace platform::testing
