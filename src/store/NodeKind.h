// SPDX-License-Identifier: MIT
#pragma once

namespace store {

// Node kinds. The number is also the node's image in the tree and, for the kinds that are
// saved, its record kind in the data file; the data file's reader and writer convert.
enum class NodeKind : int {
  kGroup = 0,
  kChannel = 1,
  kStopped = 2,   // update runs skip it until it is resumed
  kSearch = 3,    // a saved search; its caption is its query
  kErrorLog = 7,  // the error log, outside the user's tree, never saved
  kUpdating = 8,  // a channel being fetched right now
  kError = 9,     // a channel whose last fetch in this run failed
  kItem = 10,     // only in the data file, for item records
};

// The kinds that are channels and own a TSiteList: 1, 2, 8 and 9.
constexpr bool IsChannelKind(NodeKind kind) {
  return kind == NodeKind::kChannel || kind == NodeKind::kStopped || kind == NodeKind::kUpdating ||
         kind == NodeKind::kError;
}

// The image of a node of the kind in the tree, where the Bloglines rule does not give
// another: the kind's number.
constexpr int KindImage(NodeKind kind) {
  return static_cast<int>(kind);
}

// The kind a node is saved as: the passing states of an update run (updating, failed) do
// not survive a save and load, so they are saved as an ordinary channel.
constexpr NodeKind StoredKind(NodeKind kind) {
  return (kind == NodeKind::kUpdating || kind == NodeKind::kError) ? NodeKind::kChannel : kind;
}

}  // namespace store
