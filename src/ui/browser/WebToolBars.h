// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <vector>

#include "app/main/WebTools.h"

class QAction;
class QComboBox;
class QMainWindow;
class QToolBar;

namespace ui {

class BrowserPane;
class ChannelTreeView;
class HeadlineListView;

// The link-button bar (ToolBar_Link) and the web search bar (ToolWindow_Google: the
// engine box CB_SelSearch, the search box CB_Search with its history, the search button
// SB_KenSeek and the marker toggle SB_MakeBtn), and the marks the marker puts into the
// page of the active view. The rules are app::WebTools'.
class WebToolBars : public QObject, public app::WebToolsView {
  Q_OBJECT

 public:
  // The parts of the window the bars read and follow.
  struct Parts {
    QMainWindow& window;
    BrowserPane& browser;
    QComboBox& addressBox;
    HeadlineListView& list;
    ChannelTreeView& tree;
  };
  WebToolBars(app::WebTools& tools, const Parts& parts);
  ~WebToolBars() override;

  QToolBar& LinkBar() const { return *linkBar_; }
  QToolBar& SearchBar() const { return *searchBar_; }
  QComboBox& EngineBox() const { return *engineBox_; }
  QComboBox& SearchBox() const { return *searchBox_; }
  QAction& MarkerToggle() const { return *marker_; }
  // The link-button bar's buttons, in bar order.
  const std::vector<QAction*>& LinkButtons() const { return buttons_; }

  // app::WebToolsView
  void ShowLinkButtons(const std::vector<app::LinkButtonLook>& buttons) override;
  void SetLinkButtonEnabled(size_t index, bool enabled) override;
  void ShowEngines(const std::vector<std::string>& names, settings::EngineBoxShape shape) override;
  void SelectEngine(int index) override;
  int SelectedEngine() const override;
  void ShowSearchHistory(const std::vector<std::string>& history) override;
  std::string SearchText() const override;
  std::string AddressText() const override;
  std::optional<shell::PageClientSize> ActiveClientSize() const override;
  void MarkWords(const std::vector<shell::MarkedWord>& words) override;
  void UnmarkWords() override;
  void ShowMarking(bool on) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLinkBar();
  void BuildSearchBar();
  void FollowTheWindow(HeadlineListView& list, ChannelTreeView& tree);

  QMainWindow& window_;
  app::WebTools& tools_;
  BrowserPane& browser_;
  QComboBox& addressBox_;
  QToolBar* linkBar_ = nullptr;
  QToolBar* searchBar_ = nullptr;
  QComboBox* engineBox_ = nullptr;  // CB_SelSearch
  QComboBox* searchBox_ = nullptr;  // CB_Search
  QAction* marker_ = nullptr;       // SB_MakeBtn
  std::vector<QAction*> buttons_;
  // A history entry is being chosen in the search box's drop-down (by mouse or Enter).
  bool choosingHistory_ = false;
};

}  // namespace ui
