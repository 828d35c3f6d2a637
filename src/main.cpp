// SPDX-License-Identifier: MIT
// plover: the desktop program. The start-up finds the data folder, writes the built-in
// files, makes sure this is the only copy on that folder and, after a log-on start, waits
// its pause; then the main window takes over.

#include <QApplication>
#include <QDBusConnection>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/session/DataFolder.h"
#include "app/startup/CommandLine.h"
#include "app/startup/Startup.h"
#include "platform/Allocator.h"
#include "platform/InterruptWatch.h"
#include "text/Convert.h"
#include "ui/bars/ToolbarIcons.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/window/DesktopStart.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SleepWatch.h"

namespace {

constexpr int kSignalCheckMs = 200;

}  // namespace

int main(int argc, char** argv) {
  platform::TuneAllocator();
  // The usage and the version need neither a display nor a data folder.
  const app::CommandLine line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.Help || line.Version) {
    const std::string text =
        line.Help ? text::SjisToUtf8(app::DesktopUsage()) : "plover " + app::ProgramVersion() + "\n";
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  ui::PrepareWebEngine();
  QApplication application(argc, argv);
  // The desktop finds the program's entry and icon under its id.
  QGuiApplication::setDesktopFileName(QStringLiteral(PLOVER_APP_ID));
  QApplication::setWindowIcon(ui::ProgramIcon(QStringLiteral(PLOVER_APP_ID)));
  ui::SpeakJapanese(application);
  QApplication::setQuitOnLastWindowClosed(false);

  ui::QtEventLoop loop;
  ui::QtDialogs dialogs("Plover");
  // A screen of fewer than 16 bits of colour cannot show the program's pictures.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && !app::CheckColourDepth(screen->depth(), dialogs)) return 0;
  ui::DesktopSession desktop;
  std::unique_ptr<ui::MainWindow>& window = desktop.window;

  app::Startup startup(loop, dialogs,
                       app::Startup::Callbacks{[&] { desktop.Open(startup.State(), loop, dialogs); },
                                               [&](const std::string& message) { desktop.ComeForward(message); }});
  app::StartupInputs inputs;
  inputs.ProgramFolder = app::RunningProgramFolder();
  inputs.Arguments.assign(argv + 1, argv + argc);
  inputs.AppDataFolder = app::AppDataFolder(app::ProcessEnvironment());
  inputs.Now = std::time(nullptr);
  // The end signals are watched from before the data folder's lock is taken: a signal
  // that comes while the start-up holds it ends the program in order, never by default.
  platform::InterruptWatch endSignals;
  if (startup.Run(inputs) != app::StartupOutcome::kGoOn) return 0;

  // SIGTERM, SIGHUP and the end of the desktop session end the program through its save
  // routine, as the end of a Windows session does. Before the window is there (the pause
  // after a log-on start) there is nothing to save: the start-up ends and so does the
  // program.
  const auto endProgram = [&] {
    if (window) {
      window->EndProgram();
      return;
    }
    startup.Terminate();
    QCoreApplication::quit();
  };
  QTimer signalCheck;
  QObject::connect(&signalCheck, &QTimer::timeout, [&] {
    if (!endSignals.Interrupted()) return;
    signalCheck.stop();
    endProgram();
  });
  signalCheck.start(kSignalCheckMs);
  QObject::connect(&application, &QGuiApplication::commitDataRequest, [&](QSessionManager&) { endProgram(); });

  // Before the system sleeps the program saves, and the login manager waits for that
  // save; after waking the periodic update starts again. Without a system bus (a
  // container, a session without logind) this stays silent.
  ui::SleepWatch sleep(QDBusConnection::systemBus());
  QObject::connect(&sleep, &ui::SleepWatch::Suspending, [&] {
    if (window) window->SystemSuspending();
    sleep.ReleaseSleepDelay();
  });
  QObject::connect(&sleep, &ui::SleepWatch::Resumed, [&] {
    if (window) window->SystemResumed();
  });

  const int status = QApplication::exec();
  desktop.handOffs.reset();
  window.reset();
  desktop.session.reset();
  return status;
}
