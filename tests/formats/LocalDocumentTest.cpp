// SPDX-License-Identifier: MIT
// Local documents are read like answers of a server: regular files only, and no more than
// an answer's ceiling; and the user part of a web address comes apart from it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "formats/feeds/DocumentSource.h"
#include "support/RefusedFiles.h"
#include "support/TempDir.h"

namespace formats {
namespace {

using Status = FetchResult::Status;

constexpr size_t kMiB = 1024 * 1024;

struct LocalCase {
  const char* name;
  // Makes the document in the folder and returns its address.
  std::function<std::string(const testsupport::TempDir&)> make;
  Status status;
  std::string cause;
  std::string bytes;
};

void PrintTo(const LocalCase& test, std::ostream* out) {
  *out << test.name;
}

class LocalDocument : public testing::TestWithParam<LocalCase> {};

// Through LocalFileSource, as feed processing and the fetch workers read a channel.
TEST_P(LocalDocument, IsReadOnlyWhenItIsARegularFileWithinTheCeiling) {
  const LocalCase& test = GetParam();
  testsupport::TempDir dir;
  LocalFileSource files;
  const FetchResult result = files.FetchDocument(FetchRequest{test.make(dir)});
  EXPECT_EQ(result.status, test.status);
  EXPECT_EQ(result.cause, test.cause);
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(result.bytes, test.bytes);
}

// The files every reader refuses, and the documents that are read.
std::vector<LocalCase> LocalCases() {
  std::vector<LocalCase> cases{
      LocalCase{"RegularFile",
                [](const testsupport::TempDir& dir) {
                  testsupport::WriteFile(dir / "feed.xml", "<rss/>");
                  return "file://" + dir.Path() + "feed.xml";
                },
                Status::kDocument, "", "<rss/>"},
      LocalCase{"EmptyFile",
                [](const testsupport::TempDir& dir) {
                  testsupport::WriteFile(dir / "empty.xml", "");
                  return dir / "empty.xml";
                },
                Status::kDocument, "", ""},
      LocalCase{"Missing", [](const testsupport::TempDir& dir) { return dir / "none.xml"; }, Status::kFailed, "", ""},
  };
  for (const testsupport::RefusedFile& refused : testsupport::RefusedFiles()) {
    cases.push_back(LocalCase{refused.name, refused.make, Status::kFailed, refused.cause, ""});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, LocalDocument, testing::ValuesIn(LocalCases()),
                         [](const testing::TestParamInfo<LocalCase>& info) { return info.param.name; });

// A file of exactly the ceiling is still a document.
TEST(LocalDocumentTest, AFileOfExactlyTheCeilingIsRead) {
  testsupport::TempDir dir;
  const FetchResult result = ReadLocalDocument(testsupport::SparseFile(dir / "big.xml", kMaxLocalDocumentBytes));
  EXPECT_EQ(result.status, Status::kDocument);
  EXPECT_EQ(result.bytes.size(), kMaxLocalDocumentBytes);
  EXPECT_EQ(result.bytes.substr(0, 6), std::string("<rss>\0", 6));
}

TEST(LocalDocumentTest, TheCeilingIsSaidInItsUnit) {
  EXPECT_EQ(SizeLimitCause(64 * kMiB), "size limit 64 MiB exceeded");
  EXPECT_EQ(SizeLimitCause(4 * kMiB), "size limit 4 MiB exceeded");
  EXPECT_EQ(SizeLimitCause(1000), "size limit 1000 bytes exceeded");
}

struct CredentialCase {
  const char* name;
  std::string given;
  std::string address;
  std::string user;
  std::string password;
  bool found;
};

void PrintTo(const CredentialCase& test, std::ostream* out) {
  *out << test.name;
}

class AddressCredentialsTest : public testing::TestWithParam<CredentialCase> {};

TEST_P(AddressCredentialsTest, SplitsTheUserPartOff) {
  const CredentialCase& test = GetParam();
  const AddressCredentials split = SplitAddressCredentials(test.given);
  EXPECT_EQ(split.address, test.address);
  EXPECT_EQ(split.user, test.user);
  EXPECT_EQ(split.password, test.password);
  EXPECT_EQ(split.found, test.found);
  EXPECT_EQ(WithoutCredentials(test.given), test.address);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressCredentialsTest,
    testing::Values(
        CredentialCase{"UserAndPassword", "http://user:pass@example.jp/feed.xml", "http://example.jp/feed.xml", "user",
                       "pass", true},
        CredentialCase{"WithPortAndQuery", "https://me:pw@example.jp:8443/rss?a=b@c",
                       "https://example.jp:8443/rss?a=b@c", "me", "pw", true},
        CredentialCase{"EscapedCharacters", "http://us%65r:p%40ss%3Aword@example.jp/", "http://example.jp/", "user",
                       "p@ss:word", true},
        CredentialCase{"AtSignInThePassword", "http://user:p@ss@example.jp/", "http://example.jp/", "user", "p@ss",
                       true},
        // "機" (0x8B 0x40) ends in the byte of "@": a host written in Japanese has no user part.
        CredentialCase{"JapaneseHost", "http://\x8B\x40.jp/feed", "http://\x8B\x40.jp/feed", "", "", false},
        CredentialCase{"JapaneseHostWithUser", "http://u:p@\x8B\x40.jp/", "http://\x8B\x40.jp/", "u", "p", true},
        CredentialCase{"UserOnly", "http://user@example.jp/", "http://example.jp/", "user", "", true},
        CredentialCase{"NoUserPart", "http://example.jp/feed.xml", "http://example.jp/feed.xml", "", "", false},
        CredentialCase{"AtSignInThePath", "http://example.jp/people/@me/feed", "http://example.jp/people/@me/feed", "",
                       "", false},
        CredentialCase{"AtSignInTheFragment", "http://example.jp/#a@b", "http://example.jp/#a@b", "", "", false},
        CredentialCase{"LocalPath", "/home/user@host/feed.xml", "/home/user@host/feed.xml", "", "", false},
        CredentialCase{"FileAddress", "file:///tmp/a@b/feed.xml", "file:///tmp/a@b/feed.xml", "", "", false}),
    [](const testing::TestParamInfo<CredentialCase>& info) { return info.param.name; });

}  // namespace
}  // namespace formats
