// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileTransfer.h"
#include "settings/Settings.h"

// Where the synchronisation list is kept, as the settings name it.
namespace syncing {

// The place of the settings: the server (FTP or SFTP) or the local folder, the account,
// passive mode, TLS and the time-out. `extraCaFile` names certificates to trust beside the
// system's store (empty in the program).
platform::TransferPlace SyncPlaceOf(const settings::Settings& settings, const std::string& extraCaFile = {});

// How long one transfer of the list may take in all, its attempts and their pauses
// included, however slowly the server answers: six times FTPTimeOut (a minute unless set).
int64_t SyncTransferLimitMs(const settings::Settings& settings);

// The list's file name: "plover." + FTPSyncExt ("syn" when the extension is empty), as a
// native (UTF-8) name.
std::string SyncFileName(const settings::Settings& settings);

}  // namespace syncing
