// SPDX-License-Identifier: MIT
#include "sync/SyncPlace.h"

#include "platform/CodePage.h"
#include "settings/Credentials.h"
#include "text/Cut.h"

namespace syncing {
namespace {

constexpr int kFtpPort = 21;
constexpr int kSshPort = 22;
constexpr int kDefaultTimeOutSeconds = 10;
// Every transfer of the list gets six single-operation time-outs in all; with FTPTimeOut unset
// that is 10 s × 1000 × 6 = 60000 ms.
constexpr int64_t kTransferLimitFactor = 6;

// A zero or negative FTPTimeOut falls back to ten seconds, and the seconds are widened to 64 bits
// before the multiplication by 1000.
int64_t TimeOutMs(const settings::Settings& settings) {
  return int64_t{settings.FTPTimeOut > 0 ? settings.FTPTimeOut : kDefaultTimeOutSeconds} * 1000;
}

// kWhenOffered, and any value none of the cases names, leaves the switch and gives kWhenOffered.
platform::FtpSecurity SecurityOf(settings::FtpTls tls) {
  switch (tls) {
    case settings::FtpTls::kOff:
      return platform::FtpSecurity::kNone;
    case settings::FtpTls::kRequired:
      return platform::FtpSecurity::kRequired;
    case settings::FtpTls::kWhenOffered:
      break;
  }
  return platform::FtpSecurity::kWhenOffered;
}

// kFtp, and any value none of the cases names, leaves the switch and gives plain FTP.
platform::PlaceKind KindOf(settings::SyncPlace place) {
  switch (place) {
    case settings::SyncPlace::kSftp:
      return platform::PlaceKind::kSftp;
    case settings::SyncPlace::kFolder:
      return platform::PlaceKind::kFolder;
    case settings::SyncPlace::kFtp:
      break;
  }
  return platform::PlaceKind::kFtp;
}

}  // namespace

platform::TransferPlace SyncPlaceOf(const settings::Settings& settings, const std::string& extraCaFile) {
  platform::TransferPlace place;
  place.kind = KindOf(settings.FTPSyncPlace);
  // The host is trimmed before conversion, the folder is not, and the folder always gets a leading
  // slash, so "sync" becomes "/sync" and an empty name becomes "/".
  place.host = platform::Cp932ToUtf8(text::TrimJ(settings.FTPServerName));
  place.port = settings.FTPPort;
  // Port 21 is FTP's; an SSH server that the user did not give a port listens on 22.
  if (place.kind == platform::PlaceKind::kSftp && place.port == kFtpPort) place.port = kSshPort;
  place.folder = "/" + platform::Cp932ToUtf8(settings.FTPFolderName);
  // The account is looked up by the FTPUserName setting, and its user and password are converted
  // to UTF-8 as the host is.
  const settings::Credential account = settings::ReadCredential(settings.FTPUserName);
  place.user = platform::Cp932ToUtf8(account.User);
  place.password = platform::Cp932ToUtf8(account.Password);
  place.passive = settings.FTPPassive;
  place.security = SecurityOf(settings.FTPSecure);
  place.timeoutMs = TimeOutMs(settings);
  place.extraCaFile = extraCaFile;
  return place;
}

int64_t SyncTransferLimitMs(const settings::Settings& settings) {
  return TimeOutMs(settings) * kTransferLimitFactor;
}

std::string SyncFileName(const settings::Settings& settings) {
  // The extension is trimmed first, so one of blanks only also gives "plover.syn".
  const std::string extension = text::TrimJ(settings.FTPSyncExt);
  return "plover." + platform::Cp932ToUtf8(extension.empty() ? std::string("syn") : extension);
}

}  // namespace syncing
