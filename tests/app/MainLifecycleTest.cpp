// SPDX-License-Identifier: MIT
// The main window's lifecycle without a window: the order of the start, the save moments,
// closing in each resident mode, log-on starts and the save lock after a failed start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup/MainLifecycle.h"
#include "settings/SettingsStore.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace app {
namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A window that records what it is asked to do, in one log with the hooks.
class RecordingView : public MainWindowView {
 public:
  explicit RecordingView(std::vector<std::string>& log) : log_(log) {}
  void SetTitle(const std::string& title) override { log_.push_back("title " + title); }
  void ApplyStoredLayout() override { log_.push_back("layout"); }
  void ShowWindow() override { log_.push_back("show"); }
  void HideWindow() override { log_.push_back("hide"); }
  void MinimiseToTray() override {
    minimised = true;
    log_.push_back("minimise");
  }
  void ShowTrayIcon(bool shown) override { log_.push_back(shown ? "tray on" : "tray off"); }
  void StopTrayAnimation() override {}
  void SelectRootNode() override { log_.push_back("select root"); }
  void StopViewTimers() override {}
  void CloseAllTabs() override { log_.push_back("close tabs"); }
  void EndApplication() override { log_.push_back("end"); }

  bool minimised = false;

 private:
  std::vector<std::string>& log_;
};

class MainLifecycleTest : public testing::Test {
 protected:
  // Starts the program on the test's data folder, which holds a saved plover.dat:
  // session, window, hooks, FormCreate.
  void Start(int trayRefreshMode, bool atLogon = false) {
    // Start writes a saved data file only when the folder has none, so a test that wrote its own
    // file keeps it, and a second Start in the same fixture (the loop over modes) reuses the first
    // one. The earlier session marks its store modified so that Save(false) writes the file, then
    // closes so that the main session opens it afresh.
    if (!FileExists(dir / "plover.dat")) {
      DataSession earlier(dir.Path(), loop, dialogs);
      earlier.Open(DataAccess::kReadWrite);
      earlier.Store().SetModified();
      earlier.Save(false);
      earlier.Close();
    }
    // The settings file is rewritten on every Start with only the tray refresh mode. In these
    // tests, modes 0 and 1 close without residence, 2 keeps the program resident, and 3 is ended
    // from the tray menu.
    WriteFile(dir / "plover.ini", "[Ev_Main]\r\nTrayRefreshMode=" + std::to_string(trayRefreshMode) + "\r\n");
    session = std::make_unique<DataSession>(dir.Path(), loop, dialogs);
    // These fields are set before MainLifecycle is built; a test may already have set other
    // fields, such as ViewMode.
    startup.StartedAtLogon = atLogon;
    startup.DataFolder = dir.Path() + "/";
    // FormCreate runs at once. On a normal start the data is loaded later, by the start timer on
    // the manual loop, so a test must advance the loop to see it.
    lifecycle = std::make_unique<MainLifecycle>(loop, *session, startup, view, Hooks());
    lifecycle->FormCreate();
  }

  LifecycleHooks Hooks() {
    // The returned hook only logs its name. The name is captured as a pointer, so it must outlive
    // the hook, as the string literals passed below do.
    const auto record = [this](const char* name) { return [this, name] { log.push_back(name); }; };
    LifecycleHooks hooks;
    // Throwing here is how a test makes the first show of the window fail.
    hooks.RestoreTabs = [this] {
      log.push_back("restore tabs");
      if (failRestoringTabs) throw std::runtime_error("tabs");
    };
    hooks.OfferDefaultList = record("offer default list");
    // The answer decides whether a logon start ends at once or waits for UpdateRunEnded.
    hooks.StartupUpdateDecision = [this] {
      log.push_back("update decision");
      return startsRun;
    };
    hooks.SaveAllSettings = record("save settings");
    hooks.SaveTabs = record("save tabs");
    hooks.ApplyLeaveRule = record("leave rule");
    // This reads the flag that MinimiseToTray sets, so a close after minimising counts as a close
    // while minimised.
    hooks.Minimised = [this] { return view.minimised; };
    return hooks;
  }

  // A change to the channel data, so that the next save writes plover.dat.
  void ChangeData() {
    // A group added under the root, with the store marked modified, makes the next save write the
    // data file, and with it the one backup that the tests count.
    session->Tree().AddChild(session->Tree().RootNode(), "group", store::NodeKind::kGroup);
    session->Store().SetModified();
  }

