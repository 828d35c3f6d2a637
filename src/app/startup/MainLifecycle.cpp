// SPDX-License-Identifier: MIT
#include "app/startup/MainLifecycle.h"

#include <exception>

#include "platform/Files.h"
#include "store/ChannelTree.h"
#include "text/Literal.h"

namespace app {
namespace {

// `which` is "(Create)" or "(Show)". It follows the first sentence, and CRLF separates the lines
// of the message box.
std::string InitialisationError(const char* which) {
  return text::J("プログラムの初期化中にエラーが発生しました。") + which + "\r\n" +
         text::J("データは保存されませんので速やかにプログラムを終了してください。");
}

std::string UpdateQuestion() {
  return text::J("アップデートを行った場合に検索エンジンリストや翻訳が追加/修正/整理されている場合があります。") +
         "\r\n" + text::J("(検索精度や技術的な問題により削除されている場合もありますのでご了承下さい)") + "\r\n" +
         text::J("最新の情報を読み込みますか？");
}

std::string InstallAdminNotice() {
  return text::J("インストール直後は Windows Vista の管理者権限で動作しています。") + "\r\n" +
         text::J("この権限ではドラッグ＆ドロップなどの操作ができませんので") + "\r\n" +
         text::J("Plover を再起動させることをお勧めいたします。");
}

}  // namespace

MainLifecycle::MainLifecycle(platform::EventLoop& loop, DataSession& session, const StartupState& startup,
                             MainWindowView& view, LifecycleHooks hooks)
    : session_(session),
      startup_(startup),
      view_(view),
      hooks_(std::move(hooks)),
      startTimer_(loop, kStartTimerMs, platform::TimerKind::kOnce, [this] { Timer_StartTimer(); }) {}

void MainLifecycle::Call(const std::function<void()>& hook) {
  // A hook left empty is skipped, so parts that do not exist yet cost nothing.
  if (hook) hook();
}

void MainLifecycle::CallIgnoringErrors(const std::function<void()>& hook) {
  // Only std::exception and its subclasses are swallowed. Any other thrown type still propagates.
  try {
    Call(hook);
  } catch (const std::exception&) {
    // The save routine goes on with its other parts.
  }
}

void MainLifecycle::Guarded(const char* which, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception&) {
    // The flag set here is what SaveEverything and FormClose read to refuse saving or hiding. The
    // body's remaining steps are skipped.
    session_.Guard().SetXmlParserMissing();
    session_.Dialogs().ShowMessageBox(InitialisationError(which), platform::MessageType::kInformation);
  }
}

settings::TrayMode MainLifecycle::TrayRefreshMode() const {
  return session_.Settings().TrayRefreshMode;
}

bool MainLifecycle::Minimised() const {
  // Without the hook, the window counts as shown, not minimised.
  return hooks_.Minimised && hooks_.Minimised();
}

bool MainLifecycle::QuietLogonStart() const {
  // True only for a log-on start whose tray mode does not stay resident.
  return startup_.StartedAtLogon && !settings::IsResident(TrayRefreshMode());
}

size_t MainLifecycle::NodeCount() const {
  const store::TChannelTree& tree = session_.Store().Tree();
  size_t count = 0;
  // Adds up the nodes ForEachNode visits under each top-level entry of the tree.
  for (size_t i = 0; i < tree.TopLevelCount(); ++i) {
    store::TChannelTree::ForEachNode(tree.TopLevelNode(i), [&count](store::TTreeNodeExt*) { ++count; });
  }
  return count;
}

void MainLifecycle::FormCreate() {
  Guarded("(Create)", [this] {
    // The recovery numbers were seeded and the settings read when the session was made;
    // a display-mode switch overrides the stored view mode for this run.
    settings::Settings& settings = session_.Settings();
    if (startup_.ViewMode) {
      settings.FormViewMode = *startup_.ViewMode;
      // The switch chooses the mode of this run only: the stored mode stays for the next.
      session_.SettingsState().ViewModeFromCommandLine = true;
    }
    view_.SetTitle(settings.ProgramTitle);
    // Stays true until Timer_StartTimer clears it after the start-up sequence.
    startupRunning_ = true;
    Call(hooks_.LoadCustomLists);
    Call(hooks_.LoadExceptionList);
    Call(hooks_.OpenConnections);
    // Counted before the channel data is opened. Timer_StartTimer compares against it to recognise
    // a first start.
    initialNodeCount_ = NodeCount();
  });
  // A quiet log-on start loads the data and starts the timer at once, never going through
  // FormShow's layout and tabs.
  if (QuietLogonStart()) {
    LoadDataAtStart(true);
  } else {
    FormShow();
  }
}

void MainLifecycle::FormShow() {
  // shown_ makes the sequence run once, whether FormCreate or a later show event calls it first.
  if (shown_) return;
  shown_ = true;
  if (QuietLogonStart()) return;
  Guarded("(Show)", [this] {
    // Set before the steps that can fail, so it may end up true after an error. Saving is then
    // still refused through the XmlParserMissing flag.
    settingsReady_ = true;
    view_.ApplyStoredLayout();
    if (startup_.Switches.Update && session_.Dialogs().AskYesNo(UpdateQuestion(), platform::MessageType::kConfirmation,
                                                                platform::DefaultAnswer::kYes)) {
      Call(hooks_.ReplaceSearchEngines);
    }
    Call(hooks_.RestoreTabs);
    // In a log-on start that stays resident, the window is not shown. Timer_StartTimer puts it in
    // the notification area instead.
    if (!startup_.StartedAtLogon) view_.ShowWindow();
    // The one-shot 1 ms timer runs the rest of the start-up from the loop, after the show has
    // finished.
    startTimer_.Start();
  });
}

