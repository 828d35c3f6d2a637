// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QWebEngineProfile;
class QWidget;

namespace ui {

// The web engine of the window: its one profile, with cookies, storage and cache in the
// data folder's system/browser/. The engine costs a good part of the start, so it starts
// only once the window is on the screen with its tree and list (StartAfterWindowDrawn),
// or earlier when something asks for the profile. Whoever needs the profile's set-up
// (a scheme handler) registers it with WhenStarted; it runs once the profile exists.
class BrowserEngine : public QObject {
  Q_OBJECT

 public:
  // The disk cache of the profile, at most.
  static constexpr int kCacheBytes = 64 << 20;

  // `dataFolder` with a trailing "/" (UTF-8).
  BrowserEngine(std::string dataFolder, QObject* parent);
  ~BrowserEngine() override;

  bool Started() const { return profile_ != nullptr; }
  // The profile; the engine starts now when it has not yet.
  QWebEngineProfile& Profile();
  void WhenStarted(std::function<void(QWebEngineProfile&)> setUp);

  // Starts the engine right after the first drawing of `window` for which `ready` holds
  // (the start-up has loaded the data): the window appears first and the pages follow.
  void StartAfterWindowDrawn(QWidget& window, std::function<bool()> ready);

 signals:
  // The profile exists now; views waiting for it can be made.
  void started();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StopWatching();

  std::string dataFolder_;
  QWebEngineProfile* profile_ = nullptr;
  std::vector<std::function<void(QWebEngineProfile&)>> setUps_;
  QPointer<QWidget> window_;
  std::function<bool()> ready_;
  bool watching_ = false;
};

// What the engine needs before the QApplication exists, besides the page scheme: no
// sandbox as root, one renderer for the pages of one site (the program's own pages share
// one) and at most a few renderers in all. Unless PLOVER_GPU=1, pages and the window are
// drawn without OpenGL, which keeps the graphics driver (tens of megabytes) out of the
// process; a user who set QT_QUICK_BACKEND or QT_XCB_GL_INTEGRATION keeps OpenGL and
// those choices. Returns whether the window draws through OpenGL.
bool PrepareEngineProcesses();

}  // namespace ui
