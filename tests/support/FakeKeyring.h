// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/SecretStore.h"

namespace testsupport {

// A keyring in memory, for the rules around it: it can be missing, refuse to store, and
// counts what it was asked. The real keyring (libsecret against a Secret Service) has a
// test of its own in tests/platform.
class FakeKeyring : public platform::SecretStore {
 public:
  struct Entry {
    std::string label;
    std::string secret;
  };

  bool available = true;
  bool refuseStores = false;
  std::map<std::string, Entry> entries;
  int lookups = 0;
  int stores = 0;

  bool Available() override { return available; }

  platform::SecretLookup Lookup(std::string_view name, std::string& secret) override {
    ++lookups;
    if (!available) return platform::SecretLookup::kUnavailable;
    const auto found = entries.find(std::string(name));
    if (found == entries.end()) return platform::SecretLookup::kNotFound;
    secret = found->second.secret;
    return platform::SecretLookup::kFound;
  }

  bool Store(std::string_view name, std::string_view label, std::string_view secret) override {
    ++stores;
    if (!available || refuseStores) return false;
    entries[std::string(name)] = Entry{std::string(label), std::string(secret)};
    return true;
  }
};

}  // namespace testsupport
