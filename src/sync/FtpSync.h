// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fetch/FtpPreRunStep.h"
#include "fetch/OfflineSwitch.h"
#include "formats/feeds/SyncMarks.h"
#include "platform/Dialogs.h"
#include "platform/FileTransfer.h"
#include "settings/Settings.h"
#include "sync/TSyncList.h"

namespace syncing {

// What the synchronisation works with, owned by the application.
struct FtpSyncServices {
  const settings::Settings& Settings;
  platform::Dialogs& Dialogs;
  // Waits between two attempts of a transfer; empty: no wait.
  std::function<void(int64_t milliseconds)> Pause;
  std::function<double()> Now;              // local date-time; empty: the system clock
  fetch::OfflineSwitch* Offline = nullptr;  // none: always online
  std::string ExtraCaFile;                  // certificates trusted beside the system's
  std::function<void()> ListReset;          // the list was emptied by a reset
};

// The synchronisation list of one program run and the states of that run: the list is
// downloaded once, before the first update (or when the panel first shows it), feed
// processing reads its marks and writes its records, and the save uploads it when it
// changed. A failed download or upload switches synchronisation off for the rest of the
// run, so a list that could not be had is never replaced by this computer's part of it.
// Main thread only.
class FtpSync : public formats::SyncMarks, public fetch::FtpPreRunStep {
 public:
  static constexpr int kAttempts = 3;
  static constexpr int64_t kAttemptPauseMs = 600;

  explicit FtpSync(FtpSyncServices services) : services_(std::move(services)) {}

  bool IsFtpSyncConfigured() const { return settings::FtpSyncConfigured(services_.Settings); }

  // Fetches the shared file and, when it reads, makes it the list (records past the age
  // limit are dropped and mark the list changed). A damaged file is refused with a
  // message and leaves the list as it was. False when the file could not be had.
  bool DownloadSyncList();
  // Writes the list to the shared file, after taking in what the file holds now (another
  // computer may have written it since it was read): a feed's newer record wins. After a
  // reset the list replaces the file as it is. False when it could not be written.
  bool UploadSyncList();
  // The step before every update run, selected update and registration: downloads the
  // list once per run; when that fails, asks whether to update without synchronisation.
  // False: the run does not start.
  bool FtpSyncBeforeRun();
  // The step of the save routine: uploads the list when it changed.
  void FtpSyncSave();
  // "&FTPSync更新管理データのリセット": empties the list here and on the server.
  void ResetSyncList();

  bool SyncLoaded() const { return loaded_; }
  bool SyncChanged() const { return changed_; }
  bool SyncOff() const { return off_; }
  void SetSyncLoaded(bool loaded) { loaded_ = loaded; }
  const TSyncList& List() const { return list_; }
  // What made the latest transfer fail, in the network library's words; empty after a
  // success or a damaged file.
  const std::string& LastCause() const { return lastCause_; }

  // fetch::FtpPreRunStep
  bool PreRun() override { return FtpSyncBeforeRun(); }

  // formats::SyncMarks
  bool RecordsMarks() const override { return IsFtpSyncConfigured() && loaded_ && !off_; }
  std::optional<formats::SyncFeedRecord> FindFeed(std::string_view address) const override;
  void StoreFeed(std::string_view address, const formats::SyncFeedRecord& record) override;

  // The messages, as the user sees them (code page 932).
  static std::string DownloadQuestion();    // before a run
  static std::string DownloadFailedText();  // when the panel opens
  static std::string UploadFailedText();    // at the save
  static std::string DamagedText();         // a file that is not a list
  static std::string ResetQuestion();
  static std::string ResetDoneText();
  static std::string ResetFailedText();

 private:
  enum class Download { kDone, kFailed, kDamaged };
  // The place of the settings with the time one transfer may take, from now.
  platform::TransferPlace PlaceForOneTransfer() const;
  // Runs `attempt` until it says it is done, at most kAttempts times with a pause between
  // two, and not after the transfer's time is over. `attempt` leaves its failure's cause
  // in lastCause_.
  bool Attempts(const platform::TransferPlace& place, const std::function<bool()>& attempt);
  Download TryDownload();
  platform::TransferResult MergeAndUpload(const platform::TransferPlace& place, const std::string& name);
  double Now() const;
  void GoOnline();
  void PauseBeforeRetry(int attempt);
  // `text`, and on a line of its own what made the latest transfer fail.
  std::string WithCause(const std::string& text) const;

  FtpSyncServices services_;
  TSyncList list_;
  TSyncList merged_;  // the list with the server's records, while an upload makes it
  bool loaded_ = false;
  bool resetPending_ = false;  // the next upload replaces the file without taking it in
  bool changed_ = false;
  bool off_ = false;
  std::string lastCause_;
};

}  // namespace syncing
