// SPDX-License-Identifier: MIT
#include "sync/FtpSync.h"

#include "platform/FileTransfer.h"
#include "store/LocalClock.h"
#include "sync/SubscriptionRecords.h"
#include "sync/SyncPlace.h"
#include "text/Literal.h"

namespace syncing {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The network library's words as a line of a message: printable ASCII only, since they
// may carry what a server answered.
std::string CauseLine(std::string_view cause) {
  std::string line;
  for (const char c : cause) {
    if (c >= 0x20 && c < 0x7f) line += c;
  }
  return line;
}

}  // namespace

std::string FtpSync::DownloadQuestion() {
  return text::J("FTPSyncリストの取得に失敗しました 更新を強行しますか？");
}
std::string FtpSync::DownloadFailedText() {
  return text::J("FTPSyncリストの取得に失敗しました。");
}
std::string FtpSync::UploadFailedText() {
  return text::J("FTPSyncリストの保存に失敗しました");
}
std::string FtpSync::DamagedText() {
  return text::J("FTPSyncリストのファイルが壊れているため、読み込みませんでした。") + std::string(kCrLf) +
         text::J("サーバーのファイルはそのままにしてあります。") + std::string(kCrLf) +
         text::J("「FTPSync更新管理データのリセット」で空のリストに置き換えることができます。");
}
std::string FtpSync::ResetQuestion() {
  return text::J("FTPSyncリストをリセットしますか？");
}
std::string FtpSync::ResetDoneText() {
  return text::J("FTPSyncリストをリセットしました。");
}
std::string FtpSync::ResetFailedText() {
  return text::J("FTPSyncリストの保存に失敗しました 終了時に再試行します。");
}

FtpSync::~FtpSync() {
  *alive_ = false;
  if (background_) background_->abort = true;
  if (worker_.joinable()) worker_.join();
}

double FtpSync::Now() const {
  return services_.Now ? services_.Now() : store::LocalNow();
}

void FtpSync::GoOnline() {
  if (services_.Offline != nullptr && services_.Offline->IsOffline()) services_.Offline->GoOnline();
}

std::string FtpSync::WithCause(const std::string& text) const {
  const std::string cause = CauseLine(lastCause_);
  return cause.empty() ? text : text + std::string(kCrLf) + cause;
}

SyncTransferJob FtpSync::MakeJob() const {
  SyncTransferJob job;
  job.place = SyncPlaceOf(services_.Settings, services_.ExtraCaFile);
  platform::StartDeadline(job.place, SyncTransferLimitMs(services_.Settings));
  job.name = SyncFileName(services_.Settings);
  job.now = Now();
  job.pause = services_.Pause;
  return job;
}

SyncTransferJob FtpSync::MakeUploadJob() const {
  SyncTransferJob job = MakeJob();
  job.list = list_;
  // A reset empties the shared list: what the server holds is not taken in then.
  job.replace = resetPending_;
  return job;
}

bool FtpSync::TakeDownload(SyncTransferResult& result, bool tell) {
  lastCause_ = std::move(result.cause);
  if (tell && result.outcome == SyncTransferResult::Outcome::kDamaged) {
    services_.Dialogs.ShowMessageBox(DamagedText(), platform::MessageType::kError);
  }
  if (result.outcome != SyncTransferResult::Outcome::kDone) return false;
  list_.Clear();
  for (TSyncRecord& record : result.content.records) list_.Add(std::move(record));
  if (result.content.pruned) changed_ = true;
  if (publishPending_ && services_.Subscriptions) {
    publishPending_ = false;
    PublishSubscriptions(services_.Subscriptions());
  }
  return true;
}

bool FtpSync::TakeUpload(SyncTransferResult& result, bool replaced, uint64_t changesAtStart) {
  lastCause_ = std::move(result.cause);
  if (result.outcome != SyncTransferResult::Outcome::kDone) return false;
  // The list now holds what the other computers shared since it was read as well; what
  // feed processing stored meanwhile is newer and stays.
  if (!replaced) list_.MergeNewer(result.merged.Records());
  if (replaced) resetPending_ = false;
  if (changes_ == changesAtStart) changed_ = false;
  return true;
}

bool FtpSync::DownloadSyncList() {
  FinishTransfers();
  GoOnline();
  SyncTransferResult result = DownloadSyncFile(MakeJob());
  return TakeDownload(result);
}

bool FtpSync::UploadSyncList() {
  FinishTransfers();
  GoOnline();
  const uint64_t changesAtStart = changes_;
  SyncTransferJob job = MakeUploadJob();
  SyncTransferResult result = UploadSyncFile(job);
  return TakeUpload(result, job.replace, changesAtStart);
}

bool FtpSync::AskToGoOn() {
  if (services_.Dialogs.AskYesNo(WithCause(DownloadQuestion()), platform::MessageType::kConfirmation,
                                 platform::DefaultAnswer::kNo)) {
    off_ = true;
    return true;
  }
  return false;
}

bool FtpSync::FtpSyncBeforeRun() {
  // A download under way in the background is the one this step would make.
  FinishTransfers();
  if (!IsFtpSyncConfigured() || loaded_ || off_) return true;
  if (DownloadSyncList()) {
    loaded_ = true;
    return true;
  }
  return AskToGoOn();
}

