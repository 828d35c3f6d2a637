// SPDX-License-Identifier: MIT
// The settings dialog's controller over a scripted view: opening, OK and Cancel, what OK
// asks the window and the program to apply and in which order, the questions, the data
// compaction, the buttons and the log-on start entry.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "app/settings/SettingsDialog.h"
#include "formats/html/HtmlExceptionList.h"
#include "settings/Credentials.h"
#include "store/TSiteList.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

// The index goes through at(), which throws std::out_of_range for an index past the end of the
// form values.
ControlValue& Value(SettingsFormValues& values, std::string_view name) {
  return values.at(*ControlIndex(name));
}

// The dialog as the user works it: `script` runs while it is shown and decides the
// outcome, as the view's OK button would, through the controller.
class ScriptedView : public SettingsDialogView {
 public:
  using Script = std::function<bool(SettingsDialog& dialog, SettingsFormValues& values)>;
  // `internetOptions` keeps what the view was told about its engine button.
  ScriptedView(SettingsDialog& dialog, Script script, std::optional<bool>& internetOptions)
      : dialog_(dialog), script_(std::move(script)), internetOptions_(internetOptions) {}

  // Keeps its own copy of what the controller filled in. The script edits this copy, and Values
  // returns it.
  void SetValues(const SettingsFormValues& values) override { values_ = values; }
  // Writes through to the optional owned by RecordingApply, so the last view created decides what
  // the test sees.
  void SetInternetOptionsAvailable(bool available) override { internetOptions_ = available; }
  // The view's result is the script's: true closes as OK, false as Cancel. The script gets the
  // controller and the live values, so it can call OkClicked or the buttons just as the real
  // view's handlers would.
  bool ShowModal() override { return script_(dialog_, values_); }
  SettingsFormValues Values() const override { return values_; }

 private:
  // The dialog and the optional are held by reference, so both must outlive the view.
  SettingsDialog& dialog_;
  Script script_;
  std::optional<bool>& internetOptions_;
  SettingsFormValues values_;
};

// Stands in for the window and for the program at once, so that one log records every
// operation the dialog asks of either, in order.
class RecordingApply : public SettingsWindow, public SettingsApply {
 public:
  void EndLabelEdit() override { log.push_back("EndLabelEdit"); }
  // The on/off state is part of the log entry, which tells the opening's switch-off from the
  // closing's switch-on.
  void SetPeriodicTimer(bool enable) override { log.push_back(enable ? "PeriodicTimer(on)" : "PeriodicTimer(off)"); }
  void StopReadTimer() override { log.push_back("StopReadTimer"); }
  void NoteActivity() override { log.push_back("NoteActivity"); }
  // Each opening logs and creates a fresh ScriptedView that runs the current `script`. A test can
  // therefore replace the script between runs.
  std::unique_ptr<SettingsDialogView> CreateSettingsView(SettingsDialog& dialog) override {
    log.push_back("CreateSettingsView");
    return std::make_unique<ScriptedView>(dialog, script, internetOptions);
  }
  // Answers whether the active view shows a page. When this is false, the view is expected to be
  // told that the engine button is unavailable.
  bool ActiveViewShowsPage() const override { return pageShown; }
  // Encodes both flags in the entry: list for ListStartLayout::kApply, bold for
  // TreeBoldRefresh::kRefresh, and - otherwise. ApplySettings(-,bold) therefore means only the
  // bold refresh was asked for.
  void ApplySettings(ListStartLayout listLayout, TreeBoldRefresh refreshBold) override {
    log.push_back(std::string("ApplySettings(") + (listLayout == ListStartLayout::kApply ? "list" : "-") + "," +
                  (refreshBold == TreeBoldRefresh::kRefresh ? "bold" : "-") + ")");
  }
  // onSave runs at the moment of saving, so a test can capture the Settings exactly as they stood
  // when the save was asked for.
  void SaveAllSettings() override {
    log.push_back("SaveAllSettings");
    if (onSave) onSave();
  }
  void CloseSessions() override { log.push_back("CloseSessions"); }
  store::TTreeNodeExt* SelectedNode() const override { return selected; }
  void ShowNode(store::TTreeNodeExt*) override { log.push_back("ShowNode"); }
  void RepaintList() override { log.push_back("RepaintList"); }
  void ShowSyncButtons() override { log.push_back("ShowSyncButtons"); }
  void StopSearchCount() override { log.push_back("StopSearchCount"); }
  void RestartSearchCount() override { log.push_back("RestartSearchCount"); }
  void ApplyInternetOptions() override { log.push_back("ApplyInternetOptions"); }

  std::vector<std::string> log;
  // By default the view cancels at once.
  ScriptedView::Script script = [](SettingsDialog&, SettingsFormValues&) { return false; };
  std::optional<bool> internetOptions;  // what the last view was told
  store::TTreeNodeExt* selected = nullptr;
  bool pageShown = true;
  // Optional hook run inside SaveAllSettings; empty means nothing extra happens.
  std::function<void()> onSave;
};

