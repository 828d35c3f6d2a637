// SPDX-License-Identifier: MIT
#include "sync/SyncTransfer.h"

namespace syncing {
namespace {

// Runs `attempt` until it says it is done, at most three times with a pause between two,
// and not once the transfer's time is over. `attempt` leaves its failure's cause in
// `cause`.
bool Attempts(const SyncTransferJob& job, std::string& cause, const std::function<bool()>& attempt) {
  for (int index = 0; index < kSyncAttempts; ++index) {
    if (index > 0 && job.pause) job.pause(kSyncAttemptPauseMs);
    if (attempt()) return true;
    // A transfer that ran out of time is not tried again: the time is the whole transfer's.
    if (platform::DeadlinePassed(job.place) || cause == platform::DeadlineCause(job.place.totalTimeoutMs)) break;
  }
  return false;
}

}  // namespace

SyncTransferResult DownloadSyncFile(const SyncTransferJob& job) {
  SyncTransferResult result;
  Attempts(job, result.cause, [&] {
    platform::TransferResult transfer = platform::DownloadFile(job.place, job.name);
    if (transfer.outcome == platform::TransferOutcome::kFailed) {
      result.cause = std::move(transfer.cause);
      return false;
    }
    result.cause.clear();
    // No file yet reads as an empty list: the first computer to use the place.
    result.content = ReadSyncFile(transfer.bytes, job.now);
    result.outcome =
        result.content.damaged ? SyncTransferResult::Outcome::kDamaged : SyncTransferResult::Outcome::kDone;
    return true;
  });
  return result;
}

SyncTransferResult UploadSyncFile(const SyncTransferJob& job) {
  SyncTransferResult result;
  const bool uploaded = Attempts(job, result.cause, [&] {
    platform::TransferResult transfer;
    if (job.replace) {
      transfer = platform::UploadFile(job.place, job.name, WriteSyncFile(job.list, job.now));
    } else {
      transfer = platform::ReplaceFile(job.place, job.name, [&](const platform::TransferResult& current) {
        SyncFileContent server = ReadSyncFile(current.bytes, job.now);
        if (server.damaged) {
          return platform::Replacement{false, {}, "the file on the server is not a synchronisation list"};
        }
        result.merged = job.list;
        result.merged.MergeNewer(std::move(server.records));
        return platform::Replacement{true, WriteSyncFile(result.merged, job.now), {}};
      });
    }
    result.cause = std::move(transfer.cause);
    return transfer.outcome == platform::TransferOutcome::kDone;
  });
  if (uploaded) {
    result.outcome = SyncTransferResult::Outcome::kDone;
    if (job.replace) result.merged = job.list;
  } else {
    result.merged.Clear();
  }
  return result;
}

}  // namespace syncing
