// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "app/session/DataSession.h"
#include "cli/Commands.h"
#include "platform/InterruptWatch.h"
#include "platform/PlainEventLoop.h"
#include "shell/reading/FullTextFetch.h"

namespace cli {

// The helper that loads pages in the browser engine for plover-cli: the one PLOVER_COMPOSE
// names, or plover-compose next to plover-cli.
std::string ComposeHelperPath(const CommandContext& context);

// The full text of a session's items on the terminal: a line per article (the address,
// and why not on an indented line), fetched by the helper. The same fetching serves
// "plover-cli fulltext" and the end of "plover-cli update".
class ConsoleFullText : private shell::FullTextView {
 public:
  ConsoleFullText(const CommandContext& context, app::DataSession& session, platform::PlainEventLoop& loop);
  ~ConsoleFullText() override;

  shell::FullTextFetch& Fetch() { return fetch_; }

  // Runs the loop until nothing waits; an interrupt the watch sees (Ctrl+C) empties the
  // queue (the page being read is finished), a second one ends at once. Prints the counts
  // at the end.
  void RunToEnd(const platform::InterruptWatch& interrupts);

 private:
  void SetFullTextStatus(const std::string&) override {}
  void ArticleArrived(const store::TSiteRecord&) override {}
  void EntryDone(const shell::FullTextReport& report) override;
  void FetchingFinished() override;

  platform::PlainEventLoop& loop_;
  shell::FullTextFetch fetch_;
  std::unique_ptr<shell::ArticleExtractor> helper_;
};

}  // namespace cli
