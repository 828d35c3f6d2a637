// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/Credentials.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsStore.h"
#include "text/Literal.h"

namespace settings {
namespace {

using SettingsStoreTest = SettingsFixture;

TEST_F(SettingsStoreTest, MissingFileGivesTheDefaults) {
  Settings settings = LoadFresh();
  EXPECT_TRUE(state_.SettingsLoaded);
  EXPECT_FALSE(testsupport::FileExists(Path())) << "loading never creates the file";
  // The defaults depend only on the time passed in, so they equal a fresh
  // DefaultSettings(kTestNow).
  EXPECT_EQ(settings, DefaultSettings(kTestNow));
  EXPECT_EQ(settings.DateMax, 60);
  EXPECT_EQ(settings.MhtSaveRun, 1488022959);  // 2024-05-17 13:45:30
  EXPECT_EQ(settings.AddressMax, 3);
  EXPECT_EQ(settings.Address[0], "https://www.google.co.jp/");
  EXPECT_EQ(settings.Address[1], "https://www.yahoo.co.jp/");
  EXPECT_EQ(settings.Address[2], "https://b.hatena.ne.jp/");
  // The built-in gesture list pairs each arrow sequence with a command number. A file without a
  // usable MouseActMax also yields this list (see GestureBindingCount).
  const std::vector<TMouseActionType> builtIn = {
      {text::J("←"), 0},   {text::J("→"), 1},   {text::J("↑"), 5},   {text::J("↓"), 6},
      {text::J("←↑"), 20}, {text::J("←↓"), 23}, {text::J("→↑"), 13}, {text::J("→↓"), 25},
  };
  EXPECT_EQ(settings.MouseAct, builtIn);
}

TEST_F(SettingsStoreTest, ReadsWhatPeoplesFilesHold) {
  Settings settings = LoadFrom(
      "; written by hand\r\n"
      "\r\n"
      "[ev_main]\n"
      "itemmax=55\n"
      "  TREEBOLD = 0\n"
      "DateMax=-1\r\n"                        // the unset marker gives the usual 60
      "ListFontSize=big\r\n"                  // not a number: the default stays
      "HTTPTimeout=0x1E\r\n"                  // hexadecimal
      "MhtImages=yes\r\n"                     // not a number either
      "MidokuSave=2\r\n"                      // any number but 0 is true
      "HomePage= http://a.example/?x=1 \r\n"  // the raw text after the first "="
      "[EV_SECURE]\r\n"
      "securemode=1\r\n");
  // Section and key names match regardless of case, and spaces around a key name are dropped.
  EXPECT_EQ(settings.ItemMax, 55);
  EXPECT_FALSE(settings.TreeBold);
  EXPECT_EQ(settings.DateMax, 60);
  // "big" does not parse, so the default of 9 stays.
  EXPECT_EQ(settings.ListFontSize, 9);
  EXPECT_EQ(settings.HTTPTimeout, 30);
  // "yes" does not parse, so the default stays.
  EXPECT_TRUE(settings.MhtImages);
  EXPECT_TRUE(settings.MidokuSave);
  EXPECT_EQ(settings.HomePage, " http://a.example/?x=1 ");
  // Section names are matched regardless of case as well.
  EXPECT_TRUE(settings.SecureMode);
}

// The number the view mode stands for, to compare it with the number stored in the file.
int ViewModeNumber(const Settings& settings) {
  return static_cast<int>(settings.FormViewMode);
}

struct ClampCase {
  const char* name;
  const char* file;
  // Picks the field under test out of the loaded record as an int, so one table can cover fields
  // of different types.
  std::function<int(const Settings&)> value;
  int expected;
};

// The fixture provides the file and the loading helpers, and the param interface supplies the case
// table.
class SettingsClampTest : public SettingsFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsClampTest, KeepsValuesInRange) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(c.value(LoadFrom(c.file)), c.expected);
}

