// SPDX-License-Identifier: MIT
#include "fetch/UpdateTexts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "store/DateTime.h"
#include "text/Cut.h"
#include "text/Html.h"
#include "text/Literal.h"

namespace fetch {
namespace {

// Line breaks of the plain-text messages: summary, tip and report.
const std::string kCrLf = "\r\n";

}  // namespace

// Only four results have a kind of their own; every other result, success included, maps to
// kUnknown. kRetryLater never comes from here.
FetchFailure FailureOf(formats::FeedResult result) {
  switch (result) {
    case formats::FeedResult::kInternalError:
      return FetchFailure::kInternal;
    case formats::FeedResult::kFetchFailed:
      return FetchFailure::kNoResponse;
    case formats::FeedResult::kBadXml:
      return FetchFailure::kBadXml;
    case formats::FeedResult::kNotAFeed:
      return FetchFailure::kNotAFeed;
    default:
      return FetchFailure::kUnknown;
  }
}

// kUnknown and any unlisted kind fall to the default text, here and in ErrorMessageText.
std::string ErrorTitlePrefix(FetchFailure kind) {
  switch (kind) {
    case FetchFailure::kInternal:
      return text::J("システム異常");
    case FetchFailure::kNoResponse:
      return text::J("応答無し");
    case FetchFailure::kBadXml:
      return text::J("XMLフォーマットが不正");
    case FetchFailure::kNotAFeed:
      return text::J("Feedフォーマットが不正");
    case FetchFailure::kRetryLater:
      return text::J("更新の延期");
    default:
      return text::J("原因不明のエラー");
  }
}

std::string ErrorMessageText(FetchFailure kind) {
  switch (kind) {
    case FetchFailure::kInternal:
      return text::J("システムが異常です。");
    case FetchFailure::kNoResponse:
      return text::J("指定のURLは応答がありません。");
    case FetchFailure::kBadXml:
      return text::J("指定のXMLの形式は不正です。");
    case FetchFailure::kNotAFeed:
      return text::J("指定のFeedデータの形式は不正です。");
    case FetchFailure::kRetryLater:
      return text::J("指定のURLのサーバーは、しばらく時間をおいてからの接続を求めています。");
    default:
      return text::J("原因不明のエラーが発生しました。");
  }
}

// With an empty cause the result is the message, two CRLFs and the quoted address; with a cause,
// the cause sits on its own line after the message, before the empty line.
std::string ErrorReportText(FetchFailure kind, const std::string& cause, const std::string& address) {
  std::string report = ErrorMessageText(kind);
  if (!cause.empty()) report += kCrLf + cause;
  return report + kCrLf + kCrLf + "\"" + address + "\"";
}

std::string RepairedDocumentTitle() {
  return text::J("XMLの誤りを修復して読み込みました");
}

std::string CredentialsWithheldTitle() {
  return text::J("認証情報の確認が必要");
}

// The lines are HTML joined by <br>. Both addresses are escaped, so markup characters in them show
// as text.
std::string CredentialsWithheldDetail(const std::string& oldAddress, const std::string& newAddress) {
  return text::J("このチャンネルのアドレスは別のサイトへ恒久的に移動しました (301 Moved Permanently)。") + "<br>" +
         text::J("ユーザー名とパスワードは移動先に送らず、移動元のサイト用として保存しています。") + "<br>" +
         text::J("移動先のサイトにも送ってよい場合は、プロパティで確認して「適用」してください。") + "<br><br>" +
         text::J("移動元 > ") + text::HtmlEscape(oldAddress, false) + "<br>" + text::J("移動先 > ") +
         text::HtmlEscape(newAddress, false);
}

// The date shows seconds here, unlike HeldText's "mm/dd hh:nn". The escaped cause follows on its
// own line only when it is non-empty.
std::string RetryLaterDetail(double until, const std::string& cause) {
  std::string detail =
      text::J("サーバーの求めにより、") + FormatFullDateTime(until) + text::J(" まではこのチャンネルを確認しません。");
  if (!cause.empty()) detail += "<br>" + text::HtmlEscape(cause, false);
  return detail;
}

// ErrorCode 0 means no error was recorded, so the description is empty. The reason and the escaped
// source text are trimmed.
std::string ParseErrorDetail(const formats::TParseError& error) {
  if (error.ErrorCode == 0) return {};
  // The separators before the line and the position are two full-width spaces each.
  const std::string wideGap = text::J("　　");
  return text::TrimJ(error.Reason) + "<br><br>" + text::J("エラーコード > ") + std::to_string(error.ErrorCode) +
         wideGap + text::J("行 > ") + std::to_string(error.Line) + wideGap + text::J("位置 > ") +
         std::to_string(error.LinePos) + "<br><br>" + text::J("内容 > ") + "\"" +
         text::TrimJ(text::HtmlEscape(error.SrcText, false)) + "\"";
}

// A cancellation or keepList alone yields an empty text, because the early return looks only at
// the three counts. For example, 3 new items and 1 error give the new-items line, an empty line
// (the CRLF added here plus addLine's), then the error line. With new items and only a
// cancellation, there is no empty line before the cancellation line.
std::string RunSummaryText(int newItems, int alertMatches, int errors, bool cancelled, bool keepList) {
  if (newItems <= 0 && alertMatches <= 0 && errors <= 0) return {};
  std::string summary;
  if (newItems > 0) {
    summary = text::J("新着情報が ") + std::to_string(newItems) + text::J(" 件あります。");
    // The new items stand apart from what follows by an empty line.
    if (alertMatches > 0 || errors > 0) summary += kCrLf;
  }
  const auto addLine = [&summary](const std::string& line) {
    if (!summary.empty()) summary += kCrLf;
    summary += line;
  };
  if (alertMatches > 0) {
    addLine(text::J("検索キーワードに一致する項目が ") + std::to_string(alertMatches) + text::J(" 件ありました。"));
  }
  if (errors > 0) addLine(text::J("更新に失敗した項目が ") + std::to_string(errors) + text::J(" 件ありました。"));
  if (cancelled) addLine(text::J("ユーザーにより更新がキャンセルされました。"));
  if (keepList) summary += kCrLf + kCrLf + text::J("閲覧中の可能性がありますのでリストの再読込は行いません。");
  return summary;
}

// A non-finite value shows zeros rather than an arbitrary date.
std::string FormatMonthDayTime(double dateTime) {
  if (!std::isfinite(dateTime)) return "00/00 00:00";
  // Whole milliseconds first, so that 10:00 stored as 9:59:59.9999 still reads 10:00.
  const store::CivilDateTime parts = store::CivilDateTimeOf(dateTime);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d %02d:%02d", parts.date.month, parts.date.day, parts.hour,
                parts.minute);
  return buffer;
}

