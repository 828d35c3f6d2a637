// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/startup/Startup.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace app {
namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// One colour depth, paired with whether start-up should continue at that depth.
struct ColourCase {
  int bitsPerPixel;
  bool goesOn;
};

class ColourDepth : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourDepth, EndsBelowSixteenBitColour) {
  testsupport::ScriptedDialogs dialogs;
  // CheckColourDepth returns whether start-up goes on. When it stops, it shows exactly one
  // information message. When it goes on, it shows nothing.
  EXPECT_EQ(CheckColourDepth(GetParam().bitsPerPixel, dialogs), GetParam().goesOn);
  if (GetParam().goesOn) {
    EXPECT_TRUE(dialogs.shown.empty());
  } else {
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "message");
    EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
    // The expected text is compared exactly, including its "\r\n" line break.
    EXPECT_EQ(dialogs.shown[0].text,
              "コントロールパネルの[画面]の[設定]タブで画面色を\r\nHigh Color(16ビット)以上に設定してください。");
  }
}

// The cases straddle the boundary: 8 bits stops and 15 bits already goes on. The name generator
// turns each depth into a test name such as "16Bits".
INSTANTIATE_TEST_SUITE_P(Depths, ColourDepth,
                         testing::Values(ColourCase{1, false}, ColourCase{4, false}, ColourCase{8, false},
                                         ColourCase{15, true}, ColourCase{16, true}, ColourCase{32, true}),
                         [](const testing::TestParamInfo<ColourCase>& info) {
                           return std::to_string(info.param.bitsPerPixel) + "Bits";
                         });

