// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QMainWindow;

namespace ui {

// The program's own icon: the one installed into the desktop's icon theme under `name`
// (the application id), or the drawing the program carries.
QIcon ProgramIcon(const QString& name);

// The icon of a freedesktop icon name ("view-refresh"): the desktop theme's, or the
// picture the program carries for it.
QIcon ThemeIcon(const QString& name);

// The pictures of the toolbar buttons. Each known command of a toolbar gets the icon of
// its freedesktop name (ThemeIcon); a button whose caption changes (the update button
// reads "停止" during a run) changes its picture with it. Captions show beside the icons
// or not, as the ToolCaption setting says; commands without a picture always show their
// caption.
class ToolbarIcons {
 public:
  // Gives the buttons of every toolbar of `window` their icons and shows the captions as
  // `captions` says. Run once the toolbars are made.
  static void Apply(QMainWindow& window, bool captions);

  // Captions beside the icons, or icons alone (the ToolCaption setting).
  static void ShowCaptions(QMainWindow& window, bool captions);

  // The freedesktop name of a toolbar's command by the toolbar's object name and the
  // button's caption; empty for a command without a picture.
  static QString IconName(const QString& toolbar, const QString& caption);

 private:
  static void FollowCaption(QAction& action, const QString& toolbar);
};

}  // namespace ui
