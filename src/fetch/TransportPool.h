// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/HttpTransport.h"

namespace fetch {

// The HTTP sessions of one update run, kept between its fetches: a fetch to a host that
// was asked before goes out on the session of an earlier fetch, whose connection the
// server may still hold open, so that a run of many feeds on a few hosts costs little more
// than the requests themselves. Each worker has a thread of its own for one fetch; a
// session is used by one worker at a time, taken for its fetch and given back at its end.
// HTTP/2 is used wherever the server offers it over TLS, as the library does by default.
// The run's per-host limit bounds how many sessions one host keeps busy; this pool keeps
// at most `idleLimit` idle ones in all, the oldest going first. Any thread.
class TransportPool {
 public:
  explicit TransportPool(size_t idleLimit) : idleLimit_(idleLimit) {}
  TransportPool(const TransportPool&) = delete;
  TransportPool& operator=(const TransportPool&) = delete;

  // An idle session that last talked to `host` with this agent text and proxy, or a new
  // one.
  std::unique_ptr<platform::HttpTransport> Take(const std::string& host, const std::string& userAgent,
                                                const platform::HttpProxy& proxy);

  // Keeps the session of a fetch that ended, as the one that last talked to `host`. A
  // fetch that was aborted gives nothing back.
  void Give(const std::string& host, const std::string& userAgent, const platform::HttpProxy& proxy,
            std::unique_ptr<platform::HttpTransport> transport);

  size_t IdleCount() const;

 private:
  struct Idle {
    std::string key;
    std::unique_ptr<platform::HttpTransport> transport;
  };

  const size_t idleLimit_;
  mutable std::mutex mutex_;
  std::deque<Idle> idle_;  // the longest idle first
};

}  // namespace fetch
