// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <optional>

namespace ui {

// The desktop's notifications (org.freedesktop.Notifications on the session bus), where
// the balloon of an update run goes when there is no notification area to show it: the
// same title and text, and a click on the notification brings the window up. Each new
// notification replaces the program's previous one.
class DesktopNotifications : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kService = "org.freedesktop.Notifications";
  static constexpr const char* kPath = "/org/freedesktop/Notifications";
  static constexpr const char* kInterface = "org.freedesktop.Notifications";

  // `appName`: the program's name as the notifications show it.
  DesktopNotifications(QDBusConnection bus, QString appName, QObject* parent = nullptr);

  // Whether the bus has a notification service, running or ready to start (asked once).
  bool Available();

  // Shows the notification; false when there is no service to show it.
  bool Show(const QString& title, const QString& text);
  // The id of the program's notification on screen; 0 for none.
  uint Shown() const { return shown_; }

 signals:
  // The user clicked the notification.
  void activated();

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void NotificationClosed(uint id, uint reason);

 private:
  QDBusConnection bus_;
  QString appName_;
  std::optional<bool> available_;
  uint shown_ = 0;  // the id of the notification on screen, 0 for none
};

}  // namespace ui