// Day 0 is 1899-12-30, and only whole days count. 1704196800 s / 86400 = 19724.5 days since
// 1970-01-01. The noon fraction is dropped, and 19724 + 25569 = 45293.
TEST(LocalDateSerial, CountsDaysFromTheEndOf1899) {
  const char* saved = std::getenv("TZ");
  // The value is copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // EXPECT_EQ does not end the test when it fails, so the TZ restore below still runs after a
  // failure.
  EXPECT_EQ(LocalDateSerial(1704196800), 45293.0);  // 2024-01-02 12:00 UTC
  EXPECT_EQ(LocalDateSerial(0), 25569.0);           // 1970-01-01
  // An absent TZ is unset again rather than set to an empty value, because the two can give
  // different local times.
  if (saved) {
    ::setenv("TZ", savedValue.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

// A program folder and an application data folder in a temporary folder, and a start-up
// that records its callbacks.
class StartupTest : public testing::Test {
 protected:
  // Now and LockRetryMs are fixed, so every run is deterministic. AppDataFolder lies under the
  // temporary root.
  StartupInputs Inputs(std::vector<std::string> arguments) {
    StartupInputs inputs;
    inputs.ProgramFolder = program;
    inputs.Arguments = std::move(arguments);
    inputs.AppDataFolder = root / "share";
    inputs.Now = 1704196800;
    inputs.LockRetryMs = 2000;
    return inputs;
  }

  // The first callback counts window creations. The second counts requests to come forward and
  // records each message. Both capture by reference, so they must not outlive the counters they
  // update.
  Startup::Callbacks Recording(int& ready, int& forward) {
    return {[&ready] { ++ready; },
            [this, &forward](const std::string& message) {
              ++forward;
              messages.push_back(message);
            }};
  }

  testsupport::TempDir root;
  // The trailing '/' lets later code build paths by plain concatenation, as in program +
  // "plover.ini".
  std::string program = root / "plover/";
  std::vector<std::string> messages;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  int ready = 0;
  int comeForward = 0;
};

TEST_F(StartupTest, WithoutLocationFileTheDataLivesInTheProgramFolder) {
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  // With no location file, the data folder is the program folder itself, and the built-in files
  // are written there on the first run.
  EXPECT_EQ(startup.Run(Inputs({"-l", "-b"})), StartupOutcome::kGoOn);

  const StartupState& state = startup.State();
  EXPECT_EQ(state.ProgramFolder, program);
  EXPECT_EQ(state.DataFolder, program);
  EXPECT_EQ(state.IniFileName, program + "plover.ini");
  EXPECT_EQ(state.ViewMode, settings::ViewMode::kList);
  EXPECT_FALSE(state.StartedAtLogon);
  EXPECT_FALSE(state.InstallAdminMode);
  EXPECT_TRUE(state.IsVistaOrLater);
  EXPECT_EQ(state.Settings.ProgramTitle, "Plover");
  EXPECT_TRUE(FileExists(program + "system/default.opml"));
  EXPECT_TRUE(FileExists(program + "system/keyboard.html"));
  EXPECT_TRUE(FileExists(program + "plover.txt"));
  EXPECT_TRUE(dialogs.shown.empty());

  // Run only posts the window creation. RunPending runs it once, and advancing a minute shows that
  // no timer creates it again.
  EXPECT_EQ(ready, 0) << "the window is made from the loop, after start-up returns";
  loop.RunPending();
  EXPECT_EQ(ready, 1);
  loop.Advance(60000);
  EXPECT_EQ(ready, 1);
}

TEST_F(StartupTest, NoInstallTakesTheLastLineWithThePlaceholderReplaced) {
  // Only the file's last line is used, with the placeholder replaced by AppDataFolder:
  // "[appdata]/Plover" becomes ".../share/Plover/".
  WriteFile(program + "plover.drv", "[appdata]/Plover\r\n");
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({"/noinstall"})), StartupOutcome::kGoOn);
  EXPECT_EQ(startup.State().DataFolder, root / "share/Plover/");
  EXPECT_TRUE(FileExists(root / "share/Plover/system/xml.png"));
  EXPECT_TRUE(FileExists(root / "share/Plover/plover.ini"));
  // The text file still goes to the program folder, not to the data folder.
  EXPECT_TRUE(FileExists(program + "plover.txt"));
  EXPECT_FALSE(startup.State().InstallAdminMode);
}

TEST_F(StartupTest, NoInstallAdminMovesOldDataFirst) {
  // The first line is ignored, and the placeholder also matches in upper case.
  WriteFile(program + "plover.drv", "/unused\r\n[APPDATA]/Plover\r\n");
  WriteFile(program + "plover.dat", "channels");
  WriteFile(program + "plover.ini", "[Ev_Extension]\r\nProgramTitle=Old Plover\r\n");
  // One queued "yes" for each of the two questions. The count check below makes sure no third
  // question was asked.
  dialogs.Answer(true);
  dialogs.Answer(true);
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({"/NOINSTALLADMIN"})), StartupOutcome::kGoOn);

  const std::string data = root / "share/Plover/";
  EXPECT_EQ(startup.State().DataFolder, data);
  EXPECT_TRUE(startup.State().InstallAdminMode);
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(ReadFile(data + "plover.dat"), "channels");
  EXPECT_FALSE(FileExists(program + "plover.dat"));
  // The moved settings file is the one read, and the built-in one did not replace it.
  EXPECT_EQ(startup.State().Settings.ProgramTitle, "Old Plover");
}

TEST_F(StartupTest, UpdateRewritesTheBuiltInFilesButKeepsTheSettings) {
  WriteFile(program + "system/xml.png", "changed");
  WriteFile(program + "plover.ini", "[Ev_Main]\r\nPausetime=5\r\n");
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({"/update"})), StartupOutcome::kGoOn);
  // The changed built-in file is rewritten, while the existing settings file keeps its exact bytes
  // and its value is read.
  EXPECT_NE(ReadFile(program + "system/xml.png"), "changed");
  EXPECT_EQ(ReadFile(program + "plover.ini"), "[Ev_Main]\r\nPausetime=5\r\n");
  EXPECT_EQ(startup.State().Settings.Pausetime, 5);
}

TEST_F(StartupTest, LogonStartWaitsPausetimeSecondsBeforeTheWindow) {
  WriteFile(program + "plover.ini", "[Ev_Main]\r\nPausetime=20\r\n");
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({"/startup"})), StartupOutcome::kGoOn);
  EXPECT_TRUE(startup.State().StartedAtLogon);

  // Pausetime=20 becomes a 20000 ms one-shot wait: nothing happens at 19999 ms, and the window
  // comes exactly at 20000 ms.
  loop.Advance(19999);
  EXPECT_EQ(ready, 0);
  loop.Advance(1);
  EXPECT_EQ(ready, 1);
  loop.Advance(60000);
  EXPECT_EQ(ready, 1);
  // Once the window has come, no timer is left running.
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
}