using Log = std::vector<std::string>;

// Logged before every shown dialog: label editing ends, the periodic timer is switched off, the
// read timer stops, and only then is the view created.
const Log kOpening = {"EndLabelEdit", "PeriodicTimer(off)", "StopReadTimer", "CreateSettingsView"};
// Logged after the view closes. The locked case logs neither this nor the opening beyond
// EndLabelEdit.
const Log kClosing = {"NoteActivity", "PeriodicTimer(on)"};

// Joins the parts in order, so an expected log reads as the opening, what OK did, and the closing.
Log Joined(std::initializer_list<Log> parts) {
  Log joined;
  for (const Log& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

class SettingsDialogTest : public testing::Test {
 protected:
  // store is built from settings, which is declared before it, so settings already exists when
  // store takes it.
  SettingsDialogTest() : store(settings) {
    // The log-on start entry lives in a folder of the test.
    environment = [this](std::string_view name) -> std::optional<std::string> {
      if (name == "XDG_CONFIG_HOME") return config.Path();
      auto found = variables.find(std::string(name));
      return found != variables.end() ? std::optional<std::string>(found->second) : std::nullopt;
    };
    state.SettingsLoaded = true;
  }

  // Builds a fresh StartupEntry and services for each run and returns what Mn_EnvClick gives.
  // `apply` is passed twice, as the window and as the program, so requests of both kinds share one
  // log.
  bool Run() {
    StartupEntry startup(environment, "/opt/plover/plover", settings.ProgramTitle);
    SettingsDialogServices services{settings,   state, store, dialogs,  lock,       exceptions,
                                    dir.Path(), apply, apply, &startup, environment};
    return SettingsDialog(services).Mn_EnvClick();
  }

  // Runs the dialog with `change` made to the controls and OK pressed.
  bool RunWithChange(const std::function<void(SettingsFormValues&)>& change) {
    // The change is copied into the script, so a temporary lambda may be passed in. OkClicked's
    // answer becomes the view's result.
    apply.script = [change](SettingsDialog& dialog, SettingsFormValues& values) {
      change(values);
      return dialog.OkClicked(values);
    };
    return Run();
  }

  // The log-on start entry counts as registered when its desktop file exists under the test's
  // config folder.
  bool Registered() { return testsupport::FileExists(config / "autostart/plover.desktop"); }

  settings::Settings settings;
  settings::SettingsState state;
  store::ChannelStore store;
  testsupport::ScriptedDialogs dialogs;
  testsupport::ManualUiLock lock;
  formats::HtmlExceptionList exceptions;
  testsupport::TempDir dir;
  testsupport::TempDir config;
  RecordingApply apply;
  std::map<std::string, std::string> variables;
  Environment environment;
};

// With the update lock held, only label editing ends. No timer is touched and no view is created.
TEST_F(SettingsDialogTest, NothingOpensWhileAnUpdateRunHoldsTheWindow) {
  lock.locked = true;
  EXPECT_FALSE(Run());
  EXPECT_EQ(apply.log, Log{"EndLabelEdit"});
}

// Cancel after edits leaves everything as it was: the settings, the store's modified flag, the
// exception list and its file. No message is shown.
TEST_F(SettingsDialogTest, CancelChangesNothing) {
  const settings::Settings before = settings;
  apply.script = [](SettingsDialog&, SettingsFormValues& values) {
    Value(values, "CB_TreeBold").checked = false;
    Value(values, "CB_ItemMax").text = "5";
    Value(values, "Memo_Except").text = "changed/";
    return false;
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(settings, before);
  EXPECT_FALSE(store.DataModified());
  EXPECT_FALSE(testsupport::FileExists(formats::HtmlExceptionList::FilePath(dir.Path())));
  EXPECT_EQ(exceptions.Fragments(), formats::HtmlExceptionList().Fragments());
  // The timers come back whatever the outcome; nothing is applied or saved.
  EXPECT_EQ(apply.log, Joined({kOpening, kClosing}));
  EXPECT_TRUE(dialogs.shown.empty());
}

// The view receives exactly what FillControls makes from the settings and the current fragments.
// With pageShown false, the engine button is reported unavailable.
TEST_F(SettingsDialogTest, TheControlsShowTheSettingsAndTheEngineButtonFollowsTheActiveView) {
  settings.ItemMax = 250;
  settings.ProxySetting = {"me", "pw"};
  apply.pageShown = false;
  SettingsFormValues shown;
  apply.script = [&](SettingsDialog&, SettingsFormValues& values) {
    shown = values;
    return false;
  };
  Run();
  EXPECT_EQ(shown, FillControls(settings, exceptions.Fragments()));
  EXPECT_EQ(Value(shown, "CB_ItemMax").text, "250");
  EXPECT_EQ(apply.internetOptions, false);
}

// One OK run: the change made to the form, the operations expected between opening and closing,
// and the information message expected, if any.
struct OkCase {
  const char* name;
  std::function<void(SettingsFormValues&)> change;
  Log applied;  // between the opening and the closing operations
  const char* message = nullptr;
};

// The OK sequence when nothing special is triggered: apply, save, repaint the list, show the sync
// buttons, and restart the search count.
const Log kPlainOk = {"ApplySettings(-,-)", "SaveAllSettings", "RepaintList", "ShowSyncButtons", "RestartSearchCount"};

// Replaces every matching entry in place, so the order of the sequence is unchanged.
Log OkWith(const char* replaced, const char* by) {
  Log log = kPlainOk;
  for (std::string& entry : log) {
    if (entry == replaced) entry = by;
  }
  return log;
}

// The sessions are closed right after the save, at position 2 of the plain sequence.
Log OkWithSessionsClosed() {
  Log log = kPlainOk;
  log.insert(log.begin() + 2, "CloseSessions");
  return log;
}

class SettingsOkTest : public SettingsDialogTest, public testing::WithParamInterface<OkCase> {};

TEST_P(SettingsOkTest, AChangedSettingIsAppliedInTheDialogsOrder) {
  const OkCase& c = GetParam();
  EXPECT_TRUE(RunWithChange(c.change));
  EXPECT_EQ(apply.log, Joined({kOpening, c.applied, kClosing}));
  if (c.message != nullptr) {
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kInformation);
  } else {
    EXPECT_TRUE(dialogs.shown.empty());
  }
  // Every OK marks the store data as modified, even when nothing was changed.
  EXPECT_TRUE(store.DataModified());
}

// CB_TreeBold and CB_SearchThread both ask for the bold refresh. The connection method and each
// proxy field close the sessions, while the HTTP timeout does not. A new list font size brings one
// information message; a tree font size brings none.
INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsOkTest,
    testing::Values(
        OkCase{"Nothing", [](SettingsFormValues&) {}, kPlainOk},
        OkCase{"ItemMax", [](SettingsFormValues& v) { Value(v, "CB_ItemMax").text = "50"; }, kPlainOk},
        OkCase{"TreeBold", [](SettingsFormValues& v) { Value(v, "CB_TreeBold").checked = false; },
               OkWith("ApplySettings(-,-)", "ApplySettings(-,bold)")},
        OkCase{"SearchThread", [](SettingsFormValues& v) { Value(v, "CB_SearchThread").index = 0; },
               OkWith("ApplySettings(-,-)", "ApplySettings(-,bold)")},
        OkCase{"ConnectionMethod", [](SettingsFormValues& v) { Value(v, "CB_PreConfig").index = 2; },
               OkWithSessionsClosed()},
        OkCase{"ProxyServer", [](SettingsFormValues& v) { Value(v, "ED_ServerName").text = "proxy.example"; },
               OkWithSessionsClosed()},
        OkCase{"ProxyPort", [](SettingsFormValues& v) { Value(v, "CB_PortNumber").text = "3128"; },
               OkWithSessionsClosed()},
        OkCase{"ProxyUser", [](SettingsFormValues& v) { Value(v, "ED_UserName").text = "me"; }, OkWithSessionsClosed()},
        OkCase{"ProxyPassword", [](SettingsFormValues& v) { Value(v, "ED_Password").text = "pw"; },
               OkWithSessionsClosed()},
        OkCase{"HttpTimeoutKeepsTheSessions", [](SettingsFormValues& v) { Value(v, "ED_HTTPTimeout").text = "5"; },
               kPlainOk},
        OkCase{"ListFontSize", [](SettingsFormValues& v) { Value(v, "CB_ListFontSize").text = "12"; }, kPlainOk,
               "ヘッドラインリストのフォントサイズは次回起動時に反映されます。"},
        OkCase{"TreeFontSizeSaysNothing", [](SettingsFormValues& v) { Value(v, "CB_TreeFontSize").text = "12"; },
               kPlainOk}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// The selected node is shown again, with ShowNode instead of RepaintList, for a channel when
// CB_ExtViewSeekMax changed, and for a search item in any case. With no node selected a repaint is
// enough.
TEST_F(SettingsDialogTest, TheShownNodeIsBuiltAgainForAPageSizeOrASearchItem) {
  store::TTreeNodeExt* channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                                       std::make_unique<store::TSiteList>());
  store::TTreeNodeExt* search = store.Tree().AddChild(store.Tree().RootNode(), "word", store::NodeKind::kSearch);
  const struct {
    const char* name;
    store::TTreeNodeExt* node;
    const char* seekMax;
    const char* expected;
  } cases[] = {{"channel, nothing changed", channel, "12", "RepaintList"},
               {"channel, page size", channel, "20", "ShowNode"},
               {"no node, page size", nullptr, "30", "RepaintList"},
               {"search item", search, "30", "ShowNode"}};
  // All cases share one fixture, so settings carry over. The second case changes 12 to 20. The
  // search item case stores 30, the value the previous case left, and still gets ShowNode.
  for (const auto& c : cases) {
    // The log is cleared per case so each comparison covers one run only.
    apply.log.clear();
    apply.selected = c.node;
    RunWithChange([&](SettingsFormValues& v) { Value(v, "CB_ExtViewSeekMax").text = c.seekMax; });
    EXPECT_EQ(apply.log, Joined({kOpening, OkWith("RepaintList", c.expected), kClosing})) << c.name;
  }
}

// onSave takes a snapshot at the save, which shows that every field was written back before
// SaveAllSettings was called.
TEST_F(SettingsDialogTest, OkWritesEveryValueBackBeforeTheSave) {
  settings::Settings saved;
  apply.onSave = [&] { saved = settings; };
  // Both flags are set beforehand so the test can see OK clear them.
  state.SettingsFileDamaged = true;
  settings.ItemLimitsHeld = true;
  RunWithChange([](SettingsFormValues& v) {
    Value(v, "CB_ItemMax").text = "30";
    Value(v, "CB_KidokuTime").checked = false;
    Value(v, "CB_LinkOpen").index = 0;
    Value(v, "ED_FTPUserName").text = "ftp";
    Value(v, "ED_FTPPassword").text = "secret";
    // An emptied CB_Ext is saved as syn, as the comparison below shows.
    Value(v, "CB_Ext").text = "";
  });
  EXPECT_EQ(saved.ItemMax, 30);
  EXPECT_EQ(saved.KidokuTime, -1);
  EXPECT_EQ(settings::ReadCredential(saved.FTPUserName), (settings::Credential{"ftp", "secret"}));
  EXPECT_EQ(saved.FTPSyncExt, "syn");
  // The user has seen every value: a settings file found damaged may now be replaced, and
  // the items are pruned by the limits again.
  EXPECT_FALSE(state.SettingsFileDamaged);
  EXPECT_FALSE(saved.ItemLimitsHeld);
}

// A value that the settings file cannot hold keeps the dialog open with a message that
// names its key, the rule plover-cli config follows; the settings, the exception list and
// the file stay as they were until the value is mended.
struct RefusedFieldCase {
  const char* name;
  const char* field;
  std::string text;
  const char* message;
};

class RefusedFieldTest : public SettingsDialogTest, public ::testing::WithParamInterface<RefusedFieldCase> {};

// The script tries OK once and, when refused, counts the refusal and cancels. The test expects one
// warning, unchanged settings, no exception file, and only the opening and closing in the log.
TEST_P(RefusedFieldTest, KeepsTheDialogOpenAndWritesNothing) {
  const RefusedFieldCase& c = GetParam();
  const settings::Settings before = settings;
  int refusals = 0;
  apply.script = [&](SettingsDialog& dialog, SettingsFormValues& values) {
    // The memo is changed too, showing that a refusal also holds back the exception list.
    Value(values, "Memo_Except").text = "changed/";
    Value(values, c.field).text = text::J(c.text);
    if (dialog.OkClicked(values)) return true;
    ++refusals;
    return false;  // the user gives up and cancels
  };
  EXPECT_FALSE(Run());
  EXPECT_EQ(refusals, 1);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, c.message);
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kWarning);
  EXPECT_EQ(settings, before);
  EXPECT_FALSE(testsupport::FileExists(formats::HtmlExceptionList::FilePath(dir.Path())));
  EXPECT_EQ(apply.log, Joined({kOpening, kClosing}));
}

