// SPDX-License-Identifier: MIT
#include "settings/Settings.h"

#include <algorithm>

namespace settings {

// Only the first three slots are filled, matching AddressMax's default of 3; the other seventeen
// stay empty.
std::array<std::string, kHistoryMax> DefaultAddressHistory() {
  std::array<std::string, kHistoryMax> history;
  history[0] = "https://www.google.co.jp/";
  history[1] = "https://www.yahoo.co.jp/";
  history[2] = "https://b.hatena.ne.jp/";
  return history;
}

int32_t DosPackedDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Each field is clamped before it is shifted, so no value spills into its neighbour. Hour 13,
  // minute 45 and second 31 store 13, 45 and 15, because odd seconds lose one. A year before 1980
  // stores 0, and a year after 2107 stores 127.
  uint32_t packed =
      static_cast<uint32_t>(std::clamp(year - 1980, 0, 127)) << 25 |
      static_cast<uint32_t>(std::clamp(month, 1, 12)) << 21 | static_cast<uint32_t>(std::clamp(day, 1, 31)) << 16 |
      static_cast<uint32_t>(std::clamp(hour, 0, 23)) << 11 | static_cast<uint32_t>(std::clamp(minute, 0, 59)) << 5 |
      static_cast<uint32_t>(std::clamp(second, 0, 59) / 2);
  // The file holds the 32 bits as a signed decimal number, so dates from 2044 on are
  // negative there.
  return static_cast<int32_t>(packed);
}

bool FtpSyncConfigured(const Settings& settings) {
  if (!settings.FTPSync) return false;
  // A local folder needs FTPFolderName, while FTP and SFTP need FTPServerName; a folder name alone
  // does not count for them.
  return settings.FTPSyncPlace == SyncPlace::kFolder ? !settings.FTPFolderName.empty()
                                                     : !settings.FTPServerName.empty();
}

Settings DefaultSettings(int32_t nowDosDateTime) {
  // Every other member comes from its initialiser in Settings.
  Settings settings;
  settings.MhtSaveRun = nowDosDateTime;
  return settings;
}

}  // namespace settings
