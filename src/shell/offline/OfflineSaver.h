// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "shell/offline/ArchiveComposer.h"
#include "shell/offline/ScrapFolder.h"
#include "store/ChannelStore.h"
#include "store/TSiteRecord.h"
#include "store/TreeObserver.h"

namespace shell {

// How one entry of the queues ended, for a front end that reports each one.
struct SaveReport {
  bool scrap = false;
  std::string address;  // code page 932
  std::string path;     // the file written, or that would have been (native text)
  bool saved = false;
  std::string reason;  // why not (code page 932)
};

// What the saving shows of itself. Texts are code page 932.
class OfflineSaverView {
 public:
  virtual ~OfflineSaverView() = default;

  // The first panel of the status bar: how many entries wait; empty when none do.
  virtual void SetSaveStatus(const std::string& text) = 0;
  // The report at the end of a batch, headed by the program's title.
  virtual void ShowBalloon(const std::string& title, const std::string& text) = 0;
  // The item's offline mark changed.
  virtual void RepaintItem(const store::TSiteRecord& item) = 0;
  // A batch is over: the marks of the headline page shown may have changed.
  virtual void SavingFinished() {}
  // One entry is done.
  virtual void EntryDone(const SaveReport& /*report*/) {}
};

// Everything the saving works with. The application owns each of them.
struct OfflineServices {
  settings::Settings& settings;
  store::ChannelStore& store;
  platform::EventLoop& loop;
  OfflineSaverView& view;
  std::string dataFolder;  // with a trailing "/"
  std::function<std::time_t()> now;
  Environment environment;
};

// The texts of the balloon after a batch (code page 932).
std::string SaveBalloonText(int saved, int failed);

// Offline copies and scraps: the queue of items waiting for an offline copy, the queue of
// pages to save as scraps, and the one worker that takes their entries one after another
// and has the composer make each archive. The worker is a sequence on the main thread:
// the composer does its work elsewhere and answers through the event loop. After each
// entry the worker takes the next (scraps first, then the items in their order), and
// when both queues are empty the batch ends with a balloon that counts what was saved
// and what failed. An archive is written to a temporary file that takes its name in one
// step, so a failed or given-up entry leaves no half-written file.
//
// The queue holds references to items; it listens to the tree and forgets an item that
// is deleted, whether it waits or is being saved.
class OfflineSaver : public store::TreeObserver {
 public:
  explicit OfflineSaver(OfflineServices services);
  OfflineSaver(const OfflineSaver&) = delete;
  OfflineSaver& operator=(const OfflineSaver&) = delete;
  ~OfflineSaver() override;

  // The composer the worker uses; without one every entry fails.
  void SetComposer(ArchiveComposer* composer) { composer_ = composer; }

  // Queues the item for an offline copy and starts the worker, unless the item has a
  // copy whose file exists, or waits or is being saved already, or the program closes.
  // True when it was queued.
  bool QueueOfflineCopy(store::TSiteRecord* item);
  // Queues a page as a scrap under its title (trimmed and made fit for a file name) and
  // starts the worker; nothing once the program closes.
  void QueueScrap(const std::string& title, const std::string& address);
  // Starts the worker with a new batch unless it works already or the program closes.
  void StartSaver();
  // Empties both queues; the worker ends after the entry it is working on.
  void EmptyQueues();
  // The program ends: the queues are emptied, the entry in progress is given up and
  // nothing starts any more.
  void Close();

  bool Working() const { return working_; }
  // Entries waiting in both queues (not counting the one being saved).
  size_t Waiting() const { return items_.size() + scraps_.size(); }
  // Whether the item waits or is being saved.
  bool Holds(const store::TSiteRecord* item) const;
  int Saved() const { return saved_; }
  int Failed() const { return failed_; }

  // The folder today's scraps go to.
  std::string TodaysScrapFolder() const;

  void NodeRemoving(store::TTreeNodeExt* node) override;
  void ItemRemoving(const store::TSiteRecord* item) override;
  void DataReleasing(store::TTreeNodeExt* node) override;

 private:
  struct Scrap {
    std::string title;  // file-name safe, possibly empty
    std::string address;
  };
  struct Entry {
    store::TSiteRecord* item = nullptr;  // an offline copy; nullptr for a scrap (or a deleted item)
    bool scrap = false;
    std::string address;  // without its fragment
    std::string name;     // the copy's file name, for an item
    std::string path;     // where the archive goes
  };

  void TakeNext();
  void Begin(Entry entry);
  void Composed(uint64_t generation, ComposeResult result);
  void Finish(bool saved, const std::string& reason);
  void EndBatch();
  std::string ScrapPath(const std::string& folder, const std::string& title) const;
  void ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed);

  OfflineServices services_;
  ArchiveComposer* composer_ = nullptr;
  std::deque<store::TSiteRecord*> items_;
  std::deque<Scrap> scraps_;
  std::optional<Entry> current_;
  bool working_ = false;
  bool closing_ = false;
  int saved_ = 0;
  int failed_ = 0;
  // Tells an answer of the composer which entry it belongs to; an answer for an entry
  // that was given up finds another number.
  uint64_t generation_ = 0;
  // Main thread only: tells a posted task that the saver has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
