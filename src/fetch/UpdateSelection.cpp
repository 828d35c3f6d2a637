// SPDX-License-Identifier: MIT
// The selected update: the channels under one node are updated, stopped or resumed.
#include "fetch/UpdateRun.h"
#include "fetch/UpdateTexts.h"

namespace fetch {

using store::TTreeNodeExt;

// Returns false without doing anything while any run, list wait or worker is active, the interface
// is locked, the window is closing, CheckOffline(true) reports true, no node is given, or the user
// declines the group question. Otherwise it returns what AfterPreRun returns; the work continues
// in its first callback.
bool UpdateRun::UpdateSelection(SelectionMode mode, TTreeNodeExt* node) {
  view_.EndLabelEdit();
  if (running_ || waitingForList_ || RunningWorkerCount() > 0 || services_.Lock.UiLocked() || view_.Closing()) {
    return false;
  }
  if (CheckOffline(true)) return false;
  view_.ClosePropertyPanel();
  const ModifierKeys* keys = services_.Keys;
  const bool shift = keys != nullptr && keys->ShiftHeld();
  // A held Ctrl makes the run hold the window. Without ModifierKeys the run is in the background
  // and does not force a reload.
  const bool background = !(keys != nullptr && keys->CtrlHeld());
  if (node == nullptr) return false;
  if (mode != SelectionMode::kUpdate && node->Kind() == store::NodeKind::kGroup &&
      !services_.Dialogs.AskYesNo(GroupSubscriptionQuestion(mode == SelectionMode::kStop),
                                  platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    return false;
  }
  if (hooks_.StopSearchCount) hooks_.StopSearchCount();
  const std::string title = view_.Title();
  view_.SetTitle(UpdatingTitle());
  view_.SetCursor(background ? RunCursor::kBackgroundBusy : RunCursor::kHourglass);
  // The node waits here for the list; one deleted meanwhile is forgotten (NodeRemoving).
  selectionNode_ = node;
  // This is also handed to AfterPreRun as its second callback, so title, cursor and the waiting
  // node are put back there as well.
  const auto lookAsBefore = [this, title] {
    // Nothing ran: the window looks as it did.
    selectionNode_ = nullptr;
    view_.SetTitle(title);
    view_.SetCursor(RunCursor::kNormal);
  };
  return AfterPreRun(
      [this, mode, background, shift, title, lookAsBefore] {
        if (selectionNode_ == nullptr) {
          lookAsBefore();
          return;
        }
        StartSelection(mode, background, shift, title);
      },
      lookAsBefore);
}

// Resets the run flags, then sizes the progress total by counting only the channels that the mode
// will act on under the node. Stopping needs no fetch: it is done synchronously and ends the
// selection at once. Updating and resuming go on through VisitSelection with the wait timer
// running.
void UpdateRun::StartSelection(SelectionMode mode, bool background, bool shift, const std::string& title) {
  forceReload_ = shift;
  selection_ = true;
  selectionMode_ = mode;
  timerStyle_ = false;
  cancelRequested_ = false;
  abortFlag_ = false;
  BeginRunState(background);
  progress_.KeepTitle(title);
  visits_.StartSelection(selectionNode_);
  fetches_.Hosts().SetLimit(services_.Settings.HttpPerHostMax);
  progress_.Reset(visits_.CountSelected(mode));
  if (background_) view_.SetUpdateButtonCaption(StopCaption());
  // The duplicate list is rebuilt only when items may be fetched.
  if (mode != SelectionMode::kStop) services_.Store.RebuildDupList();
  progress_.Show();
  if (mode == SelectionMode::kStop) {
    StopSubscriptions(selectionNode_);
    phase_ = Phase::kWaiting;
    EndSelection();
    return;
  }
  phase_ = Phase::kVisiting;
  waitTimer_.Start();
  Continue();
}

// Each node met that has a channel and a fetchable kind becomes kStopped, with its gone date and
// count cleared and the store marked modified. Nodes without a channel, or of another kind, are
// left as they are.
void UpdateRun::StopSubscriptions(TTreeNodeExt* node) {
  store::ChannelStore& store = services_.Store;
  store::TChannelTree::ForEachNode(node, [&store](TTreeNodeExt* visited) {
    store::TSiteList* channel = visited->Data();
    if (channel == nullptr || !ChannelVisits::Fetchable(visited->Kind())) return;
    store.SetModified();
    store.Tree().SetNodeKind(visited, store::NodeKind::kStopped);
    channel->gonedate = 0;
    channel->gonecount = 0;
  });
}

// Resume acts only on stopped channels, and update only on fetchable ones; anything else is
// skipped. Held channels are counted as done without a fetch. Cancellation ends the loop and goes
// to EndVisits, as reaching the end does.
void UpdateRun::VisitSelection() {
  const size_t limit = ThreadLimit();
  StartWaiting(limit);
  while (!visits_.AtEnd() && !cancelRequested_) {
    TTreeNodeExt* node = visits_.Current();
    store::TSiteList* channel = node != nullptr ? node->Data() : nullptr;
    const store::NodeKind kind = node != nullptr ? node->Kind() : store::NodeKind::kGroup;
    const bool resume = selectionMode_ == SelectionMode::kResume && kind == store::NodeKind::kStopped;
    const bool update = selectionMode_ == SelectionMode::kUpdate && ChannelVisits::Fetchable(kind);
    if (channel == nullptr || (!resume && !update)) {
      visits_.Next();
      continue;
    }
    // The user who picked this very channel is asking for it; in a group, a server that
    // asked to be left alone for a while is passed by as in a full run.
    if (node != selectionNode_ && ChannelVisits::Held(*channel, services_.CurrentTime())) {
      progress_.ShowHeld(node->Caption(), channel->retrydate);
      progress_.CountDone();
      visits_.Next();
      continue;
    }
    // No free place: a completion or the wait timer comes back here.
    if (RunningWorkerCount() >= limit) return;
    visits_.Next();
    StartOrWait(node, resume);
  }
  EndVisits();
}

// The summary never asks to keep the list. The tree is expanded and scrolled only when the node is
// still the selected one, TreeOpen is 1 and the run changed something or had errors.
// selectionNode_ is cleared before EndCommon.
void UpdateRun::EndSelection() {
  phase_ = Phase::kIdle;
  waitTimer_.Stop();
  const settings::Settings& settings = services_.Settings;
  progress_.Summarise(hooks_.ProgramTitle, results_.NewItemCount(), results_.AlertMatchCount(), results_.ErrorCount(),
                      cancelRequested_, false);
  cancelRequested_ = false;
  abortFlag_ = false;
  view_.SetUpdateButtonCaption(UpdateCaption());
  view_.UnlockUserInterface();
  // Tree painting is unlocked here only for a run that held the window.
  if (!background_) services_.Store.Tree().LockTreePaint(false);
  view_.RepaintTree();
  progress_.RestoreStatusText();
  TTreeNodeExt* node = selectionNode_;
  const bool changed = results_.Changed();
  if (node != nullptr && node == view_.SelectedNode()) {
    if (settings.TreeOpen == 1 && (changed || results_.ErrorCount() > 0)) {
      services_.Store.Tree().ExpandAncestors(node);
      view_.ScrollIntoView(node);
    }
    if (changed && hooks_.ItemsChanged) hooks_.ItemsChanged();
  }
  selectionSucceeded_ = results_.ErrorCount() == 0;
  selectionNode_ = nullptr;
  EndCommon();
}

}  // namespace fetch
