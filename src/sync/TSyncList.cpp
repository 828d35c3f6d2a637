// SPDX-License-Identifier: MIT
#include "sync/TSyncList.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "text/CaseFold.h"

namespace syncing {
namespace {

// Dates within one second are one moment: the file keeps a date to about a tenth of a
// millisecond, so a date read back from it may lie a little after the one written.
constexpr double kOneSecondInDays = 1.0 / 86400;

// A feed address as Find compares it: the letters of ASCII in one case, whole characters.
std::string IdentityOf(std::string_view address) {
  return text::AsciiLowerJ(address);
}

}  // namespace

std::optional<size_t> TSyncList::Find(std::string_view address) const {
  for (size_t index = 0; index < records_.size(); ++index) {
    if (text::EqualsAsciiNoCaseJ(records_[index].feedrss, address)) return index;
  }
  return std::nullopt;
}

void TSyncList::Store(std::string_view address, TSyncRecord record) {
  if (const std::optional<size_t> old = Find(address)) records_.erase(records_.begin() + static_cast<ptrdiff_t>(*old));
  records_.insert(records_.begin(), std::move(record));
}

void TSyncList::MergeNewer(std::vector<TSyncRecord> others) {
  std::unordered_map<std::string, size_t> positions;
  positions.reserve(records_.size() + others.size());
  for (size_t index = 0; index < records_.size(); ++index)
    positions.emplace(IdentityOf(records_[index].feedrss), index);
  for (TSyncRecord& other : others) {
    const auto [at, added] = positions.emplace(IdentityOf(other.feedrss), records_.size());
    if (added) {
      records_.push_back(std::move(other));
    } else if (other.modified > records_[at->second].modified + kOneSecondInDays) {
      records_[at->second] = std::move(other);
    }
  }
  std::stable_sort(records_.begin(), records_.end(),
                   [](const TSyncRecord& a, const TSyncRecord& b) { return a.modified > b.modified; });
}

size_t TSyncList::AddMissing(std::vector<TSyncRecord> records) {
  std::unordered_set<std::string> known;
  known.reserve(records_.size() + records.size());
  for (const TSyncRecord& record : records_) known.insert(IdentityOf(record.feedrss));
  std::vector<TSyncRecord> added;
  for (TSyncRecord& record : records) {
    if (known.insert(IdentityOf(record.feedrss)).second) added.push_back(std::move(record));
  }
  records_.insert(records_.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  return added.size();
}

}  // namespace syncing
