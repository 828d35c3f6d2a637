// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/TrailChars.h"
#include "text/CaseFold.h"
#include "text/Cut.h"
#include "text/Literal.h"
#include "text/Split.h"

namespace text {
namespace {

using testsupport::kTrailChars;
using testsupport::TrailChar;

// Each parameter is a two-byte character whose second byte equals the case's trail char, so the
// delimiter being searched for also appears inside the character.
class TrailByteTest : public testing::TestWithParam<TrailChar> {
 protected:
  std::string Char() const { return J(GetParam().utf8); }
  char Trail() const { return GetParam().trail; }
};

// Checks the parameter table itself: if the character were not two bytes ending in the trail char,
// the other tests would prove nothing.
TEST_P(TrailByteTest, TheTrailByteIsWhatTheCaseSays) {
  const std::string ch = Char();
  ASSERT_EQ(ch.size(), 2u);
  EXPECT_EQ(ch[1], Trail());
}

TEST_P(TrailByteTest, FindsTheDelimiterOnlyWhereItStandsAlone) {
  const std::string ch = Char();
  const char d = Trail();
  EXPECT_EQ(FindByteJ(ch, d), std::string::npos);
  EXPECT_EQ(FindByteJ(ch + ch, d), std::string::npos);
  EXPECT_EQ(FindByteJ(ch + d + ch, d), 2u);
  // With ch at 0–1, d at 2, ch at 3–4 and d at 5, a search from 3 starts at the second character
  // and finds the d at 5.
  EXPECT_EQ(FindByteJ(ch + d + ch + d, d, 3), 5u);
  EXPECT_EQ(FindByteJ(std::string(1, d) + ch, d), 0u);
  EXPECT_EQ(FindLastByteJ(ch + d + ch, d), 2u);
  EXPECT_EQ(FindLastByteJ(ch + ch, d), std::string::npos);
  // The set holds d and '=', but the d inside the first character is skipped, so the '=' at 2 is
  // the first match.
  EXPECT_EQ(FindFirstOfJ(ch + "=" + ch, std::string(1, d) + "="), 2u);
  EXPECT_EQ(FindFirstOfJ(ch + d, std::string(1, d)), 2u);
  EXPECT_EQ(FindLastOfJ(std::string(1, d) + ch + ch, std::string(1, d)), 0u);
}

TEST_P(TrailByteTest, SplitsAndJoinsBackByteForByte) {
  const std::string ch = Char();
  const char d = Trail();
  // Three standalone delimiters give four pieces, and the two adjacent ones give the empty piece.
  const std::string record = ch + d + d + ch + ch + d + "x" + ch;
  const std::vector<std::string_view> pieces = SplitJ(record, d);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], ch);
  EXPECT_EQ(pieces[1], "");
  EXPECT_EQ(pieces[2], ch + ch);
  EXPECT_EQ(pieces[3], "x" + ch);
  std::string joined;
  // Joining the pieces with d between them must give the record back, so a split loses no byte and
  // adds none.
  for (size_t i = 0; i < pieces.size(); ++i) joined.append(i > 0 ? std::string(1, d) : "").append(pieces[i]);
  EXPECT_EQ(joined, record);
}

TEST_P(TrailByteTest, ReplacesOnlyWholeCharacters) {
  const std::string ch = Char();
  const std::string d(1, Trail());
  EXPECT_EQ(ReplaceAllJ(ch + d + ch, d, "/"), ch + "/" + ch);
  EXPECT_EQ(ReplaceAllJ(ch + ch, d, "/"), ch + ch);
  // The replacement contains d, yet only the two original delimiters are replaced, so the result
  // does not keep growing.
  EXPECT_EQ(ReplaceAllJ(d + ch + d, d, d + d), d + d + ch + d + d);
  EXPECT_TRUE(EndsWithJ(ch + d, d));
  EXPECT_FALSE(EndsWithJ(ch, d));
  // The suffix searched for may itself be a whole double-byte character.
  EXPECT_TRUE(EndsWithJ("x" + ch, ch));
}

