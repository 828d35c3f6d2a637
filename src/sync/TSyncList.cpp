// SPDX-License-Identifier: MIT
#include "sync/TSyncList.h"

#include "text/CaseFold.h"

namespace syncing {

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

}  // namespace syncing