// Each case writes one out-of-range value and expects the bound it crossed. For example,
// AddressMax 35 becomes 20 and -4 becomes 0, and TrayRefreshTime 5 becomes 30 and 1000 becomes
// 300.
const ClampCase kClampCases[] = {
    {"AddressMaxAbove20", "[Ev_Address]\nAddressMax=35\n", [](const Settings& s) { return s.AddressMax; }, 20},
    {"AddressMaxNegative", "[Ev_Address]\nAddressMax=-4\n", [](const Settings& s) { return s.AddressMax; }, 0},
    {"KeywordMaxAbove20", "[Ev_Keyword]\nKeywordMax=21\n", [](const Settings& s) { return s.KeywordMax; }, 20},
    {"TrayRefreshTimeLow", "[Ev_Main]\nTrayRefreshTime=5\n", [](const Settings& s) { return s.TrayRefreshTime; }, 30},
    // The lowest interval the settings dialog offers survives a restart.
    {"TrayRefreshTimeDialogLowest", "[Ev_Main]\nTrayRefreshTime=30\n",
     [](const Settings& s) { return s.TrayRefreshTime; }, 30},
    {"TrayRefreshTimeHigh", "[Ev_Main]\nTrayRefreshTime=1000\n", [](const Settings& s) { return s.TrayRefreshTime; },
     300},
    {"TrayRefreshTimeInRange", "[Ev_Main]\nTrayRefreshTime=90\n", [](const Settings& s) { return s.TrayRefreshTime; },
     90},
    {"EvwSeekMaxZero", "[Ev_Main]\nEvwSeekMax=0\n", [](const Settings& s) { return s.EvwSeekMax; }, 1},
    {"EvwSeekMaxHigh", "[Ev_Main]\nEvwSeekMax=51\n", [](const Settings& s) { return s.EvwSeekMax; }, 50},
    {"HttpThreadMaxZero", "[Ev_Main]\nHttpThreadMax=0\n", [](const Settings& s) { return s.HttpThreadMax; }, 1},
    {"HttpPerHostMaxNegative", "[Ev_Main]\nHttpPerHostMax=-3\n", [](const Settings& s) { return s.HttpPerHostMax; }, 1},
    {"SortNumHigh", "[Sz_ViewMode]\nSortNum=9\n", [](const Settings& s) { return s.SortNum; }, 5},
    {"EvwSortNumNegative", "[Sz_ViewMode]\nEvwSortNum=-1\n", [](const Settings& s) { return s.EvwSortNum; }, 0},
    // The view mode is a named value in the record; the file keeps its number, and a number
    // no mode has becomes the nearest mode.
    {"FormViewModeZero", "[Sz_ViewMode]\nFormViewMode=0\n", ViewModeNumber, 1},
    {"FormViewModeNegative", "[Sz_ViewMode]\nFormViewMode=-7\n", ViewModeNumber, 1},
    {"FormViewModeBrowser", "[Sz_ViewMode]\nFormViewMode=3\n", ViewModeNumber, 3},
    {"FormViewModeHigh", "[Sz_ViewMode]\nFormViewMode=9\n", ViewModeNumber, 4},
    {"MouseActMaxHuge", "[Ev_Action]\nMouseActMax=2000000000\n",
     [](const Settings& s) { return static_cast<int>(s.MouseAct.size()); }, 1000},
};