// Tab, escape, DEL, a 0x01 byte and a newline are refused, each with a message naming the key. A
// user name of 127 bytes exceeds the 126-byte total for user and password together.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedFieldTest,
    ::testing::Values(
        RefusedFieldCase{"HomePage", "ED_HomePage", "http://a/\x01", "HomePage には制御文字を含めることはできません。"},
        RefusedFieldCase{"Browser", "ED_ViewSet", "ブラウザ\t", "ViewName には制御文字を含めることはできません。"},
        RefusedFieldCase{"ScrapFolder", "ED_ScrapMhtFolder", "a\nb",
                         "ScrapMhtFolder には改行を含めることはできません。"},
        RefusedFieldCase{"Extension", "CB_Ext", "s\x1byn", "FTPSyncExt には制御文字を含めることはできません。"},
        RefusedFieldCase{"ProxyPassword", "ED_Password", "pass\x7f",
                         "ProxySetting のユーザー名とパスワードには制御文字を含めることはできません。"},
        RefusedFieldCase{"FtpAccount", "ED_FTPUserName", std::string(127, 'u'),
                         "FTPUserName のユーザー名とパスワードは合わせて 126 バイト (全角文字は2バイト) "
                         "までにしてください。"},
        RefusedFieldCase{"BloglinesAccount", "ED_BloglinesUserName", std::string(127, 'u'),
                         "BloglinesUser のユーザー名とパスワードは合わせて 126 バイト (全角文字は2バイト) "
                         "までにしてください。"}),
    [](const ::testing::TestParamInfo<RefusedFieldCase>& info) { return std::string(info.param.name); });

