// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "app/main/ShellCommands.h"
#include "app/session/DataSession.h"
#include "shell/keys/KeyTables.h"
#include "shell/reading/ReadingMode.h"

class QComboBox;
class QMainWindow;
class QPrinter;
class QWebEngineView;
class QWidget;

namespace app {
class MainController;
}

namespace ui {

class BrowserPane;
class ChannelTreeView;
class FindBar;
class HeadlineListView;
class SidePane;

// The widgets the shell's commands work on: the active view (navigation, zoom, find,
// print, save), the focus and the control it came from (PreviousFocus), the toolbar
// boxes, the side pane. It carries out what the commands decide and tells the key
// tables which control has the focus.
class WindowCommandTarget : public QObject, public app::ShellCommandView {
  Q_OBJECT

 public:
  // The view's text sizes, from the smallest.
  static constexpr double kZoomFactors[] = {0.75, 0.9, 1.0, 1.25, 1.5};

  struct Widgets {
    QMainWindow& window;
    app::DataSession& session;
    present::HeadlineList& headlines;
    BrowserPane& browser;
    ChannelTreeView& tree;
    HeadlineListView& list;
    SidePane& side;
    QWidget& focusHolder;
    FindBar& findBar;
    QComboBox& addressBox;
    QComboBox& keywordBox;
    QComboBox& readFilterBox;
    QComboBox& dateFilterBox;
  };

  WindowCommandTarget(QObject* owner, Widgets widgets);
  ~WindowCommandTarget() override;

  // Which control of the window `widget` is (or lies in).
  shell::FocusControl Classify(const QWidget* widget) const;
  // The active tab's view, the browser engine started for it when it had not yet.
  QWebEngineView* ActiveView() const;
  // The active tab's view while the engine runs; none before. Looking at the keys and the
  // focus never starts the engine: a start in the middle of a key press would end what the
  // user was typing.
  QWebEngineView* StartedView() const;
  // Whether a caption of either tree is being edited.
  bool CaptionEditing() const;

  // app::ShellCommandView
  std::string ActiveAddress() const override;
  std::string ActiveTitle() const override;
  bool ActiveBusy() const override;
  void GoBack() override;
  void GoForward() override;
  void Reload(bool bypassCache) override;
  void StopLoading() override;
  int ZoomLevel() const override;
  void SetZoomLevel(int level) override;
  void ShowFindBar() override;
  void OpenReadingMode() override;
  // The reading mode the command opens; none until the window has made it.
  void SetReadingMode(shell::ReadingMode* reading) { reading_ = reading; }
  void SavePage() override;
  void PrintPage() override;
  void CopyToClipboard(const std::string& text) override;
  shell::FocusControl Focus() const override;
  void FocusPane(shell::FocusTarget target) override;
  bool ListCanTakeFocus() const override;
  bool FocusBoxControl(app::FocusBox box) override;
  bool BoxHasFocus(app::FocusBox box) const override;
  void FocusPrevious() override;
  void SetPreviousFocusToView() override;
  void SelectAllInBox() override;
  void CopyBoxText() override;
  void SelectFirstRowIfNone() override;
  bool SidePaneShown() const override;
  app::SidePanel ShownPanel() const override;
  void ShowPanel(app::SidePanel panel) override;
  void HideSidePane() override;
  void ToggleKeywordFilter() override;
  void ToggleMarker() override;
  shell::FavouriteNode* SelectedFavourite() const override;
  std::optional<std::string> AskFavouriteName(const std::string& title) override;
  void OpenWithDesktop(const std::string& path) override;

 private:
  QComboBox* Box(app::FocusBox box) const;
  void FocusChanged(QWidget* old, QWidget* now);

  Widgets w_;
  QPointer<QWidget> previous_;
  bool previousIsView_ = false;
  std::unique_ptr<QPrinter> printer_;
  shell::ReadingMode* reading_ = nullptr;
};

}  // namespace ui