TEST_P(TrailByteTest, CaseChangesLeaveTheCharacterAlone) {
  const std::string ch = Char();
  EXPECT_EQ(AsciiUpperJ("a" + ch + "z"), "A" + ch + "Z");
  EXPECT_EQ(AsciiLowerJ("A" + ch + "Z"), "a" + ch + "z");
  EXPECT_TRUE(EqualsAsciiNoCaseJ("Ab" + ch, "aB" + ch));
  // The same lead byte with the trail byte in the other case is another character.
  std::string other = ch;
  // Flipping bit 0x20 changes the case of an ASCII letter; this is tried only when the trail byte
  // is a letter.
  const char t = other[1];
  if ((t >= 'A' && t <= 'Z') || (t >= 'a' && t <= 'z')) {
    other[1] = static_cast<char>(t ^ 0x20);
    EXPECT_FALSE(EqualsAsciiNoCaseJ(ch, other));
    EXPECT_EQ(AsciiLowerJ(ch), ch);
    EXPECT_EQ(AsciiUpperJ(ch), ch);
  }
}

// Each instance is named by the parameter's name field.
INSTANTIATE_TEST_SUITE_P(Characters, TrailByteTest, testing::ValuesIn(kTrailChars),
                         [](const testing::TestParamInfo<TrailChar>& info) { return std::string(info.param.name); });

TEST(FindByteJ, BelowTheTrailRangeIsAPlainSearch) {
  // "=" (0x3D) is never a trail byte; a lead byte before it stands alone.
  EXPECT_EQ(FindByteJ("\x83=", '='), 1u);
  EXPECT_EQ(FindLastByteJ("a=b=", '='), 3u);
  EXPECT_EQ(FindByteJ("", '|'), std::string::npos);
  // A search that starts at the size finds nothing.
  EXPECT_EQ(FindByteJ("|", '|', 1), std::string::npos);
}

TEST(FindByteJ, ALeadByteBeforeAByteThatCannotFollowItStandsAlone) {
  // 0x83 before 0x7F (never a trail byte) is a character of its own, and so is a lead byte
  // at the very end.
  EXPECT_EQ(FindByteJ("\x83\x7F|", '|'), 2u);
  EXPECT_EQ(FindByteJ("\x83", '|'), std::string::npos);
  // 0x83 0x83 is one character, so the third 0x83 pairs with the "|" after it.
  EXPECT_EQ(FindByteJ("\x83\x83|", '|'), 2u);
  EXPECT_EQ(FindByteJ("\x83\x83\x83|", '|'), std::string::npos);
  // The third 0x83 takes the first "|" as its trail byte, so only the second one, at 4, stands
  // alone.
  EXPECT_EQ(FindByteJ("\x83\x83\x83||", '|'), 4u);
}

