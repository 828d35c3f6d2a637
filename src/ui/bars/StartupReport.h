// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdio>

class QWebEnginePage;

namespace ui {

class MainWindow;

// For the start-up benchmark: when PLOVER_STARTUP_REPORT names a file, the moments the
// main window is first drawn, its headline list is first drawn with rows after the data
// loaded, the web engine has started and the first headline page has loaded are appended
// to that file as lines "<event> <CLOCK_MONOTONIC nanoseconds> <main thread's processor
// time in nanoseconds>". Without the variable it does nothing.
class StartupReport : public QObject {
  Q_OBJECT

 public:
  explicit StartupReport(MainWindow& window);
  ~StartupReport() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Write(const char* event);
  void WatchForPage();

  MainWindow& window_;
  std::FILE* out_ = nullptr;
  bool windowDrawn_ = false;
  bool listDrawn_ = false;
  QTimer pageWatch_;
  QPointer<QWebEnginePage> page_;
};

}  // namespace ui
