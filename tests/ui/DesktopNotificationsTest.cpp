// SPDX-License-Identifier: MIT
// Without a notification area the balloon of an update run becomes one of the desktop's
// notifications: the same texts over the notification service of a private message bus
// (a small stand-in for the desktop's), and a click on it is handed on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

#include "PrivateBus.h"
#include "settings/Settings.h"
#include "ui/bars/DesktopNotifications.h"
#include "ui/bars/TrayIcon.h"
#include "ui/window/WindowState.h"

namespace ui {
namespace {

bool ProcessUntil(const std::function<bool()>& done, int timeoutMs = 60000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

struct NotifyCall {
  QString app;
  uint replaces = 0;
  QString summary;
  QString body;
  QStringList actions;
};

// The part of a notification server the program uses.
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  std::vector<NotifyCall> calls;

 public slots:
  uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap&, int) {
    calls.push_back({app, replaces, summary, body, actions});
    return static_cast<uint>(calls.size()) + 40;
  }
};

class NotificationBus {
 public:
  explicit NotificationBus(bool withServer)
      : server_(QDBusConnection::connectToBus(daemon.Address(), QStringLiteral("notifications-server"))),
        client(QDBusConnection::connectToBus(daemon.Address(), QStringLiteral("notifications-client"))) {
    if (withServer) {
      registered = server_.registerService(DesktopNotifications::kService) &&
                   server_.registerObject(DesktopNotifications::kPath, &fake, QDBusConnection::ExportAllSlots);
    }
  }
  ~NotificationBus() {
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications-server"));
  }

  void Click(uint id, const QString& action) {
    QDBusMessage signal = QDBusMessage::createSignal(DesktopNotifications::kPath, DesktopNotifications::kInterface,
                                                     QStringLiteral("ActionInvoked"));
    signal << id << action;
    server_.send(signal);
  }

  PrivateBus daemon;
  FakeNotifications fake;

 private:
  QDBusConnection server_;

 public:
  QDBusConnection client;
  bool registered = false;
};

constexpr char kNoDaemon[] = "dbus-daemon is not installed (Debian package dbus-daemon; tools/setup installs it)";

TEST(DesktopNotificationsTest, ShowTheTextsReplaceTheirPredecessorAndReportAClick) {
  if (!PrivateBus::Available()) GTEST_SKIP() << kNoDaemon;
  NotificationBus bus(true);
  ASSERT_TRUE(bus.registered);
  DesktopNotifications notifications(bus.client, QStringLiteral("Plover"));
  QSignalSpy activated(&notifications, &DesktopNotifications::activated);
  ASSERT_TRUE(notifications.Available());

  ASSERT_TRUE(notifications.Show(QString::fromUtf8("Plover - 更新"), QString::fromUtf8("新着記事が 3 件あります")));
  ASSERT_TRUE(ProcessUntil([&] { return bus.fake.calls.size() == 1; }));
  const NotifyCall& first = bus.fake.calls[0];
  EXPECT_EQ(first.app, QStringLiteral("Plover"));
  EXPECT_EQ(first.summary, QString::fromUtf8("Plover - 更新"));
  EXPECT_EQ(first.body, QString::fromUtf8("新着記事が 3 件あります"));
  EXPECT_EQ(first.replaces, 0u);
  ASSERT_GE(first.actions.size(), 2);
  EXPECT_EQ(first.actions[0], QStringLiteral("default"));

  // Once the first is on screen, the next replaces it.
  ASSERT_TRUE(ProcessUntil([&] { return notifications.Shown() == 41; }));
  ASSERT_TRUE(notifications.Show(QStringLiteral("t"), QStringLiteral("b")));
  ASSERT_TRUE(ProcessUntil([&] { return bus.fake.calls.size() == 2 && notifications.Shown() == 42; }));
  EXPECT_EQ(bus.fake.calls[1].replaces, 41u);

  // The click: sent again until the match rule for it has reached the bus.
  const uint shown = 42;
  ASSERT_TRUE(ProcessUntil([&] {
    bus.Click(shown, QStringLiteral("default"));
    QCoreApplication::processEvents();
    return activated.count() > 0;
  }));
  // The server's signals arrive in the order it sent them: once the answer to a third
  // notification is here, every click the loop above sent has arrived.
  ASSERT_TRUE(notifications.Show(QStringLiteral("t3"), QStringLiteral("b3")));
  ASSERT_TRUE(ProcessUntil([&] { return bus.fake.calls.size() == 3 && notifications.Shown() == 43; }));
  // A click on another program's notification, or on another of its actions, is not ours.
  const uint third = 43;
  const int clicks = activated.count();
  bus.Click(third + 100, QStringLiteral("default"));
  bus.Click(third, QStringLiteral("other"));
  bus.Click(third, QStringLiteral("default"));
  ASSERT_TRUE(ProcessUntil([&] { return activated.count() > clicks; }));
  EXPECT_EQ(activated.count(), clicks + 1);
}

TEST(DesktopNotificationsTest, WithoutAServiceNothingIsShownAndTheTrayLeavesTheTextToTheCaller) {
  if (!PrivateBus::Available()) GTEST_SKIP() << kNoDaemon;
  NotificationBus bus(false);
  DesktopNotifications notifications(bus.client, QStringLiteral("Plover"));
  EXPECT_FALSE(notifications.Available());
  EXPECT_FALSE(notifications.Show(QStringLiteral("t"), QStringLiteral("b")));

  QMainWindow window;
  WindowState state(window);
  settings::Settings settings;
  TrayIcon tray(QIcon(), state, settings, &window, bus.client);
  EXPECT_FALSE(tray.ShowBalloon("title", "text"));
}

TEST(DesktopNotificationsTest, TheTrayWithoutANotificationAreaHandsItsBalloonToTheDesktop) {
  if (!PrivateBus::Available()) GTEST_SKIP() << kNoDaemon;
  NotificationBus bus(true);
  ASSERT_TRUE(bus.registered);
  QMainWindow window;
  WindowState state(window);
  settings::Settings settings;
  TrayIcon tray(QIcon(), state, settings, &window, bus.client);
  tray.Show(true);  // the test platform has no notification area
  ASSERT_FALSE(tray.Visible());
  QSignalSpy clicked(&tray, &TrayIcon::notificationClicked);
  EXPECT_TRUE(tray.ShowBalloon("Plover", "text"));
  ASSERT_TRUE(ProcessUntil([&] { return bus.fake.calls.size() == 1; }));
  EXPECT_EQ(bus.fake.calls[0].summary, QStringLiteral("Plover"));
  EXPECT_EQ(bus.fake.calls[0].body, QStringLiteral("text"));
  ASSERT_TRUE(ProcessUntil([&] {
    bus.Click(41, QStringLiteral("default"));
    QCoreApplication::processEvents();
    return clicked.count() > 0;
  }));
}

}  // namespace
}  // namespace ui

#include "DesktopNotificationsTest.moc"
