// SPDX-License-Identifier: MIT
#include "ui/channel/PropertyDock.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

#include "app/registration/ChannelProperties.h"
#include "ui/browser/BrowserPane.h"
#include "ui/channel/ChannelSettingsFields.h"
#include "ui/channel/PropertyPanel.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/window/ScreenPlacement.h"

namespace ui {

// This object, the panel and the dock all have the window as their parent, so they go with it.
PropertyDock::PropertyDock(QMainWindow& window, app::ChannelProperties& properties, ChannelTreeView& tree,
                           HeadlineListView& list, BrowserPane& browser)
    : QObject(&window), properties_(properties), tree_(tree), list_(list), browser_(browser) {
  panel_ = new PropertyPanel(&window);
  dock_ = new QDockWidget(J("プロパティ"), &window);
  dock_->setObjectName(QStringLiteral("PL_PropertySet"));
  dock_->setWidget(panel_);
  dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                     QDockWidget::DockWidgetFloatable);
  // Registered with the right area, which is where the dock goes when the user docks it.
  window.addDockWidget(Qt::RightDockWidgetArea, dock_);
  // Docked, the panel would take its width from the headline list and cut its columns:
  // it floats over the browser side until the user docks it.
  dock_->setFloating(true);
  dock_->hide();
  // The filter keeps the floating dock on screen as it grows.
  dock_->installEventFilter(this);
  // The dock's own view-toggle action, so the action's checked state follows the dock's
  // visibility.
  toggle_ = dock_->toggleViewAction();
  toggle_->setText(J("プロパティ"));
  toggle_->setObjectName(QStringLiteral("SB_PropertySet"));
  connect(dock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (!visible) return;
    // Placement happens once, on the first showing while floating; later showings keep wherever
    // the user moved the dock.
    if (dock_->isFloating() && !placed_) {
      // The first time, at the top right of the browser pane, where it hides no headline.
      placed_ = true;
      dock_->adjustSize();
      // This is the browser's top-right corner on screen. For a browser 600 wide at global (400,
      // 100), the corner is (1000, 100), and a dock 300 wide moves to (700, 100).
      const QPoint corner = browser_.mapToGlobal(QPoint(browser_.width(), 0));
      dock_->move(corner.x() - dock_->width(), corner.y());
    }
    // Opening the dock refreshes the panel, since Show does nothing while the dock is hidden.
    Show();
  });
  connect(panel_, &PropertyPanel::ApplyRequested, this, [this] {
    // Writes the panel's values through the controller for the focused headline and the current
    // node, then reloads them so the panel shows what was kept.
    properties_.ApplyChannelProperties(list_.FocusedItem(), tree_.CurrentNode(), panel_->Values());
    Show();
  });
  connect(&tree_, &ChannelTreeView::nodeSelected, this, [this] { Show(); });
  // Both selections refresh the panel; Show ignores them while the dock is closed.
  connect(&list_, &HeadlineListView::RowSelectionChanged, this, [this] { Show(); });
}

bool PropertyDock::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dock_ && event->type() == QEvent::Resize && dock_->isFloating() && dock_->isVisible()) {
    KeepOnScreen(*dock_);
  }
  // Returning false lets the dock handle its resize as usual.
  return false;
}

void PropertyDock::Close() {
  dock_->hide();
}

void PropertyDock::Show() {
  if (!dock_->isVisible()) return;
  // Fill picks the channel from the focused headline and the current node; when it gives nothing,
  // the panel shows defaults and is disabled.
  panel_->Show(properties_.Fill(list_.FocusedItem(), tree_.CurrentNode()));
  panel_->Fields().SetAutoDownloadHint(ToQString(properties_.AutoDownloadHint()));
}

}  // namespace ui
