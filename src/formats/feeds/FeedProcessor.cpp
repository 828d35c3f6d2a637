// SPDX-License-Identifier: MIT
#include "formats/feeds/FeedProcessor.h"

#include "formats/Opml.h"
#include "formats/feeds/FeedFields.h"
#include "formats/feeds/ItemMerge.h"
#include "settings/Credentials.h"
#include "store/BloglinesAddress.h"
#include "store/LocalClock.h"
#include "text/Literal.h"
#include "text/Split.h"
#include "text/XmlText.h"

namespace formats {
namespace {

using store::TSiteList;
using store::TTreeNodeExt;

// The page fetch of an HTML channel waits this long when no time-out is set.
constexpr int kDefaultPageTimeoutSeconds = 60;

// The stand-in document of a channel being registered from the Bloglines service whose
// item list could not be fetched: the channel at least gets the title and link the user
// chose.
std::string PlaceholderFeed(const TDefParamType& defaults) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss version=\"2.0\"><channel><title>" +
         text::XmlEscape(defaults.title, false) + "</title><link>" + text::XmlEscape(defaults.link, false) +
         "</link></channel></rss>";
}

// A feed without a link of its own points at the folder of its address.
std::string FolderLink(const std::string& rdfurl) {
  const size_t separator = text::FindLastOfJ(rdfurl, "/\\");
  return (separator == std::string::npos ? std::string() : rdfurl.substr(0, separator)) + "/";
}

}  // namespace

// The state of one call.
struct FeedProcessor::Call {
  // outNode refers to the caller's pointer, so each write to it here is the call's output; Process
  // and Fail null it, and only ReadFeed sets it.
  TTreeNodeExt* node;
  TTreeNodeExt*& outNode;
  FeedMode mode;
  bool conditional;
  const TDefParamType& defaults;
  std::string address;  // the feed's address
  // Empty means Run must fetch the document; LoadAndRead moves it out and resets it, so it is
  // empty again once read.
  std::optional<std::string> document;
  // The validators this call's own fetch returned, kept apart from the channel so that Fail can
  // set the channel's server and etag back to them.
  bool fetchedHere = false;
  std::string fetchedLastModified;
  std::string fetchedETag;
  uint8_t htmlrss = 0;
  std::string regexpr;
  std::string authorize;
  // Stays null until TakeChannel (update) or CreateChannel (registration) sets it, so Channel() is
  // null before then.
  TTreeNodeExt* channelNode = nullptr;  // the channel being read into

  TSiteList* Channel() const { return channelNode != nullptr ? channelNode->Data() : nullptr; }
};

FeedResult FeedProcessor::ProcessFeedDocument(TTreeNodeExt* node, TTreeNodeExt*& outNode,
                                              std::optional<std::string> document, const std::string& address,
                                              FeedMode mode, bool conditional, const TDefParamType& defaults) {
  // Fields are set in declaration order; those after document keep their defaults.
  Call call{node, outNode, mode, conditional, defaults, address, std::move(document)};
  return Process(call, [this, &call] { return Run(call); });
}

// A document already parsed elsewhere is always taken as an update of the existing channel at
// node: it is not conditional, it has default-built defaults, and there is no fetch.
FeedResult FeedProcessor::ProcessFeedDocument(TTreeNodeExt* node, TTreeNodeExt*& outNode, ParsedFeed parsed,
                                              const std::string& address) {
  const TDefParamType defaults{};
  Call call{node, outNode, FeedMode::kUpdate, false, defaults, address, std::nullopt};
  return Process(call, [this, &call, &parsed] {
    const FeedResult result = TakeChannel(call);
    return result != FeedResult::kNothingDone ? result : TakeParsed(call, parsed);
  });
}

// The processor's per-call state is cleared first, so a node created by an earlier call is never
// deleted by this one. A null node returns kNothingDone without running the steps. Any exception
// becomes kInternalError, and every result ordered at or above kInternalError goes through Fail.
FeedResult FeedProcessor::Process(Call& call, const std::function<FeedResult()>& steps) {
  call.outNode = nullptr;
  createdNode_ = nullptr;
  fetchError_.clear();
  fetchCause_.clear();
  if (call.node == nullptr) return FeedResult::kNothingDone;
  FeedResult result = FeedResult::kInternalError;
  try {
    result = steps();
  } catch (...) {
    // Whatever went wrong inside, the tree must not keep a half-registered channel.
    result = FeedResult::kInternalError;
  }
  if (result >= FeedResult::kInternalError) result = Fail(call, result);
  return static_cast<FeedResult>(result);
}

