// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a lookup in the secret store found.
enum class SecretLookup {
  kFound,
  kNotFound,     // the store answered: no secret under that name
  kUnavailable,  // no store, or it did not answer (locked and not opened, no service)
};

// A store of secrets outside the data folder: the desktop's keyring. Secrets are short
// texts filed under a name of the program's choosing; a label says to the user, in the
// keyring's own manager, what a secret is for. Calls block until the store answers (it
// may ask the user to unlock it first).
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // Whether a store is there to take secrets. Asked once per run at most; the answer is
  // kept.
  virtual bool Available() = 0;

  // The secret filed under `name`.
  virtual SecretLookup Lookup(std::string_view name, std::string& secret) = 0;

  // Files `secret` under `name` (replacing what was there) with `label` (UTF-8). False
  // when the store did not take it.
  virtual bool Store(std::string_view name, std::string_view label, std::string_view secret) = 0;
};

// The desktop's keyring through the Secret Service (GNOME Keyring, KWallet, KeePassXC).
// On a machine without one, or with PLOVER_KEYRING=off in the environment, every lookup is
// kUnavailable and nothing is stored.
class DesktopKeyring : public SecretStore {
 public:
  bool Available() override;
  SecretLookup Lookup(std::string_view name, std::string& secret) override;
  bool Store(std::string_view name, std::string_view label, std::string_view secret) override;

 private:
  std::optional<bool> available_;
};

}  // namespace platform
