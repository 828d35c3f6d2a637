// SPDX-License-Identifier: MIT
#include "app/sync/FtpSyncSetup.h"

#include "platform/FileTransfer.h"

namespace app {

syncing::FtpSyncServices FtpSyncServicesFor(DataSession& session, platform::Dialogs& dialogs) {
  syncing::FtpSyncServices services{session.Settings(), dialogs};
  // The only service replaced here is the pause between a transfer's attempts; everything else
  // comes from the settings and dialogs handed to the services.
  services.Pause = platform::PauseBetweenAttempts;
  return services;
}

}  // namespace app