// kNothingDone here means go on: the node holds channel data of a channel kind, and its address,
// HTML mode, pattern and credentials (only when CredentialsGoTo allows them for its rdfurl) are
// copied into the call.
FeedResult FeedProcessor::TakeChannel(Call& call) {
  TSiteList* channel = call.node->Data();
  if (channel == nullptr || !store::IsChannelKind(call.node->Kind())) return FeedResult::kInternalError;
  call.channelNode = call.node;
  if (call.address.empty()) call.address = channel->Site.rdfurl;
  call.htmlrss = channel->htmlrss;
  call.regexpr = channel->regexpr;
  if (store::CredentialsGoTo(*channel, channel->Site.rdfurl)) call.authorize = channel->authorize;
  return FeedResult::kNothingDone;
}

// Registration modes take the HTML mode, pattern and credentials from the defaults when they are
// present; any other mode besides kUpdate is an internal error. With HTML mode and a pattern, the
// fetched page must be turned into a feed by the builder, or the result is kNotAFeed.
FeedResult FeedProcessor::Run(Call& call) {
  if (call.mode == FeedMode::kUpdate) {
    if (const FeedResult result = TakeChannel(call); result != FeedResult::kNothingDone) return result;
  } else if (call.mode != FeedMode::kRegisterFirst && call.mode != FeedMode::kRegisterBefore) {
    return FeedResult::kInternalError;
  } else if (call.defaults.Present) {
    call.htmlrss = call.defaults.htmlrss;
    call.regexpr = call.defaults.regexpr;
    call.authorize = call.defaults.authorize;
  }
  if (!call.document) {
    const FeedResult result = ObtainDocument(call);
    if (result != FeedResult::kNothingDone) return result;
  }
  if (call.htmlrss && !call.regexpr.empty()) {
    HtmlFeedBuilder* builder = services_.HtmlBuilder;
    if (builder == nullptr || !builder->BuildFeedFromPattern(call.address, call.regexpr, *call.document)) {
      return FeedResult::kNotAFeed;
    }
  }
  return LoadAndRead(call);
}

// An update fetches the channel's stored rdfurl, or its clone for a Bloglines address when
// BloglinesClone is set, and sends the stored validators only when conditional. Link mode (HTML
// without a pattern) sends no credentials and marks the node as updating while the builder fetches
// the page. Bloglines item addresses get "&n=1" or "&n=0" from BloglinesFlag, and when that fetch
// fails, a registration that overrides the title falls back to the placeholder.
FeedResult FeedProcessor::ObtainDocument(Call& call) {
  const settings::Settings& settings = services_.Settings;
  std::string fetchAddress = call.address;
  if (call.mode == FeedMode::kUpdate) {
    const TSiteList& channel = *call.Channel();
    fetchAddress = channel.Site.rdfurl;
    if (settings.BloglinesClone && store::IsBloglinesAddress(fetchAddress, settings) && !channel.clone.empty()) {
      fetchAddress = channel.clone;
    }
  }
  FetchRequest request;
  request.address = fetchAddress;
  if (call.mode == FeedMode::kUpdate && call.conditional) {
    request.lastModified = call.Channel()->server;
    request.etag = call.Channel()->etag;
  }

  const bool linkMode = call.htmlrss && call.regexpr.empty();
  const std::string& credential =
      store::IsBloglinesAddress(fetchAddress, settings) ? settings.BloglinesUser : call.authorize;
  if (!linkMode && !credential.empty()) {
    const settings::Credential plain = settings::ReadCredential(credential);
    request.authorization = plain.User + ":" + plain.Password;
  }

  if (linkMode) {
    // Without the HTML layer a page cannot become a feed; that reads as a page without links.
    if (services_.HtmlBuilder == nullptr) return FeedResult::kNoDocument;
    const int timeout = settings.HTTPTimeout > 0 ? settings.HTTPTimeout : kDefaultPageTimeoutSeconds;
    store::TChannelTree& tree = services_.Store.Tree();
    if (call.mode == FeedMode::kUpdate) tree.SetNodeKind(call.node, store::NodeKind::kUpdating);
    const FetchResult page = services_.HtmlBuilder->BuildFeedFromLinks(fetchAddress, timeout);
    if (call.mode == FeedMode::kUpdate) tree.SetNodeKind(call.node, store::NodeKind::kChannel);
    return TakeFetch(call, page);
  }
  if (store::IsBloglinesItemAddress(fetchAddress, settings)) {
    request.address += settings.BloglinesFlag ? "&n=1" : "&n=0";
    FetchResult items = Fetch(request);
    if (items.status == FetchResult::Status::kFailed && call.defaults.OverrideTitle) {
      items = FetchResult::Document(PlaceholderFeed(call.defaults));
    }
    return TakeFetch(call, items);
  }
  return TakeFetch(call, Fetch(request));
}

