// SPDX-License-Identifier: MIT
#include "sync/AccountList.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "formats/feeds/BloglinesRepair.h"
#include "formats/xml/XmlLoader.h"
#include "store/BloglinesAddress.h"
#include "store/DateTime.h"
#include "store/TSiteList.h"
#include "text/CaseFold.h"
#include "text/Compare.h"
#include "text/Literal.h"

namespace syncing {
namespace {

using store::TTreeNodeExt;

// An address in lower case for comparing: ASCII letters only, and never the second byte
// of a double-byte character.
std::string Lower(std::string_view address) {
  return text::AsciiLowerJ(address);
}

std::string DateText(double modified) {
  // Day numbers from year 1 to 9999 are dates; anything else is not.
  if (!(modified > -693593.0 && modified < 2958466.0)) return text::J("不明");
  const store::CivilDateTime when = store::CivilDateTimeOf(modified);
  char text[32];
  // The text is 16 characters long, well inside the 32-byte buffer.
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d", static_cast<long long>(when.date.year),
                when.date.month, when.date.day, when.hour, when.minute);
  return text;
}

// Only groups are descended into, so children of a channel or of any other kind of node are never
// visited.
void VisitChannels(TTreeNodeExt* node, const std::function<void(TTreeNodeExt*)>& visit) {
  for (size_t index = 0; index < node->ChildCount(); ++index) {
    TTreeNodeExt* child = node->Child(index);
    if (store::IsChannelKind(child->Kind()) && child->Data() != nullptr) visit(child);
    if (child->Kind() == store::NodeKind::kGroup) VisitChannels(child, visit);
  }
}

// The tree's channels read through the service, by their item address in lower case,
// sorted (channels of the same address keep their tree order).
struct AccountChannel {
  std::string address;
  TTreeNodeExt* node;
};

// Only channels whose feed address is one of the service's item addresses are collected; the sort
// by address is what TakeChannels' equal_range needs.
std::vector<AccountChannel> AccountChannels(store::ChannelStore& store) {
  std::vector<AccountChannel> channels;
  VisitChannels(store.Tree().RootNode(), [&](TTreeNodeExt* node) {
    if (store::IsBloglinesItemAddress(node->Data()->Site.rdfurl, store.Settings())) {
      channels.push_back({Lower(node->Data()->Site.rdfurl), node});
    }
  });
  std::stable_sort(channels.begin(), channels.end(),
                   [](const AccountChannel& a, const AccountChannel& b) { return a.address < b.address; });
  return channels;
}

// Takes every channel of `address` out of `channels`, giving each the subscription's own
// feed address; false when there was none.
bool TakeChannels(std::vector<AccountChannel>& channels, const std::string& address, const std::string& clone,
                  store::ChannelStore& store) {
  // The probe's null node is never read: the comparator looks only at the address, the same one
  // the vector was sorted with.
  const auto [first, last] =
      std::equal_range(channels.begin(), channels.end(), AccountChannel{address, nullptr},
                       [](const AccountChannel& a, const AccountChannel& b) { return a.address < b.address; });
  if (first == last) return false;
  for (auto it = first; it != last; ++it) {
    std::string& stored = it->node->Data()->clone;
    // An empty clone leaves the stored one alone, and an unchanged clone does not mark the data
    // modified.
    if (!clone.empty() && stored != clone) {
      stored = clone;
      store.SetModified();
    }
  }
  // Erasing the matched channels means a second subscription with the same address finds none and
  // becomes a new row, and whatever is left at the end is local-only.
  channels.erase(first, last);
  return true;
}

// The rows of the channels left: they come first, in their sorted order.
void InsertLocalOnlyRows(std::vector<SyncRow>& rows, const std::vector<AccountChannel>& channels) {
  // Gathered apart and inserted once at the front, so they keep their sorted order ahead of the
  // account's rows.
  std::vector<SyncRow> local;
  for (const AccountChannel& channel : channels) {
    const TTreeNodeExt* node = channel.node;
    const store::TSiteList& list = *node->Data();
    SyncRow row;
    row.picture = kPictureLocalOnly;
    row.caption = node->Caption();
    // A channel with no parent gets an empty second column.
    row.column2 = node->Parent() != nullptr ? node->Parent()->Caption() : std::string();
    row.site = list.Site.link;
    row.feed = list.Site.rdfurl;
    row.other = list.clone;
    row.node = channel.node;
    local.push_back(std::move(row));
  }
  rows.insert(rows.begin(), local.begin(), local.end());
}

bool Named(const formats::TXMLItemType& record, std::string_view name) {
  return text::SameTextTrimmed(record.Name, name);
}

// A walk over the account's OPML list that makes the rows of its subscriptions.
class OutlineWalk {
 public:
  OutlineWalk(store::ChannelStore& store, std::vector<AccountChannel>& channels) : store_(store), channels_(channels) {}

