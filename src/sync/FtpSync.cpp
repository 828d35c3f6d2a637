// SPDX-License-Identifier: MIT
#include "sync/FtpSync.h"

#include <ctime>

#include "platform/FileTransfer.h"
#include "store/LocalClock.h"
#include "sync/SyncFile.h"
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

double FtpSync::Now() const {
  return services_.Now ? services_.Now() : store::LocalDayNumber(std::time(nullptr));
}

void FtpSync::GoOnline() {
  if (services_.Offline != nullptr && services_.Offline->IsOffline()) services_.Offline->GoOnline();
}

void FtpSync::PauseBeforeRetry(int attempt) {
  if (attempt > 0 && services_.Pause) services_.Pause(kAttemptPauseMs);
}

std::string FtpSync::WithCause(const std::string& text) const {
  const std::string cause = CauseLine(lastCause_);
  return cause.empty() ? text : text + std::string(kCrLf) + cause;
}

platform::TransferPlace FtpSync::PlaceForOneTransfer() const {
  platform::TransferPlace place = SyncPlaceOf(services_.Settings, services_.ExtraCaFile);
  platform::StartDeadline(place, SyncTransferLimitMs(services_.Settings));
  return place;
}

bool FtpSync::Attempts(const platform::TransferPlace& place, const std::function<bool()>& attempt) {
  for (int index = 0; index < kAttempts; ++index) {
    PauseBeforeRetry(index);
    if (attempt()) return true;
    // A transfer that ran out of time is not tried again: the time is the whole transfer's.
    if (platform::DeadlinePassed(place) || lastCause_ == platform::DeadlineCause(place.totalTimeoutMs)) break;
  }
  return false;
}

FtpSync::Download FtpSync::TryDownload() {
  const platform::TransferPlace place = PlaceForOneTransfer();
  const std::string name = SyncFileName(services_.Settings);
  Download download = Download::kFailed;
  Attempts(place, [&] {
    platform::TransferResult result = platform::DownloadFile(place, name);
    if (result.outcome == platform::TransferOutcome::kFailed) {
      lastCause_ = std::move(result.cause);
      return false;
    }
    lastCause_.clear();
    // No file yet reads as an empty list: the first computer to use the place.
    SyncFileContent content = ReadSyncFile(result.bytes, Now());
    if (content.damaged) {
      download = Download::kDamaged;
      return true;
    }
    list_.Clear();
    for (TSyncRecord& record : content.records) list_.Add(std::move(record));
    if (content.pruned) changed_ = true;
    download = Download::kDone;
    return true;
  });
  return download;
}

bool FtpSync::DownloadSyncList() {
  GoOnline();
  const Download download = TryDownload();
  if (download == Download::kDamaged) {
    services_.Dialogs.ShowMessageBox(DamagedText(), platform::MessageType::kError);
  }
  return download == Download::kDone;
}

platform::TransferResult FtpSync::MergeAndUpload(const platform::TransferPlace& place, const std::string& name) {
  const double now = Now();
  // A reset empties the shared list: what the server holds is not taken in then.
  if (resetPending_) return platform::UploadFile(place, name, WriteSyncFile(list_, now));
  return platform::ReplaceFile(place, name, [&](const platform::TransferResult& current) {
    SyncFileContent server = ReadSyncFile(current.bytes, now);
    if (server.damaged) return platform::Replacement{false, {}, "the file on the server is not a synchronisation list"};
    merged_ = list_;
    merged_.MergeNewer(std::move(server.records));
    return platform::Replacement{true, WriteSyncFile(merged_, now), {}};
  });
}

bool FtpSync::UploadSyncList() {
  GoOnline();
  const platform::TransferPlace place = PlaceForOneTransfer();
  const std::string name = SyncFileName(services_.Settings);
  const bool uploaded = Attempts(place, [&] {
    platform::TransferResult result = MergeAndUpload(place, name);
    lastCause_ = std::move(result.cause);
    return result.outcome == platform::TransferOutcome::kDone;
  });
  // The list now holds what the other computers shared since it was read as well.
  if (uploaded && !resetPending_) list_ = std::move(merged_);
  if (uploaded) resetPending_ = false;
  merged_.Clear();
  return uploaded;
}

bool FtpSync::FtpSyncBeforeRun() {
  if (!IsFtpSyncConfigured() || loaded_ || off_) return true;
  if (DownloadSyncList()) {
    loaded_ = true;
    return true;
  }
  if (services_.Dialogs.AskYesNo(WithCause(DownloadQuestion()), platform::MessageType::kConfirmation,
                                 platform::DefaultAnswer::kNo)) {
    off_ = true;
    return true;
  }
  return false;
}

void FtpSync::FtpSyncSave() {
  if (!IsFtpSyncConfigured() || !loaded_ || off_ || !changed_) return;
  if (UploadSyncList()) {
    changed_ = false;
    return;
  }
  off_ = true;
  services_.Dialogs.ShowMessageBox(WithCause(UploadFailedText()), platform::MessageType::kError);
}

void FtpSync::ResetSyncList() {
  if (!services_.Dialogs.AskYesNo(ResetQuestion(), platform::MessageType::kConfirmation,
                                  platform::DefaultAnswer::kNo)) {
    return;
  }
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

void FtpSync::StoreFeed(std::string_view address, const formats::SyncFeedRecord& record) {
  list_.Store(address, record);
  changed_ = true;
}

}  // namespace syncing
