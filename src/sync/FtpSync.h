// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fetch/FtpPreRunStep.h"
#include "fetch/OfflineSwitch.h"
#include "formats/feeds/SyncMarks.h"
#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "store/TTreeNodeExt.h"
#include "sync/SyncTransfer.h"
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
  // The main thread's loop. With one, the download before a run and the upload of the
  // save run on a thread of their own and report back through it (the window); without
  // one, every transfer runs on the caller's thread (plover-cli).
  platform::EventLoop* Loop = nullptr;
  // The channels to publish once synchronisation was turned on (PublishAtNextLoad); empty:
  // nothing is published that way.
  std::function<const store::TTreeNodeExt*()> Subscriptions;
};

// The synchronisation list of one program run and the states of that run: the list is
// downloaded once, before the first update (or when the panel first shows it), feed
// processing reads its marks and writes its records, and the save uploads it when it
// changed. A failed download or upload switches synchronisation off for the rest of the
// run, so a list that could not be had is never replaced by this computer's part of it.
// The states live on the main thread; a transfer in the background works on copies.
class FtpSync : public formats::SyncMarks, public fetch::FtpPreRunStep {
 public:
  static constexpr int kAttempts = kSyncAttempts;
  static constexpr int64_t kAttemptPauseMs = kSyncAttemptPauseMs;

  explicit FtpSync(FtpSyncServices services) : services_(std::move(services)) {}
  FtpSync(const FtpSync&) = delete;
  FtpSync& operator=(const FtpSync&) = delete;
  // Gives up a transfer that is still under way and waits for its thread.
  ~FtpSync() override;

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
  // The step of the save routine: uploads the list when it changed. With a loop the
  // upload runs in the background; its failure is told when it ends.
  void FtpSyncSave();
  // "&FTPSync更新管理データのリセット": empties the list here and on the server.
  void ResetSyncList();

  // Adds a record for every subscribed channel below `root` whose feed the list does not
  // hold yet, from what the data folder holds (its two newest items), so that the whole
  // subscription list travels with the next upload: only feeds that answered with a new
  // document would otherwise. The number of records added.
  size_t PublishSubscriptions(const store::TTreeNodeExt* root);
  // Synchronisation was just turned on: the subscriptions are published as soon as the
  // list is read (at once when it is read already).
  void PublishAtNextLoad();

  // Whether a transfer runs in the background now.
  bool TransferRunning() const { return background_ != nullptr; }
  // Waits for the transfer that runs in the background and takes in its result now: before
  // a transfer on the caller's thread.
  void FinishTransfers() { Finish(false); }
  // The same at the end of the program, except that a download is given up: no run
  // waits for it any more.
  void EndTransfers() { Finish(true); }

  bool SyncLoaded() const { return loaded_; }
  bool SyncChanged() const { return changed_; }
  bool SyncOff() const { return off_; }
  void SetSyncLoaded(bool loaded) { loaded_ = loaded; }
  const TSyncList& List() const { return list_; }
  // What made the latest transfer fail, in the network library's words; empty after a
  // success or a damaged file.
  const std::string& LastCause() const { return lastCause_; }

  // fetch::FtpPreRunStep: with a loop the download runs in the background and `done`
  // comes when it ended (and the question, when it failed, was answered).
  void PreRun(std::function<void(bool go)> done) override;
  void PreRunGivenUp() override { waiting_.clear(); }
  bool PreRunNow() override { return FtpSyncBeforeRun(); }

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
  enum class Direction { kDownload, kUpload };
  // A transfer on a thread of its own, shared with that thread until it ends.
  struct Background {
    Direction direction = Direction::kDownload;
    SyncTransferJob job;
    SyncTransferResult result;
    std::atomic<bool> abort{false};
    uint64_t changesAtStart = 0;  // an upload: StoreFeed calls made before it began
  };

  double Now() const;
  void GoOnline();
  SyncTransferJob MakeJob() const;
  SyncTransferJob MakeUploadJob() const;
  // The results of a download and of an upload on the main thread. A download's false:
  // nothing usable came; a damaged file is told when `tell`.
  bool TakeDownload(SyncTransferResult& result, bool tell = true);
  bool TakeUpload(SyncTransferResult& result, bool replaced, uint64_t changesAtStart);
  // After a download that failed before a run: asks whether to update without the list.
  bool AskToGoOn();
  void UploadFailed();
  void StartBackground(Direction direction, SyncTransferJob job);
  void BackgroundEnded(const std::shared_ptr<Background>& ended);
  void Finish(bool giveUpDownload);
  // `text`, and on a line of its own what made the latest transfer fail.
  std::string WithCause(const std::string& text) const;

  FtpSyncServices services_;
  TSyncList list_;
  bool loaded_ = false;
  bool changed_ = false;
  bool off_ = false;
  bool resetPending_ = false;  // the next upload replaces the file without taking it in
  uint64_t changes_ = 0;       // StoreFeed calls, to tell whether a background upload saw all
  bool saveAgain_ = false;     // a save came while a transfer ran
  bool answering_ = false;     // a download's message or question is open
  bool publishPending_ = false;
  std::string lastCause_;
  std::shared_ptr<Background> background_;
  std::thread worker_;
  std::vector<std::function<void(bool go)>> waiting_;  // runs waiting for the download
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace syncing