// Local file addresses never reach the network service; without one, any other address fails with
// a message.
FetchResult FeedProcessor::Fetch(const FetchRequest& request) {
  if (IsLocalFileAddress(request.address)) return localFiles_.FetchDocument(request);
  if (services_.Network == nullptr) return FetchResult::Failed(text::J("URLを開くことができませんでした。"));
  return services_.Network->FetchDocument(request);
}

// For an update, a fetched document's validators are written to the channel at once, before the
// document is read; a 304 reads as kNoDocument; a failure keeps its message and cause for the
// caller.
FeedResult FeedProcessor::TakeFetch(Call& call, FetchResult result) {
  switch (result.status) {
    case FetchResult::Status::kDocument:
      call.document = std::move(result.bytes);
      call.fetchedHere = true;
      call.fetchedLastModified = result.lastModified;
      call.fetchedETag = result.etag;
      if (call.mode == FeedMode::kUpdate) {
        call.Channel()->server = result.lastModified;
        call.Channel()->etag = result.etag;
      }
      return FeedResult::kNothingDone;
    case FetchResult::Status::kNotModified:
      return FeedResult::kNoDocument;
    case FetchResult::Status::kFailed:
      break;
  }
  fetchError_ = std::move(result.message);
  fetchCause_ = std::move(result.cause);
  return FeedResult::kFetchFailed;
}

// The reading is given this moment's clock and the local zone, so dates without a zone and undated
// items are placed by them.
FeedResult FeedProcessor::LoadAndRead(Call& call) {
  FeedReading reading{services_.Settings, call.address, Now(), services_.LocalZone};
  ParsedFeed parsed = ReadFeedDocument(std::move(*call.document), reading);
  call.document.reset();
  return TakeParsed(call, parsed);
}

// The parse report is published even when the parse failed, and a failed parse returns before any
// channel is created, so nothing is left to undo.
FeedResult FeedProcessor::TakeParsed(Call& call, ParsedFeed& parsed) {
  // The latest load's report, as if the document had been loaded here; a load that went
  // well only clears its code, as the loader does.
  if (parsed.Failure == FeedResult::kBadXml || parsed.ParseError.ErrorCode != 0) {
    services_.Xml.ParseError = parsed.ParseError;
  } else {
    services_.Xml.ParseError.ErrorCode = 0;
  }
  services_.Xml.Repaired = parsed.Repaired;
  services_.Xml.RepairReport = parsed.RepairReport;
  if (parsed.DocumentKind == ParsedFeed::Kind::kFailed) return parsed.Failure;
  if (const FeedResult result = CreateChannel(call); result != FeedResult::kNothingDone) return result;
  if (parsed.DocumentKind == ParsedFeed::Kind::kOpml) return ReadOpml(call, *parsed.Opml);
  return ReadFeed(call, parsed);
}

// kRegisterFirst adds the channel as the first child of node; kRegisterBefore inserts it before
// node. Recording createdNode_ is what lets Fail delete it if a later step fails.
FeedResult FeedProcessor::CreateChannel(Call& call) {
  if (call.mode == FeedMode::kUpdate) return FeedResult::kNothingDone;
  store::TChannelTree& tree = services_.Store.Tree();
  auto channel = std::make_unique<TSiteList>();
  TTreeNodeExt* created =
      call.mode == FeedMode::kRegisterFirst
          ? tree.AddChildFirst(call.node, call.address, store::NodeKind::kChannel, std::move(channel))
          : tree.InsertBefore(call.node, call.address, store::NodeKind::kChannel, std::move(channel));
  if (created == nullptr) return FeedResult::kInternalError;
  createdNode_ = created;
  call.channelNode = created;
  return FeedResult::kNothingDone;
}

