// SPDX-License-Identifier: MIT
#include "shell/reading/FullTextFetch.h"

#include <algorithm>
#include <unordered_set>

#include "fetch/ArticleErrors.h"
#include "fetch/HttpSettings.h"
#include "platform/Ascii.h"
#include "present/ItemAddress.h"
#include "shell/pages/ChannelItems.h"
#include "store/ChannelTree.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "text/Convert.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {
namespace {

// The address an item opens, trimmed. It decides whether the item is wanted and becomes
// currentAddress_ when the item is fetched.
std::string ItemPage(const store::TSiteRecord& item) {
  return text::TrimJ(present::OpenableItemAddress(item));
}

// Articles are taken from web pages only: an item of a feed that links to a local file
// gets nothing.
bool IsWebPage(std::string_view address) {
  // The comparison ignores case, so "HTTPS:" counts as a web page too.
  return platform::StartsWithAsciiNoCase(address, "http:") || platform::StartsWithAsciiNoCase(address, "https:");
}

}  // namespace

// Registering as an observer is what lets deleted nodes, items and released data reach the
// forgetting methods below. The destructor unregisters.
FullTextFetch::FullTextFetch(FullTextServices services) : services_(std::move(services)) {
  services_.store.Tree().AddObserver(this);
}

// alive_ is cleared first, so any task Start or an answer has already posted finds it false and
// does nothing. The extractor is abandoned so its `done` is never called for this object.
FullTextFetch::~FullTextFetch() {
  *alive_ = false;
  if (busy_ && extractor_ != nullptr) extractor_->Abandon();
  services_.store.Tree().RemoveObserver(this);
}

bool FullTextFetch::Wanted(const store::TSiteRecord* item) const {
  // An item is wanted only while it exists in a channel, has status entry 0, has no article, links
  // to a web page, and is neither being fetched nor already queued. noted_ is not checked here:
  // NoteNewItems checks it itself.
  if (item == nullptr || item->StatusEntry != 0 || item->Owner == nullptr || !item->article.empty()) return false;
  if (!IsWebPage(ItemPage(*item))) return false;
  return item != current_ && std::find(queue_.begin(), queue_.end(), item) == queue_.end();
}

void FullTextFetch::NoteNewItems(store::TSiteList& channel, size_t firstNew) {
  // Nothing is noted while closing, or for a channel whose fulltext option is 0.
  if (closing_ || channel.fulltext == 0) return;
  for (size_t i = firstNew; i < channel.Count(); ++i) {
    store::TSiteRecord* item = channel.ItemAt(i);
    if (Wanted(item) && std::find(noted_.begin(), noted_.end(), item) == noted_.end()) noted_.push_back(item);
  }
}

void FullTextFetch::RunEnded() {
  // A FullTextMax of 0 or less still lets one item through. With FullTextMax 5 and 8 noted items,
  // the first 5 that are still wanted are queued, and clearing noted_ drops the rest.
  const size_t limit = static_cast<size_t>(std::max(services_.settings.FullTextMax, 1));
  size_t taken = 0;
  for (store::TSiteRecord* item : noted_) {
    if (taken == limit) break;
    // Wanted is asked again because a noted item may meanwhile have gained an article or been
    // queued by QueueBelow.
    if (Wanted(item)) {
      queue_.push_back(item);
      ++taken;
    }
  }
  noted_.clear();
  if (taken > 0) Start();
}

size_t FullTextFetch::QueueBelow(store::TTreeNodeExt* node, bool unreadOnly) {
  if (closing_) return 0;
  size_t queued = 0;
  ForEachChannelItem(node, [&](store::TSiteRecord& item) {
    if (unreadOnly && item.read != store::ItemState::kUnread) return;
    if (!Wanted(&item)) return;
    queue_.push_back(&item);
    ++queued;
  });
  // The fetching starts only when something was queued. The count returned covers this call only.
  if (queued > 0) Start();
  return queued;
}

void FullTextFetch::Start() {
  // While working, a second Start does nothing. The counters are reset only when a round begins,
  // so Fetched and Failed count one round.
  if (working_ || closing_) return;
  working_ = true;
  fetched_ = 0;
  failed_ = 0;
  // The first page is taken once whoever queued has queued everything.
  services_.loop.Post([this, alive = alive_] {
    if (*alive) TakeNext();
  });
}

// current_ and busy_ are left alone: the item in progress finishes, and TakeNext then finds the
// queue empty and ends the round.
void FullTextFetch::EmptyQueue() {
  queue_.clear();
  noted_.clear();
}

void FullTextFetch::Close() {
  closing_ = true;
  EmptyQueue();
  if (busy_ && extractor_ != nullptr) extractor_->Abandon();
  busy_ = false;
  current_ = nullptr;
  // Raising the generation makes Extracted drop any answer still on its way.
  ++generation_;
  if (working_) {
    working_ = false;
    services_.view.SetFullTextStatus(std::string());
  }
}

