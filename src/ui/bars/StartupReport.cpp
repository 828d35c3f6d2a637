// SPDX-License-Identifier: MIT
#include "ui/bars/StartupReport.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <ctime>

#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"
#include "ui/window/MainWindow.h"

namespace ui {
namespace {

constexpr int kPageWatchMs = 5;

}  // namespace

StartupReport::StartupReport(MainWindow& window) : QObject(&window), window_(window) {
  const char* path = std::getenv("PLOVER_STARTUP_REPORT");
  // With the variable unset or empty, nothing is connected and no filter is installed, so `Write`
  // is never reached.
  if (path == nullptr || *path == '\0') return;
  // Opened for appending, so several runs collect their lines in one file.
  out_ = std::fopen(path, "a");
  if (out_ == nullptr) return;
  window_.installEventFilter(this);
  window_.ListView().viewport()->installEventFilter(this);
  connect(&window_.Engine(), &BrowserEngine::started, this, [this] { Write("engine"); });
  pageWatch_.setInterval(kPageWatchMs);
  connect(&pageWatch_, &QTimer::timeout, this, &StartupReport::WatchForPage);
  // Polls every 5 ms until an active web view has started; `WatchForPage` stops the timer.
  pageWatch_.start();
}

StartupReport::~StartupReport() {
  if (out_ != nullptr) std::fclose(out_);
}

void StartupReport::Write(const char* event) {
  timespec now{};
  timespec cpu{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  // Nanoseconds are seconds times 1e9 plus the remainder: 2 s and 500 ns give 2000000500.
  std::fprintf(out_, "%s %lld %lld\n", event, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
               static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
  // Each line is flushed at once, so it is kept even if the process ends without closing the file.
  std::fflush(out_);
}

bool StartupReport::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  // The moment the drawing begins: what else is waiting in the loop (the web engine's
  // start) must not count.
  if (watched == &window_ && !windowDrawn_) {
    windowDrawn_ = true;
    Write("window");
  } else if (watched == window_.ListView().viewport() && !listDrawn_) {
    const QAbstractItemModel* rows = window_.ListView().model();
    // A paint during start-up or with no rows is not the one measured; `listDrawn_` stays false,
    // so the next paint is tried again.
    if (window_.Controller().StartupRunning() || rows == nullptr || rows->rowCount() == 0) return false;
    listDrawn_ = true;
    Write("list");
  }
  // Every event passes on; the filter only observes.
  return false;
}

void StartupReport::WatchForPage() {
  if (page_ != nullptr) return;
  QWebEngineView* view = window_.Browser().Tabs().StartedActiveView();
  if (view == nullptr) return;
  page_ = view->page();
  pageWatch_.stop();
  // Only a successful load of a "plover" page counts, and only the first; after that the
  // connection is cut. `page_` is a QPointer and reads null once the page is gone.
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok || page_ == nullptr || page_->url().scheme() != QStringLiteral("plover")) return;
    disconnect(page_, nullptr, this, nullptr);
    Write("page");
  });
}

}  // namespace ui
