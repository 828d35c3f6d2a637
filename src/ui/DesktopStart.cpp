// SPDX-License-Identifier: MIT
#include "ui/DesktopStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/BrowserEngine.h"
#include "ui/PageScheme.h"
#include "ui/StartupReport.h"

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
  dialogs.SetTitle(session->Settings().ProgramTitle);
  window = std::make_unique<MainWindow>(loop, *session, state);
  new StartupReport(*window);
  dialogs.SetParent(window.get());
  window->Start();
}

}  // namespace ui
