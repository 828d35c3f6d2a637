// SPDX-License-Identifier: MIT
#include "fetch/TransportPool.h"

#include <utility>

namespace fetch {
namespace {

// Sessions are told apart by what they were made with as well: a session goes to no other
// agent text and through no other proxy.
std::string SessionKey(const std::string& host, const std::string& userAgent, const platform::HttpProxy& proxy) {
  std::string key = host;
  for (const std::string* part : {&userAgent, &proxy.server, &proxy.user, &proxy.password}) {
    key += '\0';
    key += *part;
  }
  key += '\0' + std::to_string(static_cast<int>(proxy.kind)) + ':' + std::to_string(proxy.port);
  return key;
}

}  // namespace

std::unique_ptr<platform::HttpTransport> TransportPool::Take(const std::string& host, const std::string& userAgent,
                                                             const platform::HttpProxy& proxy) {
  const std::string key = SessionKey(host, userAgent, proxy);
  {
    std::lock_guard lock(mutex_);
    // The most recently used one first: its connection is the likeliest to be open.
    for (auto idle = idle_.rbegin(); idle != idle_.rend(); ++idle) {
      if (idle->key != key) continue;
      std::unique_ptr<platform::HttpTransport> transport = std::move(idle->transport);
      idle_.erase(std::next(idle).base());
      return transport;
    }
  }
  return std::make_unique<platform::HttpTransport>(userAgent, proxy);
}

void TransportPool::Give(const std::string& host, const std::string& userAgent, const platform::HttpProxy& proxy,
                         std::unique_ptr<platform::HttpTransport> transport) {
  if (transport == nullptr || !transport->Ready()) return;
  std::unique_ptr<platform::HttpTransport> dropped;
  {
    std::lock_guard lock(mutex_);
    if (idleLimit_ == 0) return;
    if (idle_.size() >= idleLimit_) {
      dropped = std::move(idle_.front().transport);
      idle_.pop_front();
    }
    idle_.push_back(Idle{SessionKey(host, userAgent, proxy), std::move(transport)});
  }
  // `dropped` closes its connections here, outside the lock.
}

size_t TransportPool::IdleCount() const {
  std::lock_guard lock(mutex_);
  return idle_.size();
}

}  // namespace fetch
