// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/startup/CommandLine.h"
#include "app/startup/HandOff.h"
#include "text/Literal.h"

namespace app {
namespace {

// One command line and the flags expected from it; viewMode is empty when no mode argument is
// given.
struct SwitchCase {
  const char* name;
  std::vector<std::string> arguments;
  bool startup, update, noInstall, noInstallAdmin;
  std::optional<settings::ViewMode> viewMode;
};

class CommandLineSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineSwitches, AreRead) {
  const SwitchCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.Startup, c.startup);
  EXPECT_EQ(line.Update, c.update);
  EXPECT_EQ(line.NoInstall, c.noInstall);
  EXPECT_EQ(line.NoInstallAdmin, c.noInstallAdmin);
  EXPECT_EQ(line.ViewMode, c.viewMode);
}

// Slash switches match in any case anywhere inside a single argument, so "x/UpDatey" sets Update
// and "/NoInstallAdmin", which contains "/noinstall", sets both install flags. Mode switches count
// only as a whole argument, in any case, and the first one wins: "-x" is skipped, then "-S" gives
// kView before "-r" is reached.
const SwitchCase kSwitchCases[] = {
    {"Nothing", {}, false, false, false, false, std::nullopt},
    {"StartupInCapitals", {"/STARTUP"}, true, false, false, false, std::nullopt},
    {"UpdateInsideAnArgument", {"x/UpDatey"}, false, true, false, false, std::nullopt},
    {"NoInstallAlone", {"/noinstall"}, false, false, true, false, std::nullopt},
    {"NoInstallAdminCountsAsNoInstall", {"/NoInstallAdmin"}, false, false, true, true, std::nullopt},
    {"FirstModeWinsListBeforeBrowser", {"-l", "-b"}, false, false, false, false, settings::ViewMode::kList},
    {"ModeIgnoresCase", {"-B"}, false, false, false, false, settings::ViewMode::kBrowser},
    {"ModeAfterOtherArguments", {"/startup", "-x", "-S", "-r"}, true, false, false, false, settings::ViewMode::kView},
    {"StandardMode", {"-r", "/update"}, false, true, false, false, settings::ViewMode::kStandard},
    {"ModeMustBeAWholeArgument", {"-lb", "x-l", "-l "}, false, false, false, false, std::nullopt},
    {"SwitchSplitOverArgumentsDoesNotCount", {"/up", "date"}, false, false, false, false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSwitches, testing::ValuesIn(kSwitchCases),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

// What the desktop hands over: a web browser's feed link or a feed file from a file
// manager. Files are looked up in a made-up file system of three files.
struct HandOffCase {
  // expected is empty when the argument is not handed over at all.
  const char* name;
  std::string argument;
  std::optional<HandOff> expected;
};

}  // namespace

// Shows a failing hand-off as its kind followed by its address.
void PrintTo(const HandOff& handOff, std::ostream* out) {
  *out << (handOff.File ? "file " : "address ") << testing::PrintToString(handOff.Address);
}

namespace {

// These three paths are the only files that exist; InFiles is the existence check handed to the
// code under test.
const std::set<std::string> kFiles = {"/home/u/feed.rss", "/home/u/my feed.xml", "/home/u/docs/atom.xml"};

bool InFiles(const std::string& path) {
  return kFiles.count(path) != 0;
}

class HandOffArguments : public testing::TestWithParam<HandOffCase> {};

TEST_P(HandOffArguments, GiveTheAddressForTheRegistration) {
  // "/home/u/docs" is the directory that relative paths are resolved from: "atom.xml" becomes
  // "/home/u/docs/atom.xml" and "../feed.rss" becomes "/home/u/feed.rss".
  EXPECT_EQ(HandOffOfArgument(GetParam().argument, "/home/u/docs", InFiles), GetParam().expected);
}

// "feed" becomes http and "feeds" becomes https, unless a scheme follows the colon, which is kept.
// File addresses are unescaped and taken only for an empty host or localhost, and only when the
// file exists. Switches, other schemes and an empty "feed:" hand nothing over.
const HandOffCase kHandOffCases[] = {
    {"FeedWithHost", "feed://example.jp/rss.xml", HandOff{"http://example.jp/rss.xml", false}},
    {"FeedInCapitals", "FEED://Example.jp/a", HandOff{"http://Example.jp/a", false}},
    {"FeedWithItsOwnScheme", "feed:https://example.jp/atom", HandOff{"https://example.jp/atom", false}},
    {"SecureFeed", "feeds://example.jp/rss", HandOff{"https://example.jp/rss", false}},
    {"SecureFeedWithoutSlashes", "feeds:example.jp/rss", HandOff{"https://example.jp/rss", false}},
    {"SecureFeedKeepsAnExplicitScheme", "feeds:http://example.jp/rss", HandOff{"http://example.jp/rss", false}},
    {"PlainHttps", "https://example.jp/index.rdf", HandOff{"https://example.jp/index.rdf", false}},
    {"JapaneseInTheAddress", "feed://example.jp/ニュース", HandOff{"http://example.jp/" + text::J("ニュース"), false}},
    {"FileAddress", "file:///home/u/feed.rss", HandOff{"/home/u/feed.rss", true}},
    {"FileAddressWithEscapes", "file:///home/u/my%20feed.xml", HandOff{"/home/u/my feed.xml", true}},
    {"FileAddressOnLocalhost", "file://localhost/home/u/feed.rss", HandOff{"/home/u/feed.rss", true}},
    {"FileAddressOfAnotherHost", "file://server/home/u/feed.rss", std::nullopt},
    {"FileAddressOfAMissingFile", "file:///home/u/gone.rss", std::nullopt},
    {"AbsolutePath", "/home/u/feed.rss", HandOff{"/home/u/feed.rss", true}},
    {"RelativePath", "atom.xml", HandOff{"/home/u/docs/atom.xml", true}},
    {"RelativePathUpwards", "../feed.rss", HandOff{"/home/u/feed.rss", true}},
    {"MissingFile", "/home/u/nothing.rss", std::nullopt},
    {"ASwitch", "/update", std::nullopt},
    {"AModeSwitch", "-l", std::nullopt},
    {"AnOtherScheme", "javascript:alert(1)", std::nullopt},
    {"Empty", "", std::nullopt},
    {"FeedWithoutAnything", "feed:", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandOffArguments, testing::ValuesIn(kHandOffCases),
                         [](const testing::TestParamInfo<HandOffCase>& info) { return info.param.name; });

TEST(CommandLineHandOff, TheFirstAddressIsTakenAndAddressesCarryNoSwitches) {
  // The handed address contains "/startup" and "/update" yet sets neither flag, so an address is
  // not searched for switches. The existing file after it is not taken because the first address
  // wins, while "/noinstall" and "-b" still count.
  const CommandLine line =
      ParseCommandLine({"-b", "feed://example.jp/startup/update", "/home/u/feed.rss", "/noinstall"}, "/", InFiles);
  ASSERT_TRUE(line.Handed);
  EXPECT_EQ(*line.Handed, (HandOff{"http://example.jp/startup/update", false}));
  EXPECT_EQ(line.ViewMode, settings::ViewMode::kBrowser);
  EXPECT_TRUE(line.NoInstall);
  EXPECT_FALSE(line.Startup);
  EXPECT_FALSE(line.Update);

  // A file named like a switch is still the switch.
  const CommandLine named = ParseCommandLine({"/update"}, "/", [](const std::string&) { return true; });
  EXPECT_TRUE(named.Update);
  EXPECT_FALSE(named.Handed);
}

// Help is noticed as "--help" or "-h", even after a mode switch.
TEST(CommandLineHandOff, HelpAndVersionAreNoticed) {
  EXPECT_TRUE(ParseCommandLine({"--help"}).Help);
  EXPECT_TRUE(ParseCommandLine({"-b", "-h"}).Help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
  EXPECT_FALSE(ParseCommandLine({"-b"}).Help);
}

// The request a later start sends carries the hand-off through one line of text.
TEST(HandOffRequests, GoThereAndBack) {
  // Each hand-off survives the trip through one request line, including a file path with a space
  // and an address with non-ASCII text and a tab.
  for (const HandOff& handOff : {HandOff{"http://example.jp/rss", false}, HandOff{"/home/u/my feed.xml", true},
                                 HandOff{"http://example.jp/" + text::J("ニュース") + "\t?", false}}) {
    const std::string request = HandOffRequest(handOff);
    EXPECT_EQ(HandOffOfRequest(request), handOff) << request;
  }
  // Nothing to hand off, or an address with a newline that cannot fit on one line, gives an empty
  // request. An empty request, a bare "feed " and an unknown word such as "open" give nothing
  // back.
  EXPECT_EQ(HandOffRequest(std::nullopt), "");
  EXPECT_EQ(HandOffRequest(HandOff{"http://a/\nb", false}), "");
  EXPECT_EQ(HandOffOfRequest(""), std::nullopt);
  EXPECT_EQ(HandOffOfRequest("feed "), std::nullopt);
  EXPECT_EQ(HandOffOfRequest("open http://a/"), std::nullopt);
}

}  // namespace
}  // namespace app
