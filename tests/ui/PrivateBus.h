// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace ui {

// A message bus daemon of the test's own, ended with the test.
class PrivateBus {
 public:
  // Tests check this first, since the constructor needs dbus-daemon on the PATH.
  static bool Available() { return !QStandardPaths::findExecutable("dbus-daemon").isEmpty(); }

  // Reads standard output until a full line arrives, 5 seconds pass, or a second goes by with
  // nothing to read. If the daemon printed nothing, the address stays empty.
  PrivateBus() {
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    QByteArray line;
    QElapsedTimer waited;
    waited.start();
    while (!line.endsWith('\n') && waited.elapsed() < 5000 && daemon_.waitForReadyRead(1000)) {
      line += daemon_.readAllStandardOutput();
    }
    address_ = QString::fromUtf8(line.trimmed());
  }
  // The daemon is first asked to end, and it is killed only if it has not finished within 3
  // seconds.
  ~PrivateBus() {
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) {
      daemon_.kill();
      daemon_.waitForFinished(3000);
    }
  }

  const QString& Address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace ui
