// SPDX-License-Identifier: MIT
// How often the window paints during an update run: the paint pacer's frames, and the
// status bar's text panel, whose changes lay nothing out again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QWidget>
#include <cstdint>

#include "WindowFixture.h"
#include "ui/bars/StatusLine.h"
#include "ui/bars/UpdateProgress.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PaintPacer.h"

namespace ui {
namespace {

// Counts the events of one type that reach the widget it watches.
class EventCounter : public QObject {
 public:
  EventCounter(QObject& watched, QEvent::Type type) : type_(type) { watched.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PacedWindow : public ::testing::Test {
 protected:
  PacedWindow() {
    window.resize(300, 200);
    child->resize(100, 100);
    window.show();
    Settle();
    paints.count = 0;
  }

  // A change of the child, and the loop's turn after it.
  void Change() {
    child->update();
    QCoreApplication::processEvents();
  }

  QWidget window;
  QWidget* child = new QWidget(&window);
  int64_t now = 1000;
  PaintPacer pacer{window, [this] { return now; }};
  EventCounter paints{*child, QEvent::Paint};
};

TEST_F(PacedWindow, PaintsOnceAFrameWhileActiveAndWhatWasHeldBackAtItsEnd) {
  pacer.SetActive(true);
  Change();
  EXPECT_EQ(paints.count, 1);
  // Within the frame every change waits, however many turns the loop takes.
  now += PaintPacer::kFrameMs - 1;
  for (int i = 0; i < 10; ++i) Change();
  EXPECT_EQ(paints.count, 1);
  // The frame is over: the held-back paint is made, with all of them.
  now += 1;
  EXPECT_TRUE(ProcessUntil([&] { return paints.count == 2; }));
  Settle();
  EXPECT_EQ(paints.count, 2);

  // Switched off, a paint held back is made at once, and every change paints again.
  Change();
  EXPECT_EQ(paints.count, 2);
  pacer.SetActive(false);
  Settle();
  EXPECT_EQ(paints.count, 3);
  Change();
  Change();
  EXPECT_EQ(paints.count, 5);
}

TEST_F(PacedWindow, AnIdleWindowIsNotPaintedByThePacer) {
  pacer.SetActive(true);
  pacer.SetActive(false);
  Settle();
  EXPECT_EQ(paints.count, 0);
  Change();
  EXPECT_EQ(paints.count, 1);
}

// A run shows every channel it checks in the status bar's first panel. Its new texts lay
// out neither the status bar nor the window, and whatever it shows, it asks for the same
// room; a text longer than its room is cut, not the window widened.
TEST(StatusLineTest, ANewTextLaysNothingOutAgain) {
  QMainWindow window;
  auto* line = new StatusLine(window.statusBar());
  window.statusBar()->addWidget(line, 1);
  window.resize(400, 300);
  window.show();
  Settle();
  const QSize hint = line->sizeHint();
  const QSize windowMinimum = window.minimumSizeHint();
  EventCounter barLayouts(*window.statusBar(), QEvent::LayoutRequest);
  EventCounter windowLayouts(window, QEvent::LayoutRequest);

  const QString longText = QString::fromUtf8("ポ表ソ確認中 : ") + QString(500, QChar(u'能'));
  for (const QString& text : {QString::fromUtf8("確認中 : ポ表 …"), longText, QString()}) {
    line->setText(text);
    Settle();
    EXPECT_EQ(line->text(), text);
    EXPECT_EQ(line->accessibleName(), text);
    EXPECT_EQ(line->sizeHint(), hint);
  }
  EXPECT_EQ(barLayouts.count, 0);
  EXPECT_EQ(windowLayouts.count, 0);
  EXPECT_EQ(window.minimumSizeHint(), windowMinimum);
  EXPECT_LE(line->width(), window.width());
}

// The main window on a folder of one channel.
class RunWindow : public OpenedWindowTest {};

// A run moves the progress bar once a channel. The bar takes each value without painting
// on the spot (a paint there would draw and send the whole window to the display every
// time) and shows the last one with the window's next paint.
TEST_F(RunWindow, TheProgressBarTakesARunsStepsWithoutPaintingOnTheSpot) {
  MainWindow& window = opened.window;
  window.show();
  auto* bar = window.statusBar()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  window.Progress().ShowProgress(0, 300);
  ASSERT_TRUE(ProcessUntil([&] { return bar->isVisible(); }));
  Settle();

  EventCounter paints(*bar, QEvent::Paint);
  for (int done = 1; done <= 150; ++done) window.Progress().ShowProgress(done, 300);
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(bar->value(), 150);
  EXPECT_TRUE(ProcessUntil([&] { return paints.count > 0; }));
  EXPECT_TRUE(opened.Close());
}

// The window paints once a frame for as long as a run holds its user interface.
TEST_F(RunWindow, ARunPacesThePaintsOfTheWindow) {
  MainWindow& window = opened.window;
  auto* pacer = window.findChild<PaintPacer*>();
  ASSERT_NE(pacer, nullptr);
  EXPECT_FALSE(pacer->Active());
  window.Progress().LockUserInterface(true, false);
  EXPECT_TRUE(pacer->Active());
  window.Progress().UnlockUserInterface();
  EXPECT_FALSE(pacer->Active());
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