void FullTextFetch::TakeNext() {
  // busy_ keeps it to one page at a time. Finish clears it before calling here again.
  if (!working_ || busy_) return;
  if (queue_.empty()) {
    working_ = false;
    services_.view.SetFullTextStatus(std::string());
    services_.view.FetchingFinished();
    return;
  }
  // The count is taken before the pop, so it includes the item now starting.
  services_.view.SetFullTextStatus(text::J(" 本文の取得 あと") + std::to_string(queue_.size()) + text::J("項目"));
  current_ = queue_.front();
  queue_.pop_front();
  currentAddress_ = ItemPage(*current_);
  busy_ = true;
  // Each request gets its own generation, so only the answer of the latest request is taken.
  const uint64_t generation = ++generation_;
  auto answer = [this, alive = alive_, generation](ExtractResult result) {
    // Answers always arrive through the loop, so that an extractor that answers at once
    // does not make the fetching go deeper with every item.
    services_.loop.Post([this, alive, generation, result = std::move(result)]() mutable {
      if (*alive) Extracted(generation, std::move(result));
    });
  };
  // Without an extractor the failure still travels through the loop and Extracted, so it is
  // counted, logged and reported like any other.
  if (extractor_ == nullptr) {
    answer(ExtractResult{ExtractOutcome::kFailed, {}, text::J("本文を取得できません")});
    return;
  }
  const settings::Settings& settings = services_.settings;
  ExtractRequest request;
  request.address = text::SjisToUtf8(currentAddress_);
  // The page gets the smaller of the two HTTP time limits.
  request.timeLimitMs =
      std::min(fetch::HttpTimeoutMs(settings.HTTPTimeout), fetch::HttpTotalTimeoutMs(settings.HTTPTotalTimeout));
  extractor_->Extract(request, answer);
}

void FullTextFetch::Extracted(uint64_t generation, ExtractResult result) {
  // An answer from an abandoned request, or one arriving after Close, is ignored.
  if (generation != generation_ || !busy_) return;
  if (result.outcome != ExtractOutcome::kArticle) {
    Finish(false, result.reason);
    return;
  }
  // current_ is null when the item was deleted while its page loaded. busy_ is still set, so the
  // answer still ends that entry and moves on.
  if (current_ != nullptr) {
    // Only the article's markup is kept; its title, byline and other texts are dropped.
    current_->article = std::move(result.article.content);
    services_.store.SetModified();
    services_.view.ArticleArrived(*current_);
  }
  Finish(true, std::string());
}

void FullTextFetch::Finish(bool fetched, const std::string& reason) {
  ++(fetched ? fetched_ : failed_);
  // Only an item that still exists is logged. A deleted item is still counted and reported.
  if (!fetched && current_ != nullptr) {
    const double now = services_.now ? services_.now() : 0;
    fetch::LogArticleFailure(services_.store.Tree(), current_->Owner, *current_, currentAddress_, reason, now);
  }
  // currentAddress_ survives the item's deletion, so the report always has the address.
  FullTextReport report{currentAddress_, fetched, reason};
  current_ = nullptr;
  busy_ = false;
  services_.view.EntryDone(report);
  // Calling TakeNext directly here does not make the fetching go deeper, because every answer
  // reaches Extracted through a task posted to the loop.
  TakeNext();
}

void FullTextFetch::ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed) {
  // current_ is forgotten but busy_ is left as it is, so the pending answer still finishes the
  // entry.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), doomed), queue_.end());
  noted_.erase(std::remove_if(noted_.begin(), noted_.end(), doomed), noted_.end());
  if (current_ != nullptr && doomed(current_)) current_ = nullptr;
}

void FullTextFetch::NodeRemoving(store::TTreeNodeExt* node) {
  // The whole subtree is handled when its top is reported.
  if (node->Parent() != nullptr && node->Parent()->Deleting()) return;
  std::unordered_set<const store::TSiteList*> lists;
  // Every channel list in the removed subtree is gathered, and any waiting or noted item owned by
  // one of them is forgotten.
  store::TChannelTree::ForEachNode(node, [&lists](store::TTreeNodeExt* n) {
    if (n->Data() != nullptr) lists.insert(n->Data());
  });
  ForgetItems([&lists](const store::TSiteRecord* item) { return lists.count(item->Owner) != 0; });
}

void FullTextFetch::ItemRemoving(const store::TSiteRecord* item) {
  ForgetItems([item](const store::TSiteRecord* entry) { return entry == item; });
}

// Only the items owned by this node's own list are forgotten.
void FullTextFetch::DataReleasing(store::TTreeNodeExt* node) {
  const store::TSiteList* list = node->Data();
  ForgetItems([list](const store::TSiteRecord* entry) { return entry->Owner == list; });
}

}  // namespace shell
