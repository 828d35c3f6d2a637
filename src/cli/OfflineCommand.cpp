// SPDX-License-Identifier: MIT
// "plover-cli offline": the offline copies of a node's items, made on the same queue as
// the window's "全てオフライン用に保存" with a helper program that has the browser engine
// plover-cli itself does without.
#include <ctime>
#include <string>

#include "app/registration/NodePath.h"
#include "app/session/DataSession.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/ConsoleFullText.h"
#include "cli/OpenedFolder.h"
#include "cli/Output.h"
#include "platform/InterruptWatch.h"
#include "shell/offline/ComposerProcess.h"
#include "shell/offline/OfflineCommands.h"
#include "shell/offline/OfflineSaver.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace cli {
namespace {

constexpr int64_t kInterruptCheckMs = 100;

// The work on the terminal: a line per page, the balloon's text at the end.
class ConsoleOfflineView : public shell::OfflineSaverView {
 public:
  explicit ConsoleOfflineView(platform::PlainEventLoop& loop) : loop_(loop) {}

  void SetSaveStatus(const std::string&) override {}
  void RepaintItem(const store::TSiteRecord&) override {}
  void ShowBalloon(const std::string&, const std::string& text) override { balloon_ = text; }
  void SavingFinished() override { loop_.Quit(); }
  void EntryDone(const shell::SaveReport& report) override {
    if (report.saved) {
      PrintLine(stdout, text::J("保存しました: ") + report.address);
    } else {
      PrintLine(stdout, text::J("保存できませんでした: ") + report.address);
      if (!report.reason.empty()) PrintLine(stdout, "  " + report.reason);
    }
  }

  // The balloon's text with its line break as the terminal's.
  std::string Summary() const {
    std::string summary = balloon_;
    for (size_t pos = summary.find("\r\n"); pos != std::string::npos; pos = summary.find("\r\n", pos)) {
      summary.erase(pos, 1);
    }
    return summary;
  }

 private:
  platform::PlainEventLoop& loop_;
  std::string balloon_;
};

store::TTreeNodeExt* NodeOf(app::DataSession& session, const std::string& path) {
  const std::string captions = text::Utf8ToSjis(path);
  store::TTreeNodeExt* node = captions.empty() ? nullptr : app::FindNodeByPath(session.Tree(), captions);
  if (node == nullptr) throw CommandError(text::J("ノードが見つかりません: ") + PathText(path));
  return node;
}

}  // namespace

int RunOffline(const CommandContext& context, const CommandArguments& arguments) {
  if (arguments.operands.empty()) throw CommandError(text::J("ノードのパスを指定してください。"), kExitUsage);
  OpenedFolder folder(context, app::DataAccess::kReadWrite);
  app::DataSession& session = folder.Session();
  store::TTreeNodeExt* node = NodeOf(session, arguments.operands[0]);

  platform::PlainEventLoop& loop = folder.Loop();
  ConsoleOfflineView view(loop);
  shell::OfflineSaver saver(shell::OfflineServices{session.Settings(), session.Store(), loop, view,
                                                   session.DataFolder(), [] { return std::time(nullptr); },
                                                   shell::ProcessEnvironment()});
  shell::ComposerProcess composer(loop, ComposeHelperPath(context), {"--data", session.DataFolder()},
                                  session.DataFolder() + "system/compose.part");
  saver.SetComposer(&composer);
  if (shell::QueueOfflineCopiesBelow(saver, node, arguments.Has("--unread")) == 0) {
    PrintLine(stdout, text::J("保存する記事はありません"));
    return kExitOk;
  }

  // Ctrl+C empties the queue as "進行中のスクラップ/保存作業を中止" does: the page being
  // saved is finished and what was saved is kept. A second Ctrl+C ends at once.
  platform::InterruptWatch interrupts;
  bool stopping = false;
  platform::Timer interruptCheck(loop, kInterruptCheckMs, platform::TimerKind::kRepeating, [&] {
    if (stopping || !interrupts.Interrupted()) return;
    stopping = true;
    PrintLine(stderr, text::J("保存を中止しています…"));
    saver.EmptyQueues();
  });
  interruptCheck.Start();
  loop.Run();
  interruptCheck.Stop();
  PrintLine(stdout, view.Summary());

  const store::SaveResult saved = session.Save(false);
  if (saved != store::SaveResult::kSaved && saved != store::SaveResult::kNotNeeded) {
    throw CommandError(text::J("データを保存できませんでした: ") + PathText(session.DataFolder()));
  }
  return saver.Failed() == 0 ? kExitOk : kExitFailed;
}

}  // namespace cli
