// SPDX-License-Identifier: MIT
// The names of offline copies and the file-name safe titles of scraps.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "shell/offline/OfflineCopyName.h"
#include "text/Literal.h"

namespace shell {
namespace {

struct NameCase {
  const char* label;
  std::string address;
  std::string name;
};

// The expected names were worked out apart from this code, from the three sums over the
// bytes after the first four characters.
class OfflineCopyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OfflineCopyNameTest, NamesTheCopy) {
  EXPECT_EQ(OfflineCopyName(GetParam().address), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OfflineCopyNameTest,
    ::testing::Values(NameCase{"Http", "http://www.example.com/news/1.html", "x43225e42584e6918030"},
                      // The "s" of https stays after the first four characters: another name.
                      NameCase{"Https", "https://www.example.com/news/1.html", "e46079l46210n7505131"},
                      // Fewer than four letters after the first four characters.
                      NameCase{"FewLetters", "http://a.b/1", "h2220y2245a15608"},
                      NameCase{"ShortAddress", "abc", "h0y0a00"}, NameCase{"Empty", "", "h0y0a00"},
                      // A double-byte character counts by its bytes; its trail byte "{" is no letter.
                      NameCase{"Japanese", "http://example.jp/\x93\xfa\x96\x7b/", "x21274m17647l1835419"},
                      // The sums wrap around at 32 bits.
                      NameCase{"Wraps", "http://" + std::string(100000, 'z'), "z157344261z1546609700z265887936100003"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

TEST(OfflineCopyName, OnlyTheFirstFourCharactersMayDifferForTheSameName) {
  EXPECT_EQ(OfflineCopyName("http://a.example/page"), OfflineCopyName("xxxx://a.example/page"));
  EXPECT_NE(OfflineCopyName("http://a.example/page"), OfflineCopyName("http://a.example/pagf"));
  // Letters and digits only, whatever the address holds.
  for (char c : OfflineCopyName("http://a.example/../x?y=<z>&w=\"/\\")) EXPECT_TRUE(std::isalnum(c)) << c;
}

struct SafeCase {
  const char* label;
  std::string text;
  size_t limit;
  std::string safe;
};

class FileNameSafeTest : public ::testing::TestWithParam<SafeCase> {};

TEST_P(FileNameSafeTest, KeepsWhatAFileNameMayHold) {
  EXPECT_EQ(FileNameSafe(GetParam().text, GetParam().limit), GetParam().safe);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, FileNameSafeTest,
    ::testing::Values(SafeCase{"Punctuation", "a/b:c?", 45, "abc"},
                      SafeCase{"EveryDroppedCharacter", "?*\\\",.;:|<>/%$@+=#&x", 45, "x"},
                      SafeCase{"ControlBytes", "a\tb\r\nc\x7f", 45, "abc"},
                      SafeCase{"Japanese", text::J("今日は/晴れ"), 45, text::J("今日は晴れ")},
                      // Taking stops once the limit is reached: a double-byte character that starts at
                      // the last byte is taken whole.
                      SafeCase{"StopsAtTheLimit", std::string(44, 'a') + text::J("あい"), 45,
                               std::string(44, 'a') + text::J("あ")},
                      SafeCase{"DroppedCharactersDoNotCount", std::string(50, '/') + "abc", 2, "ab"},
                      // A character code page 932 cannot hold stays whole; "&#47;" is text, never a "/".
                      SafeCase{"KeptReference", "a&#128512;b", 45, "a&#128512;b"},
                      SafeCase{"ReferenceToASlash", "a&#47;b", 45, "a47b"},
                      SafeCase{"ReferenceToNothing", "a&#0;b", 45, "a0b"}),
    [](const ::testing::TestParamInfo<SafeCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace shell
