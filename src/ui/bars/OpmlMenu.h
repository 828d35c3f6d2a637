// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "app/session/OpmlCommands.h"

class QAction;
class QMainWindow;

namespace ui {

class ChannelTreeView;

// The file menu's OPML commands: "&OPMLで選択項目以下を保存..." writes the selected node and
// what is below it, "OPMLファイルの読み込み(&I)..." takes a list in. They stand at the top
// of the menu "ファイル".
class OpmlMenu : public QObject {
  Q_OBJECT

 public:
  OpmlMenu(QMainWindow& window, ChannelTreeView& tree, app::OpmlCommandParts parts);

  QAction& SaveAction() const { return *save_; }
  QAction& ReadAction() const { return *read_; }
  app::OpmlCommands& Commands() { return commands_; }

 private:
  app::OpmlCommands commands_;
  QAction* save_ = nullptr;
  QAction* read_ = nullptr;
};

}  // namespace ui
