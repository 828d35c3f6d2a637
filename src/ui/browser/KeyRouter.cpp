// SPDX-License-Identifier: MIT
#include "ui/browser/KeyRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWebEngineView>
#include <algorithm>

#include "app/main/MainController.h"
#include "store/TTreeNodeExt.h"
#include "ui/bars/CommandBar.h"
#include "ui/browser/BrowserPane.h"
#include "ui/qt/MenuKeys.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/window/WindowCommandTarget.h"

namespace ui {

// Key_Backtab is counted as shifted whatever the modifier flags say, so a Shift+Tab from Qt keeps
// its Shift. Only Shift, Ctrl and Alt are copied; any other modifier, such as Meta, leaves the
// stroke unchanged.
shell::KeyStroke StrokeOf(const QKeyEvent& event) {
  shell::KeyStroke stroke;
  const int key = event.key();
  stroke.key = KeyOfQt(key);
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers.testFlag(Qt::ShiftModifier) || key == Qt::Key_Backtab) stroke.modifiers |= shell::kShift;
  if (modifiers.testFlag(Qt::ControlModifier)) stroke.modifiers |= shell::kCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) stroke.modifiers |= shell::kAlt;
  return stroke;
}

KeyRouter::KeyRouter(QObject* owner, QMainWindow& window, const settings::Settings& settings, shell::BrowserTabs& tabs,
                     WindowCommandTarget& target, app::ShellCommands& commands, ChannelTreeView& tree)
    : QObject(owner),
      window_(window),
      settings_(settings),
      tabs_(tabs),
      target_(target),
      commands_(commands),
      tree_(tree) {
  // An application-wide filter sees each object's events before the object does. The destructor
  // removes it, so a router that is gone is never called.
  qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
  qApp->removeEventFilter(this);
}

// Each call reads everything live, so the tables always judge a key by the window as it is at that
// moment.
shell::KeyState KeyRouter::State(const QWidget* receiver) const {
  const settings::Settings& settings = settings_;
  shell::BrowserTabs& tabs = tabs_;
  shell::KeyState state;
  state.mode = settings.FormViewMode;
  state.focus = target_.Classify(receiver);
  state.summaryShown = tabs.ShowsSummary(tabs.ActiveView());
  state.tabCount = tabs.TabCount();
  state.zoomLevel = target_.ZoomLevel();
  // With no active tab (index -1), back, forward and refresh keep KeyState's defaults. A locked
  // tab turns all three off even when its history would allow them.
  if (const int active = tabs.ActiveIndex(); active >= 0) {
    const shell::BrowserTab& tab = tabs.TabAt(static_cast<size_t>(active));
    state.backEnabled = tab.CanGoBack && !tab.Locked;
    state.forwardEnabled = tab.CanGoForward && !tab.Locked;
    state.refreshEnabled = !tab.Locked;
  }
  state.viewBusy = target_.ActiveBusy();
  state.stopEnabled = state.viewBusy;
  // If no menu action with this caption exists, the field keeps its default.
  if (const QAction* selected = FindCommand(window_, J("選択項目より下を更新"))) {
    state.selectedUpdateEnabled = selected->isEnabled();
  }
  state.captionEditing = target_.CaptionEditing();
  // True while any popup, such as an open menu or combo list, is showing.
  state.dropDownOpen = QApplication::activePopupWidget() != nullptr;
  state.noTreeFocus = settings.NoTreeFocus;
  const store::TTreeNodeExt* node = tree_.CurrentNode();
  state.channelNodeSelected = node != nullptr && store::IsChannelKind(node->Kind());
  return state;
}

bool KeyRouter::HandedBack(const QWidget* receiver) const {
  const QWebEngineView* view = target_.StartedView();
  // With no started view this is false, so nothing counts as handed back.
  return view != nullptr && receiver == view->parentWidget();
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Other event types, and widgets of other windows such as dialogs, return false and go on as
  // usual. Returning true stops the event there.
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto* receiver = qobject_cast<QWidget*>(watched);
  if (receiver == nullptr || receiver->window() != &window_) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  return type == QEvent::ShortcutOverride ? ShortcutCheck(receiver, key) : KeyPress(receiver, key);
}

bool KeyRouter::ShortcutCheck(QWidget* receiver, QKeyEvent& event) {
  const shell::KeyStroke stroke = StrokeOf(event);
  if (HandedBack(receiver)) {
    // A key the page left comes back as a shortcut check and a key press to the view's
    // parent. The window's keys saw it already; only a key that waits for the page is
    // taken here, to run at its press.
    const bool waiting =
        std::any_of(pending_.begin(), pending_.end(), [&](const Pending& pending) { return pending.stroke == stroke; });
    if (waiting) event.accept();
    return waiting;
  }
  // Cleared at every new check, so a stroke left over from an earlier key cannot eat a later
  // press.
  swallow_.reset();
  if (stroke.key == shell::Key::kNone) return false;
  const shell::KeyState state = State(receiver);
  if (const std::optional<shell::KeyAction> action = shell::ViewLayerKey(stroke, state)) {
    if (action->order == shell::PageOrder::kAfterPage) {
      // The page gets the key; it comes back through the view's parent when unused.
      constexpr size_t kMaxPending = 16;
      // The queue holds at most 16 keys. A 17th waiting key drops the oldest, whose command then
      // never runs.
      if (pending_.size() == kMaxPending) pending_.pop_front();
      pending_.push_back(Pending{stroke, action->command});
    } else {
      // Accepting the shortcut check keeps the menus' shortcuts from taking the key. The key press
      // that follows is eaten in KeyPress through this stroke.
      swallow_ = stroke;
      commands_.Run(action->command, app::CommandSource::kViewKey);
    }
    event.accept();
    return true;
  }
  // The window layer is asked only when the view layer had nothing for the stroke.
  if (const std::optional<shell::ShellCommand> command = shell::WindowLayerKey(stroke, state)) {
    swallow_ = stroke;
    commands_.Run(*command, app::CommandSource::kKey);
    event.accept();
    return true;
  }
  return false;
}

bool KeyRouter::KeyPress(QWidget* receiver, QKeyEvent& event) {
  const shell::KeyStroke stroke = StrokeOf(event);
  // Eaten once: the reset lets the next identical press through.
  if (swallow_ && *swallow_ == stroke) {
    swallow_.reset();
    return true;
  }
  if (HandedBack(receiver)) {
    // The engine handed a key back: the page had no use for it.
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const Pending& pending) { return pending.stroke == stroke; });
    if (found == pending_.end()) return false;
    const shell::ShellCommand command = found->command;
    // The match and every older entry are erased. With pending [A, B], B coming back empties the
    // queue and runs only B's command.
    pending_.erase(pending_.begin(), found + 1);
    commands_.Run(command, app::CommandSource::kViewKey);
    return true;
  }
  if (stroke.key == shell::Key::kNone) return false;
  // The control layer is asked only here, at the press, with the state recomputed for this
  // receiver.
  if (const std::optional<shell::ShellCommand> command = shell::ControlLayerKey(stroke, State(receiver))) {
    commands_.Run(*command, app::CommandSource::kKey);
    return true;
  }
  return false;
}

}  // namespace ui
