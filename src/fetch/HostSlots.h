// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "store/TTreeNodeExt.h"

// How many fetches of an update run go to one host at once. A tree with hundreds of
// channels on one blog host must not have that host answer all of the run's workers at
// the same moment; the run asks it a few at a time and fetches the channels of other
// hosts meanwhile.
namespace fetch {

// The host a fetch of `address` goes to, as the key of the limit: the host name of a web
// address in lower case, without user name, password, port and a final dot ("[::1]" for
// an IPv6 address). Two ports of one host name are one host: they are one machine. Names
// are not looked up, so two names of one machine count as two hosts. Empty for a local
// file or an address without a host: those have no limit.
std::string HostKey(std::string_view address);

// The fetches running to each host, and the channels that wait for a place at their host,
// in the order the run came to them. Main thread only.
class HostSlots {
 public:
  // At most `perHost` fetches at once to one host (at least 1).
  void SetLimit(int perHost);

  // Whether one more fetch may start to `host` now (always, for the empty key).
  bool HasRoom(const std::string& host) const;
  // A fetch to `host` started and ended.
  void Started(const std::string& host);
  void Ended(const std::string& host);

  // A channel that found no room at its host waits for its turn.
  void Wait(const std::string& host, store::TTreeNodeExt* node, bool resubscribe);
  struct Waiting {
    store::TTreeNodeExt* node = nullptr;  // nullptr when nothing may start now
    bool resubscribe = false;
  };
  // Takes the waiting channel that came first of those whose host has room now. Channels
  // deleted while they waited are dropped on the way.
  Waiting TakeReady();
  bool AnyWaiting() const { return waitingCount_ > 0; }
  // A node that is being deleted never starts.
  void Forget(store::TTreeNodeExt* node);
  // The run is over or cancelled: nothing waits any longer.
  void ClearWaiting();

 private:
  struct Entry {
    uint64_t order;
    store::TTreeNodeExt* node;
    bool resubscribe;
  };
  size_t limit_ = 2;
  std::map<std::string, size_t> running_;
  std::map<std::string, std::deque<Entry>> waiting_;
  size_t waitingCount_ = 0;
  uint64_t nextOrder_ = 0;
};

}  // namespace fetch
