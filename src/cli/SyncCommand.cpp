// SPDX-License-Identifier: MIT
// "plover-cli sync": the synchronisation list and the account service's list, as the
// panel beside the tree shows them, the reset of the list and the publishing of every
// subscription.
#include <string>

#include "app/sync/FtpSyncSetup.h"
#include "cli/CommandError.h"
#include "cli/Commands.h"
#include "cli/OpenedFolder.h"
#include "cli/Output.h"
#include "fetch/HttpDocumentSource.h"
#include "settings/Settings.h"
#include "store/DateTime.h"
#include "sync/AccountList.h"
#include "sync/FtpSync.h"
#include "text/Literal.h"

namespace cli {
namespace {

std::string Row(const syncing::SyncRow& row) {
  return row.caption + "\t" + row.column2 + "\t" + row.site + "\t" + row.feed + "\t" + row.other;
}

// What a picture of the account's list means, for the first field of its lines.
const char* AccountMark(int picture) {
  switch (picture) {
    case syncing::kPictureRegistered:
      return "登録済み";
    case syncing::kPictureLocalOnly:
      return "アカウントにない";
    default:
      break;
  }
  return "未登録";
}

void RequireConfigured(const syncing::FtpSync& ftp) {
  if (!ftp.IsFtpSyncConfigured()) {
    throw CommandError(text::J("FTPSync が設定されていません (plover.ini の [Ev_FTP] の FTPSync と FTPServerName)"));
  }
}

void DownloadOrFail(syncing::FtpSync& ftp) {
  RequireConfigured(ftp);
  if (!ftp.DownloadSyncList()) {
    std::string message = syncing::FtpSync::DownloadFailedText();
    if (!ftp.LastCause().empty()) message += "\n" + ftp.LastCause();
    throw CommandError(message);
  }
}

// The shared list's feeds that this data folder does not read, one per line.
int Download(OpenedFolder& folder) {
  app::DataSession& session = folder.Session();
  syncing::FtpSync ftp(app::FtpSyncServicesFor(session, folder.Dialogs()));
  DownloadOrFail(ftp);
  for (const syncing::SyncRow& row : syncing::FtpListRows(ftp.List(), session.Tree())) PrintLine(stdout, Row(row));
  PrintLine(stderr, text::J("FTPSyncリストの件数: ") + std::to_string(ftp.List().Count()));
  return kExitOk;
}

int Reset(OpenedFolder& folder) {
  app::DataSession& session = folder.Session();
  syncing::FtpSync ftp(app::FtpSyncServicesFor(session, folder.Dialogs()));
  RequireConfigured(ftp);
  ftp.ResetSyncList();
  // A reset whose upload failed is tried again at the end of the run; here that is now.
  ftp.FtpSyncSave();
  return ftp.SyncChanged() || ftp.SyncOff() ? kExitFailed : kExitOk;
}

// Every subscribed channel into the shared list (those it lacks), so that another
// computer's panel offers the whole subscription list at once.
int Publish(OpenedFolder& folder) {
  app::DataSession& session = folder.Session();
  syncing::FtpSync ftp(app::FtpSyncServicesFor(session, folder.Dialogs()));
  DownloadOrFail(ftp);
  ftp.SetSyncLoaded(true);
  const size_t added = ftp.PublishSubscriptions(session.Tree().RootNode());
  // The save's failure is told as the save tells it.
  ftp.FtpSyncSave();
  if (ftp.SyncOff()) return kExitFailed;
  PrintLine(stdout, text::J("FTPSyncリストに ") + std::to_string(added) + text::J(" 件のチャンネルを追加しました。"));
  PrintLine(stderr, text::J("FTPSyncリストの件数: ") + std::to_string(ftp.List().Count()));
  return kExitOk;
}

// The account's subscriptions beside the tree's channels read through the service.
int Account(OpenedFolder& folder) {
  app::DataSession& session = folder.Session();
  const settings::Settings& settings = session.Settings();
  if (!settings.BloglinesSync) {
    throw CommandError(
        text::J("アカウントの同期が有効になっていません (plover.ini の [Ev_Bloglines] の BloglinesSync)"));
  }
  fetch::HttpDocumentSource web(fetch::HttpSettings::FromSettings(settings, fetch::AgentKind::kMain));
  std::optional<std::string> bytes = syncing::FetchSubscriptionList(web, settings, folder.Dialogs());
  std::optional<formats::TXMLList> opml;
  if (bytes) opml = syncing::LoadSubscriptionList(session.Xml(), std::move(*bytes));
  if (!opml) throw CommandError(text::J("アカウントの購読リストを取得できませんでした。"));
  for (const syncing::SyncRow& row : syncing::AccountRows(*opml, session.Store())) {
    PrintLine(stdout, text::J(AccountMark(row.picture)) + "\t" + Row(row));
  }
  return kExitOk;
}

}  // namespace

int RunSync(const CommandContext& context, const CommandArguments& arguments) {
  const std::string what = arguments.operands.empty() ? std::string() : arguments.operands.front();
  if (what == "download") {
    OpenedFolder folder(context, app::DataAccess::kReadOnly);
    return Download(folder);
  }
  if (what == "reset") {
    OpenedFolder folder(context, app::DataAccess::kReadWrite);
    return Reset(folder);
  }
  if (what == "publish") {
    OpenedFolder folder(context, app::DataAccess::kReadOnly);
    return Publish(folder);
  }
  if (what == "account") {
    OpenedFolder folder(context, app::DataAccess::kReadOnly);
    return Account(folder);
  }
  throw CommandError(text::J("download、reset、account、publish のどれかを指定してください。"), kExitUsage);
}

}  // namespace cli
