// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "app/main/KeywordBox.h"
#include "app/session/DataSession.h"
#include "formats/feeds/DocumentSource.h"
#include "formats/media/MediaHandOver.h"
#include "platform/EventLoop.h"
#include "platform/UiLock.h"
#include "present/HeadlineAssembly.h"
#include "present/HeadlineView.h"
#include "present/KeywordListQuery.h"
#include "present/Styles.h"
#include "present/SummaryPages.h"
#include "search/SearchCount.h"
#include "store/ItemStates.h"
#include "store/TreeEditor.h"

namespace app {

// The reading side of the window, wired once: the item states, the count of the saved
// searches, the tree editor, the styles and the summary pages they fill, the headline list
// and its keyword box. The pages open in the browser's tabs (`Opener`, `Display`).
class ReadingAssembly {
 public:
  struct Parts {
    platform::EventLoop& Loop;
    DataSession& Session;
    formats::DocumentSource& Web;
    present::HeadlineView& ListView;
    store::TreeEditHost& TreeHost;
    const platform::UiLock& Lock;
    present::OpenPage& Opener;
    present::PageDisplay& Display;
    formats::MediaHandOver& HandOver;
    std::string ProgramFolder;
  };

  explicit ReadingAssembly(const Parts& parts);
  ReadingAssembly(const ReadingAssembly&) = delete;
  ReadingAssembly& operator=(const ReadingAssembly&) = delete;

  // The summary page once more, e.g. with another style: the current view-mode page, the
  // selected headline, or the selected node's message.
  void RenderSummaryAgain();
  // The selected node's headline list built again: an update or a registration changed its
  // items.
  void ReloadList();

  store::ItemStateContext& States() { return states_; }
  search::SearchCount& SearchCount() { return searchCount_; }
  store::TreeEditor& Editor() { return editor_; }
  present::Styles& Styles() { return styles_; }
  present::SummaryPages& Pages() { return pages_; }
  present::HeadlineAssembly& Headlines() { return headlines_; }
  present::HeadlineList& List() { return headlines_.List(); }
  KeywordBox& Keywords() { return keywordBox_; }

 private:
  present::PageServices MakePageServices(const Parts& parts);

  settings::Settings& settings_;
  store::ItemStateContext states_;
  search::SearchCount searchCount_;
  store::TreeEditor editor_;
  present::KeywordListQuery query_;
  present::Styles styles_;
  present::SummaryPages pages_;
  present::HeadlineAssembly headlines_;
  KeywordBox keywordBox_;
};

}  // namespace app