  std::vector<SyncRow> Rows() { return std::move(rows_); }

  // Depth 0 looks for opml, 1 for body, 2 on for outlines. For body > outline "All" > outline
  // "News" > outline of a feed, the feed's row gets "News" as its group, while "News" itself gets
  // none.
  void Walk(const formats::TXMLList& list, int depth, const std::string& group) {
    for (const auto& item : list) {
      const formats::TXMLItemType& record = *item;
      if (depth == 0) {
        if (Named(record, "opml") && record.Children) Walk(*record.Children, 1, group);
      } else if (depth == 1) {
        if (Named(record, "body") && record.Children) Walk(*record.Children, 2, group);
      } else if (Named(record, "outline") && record.Attributes) {
        const std::string name = Outline(record, group);
        // The outlines right under the one that wraps the whole list hand down no group.
        if (record.Children) Walk(*record.Children, depth + 1, depth == 2 ? std::string() : name);
      }
    }
  }

 private:
  // Makes the row of one outline; returns its name.
  std::string Outline(const formats::TXMLItemType& record, const std::string& group) {
    std::string name;
    bool named = false;
    bool fromText = false;
    bool hasXmlUrl = false;
    std::string htmlUrl, xmlUrl, subscriptionId;
    // A text attribute wins over title in either order: title="A" text="B" and text="B" title="A"
    // both name the row "B".
    for (const auto& attribute : *record.Attributes) {
      if (Named(*attribute, "text")) {
        name = attribute->Text;
        named = fromText = true;
      } else if (Named(*attribute, "title")) {
        if (!fromText) {
          name = attribute->Text;
          named = true;
        }
      } else if (Named(*attribute, "htmlUrl")) {
        htmlUrl = attribute->Text;
      } else if (Named(*attribute, "BloglinesSubId")) {
        subscriptionId = attribute->Text;
      } else if (Named(*attribute, "xmlUrl")) {
        xmlUrl = attribute->Text;
        hasXmlUrl = true;
      }
    }
    // An outline without a name, an xmlUrl attribute (even an empty one) or a subscription id
    // makes no row, but its name still becomes the group of its children.
    if (!named || !hasXmlUrl || name.empty() || subscriptionId.empty()) return name;
    SyncRow row;
    row.caption = name;
    row.column2 = group;
    row.site = htmlUrl;
    row.feed = store::BloglinesItemAddress(store_.Settings(), subscriptionId);
    row.other = xmlUrl;
    // The lower-case feed matches the lower-case keys in channels_; the subscription's own xmlUrl
    // goes to the matched channels as their clone.
    if (TakeChannels(channels_, Lower(row.feed), xmlUrl, store_)) {
      row.picture = kPictureRegistered;
      rows_.push_back(std::move(row));
    } else {
      row.picture = kPictureNew;
      // insertAt_ counts the new rows so far, so new rows stay in document order ahead of every
      // registered row: new A, registered B, new C give A, C, B.
      rows_.insert(rows_.begin() + static_cast<ptrdiff_t>(std::min(insertAt_, rows_.size())), std::move(row));
      ++insertAt_;
    }
    return name;
  }

  store::ChannelStore& store_;
  std::vector<AccountChannel>& channels_;
  std::vector<SyncRow> rows_;
  size_t insertAt_ = 0;
};

}  // namespace