// C++ % keeps the sign of the dividend, so a date before the epoch gives a negative remainder;
// adding one day brings the milliseconds of the day into 0 to kMillisecondsPerDay − 1 before the
// seconds are taken.
std::string FormatFullDateTime(double dateTime) {
  if (!std::isfinite(dateTime)) return "0000/00/00 00:00:00";
  const store::CivilDateTime parts = store::CivilDateTimeOf(dateTime);
  // The seconds of the same whole milliseconds the date and the minute were taken from.
  int64_t msOfDay =
      std::llround(dateTime * static_cast<double>(store::kMillisecondsPerDay)) % store::kMillisecondsPerDay;
  if (msOfDay < 0) msOfDay += store::kMillisecondsPerDay;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04lld/%02d/%02d %02d:%02d:%02d", static_cast<long long>(parts.date.year),
                parts.date.month, parts.date.day, parts.hour, parts.minute, static_cast<int>(msOfDay / 1000 % 60));
  return buffer;
}

// The last-run line follows an empty line, and only when a run time is known (non-zero).
std::string TrayTipText(const std::string& programTitle, double lastRunTime) {
  std::string tip = programTitle + kCrLf + text::J("左クリックで表示/非表示") + kCrLf + text::J("右クリックでメニュー");
  if (lastRunTime != 0) tip += kCrLf + kCrLf + text::J("最終更新 ") + FormatMonthDayTime(lastRunTime);
  return tip;
}

std::string CheckingText(const std::string& caption) {
  return text::J(" 確認中 : ") + caption + text::J(" …");
}

std::string HeldText(const std::string& caption, double until) {
  return text::J(" 待機中 : ") + caption + " (" + FormatMonthDayTime(until) + text::J(" まで)");
}

std::string UpdatingTitle() {
  return text::J("更新中･･･");
}

std::string ListDownloadText() {
  return text::J("FTPSyncリストを取得しています...");
}

std::string StopCaption() {
  return text::J("停止");
}

std::string UpdateCaption() {
  return text::J("更新");
}

std::string OfflineQuestion() {
  return text::J("Plover は現在オフライン状態です オンラインにしますか？");
}

// `stop` picks only the verb phrase; the rest of the question is the same for both.
std::string GroupSubscriptionQuestion(bool stop) {
  return text::J("選択されているグループ内の全てのチャンネルの") + text::J(stop ? "購読を中止" : "購読を開始") +
         text::J("しますか？");
}

}  // namespace fetch
