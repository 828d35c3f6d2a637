// SPDX-License-Identifier: MIT
#include "store/journal/ReplayMap.h"

namespace store {

// The transparent comparator lets a string_view look up without building a string; a key differing
// only in case finds the old entry, which keeps its first spelling and takes the new state.
void ReplayMap::Set(std::string key, ItemState state) {
  auto found = entries_.find(std::string_view(key));
  if (found != entries_.end()) {
    found->second = state;
  } else {
    entries_.emplace(std::move(key), state);
  }
}

std::optional<ItemState> ReplayMap::Find(std::string_view key) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

std::optional<ItemState> ReplayMap::Take(std::string_view key) {
  auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  const ItemState state = found->second;
  entries_.erase(found);
  return state;
}

}  // namespace store