// An account exactly at the limit is accepted. No message is shown, and ReadCredential returns the
// same user and an empty password.
TEST_F(SettingsDialogTest, AnAccountAsLongAsTheFileHoldsIsStoredWhole) {
  std::string user;
  for (int i = 0; i < 21; ++i) user += text::J("ポ表ソ");  // 126 bytes with the separator's room left
  RunWithChange([&user](SettingsFormValues& v) {
    // With the box checked, OK has no read-delay question to ask.
    Value(v, "CB_KidokuTime").checked = true;
    Value(v, "ED_FTPUserName").text = user;
    Value(v, "ED_FTPPassword").text = "";
  });
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(settings::ReadCredential(settings.FTPUserName), (settings::Credential{user, ""}));
}

// With CB_KidokuTime unchecked and CB_LinkOpen at 2, OK asks a yes/cancel confirmation. Cancel
// returns false to the script with every edit kept, and Yes lets OK through.
TEST_F(SettingsDialogTest, TheReadDelayOffWithAutomaticOpeningAsksFirst) {
  const char* question =
      "「リスト項目を既読にするまでの時間」を[使用しない] 「リンクページを自動的に開く条件」を[使用する]\r\n"
      "この組み合わせを使用する場合はリンクページが自動的に開かれた段階で必ず既読扱いになりますのでご注意ください\r\n"
      "\r\n"
      "再設定する場合は[キャンセル]を選択してください";
  int attempts = 0;
  apply.script = [&](SettingsDialog& dialog, SettingsFormValues& values) {
    Value(values, "CB_KidokuTime").checked = false;
    Value(values, "CB_LinkOpen").index = 2;
    // Cancel keeps the dialog open with every edit; the second OK is answered Yes.
    while (!dialog.OkClicked(values)) ++attempts;
    return true;
  };
  // Answers are used in the order queued: the first question gets Cancel (false), the second Yes.
  dialogs.Answer(false);
  dialogs.Answer(true);
  EXPECT_TRUE(Run());
  EXPECT_EQ(attempts, 1);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, question);
  EXPECT_EQ(dialogs.shown[0].kind, "yescancel");
  EXPECT_EQ(dialogs.shown[0].type, platform::MessageType::kConfirmation);
  EXPECT_EQ(settings.KidokuTime, -1);
  EXPECT_EQ(settings.LinkOpen, 2);

  // With the read delay on, or without automatic opening, OK asks nothing.
  SettingsDialogServices services{settings, state, store, dialogs, lock, exceptions, dir.Path(), apply, apply};
  SettingsDialog dialog(services);
  SettingsFormValues values = FillControls(settings, {});
  Value(values, "CB_KidokuTime").checked = true;
  EXPECT_TRUE(dialog.OkClicked(values));
  Value(values, "CB_KidokuTime").checked = false;
  Value(values, "CB_LinkOpen").index = 0;
  EXPECT_TRUE(dialog.OkClicked(values));
  // Still the two from the first part, so neither combination asked anything.
  EXPECT_EQ(dialogs.shown.size(), 2u);
}

