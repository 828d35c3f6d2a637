// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/feeds/SyncMarks.h"

// The synchronisation list: one record per feed that some computer sharing the list read,
// with the feed's title and addresses and the two newest items it saw. The list lives in
// memory for one program run; the shared file is its only lasting copy.
namespace syncing {

using TSyncRecord = formats::SyncFeedRecord;

// The records in list order: the most recently changed first.
class TSyncList {
 public:
  size_t Count() const { return records_.size(); }
  bool Empty() const { return records_.empty(); }
  const TSyncRecord& Record(size_t index) const { return records_[index]; }
  const std::vector<TSyncRecord>& Records() const { return records_; }

  void Clear() { records_.clear(); }
  void Add(TSyncRecord record) { records_.push_back(std::move(record)); }

  // The position of the record whose feed address equals `address`, ignoring the case of
  // its letters.
  std::optional<size_t> Find(std::string_view address) const;

  // Removes the record of `address` (when there is one) and puts `record` at the front.
  void Store(std::string_view address, TSyncRecord record);

  // Takes in the records another computer wrote: a feed's record stays this list's unless
  // the other one is newer (its `modified` is later by more than a second), feeds this list lacks are added, and
  // the list is ordered newest change first (records of one date keep their order, this
  // list's before the others').
  void MergeNewer(std::vector<TSyncRecord> others);

  // Adds the records of the feeds the list does not hold, at its front in their order (a
  // feed met twice counts once), and leaves the records it holds as they are. The number
  // of records added.
  size_t AddMissing(std::vector<TSyncRecord> records);

 private:
  std::vector<TSyncRecord> records_;
};

}  // namespace syncing
