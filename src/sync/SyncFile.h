// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sync/TSyncList.h"

// The shared file of the synchronisation list ("plover." + FTPSyncExt): Shift_JIS text
// with CR LF line ends. A first line "[1.00]", then one block per record, each line a key,
// a colon and the value, and a line "*" closing the block. An HTML channel without a
// pattern keeps no item lines, since its items have no identity beyond the page.
namespace syncing {

// A record whose date lies more than this many whole days back is not written, and is
// dropped when the file is read.
inline constexpr int kSyncAgeLimitDays = 14;

// Whether a record dated `modified` is past the age limit at `now` (both day numbers).
bool PastAgeLimit(double modified, double now);

// The file's bytes for the list, leaving out the records past the age limit.
std::string WriteSyncFile(const TSyncList& list, double now);

struct SyncFileContent {
  std::vector<TSyncRecord> records;  // in file order, within the age limit
  bool pruned = false;               // records past the age limit were dropped
  // The bytes are not a list this program wrote: a binary file, a first line that is not
  // a version "[...]", or a record that was cut off before its closing "*". Nothing of
  // such a file is taken.
  bool damaged = false;
};

// Reads a list file. An empty file is an empty list (nobody has written one yet). Lines
// may end in CR LF or LF; lines without ":" and unknown keys are passed over.
SyncFileContent ReadSyncFile(std::string_view bytes, double now);

}  // namespace syncing