// From and to are TrayMode numbers. The row also gives whether the entry existed before, the
// answer if a question is expected, and whether it exists after.
struct LogonCase {
  const char* name;
  int from, to;
  bool registeredBefore;
  std::optional<bool> answer;  // none: no question
  bool registeredAfter;
};

class LogonQuestionTest : public SettingsDialogTest, public testing::WithParamInterface<LogonCase> {};

TEST_P(LogonQuestionTest, ChangingTheTrayModeOffersTheLogonStart) {
  const LogonCase& c = GetParam();
  settings.TrayRefreshMode = static_cast<settings::TrayMode>(c.from);
  if (c.registeredBefore) {
    // The entry is registered up front through the same environment, so its file sits in the
    // test's config folder.
    StartupEntry entry(environment, "/opt/plover/plover", "Plover");
    ASSERT_TRUE(entry.StartupRegistration(StartupOperation::kRegister));
  }
  if (c.answer) dialogs.Answer(*c.answer);
  RunWithChange([&](SettingsFormValues& v) { Value(v, "CB_Tray").index = c.to; });
  EXPECT_EQ(Registered(), c.registeredAfter);
  if (!c.answer) {
    EXPECT_TRUE(dialogs.shown.empty());
    return;
  }
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "yesno");
  const std::string suffix = "\r\n(この設定は後でメニューの[機能]-[スタートアップに登録/解除]でも可能です)";
  // Modes 2 and above take the message about the mode being set; lower modes take the one about it
  // being cleared. Both end with the same suffix.
  EXPECT_EQ(
      dialogs.shown[0].text,
      (c.to >= 2
           ? "「自動更新と常駐モード」が設定されました。 ログイン時から常駐するようにスタートアップに登録しますか？"
           : "「自動更新と常駐モード」が解除されました。 スタートアップも解除しますか？") +
          suffix);
}