  bool Logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  // Position returns log.size() for an entry that is absent, so an order check means something
  // only after a Logged check on the same entry.
  size_t Position(const std::string& entry) const {
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  }
  // This counts the files in the data folder whose names start with "feed"; the tests read each of
  // them as a backup made by a save.
  size_t BackupCount() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("feed")) ++count;
    }
    return count;
  }

  // Members are destroyed in reverse order, so lifecycle and session go before the loop, the
  // dialogs and the folder they use. The log is declared before the view that refers to it.
  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  StartupState startup;
  std::vector<std::string> log;
  RecordingView view{log};
  std::unique_ptr<DataSession> session;
  std::unique_ptr<MainLifecycle> lifecycle;
  bool failRestoringTabs = false;
  bool startsRun = false;  // whether the start-up decision starts an update run
};

// "-s" starts this run in view mode; saving the settings keeps the mode stored before.
TEST_F(MainLifecycleTest, ADisplayModeSwitchChoosesTheModeOfThisRunOnly) {
  // The switch is set before Start so that it is already in startup when MainLifecycle is built.
  startup.ViewMode = settings::ViewMode::kView;
  Start(2);
  EXPECT_EQ(session->Settings().FormViewMode, settings::ViewMode::kView);
  ASSERT_TRUE(settings::SaveSettings(session->IniFileName(), session->Settings(), session->SettingsState()));
  // The saved file has no FormViewMode but keeps TrayRefreshMode=2, so the switch applied to this
  // run alone.
  EXPECT_EQ(ReadFile(dir / "plover.ini").find("FormViewMode"), std::string::npos);
  EXPECT_NE(ReadFile(dir / "plover.ini").find("TrayRefreshMode=2"), std::string::npos);
}

TEST_F(MainLifecycleTest, AStartShowsTheWindowThenLoadsAndDecidesOnTheUpdate) {
  Start(2);
  EXPECT_TRUE(lifecycle->SettingsReady());
  EXPECT_TRUE(lifecycle->StartupRunning());
  EXPECT_FALSE(lifecycle->DataLoaded());  // the data comes with the start-up timer
  // After FormCreate alone, the window is titled, laid out and its tabs restored before it is
  // shown.
  EXPECT_EQ(log, (std::vector<std::string>{"title Plover", "layout", "restore tabs", "show"}));

  // Only the tail after the four FormCreate entries is compared. The file saved by Start holds an
  // empty tree, which counts as one node.
  loop.Advance(MainLifecycle::kStartTimerMs);
  EXPECT_TRUE(lifecycle->DataLoaded());
  EXPECT_TRUE(lifecycle->TreeReady());
  EXPECT_FALSE(lifecycle->StartupRunning());
  EXPECT_TRUE(session->Journal().IsOpen());
  EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.end()),
            (std::vector<std::string>{"select root", "tray on", "update decision"}));
  EXPECT_EQ(lifecycle->InitialNodeCount(), 1u);
}

TEST_F(MainLifecycleTest, AnEmptyTreeWithTheBuiltInListIsOfferedIt) {
  // The built-in list file, together with an empty tree, makes the start offer the list before it
  // selects the root.
  WriteFile(dir / "system/default.opml", "<opml/>");
  Start(0);
  // Advancing one millisecond is enough here to run the work of the start timer, as in the tests
  // below.
  loop.Advance(1);
  EXPECT_TRUE(Logged("offer default list"));
  EXPECT_LT(Position("offer default list"), Position("select root"));
}

TEST_F(MainLifecycleTest, ClosingInTheResidentModesHidesFirstAndEndsOnTheSecondClose) {
  Start(2);
  loop.Advance(1);
  ChangeData();
  // The log is cleared so that only the entries of the close are compared.
  log.clear();

  lifecycle->FormCloseQuery();
  EXPECT_TRUE(lifecycle->HideInsteadOfClose());
  EXPECT_FALSE(lifecycle->FormClose());  // only gone into the notification area
  EXPECT_EQ(log, (std::vector<std::string>{"minimise", "save settings", "save tabs"}));
  EXPECT_EQ(BackupCount(), 1u);  // the close saves with a backup
  EXPECT_FALSE(session->Store().DataModified());

  log.clear();
  lifecycle->FormCloseQuery();  // a close while minimised
  EXPECT_TRUE(lifecycle->FormClose());
  EXPECT_EQ(log.front(), "leave rule");
  EXPECT_EQ(log.back(), "end");
  EXPECT_TRUE(lifecycle->ShuttingDown());
  // After a clean end the journal file is gone.
  EXPECT_FALSE(FileExists(dir / "system/recovery.dat"));  // a clean end
}

