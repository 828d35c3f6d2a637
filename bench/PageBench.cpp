// SPDX-License-Identifier: MIT
// The summary pages in the built-in "Simple" style: a view-mode page of 20 items and the
// page of one selected headline, each from the fill to the cleaned document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formats/feeds/DocumentSource.h"
#include "present/HeadlineAssembly.h"
#include "present/HeadlineFakes.h"  // the fakes of tests/present
#include "present/KeywordListQuery.h"
#include "present/Styles.h"
#include "present/SummaryPages.h"
#include "support/ManualEventLoop.h"
#include "support/ManualUiLock.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace {

using namespace present;

// Fixed time handed to the headlines as their clock, so every run sees the same ages; item i is
// dated i/24 before it, so item 48 is at kNow - 2.
constexpr double kNow = 45000.5;
// Sixty items, so a page of 20 that starts at item 20 is full.
constexpr int kItems = 60;

// A pane that only keeps the size of the last page.
class SizeDisplay : public PageDisplay {
 public:
  // Keeps only the size of the page; the benchmarks pass it to DoNotOptimize and report it as
  // page_bytes.
  void ShowSummaryPage(const SummaryPage& page) override { bytes = page.Html.size(); }
  bool ShowsPage(int64_t) const override { return true; }
  size_t bytes = 0;
};

// A description as feeds write them: some two kilobytes of Japanese text with paragraphs,
// relative links and images.
std::string Description(int i) {
  std::string text;
  for (int p = 0; p < 6; ++p) {
    text += "<p>\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x96\x7b\x95\xb6\x82\xc5\x82\xb7\x81\x42 ";
    // A root-relative link that differs for each item and paragraph, e.g. "/articles/3/5.html" for
    // item 3, paragraph 5.
    text += "<a href=\"/articles/" + std::to_string(i) + "/" + std::to_string(p) + ".html\">more</a> ";
    // An image path relative to the page, with no leading slash.
    text += "<img src=\"img/photo" + std::to_string(p) + ".jpg\" width=\"120\"> ";
    // Each paragraph repeats the same words eight times, each time with an escaped ampersand.
    for (int w = 0; w < 8; ++w) text += "\x83\x65\x83\x4c\x83\x58\x83\x67 text &amp; words ";
    text += "</p>\n";
  }
  return text;
}

// One channel of kItems items, with every service the summary pages and the headlines take, built
// once for both benchmarks.
struct PageData {
  PageData() {
    settings.FormViewMode = settings::ViewMode::kView;
    // EvwSeekMax of 20 gives the 20-item page the view-mode benchmark renders; EvwMidokuOnly stays
    // 0.
    settings.EvwSeekMax = 20;
    settings.EvwMidokuOnly = 0;
    store::TChannelTree& tree = store.Tree();
    auto data = std::make_unique<store::TSiteList>();
    data->Site.title = "Bench channel";
    data->Site.link = "http://example.jp/news/";
    data->Site.imgurl = "http://example.jp/logo.png";
    // The channel hangs under the root and takes ownership of its site data.
    channel = tree.AddChild(tree.RootNode(), "Bench", store::NodeKind::kChannel, std::move(data));
    for (int i = 0; i < kItems; ++i) {
      store::TSiteRecord record;
      record.title = "\x8b\x4c\x8e\x96 " + std::to_string(i);
      record.link = "2024/" + std::to_string(i) + ".html";
      record.de_cd = Description(i);
      record.creator = "writer";
      record.commurl = "comments/" + std::to_string(i);
      // Comment counts cycle from 0 to 4.
      record.commnum = static_cast<uint16_t>(i % 5);
      record.modified = kNow - i / 24.0;
      store.AddItemToChannel(*channel->Data(), record);
    }
    // Both flags are set before the channel is selected and before any page is rendered.
    headlines.SetWindowReady(true);
    headlines.SetStartupFinished(true);
    // pages is built before headlines, so it gets its pointer to them here, once both exist.
    pages.SetHeadlines(&headlines);
    list.SelectNode(channel);
  }

  // Members are built in declaration order, and each takes references to members above it. folder
  // comes first because styles and pages use its path. pages must come before headlines, which
  // takes it.
  testsupport::TempDir folder;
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
  testing::FakeOpener opener;
  SizeDisplay display;
  formats::LocalFileSource files;
  Styles styles{settings, dialogs, files, "/opt/plover/", folder.Path()};
  SummaryPages pages{PageServices{settings,
                                  styles,
                                  display,
                                  opener,
                                  states,
                                  searchCount,
                                  dialogs,
                                  FileLocations("/opt/plover/", folder.Path()),
                                  {}}};
  KeywordListQuery query{settings};
  HeadlineAssembly headlines{HeadlineServices{states, editor, settings, loop, dialogs, searchCount, view, pages, opener,
                                              query, lock, [] { return kNow; }}};
  // Bound once headlines is built, to the list it owns.
  HeadlineList& list = headlines.List();
  store::TTreeNodeExt* channel = nullptr;
};

// Built on the first call and shared by both benchmarks, so a setting changed by one stays for the
// next; for that reason each benchmark sets FormViewMode itself.
PageData& Data() {
  static PageData data;
  return data;
}

void BM_ViewModePageOf20(benchmark::State& state) {
  PageData& data = Data();
  data.settings.FormViewMode = settings::ViewMode::kView;
  for (auto _ : state) {
    // Set again in each round, so every round renders the same page whatever the previous render
    // left.
    data.list.Page().PageStart = 20;
    data.pages.RenderViewPage(data.list.Page());
    benchmark::DoNotOptimize(data.display.bytes);
  }
  state.counters["page_bytes"] = static_cast<double>(data.display.bytes);
}
BENCHMARK(BM_ViewModePageOf20)->Unit(benchmark::kMillisecond);

void BM_SelectedItemPage(benchmark::State& state) {
  PageData& data = Data();
  data.settings.FormViewMode = settings::ViewMode::kStandard;
  // The eighth item of the channel, taken once and rendered in every round.
  store::TSiteRecord& item = *data.channel->Data()->ItemAt(7);
  for (auto _ : state) {
    data.pages.RenderSummaryPage(item);
    benchmark::DoNotOptimize(data.display.bytes);
  }
  state.counters["page_bytes"] = static_cast<double>(data.display.bytes);
}
BENCHMARK(BM_SelectedItemPage)->Unit(benchmark::kMillisecond);

}  // namespace
