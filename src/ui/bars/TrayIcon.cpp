// SPDX-License-Identifier: MIT
#include "ui/bars/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleHints>
#include <QSystemTrayIcon>

#include "settings/Settings.h"
#include "ui/bars/DesktopNotifications.h"
#include "ui/qt/QtText.h"
#include "ui/window/WindowState.h"

namespace ui {

// `state` and `settings` are kept by reference and must outlive this object, which the window
// owns.
TrayIcon::TrayIcon(const QIcon& icon, const WindowState& state, const settings::Settings& settings, QWidget* window,
                   const QDBusConnection& bus)
    : QObject(window), state_(state), settings_(settings) {
  tray_ = new QSystemTrayIcon(icon, this);
  notifications_ = new DesktopNotifications(bus, ToQString(settings.ProgramTitle), this);
  connect(notifications_, &DesktopNotifications::activated, this, &TrayIcon::notificationClicked);
  // The menu belongs to the window, not to the tray icon.
  auto* menu = new QMenu(window);
  showAction_ = menu->addAction(J("表示(&V)"));
  connect(showAction_, &QAction::triggered, this, &TrayIcon::showClicked);
  menu->addSeparator();
  updateAction_ = menu->addAction(J("更新(&R)"));
  connect(updateAction_, &QAction::triggered, this, &TrayIcon::updateClicked);
  settingsAction_ = menu->addAction(J("設定(&S)..."));
  settingsAction_->setObjectName(QStringLiteral("Mn_TrayEnv"));
  connect(settingsAction_, &QAction::triggered, this, &TrayIcon::settingsClicked);
  menu->addSeparator();
  endAction_ = menu->addAction(J("終了(&X)"));
  connect(endAction_, &QAction::triggered, this, &TrayIcon::endClicked);
  // Texts and enabled states are refreshed just before each showing, not kept up to date in
  // between.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
  tray_->setContextMenu(menu);
  // A left click shows or hides the window, unless it completes a double click.
  auto* lastClick = new QElapsedTimer();
  // The click timer lives on the heap for the lambda and is deleted together with the tray icon.
  connect(tray_, &QObject::destroyed, this, [lastClick] { delete lastClick; });
  connect(tray_, &QSystemTrayIcon::activated, this, [this, lastClick](QSystemTrayIcon::ActivationReason reason) {
    // Only single clicks count; double clicks and context-menu requests are ignored.
    if (reason != QSystemTrayIcon::Trigger) return;
    // With a 400 ms double-click interval, a click 250 ms after the previous one is quick and
    // emits nothing; the timer restarts at every click.
    const bool quick =
        lastClick->isValid() && lastClick->elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    lastClick->restart();
    if (!quick) emit showClicked();
  });
}

void TrayIcon::UpdateMenu() {
  // A minimised window offers "表示(&V)"; a shown one offers "閉じる(&C)".
  showAction_->setText(state_.Minimised() ? J("表示(&V)") : J("閉じる(&C)"));
  endAction_->setText(settings::IsResident(settings_.TrayRefreshMode) ? J("常駐終了(&X)") : J("終了(&X)"));
  // "更新(&R)" and "設定(&S)..." are both disabled while the UI is locked.
  updateAction_->setEnabled(!state_.UiLocked());
  settingsAction_->setEnabled(!state_.UiLocked());
}

void TrayIcon::Show(bool shown) {
  // With no notification area available, the icon stays hidden even when `shown` is true.
  tray_->setVisible(shown && QSystemTrayIcon::isSystemTrayAvailable());
}

bool TrayIcon::Visible() const {
  return tray_->isVisible();
}

void TrayIcon::SetPicture(fetch::TrayPicture picture) {
  // kAccess shows the reload picture and kNewItems the information one; any other value shows the
  // computer icon.
  const QStyle::StandardPixmap icon = picture == fetch::TrayPicture::kAccess     ? QStyle::SP_BrowserReload
                                      : picture == fetch::TrayPicture::kNewItems ? QStyle::SP_MessageBoxInformation
                                                                                 : QStyle::SP_ComputerIcon;
  tray_->setIcon(QApplication::style()->standardIcon(icon));
}

void TrayIcon::SetTip(const std::string& tip) {
  tray_->setToolTip(ToQString(tip));
}

bool TrayIcon::ShowBalloon(const std::string& title, const std::string& text) {
  // When the icon is hidden or cannot show messages, the desktop notification is tried, and its
  // result is returned.
  if (!tray_->isVisible() || !QSystemTrayIcon::supportsMessages()) {
    return notifications_->Show(ToQString(title), ToQString(text));
  }
  tray_->showMessage(ToQString(title), ToQString(text));
  return true;
}

}  // namespace ui