TEST(ReplaceAllJ, KeepsReferencesAndLeavesEmptySearchesAlone) {
  const std::string emoji = "&#128512;";
  // The "1" inside the decimal character reference is not replaced, because the reference is taken
  // as a whole.
  EXPECT_EQ(ReplaceAllJ("a" + emoji, "1", "x"), "a" + emoji);
  EXPECT_EQ(ReplaceAllJ("a" + emoji + "a", emoji, "?"), "a?a");
  // An empty search string leaves the text unchanged.
  EXPECT_EQ(ReplaceAllJ("abc", "", "x"), "abc");
  // Matches are taken from the left and do not overlap: "aa" at 0 is replaced, and the last "a"
  // stays.
  EXPECT_EQ(ReplaceAllJ("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAllJ(J("表表"), "\x5C\x95", "x"), J("表表"));  // straddles two characters
}

TEST(EqualsAsciiNoCaseJ, DiffersInLengthOrInDoubleByteCharacters) {
  EXPECT_TRUE(EqualsAsciiNoCaseJ("", ""));
  EXPECT_FALSE(EqualsAsciiNoCaseJ("a", "ab"));
  EXPECT_FALSE(EqualsAsciiNoCaseJ(J("ア"), J("ヂ")));  // 0x83 0x41 and 0x83 0x61
  EXPECT_TRUE(EqualsAsciiNoCaseJ(J("ポータル") + "ABC", J("ポータル") + "abc"));
}

// Every routine agrees with a walk over the characters, whatever the bytes.
TEST(SplitProperty, AgreesWithACharacterWalkOnRandomShiftJis) {
  // A fixed seed makes every run the same, so the round named in a failure can be repeated.
  std::mt19937 random(930);
  // Whole characters, ASCII delimiters, lone high bytes and a character reference are mixed, so
  // random joins form lead-and-trail pairs across piece boundaries.
  const std::string pieces[] = {J("ポ"), J("表"), J("ソ"), J("ー"), J("ア"), "|",    "\\",   "[",         "]", "A",
                                "a",     "=",     "\x83",  "\x7F",  "\xE0",  "\xFC", "\xA0", "&#128512;", " ", "\xFD"};
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  // From 0 to 14 pieces, so the empty text is tried too.
  std::uniform_int_distribution<int> length(0, 14);
  const char delimiters[] = {'|', '\\', '[', ']', 'A', '='};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
    // The starts of the lead-and-trail pairs, walking from the start.
    std::vector<bool> starts(text.size() + 1, false);
    for (size_t pos = 0; pos < text.size();) {
      starts[pos] = true;
      const auto c = static_cast<unsigned char>(text[pos]);
      // A lead byte in 0x81–0x9F or 0xE0–0xFC followed by a trail byte starts a two-byte
      // character; any other byte, a lead byte at the end included, is one character.
      pos += ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) && c <= 0xFC && pos + 1 < text.size() &&
                     IsTrailByte(static_cast<unsigned char>(text[pos + 1]))
                 ? 2
                 : 1;
    }
    for (char d : delimiters) {
      std::vector<size_t> expected;
      for (size_t pos = 0; pos < text.size(); ++pos) {
        // Only a delimiter that starts a character counts as a match.
        if (starts[pos] && text[pos] == d) expected.push_back(pos);
      }
      std::vector<size_t> found;
      // Searching again from just past each match collects every standalone delimiter in order.
      for (size_t at = FindByteJ(text, d); at != std::string::npos; at = FindByteJ(text, d, at + 1)) {
        found.push_back(at);
      }
      ASSERT_EQ(found, expected) << "round " << round << " delimiter " << d;
      EXPECT_EQ(FindLastByteJ(text, d), expected.empty() ? std::string::npos : expected.back());
      EXPECT_EQ(FindFirstOfJ(text, std::string(1, d)), expected.empty() ? std::string::npos : expected.front());
      EXPECT_EQ(FindLastOfJ(text, std::string(1, d)), expected.empty() ? std::string::npos : expected.back());
      // The text ends with the delimiter only when its last standalone occurrence is the final
      // byte.
      EXPECT_EQ(EndsWithJ(text, std::string(1, d)), !expected.empty() && expected.back() + 1 == text.size());
      const std::vector<std::string_view> split = SplitJ(text, d);
      // A split always gives one piece more than there are delimiters, an empty text included.
      ASSERT_EQ(split.size(), expected.size() + 1);
      std::string joined;
      for (size_t i = 0; i < split.size(); ++i) joined.append(i > 0 ? std::string(1, d) : "").append(split[i]);
      EXPECT_EQ(joined, text);
      const std::string replaced = ReplaceAllJ(text, std::string(1, d), "\t");
      // Tabs already in the text are subtracted, so the difference is one tab for each standalone
      // delimiter replaced.
      EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\t') - std::count(text.begin(), text.end(), '\t'),
                static_cast<long>(expected.size()));
    }
    // Case changes touch only single-byte ASCII letters and never split a pair, so the character
    // count stays the same.
    EXPECT_EQ(AsciiLowerJ(AsciiUpperJ(text)), AsciiLowerJ(text));
    EXPECT_TRUE(EqualsAsciiNoCaseJ(AsciiUpperJ(text), AsciiLowerJ(text)));
    EXPECT_EQ(CharCount(AsciiUpperJ(text)), CharCount(text));
  }
}

}  // namespace
}  // namespace text
