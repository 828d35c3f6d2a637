// SPDX-License-Identifier: MIT
// plover-cli config: the settings shown and changed as the settings dialog does.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/InstanceLock.h"
#include "settings/Credentials.h"
#include "settings/SettingRules.h"
#include "settings/Settings.h"
#include "support/ManualEventLoop.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs the program named by PLOVER_CLI with the given arguments and returns its exit status,
// standard output and standard error.
testsupport::ProgramRun RunCli(const std::vector<std::string>& arguments) {
  return testsupport::RunProgram(PLOVER_CLI, arguments);
}

// Splits on '\n', so a trailing newline adds no empty line and a '\r' stays on its line; empty
// text gives no lines, and a caller's at(0) then throws, which fails the test.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A settings file with a toolbar section of the window's and a value of the user's.
const std::string kIni =
    "[Ev_Main]\r\nItemMax=150\r\nSearchDesc=0\r\n\r\n[Sz_ToolBar_Button]\r\nRev=2000\r\nDockRow=1\r\n\r\n";

class ConfigCommandTest : public ::testing::Test {
 protected:
  // kIni is written with CRLF endings before each test, and refusals compare the whole file to it
  // byte for byte, so any rewrite at all fails them.
  void SetUp() override { WriteFile(Ini(), kIni); }
  std::string Data() const { return dir.Path(); }
  std::string Ini() const { return dir / "plover.ini"; }
  // {"get", "ItemMax"} runs "config get ItemMax --data <folder>"; the words are taken by value, so
  // the caller's list is unchanged.
  testsupport::ProgramRun Config(std::vector<std::string> words) {
    words.insert(words.begin(), "config");
    words.push_back("--data");
    words.push_back(Data());
    return RunCli(words);
  }

  testsupport::TempDir dir;
};

// Each line must hold four tab-separated fields: section, key, value and default.
// "Ev_Main\tItemMax\t150\t100" goes into the set as "Ev_Main\tItemMax", its 150 coming from kIni
// and 100 being the default.
TEST_F(ConfigCommandTest, ListShowsEveryKeyWithSectionValueAndDefault) {
  const testsupport::ProgramRun run = Config({"list"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  std::set<std::string> listed;
  for (const std::string& line : lines) {
    const size_t tabs = static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
    EXPECT_EQ(tabs, 3u) << line;
    listed.insert(line.substr(0, line.find('\t', line.find('\t') + 1)));
  }
  // A key the file lacks, such as ThemeName, is still listed, with its default as its value.
  for (const settings::SettingKey& key : settings::SettingKeys(settings::Settings{})) {
    EXPECT_EQ(listed.count(key.Section + "\t" + key.Key), 1u) << key.Key;
  }
  EXPECT_EQ(lines.front(), "Ev_Extension\tProgramTitle\tPlover\tPlover");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ev_Main\tItemMax\t150\t100"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sz_ViewMode\tThemeName\tDefault\tDefault"), lines.end());
  // Reading takes no lock and leaves the file as it was.
  EXPECT_EQ(ReadFile(Ini()), kIni);
}

