// SPDX-License-Identifier: MIT
// The save a short while after the tree changed, and how it waits for an update run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/session/DataAutoSave.h"
#include "app/session/DataSession.h"
#include "support/ManualEventLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace app {
namespace {

using store::TTreeNodeExt;

class DataAutoSaveTest : public ::testing::Test {
 protected:
  DataAutoSaveTest() {
    EXPECT_TRUE(session.Open(DataAccess::kReadWrite));
    autoSave.Arm();
  }

  TTreeNodeExt* AddChannel(const std::string& caption) {
    auto list = std::make_unique<store::TSiteList>();
    list->Site.rdfurl = "http://example.jp/" + caption + ".xml";
    return session.Tree().AddChild(session.Tree().RootNode(), caption, store::NodeKind::kChannel, std::move(list));
  }

  // The channels' captions as the data file on disk has them.
  std::vector<std::string> CaptionsOnDisk() {
    DataSession disk(dir.Path(), loop, dialogs);
    if (!disk.Open(DataAccess::kReadOnly)) return {};
    std::vector<std::string> captions;
    for (size_t i = 0; i < disk.Tree().RootNode()->ChildCount(); ++i) {
      captions.push_back(disk.Tree().RootNode()->Child(i)->Caption());
    }
    return captions;
  }

  testsupport::TempDir dir;
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  DataSession session{dir.Path(), loop, dialogs};
  bool running = false;
  DataAutoSave autoSave{loop, session, [this] { return running; }};
};

TEST_F(DataAutoSaveTest, AChangeIsSavedAfterTheDelayRestartedByEachChange) {
  AddChannel(text::J("ポ表"));
  session.Store().SetModified();
  loop.Advance(DataAutoSave::kDelayMs - 1);
  session.Tree().SetNodeKind(session.Tree().RootNode()->Child(0), store::NodeKind::kError);
  loop.Advance(DataAutoSave::kDelayMs - 1);
  EXPECT_TRUE(CaptionsOnDisk().empty());
  loop.Advance(1);
  EXPECT_EQ(CaptionsOnDisk(), std::vector<std::string>{text::J("ポ表")});
}

// A run turns every channel it fetches to "updating" and back: none of that starts the
// delay while it runs, and its end does, when the data changed, whatever changed it.
TEST_F(DataAutoSaveTest, TheChangesOfARunAreSavedAfterItsEnd) {
  TTreeNodeExt* channel = AddChannel("feed");
  session.Store().SetModified();
  loop.Advance(DataAutoSave::kDelayMs);
  ASSERT_EQ(CaptionsOnDisk(), std::vector<std::string>{"feed"});

  running = true;
  for (int i = 0; i < 3; ++i) {
    session.Tree().SetNodeKind(channel, store::NodeKind::kUpdating);
    session.Tree().SetNodeKind(channel, store::NodeKind::kChannel);
  }
  // A channel added while the run works (a registration) waits for the run as well.
  AddChannel(text::J("ソ能"));
  session.Store().SetModified();
  EXPECT_FALSE(autoSave.Pending());
  loop.Advance(DataAutoSave::kDelayMs * 2);
  EXPECT_EQ(CaptionsOnDisk(), std::vector<std::string>{"feed"});

  running = false;
  autoSave.RunEnded();
  EXPECT_TRUE(autoSave.Pending());
  loop.Advance(DataAutoSave::kDelayMs);
  EXPECT_EQ(CaptionsOnDisk(), (std::vector<std::string>{"feed", text::J("ソ能")}));

  // A run that changed nothing leaves nothing to save.
  running = true;
  session.Tree().SetNodeKind(channel, store::NodeKind::kUpdating);
  session.Tree().SetNodeKind(channel, store::NodeKind::kChannel);
  running = false;
  autoSave.RunEnded();
  EXPECT_FALSE(autoSave.Pending());
}

}  // namespace
}  // namespace app
