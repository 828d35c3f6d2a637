// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

class QAction;
class QMainWindow;

namespace platform {
class Dialogs;
}
namespace shell {
class BrowserTabs;
}

namespace ui {

// The menu "ヘルプ": the keyboard reference, opened in a browser tab from the data folder's
// system/ folder, and "Plover について".
class HelpMenu : public QObject {
  Q_OBJECT

 public:
  // `systemAddress`: where the browser reaches the system/ folder, ending in "/".
  HelpMenu(QMainWindow& window, shell::BrowserTabs& tabs, platform::Dialogs& dialogs, std::string dataFolder,
           std::string systemAddress);

  QAction& KeyboardAction() const { return *keyboard_; }
  QAction& AboutAction() const { return *about_; }

 private:
  void ShowKeyboardReference();

  QMainWindow& window_;
  shell::BrowserTabs& tabs_;
  platform::Dialogs& dialogs_;
  std::string dataFolder_;
  std::string systemAddress_;
  QAction* keyboard_ = nullptr;
  QAction* about_ = nullptr;
};

}  // namespace ui