void FtpSync::PreRun(std::function<void(bool go)> done) {
  if (!IsFtpSyncConfigured() || loaded_ || off_) {
    done(true);
    return;
  }
  if (services_.Loop == nullptr) {
    done(FtpSyncBeforeRun());
    return;
  }
  waiting_.push_back(std::move(done));
  // A download under way (or its question) answers every run that waits for it.
  if (background_ != nullptr || answering_) return;
  GoOnline();
  StartBackground(Direction::kDownload, MakeJob());
}

void FtpSync::UploadFailed() {
  off_ = true;
  services_.Dialogs.ShowMessageBox(WithCause(UploadFailedText()), platform::MessageType::kError);
}

void FtpSync::FtpSyncSave() {
  if (!IsFtpSyncConfigured() || !loaded_ || off_ || !changed_) return;
  if (services_.Loop == nullptr) {
    if (!UploadSyncList()) UploadFailed();
    return;
  }
  // One transfer at a time: a save that comes meanwhile uploads once it ended.
  if (background_ != nullptr) {
    saveAgain_ = true;
    return;
  }
  GoOnline();
  StartBackground(Direction::kUpload, MakeUploadJob());
}

void FtpSync::StartBackground(Direction direction, SyncTransferJob job) {
  if (worker_.joinable()) worker_.join();
  auto background = std::make_shared<Background>();
  background->direction = direction;
  background->job = std::move(job);
  background->job.place.abort = &background->abort;
  background->changesAtStart = changes_;
  background_ = background;
  worker_ = std::thread([this, background, alive = alive_, &loop = *services_.Loop] {
    Background& work = *background;
    work.result = work.direction == Direction::kDownload ? DownloadSyncFile(work.job) : UploadSyncFile(work.job);
    loop.Post([this, background, alive] {
      if (!*alive || background_ != background) return;
      BackgroundEnded(background);
    });
  });
}

void FtpSync::BackgroundEnded(const std::shared_ptr<Background>& ended) {
  if (worker_.joinable()) worker_.join();
  background_.reset();
  if (ended->direction == Direction::kUpload) {
    if (!TakeUpload(ended->result, ended->job.replace, ended->changesAtStart)) UploadFailed();
    if (saveAgain_) {
      saveAgain_ = false;
      FtpSyncSave();
    }
    return;
  }
  // A download given up at the end of the program answers nobody.
  if (ended->abort) {
    waiting_.clear();
    return;
  }
  // Every run that waited was given up: a list that came is kept, a failure asks nothing.
  if (waiting_.empty()) {
    if (TakeDownload(ended->result, false)) loaded_ = true;
    return;
  }
  // The messages and the question are modal: runs asked for meanwhile wait for the same
  // answer instead of fetching the list again.
  answering_ = true;
  bool go = TakeDownload(ended->result);
  if (go) {
    loaded_ = true;
  } else {
    go = AskToGoOn();
  }
  answering_ = false;
  std::vector<std::function<void(bool go)>> waiting = std::move(waiting_);
  waiting_.clear();
  // The runs start from the loop, never inside a transfer taken in by a caller that is
  // itself in the middle of something.
  for (std::function<void(bool go)>& done : waiting) {
    services_.Loop->Post([alive = alive_, done = std::move(done), go] {
      if (*alive) done(go);
    });
  }
}

void FtpSync::Finish(bool giveUpDownload) {
  if (background_ == nullptr) return;
  if (giveUpDownload && background_->direction == Direction::kDownload) background_->abort = true;
  if (worker_.joinable()) worker_.join();
  // The task the thread posted finds the transfer taken in already.
  BackgroundEnded(std::shared_ptr<Background>(background_));
}

void FtpSync::ResetSyncList() {
  if (!services_.Dialogs.AskYesNo(ResetQuestion(), platform::MessageType::kConfirmation,
                                  platform::DefaultAnswer::kNo)) {
    return;
  }
  // An upload under way would bring its records back into the emptied list.
  FinishTransfers();
  list_.Clear();
  if (services_.ListReset) services_.ListReset();
  resetPending_ = true;
  const bool uploaded = UploadSyncList();
  loaded_ = true;
  changed_ = !uploaded;
  off_ = false;
  services_.Dialogs.ShowMessageBox(uploaded ? ResetDoneText() : WithCause(ResetFailedText()),
                                   platform::MessageType::kInformation);
}

std::optional<formats::SyncFeedRecord> FtpSync::FindFeed(std::string_view address) const {
  const std::optional<size_t> index = list_.Find(address);
  if (!index) return std::nullopt;
  return list_.Record(*index);
}

size_t FtpSync::PublishSubscriptions(const store::TTreeNodeExt* root) {
  const size_t added = list_.AddMissing(SubscriptionRecords(root, Now()));
  if (added > 0) {
    changed_ = true;
    ++changes_;
  }
  return added;
}

void FtpSync::PublishAtNextLoad() {
  publishPending_ = true;
  if (loaded_ && services_.Subscriptions) {
    publishPending_ = false;
    PublishSubscriptions(services_.Subscriptions());
  }
}

void FtpSync::StoreFeed(std::string_view address, const formats::SyncFeedRecord& record) {
  list_.Store(address, record);
  changed_ = true;
  ++changes_;
}

}  // namespace syncing
