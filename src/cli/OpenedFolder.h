// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>

#include "app/session/DataSession.h"
#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "platform/InstanceLock.h"
#include "platform/PlainEventLoop.h"
#include "platform/SecretStore.h"

namespace cli {

// The data folder as a command works on it. A command that changes the data first takes
// the folder's single-instance lock, so that it never works beside the desktop program or
// another plover-cli on the same data; a command that only reads does without. Every
// failure to get there is a CommandError with the message to print.
class OpenedFolder {
 public:
  // What the command needs of the folder: its channel data too, or only its settings
  // (the lock is taken all the same when it changes anything).
  enum class Use { kData, kSettingsOnly };

  // How long a lock whose holder does not answer (it may be starting or ending) is tried.
  static constexpr int64_t kLockRetryMs = 2000;

  OpenedFolder(const CommandContext& context, app::DataAccess access, Use use = Use::kData);
  OpenedFolder(const OpenedFolder&) = delete;
  OpenedFolder& operator=(const OpenedFolder&) = delete;
  // The clean end of the session: its journal goes.
  ~OpenedFolder();

  app::DataSession& Session() { return *session_; }
  ConsoleDialogs& Dialogs() { return dialogs_; }
  // The loop the session's timers run on (the journal's flush among them).
  platform::PlainEventLoop& Loop() { return loop_; }

 private:
  void TakeLock(const std::string& folder);
  void CheckSettings(app::DataAccess access);
  [[noreturn]] void CloseAndFail(const std::string& message);

  platform::PlainEventLoop loop_;
  ConsoleDialogs dialogs_;
  platform::DesktopKeyring keyring_;
  platform::InstanceLock lock_;
  // Declared after the lock, so the session ends before the lock is let go.
  std::unique_ptr<app::DataSession> session_;
};

}  // namespace cli