INSTANTIATE_TEST_SUITE_P(Clamps, SettingsClampTest, ::testing::ValuesIn(kClampCases),
                         [](const ::testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

TEST_F(SettingsStoreTest, ValuesSetOutOfRangeInMemoryAreClampedOnSaving) {
  Settings settings = LoadFresh();
  // These fields are set directly, bypassing the rules, so only Save can bring them back into
  // range.
  settings.AddressMax = 25;
  settings.KeywordMax = -3;
  settings.TrayRefreshTime = 5;
  settings.EvwSeekMax = 99;
  Save(settings);
  IniFile saved = ParsedIni();
  EXPECT_EQ(saved.ReadInteger("Ev_Address", "AddressMax", 0), 20);
  // Address20 exists because the clamped count of 20 decides how many entries are written.
  EXPECT_TRUE(saved.ValueExists("Ev_Address", "Address20"));
  EXPECT_EQ(saved.ReadInteger("Ev_Keyword", "KeywordMax", 1), 0);
  // A count clamped to 0 writes no Keyword entries at all.
  EXPECT_FALSE(saved.ValueExists("Ev_Keyword", "Keyword1"));
  EXPECT_EQ(saved.ReadInteger("Ev_Main", "TrayRefreshTime", 0), 30);
  EXPECT_EQ(saved.ReadInteger("Ev_Main", "EvwSeekMax", 0), 50);
  // Save changes the caller's record as well as the file.
  EXPECT_EQ(settings.AddressMax, 20) << "memory agrees with the file";
  EXPECT_EQ(settings.TrayRefreshTime, 30);
}

TEST_F(SettingsStoreTest, LongAddressHistoryIsCutTo20AndRewrittenWithoutStaleEntries) {
  std::string file = "[Ev_Address]\r\nAddressMax=35\r\n";
  // Each value names its index, so an entry in the wrong place would show.
  for (int i = 1; i <= 35; ++i) file += "Address" + std::to_string(i) + "=http://site" + std::to_string(i) + "/\r\n";
  Settings settings = LoadFrom(file);
  EXPECT_EQ(settings.AddressMax, 20);
  // The first 20 entries are kept, the 20th at index 19.
  EXPECT_EQ(settings.Address[19], "http://site20/");

  Save(settings);
  IniFile saved = ParsedIni();
  EXPECT_EQ(saved.ReadInteger("Ev_Address", "AddressMax", 0), 20);
  EXPECT_EQ(saved.ReadString("Ev_Address", "Address20", ""), "http://site20/");
  // The history section is rewritten as a whole, so entries past the count are not carried over
  // from the old file.
  EXPECT_FALSE(saved.ValueExists("Ev_Address", "Address21"));
  EXPECT_FALSE(saved.ValueExists("Ev_Address", "Address35"));

  // A shorter list leaves no entry of the longer one behind.
  settings.AddressMax = 2;
  Save(settings);
  saved = ParsedIni();
  EXPECT_TRUE(saved.ValueExists("Ev_Address", "Address2"));
  EXPECT_FALSE(saved.ValueExists("Ev_Address", "Address3"));
}

TEST_F(SettingsStoreTest, GestureBindingCount) {
  const std::vector<TMouseActionType> builtIn = BuiltInMouseActions();
  // With no MouseActMax key, or a negative one, the built-in list is used and any MouseAct entries
  // are ignored.
  EXPECT_EQ(LoadFrom("[Ev_Action]\r\nMouseAction=1\r\n").MouseAct, builtIn);
  EXPECT_EQ(LoadFrom("[Ev_Action]\r\nMouseActMax=-1\r\nMouseAct1=003x\r\n").MouseAct, builtIn);
  EXPECT_EQ(LoadFrom("[Ev_Action]\r\nMouseActMax=-7\r\n").MouseAct, builtIn);
  // Zero is a real count and gives an empty list.
  EXPECT_TRUE(LoadFrom("[Ev_Action]\r\nMouseActMax=0\r\nMouseAct1=003x\r\n").MouseAct.empty());

  Settings two = LoadFrom("[Ev_Action]\r\nMouseActMax=2\r\nMouseAct1=007" + text::J("↑↓") + "\r\n");
  // The count is 2 but only entry 1 is present, so the second becomes an empty gesture with
  // command 0.
  EXPECT_EQ(two.MouseAct, (std::vector<TMouseActionType>{{text::J("↑↓"), 7}, {"", 0}}));

  // An empty list stays empty through a save, rather than coming back as the built-in one.
  Settings none = LoadFrom("[Ev_Action]\r\nMouseActMax=0\r\n");
  Save(none);
  // The default of -1 makes sure a missing key would fail here.
  EXPECT_EQ(ParsedIni().ReadInteger("Ev_Action", "MouseActMax", -1), 0);
  // The saved count is 0 rather than absent, so reloading gives an empty list and not the built-in
  // one.
  EXPECT_TRUE(LoadFresh().MouseAct.empty());
}

TEST(MouseActTest, ParsesAndFormatsBindings) {
  struct Case {
    std::string stored;
    int command;
    std::string gesture;
  };
  // The first three bytes are the number field and the rest is the gesture. "1x2" reads as 1
  // because parsing stops at the x, "abc" reads as 0, and " 12" and "-05" read as 12 and -5.
  const Case reads[] = {
      {"007" + text::J("↑↓"), 7, text::J("↑↓")}, {"029" + text::J("←"), 29, text::J("←")}, {"7", 7, ""}, {"", 0, ""},
      {"1x2" + text::J("→"), 1, text::J("→")},  // cut at the first invalid character
      {"abc" + text::J("↓"), 0, text::J("↓")},  // nothing left: 0
      {"-05" + text::J("↓"), -5, text::J("↓")},  {" 12" + text::J("↓"), 12, text::J("↓")},
  };
  for (const Case& c : reads) {
    TMouseActionType action = ParseMouseAct(c.stored);
    EXPECT_EQ(action.Command, c.command) << c.stored;
    EXPECT_EQ(action.Gesture, c.gesture) << c.stored;
  }
  // Writing pads the command to three digits and keeps only the last three of a longer number:
  // 1234 gives "234" and -5 gives "-05". The gesture follows.
  const Case writes[] = {
      {"007" + text::J("←"), 7, text::J("←")},
      {"000", 0, ""},
      {"029" + text::J("→↓"), 29, text::J("→↓")},
      {"234" + text::J("↑"), 1234, text::J("↑")},  // only the last three digits are kept
      {"-05", -5, ""},
  };
  for (const Case& c : writes) EXPECT_EQ(FormatMouseAct({c.gesture, c.command}), c.stored) << c.command;
}

TEST_F(SettingsStoreTest, FtpFolderNeverStartsWithASlash) {
  // The leading slash is dropped on load.
  Settings settings = LoadFrom("[Ev_FTP]\r\nFTPFolderName=/feeds\r\n");
  EXPECT_EQ(settings.FTPFolderName, "feeds");
  Save(settings);
  EXPECT_EQ(ParsedIni().ReadString("Ev_FTP", "FTPFolderName", ""), "feeds");

  settings.FTPFolderName = "/typed/in/dialog";
  Save(settings);
  // A slash set in memory is dropped on save, in the record as well as in the file.
  EXPECT_EQ(settings.FTPFolderName, "typed/in/dialog");
  EXPECT_EQ(ParsedIni().ReadString("Ev_FTP", "FTPFolderName", ""), "typed/in/dialog");
}

TEST_F(SettingsStoreTest, CredentialsAreScrambledOnDisk) {
  Settings settings = LoadFresh();
  settings.ProxySetting = {"a", ""};
  Save(settings);
  // The pair is stored as user, a NUL separator and the password, then scrambled. Here that is the
  // two bytes "a" and NUL.
  EXPECT_EQ(ParsedIni().ReadString("Ev_Main", "ProxySetting", ""), ScrambleText(std::string("a\0", 2)));

  settings.ProxySetting = {"", ""};
  Save(settings);
  // An all-empty proxy pair is written as an empty value, unlike the FTP pair, which stays a
  // scrambled separator.
  EXPECT_EQ(ParsedIni().ReadString("Ev_Main", "ProxySetting", "x"), "");

  // The proxy pair is plain in memory; the FTP and Bloglines pairs stay as stored and are
  // read where they are used.
  settings.ProxySetting = {text::J("プロキシ利用者"), "proxy-secret"};
  // These two are already in stored form, and Save writes them as they are.
  settings.FTPUserName = StoreCredential({"ftpuser", "ftp-secret"});
  settings.BloglinesUser = StoreCredential({"me@example.com", "blog-secret"});
  Save(settings);
  const std::string bytes = ReadIni();
  // Scans the raw file bytes for each password and for the FTP user name.
  for (const char* secret : {"proxy-secret", "ftp-secret", "blog-secret", "ftpuser"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " is in the file in plain";
  }
  Settings reloaded = LoadFresh();
  EXPECT_EQ(reloaded.ProxySetting, (Credential{text::J("プロキシ利用者"), "proxy-secret"}));
  // The stored form survives a save and a load byte for byte.
  EXPECT_EQ(reloaded.FTPUserName, settings.FTPUserName);
  EXPECT_EQ(ReadCredential(reloaded.FTPUserName), (Credential{"ftpuser", "ftp-secret"}));
  EXPECT_EQ(ReadCredential(reloaded.BloglinesUser), (Credential{"me@example.com", "blog-secret"}));
}

TEST_F(SettingsStoreTest, PinnedViewKeepsItsStoredSortState) {
  // ViewSetSave=1 pins the list view's sort state at the file's values.
  Settings settings = LoadFrom("[Sz_ViewMode]\r\nViewSetSave=1\r\nSortNum=2\r\nDateMode=3\r\n");
  ASSERT_EQ(settings.SortNum, 2);
  settings.SortNum = 5;
  settings.DateMode = 7;
  settings.EvwSortNum = 1;  // the view mode's state is not pinned
  Save(settings);
  IniFile saved = ParsedIni();
  // The pinned keys keep the file's values, not the changed record's.
  EXPECT_EQ(saved.ReadInteger("Sz_ViewMode", "SortNum", 0), 2);
  EXPECT_EQ(saved.ReadInteger("Sz_ViewMode", "DateMode", 0), 3);
  EXPECT_EQ(saved.ReadInteger("Sz_ViewMode", "EvwSortNum", 0), 1);
  EXPECT_FALSE(saved.ValueExists("Sz_ViewMode", "SortUpDown")) << "a pinned key is not written at all";
}

TEST_F(SettingsStoreTest, ViewStateCommands) {
  Settings settings = LoadFresh();
  settings.EvwSortNum = 4;
  settings.EvwMidokuOnly = 0;
  // "現在の状態を保存" in view mode stores the state once and pins it.
  ASSERT_TRUE(SaveCurrentViewState(Path(), settings, state_, true));
  EXPECT_TRUE(settings.ExtViewSetSave);
  EXPECT_FALSE(settings.ViewSetSave);
  settings.EvwSortNum = 2;
  // While the state is pinned, this save leaves the stored 4.
  ASSERT_TRUE(SaveSettings(Path(), settings, state_));
  Settings restarted = LoadFresh();
  EXPECT_EQ(restarted.EvwSortNum, 4);
  EXPECT_EQ(restarted.EvwMidokuOnly, 0);
  EXPECT_TRUE(restarted.ExtViewSetSave);

  // "ソート/フィルタは自動" stores the state at every save again.
  SetViewStateAutomatic(settings, true);
  EXPECT_FALSE(settings.ExtViewSetSave);
  ASSERT_TRUE(SaveSettings(Path(), settings, state_));
  EXPECT_EQ(LoadFresh().EvwSortNum, 2);
}

TEST_F(SettingsStoreTest, CommandLineViewModeIsNeitherReadNorWritten) {
  // The file holds 2, while the record starts with kView set as if it came from the command line.
  WriteIni("[Sz_ViewMode]\r\nFormViewMode=2\r\n");
  Settings settings = DefaultSettings(kTestNow);
  settings.FormViewMode = ViewMode::kView;  // "-s" on the command line
  SettingsState state;
  state.ViewModeFromCommandLine = true;
  ASSERT_TRUE(LoadSettings(Path(), settings, state));
  // When the state marks the view mode as coming from the command line, loading leaves
  // FormViewMode alone.
  EXPECT_EQ(settings.FormViewMode, ViewMode::kView);
  ASSERT_TRUE(SaveSettings(Path(), settings, state));
  // Saving also keeps the file's 2 instead of writing kView.
  EXPECT_EQ(ParsedIni().ReadInteger("Sz_ViewMode", "FormViewMode", 0), 2);
}

TEST_F(SettingsStoreTest, UnknownKeysAndSectionsSurviveASave) {
  WriteIni("[Ev_Extension]\r\nProgramTitle=" + text::J("ぷろばー") +
           "\r\n"
           "[Ev_Main]\r\nFutureKey=kept as it is \r\nitemmax=70\r\n"
           "[Ev_Action]\r\nMouseActMax=1\r\nMouseAct1=001" +
           text::J("→") +
           "\r\n"
           "[Sz_ToolBar_Browser]\r\nRev=2000\r\nDockRow=2\r\n"
           "[Sz_RssMainForm]\r\nszLeft=10\r\n"
           "[MyNotes]\r\nWhatever=" +
           text::J("日本語") + "\r\n");
  Settings settings = LoadFresh();
  EXPECT_EQ(settings.ItemMax, 70);
  settings.ItemMax = 80;
  Save(settings);

  IniFile saved = ParsedIni();
  EXPECT_EQ(saved.ReadString("Ev_Extension", "ProgramTitle", ""), text::J("ぷろばー"));
  // Unknown keys keep their raw value, trailing space included.
  EXPECT_EQ(saved.ReadString("Ev_Main", "FutureKey", ""), "kept as it is ");
  EXPECT_EQ(saved.ReadInteger("Ev_Main", "ItemMax", 0), 80);
  EXPECT_EQ(saved.ReadString("Sz_ToolBar_Browser", "DockRow", ""), "2");
  EXPECT_EQ(saved.ReadString("Sz_RssMainForm", "szLeft", ""), "10");
  EXPECT_EQ(saved.ReadString("MyNotes", "Whatever", ""), text::J("日本語"));
  EXPECT_EQ(saved.ReadString("Ev_Action", "MouseAct1", ""), "001" + text::J("→"));
  // The sections keep their places, rewritten list sections too; new ones follow them.
  std::vector<std::string> names = saved.SectionNames();
  // Ev_Secure is not in the file, so the save adds it after the existing sections.
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
            (std::vector<std::string>{"Ev_Extension", "Ev_Main", "Ev_Action", "Sz_ToolBar_Browser", "Sz_RssMainForm",
                                      "MyNotes", "Ev_Secure"}));
  // Saving again changes nothing.
  const std::string bytes = ReadIni();
  // A second save of the same record must give identical bytes.
  Save(settings);
  EXPECT_EQ(ReadIni(), bytes);
  // The key written again replaced the old one rather than adding a second.
  size_t itemMaxKeys = 0;
  // Sections()[1] is Ev_Main, by the order checked above. Counting both spellings shows the old
  // itemmax entry was replaced.
  for (const auto& entry : saved.Sections()[1].Entries) itemMaxKeys += entry.Key == "ItemMax" || entry.Key == "itemmax";
  EXPECT_EQ(itemMaxKeys, 1u);
}

TEST(RefreshTimeTest, IsDecimalTextWithAPoint) {
  // Covers a long fraction, a negative, a tiny and a large value. Each must come back exactly from
  // Format and then Parse, so the text keeps enough digits.
  for (double value : {0.0, 45678.5, 45678.123456789012, -1.25, 1e-9, 2958465.99999}) {
    std::string stored = FormatRefreshTime(value);
    EXPECT_EQ(stored.find(','), std::string::npos) << stored;
    EXPECT_EQ(ParseRefreshTime(stored), value) << stored;
  }
  EXPECT_EQ(FormatRefreshTime(45678.5), "45678.5");
  struct Case {
    const char* stored;
    std::optional<double> value;
  };
  // A comma is accepted in place of the point, as are surrounding spaces and exponents. Empty
  // text, trailing junk, nan, inf and 1e999 (which overflows a double) are refused.
  const Case cases[] = {
      {"45678.5", 45678.5},  {"45678,5", 45678.5},  {" 12.25 ", 12.25},      {"1e3", 1000.0},
      {"45678", 45678.0},    {"", std::nullopt},    {"abc", std::nullopt},   {"12.5x", std::nullopt},
      {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRefreshTime(c.stored), c.value) << c.stored;
}

TEST_F(SettingsStoreTest, RefreshTimeThatDoesNotParseKeepsTheValue) {
  EXPECT_EQ(LoadFrom("[Ev_Main]\r\nRefreshTime=45678.25\r\n").RefreshTime, 45678.25);
  // An unparsable value leaves the default of 0.0 in place.
  EXPECT_EQ(LoadFrom("[Ev_Main]\r\nRefreshTime=yesterday\r\n").RefreshTime, 0.0);
}

TEST(DosPackedDateTimeTest, PacksLocalTime) {
  // Year 44 since 1980, May, 17th, 13:45, 30 / 2 seconds.
  EXPECT_EQ(DosPackedDateTime(2024, 5, 17, 13, 45, 30),
            (44 << 25) | (5 << 21) | (17 << 16) | (13 << 11) | (45 << 5) | 15);
  // Years before 1980 become year field 0, which leaves only the month 1 and day 1 bits.
  EXPECT_EQ(DosPackedDateTime(1970, 1, 1, 0, 0, 0), (1 << 21) | (1 << 16)) << "before 1980 counts as 1980";
  // The year field here is 70, and 70 << 25 sets bit 31, so the packed int is negative.
  EXPECT_LT(DosPackedDateTime(2050, 1, 1, 0, 0, 0), 0) << "the top bit is the sign in the file";
}

}  // namespace
}  // namespace settings
