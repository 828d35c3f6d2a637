// SPDX-License-Identifier: MIT
#include "fetch/RunResults.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "fetch/ResponseHeaders.h"
#include "fetch/UpdateTexts.h"
#include "fetch/private/ErrorLog.h"

namespace fetch {
namespace {

using store::TTreeNodeExt;

// Feeds read during a run get the run's store, settings, dialogs and XML reader, and their new
// items are counted into the run's totals.
formats::FeedServices MakeFeedServices(const UpdateRunServices& services, formats::UpdateRunTotals& totals) {
  formats::FeedServices feed{services.Store, services.Settings, services.Dialogs, services.Xml};
  feed.Journal = services.Journal;
  // Every document of a run arrives from a worker; feed processing never fetches here.
  feed.Network = nullptr;
  feed.HtmlBuilder = services.Html;
  feed.Media.Queue = services.Media;
  // With no hand-over service the media queue is told that the podcast handler is not installed.
  feed.Media.PodhallInstalled = services.HandOver != nullptr && services.HandOver->PodhallInstalled();
  // The processor keeps this pointer. BeginRun therefore resets totals_ in place rather than
  // replacing the object, and the pointer stays valid from run to run.
  feed.Totals = &totals;
  feed.Sync = services.Sync;
  feed.LocalZone = services.LocalZone;
  feed.Now = services.Now;
  return feed;
}

}  // namespace

// totals_ is declared before processor_, so it already exists when its address is handed over.
// Copying is deleted, so that address cannot end up pointing into another object.
RunResults::RunResults(const UpdateRunServices& services, RunProgress& progress)
    : services_(services), progress_(progress), processor_(MakeFeedServices(services_, totals_)) {}

void RunResults::BeginRun() {
  totals_ = formats::UpdateRunTotals{};
  // TestNewItems counts up from this value. A negative value, including the one used when there is
  // no alert service, turns that counting off for the whole run.
  alertMatchCount_ = services_.Alerts != nullptr ? services_.Alerts->CompileAlertQueries() : -1;
  changed_ = false;
  errorCount_ = 0;
}

void RunResults::Complete(const RunFetches::Job& job, FetchOutcome& outcome, bool forceReload, bool cancelled) {
  // The bar moves for every result, including failures and deleted channels. FinishWhenDone at the
  // end fills it once the last one is in.
  progress_.CountDone();
  TTreeNodeExt* node = job.node;
  // A channel deleted while it was fetched has nothing left to update.
  if (node != nullptr && node->Data() != nullptr) {
    // A channel that fetched and read without trouble goes back to the plain channel state. The
    // failure paths and the gone rule below may change this to kError or kStopped.
    store::NodeKind newState = store::NodeKind::kChannel;
    // This runs before the failure branch on purpose. A refused answer carrying Retry-After must
    // set retrydate first, because CountFailure then logs that retrydate.
    TakeServerHints(*node->Data(), outcome);
    if (outcome.Failed) {
      // Fetches given up by a cancel are no failures of the channel.
      if (!cancelled) {
        const std::string& failedAt = outcome.Url.empty() ? job.url : outcome.Url;
        // A failure whose server named a wait is logged as a request to come back later; any other
        // failure is logged as no response.
        const FetchFailure kind = outcome.RetryAfterSeconds > 0 ? FetchFailure::kRetryLater : FetchFailure::kNoResponse;
        CountFailure(node, kind, job.resubscribe, newState, failedAt, outcome.FailureCause);
      } else if (job.resubscribe) {
        newState = store::NodeKind::kStopped;
      }
    } else {
      bool gotDocument = outcome.GotDocument;
      // In link mode the worker returns only the page. The feed is built here, and it counts as a
      // document only when a page arrived, an HTML builder exists, and building succeeds.
      if (job.linkMode) {
        gotDocument = outcome.Document.has_value() && services_.Html != nullptr &&
                      services_.Html->BuildFeedFromLinks(outcome.Url, outcome.PageTitle, outcome.LinkTitles,
                                                         *outcome.Document, outcome.LinkUrls);
      }
      if (gotDocument) ProcessDocument(node, outcome, job, forceReload, cancelled, newState);
    }
    // An OPML document may have turned the channel into a group.
    store::TSiteList* channel = node->Data();
    // The gone rule looks at the status code after successes and failures alike, and it may stop
    // the channel for good.
    if (channel != nullptr &&
        services_.Store.ApplyGoneRule(*channel, outcome.StatusCode, job.resubscribe, services_.CurrentTime())) {
      newState = store::NodeKind::kStopped;
    }
    // A node that has become a group keeps its kind; setting the channel state would undo the
    // conversion.
    if (node->Kind() != store::NodeKind::kGroup) services_.Store.Tree().SetNodeKind(node, newState);
  }
  progress_.FinishWhenDone();
}

void RunResults::ProcessDocument(TTreeNodeExt* node, FetchOutcome& outcome, const RunFetches::Job& job,
                                 bool forceReload, bool cancelled, store::NodeKind& newState) {
  store::TSiteList& channel = *node->Data();
  // The validators are replaced only when something was received. A fetch that brought nothing
  // keeps the old date and tag for the next conditional request.
  if (outcome.Document || outcome.Parsed) {
    channel.server = outcome.LastModified;
    // A server that stopped sending an entity tag has none to compare with any longer.
    channel.etag = outcome.ETag;
  }
  const size_t countBefore = channel.Count();
  TTreeNodeExt* outNode = nullptr;
  // The flag is cleared first, so a repair logged below belongs to this document and not to an
  // earlier one.
  services_.Xml.Repaired = false;
  // A document the worker already parsed goes in as it is. A raw document is processed in update
  // mode, conditionally unless the run reloads.
  const formats::FeedResult code =
      outcome.Parsed
          ? processor_.ProcessFeedDocument(node, outNode, std::move(*outcome.Parsed), outcome.Url)
          : processor_.ProcessFeedDocument(node, outNode, std::move(outcome.Document), outcome.Url,
                                           formats::FeedMode::kUpdate, !forceReload, formats::TDefParamType{});
  const bool read = code == formats::FeedResult::kUnchanged || code == formats::FeedResult::kChanged ||
                    code == formats::FeedResult::kNewItems;
  if (read && services_.Xml.Repaired) {
    LogDocumentRepaired(services_.Store.Tree(), node->Data(), services_.Xml.RepairReport, services_.CurrentTime(),
                        outcome.Url);
  }
  switch (code) {
    case formats::FeedResult::kUnchanged:
    case formats::FeedResult::kNoDocument:
      break;
    case formats::FeedResult::kChanged:
    case formats::FeedResult::kNewItems:
      // A node without a parent is left here: its items are neither tested nor announced.
      if (node->Parent() == nullptr) break;
      // countBefore is the index of the first new item. For example, with 10 items before and 13
      // after, items 10 to 12 are tested.
      if (code == formats::FeedResult::kNewItems) TestNewItems(node, countBefore);
      if (services_.ItemsArrived && node->Data() != nullptr) services_.ItemsArrived(*node->Data(), countBefore);
      if (services_.Settings.TreeOpen == 1) services_.Store.Tree().ExpandAncestors(node);
      // A permanent move becomes the channel's address once the new address served it.
      if (!outcome.MovedTo.empty() && node->Data() != nullptr) MoveChannel(*node->Data(), outcome.MovedTo);
      changed_ = true;
      break;
    case formats::FeedResult::kTreeChanged:
      changed_ = true;
      break;
    // Every other result is a failure of the document itself. FailureOf picks the kind, and the
    // processor supplies the cause.
    default:
      if (!cancelled) {
        CountFailure(node, FailureOf(code), job.resubscribe, newState, outcome.Url, processor_.FetchErrorCause());
      } else if (job.resubscribe) {
        newState = store::NodeKind::kStopped;
      }
      break;
  }
}

void RunResults::TakeServerHints(store::TSiteList& channel, const FetchOutcome& outcome) {
  // Only an answer speaks for the server: a fetch given up or cancelled changes nothing.
  if (outcome.StatusCode == 0) return;
  // Negative values become 0 and larger ones stop at a day, so the cast to int32 never loses
  // anything.
  const int32_t maxage = static_cast<int32_t>(std::clamp<int64_t>(outcome.FreshSeconds, 0, kMaxFreshSeconds));
  const int64_t waitSeconds = std::clamp<int64_t>(outcome.RetryAfterSeconds, 0, kMaxRetryAfterSeconds);
  // retrydate is kept in days, so seconds are divided by 86400. For example, a wait of 3600 s sets
  // CurrentTime() + 0.0417; no wait sets 0.
  const double retrydate = waitSeconds > 0 ? services_.CurrentTime() + static_cast<double>(waitSeconds) / 86'400 : 0;
  // The store is marked modified only when a hint actually changed.
  if (channel.maxage == maxage && channel.retrydate == retrydate) return;
  channel.maxage = maxage;
  channel.retrydate = retrydate;
  services_.Store.SetModified();
}

void RunResults::MoveChannel(store::TSiteList& channel, const std::string& movedTo) {
  // The old address is copied before it is overwritten, because holding the credentials needs both
  // addresses.
  const std::string oldAddress = channel.Site.rdfurl;
  channel.Site.rdfurl = movedTo;
  // The user name and password were given for the old site. They went nowhere else on
  // this fetch, and they must not follow the channel there for good either: they stay
  // with the channel, held for that site, until the user confirms them for the new one.
  if (store::HoldCredentialsOnMove(channel, oldAddress, movedTo)) {
    services_.Store.SetModified();
    LogCredentialsWithheld(services_.Store.Tree(), channel, oldAddress, movedTo, services_.CurrentTime());
  }
}

void RunResults::CountFailure(TTreeNodeExt* node, FetchFailure kind, bool resubscribe, store::NodeKind& newState,
                              const std::string& address, const std::string& cause) {
  if (kind == FetchFailure::kRetryLater) {
    LogRetryLater(services_.Store.Tree(), node->Data(), services_.CurrentTime(), node->Data()->retrydate, address,
                  cause);
  } else {
    LogError(services_.Store.Tree(), kind, node->Data(), services_.Xml.ParseError, services_.CurrentTime(), address,
             nullptr, cause);
  }
  // A failed resubscribe stops the channel; any other failure marks it as an error.
  newState = resubscribe ? store::NodeKind::kStopped : store::NodeKind::kError;
  if (services_.Settings.TreeOpen == 1) services_.Store.Tree().ExpandAncestors(node);
  ++errorCount_;
}

void RunResults::TestNewItems(TTreeNodeExt* node, size_t firstNew) {
  KeywordAlerts* alerts = services_.Alerts;
  const store::TSiteList* channel = node->Data();
  if (alertMatchCount_ < 0 || alerts == nullptr || channel == nullptr) return;
  // With SearchAll set, queries match against every channel (null scope); otherwise only this node
  // is searched.
  const TTreeNodeExt* scope = services_.Settings.SearchAll ? nullptr : node;
  for (size_t i = firstNew; i < channel->Count(); ++i) {
    const store::TSiteRecord* item = channel->ItemAt(i);
    // Only new items that are still unread add to the match count.
    if (item->read == store::ItemState::kUnread && alerts->MatchQuerySet(*item, scope)) ++alertMatchCount_;
  }
}

}  // namespace fetch