TEST_F(MainLifecycleTest, ClosingWithoutResidenceHidesTheWindowBeforeSaving) {
  // The same fixture runs both modes. The second Start replaces the session and the lifecycle and
  // rewrites the settings file, and clearing the log keeps the runs apart. The window is hidden
  // before anything is saved.
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    log.clear();
    Start(mode);
    loop.Advance(1);
    log.clear();
    lifecycle->FormCloseQuery();
    EXPECT_TRUE(lifecycle->FormClose());
    EXPECT_EQ(log, (std::vector<std::string>{"leave rule", "hide", "save settings", "save tabs", "tray off",
                                             "close tabs", "end"}));
  }
}

TEST_F(MainLifecycleTest, TheTrayMenusEndSavesWithABackupAndEnds) {
  Start(3);
  loop.Advance(1);
  ChangeData();
  log.clear();
  // Ending from the tray menu follows the same sequence as a close without residence, including
  // the saving backup.
  lifecycle->Mn_TrayEndClick();
  EXPECT_EQ(log, (std::vector<std::string>{"leave rule", "hide", "save settings", "save tabs", "tray off", "close tabs",
                                           "end"}));
  EXPECT_EQ(BackupCount(), 1u);
  // FormDestroy after the end adds no second "end".
  lifecycle->FormDestroy();  // the window's destruction ends nothing twice
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 1);
}

TEST_F(MainLifecycleTest, AQuietLogonStartLoadsSavesAndEndsWithoutAWindow) {
  // On a quiet logon start the data is loaded inside FormCreate and the settings are never made
  // ready. The data change is still saved, with a backup, before the end.
  Start(1, true);
  EXPECT_TRUE(lifecycle->DataLoaded());  // loaded while the window is created
  EXPECT_FALSE(lifecycle->SettingsReady());
  ChangeData();
  loop.Advance(1);
  EXPECT_FALSE(Logged("show"));
  EXPECT_FALSE(Logged("tray on"));
  EXPECT_FALSE(Logged("save settings"));  // this path does not run the save routine
  EXPECT_TRUE(Logged("update decision"));
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(BackupCount(), 1u);
}

TEST_F(MainLifecycleTest, AQuietLogonStartEndsOnlyAfterTheRunItStarted) {
  // With an update run started, the end waits for UpdateRunEnded. The change made in between is
  // still caught by the final save.
  startsRun = true;
  Start(0, true);
  loop.Advance(1);
  EXPECT_FALSE(Logged("end"));  // the run is still fetching
  ChangeData();
  lifecycle->UpdateRunEnded();
  EXPECT_EQ(log.back(), "end");
  EXPECT_EQ(BackupCount(), 1u);
  EXPECT_FALSE(session->Store().DataModified());
}

TEST_F(MainLifecycleTest, AResidentLogonStartGoesStraightIntoTheNotificationArea) {
  // In resident mode a logon start minimises instead of showing the window, and the program keeps
  // running.
  Start(2, true);
  loop.Advance(1);
  EXPECT_FALSE(Logged("show"));
  EXPECT_TRUE(Logged("minimise"));
  EXPECT_TRUE(Logged("tray on"));
  EXPECT_FALSE(Logged("end"));
}

TEST_F(MainLifecycleTest, AFailedFirstShowLeavesEveryFileAlone) {
  WriteFile(dir / "plover.dat", "stored data");
  // Failing to restore the tabs during the first show shows one dialog and sets the guard's
  // XmlParserMissing flag. From then on a close skips both save hooks and leaves the data file and
  // the settings file unchanged.
  failRestoringTabs = true;
  Start(0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "プログラムの初期化中にエラーが発生しました。(Show)\r\n"
            "データは保存されませんので速やかにプログラムを終了してください。");
  EXPECT_TRUE(session->Guard().XmlParserMissing());
  const std::string ini = ReadFile(dir / "plover.ini");
  ChangeData();
  lifecycle->FormCloseQuery();
  EXPECT_TRUE(lifecycle->FormClose());
  EXPECT_FALSE(Logged("save settings"));
  EXPECT_FALSE(Logged("save tabs"));
  EXPECT_EQ(ReadFile(dir / "plover.dat"), "stored data");
  EXPECT_EQ(ReadFile(dir / "plover.ini"), ini);
}

}  // namespace
}  // namespace app
