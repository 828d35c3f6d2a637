// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "formats/feeds/FeedResult.h"
#include "formats/xml/TParseError.h"

// The texts an update run shows: the summary balloon, the tray tip, the status line, the
// captions, and the error log's titles and details. All code page 932, exactly as the
// program has always shown them.
namespace fetch {

// The kinds of failure the error log names: what went wrong with a channel's fetch or with
// the document it brought.
enum class FetchFailure {
  kUnknown,     // a failure of no kind the log knows
  kInternal,    // no channel node, or an unexpected error
  kNoResponse,  // the fetch failed
  kBadXml,      // the document did not load as XML
  kNotAFeed,    // the document is no feed
  kRetryLater,  // the server refused to serve for now (429 or 503) and said when to come back
};

// The failure a result of feed processing stands for; a result that is no failure of a
// kind the log knows is kUnknown.
FetchFailure FailureOf(formats::FeedResult result);

// The title of an error log entry begins with this, followed by " - " and the channel.
std::string ErrorTitlePrefix(FetchFailure kind);

// The message of a failure of that kind, shown when a failure is reported in a box.
std::string ErrorMessageText(FetchFailure kind);

// The box that reports a failure the user is waiting for (a registration): the kind's
// message, then what happened on a line of its own when that is known, an empty line, and
// the address in double quotation marks.
std::string ErrorReportText(FetchFailure kind, const std::string& cause, const std::string& address);

// The entry of a channel whose address moved for good to another site while it had a
// user name and password: its title before " - " and the channel, and its description
// (HTML) naming both addresses.
std::string CredentialsWithheldTitle();
std::string CredentialsWithheldDetail(const std::string& oldAddress, const std::string& newAddress);

// The entry of a channel whose document loaded only after its markup was repaired (a bare
// "&", a document cut short): its title before " - " and the channel; its description is
// the parser's report of the fault, as for a document that did not load.
std::string RepairedDocumentTitle();

// The description of the entry of a channel whose server refused to serve for now: until
// when the channel is not asked again, then (escaped) what the server answered.
std::string RetryLaterDetail(double until, const std::string& cause);

// The description of an error log entry for a document that did not load as XML: the
// parser's reason, code, line, position and the source text around the error (escaped
// for the page that shows it). Empty when the load recorded no error.
std::string ParseErrorDetail(const formats::TParseError& error);

// The balloon after a run; empty when there is nothing to say (no new item, no alert
// match and no failure).
std::string RunSummaryText(int newItems, int alertMatches, int errors, bool cancelled, bool keepList);

// The tip of the notification-area icon after a run; `lastRunTime` 0 leaves out the line
// of the last run.
std::string TrayTipText(const std::string& programTitle, double lastRunTime);

// A local date-time (days since 1899-12-30) as "mm/dd hh:nn".
std::string FormatMonthDayTime(double dateTime);
// The same as "yyyy/mm/dd hh:nn:ss", for a moment the user may wait for.
std::string FormatFullDateTime(double dateTime);

// The status line while a channel is checked: " 確認中 : " + caption + " …".
std::string CheckingText(const std::string& caption);
// The status line for a channel a run passes by because its server asked to be left
// alone until `until`: " 待機中 : " + caption + " (" + the date-time + " まで)".
std::string HeldText(const std::string& caption, double until);

// The title of the application while a run fetches ("更新中･･･"), the update button's
// captions, and the question asked when the system is offline.
std::string UpdatingTitle();
// The status line while a run waits for the synchronisation list.
std::string ListDownloadText();
std::string StopCaption();
std::string UpdateCaption();
std::string OfflineQuestion();

// The question before the subscriptions of a whole group are stopped (`stop`) or resumed.
std::string GroupSubscriptionQuestion(bool stop);

}  // namespace fetch
