// SPDX-License-Identifier: MIT
#pragma once

#include <unordered_set>

#include "settings/CredentialVault.h"
#include "store/ChannelTree.h"

// Channel credentials in the desktop's keyring. In memory a channel always holds its
// credential in `authorize`, whatever keeps it between runs; `authkeyring` names it in the
// keyring. plover.dat then keeps only that name (key "keyring"), and `authorize` stays empty there, which
// older versions read as a channel without credentials.
namespace store {

// After a load: every channel of the user's tree that has a keyring name and an empty
// `authorize` gets its credential back from the keyring. A channel whose credential the
// keyring does not give keeps its name (so that no save forgets it) and is noted in the
// vault as missing, by its caption.
void FetchChannelCredentials(const TChannelTree& tree, settings::CredentialVault& vault);

// Before a save: files the credential of every channel in the keyring (under the channel's
// name there, given one when it has none, or a new one when another channel has the same
// name with another credential) and returns the channels whose credential the keyring now
// holds: for those plover.dat keeps only the name. A channel whose credential the user
// removed loses its name as well. Without a keyring nothing is filed and the set is empty.
std::unordered_set<const TSiteList*> KeepChannelCredentials(const TChannelTree& tree, settings::CredentialVault& vault);

}  // namespace store
