// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "present/HeadlineList.h"

namespace present {

// The status bar under the headline list: the address of the focused headline or the
// selected node, the tree's counts of groups, channels and searches, and the position in
// the list with its unread count. It listens to the tree, so that any change of it
// refreshes the counts, once per burst of changes.
class HeadlineStatus : public store::TreeObserver {
 public:
  HeadlineStatus(const HeadlineList& list, const HeadlineServices& services, const HeadlineWindowLife& life);
  HeadlineStatus(const HeadlineStatus&) = delete;
  HeadlineStatus& operator=(const HeadlineStatus&) = delete;
  ~HeadlineStatus() override;

  // Shows the status texts of this moment.
  void Show();

  void NodeAdded(store::TTreeNodeExt*) override { Schedule(); }
  void NodeRemoved(store::TTreeNodeExt*, size_t) override { Schedule(); }
  void NodeMoved(store::TTreeNodeExt*, store::TTreeNodeExt*, size_t) override { Schedule(); }
  void CaptionChanged(store::TTreeNodeExt*) override { Schedule(); }
  void KindChanged(store::TTreeNodeExt*) override { Schedule(); }
  void CountsChanged(store::TTreeNodeExt*) override { Schedule(); }
  void BulkUpdateEnded() override { Schedule(); }

 private:
  // The deferred refresh: an update run that holds the window shows its progress there.
  // Many tree changes come in a burst: one posted task serves them all.
  void Schedule();
  void ShowIfIdle();
  std::string Panel() const;
  std::string Tip() const;
  std::string TreeCounts() const;

  const HeadlineList& list_;
  store::TChannelTree& tree_;
  const settings::Settings& settings_;
  platform::EventLoop& loop_;
  HeadlineView& view_;
  const platform::UiLock& lock_;
  const HeadlineWindowLife& life_;
  // Main thread only: tells a posted refresh that the status has gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool pending_ = false;
};

}  // namespace present
