// SPDX-License-Identifier: MIT
#include "ui/window/DesktopStart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/bars/StartupReport.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/PageScheme.h"

namespace ui {

void PrepareWebEngine() {
  const bool openGl = PrepareEngineProcesses();
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  if (openGl) QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  RegisterPageScheme();
}

void SpeakJapanese(QCoreApplication& application) {
  // Qt's own texts (the buttons of message boxes, the file choosers, the context menus of
  // edit boxes) in Japanese whatever the locale.
  auto* translator = new QTranslator(&application);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

void DesktopSession::Open(const app::StartupState& state, QtEventLoop& loop, QtDialogs& dialogs) {
  session = std::make_unique<app::DataSession>(state.DataFolder, loop, dialogs);
  session->UseKeyring(keyring);
  dialogs.SetTitle(session->Settings().ProgramTitle);
  window = std::make_unique<MainWindow>(loop, *session, state);
  new StartupReport(*window);
  dialogs.SetParent(window.get());
  MainWindow& shown = *window;
  app::HandOffQueue::Hooks hooks;
  // The data must be loaded, no update run may hold the window, and no other dialog
  // may be waiting for an answer.
  hooks.Ready = [&shown] {
    return !shown.Controller().StartupRunning() && !shown.State().UiLocked() &&
           QApplication::activeModalWidget() == nullptr;
  };
  hooks.ComeForward = [&shown] { shown.ComeForward(); };
  hooks.Register = [&shown](const app::HandOff& handOff) { shown.RegisterHandOff(handOff.Address, handOff.File); };
  handOffs = std::make_unique<app::HandOffQueue>(loop, std::move(hooks));
  window->Start();
  if (state.Switches.Handed) Receive(*state.Switches.Handed);
  for (app::HandOff& handOff : early_) Receive(std::move(handOff));
  early_.clear();
}

void DesktopSession::ComeForward(const std::string& message) {
  const std::optional<app::HandOff> handOff = app::HandOffOfRequest(message);
  if (window) window->ComeForward();
  if (handOff) Receive(*handOff);
}

void DesktopSession::Receive(app::HandOff handOff) {
  if (handOffs) {
    handOffs->Receive(std::move(handOff));
  } else {
    early_.push_back(std::move(handOff));
  }
}

}  // namespace ui