// Moving to 2 or above asks to register unless the entry already exists. Moving below 2 asks to
// unregister only when it exists, and an unchanged mode asks nothing. No leaves the entry as it
// was.
INSTANTIATE_TEST_SUITE_P(Modes, LogonQuestionTest,
                         testing::Values(LogonCase{"ResidentYes", 0, 2, false, true, true},
                                         LogonCase{"ResidentNo", 0, 2, false, false, false},
                                         LogonCase{"PeriodicFromResidentUnregistered", 2, 3, false, true, true},
                                         LogonCase{"PeriodicFromResidentRegistered", 2, 3, true, std::nullopt, true},
                                         LogonCase{"OffRegisteredYes", 3, 1, true, true, false},
                                         LogonCase{"OffRegisteredNo", 3, 0, true, false, true},
                                         LogonCase{"OffUnregistered", 2, 0, false, std::nullopt, false},
                                         LogonCase{"Unchanged", 0, 0, false, std::nullopt, false}),
                         [](const testing::TestParamInfo<LogonCase>& info) { return std::string(info.param.name); });

// Blank and space-only lines are dropped when the list is stored. The file gets one fragment per
// line, each ended by \r\n.
TEST_F(SettingsDialogTest, TheExceptionListIsSavedWithoutBlankLines) {
  RunWithChange(
      [](SettingsFormValues& v) { Value(v, "Memo_Except").text = "ads.example/\n   \n\nmailto:\n \x81\x40"; });
  EXPECT_EQ(exceptions.Fragments(), (std::vector<std::string>{"ads.example/", "mailto:"}));
  EXPECT_EQ(testsupport::ReadFile(formats::HtmlExceptionList::FilePath(dir.Path())), "ads.example/\r\nmailto:\r\n");
}

TEST_F(SettingsDialogTest, GesturesAreRebuiltOnlyWhenARowWasEdited) {
  // A binding of a command the program does not have stays as it is while nothing is
  // edited.
  settings.MouseAct = {{text::J("←"), 0}, {text::J("→"), 77}};
  // With no row edited, MouseAct is written back exactly as it was, including the entry with 77.
  RunWithChange([](SettingsFormValues& v) { Value(v, "CB_MouseAction").checked = true; });
  EXPECT_TRUE(settings.MouseAction);
  EXPECT_EQ(settings.MouseAct, (std::vector<settings::TMouseActionType>{{text::J("←"), 0}, {text::J("→"), 77}}));

  // Deleting the first row rebuilds the list, and the surviving entry's command comes out as 0, no
  // longer 77.
  apply.script = [](SettingsDialog& dialog, SettingsFormValues& values) {
    dialog.Gestures().SelectRow(0);
    dialog.Gestures().Delete();
    return dialog.OkClicked(values);
  };
  Run();
  EXPECT_EQ(settings.MouseAct, (std::vector<settings::TMouseActionType>{{text::J("→"), 0}}));

  // Edits of a cancelled dialog are forgotten, and the next opening starts afresh.
  apply.script = [](SettingsDialog& dialog, SettingsFormValues&) {
    dialog.Gestures().SelectRow(0);
    dialog.Gestures().Delete();
    return false;
  };
  // The cancelled deletion leaves the one remaining entry.
  Run();
  EXPECT_EQ(settings.MouseAct.size(), 1u);
}

// A channel and a kStopped node each get two items: one with every field and one with the
// description fields cleared. The modified flag is reset so that only compaction can set it.
class CompactionTest : public SettingsDialogTest {
 protected:
  CompactionTest() {
    channel = store.Tree().AddChild(store.Tree().RootNode(), "feed", store::NodeKind::kChannel,
                                    std::make_unique<store::TSiteList>());
    stopped = store.Tree().AddChild(store.Tree().RootNode(), "stopped", store::NodeKind::kStopped,
                                    std::make_unique<store::TSiteList>());
    for (store::TTreeNodeExt* node : {channel, stopped}) {
      store::TSiteRecord full;
      full.title = "full";
      full.desc = "d";
      full.de_cd = "<b>d</b>";
      full.encoded = "e";
      full.en_cd = "<p>e</p>";
      full.xmlbase = "http://x/";
      store.AddItemToChannel(*node->Data(), full);
      store::TSiteRecord content = full;
      content.title = "content only";
      content.desc.clear();
      content.de_cd.clear();
      store.AddItemToChannel(*node->Data(), content);
    }
    store.ClearModified();
  }

