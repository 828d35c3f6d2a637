// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "store/TreeObserver.h"

namespace store::testing {

// Records every notification as "Event:caption" (captions of removed parents as given).
class RecordingObserver : public TreeObserver {
 public:
  void NodeAdded(TTreeNodeExt* node) override { Record("Added", node); }
  void NodeRemoving(TTreeNodeExt* node) override {
    Record("Removing", node);
    // Holds one entry per NodeRemoving event, in the same order, with whatever Deleting() reported
    // at the moment of that notification.
    removingWhileDeleting.push_back(node->Deleting());
  }
  void NodeRemoved(TTreeNodeExt* parent, size_t index) override {
    // The removed node is not passed, so the event names its parent and the child's former index
    // instead, and a null parent is written as "-". For example, removing the first child of Inner
    // logs "Removed:Inner#0".
    events.push_back("Removed:" + (parent ? parent->Caption() : std::string("-")) + "#" + std::to_string(index));
  }
  void NodeMoved(TTreeNodeExt* node, TTreeNodeExt*, size_t) override { Record("Moved", node); }
  void CaptionChanged(TTreeNodeExt* node) override { Record("Caption", node); }
  void KindChanged(TTreeNodeExt* node) override { Record("Kind", node); }
  void CountsChanged(TTreeNodeExt* node) override { Record("Counts", node); }
  void BoldChanged(TTreeNodeExt* node) override { Record("Bold", node); }
  void ExpandedChanged(TTreeNodeExt* node) override { Record("Expanded", node); }
  void BulkUpdateEnded() override { events.push_back("BulkEnded"); }

  size_t CountOf(const std::string& prefix) const {
    size_t n = 0;
    // rfind with a start of 0 only matches at the front, so this is a starts-with test.
    // CountOf("Removing") and CountOf("Removed") are counted apart, while a shorter prefix such as
    // "Remov" would match both.
    for (const std::string& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::vector<std::string> events;
  std::vector<bool> removingWhileDeleting;

 private:
  void Record(const char* what, TTreeNodeExt* node) { events.push_back(std::string(what) + ":" + node->Caption()); }
};

// A store with a small tree: RootNode > Outer (group) > Inner (group) > Feed (channel).
class TreeFixture : public ::testing::Test {
 protected:
  TreeFixture() {
    // The tree is built before the observer is attached at the end of the constructor, so these
    // three additions never reach events and each test starts with an empty log.
    outer = Tree().AddChild(Tree().RootNode(), "Outer", NodeKind::kGroup);
    inner = Tree().AddChild(outer, "Inner", NodeKind::kGroup);
    // Only the channel node is given a TSiteList; the two group nodes carry no data.
    feed = Tree().AddChild(inner, "Feed", NodeKind::kChannel, std::make_unique<TSiteList>());
    Tree().AddObserver(&observer);
  }

  TChannelTree& Tree() { return store.Tree(); }

  TSiteRecord Item(const std::string& title, store::ItemState read = ItemState::kUnread) {
    TSiteRecord record;
    record.title = title;
    record.link = "http://example.com/" + title;
    record.read = read;
    return record;
  }

  settings::Settings settings;
  // settings is declared before store, so it is already constructed when the store is built from
  // it.
  ChannelStore store{settings};
  RecordingObserver observer;
  TTreeNodeExt* outer = nullptr;
  TTreeNodeExt* inner = nullptr;
  TTreeNodeExt* feed = nullptr;
};

}  // namespace store::testing
