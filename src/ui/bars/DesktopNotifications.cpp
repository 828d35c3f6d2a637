// SPDX-License-Identifier: MIT
#include "ui/bars/DesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace ui {
namespace {

// The action key servers invoke when the notification's body is clicked; ActionInvoked reacts to
// this key only, and Show pairs it with the label the server may display.
constexpr char kDefaultAction[] = "default";
// The server's own time-out for the notification.
constexpr int kServerTimeout = -1;

}  // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QString appName, QObject* parent)
    : QObject(parent), bus_(bus), appName_(std::move(appName)) {
  // Without a connection no signals are subscribed, and Available later reports false, so Show
  // does nothing.
  if (!bus_.isConnected()) return;
  // The server reports clicks and closings as broadcast signals; the slot signatures in these
  // strings must match the private slots exactly, or the connection fails.
  bus_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
               QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
  bus_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
               QStringLiteral("NotificationClosed"), this, SLOT(NotificationClosed(uint, uint)));
}

bool DesktopNotifications::Available() {
  // The answer is cached after the first call, so a service that appears or vanishes later goes
  // unnoticed.
  if (!available_) {
    bool found = false;
    if (bus_.isConnected() && bus_.interface() != nullptr) {
      const QString service = QString::fromLatin1(kService);
      found = bus_.interface()->isServiceRegistered(service).value();
      // A service that is not running may still be started by the bus on demand;
      // ListActivatableNames lists such names, and a Notify call would then start it.
      if (!found) {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
        const QDBusMessage reply = bus_.call(call);
        found = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                reply.arguments().first().toStringList().contains(service);
      }
    }
    available_ = found;
  }
  return *available_;
}

bool DesktopNotifications::Show(const QString& title, const QString& text) {
  if (!Available()) return false;
  const QString id = QGuiApplication::desktopFileName();
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                     QString::fromLatin1(kInterface), QStringLiteral("Notify"));
  QVariantMap hints;
  if (!id.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), id);
  // Notify's arguments in order: application name, the id to replace (0 asks for a new
  // notification), icon, summary, body, action key and label pairs, hints, time-out.
  call << appName_ << shown_ << id << title << text
       << QStringList{QString::fromLatin1(kDefaultAction), QString::fromUtf8("表示")} << hints << kServerTimeout;
  // Asynchronous so that Show never blocks on the server; the watcher deletes itself once the
  // reply arrives.
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
    const QDBusPendingReply<uint> reply = *finished;
    // Until the reply comes, shown_ keeps the previous id, so a Show made in between still
    // replaces the older notification.
    if (!reply.isError()) shown_ = reply.value();
    finished->deleteLater();
  });
  return true;
}

void DesktopNotifications::ActionInvoked(uint id, const QString& action) {
  // Every listener on the bus gets these signals, so only this program's current notification
  // counts; id 0 never matches one.
  if (id == 0 || id != shown_ || action != QLatin1String(kDefaultAction)) return;
  emit activated();
}

void DesktopNotifications::NotificationClosed(uint id, uint) {
  // Clearing the id makes the next Show ask for a new notification instead of replacing a closed
  // one.
  if (id == shown_) shown_ = 0;
}

}  // namespace ui
