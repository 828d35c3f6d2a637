// SPDX-License-Identifier: MIT
// The synchronisation list's file, byte for byte against small hand-written files.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/TrailChars.h"
#include "sync/SyncFile.h"
#include "text/Literal.h"

namespace syncing {
namespace {

// WriteSyncFile and ReadSyncFile both take this as "now" for the age limit; the fixture records,
// the oldest at 44998, are 7.75 days older and stay inside the limit.
constexpr double kNow = 45005.75;  // the day the fixtures are read on

// Builds a record with empty item slots and htmlrss at its default; only the title passes through
// text::J, like every Japanese literal in these tests.
TSyncRecord Record(double modified, const char* title, const char* site, const char* feed) {
  TSyncRecord record;
  record.modified = modified;
  record.feedtitle = text::J(title);
  record.feedurl = site;
  record.feedrss = feed;
  return record;
}

// The three records of data/three-records.syn: a feed whose second item slot is empty, an
// HTML channel without a pattern, an HTML channel with one.
TSyncList ThreeRecords() {
  TSyncList list;
  TSyncRecord feed = Record(45000.5, "技術ニュース: 速報", "http://news.example.jp/", "http://news.example.jp/rss");
  feed.items[0] = {text::J("新製品を発表"), "http://news.example.jp/1"};
  list.Add(feed);
  TSyncRecord page = Record(44999.25, "お知らせページ", "http://page.example.jp/", "http://page.example.jp/news.html");
  page.htmlrss = 1;
  // The page has htmlrss set and no pattern, so these items stay in memory but are left out of the
  // written file.
  page.items[0] = {"kept in memory", "but never written"};
  list.Add(page);
  TSyncRecord pattern = Record(44998, "パターン", "http://re.example.jp/", "http://re.example.jp/list.html");
  pattern.htmlrss = 1;
  pattern.regexpr = "<a href=\"(?<link>[^\"]+)\">(?<title>.*?)</a>";
  pattern.items[0] = {text::J("一番目"), "http://re.example.jp/a"};
  pattern.items[1] = {text::J("二番目"), "http://re.example.jp/b"};
  list.Add(pattern);
  return list;
}

// A record as text, for comparing and for readable failures.
std::string Dump(const TSyncRecord& record) {
  // Joins every compared field with '|' so a mismatch shows the whole record; std::to_string
  // prints modified with six decimals, so smaller differences would not show.
  return std::to_string(record.modified) + "|" + record.feedtitle + "|" + record.feedurl + "|" + record.feedrss + "|" +
         std::to_string(record.htmlrss) + "|" + record.regexpr + "|" + record.items[0].title + "|" +
         record.items[0].link + "|" + record.items[1].title + "|" + record.items[1].link;
}

std::vector<std::string> Dump(const std::vector<TSyncRecord>& records) {
  std::vector<std::string> lines;
  for (const TSyncRecord& record : records) lines.push_back(Dump(record));
  return lines;
}

// PLOVER_TEST_DATA is joined to the name as plain text, so it must end with a path separator.
std::string Fixture(const std::string& name) {
  return testsupport::ReadFile(std::string(PLOVER_TEST_DATA) + name);
}

TEST(SyncFileTest, WritesTheListByteForByte) {
  EXPECT_EQ(WriteSyncFile(ThreeRecords(), kNow), Fixture("three-records.syn"));
  // An empty list still gets the version line with its CR LF.
  EXPECT_EQ(WriteSyncFile(TSyncList(), kNow), "[1.00]\r\n");
}

TEST(SyncFileTest, ReadsWhatItWritesExceptTheItemsOfAPageWithoutPattern) {
  // Reads the same fixture the writer must produce above, which checks the round trip; no record
  // is old enough to be pruned.
  const SyncFileContent content = ReadSyncFile(Fixture("three-records.syn"), kNow);
  EXPECT_FALSE(content.damaged);
  EXPECT_FALSE(content.pruned);
  std::vector<TSyncRecord> expected = ThreeRecords().Records();
  // The page record's items were never written, so they come back empty.
  expected[1].items = {};
  EXPECT_EQ(Dump(content.records), Dump(expected));
  // The title's own colon and blank stay: only the first colon separates.
  EXPECT_EQ(content.records[0].feedtitle, text::J("技術ニュース: 速報"));
}

TEST(SyncFileTest, TheAgeLimitCountsWholeDays) {
  TSyncList list;
  // 14.99 days is under 15 whole days, so the record is written.
  list.Add(Record(kNow - 14.99, "fourteen days and a bit", "s", "http://a/"));
  list.Add(Record(kNow - 15, "fifteen days", "s", "http://b/"));
  // A stamp ahead of now is kept rather than counted as old.
  list.Add(Record(kNow + 3, "a clock ahead", "s", "http://c/"));
  const std::string written = WriteSyncFile(list, kNow);
  EXPECT_NE(written.find("http://a/"), std::string::npos);
  EXPECT_EQ(written.find("http://b/"), std::string::npos);
  EXPECT_NE(written.find("http://c/"), std::string::npos);

  // std::to_string writes kNow - 15 as 44990.750000, so the reader must accept six decimals.
  const std::string file = std::string("[1.00]\r\n") + "modified:" + std::to_string(kNow - 15) +
                           "\r\nfeedrss:http://old/\r\n*\r\nmodified:" + std::to_string(kNow - 14) +
                           "\r\nfeedrss:http://kept/\r\n*\r\n";
  const SyncFileContent content = ReadSyncFile(file, kNow);
  ASSERT_EQ(content.records.size(), 1u);
  EXPECT_EQ(content.records[0].feedrss, "http://kept/");
  // pruned reports that a record was dropped while reading.
  EXPECT_TRUE(content.pruned);
}

struct ReadCase {
  const char* name;
  std::string bytes;
  size_t records;
  bool damaged;
};

class SyncFileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SyncFileReadTest, ReadsOrRefuses) {
  const SyncFileContent content = ReadSyncFile(GetParam().bytes, kNow);
  EXPECT_EQ(content.damaged, GetParam().damaged);
  EXPECT_EQ(content.records.size(), GetParam().records);
}

// One minimal record: a stamp, a feed address and the '*' line that closes it.
const std::string kRecord = "modified:45000\r\nfeedrss:http://x/\r\n*\r\n";

// An empty input means no file yet and is not damaged; another version number, bare LF line ends,
// unknown keys and colonless lines still read. A missing version line, a truncated file or binary
// bytes mark the file damaged and yield no records. The binary case gives the length 11 (8 for the
// version line and CR LF, 3 for the bytes) so the embedded NUL is kept.
INSTANTIATE_TEST_SUITE_P(
    Files, SyncFileReadTest,
    ::testing::Values(ReadCase{"NoFileYet", "", 0, false}, ReadCase{"OnlyTheVersionLine", "[1.00]\r\n", 0, false},
                      ReadCase{"VersionLineWithoutLineEnd", "[1.00]", 0, false},
                      ReadCase{"AnotherVersion", "[1.10]\r\n" + kRecord, 1, false},
                      ReadCase{"LineFeedsOnly", "[1.00]\nmodified:45000\nfeedrss:http://x/\n*\n", 1, false},
                      ReadCase{"UnknownKeysAndLinesWithoutColon",
                               "[1.00]\r\nfuture:1\r\nno colon here\r\n\r\n" + kRecord, 1, false},
                      ReadCase{"TwoRecords", "[1.00]\r\n" + kRecord + kRecord, 2, false},
                      ReadCase{"CutShort", Fixture("cut-short.syn"), 0, true},
                      ReadCase{"AnErrorPage", "<html><body>403 Forbidden</body></html>\r\n", 0, true},
                      ReadCase{"NoVersionLine", kRecord, 0, true},
                      ReadCase{"BinaryBytes", std::string("[1.00]\r\n\0\x01\x02", 11) + kRecord, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SyncFileTest, ALineBreakInsideAValueCannotEndTheRecord) {
  TSyncList list;
  TSyncRecord record = Record(45000, "x", "http://s/", "http://f/");
  // The title carries CR LF, a '*' line and a feedrss line.
  record.items[0] = {"title\r\n*\r\nfeedrss:http://evil/", "http://f/1"};
  list.Add(record);
  const SyncFileContent content = ReadSyncFile(WriteSyncFile(list, kNow), kNow);
  ASSERT_EQ(content.records.size(), 1u);
  EXPECT_EQ(content.records[0].feedrss, "http://f/");
  // Each CR and each LF came back as one blank, so the extra lines stay inside the title and the
  // record keeps its own address.
  EXPECT_EQ(content.records[0].items[0].title, "title  *  feedrss:http://evil/");
}

// Every field of a record holds a character whose second byte is an ASCII byte ("ポ"
// ends in "|", "表" in "\\", "ゾ" in "]", "ア" in "A").
class SyncFileCharacterTest : public testing::TestWithParam<testsupport::TrailChar> {};

TEST_P(SyncFileCharacterTest, EveryFieldRoundTripsByteForByte) {
  const std::string c = text::J(GetParam().utf8);
  TSyncList list;
  TSyncRecord record = Record(45000.5, "", "", "");
  record.feedtitle = c + text::J("技術") + c;
  record.feedurl = "http://" + c + ".example.jp/" + c;
  record.feedrss = "http://" + c + ".example.jp/" + c + ".rdf";
  record.htmlrss = 1;
  record.regexpr = "<a href=\"(?<link>[^\"]+)\">" + c + "(?<title>.*?)</a>";
  record.items[0] = {c + "[" + c + "]", "http://" + c + "/1"};
  record.items[1] = {c, "http://" + c + "/2"};
  list.Add(record);
  // A second record titled like the version line checks that a field value is never read as the
  // header.
  list.Add(Record(45000, "[1.00]", "http://s/", "http://f/"));
  const std::string bytes = WriteSyncFile(list, kNow);
  const SyncFileContent content = ReadSyncFile(bytes, kNow);
  EXPECT_FALSE(content.damaged);
  EXPECT_EQ(Dump(content.records), Dump(list.Records()));
  TSyncList again;
  // Adding the read records again and writing them must give the same bytes.
  for (const TSyncRecord& read : content.records) again.Add(read);
  EXPECT_EQ(WriteSyncFile(again, kNow), bytes);
  // Find must still locate the record whose address holds the character.
  EXPECT_EQ(again.Find(record.feedrss), std::optional<size_t>(0));
}

INSTANTIATE_TEST_SUITE_P(Characters, SyncFileCharacterTest, testing::ValuesIn(testsupport::kTrailChars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyncFileTest, AVersionLineEndingInHalfACharacterIsNoVersionLine) {
  // "ゾ" is 0x83 0x5D: "[1.00ゾ" lost its closing bracket.
  EXPECT_TRUE(ReadSyncFile(text::J("[1.00ゾ\r\n"), kNow).damaged);
}

TEST(SyncListTest, AddressesThatDifferInTheSecondByteOfACharacterAreTwoFeeds) {
  // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: letter case aside they still differ.
  TSyncList list;
  // Record takes const char*, hence c_str on the converted address.
  list.Add(Record(1, "a", "", text::J("http://example.jp/ア").c_str()));
  EXPECT_EQ(list.Find(text::J("http://example.jp/ヂ")), std::nullopt);
  // ASCII letters are matched without regard to case.
  EXPECT_EQ(list.Find(text::J("HTTP://EXAMPLE.JP/ア")), std::optional<size_t>(0));
}

TEST(SyncListTest, StoringPutsTheRecordFirstAndReplacesTheOldOneIgnoringCase) {
  TSyncList list;
  list.Add(Record(1, "a", "", "http://a/rss"));
  list.Add(Record(2, "b", "", "http://B/RSS"));
  list.Store("http://b/rss", Record(3, "b2", "", "http://b/rss"));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Record(0).feedtitle, "b2");
  EXPECT_EQ(list.Record(1).feedtitle, "a");
  // An address not in the list is added at the front.
  list.Store("http://new/", Record(4, "c", "", "http://new/"));
  EXPECT_EQ(list.Record(0).feedtitle, "c");
  // The earlier records moved down, leaving "a" third.
  EXPECT_EQ(list.Find("HTTP://A/RSS"), std::optional<size_t>(2));
}

}  // namespace
}  // namespace syncing
