// SPDX-License-Identifier: MIT
// plover-compose: the helper that composes web archives and finds the articles of pages
// for plover-cli, which has no browser engine of its own. It reads requests from its
// standard input and answers each on its standard output (see shell/offline/ComposerProtocol.h),
// with the same off-screen pages as the desktop program, on the offscreen platform: it
// never shows anything. It ends when its input ends.
//
// Usage: plover-compose --data DATA-FOLDER

#include <QApplication>
#include <QSocketNotifier>
#include <QWebEngineProfile>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/StandardStreams.h"
#include "shell/offline/ComposerProtocol.h"
#include "text/Convert.h"
#include "ui/browser/WebArchiveComposer.h"
#include "ui/browser/WebArticleExtractor.h"
#include "ui/qt/QtText.h"
#include "ui/window/DesktopStart.h"

namespace {

// The heap of a page's scripts, at most (MiB).
constexpr int kScriptHeapMiB = 256;

// The request and answer lines travel on descriptors of their own: the engine's
// processes inherit standard input and output, and what they might print there must
// never pass for an answer, nor keep the requests' end from being seen.
using ProtocolDescriptors = platform::ChannelDescriptors;

std::string DataFolderArgument(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--data") return platform::WithSlash(argv[i + 1]);
  }
  return {};
}

// Reads the requests, one at a time: a request waits until the one before is answered.
class Helper : public QObject {
 public:
  Helper(ProtocolDescriptors fds, ui::WebArchiveComposer& composer, ui::WebArticleExtractor& extractor)
      : fds_(fds), composer_(composer), extractor_(extractor), notifier_(fds.in, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
  }

 private:
  void Read() {
    char chunk[4096];
    const platform::ReadResult got = platform::ReadSomeBytes(fds_.in, chunk, sizeof chunk);
    if (got.retry) return;
    if (got.count <= 0) {
      notifier_.setEnabled(false);
      composer_.Abandon();
      extractor_.Abandon();
      QCoreApplication::quit();
      return;
    }
    buffer_.append(chunk, static_cast<size_t>(got.count));
    TakeNext();
  }

  void TakeNext() {
    if (busy_) return;
    const size_t end = buffer_.find('\n');
    if (end == std::string::npos) return;
    const std::string line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    const std::optional<shell::ComposeOrder> order = shell::ParseComposeRequestLine(line);
    if (!order) {
      Reply(shell::ComposeAnswer{false, "not a request"});
      TakeNext();
      return;
    }
    busy_ = true;
    const std::string output = order->outputPath;
    if (order->work == shell::ComposeWork::kArticle) {
      extractor_.ExtractJson(shell::ExtractRequest{order->request.address, order->request.timeLimitMs},
                             [this, output](std::optional<std::string> json, const std::string& reason) {
                               if (!json) {
                                 Finish(shell::ComposeAnswer{false, text::SjisToUtf8(reason)});
                               } else if (!platform::WriteFileDurably(output, *json)) {
                                 Finish(shell::ComposeAnswer{false, "cannot write " + output});
                               } else {
                                 Finish(shell::ComposeAnswer{true, {}});
                               }
                             });
      return;
    }
    composer_.Compose(order->request, [this, output](shell::ComposeResult result) {
      shell::ComposeAnswer answer{result.composed, text::SjisToUtf8(result.reason)};
      if (result.composed && !platform::WriteFileDurably(output, result.archive)) {
        answer = shell::ComposeAnswer{false, "cannot write " + output};
      }
      Finish(answer);
    });
  }

  void Finish(const shell::ComposeAnswer& answer) {
    busy_ = false;
    Reply(answer);
    // The next request waits for the loop, not inside the composer's answer.
    QMetaObject::invokeMethod(
        this, [this] { TakeNext(); }, Qt::QueuedConnection);
  }

  void Reply(const shell::ComposeAnswer& answer) {
    platform::WriteAllBytes(fds_.out, shell::ComposeAnswerLine(answer));
  }

  ProtocolDescriptors fds_;
  ui::WebArchiveComposer& composer_;
  ui::WebArticleExtractor& extractor_;
  QSocketNotifier notifier_;
  std::string buffer_;
  bool busy_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const ProtocolDescriptors fds = platform::TakeStandardStreams();
  if (fds.in < 0 || fds.out < 0) return 1;
  const std::string dataFolder = DataFolderArgument(argc, argv);
  if (dataFolder.empty()) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The scripts a page may run here (Readability, and the pages' own while an archive's
  // page loads) get a bounded heap: a hostile page ends its renderer, not the machine.
  const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  const std::string flags =
      std::string(given != nullptr ? given : "") + " --js-flags=--max-old-space-size=" + std::to_string(kScriptHeapMiB);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  ui::PrepareWebEngine();
  QApplication application(argc, argv);

  // The profile of the desktop program, with its cookies: plover-cli changes data only
  // while the desktop program is not running, so the two never share it at once.
  auto* profile = new QWebEngineProfile(QStringLiteral("Plover"));
  profile->setPersistentStoragePath(ui::PathToQString(dataFolder + "system/browser"));
  profile->setCachePath(ui::PathToQString(dataFolder + "system/browser/cache"));
  int status = 0;
  {
    ui::WebArchiveComposer composer(*profile, dataFolder + "system/compose-engine.part");
    ui::WebArticleExtractor extractor(*profile);
    Helper helper(fds, composer, extractor);
    status = QApplication::exec();
  }
  // Every page of the profile is gone: now the profile may go.
  delete profile;
  return status;
}
