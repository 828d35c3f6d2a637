// SPDX-License-Identifier: MIT
#include "formats/feeds/ItemMerge.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "formats/feeds/DocumentSource.h"
#include "formats/feeds/FeedFields.h"
#include "formats/feeds/ItemMergeIndex.h"
#include "store/DateTime.h"
#include "store/ItemBounds.h"
#include "text/Compare.h"
#include "text/Cut.h"

namespace formats {
namespace {

using store::TSiteRecord;

// The dashes as items stored them before a dash was kept a dash: the em dash as the
// full-width hyphen-minus, the en dash as a hyphen-minus.
constexpr std::string_view kHorizontalBar = "\x81\x5C";
constexpr std::string_view kFullwidthHyphenMinus = "\x81\x7C";
constexpr std::string_view kEnDashReference = "&#8211;";

bool HasNewDash(std::string_view text) {
  // "&" is never the second byte of a double-byte character, so a reference is found
  // byte by byte; the horizontal bar only as a whole character.
  return text.find(kEnDashReference) != std::string_view::npos ||
         text::FindJ(text, kHorizontalBar) != std::string_view::npos;
}

// The text with its dashes written as they were stored before; the text itself when it
// has none.
std::string EarlierDashes(std::string_view text) {
  if (!HasNewDash(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t length = text::CharLengthAt(text, pos);
    if (text.substr(pos, length) == kHorizontalBar) {
      out += kFullwidthHyphenMinus;
    } else if (text.substr(pos, kEnDashReference.size()) == kEnDashReference) {
      out.push_back('-');
      pos += kEnDashReference.size();
      continue;
    } else {
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  return out;
}

// A stored text is the fetched one, or the fetched one as it was stored before.
bool SameText(std::string_view stored, std::string_view fetched) {
  if (text::SameTextBreaks(stored, fetched)) return true;
  return HasNewDash(fetched) && text::SameTextBreaks(stored, EarlierDashes(fetched));
}

// The four texts of an item are what a reader sees; a stored item whose texts are the
// same has not changed in any way that matters.
bool SameTexts(const TSiteRecord& stored, const TSiteRecord& fetched) {
  return SameText(stored.desc, fetched.desc) && SameText(stored.de_cd, fetched.de_cd) &&
         SameText(stored.encoded, fetched.encoded) && SameText(stored.en_cd, fetched.en_cd);
}

// The item as the channel's older items may know it, when that is not its own identity.
std::optional<TSiteRecord> EarlierProbe(const TSiteRecord& item, const EarlierIdentity& earlier) {
  const bool own = earlier.title.empty();
  std::string title = EarlierDashes(own ? item.title : earlier.title);
  const std::string& link = own ? item.link : earlier.link;
  if (title == item.title && link == item.link) return std::nullopt;
  TSiteRecord probe;
  probe.title = std::move(title);
  probe.link = link;
  probe.desc = item.desc;
  probe.de_cd = item.de_cd;
  probe.encoded = item.encoded;
  probe.en_cd = item.en_cd;
  return probe;
}

void RecordSyncMarks(const TSiteRecord& item, FeedRun& run) {
  if (!run.SyncActive()) return;
  const SyncTopItem seen{item.title, item.link};
  for (SyncTopItem& slot : run.TopItems) {
    if (slot.Empty()) {
      slot = seen;
      break;
    }
  }
  if (run.SyncRecord && (run.SyncRecord->items[0] == seen || run.SyncRecord->items[1] == seen)) {
    run.SeenBySync = true;
  }
}

// An HTML channel has no stable identity for its items but their titles (and, for a
// pattern, their links); every item it holds counts, also those of this document.
bool KnownInHtmlChannel(const TSiteRecord& item, FeedRun& run) {
  const bool byLink = !run.Channel->regexpr.empty();
  for (const TSiteRecord* stored : run.Index.TitleCandidates(item, *run.Channel)) {
    if (text::SameTextJ(stored->title, item.title) && (!byLink || SameLink(stored->link, item.link))) return true;
  }
  return false;
}

bool KnownInHtmlChannel(const TSiteRecord& item, const std::optional<TSiteRecord>& earlier, FeedRun& run) {
  return KnownInHtmlChannel(item, run) || (earlier && KnownInHtmlChannel(*earlier, run));
}

enum class Verdict { kAdd, kDrop };

// Compares the item with the stored items of a feed channel (those it held before this
// document), in the order of the list, by the title and link of `identity` (the item
// itself or its earlier identity). Stored versions that the item replaces are noted in
// `replaced`, in that order.
Verdict CompareWithStored(const TSiteRecord& item, const TSiteRecord& identity, FeedRun& run,
                          std::vector<TSiteRecord*>& replaced) {
  const store::TSiteList& channel = *run.Channel;
  const bool knownByText = identity.link.empty() && TitleMadeFromText(identity);
  for (TSiteRecord* candidate : run.Index.StoredCandidates(identity, channel, run.PreviousCount)) {
    const TSiteRecord& stored = *candidate;
    if (!SameLink(stored.link, identity.link) || !text::SameTextJ(stored.title, identity.title)) continue;
    // An item with neither a link nor a title of its own is known by its text: items whose
    // titles were cut from texts that begin alike are different items.
    if (knownByText && !SameTexts(stored, item)) continue;
    if (!channel.datecomp) {
      if (run.TitledCount > run.StopThreshold && SameTexts(stored, item)) run.Stop = true;
      return Verdict::kDrop;
    }
    const bool newerDate = stored.read != store::ItemState::kProtected && !stored.pubdate.empty() &&
                           !item.pubdate.empty() && stored.pubdate != item.pubdate && item.modified >= stored.modified;
    if (!newerDate && SameTexts(stored, item)) return Verdict::kDrop;
    replaced.push_back(candidate);
  }
  return Verdict::kAdd;
}

bool TooOld(const TSiteRecord& item, const FeedRun& run) {
  return run.AgeLimit > 0 && !item.pubdate.empty() && store::WholeDaysBetween(item.modified, run.Now) >= run.AgeLimit;
}

// Highest position first, as the list holds them.
void RemoveReplaced(const std::vector<TSiteRecord*>& replaced, FeedRun& run) {
  for (auto item = replaced.rbegin(); item != replaced.rend(); ++item) {
    const long index = run.Channel->IndexOf(*item);
    if (index < 0) continue;
    run.Index.Removed(*item);
    if (run.Store->DeleteItemFromChannel(*run.Channel, static_cast<size_t>(index))) --run.PreviousCount;
  }
}

void HandOverEnclosure(const TSiteRecord& item, FeedRun& run) {
  const std::string enclosure = text::TrimJ(item.enclose);
  if (enclosure.empty() || !run.Media.PodhallInstalled) return;
  // The media program is handed nothing the feed may not send the reader to.
  if (!MayOpenFeedAddress(enclosure, run.Channel->Site.rdfurl)) return;
  if (run.Totals != nullptr) run.Totals->EnclosurePending = true;
  if (!run.Channel->encflag || run.Media.Queue == nullptr) return;
  const std::string& label = run.Channel->Site.title.empty() ? run.Header.title : run.Channel->Site.title;
  run.Media.Queue->QueueMedia(enclosure + "\t" + text::TrimJ(label));
}

// An item that another channel holds already arrives read, unless the channel wants to
// see every change of its items. Only an unread item is changed: a state the journal gave
// back (protected) stays.
void MarkCrossChannelDuplicate(TSiteRecord& added, FeedRun& run) {
  if (run.Settings.DupAction == 0 || run.Store->DupList() == nullptr) return;
  if (!run.Store->CheckDuplicate(&added) || run.Channel->datecomp || added.read != store::ItemState::kUnread) return;
  added.read = store::ItemState::kRead;
  run.Store->AdjustCountsForStateChange(added, store::ItemState::kUnread, store::ItemState::kRead);
}

// The new items of a document belong after the stored ones in the reverse order of the
// document. Putting each one in front of those added before it would move all of them
// every time, and a first fetch of many items would take time with the square of their
// number; so they are appended as they come and turned around once when the run ends.
TSiteRecord* Insert(const TSiteRecord& item, FeedRun& run) {
  TSiteRecord* added = run.Store->AddItemToChannel(*run.Channel, item);
  if (added != nullptr) run.Index.Added(added);
  return added;
}

}  // namespace

void StartFeedRun(FeedRun& run) {
  const store::TSiteList& channel = *run.Channel;
  run.Undated.Reset(run.Now);
  run.Header = TSiteRecord();
  run.Header.modified = run.NextUndatedDate();
  run.PreviousCount = channel.Count();
  run.Index.Reset();
  run.ItemLimit = store::EffectiveItemLimit(channel, run.Settings);
  run.AgeLimit = store::EffectiveAgeLimit(channel, run.Settings);
  run.Filter = KeywordFilter(channel.keyword);
  // Once more than half of the items that can go (the unprotected ones) have been met
  // unchanged, the rest of the document is taken to be known as well.
  size_t unprotected = 0;
  for (const auto& item : channel.Items()) {
    if (item->read != store::ItemState::kProtected) ++unprotected;
  }
  run.StopThreshold = unprotected / 2;
  run.TitledCount = 0;
  run.AddedCount = 0;
  run.Changed = run.NewUnread = run.Stop = false;
}

void MergeItem(TSiteRecord item, FeedRun& run, const EarlierIdentity& earlier) {
  if (run.Reading != nullptr) {
    run.Reading->Take(std::move(item), run.Header, earlier);
    return;
  }
  ++run.TitledCount;
  RecordSyncMarks(item, run);
  const std::optional<TSiteRecord> earlierProbe = EarlierProbe(item, earlier);
  std::vector<TSiteRecord*> replaced;
  if (run.Channel->htmlrss) {
    if (KnownInHtmlChannel(item, earlierProbe, run)) return;
  } else if (CompareWithStored(item, item, run, replaced) == Verdict::kDrop) {
    return;
  } else if (replaced.empty() && earlierProbe &&
             CompareWithStored(item, *earlierProbe, run, replaced) == Verdict::kDrop) {
    return;
  }
  if (!run.Filter.Passes(item, run.Settings)) return;
  if (TooOld(item, run)) return;

  item.read = (run.SeenBySync || run.Channel->noread) ? store::ItemState::kRead : store::ItemState::kUnread;
  item.Owner = run.Channel;
  RemoveReplaced(replaced, run);
  if (run.Journal != nullptr && run.Journal->ReplayItemState(item)) run.Store->SetModified();

  TSiteRecord* added = Insert(item, run);
  // Without memory for the item nothing was added, and nothing else changes.
  if (added == nullptr) return;
  HandOverEnclosure(*added, run);
  MarkCrossChannelDuplicate(*added, run);

  run.Changed = true;
  if (added->read == store::ItemState::kUnread) {
    run.NewUnread = true;
    if (run.Totals != nullptr) ++run.Totals->NewItemCount;
  }
  ++run.AddedCount;
  if (run.ItemLimit > 0 && run.AddedCount >= static_cast<size_t>(run.ItemLimit)) run.Stop = true;
}

void EndFeedRun(FeedRun& run) {
  // Everything after the stored items came from this document, in document order.
  run.Channel->ReverseItemsFrom(run.PreviousCount);
  if (run.Changed) SortItemsByDate(*run.Channel);
}

void MergeParsedItems(ParsedFeed& parsed, FeedRun& run) {
  run.FeedVersion = parsed.FeedVersion;
  const TSiteRecord* header = nullptr;
  for (size_t i = 0; i < parsed.Items.size(); ++i) {
    // The merge may read the header (the label of a queued enclosure), so it is the one
    // the reader had built when it handed this item on.
    const TSiteRecord& handedOver = parsed.HeaderAt(i);
    if (&handedOver != header) {
      header = &handedOver;
      run.Header = handedOver;
    }
    run.Header.modified = parsed.HeaderDateAt(i);
    MergeItem(std::move(parsed.Items[i]), run, parsed.EarlierAt(i));
    if (run.Stop) return;
  }
  run.Header = std::move(parsed.Header);
}

void SortItemsByDate(store::TSiteList& channel) {
  const auto earlier = [](const std::unique_ptr<TSiteRecord>& a, const std::unique_ptr<TSiteRecord>& b) {
    return a->modified < b->modified;
  };
  if (std::is_sorted(channel.Items().begin(), channel.Items().end(), earlier)) return;
  channel.SortItems([](const TSiteRecord& a, const TSiteRecord& b) { return a.modified < b.modified; });
}

void StoreSyncRecord(FeedRun& run) {
  if (!run.SyncActive() || run.TopItems[0].Empty()) return;
  SyncFeedRecord record;
  record.items = run.TopItems;
  if (record.items[1].Empty() && run.SyncRecord) record.items[1] = run.SyncRecord->items[0];
  record.modified = run.Now;
  record.feedrss = run.Header.rdfurl;
  record.feedurl = run.Header.link;
  record.feedtitle = run.Header.title;
  record.htmlrss = run.Channel->htmlrss;
  record.regexpr = run.Channel->regexpr;
  run.Sync->StoreFeed(run.SyncRecord ? run.SyncRecord->feedrss : run.Header.rdfurl, record);
}

}  // namespace formats
