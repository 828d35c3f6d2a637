// SPDX-License-Identifier: MIT
#include "app/registration/ChannelProperties.h"

#include <utility>

#include "formats/xml/XmlLoader.h"
#include "store/TSiteList.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace app {

// The selected headline wins whenever it has an owner, since search results and the error log list
// items of other channels. A tree node counts only when it is of a channel kind and sits at or
// below RootNode; any other node, or no selection, gives nullptr.
store::TSiteList* ChannelProperties::PanelChannel(const store::TSiteRecord* selectedItem,
                                                  const store::TTreeNodeExt* selectedNode) const {
  if (selectedItem != nullptr && selectedItem->Owner != nullptr) return selectedItem->Owner;
  const store::TTreeNodeExt* root = store_.Tree().RootNode();
  if (selectedNode == nullptr || !store::IsChannelKind(selectedNode->Kind()) || !selectedNode->IsSameOrBelow(root)) {
    return nullptr;
  }
  return selectedNode->Data();
}

// FormValuesOf leaves the address out, so it is filled from the channel's own feed address.
ChannelFormValues ChannelProperties::ValuesOf(const store::TSiteList& channel) const {
  ChannelFormValues values = FormValuesOf(channel.Options(), settings_.TrayRefreshTime);
  values.address = channel.Site.rdfurl;
  return values;
}

std::optional<ChannelFormValues> ChannelProperties::Fill(const store::TSiteRecord* selectedItem,
                                                         const store::TTreeNodeExt* selectedNode) const {
  const store::TSiteList* channel = PanelChannel(selectedItem, selectedNode);
  if (channel == nullptr) return std::nullopt;
  return ValuesOf(*channel);
}

// Any fetch status other than kDocument counts as not loading, with no message shown. The parsed
// document goes into the shared xml_ context, and only whether it parsed is kept.
bool ChannelProperties::LoadsAsXml(const std::string& address) {
  formats::FetchRequest request;
  request.address = address;
  const formats::FetchResult result = source_.FetchDocument(request);
  if (result.status != formats::FetchResult::Status::kDocument) return false;
  return static_cast<bool>(formats::LoadXmlDocument(xml_, result.bytes));
}

bool ChannelProperties::ApplyChannelProperties(const store::TSiteRecord* selectedItem,
                                               const store::TTreeNodeExt* selectedNode,
                                               const ChannelFormValues& values) {
  store::TSiteList* channel = PanelChannel(selectedItem, selectedNode);
  if (channel == nullptr) return false;
  store_.SetModified();
  const std::string address = text::TrimJ(values.address);
  // Both sides are trimmed, so an edit that only adds spaces fetches nothing. The fetch runs only
  // for a changed address, and the question is asked only when that fetch fails; answering No
  // returns before anything is written to the channel.
  if (address != text::TrimJ(channel->Site.rdfurl) && !LoadsAsXml(address) &&
      !dialogs_.AskYesNo(text::J("FeedデータのURLが変更されましたが接続に失敗しました") + "\r\n" +
                             text::J("強行する場合は[はい]をどうぞ"),
                         platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    return false;
  }
  channel->Site.rdfurl = address;
  store::ChannelOptions options = OptionsFromForm(values);
  // The keyword is stored as the trimmed filter text, whatever OptionsFromForm put there.
  options.keyword = text::TrimJ(values.filter);
  // The panel has no field for the Bloglines address: the channel keeps its own.
  options.clone = channel->clone;
  channel->Options() = std::move(options);
  // The panel showed the credentials with the channel's address: applying it confirms them
  // for that address, also when they were held for the site the channel moved away from.
  channel->authsite.clear();
  // The hook runs before the confirmation box, so the change is written out before the user sees
  // it confirmed.
  if (applied_) applied_();
  // A channel placed in the tree is named by its node caption; one without a node is named by its
  // feed title.
  const std::string name = channel->Node != nullptr ? channel->Node->Caption() : channel->Site.title;
  dialogs_.ShowMessageBox(text::J("変更内容を〝") + name + text::J("〟に適用しました。"),
                          platform::MessageType::kInformation);
  return true;
}

}  // namespace app
