// SPDX-License-Identifier: MIT
// The host of a fetch and the channels that wait for a place at their host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fetch/HostSlots.h"
#include "store/ChannelStore.h"

namespace fetch {
namespace {

struct HostCase {
  const char* address;
  const char* host;
};

class HostKeys : public testing::TestWithParam<HostCase> {};

TEST_P(HostKeys, NameTheHostAlone) {
  EXPECT_EQ(HostKey(GetParam().address), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    HostSlots, HostKeys,
    testing::Values(HostCase{"http://blog.example.jp/feed.xml", "blog.example.jp"},
                    HostCase{"https://Blog.Example.JP:8443/a?b#c", "blog.example.jp"},  // the port is the same machine
                    HostCase{"http://user:pass@blog.example.jp/", "blog.example.jp"},
                    HostCase{"http://user:p@ss@blog.example.jp/", "blog.example.jp"},
                    HostCase{"http://blog.example.jp./rss", "blog.example.jp"},
                    HostCase{"http://blog.example.jp?feed=rss2", "blog.example.jp"},
                    HostCase{"http://127.0.0.1:8080/feed", "127.0.0.1"}, HostCase{"http://[::1]:8080/feed", "[::1]"},
                    HostCase{"http://localhost/feed", "localhost"},
                    // Local files have no host and no limit.
                    HostCase{"/home/user/feed.xml", ""}, HostCase{"file:///home/user/feed.xml", ""},
                    HostCase{"C:\\feeds\\a.xml", ""}, HostCase{"http:///feed", ""}, HostCase{"", ""},
                    // Hosts written in Japanese (code page 932): "機" is 0x8B 0x40 ("@"), "表"
                    // 0x95 0x5C ("\\"), "ア" 0x83 0x41 and "ヂ" 0x83 0x61 ("A" and "a"), "ゾ"
                    // 0x83 0x5D ("]"): none of them ends the host or changes case.
                    HostCase{"http://\x8B\x40.example.jp/rss", "\x8B\x40.example.jp"},
                    HostCase{"http://u:p@\x8B\x40.jp/", "\x8B\x40.jp"},
                    HostCase{"http://\x95\x5C\x95\x5C.jp/rss", "\x95\x5C\x95\x5C.jp"},
                    HostCase{"http://\x83\x41.JP/", "\x83\x41.jp"}, HostCase{"http://\x83\x61.jp/", "\x83\x61.jp"},
                    HostCase{"http://[\x83\x5D]:80/", "[\x83\x5D]"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class HostSlotsTest : public testing::Test {
 protected:
  store::TTreeNodeExt* Node(const std::string& caption) {
    return store.Tree().AddChild(store.Tree().RootNode(), caption, store::NodeKind::kChannel);
  }
  std::vector<std::string> TakeAll() {
    std::vector<std::string> taken;
    for (HostSlots::Waiting next = slots.TakeReady(); next.node != nullptr; next = slots.TakeReady()) {
      taken.push_back(next.node->Caption());
      slots.Started(HostKey("http://" + next.node->Caption().substr(0, 1) + "/"));
    }
    return taken;
  }

  settings::Settings settings;
  store::ChannelStore store{settings};
  HostSlots slots;
};

TEST_F(HostSlotsTest, CountsFetchesPerHostAndAlwaysHasRoomForLocalFiles) {
  slots.SetLimit(2);
  slots.Started("a");
  EXPECT_TRUE(slots.HasRoom("a"));
  slots.Started("a");
  EXPECT_FALSE(slots.HasRoom("a"));
  EXPECT_TRUE(slots.HasRoom("b"));
  slots.Started("");
  slots.Started("");
  slots.Started("");
  EXPECT_TRUE(slots.HasRoom(""));
  slots.Ended("a");
  EXPECT_TRUE(slots.HasRoom("a"));
  slots.Ended("unknown");  // nothing to end: nothing changes
  EXPECT_TRUE(slots.HasRoom("a"));
  // A limit below one is one: a run must still fetch.
  slots.SetLimit(0);
  EXPECT_FALSE(slots.HasRoom("a"));
}

TEST_F(HostSlotsTest, WaitingChannelsStartInTheOrderTheyCameOnceTheirHostHasRoom) {
  slots.SetLimit(1);
  slots.Started("a");
  slots.Started("b");
  slots.Wait("a", Node("a1"), false);
  slots.Wait("b", Node("b1"), true);
  slots.Wait("a", Node("a2"), false);
  EXPECT_TRUE(slots.AnyWaiting());
  EXPECT_EQ(slots.TakeReady().node, nullptr);  // both hosts busy

  slots.Ended("b");
  const HostSlots::Waiting first = slots.TakeReady();
  ASSERT_NE(first.node, nullptr);
  EXPECT_EQ(first.node->Caption(), "b1");
  EXPECT_TRUE(first.resubscribe);
  slots.Started("b");
  EXPECT_EQ(slots.TakeReady().node, nullptr);

  slots.Ended("a");
  slots.Ended("b");
  // Host a's first channel came before anything else still waiting.
  EXPECT_EQ(TakeAll(), std::vector<std::string>{"a1"});
  slots.Ended("a");
  EXPECT_EQ(TakeAll(), std::vector<std::string>{"a2"});
  EXPECT_FALSE(slots.AnyWaiting());
}

TEST_F(HostSlotsTest, ForgottenAndClearedChannelsNeverStart) {
  slots.SetLimit(1);
  slots.Started("a");
  store::TTreeNodeExt* deleted = Node("a1");
  slots.Wait("a", deleted, false);
  slots.Wait("a", Node("a2"), false);
  slots.Forget(deleted);
  slots.Ended("a");
  EXPECT_EQ(TakeAll(), std::vector<std::string>{"a2"});
  slots.Ended("a");
  slots.Wait("b", Node("b1"), false);
  slots.ClearWaiting();
  EXPECT_FALSE(slots.AnyWaiting());
  EXPECT_EQ(slots.TakeReady().node, nullptr);
}

}  // namespace
}  // namespace fetch
