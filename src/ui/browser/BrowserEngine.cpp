// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserEngine.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/Process.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Renderers in all: sites beyond that share one (the engine still keeps sites apart where
// its site isolation insists).
constexpr int kRendererLimit = 4;

void AddEngineFlag(std::string& flags, const std::string& flag) {
  const std::string name = flag.substr(0, flag.find('='));
  if (flags.find(name) != std::string::npos) return;
  if (!flags.empty()) flags += ' ';
  flags += flag;
}

}  // namespace

BrowserEngine::BrowserEngine(std::string dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {}

BrowserEngine::~BrowserEngine() {
  StopWatching();
}

QWebEngineProfile& BrowserEngine::Profile() {
  if (profile_ == nullptr) {
    StopWatching();
    profile_ = new QWebEngineProfile(QStringLiteral("Plover"), this);
    profile_->setPersistentStoragePath(PathToQString(dataFolder_ + "system/browser"));
    profile_->setCachePath(PathToQString(dataFolder_ + "system/browser/cache"));
    profile_->setHttpCacheMaximumSize(kCacheBytes);
    for (auto& setUp : setUps_) setUp(*profile_);
    setUps_.clear();
    emit started();
  }
  return *profile_;
}

void BrowserEngine::WhenStarted(std::function<void(QWebEngineProfile&)> setUp) {
  if (profile_ != nullptr) {
    setUp(*profile_);
  } else {
    setUps_.push_back(std::move(setUp));
  }
}

void BrowserEngine::StartAfterWindowDrawn(QWidget& window, std::function<bool()> ready) {
  if (Started() || watching_) return;
  window_ = &window;
  ready_ = std::move(ready);
  watching_ = true;
  // Every widget of the window draws itself; the application sees each of those events.
  qApp->installEventFilter(this);
}

bool BrowserEngine::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || !watching_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || window_ == nullptr || widget->window() != window_ || !ready_()) return false;
  StopWatching();
  // After this drawing and whatever else is waiting to be drawn.
  QTimer::singleShot(0, this, [this] { Profile(); });
  return false;
}

void BrowserEngine::StopWatching() {
  if (!watching_) return;
  watching_ = false;
  qApp->removeEventFilter(this);
}

bool PrepareEngineProcesses() {
  if (platform::RunningAsRoot()) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = given != nullptr ? given : "";
  // The engine's error pages, menus and status texts follow the program's language, not
  // the machine's locale (often C.UTF-8, which would make them English).
  AddEngineFlag(flags, "--lang=ja");
  AddEngineFlag(flags, "--process-per-site");
  AddEngineFlag(flags, "--renderer-process-limit=" + std::to_string(kRendererLimit));
  // Chromium keeps a second zygote, unsandboxed, as a template for helper processes this
  // program never starts: about 8 MiB of the engine's memory for nothing. Without it, such
  // a helper would be started directly.
  AddEngineFlag(flags, "--no-unsandboxed-zygote");
  const char* gpu = std::getenv("PLOVER_GPU");
  const bool chosen = std::getenv("QT_QUICK_BACKEND") != nullptr || std::getenv("QT_XCB_GL_INTEGRATION") != nullptr;
  const bool openGl = chosen || (gpu != nullptr && std::string(gpu) == "1");
  if (!openGl) {
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    AddEngineFlag(flags, "--disable-gpu");
  }
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
  return openGl;
}

}  // namespace ui
