// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fetch/FetchWorkers.h"
#include "fetch/HostSlots.h"
#include "fetch/TransportPool.h"
#include "platform/EventLoop.h"
#include "settings/Settings.h"
#include "store/TTreeNodeExt.h"

namespace fetch {

// The fetches of an update run: a worker for each channel with the request its settings
// make, the channel each worker belongs to, the watch on their time-outs, and the
// give-ups. Every fetch ends in exactly one call of `finished` on the main thread: with
// the worker's result, or with a failure when the fetch was given up.
class RunFetches {
 public:
  // What the run remembers of a fetch it started.
  struct Job {
    store::TTreeNodeExt* node;  // nullptr once the node was deleted
    bool resubscribe;
    bool linkMode;     // an HTML channel read from its links: the feed is built on completion
    std::string url;   // the address the worker was given
    std::string host;  // the host of that address (HostKey): redirects count against it
  };
  using Finished = std::function<void(const Job& job, FetchOutcome& outcome)>;

  // `cancel` is the run's cancel flag; it and `loop` must outlive this.
  RunFetches(platform::EventLoop& loop, const std::atomic<bool>& cancel, Finished finished);

  // Starts the fetch of the node's channel; `forceReload` leaves out the conditional date
  // and entity tag. The worker reads the document it fetched as `reading` says, unless the
  // channel is an HTML channel, whose page becomes a feed on the main thread.
  void Start(store::TTreeNodeExt* node, bool resubscribe, const settings::Settings& settings, bool forceReload,
             formats::FeedReading reading);

  // The sessions the run's fetches share, from a run's start to its end: a fetch takes the
  // session an earlier one left with its host, and with it the open connection.
  // `idleLimit` is the most idle sessions kept at once. Closing lets the sessions go once
  // the last fetch that holds one has ended.
  void OpenSessions(size_t idleLimit);
  void CloseSessions() { sessions_.reset(); }

  // The address a fetch of the channel asks for first (the feed's own address for a
  // channel read through Bloglines, when the settings say so), and its host.
  static std::string FetchAddress(const store::TSiteList& channel, const settings::Settings& settings);
  static std::string HostOf(const store::TSiteList& channel, const settings::Settings& settings);

  // The fetches running to each host, counted from their start to their end or give-up,
  // and the channels the run holds back until their host has room.
  HostSlots& Hosts() { return hosts_; }

  // Gives up every fetch whose latest request has waited longer than the time-out of the
  // settings (HTTPTimeout), the latest started first.
  void WatchTimeouts(const settings::Settings& settings);
  // Gives up every running fetch, the latest started first, as failures without a cause.
  void GiveUpAll();

  size_t RunningCount() const { return workers_.RunningCount(); }
  // The node of the earliest running fetch; nullptr when its node was deleted.
  store::TTreeNodeExt* FirstRunningNode() const;

  // A node that is being deleted: its fetch goes on, its result updates nothing.
  void Forget(store::TTreeNodeExt* node);

 private:
  void GiveUp(FetchWorkers::WorkerId id, const std::string& cause);
  // The fetch of `id` is over: its job is taken off the list and its host has room again.
  Job Finish(std::map<FetchWorkers::WorkerId, Job>::iterator found);

  platform::EventLoop& loop_;
  Finished finished_;
  std::map<FetchWorkers::WorkerId, Job> jobs_;
  std::shared_ptr<TransportPool> sessions_;
  HostSlots hosts_;
  // Last, so that it goes first: its threads are joined before the jobs they belong to.
  FetchWorkers workers_;
};

}  // namespace fetch