  const store::TSiteRecord& Item(store::TTreeNodeExt* node, size_t index) { return *node->Data()->ItemAt(index); }

  store::TTreeNodeExt* channel = nullptr;
  store::TTreeNodeExt* stopped = nullptr;
};

// Entry 0 asks first and, on Yes, clears the description and content fields of the channel's items
// and empties xmlbase while keeping the titles. The search count is stopped and restarted around
// the work. CB_SupportTag itself is not stored because the dialog is cancelled.
TEST_F(CompactionTest, DescriptionsGoWithTitlesOnlyAndActAlsoWhenTheDialogIsCancelled) {
  apply.script = [](SettingsDialog& dialog, SettingsFormValues& values) {
    Value(values, "CB_SupportTag").index = 0;
    dialog.CompactData(values);
    return false;
  };
  dialogs.Answer(true);
  Run();
  EXPECT_EQ(
      dialogs.shown.at(0).text,
      "既存データ内の使用しないタグを削除しますか？\r\n(実行すると削除したタグは元には戻せませんのでご注意ください)");
  for (size_t i = 0; i < 2; ++i) {
    const store::TSiteRecord& item = Item(channel, i);
    EXPECT_TRUE(item.desc.empty() && item.de_cd.empty() && item.encoded.empty() && item.en_cd.empty());
    EXPECT_EQ(item.xmlbase, "") << "nothing left that the base could serve";
    EXPECT_EQ(item.title, i == 0 ? "full" : "content only");
  }
  // Only channels of kind 1 are compacted.
  EXPECT_EQ(Item(stopped, 0).desc, "d");
  EXPECT_TRUE(store.DataModified());
  EXPECT_EQ(settings.SupportTags, 2) << "the choice itself waits for OK";
  EXPECT_EQ(apply.log, Joined({kOpening, {"StopSearchCount", "RestartSearchCount"}, kClosing}));
}

// Entry 1 keeps the descriptions and drops the content. xmlbase stays on an item that still has a
// description and is cleared on the item that had only content. No leaves the data and the
// modified flag alone.
TEST_F(CompactionTest, ContentGoesWithDescriptionsKeptAndTheQuestionCanRefuse) {
  SettingsDialogServices services{settings, state, store, dialogs, lock, exceptions, dir.Path(), apply, apply};
  SettingsDialog dialog(services);
  SettingsFormValues values = FillControls(settings, {});
  Value(values, "CB_SupportTag").index = 1;
  dialogs.Answer(false);
  dialog.CompactData(values);
  EXPECT_EQ(Item(channel, 0).encoded, "e");
  EXPECT_FALSE(store.DataModified());

  dialogs.Answer(true);
  dialog.CompactData(values);
  EXPECT_EQ(Item(channel, 0).desc, "d");
  EXPECT_EQ(Item(channel, 0).de_cd, "<b>d</b>");
  EXPECT_EQ(Item(channel, 0).encoded, "");
  EXPECT_EQ(Item(channel, 0).xmlbase, "http://x/");
  EXPECT_EQ(Item(channel, 1).xmlbase, "") << "the item had only content";
  EXPECT_TRUE(store.DataModified());

  // Content kept, or no entry shown: nothing to ask and nothing dropped.
  for (int index : {2, -1}) {
    Value(values, "CB_SupportTag").index = index;
    dialog.CompactData(values);
  }
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(Item(channel, 0).desc, "d");
}

struct ProxyCase {
  const char* name;
  std::map<std::string, std::string> variables;
  std::optional<ProxyAddress> expected;
};

class ProxyEnvironmentTest : public testing::TestWithParam<ProxyCase> {};

// ProxyFromEnvironment reads only through the given lookup, so each row's map is the whole
// environment.
TEST_P(ProxyEnvironmentTest, TheProxyButtonReadsTheEnvironment) {
  const ProxyCase& c = GetParam();
  const Environment environment = [&](std::string_view name) -> std::optional<std::string> {
    auto found = c.variables.find(std::string(name));
    return found != c.variables.end() ? std::optional<std::string>(found->second) : std::nullopt;
  };
  EXPECT_EQ(ProxyFromEnvironment(environment), c.expected);
}

