// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlineFakes.h"
#include "present/HeadlineAssembly.h"
#include "present/KeywordListQuery.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace present::testing {

// Root > Group (ChanA, ChanB) and Root > ChanC, each channel built by the test. "Now" is
// day 45000.5; items get their age in days.
class HeadlineFixture : public ::testing::Test {
 protected:
  // The clock lambda passed to HeadlineAssembly returns this value, so an item's age in days is
  // exactly kNow minus its modified value.
  static constexpr double kNow = 45000.5;

  HeadlineFixture() {
    settings.KidokuTime = -1;
    // Channels are created in the order group, ChanA, ChanB, ChanC, and tests that use collection
    // order rely on it.
    store::TChannelTree& tree = store.Tree();
    group = tree.AddChild(tree.RootNode(), "Group", store::NodeKind::kGroup);
    chanA = Channel(group, "ChanA");
    chanB = Channel(group, "ChanB");
    chanC = Channel(tree.RootNode(), "ChanC");
    // Both flags are switched on before any test body runs, so each test starts past start-up with
    // its window ready.
    headlines.SetWindowReady(true);
    headlines.SetStartupFinished(true);
  }

  store::TTreeNodeExt* Channel(store::TTreeNodeExt* parent, const std::string& caption) {
    return AddTestChannel(store, parent, caption);
  }

  store::TSiteRecord* Add(store::TTreeNodeExt* channel, const std::string& title,
                          store::ItemState read = store::ItemState::kUnread, double ageDays = 1) {
    return AddTestItem(store, channel, title, read, kNow, ageDays);
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (size_t row = 0; row < list.RowCount(); ++row) out.push_back(list.Item(row)->title);
    return out;
  }

  store::TTreeNodeExt* Root() { return store.Tree().RootNode(); }

  testsupport::TempDir folder;
  settings::Settings settings;
  // Members are initialised in declaration order: settings before store, store before states, and
  // all services before headlines. Moving one below a member that uses it would pass an
  // unconstructed object.
  store::ChannelStore store{settings};
  store::ItemStateContext states{store};
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  store::SearchCountControl searchCount;
  store::TreeEditHost editHost;
  testsupport::ManualUiLock lock;
  store::TreeEditor editor{states, dialogs, searchCount, editHost, lock};
  FakeView view;
  FakeRenderer renderer;
  FakeOpener opener;
  KeywordListQuery query{settings};
  // Every service goes in by reference, so the fakes and the loop record what headlines does and
  // tests can inspect them.
  HeadlineAssembly headlines{HeadlineServices{states, editor, settings, loop, dialogs, searchCount, view, renderer,
                                              opener, query, lock, [] { return kNow; }}};
  // These references point into headlines, so they must stay declared after it.
  HeadlineList& list = headlines.List();
  HeadlineSortFilter& filters = headlines.Filters();
  HeadlineStatus& status = headlines.Status();
  HeadlineRowCommands& rowCommands = headlines.Commands();
  HeadlineNavigator& navigator = headlines.Navigator();
  // The channel pointers stay null until the constructor body runs, after all members above exist.
  store::TTreeNodeExt* group = nullptr;
  store::TTreeNodeExt* chanA = nullptr;
  store::TTreeNodeExt* chanB = nullptr;
  store::TTreeNodeExt* chanC = nullptr;
};

}  // namespace present::testing
