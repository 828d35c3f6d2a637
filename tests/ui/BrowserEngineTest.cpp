// SPDX-License-Identifier: MIT
// The web engine starts after the window: the window is drawn with its tree and list
// first, the tabs wait with stand-ins, and the headline page follows once the engine runs.
// Keys typed meanwhile do not start it: a start in the middle of a key press emptied the
// address box under the user's fingers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>
#include <string>

#include "WindowFixture.h"
#include "shell/navigation/PageAddress.h"
#include "shell/tabs/BrowserTabs.h"
#include "support/Processes.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"

namespace ui {
namespace {

// Notes whether the headline list had been drawn with its rows when the engine started.
class DrawnBeforeEngine : public QObject {
 public:
  explicit DrawnBeforeEngine(MainWindow& window) : window_(window) {
    window.ListView().viewport()->installEventFilter(this);
    connect(&window.Engine(), &BrowserEngine::started, this, [this] {
      listDrawnAtStart = listDrawn;
      startupRunningAtStart = window_.Controller().Lifecycle().StartupRunning();
    });
  }

  bool listDrawn = false;
  bool listDrawnAtStart = false;
  bool startupRunningAtStart = true;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && window_.Controller().Parts().Headlines.List().RowCount() > 0 &&
        !window_.Controller().Lifecycle().StartupRunning()) {
      listDrawn = true;
    }
    return false;
  }

 private:
  MainWindow& window_;
};

// The processes this program started directly that are the engine's.
int EngineChildren() {
  int count = 0;
  for (const long child : testsupport::ChildProcesses(::getpid())) {
    if (testsupport::CommandLine(child).find("QtWebEngineProcess") != std::string::npos) ++count;
  }
  return count;
}

class BrowserEngineTest : public testing::Test {
 protected:
  void SetUp() override { MakeFolderWithTwoItems(dir, dialogs); }

  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  QtEventLoop loop;
  app::StartupState startup;
};

TEST_F(BrowserEngineTest, StartsAfterTheWindowIsDrawnWithItsDataAndTheWaitingPageFollows) {
  app::DataSession session(dir.Path(), loop, dialogs);
  MainWindow window(loop, session, startup);
  DrawnBeforeEngine watch(window);
  window.Start();
  // The tabs are there, the engine is not: the summary tab waits with a stand-in.
  EXPECT_FALSE(window.Engine().Started());
  EXPECT_EQ(window.Browser().Tabs().StartedActiveView(), nullptr);

  ASSERT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
  EXPECT_TRUE(watch.listDrawnAtStart);
  EXPECT_FALSE(watch.startupRunningAtStart);
  WebTabs& tabs = window.Browser().Tabs();
  ASSERT_TRUE(ProcessUntil([&] {
    QWebEngineView* view = tabs.StartedActiveView();
    return view != nullptr && view->isVisible() && !window.Browser().Busy() &&
           shell::IsSummaryAddress(tabs.Location(window.Controller().Parts().Tabs.ActiveView())) &&
           RunScript(*view, QStringLiteral("document.body ? document.body.innerText : ''"))
               .toString()
               .contains(QLatin1String("unread"));
  }));
  // One zygote, whose children draw the pages: no second one kept idle beside it.
  EXPECT_EQ(EngineChildren(), 1);
}

TEST_F(BrowserEngineTest, AskingForAViewStartsTheEngineAtOnce) {
  app::DataSession session(dir.Path(), loop, dialogs);
  MainWindow window(loop, session, startup);
  window.Start();
  ASSERT_FALSE(window.Engine().Started());
  QWebEngineView* view = window.Browser().ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(window.Engine().Started());
  EXPECT_EQ(window.Browser().Tabs().StartedActiveView(), view);
  EXPECT_TRUE(ProcessUntil([&] { return !window.Controller().Lifecycle().StartupRunning(); }));
}

TEST_F(BrowserEngineTest, KeysTypedBeforeTheStartLeaveTheEngineAndTheAddressBoxAlone) {
  app::DataSession session(dir.Path(), loop, dialogs);
  MainWindow window(loop, session, startup);
  window.Start();
  ASSERT_FALSE(window.Engine().Started());
  QComboBox& box = window.AddressBox();
  box.setFocus();
  QTest::keyClicks(box.lineEdit(), QStringLiteral("http://example.jp/"));
  QTest::keyClick(box.lineEdit(), Qt::Key_Left);
  EXPECT_FALSE(window.Engine().Started());
  EXPECT_EQ(box.currentText(), QStringLiteral("http://example.jp/"));
  EXPECT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
}

}  // namespace
}  // namespace ui