RowColour ColourOf(int picture) {
  // Picture 3 and registered rows are grey, local-only rows red, and every other picture normal.
  if (picture == 3 || picture == kPictureRegistered) return RowColour::kGrey;
  if (picture == kPictureLocalOnly) return RowColour::kRed;
  return RowColour::kNormal;
}

std::vector<SyncRow> FtpListRows(const TSyncList& list, const store::TChannelTree& tree) {
  std::vector<std::string> subscribed;
  // Every channel of the tree counts here, not only those read through the service, lowered and
  // sorted for the binary search.
  VisitChannels(tree.RootNode(), [&](TTreeNodeExt* node) { subscribed.push_back(Lower(node->Data()->Site.rdfurl)); });
  std::sort(subscribed.begin(), subscribed.end());
  std::vector<SyncRow> rows;
  for (const TSyncRecord& record : list.Records()) {
    if (std::binary_search(subscribed.begin(), subscribed.end(), Lower(record.feedrss))) continue;
    SyncRow row;
    row.picture = record.htmlrss != 0 ? kPictureHtml : kPictureFeed;
    row.caption = record.feedtitle;
    row.column2 = DateText(record.modified);
    row.site = record.feedurl;
    row.feed = record.feedrss;
    row.other = record.regexpr;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::string> FetchSubscriptionList(formats::DocumentSource& web, const settings::Settings& settings,
                                                 platform::Dialogs& dialogs) {
  formats::FetchRequest request;
  request.address = store::BloglinesListAddress(settings);
  const settings::Credential account = settings::ReadCredential(settings.BloglinesUser);
  // Credentials go as "user:password" when either part is non-empty; with both empty the request
  // carries none.
  if (!account.User.empty() || !account.Password.empty()) request.authorization = account.User + ":" + account.Password;
  formats::FetchResult result = web.FetchDocument(request);
  if (result.status == formats::FetchResult::Status::kDocument) return std::move(result.bytes);
  // A failure is shown only when it carries a message, with its cause on a second line; other
  // statuses return nothing silently.
  if (result.status == formats::FetchResult::Status::kFailed && !result.message.empty()) {
    const std::string text = result.cause.empty() ? result.message : result.message + "\r\n" + result.cause;
    dialogs.ShowMessageBox(text, platform::MessageType::kError);
  }
  return std::nullopt;
}

std::optional<formats::TXMLList> LoadSubscriptionList(formats::XmlContext& xml, std::string bytes) {
  if (std::optional<formats::TXMLList> list = formats::LoadXmlList(xml, bytes)) return list;
  // Repair is tried only after a failed load, and a repair that changes nothing is not loaded a
  // second time.
  const std::string repaired = formats::RepairBloglinesList(bytes);
  if (repaired == bytes) return std::nullopt;
  return formats::LoadXmlList(xml, repaired);
}

std::vector<SyncRow> AccountRows(const formats::TXMLList& opml, store::ChannelStore& store) {
  // The walk takes every matched channel out of channels, so what remains afterwards are the
  // local-only channels.
  std::vector<AccountChannel> channels = AccountChannels(store);
  OutlineWalk walk(store, channels);
  walk.Walk(opml, 0, std::string());
  std::vector<SyncRow> rows = walk.Rows();
  InsertLocalOnlyRows(rows, channels);
  return rows;
}

void RemarkAccountRows(std::vector<SyncRow>& rows, store::ChannelStore& store) {
  std::vector<AccountChannel> channels = AccountChannels(store);
  // Walking backwards keeps the unvisited indexes valid while local-only rows are erased; they are
  // rebuilt from the current tree at the end.
  for (size_t index = rows.size(); index-- > 0;) {
    SyncRow& row = rows[index];
    if (row.picture == kPictureLocalOnly) {
      rows.erase(rows.begin() + static_cast<ptrdiff_t>(index));
      continue;
    }
    // row.other holds the subscription's feed address, so a channel that is now matched takes it
    // as its clone, as AccountRows would do.
    row.picture = TakeChannels(channels, Lower(row.feed), row.other, store) ? kPictureRegistered : kPictureNew;
  }
  InsertLocalOnlyRows(rows, channels);
}

}  // namespace syncing