TEST_F(StartupTest, TheWindowNeverComesWhenTheProgramIsToldToEndDuringThePause) {
  WriteFile(program + "plover.ini", "[Ev_Main]\r\nPausetime=20\r\n");
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({"/startup"})), StartupOutcome::kGoOn);
  loop.Advance(10000);
  // Terminate during the pause cancels the pending timer, so the window never comes.
  startup.Terminate();
  EXPECT_TRUE(startup.Terminated());
  loop.Advance(60000);
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(loop.ActiveTimerCount(), 0u);
}

TEST_F(StartupTest, NoPauseWithoutLogonStartOrWithPausetimeZero) {
  // Two cases: a normal start with a pause set, and a log-on start with a zero pause. Neither
  // should wait.
  for (const auto& [arguments, ini] :
       {std::pair<std::vector<std::string>, std::string>{{}, "Pausetime=20"}, {{"/startup"}, "Pausetime=0"}}) {
    // The settings file is rewritten on each pass, because the loop and dialogs are shared between
    // the passes.
    WriteFile(program + "plover.ini", "[Ev_Main]\r\n" + ini + "\r\n");
    int calls = 0;
    int forward = 0;
    Startup startup(loop, dialogs, Recording(calls, forward));
    EXPECT_EQ(startup.Run(Inputs(arguments)), StartupOutcome::kGoOn);
    loop.RunPending();
    EXPECT_EQ(calls, 1) << ini;
  }
}

TEST_F(StartupTest, ASecondStartAsksTheFirstToComeForwardAndEnds) {
  Startup first(loop, dialogs, Recording(ready, comeForward));
  ASSERT_EQ(first.Run(Inputs({})), StartupOutcome::kGoOn);

  int secondReady = 0;
  int secondForward = 0;
  Startup second(loop, dialogs, Recording(secondReady, secondForward));
  // The second start finds the first running, returns at once and never creates its own window.
  EXPECT_EQ(second.Run(Inputs({"-s"})), StartupOutcome::kAnotherCopyRuns);

  loop.RunPending();
  EXPECT_EQ(comeForward, 1);
  // A start without an address forwards an empty message.
  EXPECT_EQ(messages, std::vector<std::string>{""});
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(secondReady, 0);
  EXPECT_EQ(secondForward, 0);
}

TEST_F(StartupTest, ASecondStartHandsItsFeedAddressToTheFirst) {
  Startup first(loop, dialogs, Recording(ready, comeForward));
  ASSERT_EQ(first.Run(Inputs({})), StartupOutcome::kGoOn);
  int secondReady = 0;
  int secondForward = 0;
  Startup second(loop, dialogs, Recording(secondReady, secondForward));
  // The address's path would read as "/update" and "/startup" were it taken for switches.
  EXPECT_EQ(second.Run(Inputs({"feed://example.jp/update/startup.rss"})), StartupOutcome::kAnotherCopyRuns);
  EXPECT_FALSE(second.State().Switches.Update);
  EXPECT_FALSE(second.State().StartedAtLogon);
  loop.RunPending();
  EXPECT_EQ(comeForward, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(HandOffOfRequest(messages[0]), (HandOff{"http://example.jp/update/startup.rss", false}));
}

TEST_F(StartupTest, AnInstalledProgramKeepsItsDataInTheAppDataFolder) {
  // Reassigned before Inputs runs, so ProgramFolder takes the new value. This folder layout counts
  // as an installed program.
  program = root / "usr/bin/";
  Startup startup(loop, dialogs, Recording(ready, comeForward));
  EXPECT_EQ(startup.Run(Inputs({})), StartupOutcome::kGoOn);
  EXPECT_EQ(startup.State().DataFolder, root / "share/Plover/");
  EXPECT_TRUE(FileExists(root / "share/Plover/system/default.opml"));
  // Nothing goes into the system's folder of programs, and nothing failed.
  EXPECT_FALSE(FileExists(program + "plover.ini"));
  EXPECT_FALSE(FileExists(program + "plover.txt"));
  // Zero beeps shows that no write into the program folder was tried and failed.
  EXPECT_EQ(dialogs.beeps, 0);
}

}  // namespace
}  // namespace app
