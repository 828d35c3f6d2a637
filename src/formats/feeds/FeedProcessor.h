// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "formats/feeds/DocumentSource.h"
#include "formats/feeds/FeedResult.h"
#include "formats/feeds/FeedRun.h"
#include "formats/feeds/ParsedFeed.h"
#include "formats/feeds/SyncMarks.h"
#include "formats/feeds/TDefParamType.h"
#include "formats/html/HtmlFeedBuilder.h"
#include "formats/xml/XmlContext.h"
#include "platform/Dialogs.h"
#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "store/TTreeNodeExt.h"
#include "store/journal/ItemStateReplay.h"

namespace formats {

// What a call does with its node.
enum class FeedMode : int {
  kUpdate = 0,          // `node` is the channel to update
  kRegisterFirst = 1,   // a new channel becomes the first child of `node`
  kRegisterBefore = 2,  // a new channel is inserted just before `node`
};

// Everything feed processing works with, handed in by the application.
struct FeedServices {
  store::ChannelStore& Store;
  const settings::Settings& Settings;
  platform::Dialogs& Dialogs;                 // the OPML import's questions
  XmlContext& Xml;                            // receives the report of a document that did not load
  store::ItemStateReplay* Journal = nullptr;  // none: no recovery replay
  DocumentSource* Network = nullptr;          // none: only local files can be read
  HtmlFeedBuilder* HtmlBuilder = nullptr;     // none: HTML channels yield no feed
  SyncMarks* Sync = nullptr;                  // none: FTP synchronisation not configured
  MediaHandOff Media;
  UpdateRunTotals* Totals = nullptr;
  ZoneRules LocalZone = ZoneRules::Fixed(9 * 60);  // the zone dates are read into; callers give the machine's
  std::function<double()> Now;                     // local date-time; empty: the system clock
};

// The single door through which a document reaches the channel store: it fetches the
// document when none is given, turns HTML pages into feeds, repairs and loads the XML,
// recognises RSS, Atom, JSON Feed or OPML, reads it into the channel and writes the channel
// header back. Main thread only, one document at a time.
class FeedProcessor {
 public:
  explicit FeedProcessor(FeedServices services) : services_(std::move(services)) {}

  // `document`: the fetched bytes, or none to fetch them here. `address`: the feed address
  // of a new channel, or the final address of a fetch; may be empty when updating (the
  // channel's rdfurl is used). `conditional`: a fetch made here sends the channel's stored
  // last-modified date and entity tag. `outNode` receives the channel node after an RSS,
  // Atom or JSON Feed document was read. A node this call created is deleted again when the
  // call fails.
  FeedResult ProcessFeedDocument(store::TTreeNodeExt* node, store::TTreeNodeExt*& outNode,
                                 std::optional<std::string> document, const std::string& address, FeedMode mode,
                                 bool conditional, const TDefParamType& defaults);

  // The update of a channel with a document its fetch worker read already (ParsedFeed):
  // the same as the call above with the document's bytes, in mode FeedMode::kUpdate, but for the
  // reading. `address` is the final address of the fetch.
  FeedResult ProcessFeedDocument(store::TTreeNodeExt* node, store::TTreeNodeExt*& outNode, ParsedFeed parsed,
                                 const std::string& address);

  // The channel node the latest call created (none when it created none, or deleted it).
  store::TTreeNodeExt* CreatedNode() const { return createdNode_; }

  // The message of the latest failed fetch (code 7); empty for a silent failure.
  const std::string& FetchErrorMessage() const { return fetchError_; }
  // What made the latest failed fetch fail ("404 Not Found"); empty when nothing is known.
  const std::string& FetchErrorCause() const { return fetchCause_; }

 private:
  struct Call;

  // The frame of every call: the call's state reset, its steps, and the clean-up of a
  // failure whatever went wrong.
  FeedResult Process(Call& call, const std::function<FeedResult()>& steps);
  FeedResult Run(Call& call);
  // In an update, the channel's own settings for the call.
  FeedResult TakeChannel(Call& call);
  FeedResult ObtainDocument(Call& call);
  FetchResult Fetch(const FetchRequest& request);
  FeedResult TakeFetch(Call& call, FetchResult result);
  FeedResult LoadAndRead(Call& call);
  // What the document read gives: a failure, an OPML import, or a feed for the channel.
  FeedResult TakeParsed(Call& call, ParsedFeed& parsed);
  // In registration, the new channel node the document is read into.
  FeedResult CreateChannel(Call& call);
  // Merges a feed read by one of the format readers into the channel, and writes the
  // channel header back.
  FeedResult ReadFeed(Call& call, ParsedFeed& parsed);
  FeedResult ReadOpml(Call& call, const TXMLList& list);
  FeedResult Fail(Call& call, FeedResult result);
  void ConvertToGroup(store::TTreeNodeExt* node);
  double Now() const;

  FeedServices services_;
  LocalFileSource localFiles_;
  store::TTreeNodeExt* createdNode_ = nullptr;
  std::string fetchError_;
  std::string fetchCause_;
};

}  // namespace formats
