// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <string>

#include "shell/reading/ReadingMode.h"

class QAction;
class QMainWindow;
class QMenu;

namespace present {
class StyleSource;
}
namespace settings {
struct Settings;
}

namespace ui {

class BrowserPane;

// The reading mode in the window: the toolbar button "リーダー" of the browser toolbar with
// its menu (横書き, 縦書き, larger and smaller letters), the same entries in 表示, and the
// browser side of shell::ReadingMode: Readability run in the program's script world of the
// page in front, the reading page served by the program's scheme and shown in that tab.
class ReaderControls : public QObject, private shell::ReadingModeView {
  Q_OBJECT

 public:
  // `command` is the menu command (F9) that runs the reading mode through the window's
  // command table, so that keys, gestures, menu and button all take one way.
  ReaderControls(QMainWindow& window, BrowserPane& browser, settings::Settings& settings, present::StyleSource& styles,
                 QAction& command);
  ~ReaderControls() override;

  shell::ReadingMode& Reading() { return reading_; }
  // The menu of the layout commands (the button's and 表示's).
  QMenu& LayoutMenu() const { return *menu_; }

 private:
  std::string ActivePageAddress() const override;
  bool ExtractActivePage(shell::ArticleExtractor::Done done) override;
  void ShowReaderPage(const std::string& address, const std::string& html, bool replace) override;
  void SetStatusText(const std::string& text) override;

  void BuildMenu(QAction& command);

  QMainWindow& window_;
  BrowserPane& browser_;
  shell::ReadingMode reading_;
  QMenu* menu_ = nullptr;
};

}  // namespace ui