void MainLifecycle::LoadDataAtStart(bool startTimer) {
  dataLoaded_ = true;
  store::TChannelTree& tree = session_.Store().Tree();
  // Tree painting is locked while the data is opened, so the tree is not redrawn part-way through
  // loading.
  tree.LockTreePaint(true);
  session_.Open(DataAccess::kReadWrite);
  treeReady_ = true;
  tree.LockTreePaint(false);
  Call(hooks_.DataLoaded);
  if (startTimer) startTimer_.Start();
}

void MainLifecycle::Timer_StartTimer() {
  startTimer_.Stop();
  // Data is normally loaded here. In the quiet log-on path, FormCreate has already loaded it.
  if (!dataLoaded_) LoadDataAtStart(false);
  if (startup_.StartedAtLogon && settings::IsResident(TrayRefreshMode())) view_.MinimiseToTray();
  // A first start means no initialisation error, no more nodes than before loading (for example 0
  // and 0), and system/default.opml present in the data folder.
  const bool firstStart = !session_.Guard().XmlParserMissing() && NodeCount() <= initialNodeCount_ &&
                          platform::FileExists(session_.DataFolder() + "system/default.opml");
  if (firstStart) Call(hooks_.OfferDefaultList);
  startupRunning_ = false;
  Call(hooks_.StartupFinished);
  view_.SelectRootNode();
  if (!QuietLogonStart()) view_.ShowTrayIcon(true);
  // With no decision hook, no update run is started.
  const bool runStarted = hooks_.StartupUpdateDecision && hooks_.StartupUpdateDecision();
  if (QuietLogonStart()) {
    // Loaded, updated (or not, by the decision), saved with a backup, ended: the window
    // never appears. A run that was started ends first.
    if (runStarted) {
      // UpdateRunEnded saves and ends once the run that was started is over.
      quietEndPending_ = true;
    } else {
      EndQuietLogonStart();
    }
    return;
  }
  if (startup_.InstallAdminMode) {
    session_.Dialogs().ShowMessageBox(InstallAdminNotice(), platform::MessageType::kInformation);
  }
}

void MainLifecycle::UpdateRunEnded() {
  if (!quietEndPending_) return;
  quietEndPending_ = false;
  EndQuietLogonStart();
}

void MainLifecycle::EndQuietLogonStart() {
  // The save routine does not run on this path: the channel data alone, with a backup.
  if (dataLoaded_) session_.Save(true);
  Shutdown();
}

void MainLifecycle::SaveEverything(SaveOccasion occasion) {
  // Nothing is saved before FormShow's sequence began, or after an initialisation error.
  if (!settingsReady_ || session_.Guard().XmlParserMissing()) return;
  const bool closing = occasion == SaveOccasion::kWindowClose;
  const bool hideFirst = occasion == SaveOccasion::kProgramEnd;
  const bool makeBackup = occasion != SaveOccasion::kQuiet;
  // A program end always hides the window. A window close hides it only when not resident, since
  // the resident case was already minimised by FormCloseQuery.
  if (hideFirst || (closing && !settings::IsResident(TrayRefreshMode()))) view_.HideWindow();
  Call(hooks_.SaveAllSettings);
  // Errors while cancelling fetches or saving tabs are ignored so the data save still happens.
  // Errors from the other hooks propagate.
  CallIgnoringErrors(hooks_.CancelFetches);
  if (dataLoaded_) session_.Save(makeBackup);
  CallIgnoringErrors(hooks_.SaveTabs);
  Call(hooks_.FtpSyncSave);
  Call(hooks_.PurgeOfflineCopies);
}

void MainLifecycle::FormCloseQuery() {
  view_.StopTrayAnimation();
  if (!settings::IsResident(TrayRefreshMode()) || Minimised()) {
    Call(hooks_.ApplyLeaveRule);
  } else {
    // Read and cleared by FormClose, which then keeps the program running in the notification
    // area.
    hideInsteadOfClose_ = true;
    view_.MinimiseToTray();
  }
  SaveEverything(SaveOccasion::kWindowClose);
}

bool MainLifecycle::FormClose() {
  Call(hooks_.SaveFavouritesOrder);
  const bool resident = settings::IsResident(TrayRefreshMode()) && !Minimised();
  // After an initialisation error the window always closes and the program ends, even when
  // resident.
  if (!session_.Guard().XmlParserMissing() && (hideInsteadOfClose_ || resident)) {
    if (!Minimised()) view_.MinimiseToTray();
    hideInsteadOfClose_ = false;
    return false;
  }
  Shutdown();
  return true;
}

void MainLifecycle::Mn_TrayEndClick() {
  Call(hooks_.ApplyLeaveRule);
  shuttingDown_ = true;
  SaveEverything(SaveOccasion::kProgramEnd);
  Shutdown();
}

void MainLifecycle::Shutdown() {
  // shutDown_ lets FormDestroy, FormClose, the tray menu and the quiet end all call this; only the
  // first call does anything.
  if (shutDown_) return;
  shutDown_ = true;
  CallIgnoringErrors(hooks_.MarkListClosing);
  CallIgnoringErrors(hooks_.EmptyOfflineQueues);
  CallIgnoringErrors(hooks_.CancelFetches);
  shuttingDown_ = true;
  view_.ShowTrayIcon(false);
  view_.StopViewTimers();
  startTimer_.Stop();
  view_.CloseAllTabs();
  CallIgnoringErrors(hooks_.StopSearchCount);
  CallIgnoringErrors(hooks_.EndSyncTransfers);
  // The journal goes with a clean end; it stays when changes were not saved.
  session_.Close();
  // The application ends last, after the session has been closed.
  view_.EndApplication();
}

}  // namespace app
