// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "settings/Credentials.h"
#include "settings/Settings.h"
#include "support/ServerProcess.h"
#include "sync/SyncFile.h"
#include "sync/TSyncList.h"

// What the synchronisation tests share: the date they live at, records of a feed and the
// file of a list of them, and the settings of the test FTP server.
namespace syncing::testlists {

inline constexpr double kNow = 45005.5;

// A feed's record with its two newest items ("older" the second).
inline TSyncRecord Record(double modified, const std::string& feed, const std::string& newest = "newest") {
  TSyncRecord record;
  record.modified = modified;
  record.feedtitle = "title of " + feed;
  record.feedurl = "http://site/";
  record.feedrss = feed;
  record.items[0] = {newest, feed + "/2"};
  record.items[1] = {"older", feed + "/1"};
  return record;
}

inline std::string ListFile(const std::vector<TSyncRecord>& records) {
  TSyncList list;
  for (const TSyncRecord& record : records) list.Add(record);
  return WriteSyncFile(list, kNow);
}

// Synchronisation on, through the test FTP server on `port` without TLS.
inline settings::Settings FtpSettings(int port) {
  settings::Settings settings;
  settings.FTPSync = true;
  settings.FTPServerName = "127.0.0.1";
  settings.FTPPort = port;
  settings.FTPUserName = settings::StoreCredential({testsupport::FtpServer::kUser, testsupport::FtpServer::kPassword});
  settings.FTPSecure = settings::FtpTls::kOff;
  settings.FTPTimeOut = 20;
  return settings;
}

}  // namespace syncing::testlists
