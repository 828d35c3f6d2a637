// SPDX-License-Identifier: MIT
#include "ui/bars/HelpMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "app/main/HelpCommands.h"
#include "platform/Dialogs.h"
#include "shell/tabs/BrowserTabs.h"
#include "ui/qt/QtText.h"

namespace ui {

// Parented to the window, so the menu's handler object lives as long as the window does.
HelpMenu::HelpMenu(QMainWindow& window, shell::BrowserTabs& tabs, platform::Dialogs& dialogs, std::string dataFolder,
                   std::string systemAddress)
    : QObject(&window),
      window_(window),
      tabs_(tabs),
      dialogs_(dialogs),
      dataFolder_(std::move(dataFolder)),
      systemAddress_(std::move(systemAddress)) {
  QMenu* help = window.menuBar()->addMenu(J("ヘルプ(&P)"));
  keyboard_ = help->addAction(J("キーボードの操作一覧(&K)"));
  connect(keyboard_, &QAction::triggered, this, [this] { ShowKeyboardReference(); });
  help->addSeparator();
  about_ = help->addAction(J("Plover について(&A)"));
  connect(about_, &QAction::triggered, this, [this] {
    QString text = ToQString(app::AboutText(dataFolder_));
    // Turns CR LF line ends into single LF line breaks for the message box.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox::about(&window_, J("Plover について"), text);
  });
}

void HelpMenu::ShowKeyboardReference() {
  // An address comes back only when the reference is found; otherwise the user gets an information
  // box with the missing-reference text instead of an empty tab.
  if (const std::optional<std::string> address = app::KeyboardReferenceAddress(dataFolder_, systemAddress_)) {
    tabs_.Open(*address);
    return;
  }
  dialogs_.ShowMessageBox(app::KeyboardReferenceMissingText(dataFolder_), platform::MessageType::kInformation);
}

}  // namespace ui
