// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QColor;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QString;
class QWebEngineView;

namespace app {
class DataSession;
}
namespace shell {
class BrowserTabs;
enum class ShellCommand : int;
}  // namespace shell
namespace store {
struct TSiteRecord;
}

namespace ui {

class BrowserPane;

// The browser's commands around the browser pane: the tab menu (also the tab row's context
// menu), the browser toolbar, the address box with its history and the feed mark of the
// page in front, and the option menu of a headline on its page.
class BrowserBar : public QObject {
  Q_OBJECT

 public:
  BrowserBar(QMainWindow& window, app::DataSession& session, shell::BrowserTabs& tabs, BrowserPane& browser);

  QComboBox& AddressBox() const { return *addressBox_; }
  // The address box's entries, newest first.
  std::vector<std::string> AddressHistory() const { return addressHistory_; }
  void ClearAddressHistory();
  // The option menu of a headline, at the mouse.
  void ShowOptionMenu(store::TSiteRecord* item);
  // Commands of other bars that the option menu offers after its own, for its item.
  using OptionMenuPart = std::function<void(QMenu& menu, store::TSiteRecord* item)>;
  void AddOptionMenuPart(OptionMenuPart part) { optionParts_.push_back(std::move(part)); }
  // What the toolbar's back, forward, stop, reload and home buttons run: the window's
  // commands, as their keys do.
  void RunCommandsThrough(std::function<void(shell::ShellCommand)> run) { runCommand_ = std::move(run); }

 private:
  QAction* AddCommand(const char* caption, const std::function<void()>& run);
  void BuildTabMenu();
  void BuildBrowserToolbar();
  void BuildAddressBox();
  void OpenTypedAddress(const std::string& address);
  // The browser toolbar's "検索": the search site in the view in front, or with Shift in a
  // new tab.
  void OpenSearchPage();
  void ShowFeedFound(int state, const QColor& colour, const QString& hint, bool feedIcon);
  void ShowAddressHistory();

  QMainWindow& window_;
  app::DataSession& session_;
  shell::BrowserTabs& tabs_;
  BrowserPane& browser_;
  QMenu* tabMenu_ = nullptr;
  QComboBox* addressBox_ = nullptr;  // CB_Address
  std::vector<std::string> addressHistory_;
  QLabel* feedIcon_ = nullptr;
  std::vector<OptionMenuPart> optionParts_;
  std::function<void(shell::ShellCommand)> runCommand_;
};

}  // namespace ui
