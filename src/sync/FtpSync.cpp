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

FtpSync::Download FtpSync::TryDownload() {
  const platform::TransferPlace place = SyncPlaceOf(services_.Settings, services_.ExtraCaFile);
  const std::string name = SyncFileName(services_.Settings);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PauseBeforeRetry(attempt);
    platform::TransferResult result = platform::DownloadFile(place, name);
    if (result.outcome == platform::TransferOutcome::kFailed) {
      lastCause_ = std::move(result.cause);
      continue;
    }
    lastCause_.clear();
    // No file yet reads as an empty list: the first computer to use the place.
    SyncFileContent content = ReadSyncFile(result.bytes, Now());
    if (content.damaged) return Download::kDamaged;
    list_.Clear();
    for (TSyncRecord& record : content.records) list_.Add(std::move(record));
    if (content.pruned) changed_ = true;
    return Download::kDone;
  }
  return Download::kFailed;
}

bool FtpSync::DownloadSyncList() {
  GoOnline();
  const Download download = TryDownload();
  if (download == Download::kDamaged) {
    services_.Dialogs.ShowMessageBox(DamagedText(), platform::MessageType::kError);
  }
  return download == Download::kDone;
}

bool FtpSync::UploadSyncList() {
  GoOnline();
  const platform::TransferPlace place = SyncPlaceOf(services_.Settings, services_.ExtraCaFile);
  const std::string name = SyncFileName(services_.Settings);
  const std::string bytes = WriteSyncFile(list_, Now());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    PauseBeforeRetry(attempt);
    platform::TransferResult result = platform::UploadFile(place, name, bytes);
    if (result.outcome == platform::TransferOutcome::kDone) {
      lastCause_.clear();
      return true;
    }
    lastCause_ = std::move(result.cause);
  }
  return false;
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
