// SPDX-License-Identifier: MIT
#include "fetch/HostSlots.h"

#include <algorithm>

#include "formats/feeds/DocumentSource.h"
#include "text/CaseFold.h"
#include "text/Split.h"

namespace fetch {

std::string HostKey(std::string_view address) {
  if (formats::IsLocalFileAddress(address)) return {};
  const size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view authority = address.substr(scheme + 3);
  authority = authority.substr(0, text::FindFirstOfJ(authority, "/?#\\"));
  if (const size_t at = text::FindLastByteJ(authority, '@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host;
  // A bracketed IPv6 literal holds colons of its own, so the host is cut after ']' instead:
  // "[::1]:80" keeps "[::1]".
  if (authority.starts_with('[')) {
    host = authority.substr(0, text::FindByteJ(authority, ']') + 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  if (host.ends_with('.')) host.remove_suffix(1);
  return text::AsciiLowerJ(host);
}

void HostSlots::SetLimit(int perHost) {
  // Zero or a negative limit becomes 1, so a host is never shut out for the whole run.
  limit_ = static_cast<size_t>(std::max(perHost, 1));
}

bool HostSlots::HasRoom(const std::string& host) const {
  if (host.empty()) return true;
  const auto found = running_.find(host);
  return found == running_.end() || found->second < limit_;
}

void HostSlots::Started(const std::string& host) {
  if (!host.empty()) ++running_[host];
}

void HostSlots::Ended(const std::string& host) {
  const auto found = running_.find(host);
  if (found == running_.end()) return;
  // A host's count is erased when it reaches zero, so the map holds only hosts with fetches under
  // way; Ended for an unknown or empty key does nothing.
  if (--found->second == 0) running_.erase(found);
}

void HostSlots::Wait(const std::string& host, store::TTreeNodeExt* node, bool resubscribe) {
  waiting_[host].push_back(Entry{nextOrder_++, node, resubscribe});
  ++waitingCount_;
}

HostSlots::Waiting HostSlots::TakeReady() {
  while (true) {
    // Of the hosts with room, the one whose first waiting channel came first.
    auto chosen = waiting_.end();
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      // Every queue in waiting_ is non-empty, because a queue is erased as soon as it empties, so
      // front() is always there to compare.
      if (HasRoom(it->first) && (chosen == waiting_.end() || it->second.front().order < chosen->second.front().order)) {
        chosen = it;
      }
    }
    if (chosen == waiting_.end()) return {};
    const Entry entry = chosen->second.front();
    chosen->second.pop_front();
    --waitingCount_;
    if (chosen->second.empty()) waiting_.erase(chosen);
    // An entry with no node has still left its queue and waitingCount_; the loop then chooses
    // again.
    if (entry.node != nullptr) return Waiting{entry.node, entry.resubscribe};
  }
}

void HostSlots::Forget(store::TTreeNodeExt* node) {
  for (auto& [host, entries] : waiting_) {
    for (Entry& entry : entries) {
      // The entry is blanked, not erased, so waitingCount_ stays equal to the entries held;
      // AnyWaiting may therefore be true while TakeReady finds only blanked entries and returns no
      // node.
      if (entry.node == node) entry.node = nullptr;
    }
  }
}

void HostSlots::ClearWaiting() {
  // running_ is kept, since fetches already started still report Ended.
  waiting_.clear();
  waitingCount_ = 0;
}

}  // namespace fetch
