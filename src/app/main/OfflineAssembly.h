// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "app/main/FullTextWindow.h"
#include "app/main/OfflineWindow.h"
#include "app/main/UpdateAssembly.h"
#include "app/session/DataSession.h"
#include "fetch/UpdateRunView.h"
#include "platform/EventLoop.h"
#include "platform/UiLock.h"
#include "present/HeadlineAssembly.h"
#include "shell/offline/OfflineCommands.h"
#include "shell/offline/OfflineSaver.h"
#include "shell/pages/HeadlinePageCommands.h"
#include "shell/reading/FullTextFetch.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tools/DesktopOpener.h"
#include "shell/tools/MediaCommands.h"

namespace app {

// The offline side of the window, wired once: the saving of offline copies and scraps,
// the fetching of full text, the commands of their menus and the enclosure commands, with
// the windows that show their progress.
class OfflineAssembly {
 public:
  struct Parts {
    platform::EventLoop& Loop;
    DataSession& Session;
    fetch::UpdateRunView& Run;
    const platform::UiLock& Lock;
    present::HeadlineAssembly& Headlines;
    shell::HeadlinePageCommands& PageCommands;
    shell::BrowserTabs& Tabs;
    shell::DesktopOpener& Desktop;
    UpdateAssembly& Update;
    // The summary page drawn again when an article arrives for what it shows.
    std::function<void()> RenderAgain;
  };

  explicit OfflineAssembly(const Parts& parts);
  OfflineAssembly(const OfflineAssembly&) = delete;
  OfflineAssembly& operator=(const OfflineAssembly&) = delete;

  // The window's off-screen pages: the composer that makes the archives and the
  // extractor that reads the articles.
  void SetArchiveComposer(shell::ArchiveComposer* composer) { saver_.SetComposer(composer); }
  void SetArticleExtractor(shell::ArticleExtractor* extractor) { fullText_.SetExtractor(extractor); }
  // The program ends: nothing more is saved or fetched.
  void EmptyQueues();

  shell::OfflineSaver& Saver() { return saver_; }
  shell::FullTextFetch& FullText() { return fullText_; }
  shell::OfflineCommands& Commands() { return commands_; }
  shell::MediaCommands& Media() { return media_; }

 private:
  OfflineWindow offlineWindow_;
  shell::OfflineSaver saver_;
  FullTextWindow fullTextWindow_;
  shell::FullTextFetch fullText_;
  shell::OfflineCommands commands_;
  shell::MediaCommands media_;
};

}  // namespace app
