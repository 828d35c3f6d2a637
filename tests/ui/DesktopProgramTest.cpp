// SPDX-License-Identifier: MIT
// The desktop program as a whole, started as the desktop starts it: an end signal that
// comes while a log-on start waits its pause ends the program before its window is made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <string>

#include "platform/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace ui {
namespace {

TEST(DesktopProgramTest, AnEndSignalDuringTheLogonPauseEndsTheStartWithoutAWindow) {
  testsupport::TempDir dir;
  const std::string data = dir / "data";
  ASSERT_EQ(::mkdir(data.c_str(), 0700), 0);
  // Five minutes of pause after a log-on start: far longer than the test waits for it.
  testsupport::WriteFile(data + "/plover.ini", "[Ev_Main]\r\nPausetime=300\r\nTrayRefreshMode=0\r\n");
  // The program finds its data folder through plover.drv beside it.
  const std::string program = dir / "plover";
  std::filesystem::copy_file(PLOVER_DESKTOP, program);
  testsupport::WriteFile(dir / "plover.drv", data + "\r\n");

  testsupport::StartedProgram started(program, {"/startup"});
  // The start-up holds the data folder's lock from before the pause until the end.
  QElapsedTimer waited;
  waited.start();
  while (!platform::IsFileLocked(data + "/.plover.lock") && waited.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_TRUE(platform::IsFileLocked(data + "/.plover.lock"));
  ASSERT_EQ(::kill(started.Pid(), SIGTERM), 0);
  const testsupport::ProgramRun run = started.Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  // No window was made: no data was loaded, so none was saved either.
  EXPECT_FALSE(testsupport::FileExists(data + "/plover.dat"));
}

}  // namespace
}  // namespace ui
