// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileTransfer.h"
#include "sync/SyncFile.h"
#include "sync/TSyncList.h"

// One transfer of the synchronisation list with its attempts, made on whichever thread
// runs it: the job carries everything it needs and the result everything it brought, so
// nothing of the program's state is touched on the way.
namespace syncing {

struct SyncTransferJob {
  platform::TransferPlace place;  // with the transfer's deadline
  std::string name;               // the list's file name
  double now = 0;                 // the date against which the age limit counts
  // Waits between two attempts; empty: no wait.
  std::function<void(int64_t milliseconds)> pause;
  // An upload's list, and whether it replaces the file as it is (a reset) instead of
  // taking in the file's records first.
  TSyncList list;
  bool replace = false;
};

struct SyncTransferResult {
  enum class Outcome {
    kDone,
    kFailed,   // no file could be had or written: `cause` says why
    kDamaged,  // a download found a file that is not a list
  };
  Outcome outcome = Outcome::kFailed;
  SyncFileContent content;  // a download's list
  TSyncList merged;         // an upload's list as it was written (with the file's records)
  std::string cause;        // the network library's words
};

inline constexpr int kSyncAttempts = 3;
inline constexpr int64_t kSyncAttemptPauseMs = 600;

// Fetches and reads the list: up to three attempts, 600 ms apart, within the deadline. A
// file that is not there reads as an empty list.
SyncTransferResult DownloadSyncFile(const SyncTransferJob& job);

// Writes the list: up to three attempts, 600 ms apart, within the deadline. Unless the job
// replaces the file, each attempt reads the file first and writes the job's list with the
// file's newer records taken in; a file that is not a list is left alone.
SyncTransferResult UploadSyncFile(const SyncTransferJob& job);

}  // namespace syncing
