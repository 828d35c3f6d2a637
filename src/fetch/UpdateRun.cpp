// SPDX-License-Identifier: MIT
#include "fetch/UpdateRun.h"

#include <algorithm>
#include <ctime>

#include "fetch/UpdateTexts.h"
#include "fetch/private/StaleMemoFiles.h"
#include "formats/feeds/ParsedFeed.h"
#include "text/Literal.h"

namespace fetch {

using store::TTreeNodeExt;

UpdateRun::UpdateRun(UpdateRunServices services, UpdateRunView& view, UpdateRunHooks hooks)
    : services_(std::move(services)),
      view_(view),
      hooks_(std::move(hooks)),
      progress_(view_),
      results_(services_, progress_),
      waitTimer_(services_.Loop, kWaitIntervalMs, platform::TimerKind::kRepeating, [this] { OnWaitTick(); }),
      progressTimer_(services_.Loop, kProgressLingerMs, platform::TimerKind::kOnce, [this] { view_.HideProgress(); }),
      fetches_(services_.Loop, abortFlag_,
               [this](const RunFetches::Job& job, FetchOutcome& outcome) { OnFetchFinished(job, outcome); }) {
  services_.Store.Tree().AddObserver(this);
}

UpdateRun::~UpdateRun() {
  // Tasks this run posted may still wait in the loop; they find it gone.
  alive_.reset();
  services_.Store.Tree().RemoveObserver(this);
  // The fetches still running are given up and their threads joined with `fetches_`.
}

bool UpdateRun::CheckOffline(bool ask) {
  OfflineSwitch* offline = services_.Offline;
  if (offline == nullptr || !offline->IsOffline()) return false;
  if (ask && !services_.Dialogs.AskYesNo(OfflineQuestion(), platform::MessageType::kConfirmation,
                                         platform::DefaultAnswer::kYes)) {
    return true;
  }
  offline->GoOnline();
  return offline->IsOffline();
}

void UpdateRun::Cancel() {
  if (waitingForList_) {
    GiveUpWaiting();
    services_.FtpPreRun->PreRunGivenUp();
    return;
  }
  if (!running_ && RunningWorkerCount() == 0) return;
  cancelRequested_ = true;
  abortFlag_ = true;
  CancelWorkers();
  PostContinue();
}

bool UpdateRun::AfterPreRun(std::function<void()> go, std::function<void()> declined) {
  if (services_.FtpPreRun == nullptr) {
    go();
    return true;
  }
  waitingForList_ = true;
  declined_ = std::move(declined);
  preRunDeclined_ = false;
  const uint64_t request = ++preRunRequests_;
  progress_.KeepStatusText();
  view_.SetStatusText(ListDownloadText());
  std::weak_ptr<bool> alive = alive_;
  services_.FtpPreRun->PreRun([this, alive, request, go = std::move(go)](bool ok) {
    // A run given up meanwhile (a second click, the end of the program) or asked for
    // again since does not start from here.
    if (alive.expired() || !waitingForList_ || request != preRunRequests_) return;
    if (!ok) {
      preRunDeclined_ = true;
      GiveUpWaiting();
      return;
    }
    waitingForList_ = false;
    declined_ = nullptr;
    progress_.RestoreStatusText();
    go();
  });
  return !preRunDeclined_;
}

void UpdateRun::GiveUpWaiting() {
  waitingForList_ = false;
  progress_.RestoreStatusText();
  std::function<void()> declined = std::move(declined_);
  declined_ = nullptr;
  if (declined) declined();
}

void UpdateRun::WatchTimeouts() {
  fetches_.WatchTimeouts(services_.Settings);
}

void UpdateRun::CancelWorkers() {
  fetches_.GiveUpAll();
}

void UpdateRun::SB_NewClick(RunSender sender) {
  // A click during a run stops it, and one while the list is downloaded before it gives
  // the run up.
  if (running_ || waitingForList_ || RunningWorkerCount() > 0) {
    Cancel();
    return;
  }
  view_.EndLabelEdit();
  if (services_.Lock.UiLocked() || view_.Closing()) return;
  const bool button = sender == RunSender::kUpdateButton;
  if (CheckOffline(button)) return;
  if (hooks_.PeriodicTimer) hooks_.PeriodicTimer(false);
  view_.ClosePropertyPanel();
  const ModifierKeys* keys = services_.Keys;
  forceReload_ = button && keys != nullptr && keys->ShiftHeld();
  const bool background = !(button && keys != nullptr && keys->CtrlHeld());
  view_.SetCursor(background ? RunCursor::kBackgroundBusy : RunCursor::kHourglass);
  if (hooks_.StopSearchCount) hooks_.StopSearchCount();
  cancelRequested_ = false;
  runStart_ = services_.CurrentTime();
  abortFlag_ = false;
  AfterPreRun([this, sender, background] { StartFullRun(sender, background); },
              [this] {
                if (services_.Settings.TrayRefreshMode == settings::TrayMode::kResidentPeriodic && hooks_.PeriodicTimer)
                  hooks_.PeriodicTimer(true);
                view_.SetCursor(RunCursor::kNormal);
              });
}

void UpdateRun::StartFullRun(RunSender sender, bool background) {
  selection_ = false;
  timerStyle_ = sender == RunSender::kTimer;
  BeginRunState(background);
  // A timer run while the window is visible leaves the list alone: the user may be reading.
  keepList_ = timerStyle_ && !view_.Minimised();
  services_.Store.RebuildDupList();
  waitTimer_.Start();
  StartPass(1);
}

void UpdateRun::BeginRunState(bool background) {
  background_ = background;
  progress_.KeepTitle(view_.Title());
  running_ = true;
  if (!background_) services_.Store.Tree().LockTreePaint(true);
  progressTimer_.Stop();
  view_.HideProgress();
  progress_.KeepStatusText();
  results_.BeginRun();
  keepList_ = false;
  firstHandled_ = false;
  progress_.ClearSummary();
  view_.LockUserInterface(background_, !background_);
  // Each fetch that ends leaves its session for the next one to its host.
  fetches_.OpenSessions(ThreadLimit() * 2);
  if (hooks_.RunStarted) hooks_.RunStarted();
}

void UpdateRun::StartPass(int pass) {
  results_.ResetErrors();
  fetches_.Hosts().SetLimit(services_.Settings.HttpPerHostMax);
  visits_.StartPass(services_.Store.Tree(), pass);
  progress_.Reset(visits_.CountConsidered());
  progress_.Show();
  phase_ = Phase::kVisiting;
  Continue();
}

size_t UpdateRun::ThreadLimit() const {
  if (!background_) return 1;
  return static_cast<size_t>(ConcurrentFetchLimit(services_.Settings, services_.ThreadLimitOverride));
}

void UpdateRun::PostContinue() {
  if (continuePosted_ || phase_ == Phase::kIdle) return;
  continuePosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  services_.Loop.Post([this, alive] {
    if (alive.expired()) return;
    Continue();
  });
}

void UpdateRun::OnWaitTick() {
  WatchTimeouts();
  ShowWaiting();
  Continue();
}

void UpdateRun::OnFetchFinished(const RunFetches::Job& job, FetchOutcome& outcome) {
  // A fetch given up by a cancel is the cancel's, one that ended before it the channel's.
  finished_.push_back(Finished{job, std::move(outcome), cancelRequested_});
  // Its place goes to the next channel before the merge: the loop takes the tasks in the
  // order they were posted, and a worker should not stand idle while documents merge.
  PostContinue();
  PostMerge();
}

void UpdateRun::PostMerge() {
  if (mergePosted_) return;
  mergePosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  services_.Loop.Post([this, alive] {
    if (alive.expired()) return;
    mergePosted_ = false;
    MergeSlice();
  });
}

void UpdateRun::MergeSlice() {
  // The documents arrive read: what is left is their merge, done a slice at a time with the
  // loop in between, so the window answers however many documents wait. The tree's
  // observers hear of the counts once a slice.
  store::TChannelTree& tree = services_.Store.Tree();
  const int64_t started = services_.Loop.TickMs();
  tree.BeginCountBatch();
  while (!finished_.empty()) {
    Finished next = std::move(finished_.front());
    finished_.pop_front();
    results_.Complete(next.job, next.outcome, forceReload_, next.cancelled);
    if (services_.Loop.TickMs() - started >= kMergeSliceMs) break;
  }
  tree.EndCountBatch();
  if (!finished_.empty()) PostMerge();
  PostContinue();
}

void UpdateRun::ShowWaiting() {
  if (phase_ == Phase::kIdle || fetches_.RunningCount() == 0) return;
  const TTreeNodeExt* node = fetches_.FirstRunningNode();
  progress_.ShowChecking(node != nullptr ? node->Caption() : text::J("不明"));
}

void UpdateRun::Continue() {
  continuePosted_ = false;
  if (phase_ == Phase::kVisiting) {
    if (selection_) {
      VisitSelection();
    } else {
      VisitPass();
    }
  }
  if (phase_ == Phase::kWaiting && RunningWorkerCount() == 0 && finished_.empty()) {
    if (selection_) {
      EndSelection();
    } else {
      FinishPass();
    }
  }
}

void UpdateRun::VisitPass() {
  const settings::Settings& settings = services_.Settings;
  const size_t limit = ThreadLimit();
  StartWaiting(limit);
  while (!visits_.AtEnd() && !cancelRequested_) {
    TTreeNodeExt* node = visits_.Current();
    if (node == nullptr) {
      visits_.Next();
      continue;
    }
    progress_.ShowChecking(node->Caption());
    store::TSiteList* channel = node->Data();
    if (channel == nullptr || !visits_.PassConsiders(node->Kind())) {
      visits_.Next();
      continue;
    }
    if (visits_.Pass() == 1 && timerStyle_ &&
        !ChannelVisits::Due(*channel, runStart_, settings.TrayRefreshTime, settings.UseCacheMaxAge)) {
      progress_.CountDone();
      visits_.Next();
      continue;
    }
    // A server that asked to be left alone for a while is not asked by a full run.
    if (ChannelVisits::Held(*channel, runStart_)) {
      progress_.ShowHeld(node->Caption(), channel->retrydate);
      progress_.CountDone();
      visits_.Next();
      continue;
    }
    if (!firstHandled_) {
      firstHandled_ = true;
      services_.Settings.RefreshTime = runStart_;
      services_.Store.SetModified();
      view_.SetTitle(UpdatingTitle());
      view_.SetTrayTip(UpdatingTitle());
      view_.SetTrayPicture(TrayPicture::kAccess);
    }
    channel->client = runStart_;
    if (background_) view_.SetUpdateButtonCaption(StopCaption());
    // No free place: a completion or the wait timer comes back here.
    if (RunningWorkerCount() >= limit) return;
    visits_.Next();
    StartOrWait(node, false);
  }
  EndVisits();
}

void UpdateRun::StartOrWait(TTreeNodeExt* node, bool resubscribe) {
  // The channel's host has as many fetches of this run as it should answer at once: the
  // channel waits, and the channels after it, of other hosts, go on meanwhile.
  HostSlots& hosts = fetches_.Hosts();
  const std::string host = RunFetches::HostOf(*node->Data(), services_.Settings);
  if (hosts.HasRoom(host)) {
    StartFetch(node, resubscribe);
  } else {
    hosts.Wait(host, node, resubscribe);
  }
}

void UpdateRun::StartWaiting(size_t limit) {
  // They came before the cursor's channel, so they go first.
  HostSlots& hosts = fetches_.Hosts();
  while (!cancelRequested_ && RunningWorkerCount() < limit) {
    const HostSlots::Waiting next = hosts.TakeReady();
    if (next.node == nullptr) return;
    if (next.node->Data() != nullptr) StartFetch(next.node, next.resubscribe);
  }
}

void UpdateRun::StartFetch(TTreeNodeExt* node, bool resubscribe) {
  store::TSiteList& channel = *node->Data();
  if (selection_) {
    services_.Store.SetModified();
    progress_.ShowChecking(node->Caption());
    channel.client = services_.CurrentTime();
    if (resubscribe) {
      channel.gonedate = 0;
      channel.gonecount = 0;
    }
  }
  services_.Store.Tree().SetNodeKind(node, store::NodeKind::kUpdating);
  view_.RepaintTree();
  formats::FeedReading reading{services_.Settings, std::string(), services_.CurrentTime(), services_.LocalZone};
  fetches_.Start(node, resubscribe, services_.Settings, forceReload_, std::move(reading));
  if (!selection_) WatchTimeouts();
}

void UpdateRun::EndVisits() {
  // The visiting is over once the cursor is through and no channel waits for its host.
  if (cancelRequested_) fetches_.Hosts().ClearWaiting();
  if (cancelRequested_ || (visits_.AtEnd() && !fetches_.Hosts().AnyWaiting())) phase_ = Phase::kWaiting;
}

void UpdateRun::FinishPass() {
  if (!cancelRequested_) RemoveStaleHtmlMemos(services_.DataFolder, std::time(nullptr));
  // A timer run tries the failed channels once more.
  if (!cancelRequested_ && visits_.Pass() == 1 && results_.ErrorCount() > 0 && timerStyle_) {
    view_.HideProgress();
    StartPass(2);
    return;
  }
  EndFullRun();
}

void UpdateRun::EndFullRun() {
  phase_ = Phase::kIdle;
  waitTimer_.Stop();
  const settings::Settings& settings = services_.Settings;
  view_.UnlockUserInterface();
  view_.SetUpdateButtonCaption(UpdateCaption());
  if (!background_) services_.Store.Tree().LockTreePaint(false);
  view_.RepaintTree();
  if (settings::IsResident(settings.TrayRefreshMode) && view_.Minimised() && hooks_.SaveEverything)
    hooks_.SaveEverything();
  progress_.RestoreStatusText();
  progress_.Summarise(hooks_.ProgramTitle, results_.NewItemCount(), results_.AlertMatchCount(), results_.ErrorCount(),
                      cancelRequested_, keepList_);
  cancelRequested_ = false;
  abortFlag_ = false;
  if (results_.Changed()) {
    TTreeNodeExt* selected = view_.SelectedNode();
    if (settings.TreeOpen == 1 && selected != nullptr && !view_.Minimised()) view_.ScrollIntoView(selected);
    if (!keepList_ && hooks_.ItemsChanged) hooks_.ItemsChanged();
  }
  EndCommon();
}

void UpdateRun::EndCommon() {
  const settings::Settings& settings = services_.Settings;
  fetches_.CloseSessions();
  if (services_.HandOver != nullptr && services_.Media != nullptr) {
    services_.HandOver->HandOver(*services_.Media, settings);
  }
  running_ = false;
  const bool newItemsInTray = results_.NewItemCount() > 0 && view_.Minimised();
  view_.SetTrayPicture(newItemsInTray ? TrayPicture::kNewItems : TrayPicture::kRemembered);
  view_.SetTitle(progress_.TitleAfterRun(hooks_.ProgramTitle));
  view_.SetTrayTip(TrayTipText(hooks_.ProgramTitle, settings.RefreshTime));
  // The filled bar shows for a moment that the run is complete, then leaves the status bar
  // to the list's texts until the next run.
  view_.FinishProgress();
  progressTimer_.Start();
  view_.SetCursor(RunCursor::kNormal);
  if (settings.TrayRefreshMode == settings::TrayMode::kResidentPeriodic && hooks_.PeriodicTimer)
    hooks_.PeriodicTimer(true);
  if (results_.Changed() && hooks_.RestartSearchCount) hooks_.RestartSearchCount();
  if (hooks_.RunEnded) hooks_.RunEnded();
}

void UpdateRun::NodeRemoving(TTreeNodeExt* node) {
  for (Finished& waiting : finished_) {
    if (waiting.job.node == node) waiting.job.node = nullptr;
  }
  visits_.Forget(node);
  fetches_.Forget(node);
  fetches_.Hosts().Forget(node);
  if (selectionNode_ == node) selectionNode_ = nullptr;
}

}  // namespace fetch
