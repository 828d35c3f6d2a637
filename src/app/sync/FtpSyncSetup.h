// SPDX-License-Identifier: MIT
#pragma once

#include "app/session/DataSession.h"
#include "platform/Dialogs.h"
#include "sync/FtpSync.h"

namespace app {

// The services of the synchronisation list, given alike by the window and by plover-cli:
// the session's settings, the front end's questions, and a real pause between the
// attempts of a transfer.
syncing::FtpSyncServices FtpSyncServicesFor(DataSession& session, platform::Dialogs& dialogs);

}  // namespace app
