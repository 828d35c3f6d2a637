// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "shell/reading/ArticleExtractor.h"
#include "store/ChannelStore.h"
#include "store/TSiteRecord.h"
#include "store/TreeObserver.h"

namespace shell {

// How the article of one item came out, for a front end that reports each one.
struct FullTextReport {
  std::string address;  // code page 932
  bool fetched = false;
  std::string reason;  // why not (code page 932)
};

// What the fetching shows of itself. Texts are code page 932.
class FullTextView {
 public:
  virtual ~FullTextView() = default;

  // The status bar: how many articles wait; empty when none do.
  virtual void SetFullTextStatus(const std::string& text) = 0;
  // The item has its article now: a page that shows it is out of date.
  virtual void ArticleArrived(const store::TSiteRecord& item) = 0;
  // One item is done.
  virtual void EntryDone(const FullTextReport& /*report*/) {}
  // Nothing waits any more.
  virtual void FetchingFinished() {}
};

struct FullTextServices {
  settings::Settings& settings;
  store::ChannelStore& store;
  platform::EventLoop& loop;
  FullTextView& view;
  std::function<double()> now;  // the local date-time of error-log entries
};

// The full text of items: the page an item links to is loaded by the browser engine and
// Readability's article stored as the item's `article`, which the headline pages show in
// place of the feed's short description (kept as it was). An update run notes the new
// items of channels whose option "本文を取得" is on; when the run is over, at most
// FullTextMax of them are fetched, one page after another (so never more than one at a
// time from a host), each page within the time any page load of the program has. A page
// that fails, or has no article, leaves its item as it was and makes an entry in the
// error log. plover-cli fulltext queues the items of a node itself.
//
// The queue holds references to items; it listens to the tree and forgets an item that is
// deleted, whether it waits or is being fetched.
class FullTextFetch : public store::TreeObserver {
 public:
  explicit FullTextFetch(FullTextServices services);
  FullTextFetch(const FullTextFetch&) = delete;
  FullTextFetch& operator=(const FullTextFetch&) = delete;
  ~FullTextFetch() override;

  // The extractor the fetching uses; without one every entry fails.
  void SetExtractor(ArticleExtractor* extractor) { extractor_ = extractor; }

  // An update run merged new items into the channel, those from `firstNew` on: when the
  // channel fetches its full text, they are noted for the end of the run.
  void NoteNewItems(store::TSiteList& channel, size_t firstNew);
  // The run is over: the noted items, at most FullTextMax of them, are queued and the
  // fetching starts; the others keep their short text.
  void RunEnded();

  // Queues every item below `node` (the unread ones only with `unreadOnly`) that links to
  // a web page and has no article yet, and starts. Returns how many were queued.
  size_t QueueBelow(store::TTreeNodeExt* node, bool unreadOnly);

  // Empties the queue; the item being fetched is finished.
  void EmptyQueue();
  // The program ends: the queue is emptied, the item in progress given up, and nothing
  // starts any more.
  void Close();

  bool Working() const { return working_; }
  size_t Waiting() const { return queue_.size(); }
  size_t Noted() const { return noted_.size(); }
  int Fetched() const { return fetched_; }
  int Failed() const { return failed_; }

  void NodeRemoving(store::TTreeNodeExt* node) override;
  void ItemRemoving(const store::TSiteRecord* item) override;
  void DataReleasing(store::TTreeNodeExt* node) override;

 private:
  bool Wanted(const store::TSiteRecord* item) const;
  void Queue(store::TSiteRecord* item);
  void Start();
  void TakeNext();
  void Extracted(uint64_t generation, ExtractResult result);
  void Finish(bool fetched, const std::string& reason);
  void ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed);

  FullTextServices services_;
  ArticleExtractor* extractor_ = nullptr;
  std::vector<store::TSiteRecord*> noted_;
  std::deque<store::TSiteRecord*> queue_;
  store::TSiteRecord* current_ = nullptr;
  std::string currentAddress_;
  bool busy_ = false;  // an item is being fetched (its item may have been deleted meanwhile)
  bool working_ = false;
  bool closing_ = false;
  int fetched_ = 0;
  int failed_ = 0;
  uint64_t generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace shell
