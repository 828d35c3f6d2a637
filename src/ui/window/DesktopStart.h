// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/session/DataSession.h"
#include "app/startup/HandOff.h"
#include "app/startup/Startup.h"
#include "platform/SecretStore.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtEventLoop.h"
#include "ui/window/MainWindow.h"

namespace ui {

// What the web engine needs before the QApplication exists: its processes (see
// PrepareEngineProcesses), drawing contexts shared with the widgets when they draw
// through OpenGL, and the scheme of the program's own pages.
void PrepareWebEngine();

// Right after the QApplication exists: Qt's own texts in Japanese.
void SpeakJapanese(QCoreApplication& application);

// The data session and the main window of the desktop program, made once the start-up
// has found the data folder, and the addresses the desktop hands over (this start's own
// and those later starts send), which go to the registration dialog as a drop does.
struct DesktopSession {
  platform::DesktopKeyring keyring;
  std::unique_ptr<app::DataSession> session;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<app::HandOffQueue> handOffs;

  // Opens the data folder of `state`, makes the window and starts its life; the address
  // the command line handed over follows once the window can take it.
  void Open(const app::StartupState& state, QtEventLoop& loop, QtDialogs& dialogs);

  // A later start asked this copy to come forward, with its message.
  void ComeForward(const std::string& message);

 private:
  void Receive(app::HandOff handOff);

  std::vector<app::HandOff> early_;  // handed over before the window existed
};

}  // namespace ui
