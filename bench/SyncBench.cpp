// SPDX-License-Identifier: MIT
// The synchronisation list of 1,000 feeds: a download and an upload over an FTP server on
// the loopback address (pyftpdlib, as the tests start it), the same through a local
// folder, and the file's writing and reading alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/SilentDialogs.h"
#include "settings/Credentials.h"
#include "store/LocalClock.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "sync/FtpSync.h"
#include "sync/SyncFile.h"
#include "text/Literal.h"

namespace {

// Size of the list that every benchmark writes or stores, and that each download is checked
// against.
constexpr int kRecords = 1000;

double Now() {
  return store::LocalNow();
}

// A feed as a reader's list holds it: a Japanese title, its site and feed, two items.
syncing::TSyncRecord Record(int index, double now) {
  const std::string number = std::to_string(index);
  syncing::TSyncRecord record;
  // Ten dates 0.5 apart: index 13 is dated now - 1.5.
  record.modified = now - (index % 10) * 0.5;
  // Each title and address carries the record's index, so no two feeds are alike.
  record.feedtitle = text::J("技術ニュースと開発者のブログ 第") + number + text::J("号");
  record.feedurl = "http://blog" + number + ".example.jp/";
  record.feedrss = "http://blog" + number + ".example.jp/feeds/index.rdf";
  // Two items per feed, each title ending in the index.
  record.items[0] = {text::J("新しいブラウザが公開されました。変更点のまとめ ") + number,
                     "http://blog" + number + ".example.jp/archives/2025/04/01/000123.html"};
  record.items[1] = {text::J("開発者会議の日程と会場が決まりました ") + number,
                     "http://blog" + number + ".example.jp/archives/2025/03/31/000122.html"};
  return record;
}

// All records share one now, taken once before the loop.
syncing::TSyncList ThousandRecords() {
  syncing::TSyncList list;
  const double now = Now();
  for (int index = 0; index < kRecords; ++index) list.Add(Record(index, now));
  return list;
}

struct Place {
  // With ftp, a server serves root on the loopback address, with TLS off and the server's fixed
  // user and password. Otherwise the place is a folder at root's path with its first character
  // dropped.
  explicit Place(bool ftp) {
    if (ftp) {
      server = std::make_unique<testsupport::FtpServer>(root.Path());
      settings.FTPServerName = "127.0.0.1";
      settings.FTPPort = server->Port();
      settings.FTPSecure = settings::FtpTls::kOff;
      settings.FTPUserName =
          settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword});
    } else {
      settings.FTPSyncPlace = settings::SyncPlace::kFolder;
      settings.FTPFolderName = root.Path().substr(1);
    }
    settings.FTPSync = true;
    const syncing::TSyncList list = ThousandRecords();
    // Stores the feeds from the last index down to 0, each under its feed address; index-- > 0
    // stops after 0 without the unsigned count wrapping.
    for (size_t index = list.Count(); index-- > 0;) sync.StoreFeed(list.Record(index).feedrss, list.Record(index));
  }
  // root is declared before server, whose constructor takes its path. settings is declared before
  // sync, which holds it.
  testsupport::TempDir root;
  std::unique_ptr<testsupport::FtpServer> server;
  settings::Settings settings;
  platform::SilentDialogs dialogs;
  syncing::FtpSync sync{syncing::FtpSyncServices{settings, dialogs}};
};

// The place, and for FTP its server, are set up before timing starts; each round uploads the same
// list.
void Upload(benchmark::State& state, bool ftp) {
  Place place(ftp);
  for (auto _ : state) {
    // Reports the cause that the sync gives for the failure.
    if (!place.sync.UploadSyncList()) state.SkipWithError(place.sync.LastCause().c_str());
  }
}

void Download(benchmark::State& state, bool ftp) {
  Place place(ftp);
  // One upload comes first so that there is a list to fetch; each round then checks that all 1,000
  // records came back.
  if (!place.sync.UploadSyncList()) state.SkipWithError(place.sync.LastCause().c_str());
  for (auto _ : state) {
    if (!place.sync.DownloadSyncList() || place.sync.List().Count() != kRecords) state.SkipWithError("download");
  }
}

void BM_UploadOverFtp(benchmark::State& state) {
  Upload(state, true);
}
void BM_DownloadOverFtp(benchmark::State& state) {
  Download(state, true);
}
void BM_UploadToFolder(benchmark::State& state) {
  Upload(state, false);
}
void BM_DownloadFromFolder(benchmark::State& state) {
  Download(state, false);
}

void BM_WriteFile(benchmark::State& state) {
  const syncing::TSyncList list = ThousandRecords();
  const double now = Now();
  size_t bytes = 0;
  // The size of the last file written is reported as bytes.
  for (auto _ : state) bytes = syncing::WriteSyncFile(list, now).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadFile(benchmark::State& state) {
  // The file is written once; each round reads it with a fresh Now().
  const std::string file = syncing::WriteSyncFile(ThousandRecords(), Now());
  for (auto _ : state) benchmark::DoNotOptimize(syncing::ReadSyncFile(file, Now()).records.size());
}

// Wall time is used because these rounds wait on the server or the disk.
BENCHMARK(BM_UploadOverFtp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadOverFtp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadToFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadFromFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

}  // namespace
