// SPDX-License-Identifier: MIT
// The headline list with 100,000 items under the root: building the list of the root,
// sorting it by a text column and drawing every cell.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "present/HeadlineAssembly.h"
#include "present/HeadlineColumns.h"
#include "present/HeadlineFakes.h"  // the fakes of tests/present
#include "present/KeywordListQuery.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"

namespace {

using namespace present;

// Fixed clock for the headlines; the modified dates count back from it.
constexpr double kNow = 45000.5;
constexpr int kItems = 100000;

// Three channels under the root with 100,000 items between them, a quarter read.
struct HundredThousand {
  // Items go round-robin to the channels by i % 3, so channel 0 gets 33,334 items and the other
  // two get 33,333 each.
  HundredThousand() {
    store::TChannelTree& tree = store.Tree();
    for (int c = 0; c < 3; ++c) {
      const std::string caption = "Channel " + std::to_string(c);
      auto data = std::make_unique<store::TSiteList>();
      data->Site.title = caption;
      channels[c] = tree.AddChild(tree.RootNode(), caption, store::NodeKind::kChannel, std::move(data));
    }
    for (int i = 0; i < kItems; ++i) {
      store::TSiteRecord record;
      // 7919 shares no factor with 100,000, so each title number from 0 to 99,999 occurs once, in
      // shuffled order: item 1 gets "Title 7919" and item 13 gets "Title 2947".
      record.title = "Title " + std::to_string((i * 7919) % kItems);
      record.link = "http://example.jp/" + std::to_string(i);
      // Odd items get a lowercase "alice" and even items get "Bob", each followed by i % 97.
      record.creator = (i % 2 ? "alice " : "Bob ") + std::to_string(i % 97);
      // Every fourth item, starting from item 0, is read.
      record.read = i % 4 == 0 ? store::ItemState::kRead : store::ItemState::kUnread;
      // There are only 1,000 distinct dates, 0.1 apart, so many items share a date.
      record.modified = kNow - (i % 1000) / 10.0;
      store.AddItemToChannel(*channels[i % 3]->Data(), record);
    }
    headlines.SetWindowReady(true);
    headlines.SetStartupFinished(true);
  }

  settings::Settings settings;
  store::ChannelStore store{settings};
  store::ItemStateContext states{store};
  testsupport::ManualEventLoop loop;
  testsupport::ScriptedDialogs dialogs;
  store::SearchCountControl searchCount;
  store::TreeEditHost editHost;
  testsupport::ManualUiLock lock;
  store::TreeEditor editor{states, dialogs, searchCount, editHost, lock};
  testing::FakeView view;
  // This list draws through renderer rather than through a page display.
  testing::FakeRenderer renderer;
  testing::FakeOpener opener;
  KeywordListQuery query{settings};
  HeadlineAssembly headlines{HeadlineServices{states, editor, settings, loop, dialogs, searchCount, view, renderer,
                                              opener, query, lock, [] { return kNow; }}};
  HeadlineList& list = headlines.List();
  // Filled by the constructor, one entry per channel.
  store::TTreeNodeExt* channels[3] = {};
};

HundredThousand& Data() {
  static HundredThousand data;
  return data;
}

void BM_ShowRoot(benchmark::State& state) {
  HundredThousand& data = Data();
  for (auto _ : state) {
    // Rebuilds the list of the root in each round.
    data.list.ShowNode(data.store.Tree().RootNode(), true);
    benchmark::DoNotOptimize(data.list.RowCount());
  }
}
BENCHMARK(BM_ShowRoot)->Unit(benchmark::kMillisecond);

void BM_SortByTitle(benchmark::State& state) {
  HundredThousand& data = Data();
  // Shown once, outside the loop; each round then sorts whatever order the previous round left.
  data.list.ShowNode(data.store.Tree().RootNode(), true);
  for (auto _ : state) data.headlines.SortByColumn(kColumnTitle);
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

void BM_DrawEveryCell(benchmark::State& state) {
  HundredThousand& data = Data();
  data.list.ShowNode(data.store.Tree().RootNode(), true);
  // One buffer is reused for every cell, and only the last text written to it goes to
  // DoNotOptimize.
  std::string cell;
  for (auto _ : state) {
    // RowCount is read again for each row; with the root shown it covers all 100,000 items, and
    // each row covers every one of the kColumnCount columns.
    for (size_t row = 0; row < data.list.RowCount(); ++row) {
      for (int column = 0; column < kColumnCount; ++column) CellText(data.list.Item(row), column, cell);
    }
    benchmark::DoNotOptimize(cell);
  }
}
BENCHMARK(BM_DrawEveryCell)->Unit(benchmark::kMillisecond);

}  // namespace
