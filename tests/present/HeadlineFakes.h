// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "present/HeadlineList.h"
#include "store/ChannelStore.h"

namespace present::testing {

// A window without a display: it records what the list asks of it and reports a browser
// pane whose scroll position the test sets.
class FakeView : public HeadlineView {
 public:
  // rows records the last count passed on a reset; the delete tests compare it with the list.
  void RowsReset(size_t rowCount) override { rows = rowCount; }
  // Every repaint request is appended in order and never cleared.
  void RepaintRow(size_t row) override { repainted.push_back(row); }
  void SelectionChanged() override {}
  // -1 means no scroll request has come yet.
  void ScrollIntoView(size_t row) override { scrolledTo = static_cast<int>(row); }
  FocusArea Focus() const override { return focus; }
  void FocusList() override { focus = FocusArea::kList; }
  void FocusTree() override { focus = FocusArea::kTree; }
  // Focus on the browser is recorded as kOther, since FocusArea offers only list, tree and other
  // here.
  void FocusBrowser() override { focus = FocusArea::kOther; }
  void SelectTreeNode(store::TTreeNodeExt* node) override { treeSelection = node; }
  // The three texts are stored as they arrive, each call replacing the last; tests compare panel,
  // progressText and tip.
  void ShowStatus(const std::string& p, const std::string& progress, const std::string& t) override {
    panel = p;
    progressText = progress;
    tip = t;
  }
  bool BrowserShowsSummary() const override { return showsSummary; }
  bool BrowserBusy() const override { return false; }
  bool BrowserShowsPage(int64_t pageId) const override { return pageId == shownPageId; }
  int BrowserClientHeight() const override { return 500; }
  int BrowserScrollTop() const override { return scrollTop; }
  // The position is clamped to [0, scrollEnd]. With scrollTop 100, scrollEnd 300 and +250, it ends
  // at 300; with the default scrollEnd of 0, it stays at 0.
  void ScrollBrowserBy(int pixels) override { scrollTop = std::min(std::max(scrollTop + pixels, 0), scrollEnd); }

  size_t rows = 0;
  std::vector<size_t> repainted;
  int scrolledTo = -1;
  FocusArea focus = FocusArea::kList;
  store::TTreeNodeExt* treeSelection = nullptr;
  std::string panel, progressText, tip;
  bool showsSummary = false;
  int64_t shownPageId = -1;
  int scrollTop = 0;
  int scrollEnd = 0;
};

class FakeRenderer : public PageRenderer {
 public:
  // Item addresses are recorded, so tests compare identity rather than contents.
  void RenderSummaryPage(store::TSiteRecord& item) override { summaries.push_back(&item); }
  void RenderMessagePage(store::TTreeNodeExt* node) override { messages.push_back(node); }
  void RenderViewPage(PageState&) override { ++viewPages; }
  // Always false: there is never a next page.
  bool PageNext(PageState&) override { return false; }
  std::vector<store::TSiteRecord*> summaries;
  std::vector<store::TTreeNodeExt*> messages;
  int viewPages = 0;
};

class FakeOpener : public OpenPage {
 public:
  // Each address is recorded; setting accept to false makes opening fail.
  bool Open(const std::string& address) override {
    opened.push_back(address);
    return accept;
  }
  std::vector<std::string> opened;
  bool accept = true;
};

// A channel captioned `caption` under `parent`, with a feed title and link of its own.
inline store::TTreeNodeExt* AddTestChannel(store::ChannelStore& store, store::TTreeNodeExt* parent,
                                           const std::string& caption) {
  auto data = std::make_unique<store::TSiteList>();
  // The feed title and link differ from the caption, which lets tests tell the channel column's
  // cell ("ChanA") from its sort text ("ChanA feed") and build full item addresses.
  data->Site.title = caption + " feed";
  data->Site.link = "http://" + caption + ".example/";
  return store.Tree().AddChild(parent, caption, store::NodeKind::kChannel, std::move(data));
}

// An item of `channel` titled and linked `title`, `ageDays` old at `now`.
inline store::TSiteRecord* AddTestItem(store::ChannelStore& store, store::TTreeNodeExt* channel,
                                       const std::string& title, store::ItemState read, double now, double ageDays) {
  store::TSiteRecord record;
  record.title = title;
  record.link = title;
  record.read = read;
  // Dates are counted in days, so kNow 45000.5 with an age of 1 gives modified 44999.5.
  record.modified = now - ageDays;
  // The returned pointer lets tests change the stored item and compare it with list rows.
  return store.AddItemToChannel(*channel->Data(), record);
}

}  // namespace present::testing