// StartFeedRun, MergeParsedItems and EndFeedRun run in that order on one FeedRun; a negative
// FeedVersion after them (kNoFeedVersion) means the document was not a feed, and Fail then deletes
// a newly created node. The channel's existing rdfurl wins over the call's address, and
// OverrideTitle replaces both title and link, even with empty values. The result is kNewItems only
// when the run changed and found new unread items.
FeedResult FeedProcessor::ReadFeed(Call& call, ParsedFeed& parsed) {
  TSiteList& channel = *call.Channel();
  store::ChannelStore& store = services_.Store;
  FeedRun run(store, services_.Settings, channel);
  run.Journal = services_.Journal;
  run.Sync = services_.Sync;
  run.Media = services_.Media;
  run.Totals = services_.Totals;
  run.LocalZone = services_.LocalZone;
  run.Now = Now();
  if (run.SyncActive()) run.SyncRecord = run.Sync->FindFeed(call.address);
  if (call.defaults.Present) channel.Options() = call.defaults.Options();

  StartFeedRun(run);
  MergeParsedItems(parsed, run);
  EndFeedRun(run);
  if (run.FeedVersion < 0) return FeedResult::kNotAFeed;

  store::TSiteRecord& header = run.Header;
  header.rdfurl = channel.Site.rdfurl.empty() ? call.address : channel.Site.rdfurl;
  if (header.link.empty()) header.link = FolderLink(header.rdfurl);
  if (call.defaults.OverrideTitle) {
    header.title = call.defaults.title;
    header.link = call.defaults.link;
  }
  channel.Site = header;
  if (call.mode != FeedMode::kUpdate) {
    store.SetModified();
    // A feed without a title keeps the address as its caption rather than an empty one.
    if (!header.title.empty()) store.Tree().SetCaption(call.channelNode, header.title);
    store.Tree().SetNodeKind(call.channelNode, store::NodeKind::kChannel);
  }
  FeedResult result = FeedResult::kUnchanged;
  if (run.Changed) {
    store.SetModified();
    result = run.NewUnread ? FeedResult::kNewItems : FeedResult::kChanged;
  }
  StoreSyncRecord(run);
  call.outNode = call.channelNode;
  return result;
}

// An import that changes nothing reads as kNotAFeed, which still deletes a node created for it.
// The caption falls back from the OPML title to the owner name and then to a fixed text.
FeedResult FeedProcessor::ReadOpml(Call& call, const TXMLList& list) {
  store::ChannelStore& store = services_.Store;
  TTreeNodeExt* node = call.channelNode;
  OpmlImportContext context;
  context.SourceAddress = call.address;
  ImportOpml(list, node, 0, context, store, services_.Dialogs);
  if (!context.Changed) return FeedResult::kNotAFeed;
  store.SetModified();
  std::string caption = context.Title;
  if (caption.empty()) caption = context.OwnerName;
  if (caption.empty()) caption = text::J("OPMLリスト");
  store.Tree().SetCaption(node, caption);
  if (node == createdNode_ || store::IsChannelKind(node->Kind())) ConvertToGroup(node);
  // The node is a group of the user's tree now, not a channel this call may take back.
  createdNode_ = nullptr;
  return FeedResult::kTreeChanged;
}

// The channel data is released before the kind changes, so the group node no longer holds a
// channel list.
void FeedProcessor::ConvertToGroup(TTreeNodeExt* node) {
  store::ChannelStore& store = services_.Store;
  store.ReleaseChannelData(node);
  store.Tree().SetNodeKind(node, store::NodeKind::kGroup);
}

// A node created by this call is simply deleted. Otherwise, only an update whose document was
// unreadable has its validators set back: to those its own fetch returned, or cleared when the
// document came from the caller.
FeedResult FeedProcessor::Fail(Call& call, FeedResult result) {
  call.outNode = nullptr;
  if (createdNode_ != nullptr) {
    services_.Store.DeleteNode(createdNode_);
    createdNode_ = nullptr;
    return result;
  }
  const bool unreadable = result == FeedResult::kBadXml || result == FeedResult::kNotAFeed;
  if (unreadable && call.mode == FeedMode::kUpdate && call.Channel() != nullptr) {
    // The next fetch of a document that could not be read asks for it in full again.
    call.Channel()->server = call.fetchedHere ? call.fetchedLastModified : std::string();
    call.Channel()->etag = call.fetchedHere ? call.fetchedETag : std::string();
  }
  return result;
}

// An injected clock, when set, replaces the local clock, so every date this processor stamps can
// be fixed.
double FeedProcessor::Now() const {
  return services_.Now ? services_.Now() : store::LocalNow();
}

}  // namespace formats
