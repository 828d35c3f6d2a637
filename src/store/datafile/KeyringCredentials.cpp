// SPDX-License-Identifier: MIT
#include "store/datafile/KeyringCredentials.h"

#include <map>
#include <string>

#include "text/Convert.h"
#include "text/Literal.h"

namespace store {
namespace {

template <typename Visit>
void ForEachChannel(const TTreeNodeExt* node, const Visit& visit) {
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    const TTreeNodeExt* child = node->Child(i);
    if (IsChannelKind(child->Kind()) && child->Data() != nullptr) visit(*child, *child->Data());
    ForEachChannel(child, visit);
  }
}

// What the keyring's own manager shows for the channel's credential.
std::string Label(const TTreeNodeExt& node, const TSiteList& channel) {
  const std::string name = node.Caption().empty() ? channel.Site.rdfurl : node.Caption();
  return "Plover: " + text::SjisToUtf8(name);
}

}  // namespace

void FetchChannelCredentials(const TChannelTree& tree, settings::CredentialVault& vault) {
  ForEachChannel(tree.RootNode(), [&vault](const TTreeNodeExt& node, TSiteList& channel) {
    if (channel.authkeyring.empty() || !channel.authorize.empty()) return;
    if (!settings::CredentialVault::IsMarker(channel.authkeyring)) return;
    std::string stored = vault.Fetch(channel.authkeyring);
    if (stored.empty()) {
      vault.NoteMissing(node.Caption().empty() ? channel.Site.rdfurl : node.Caption());
      return;
    }
    channel.authorize = std::move(stored);
  });
}

std::unordered_set<const TSiteList*> KeepChannelCredentials(const TChannelTree& tree,
                                                            settings::CredentialVault& vault) {
  std::unordered_set<const TSiteList*> held;
  std::map<std::string, const std::string*> taken;  // name -> the credential filed under it now
  ForEachChannel(tree.RootNode(), [&](const TTreeNodeExt& node, TSiteList& channel) {
    if (channel.authorize.empty()) {
      // Removed by the user after it came from the keyring; a name whose credential never
      // came stays, so that a run with the keyring finds it again.
      if (vault.Fetched(channel.authkeyring)) channel.authkeyring.clear();
      return;
    }
    if (!vault.HasKeyring()) return;
    const auto other = taken.find(channel.authkeyring);
    std::string marker = channel.authkeyring;
    if (!settings::CredentialVault::IsMarker(marker) || (other != taken.end() && *other->second != channel.authorize)) {
      marker = settings::CredentialVault::NewMarker();
    }
    // A name is given only when the keyring took the credential under it.
    if (!vault.Keep(marker, channel.authorize, Label(node, channel))) return;
    channel.authkeyring = marker;
    taken[marker] = &channel.authorize;
    held.insert(&channel);
  });
  return held;
}

}  // namespace store
