// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QAction;
class QSplitter;
class QStackedWidget;

namespace ui {

class FavouritesPane;
class HistoryList;

// The side pane of the main window: the channel tree, the favourites tree or the history
// list, one at a time, with the button that chooses the favourites ("お気に入りを表示します (Ctrl+I)");
// the favourites have their add and organise buttons above them.
class SidePane : public QWidget {
  Q_OBJECT

 public:
  enum class Shown { kChannelTree, kFavourites, kHistory };

  // Takes the channel tree's view into the pane, which goes first into `splitter`.
  SidePane(QWidget& channelTree, QSplitter& splitter);

  FavouritesPane& Favourites() const { return *favourites_; }
  HistoryList& History() const { return *history_; }
  QWidget& ChannelTree() const { return channelTree_; }
  Shown Current() const;
  void Show(Shown shown);
  // The button that switches to the favourites and back.
  QAction& FavouritesButton() const { return *button_; }

 signals:
  // The button was pressed: the window's favourites command decides what follows.
  void favouritesButtonPressed();
  // The favourites' own buttons: add the page shown, organise the favourites.
  void favouriteAddPressed();
  void favouritesOrganisePressed();

 private:
  QWidget& channelTree_;
  QStackedWidget* stack_ = nullptr;
  QWidget* favouritesPage_ = nullptr;  // the favourites' buttons above their tree
  FavouritesPane* favourites_ = nullptr;
  HistoryList* history_ = nullptr;
  QAction* button_ = nullptr;
};

}  // namespace ui
