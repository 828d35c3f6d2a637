// SPDX-License-Identifier: MIT
#include "ui/tree/SidePane.h"

#include <QAction>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/browser/HistoryList.h"
#include "ui/qt/QtText.h"
#include "ui/tree/FavouritesPane.h"

namespace ui {

// The channel tree is kept by reference and placed as the first page of this pane's stack.
SidePane::SidePane(QWidget& channelTree, QSplitter& splitter) : QWidget(&splitter), channelTree_(channelTree) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* strip = new QToolBar(this);
  strip->setIconSize(QSize(16, 16));
  strip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button_ = strip->addAction(style()->standardIcon(QStyle::SP_DirLinkIcon), J("お気に入り"));
  button_->setToolTip(J("お気に入りを表示します (Ctrl+I)"));
  button_->setCheckable(true);
  // A checkable action flips its check on each press. setChecked puts it back to match the page
  // shown, so only a later Show changes it.
  connect(button_, &QAction::triggered, this, [this] {
    // The button shows the state; the command behind it decides.
    button_->setChecked(Current() == Shown::kFavourites);
    emit favouritesButtonPressed();
  });
  stack_ = new QStackedWidget(this);
  // The favourites with their own two buttons above them, as the menu お気に入り has them.
  favouritesPage_ = new QWidget(stack_);
  auto* favouritesLayout = new QVBoxLayout(favouritesPage_);
  favouritesLayout->setContentsMargins(0, 0, 0, 0);
  favouritesLayout->setSpacing(0);
  auto* favouriteButtons = new QToolBar(favouritesPage_);
  favouriteButtons->setObjectName(QStringLiteral("ToolBar_Fav"));
  favouriteButtons->setIconSize(QSize(16, 16));
  favouriteButtons->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* add = favouriteButtons->addAction(style()->standardIcon(QStyle::SP_FileDialogNewFolder), J("追加"));
  add->setObjectName(QStringLiteral("SB_FavAdd"));
  add->setToolTip(J("表示中のページをお気に入りに追加します (Ctrl+D)"));
  connect(add, &QAction::triggered, this, &SidePane::favouriteAddPressed);
  QAction* organise = favouriteButtons->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), J("整理"));
  organise->setObjectName(QStringLiteral("SB_FavOrganize"));
  organise->setToolTip(J("お気に入りのフォルダを開いて整理します (Ctrl+B)"));
  connect(organise, &QAction::triggered, this, &SidePane::favouritesOrganisePressed);
  favourites_ = new FavouritesPane(favouritesPage_);
  favouritesLayout->addWidget(favouriteButtons);
  favouritesLayout->addWidget(favourites_, 1);
  history_ = new HistoryList(stack_);
  // The stack order is the channel tree, the favourites page, then the history, and the channel
  // tree is shown first.
  stack_->addWidget(&channelTree);
  stack_->addWidget(favouritesPage_);
  stack_->addWidget(history_);
  stack_->setCurrentWidget(&channelTree);
  layout->addWidget(strip);
  layout->addWidget(stack_, 1);
  // Inserted at index 0, the pane becomes the splitter's first widget, whatever was added before.
  splitter.insertWidget(0, this);
}

SidePane::Shown SidePane::Current() const {
  if (stack_->currentWidget() == favouritesPage_) return Shown::kFavourites;
  // Any page that is neither the favourites page nor the history counts as the channel tree.
  return stack_->currentWidget() == history_ ? Shown::kHistory : Shown::kChannelTree;
}

void SidePane::Show(Shown shown) {
  QWidget* page = &channelTree_;
  // kChannelTree, and any value other than the two tested here, shows the channel tree.
  if (shown == Shown::kFavourites) page = favouritesPage_;
  if (shown == Shown::kHistory) page = history_;
  stack_->setCurrentWidget(page);
  // The button is checked exactly when the favourites are shown, so it stays in step with the
  // stack.
  button_->setChecked(shown == Shown::kFavourites);
}

}  // namespace ui