// Lower-case http_proxy wins over HTTP_PROXY, and https_proxy alone also serves. The scheme and a
// user part up to the last @ are dropped, so me:p@ss@ gives proxy.example. The port is the leading
// digits after the colon (80x1 gives 80), or empty when there are none. A bracketed address keeps
// its brackets, and an empty variable counts as none.
INSTANTIATE_TEST_SUITE_P(
    Variables, ProxyEnvironmentTest,
    testing::Values(
        ProxyCase{"None", {}, std::nullopt}, ProxyCase{"Empty", {{"http_proxy", ""}}, std::nullopt},
        ProxyCase{"HostAndPort", {{"http_proxy", "http://proxy.example:3128/"}}, ProxyAddress{"proxy.example", "3128"}},
        ProxyCase{"NoScheme", {{"http_proxy", "proxy.example:8080"}}, ProxyAddress{"proxy.example", "8080"}},
        ProxyCase{"NoPort", {{"http_proxy", "http://proxy.example"}}, ProxyAddress{"proxy.example", ""}},
        ProxyCase{"Account", {{"http_proxy", "http://me:p@ss@proxy.example:81"}}, ProxyAddress{"proxy.example", "81"}},
        ProxyCase{"PortWithGarbage", {{"http_proxy", "proxy.example:80x1"}}, ProxyAddress{"proxy.example", "80"}},
        ProxyCase{"BracketedAddress", {{"http_proxy", "http://[::1]:3128"}}, ProxyAddress{"[::1]", "3128"}},
        ProxyCase{"UpperCaseName", {{"HTTP_PROXY", "a.example:1"}}, ProxyAddress{"a.example", "1"}},
        ProxyCase{"LowerCaseFirst",
                  {{"HTTP_PROXY", "b.example:2"}, {"http_proxy", "a.example:1"}},
                  ProxyAddress{"a.example", "1"}},
        ProxyCase{"SecureOnly", {{"https_proxy", "s.example:443"}}, ProxyAddress{"s.example", "443"}}),
    [](const testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, TheButtonsFillTheirFields) {
  SettingsDialogServices services{settings,   state, store, dialogs, lock,       exceptions,
                                  dir.Path(), apply, apply, nullptr, environment};
  SettingsDialog dialog(services);
  SettingsFormValues values = FillControls(settings, {});
  // No proxy variable is set yet, so the button fills nothing and reports false.
  EXPECT_FALSE(dialog.TakeProxyFromEnvironment(values)) << "no proxy named";
  // `variables` is read through the environment lambda at call time, so setting it after the
  // dialog was built still counts.
  variables["http_proxy"] = "http://cache.example:8000/";
  EXPECT_TRUE(dialog.TakeProxyFromEnvironment(values));
  EXPECT_EQ(Value(values, "ED_ServerName").text, "cache.example");
  EXPECT_EQ(Value(values, "CB_PortNumber").text, "8000");

  // The other browser: the chooser starts in the data folder, then in the browser's own.
  dialogs.AnswerFile("/usr/bin/ブラウザ");
  EXPECT_TRUE(dialog.ChooseBrowser(values));
  EXPECT_EQ(Value(values, "ED_ViewSet").text, text::J("/usr/bin/ブラウザ"));
  dialogs.AnswerFile(std::nullopt);
  EXPECT_FALSE(dialog.ChooseBrowser(values));
  EXPECT_EQ(Value(values, "ED_ViewSet").text, text::J("/usr/bin/ブラウザ")) << "cancelled: kept";
  dialogs.AnswerFile("/srv/スクラップ");
  EXPECT_TRUE(dialog.ChooseScrapFolder(values));
  EXPECT_EQ(Value(values, "ED_ScrapMhtFolder").text, text::J("/srv/スクラップ"));
  // One record per chooser opening, the cancelled one included: the browser chooser twice, then
  // the folder chooser.
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].text, "ブラウザの指定");
  EXPECT_EQ(dialogs.shown[2].kind, "folder");
  EXPECT_EQ(dialogs.shown[2].text, "スクラップするフォルダの指定");
}

TEST_F(SettingsDialogTest, TheEnginesOptionsActAtOnce) {
  SettingsDialogServices services{settings, state, store, dialogs, lock, exceptions, dir.Path(), apply, apply};
  SettingsDialog dialog(services);
  InternetOptions options = dialog.CurrentInternetOptions();
  // With the fixture's settings, the current options equal a default InternetOptions.
  EXPECT_EQ(options, InternetOptions{});
  // Unchanged options store nothing and ask nothing to be applied.
  dialog.ChangeInternetOptions(options);
  EXPECT_TRUE(apply.log.empty()) << "nothing changed";
  options.Cookies = CookiePolicy::kRefused;
  options.SiteImages = false;
  options.BlockPopups = false;
  // Changed options are stored at once and applied once: kRefused is stored as 2, and BlockPopups
  // lands in PopupBlock.
  dialog.ChangeInternetOptions(options);
  EXPECT_EQ(settings.CookiePolicy, 2);
  EXPECT_FALSE(settings.SiteImages);
  EXPECT_FALSE(settings.PopupBlock) << "the pop-up switch of the 情報バー page";
  EXPECT_EQ(apply.log, Log{"ApplyInternetOptions"});
  // A stored CacheMode out of range reads back as kDisk.
  settings.CacheMode = 9;
  EXPECT_EQ(dialog.CurrentInternetOptions().Cache, CacheMode::kDisk) << "a stored number out of range";
}

}  // namespace
}  // namespace app
