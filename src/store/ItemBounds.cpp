// SPDX-License-Identifier: MIT
#include "store/ItemBounds.h"

#include "store/DateTime.h"

namespace store {

// The channel's own itemmax wins when it is not 0. Otherwise the global ItemMax applies, unless
// the limits are held, in which case the result is 0, which ItemsToWrite treats as no limit.
int EffectiveItemLimit(const TSiteList& list, const settings::Settings& settings) {
  if (list.itemmax != 0) return list.itemmax;
  return settings.ItemLimitsHeld ? 0 : settings.ItemMax;
}

int EffectiveAgeLimit(const TSiteList& list, const settings::Settings& settings) {
  if (list.datemax != 0) return list.datemax;
  return settings.ItemLimitsHeld ? 0 : settings.DateMax;
}

// Marks each item, by position, as kept on save or not. Protected items are always kept, and so
// are unread ones when MidokuSave is on. Because the list is oldest first, the first `skip` items
// fall to the count limit. For example, 10 items with a limit of 6 give skip 4, so items 0 to 3
// survive only as protected or unread. Items 4 to 9 still face the age limit.
std::vector<bool> ItemsToWrite(const TSiteList& list, const settings::Settings& settings, double now) {
  const size_t count = list.Count();
  if (settings.ItemLimitsHeld) return std::vector<bool>(count, true);
  const int itemLimit = EffectiveItemLimit(list, settings);
  const int ageLimit = EffectiveAgeLimit(list, settings);
  size_t skip = 0;
  if (itemLimit > 0 && count > static_cast<size_t>(itemLimit)) skip = count - static_cast<size_t>(itemLimit);
  std::vector<bool> write(count, false);
  for (size_t i = 0; i < count; ++i) {
    const TSiteRecord& item = *list.ItemAt(i);
    if (item.read == ItemState::kProtected || (settings.MidokuSave && item.read == ItemState::kUnread)) {
      write[i] = true;
    } else if (i >= skip) {
      // An item with an empty pubdate is kept whatever its age. The age is measured from
      // `modified`, in whole days up to `now`.
      write[i] = ageLimit <= 0 || item.pubdate.empty() || WholeDaysBetween(item.modified, now) <= ageLimit;
    }
  }
  return write;
}

}  // namespace store
