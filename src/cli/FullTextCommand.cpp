// SPDX-License-Identifier: MIT
// "plover-cli fulltext": the articles of a node's items, fetched as the window fetches
// the full text of a channel after an update run, by the helper that has the browser
// engine plover-cli itself does without.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/registration/NodePath.h"
#include "app/session/DataSession.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/ConsoleFullText.h"
#include "cli/OpenedFolder.h"
#include "cli/Output.h"
#include "platform/InterruptWatch.h"
#include "shell/offline/ComposerProcess.h"
#include "store/LocalClock.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace cli {
namespace {

// How often, in milliseconds, the repeating timer in RunToEnd checks for Ctrl+C while the loop
// runs.
constexpr int64_t kInterruptCheckMs = 100;
constexpr char kHelperName[] = "plover-compose";
constexpr char kHelperVariable[] = "PLOVER_COMPOSE";

}  // namespace

// A non-empty PLOVER_COMPOSE names the helper; otherwise it is plover-compose joined to
// programFolder with no separator added.
std::string ComposeHelperPath(const CommandContext& context) {
  const char* chosen = std::getenv(kHelperVariable);
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return context.programFolder + kHelperName;
}

ConsoleFullText::ConsoleFullText(const CommandContext& context, app::DataSession& session,
                                 platform::PlainEventLoop& loop)
    : loop_(loop),
      fetch_(shell::FullTextServices{session.Settings(), session.Store(), loop, *this, store::LocalNow}),
      helper_(std::make_unique<shell::ComposerProcess>(loop, ComposeHelperPath(context),
                                                       std::vector<std::string>{"--data", session.DataFolder()},
                                                       session.DataFolder() + "system/compose.part")) {
  // The fetch gets a plain pointer to the helper, and helper_ keeps owning it. The fetch reports
  // each entry and its end back to this object, passed as *this above.
  fetch_.SetExtractor(helper_.get());
}

ConsoleFullText::~ConsoleFullText() {
  // Closes the fetch explicitly before the members are destroyed.
  fetch_.Close();
}

void ConsoleFullText::EntryDone(const shell::FullTextReport& report) {
  if (report.fetched) {
    PrintLine(stdout, text::J("本文を取得しました: ") + report.address);
    return;
  }
  PrintLine(stdout, text::J("本文を取得できませんでした: ") + report.address);
  if (!report.reason.empty()) PrintLine(stdout, "  " + report.reason);
}

void ConsoleFullText::FetchingFinished() {
  // Quitting the loop is what lets loop_.Run() in RunToEnd return.
  loop_.Quit();
}

void ConsoleFullText::RunToEnd(const platform::InterruptWatch& interrupts) {
  // With nothing being fetched, no FetchingFinished would come to quit the loop, so the loop is
  // not run.
  if (!fetch_.Working()) return;
  // Ctrl+C drops the pages still waiting; what was fetched is kept.
  bool stopping = false;
  platform::Timer interruptCheck(loop_, kInterruptCheckMs, platform::TimerKind::kRepeating, [&] {
    // The stopping flag empties the queue only on the first interrupt seen; later checks do
    // nothing.
    if (stopping || !interrupts.Interrupted()) return;
    stopping = true;
    PrintLine(stderr, text::J("本文の取得を中止しています…"));
    fetch_.EmptyQueue();
  });
  interruptCheck.Start();
  loop_.Run();
  // The timer is stopped once the loop has returned, so it stops checking before the totals are
  // printed.
  interruptCheck.Stop();
  PrintLine(stdout, text::J("本文の取得: 取得数 ") + std::to_string(fetch_.Fetched()) + text::J("件 / 失敗数 ") +
                        std::to_string(fetch_.Failed()) + text::J("件"));
}

int RunFullText(const CommandContext& context, const CommandArguments& arguments) {
  if (arguments.operands.empty()) throw CommandError(text::J("ノードのパスを指定してください。"), kExitUsage);
  OpenedFolder folder(context, app::DataAccess::kReadWrite);
  app::DataSession& session = folder.Session();
  // A path whose conversion comes out empty is treated as not found.
  const std::string captions = text::Utf8ToSjis(arguments.operands[0]);
  store::TTreeNodeExt* node = captions.empty() ? nullptr : app::FindNodeByPath(session.Tree(), captions);
  if (node == nullptr) throw CommandError(text::J("ノードが見つかりません: ") + PathText(arguments.operands[0]));

  ConsoleFullText fullText(context, session, folder.Loop());
  // "--unread" is passed to QueueBelow. With zero articles queued, the command ends successfully
  // without running the loop.
  const size_t queued = fullText.Fetch().QueueBelow(node, arguments.Has("--unread"));
  if (queued == 0) {
    PrintLine(stdout, text::J("本文を取得する記事はありません"));
    return kExitOk;
  }
  PrintLine(stderr, text::J("本文を取得します: ") + std::to_string(queued) + text::J("件"));
  platform::InterruptWatch interrupts;
  fullText.RunToEnd(interrupts);

  // The save runs after an interrupt too, so the articles already fetched are kept. kNotNeeded
  // counts as success, and any failed fetch makes the exit kExitFailed.
  const store::SaveResult saved = session.Save(false);
  if (saved != store::SaveResult::kSaved && saved != store::SaveResult::kNotNeeded) {
    throw CommandError(text::J("データを保存できませんでした: ") + PathText(session.DataFolder()));
  }
  return fullText.Fetch().Failed() == 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
