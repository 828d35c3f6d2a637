// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <deque>
#include <optional>

#include "app/main/ShellCommands.h"
#include "shell/keys/KeyTables.h"

class QKeyEvent;
class QMainWindow;

namespace ui {

class ChannelTreeView;
class WindowCommandTarget;

// The key event of Qt as the key tables name it; no key when the tables know none.
shell::KeyStroke StrokeOf(const QKeyEvent& event);

// Routes the main window's key presses through the key tables. It watches the
// application's events before any widget sees them: a shortcut check (Qt's
// ShortcutOverride) of a key in the window asks the view layer (when the active browser
// view has the focus) and then the window layer; a key they take is run and kept from
// the menus and the focused control. A view key that the page should have first is let
// through to the page, and runs only when the engine hands it back as unused (to the
// view's parent widget). The keys of single controls are asked when the control gets
// the key, after the menus.
class KeyRouter : public QObject {
  Q_OBJECT

 public:
  KeyRouter(QObject* owner, QMainWindow& window, const settings::Settings& settings, shell::BrowserTabs& tabs,
            WindowCommandTarget& target, app::ShellCommands& commands, ChannelTreeView& tree);
  ~KeyRouter() override;

  // The key state the tables are asked with, for a key that `receiver` gets.
  shell::KeyState State(const QWidget* receiver) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ShortcutCheck(QWidget* receiver, QKeyEvent& event);
  bool KeyPress(QWidget* receiver, QKeyEvent& event);
  // Whether a key event goes to the active view's parent: the engine hands a key back
  // that way when the page did not use it.
  bool HandedBack(const QWidget* receiver) const;

  QMainWindow& window_;
  const settings::Settings& settings_;
  shell::BrowserTabs& tabs_;
  WindowCommandTarget& target_;
  app::ShellCommands& commands_;
  ChannelTreeView& tree_;
  // The key press that follows a key the router ran at its shortcut check.
  std::optional<shell::KeyStroke> swallow_;
  // View keys given to the page first, oldest first, with the commands they run when the
  // page leaves them. The engine answers later than the next key may come.
  struct Pending {
    shell::KeyStroke stroke;
    shell::ShellCommand command;
  };
  std::deque<Pending> pending_;
};

}  // namespace ui