// The lower-case key resolves to Ev_Main.SearchDesc, and the confirmation names section and key as
// the rules spell them.
TEST_F(ConfigCommandTest, SetStoresTheValueAndKeepsTheRestOfTheFile) {
  const testsupport::ProgramRun set = Config({"set", "searchdesc", "1"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "設定しました: Ev_Main.SearchDesc=1\n");
  const std::string ini = ReadFile(Ini());
  // CRLF on both sides checks that the value fills its line and that the line keeps its CRLF
  // endings; the next searches check that the other lines survive, the toolbar lines still in
  // their order.
  EXPECT_NE(ini.find("\r\nSearchDesc=1\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\r\nItemMax=150\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Sz_ToolBar_Button]\r\nRev=2000\r\nDockRow=1\r\n"), std::string::npos) << ini;

  const testsupport::ProgramRun get = Config({"get", "Ev_Main.SearchDesc"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "1\n");
  // Non-ASCII text survives set and get; the file is searched for the text::J form of the line.
  const testsupport::ProgramRun text = Config({"set", "HomePage", "https://例え.jp/"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(Config({"get", "homepage"}).out, "https://例え.jp/\n");
  EXPECT_NE(ReadFile(Ini()).find(text::J("HomePage=https://例え.jp/")), std::string::npos);
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> words;
  // 2 marks a command that names no known key, lacks a value or names an unknown action; 1 marks a
  // known key whose value or operation its rules refuse.
  int status;
  const char* error;  // the first line of the standard error
};

class ConfigRefusalTest : public ConfigCommandTest, public ::testing::WithParamInterface<RefusedCase> {};

// Whatever the reason, a refusal prints nothing on standard output and leaves the file byte for
// byte as kIni.
TEST_P(ConfigRefusalTest, WritesNothingAndSaysWhy) {
  const RefusedCase& c = GetParam();
  const testsupport::ProgramRun run = Config(c.words);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(Lines(run.err).at(0), c.error);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(Ini()), kIni);
}

// ItemMax is only in Ev_Main, so Ev_Secure.ItemMax is not found rather than falling back to the
// bare key; DateMode takes only 0, 1, 3 and 7, so 2 is refused though it lies between them; "-5"
// for DateMax reaches the range check as a value.
const RefusedCase kRefusals[] = {
    {"UnknownKey", {"set", "NoSuchKey", "1"}, 2, "設定のキーがありません: NoSuchKey"},
    {"KeyOfAnotherSection", {"get", "Ev_Secure.ItemMax"}, 2, "設定のキーがありません: Ev_Secure.ItemMax"},
    {"NumberOutOfRange", {"set", "ItemMax", "70000"}, 1, "ItemMax には 0 から 65000 までの整数を指定してください。"},
    {"NotAFlag", {"set", "SearchDesc", "yes"}, 1, "SearchDesc には 1 か 0 を指定してください。"},
    {"NotAChoice", {"set", "DateMode", "2"}, 1, "DateMode には次のいずれかの数を指定してください: 0, 1, 3, 7"},
    {"CredentialAsText",
     {"set", "ProxySetting", "bob"},
     1,
     "ProxySetting はユーザー名とパスワードの組です。config set-credential で設定してください。"},
    {"HistoryEntry", {"set", "Keyword1", "x"}, 1, "Keyword1 はウィンドウが管理する一覧の項目のため、変更できません。"},
    {"NoValue", {"set", "ItemMax"}, 2, "キーと値を指定してください。"},
    {"UnknownAction", {"remove", "ItemMax"}, 2, "不明な操作です: remove"},
    {"CredentialOfAnotherKey",
     {"set-credential", "HomePage"},
     1,
     "HomePage はユーザー名とパスワードの設定ではありません。"},
    // A control character would make the file look damaged to every later command.
    {"ControlByteInText", {"set", "HomePage", "a\x01b"}, 1, "HomePage には制御文字を含めることはできません。"},
    {"TabInText", {"set", "ViewName", "ブラウザ\t2"}, 1, "ViewName には制御文字を含めることはできません。"},
    {"EscapeInText",
     {"set", "Ev_Main.ScrapMhtFolder", "\x1b[31m"},
     1,
     "ScrapMhtFolder には制御文字を含めることはできません。"},
    {"DeleteInText", {"set", "HomePage", "a\x7f"}, 1, "HomePage には制御文字を含めることはできません。"},
    {"LineBreakInText", {"set", "HomePage", "a\rb"}, 1, "HomePage には改行を含めることはできません。"},
    // A negative number is the value, not an option, and is checked as a value.
    {"NegativeNumberOutOfRange",
     {"set", "DateMax", "-5"},
     1,
     "DateMax には 0 から 65000 までの整数を指定してください。"},
};

// Each case's name becomes its test name, so the names must stay unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The name and password come as two lines of standard input, the first ending in CRLF; the stored
// value still equals StoreCredential of "alice" and "s3cret", so the '\r' is not kept.
TEST_F(ConfigCommandTest, CredentialsAreReadFromTheInputAndNeverPrinted) {
  const testsupport::ProgramRun run = testsupport::RunProgramWithInput(
      PLOVER_CLI, {"config", "set-credential", "ftpusername", "--data", Data()}, "alice\r\ns3cret\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "設定しました: Ev_FTP.FTPUserName\n");
  EXPECT_EQ(run.err, "");
  const std::string stored = "FTPUserName=" + settings::StoreCredential({"alice", "s3cret"}) + "\r\n";
  EXPECT_NE(ReadFile(Ini()).find(stored), std::string::npos) << ReadFile(Ini());

  // Both get and list show the user name with a marker that a password is set, never the password
  // or its stored form.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"get", "FTPUserName"}, std::vector<std::string>{"list"}}) {
    const testsupport::ProgramRun shown = Config(words);
    EXPECT_EQ(shown.out.find("s3cret"), std::string::npos);
    EXPECT_EQ(shown.out.find(settings::StoreCredential({"alice", "s3cret"})), std::string::npos);
    EXPECT_NE(shown.out.find("alice (パスワードあり)"), std::string::npos) << shown.out;
  }
  // The proxy pair emptied is stored as no value at all.
  const testsupport::ProgramRun cleared = testsupport::RunProgramWithInput(
      PLOVER_CLI, {"config", "set-credential", "ProxySetting", "--data", Data()}, "\n\n");
  ASSERT_EQ(cleared.status, 0) << cleared.err;
  // ProxySetting is absent from kIni; the two empty lines make it appear with an empty value.
  EXPECT_NE(ReadFile(Ini()).find("\r\nProxySetting=\r\n"), std::string::npos);
  // No input at all changes nothing.
  const std::string before = ReadFile(Ini());
  const testsupport::ProgramRun empty = Config({"set-credential", "BloglinesUser"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(ReadFile(Ini()), before);
}

TEST_F(ConfigCommandTest, ANegativeNumberIsAValue) {
  const testsupport::ProgramRun off = Config({"set", "KidokuTime", "-1"});
  ASSERT_EQ(off.status, 0) << off.err;
  EXPECT_EQ(off.out, "設定しました: Ev_Main.KidokuTime=-1\n");
  EXPECT_EQ(Config({"get", "KidokuTime"}).out, "-1\n");
  // Written after "--" as before, it is the same value.
  ASSERT_EQ(Config({"set", "--", "KidokuTime", "5"}).status, 0);
  // Setting 5 first and then -1 here shows the second form took effect, since get then prints -1,
  // not 5.
  ASSERT_EQ(Config({"set", "KidokuTime", "--", "-1"}).status, 0);
  EXPECT_EQ(Config({"get", "KidokuTime"}).out, "-1\n");
  // A word that only starts like one is still an option.
  const testsupport::ProgramRun option = Config({"set", "KidokuTime", "-x"});
  // A dash followed by something other than a number is read as an option, so this exits with 2.
  EXPECT_EQ(option.status, 2);
  EXPECT_EQ(Lines(option.err).at(0), "不明なオプションです: -x");
}

// A pair whose stored form would lose part of it, or that holds a control character, is
// refused with the key named, and the file keeps the pair it had.
struct CredentialCase {
  const char* name;
  std::string user;
  std::string password;
  bool stored;
};

class CredentialInputTest : public ConfigCommandTest, public ::testing::WithParamInterface<CredentialCase> {};

// A refused pair exits 1 with nothing on standard output and the file unchanged; an accepted one
// must decode from the file to the same name and password.
TEST_P(CredentialInputTest, IsStoredWholeOrRefused) {
  const CredentialCase& c = GetParam();
  const std::string before = ReadFile(Ini());
  const testsupport::ProgramRun run = testsupport::RunProgramWithInput(
      PLOVER_CLI, {"config", "set-credential", "FTPUserName", "--data", Data()}, c.user + "\n" + c.password + "\n");
  if (!c.stored) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // rfind from position 0 matches only at the start, so this is a prefix check on the error's
    // first line.
    EXPECT_EQ(Lines(run.err).at(0).rfind("FTPUserName のユーザー名とパスワード", 0), 0u) << run.err;
    EXPECT_EQ(ReadFile(Ini()), before);
    return;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string ini = ReadFile(Ini());
  const std::string key = "FTPUserName=";
  const size_t at = ini.find(key);
  ASSERT_NE(at, std::string::npos) << ini;
  // With the key at offset 100 and the next CRLF at 130, the value starts at 112 and is 18 bytes
  // long.
  const std::string value = ini.substr(at + key.size(), ini.find("\r\n", at) - at - key.size());
  EXPECT_EQ(settings::ReadCredential(value), (settings::Credential{text::J(c.user), text::J(c.password)}));
}

// A 27-byte password with the 100-byte name makes 128 bytes, one past what the stored form holds,
// so it is refused, as is a 200-byte name with no password.
INSTANTIATE_TEST_SUITE_P(
    Cases, CredentialInputTest,
    ::testing::Values(CredentialCase{"Short", "alice", "s3cret", true},
                      // Name, separator and password: 127 bytes, all that the stored form holds.
                      CredentialCase{"AsLongAsTheStoredFormHolds", std::string(100, 'u'), std::string(26, 'p'), true},
                      CredentialCase{"OneByteTooLong", std::string(100, 'u'), std::string(27, 'p'), false},
                      CredentialCase{"LongUserNameAlone", std::string(200, 'u'), "", false},
                      // 63 double-byte characters are 126 bytes; one more is too many.
                      CredentialCase{"JapaneseUserName",
                                     [] {
                                       // 21 repeats of three characters give the 63 characters;
                                       // with the separator and an empty password that makes the
                                       // 127 bytes the stored form holds.
                                       std::string name;
                                       for (int i = 0; i < 21; ++i) name += "ポ表ソ";
                                       return name;
                                     }(),
                                     "", true},
                      CredentialCase{"JapaneseTooLong",
                                     [] {
                                       // With the one-byte password "x" as well, the total is 128.
                                       std::string name;
                                       for (int i = 0; i < 21; ++i) name += "ポ表ソ";
                                       return name;
                                     }(),
                                     "x", false},
                      CredentialCase{"ControlByteInPassword", "alice", "s3\x01cret", false},
                      CredentialCase{"TabInUserName", "al\tice", "s3cret", false}),
    [](const ::testing::TestParamInfo<CredentialCase>& info) { return std::string(info.param.name); });

// A lock held on the data folder stands for another running copy: set is refused and the file
// untouched, while get still returns the stored 150.
TEST_F(ConfigCommandTest, ChangesWaitWhileAnotherCopyHoldsTheFolder) {
  testsupport::ManualEventLoop loop;
  {
    platform::InstanceLock lock(loop, [](const std::string&) {});
    ASSERT_EQ(lock.Acquire(Data(), 0), platform::InstanceLock::Result::kAcquired);
    const testsupport::ProgramRun refused = Config({"set", "ItemMax", "10"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(Lines(refused.err).at(0), "データフォルダは Plover か別の plover-cli が使用中です。");
    EXPECT_EQ(ReadFile(Ini()), kIni);
    const testsupport::ProgramRun read = Config({"get", "ItemMax"});
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.out, "150\n");
  }
  // The lock is gone at the end of the block; the loop's pending tasks run before the set that is
  // expected to succeed.
  loop.RunPending();
  EXPECT_EQ(Config({"set", "ItemMax", "10"}).status, 0);
  EXPECT_EQ(Config({"get", "ItemMax"}).out, "10\n");
}

TEST_F(ConfigCommandTest, ADamagedSettingsFileIsNotWrittenOver) {
  // The section header lacks its closing bracket; the message may be anywhere in standard error,
  // and the file must stay as it was.
  const std::string damaged = "[Ev_Main\r\nItemMax=5\r\n";
  WriteFile(Ini(), damaged);
  const testsupport::ProgramRun run = Config({"set", "ItemMax", "10"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("設定ファイル plover.ini が壊れているため、変更できません。"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(Ini()), damaged);
}

}  // namespace
