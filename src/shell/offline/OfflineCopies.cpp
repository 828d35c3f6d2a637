// SPDX-License-Identifier: MIT
#include "shell/offline/OfflineCopies.h"

#include <chrono>
#include <cmath>

#include "platform/Ascii.h"
#include "platform/Files.h"
#include "shell/offline/OfflineCopyName.h"
#include "store/DateTime.h"
#include "store/LocalClock.h"
#include "store/WebArchives.h"
#include "text/Convert.h"

namespace shell {
namespace {

// Both the copy's path and the purge's file filter use this extension, and the purge compares it
// ignoring ASCII case.
constexpr std::string_view kArchiveExtension = ".mht";
constexpr int64_t kSecondsPerDay = 86'400;

// These are the bytes a file address keeps as they are. "/" is kept so the path's separators stay
// separators, while every other byte, including each byte of a double-byte name, becomes a
// %-escape.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

// Returns -1 for anything but a hex digit of either case, so the caller can tell a "%" not
// followed by two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The address with its %-escapes read as UTF-8 and converted to code page 932, as a feed
// in Japanese writes the same address; nothing when it holds no escape or no valid text.
std::optional<std::string> Unescaped(std::string_view address) {
  std::string bytes;
  bool escaped = false;
  for (size_t i = 0; i < address.size(); ++i) {
    // An escape needs two hex digits after the "%". "%41" becomes the single byte 0x41 and `i`
    // skips both digits, while a lone "%" or "%4G" is copied as plain text.
    if (address[i] == '%' && i + 2 < address.size() && HexValue(address[i + 1]) >= 0 && HexValue(address[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(address[i + 1]) * 16 + HexValue(address[i + 2]));
      i += 2;
      escaped = true;
    } else {
      bytes += address[i];
    }
  }
  // An address without escapes would only give the same path a second time, so the second look-up
  // is skipped.
  if (!escaped) return std::nullopt;
  std::string sjis = text::Utf8ToSjis(bytes);
  // An empty result of the conversion is taken as text that was no valid UTF-8.
  if (sjis.empty()) return std::nullopt;
  return sjis;
}

// The local date-time a DOS packed date-time stands for, in days since 1899-12-30;
// nothing when the fields make no date.
std::optional<double> PackedDayNumber(int32_t packed) {
  // The value is made unsigned so the shifts of a value with bit 31 set fill with zeros. The
  // fields are the DOS layout: year since 1980, month, day, hours, minutes and seconds in
  // two-second steps.
  const auto value = static_cast<uint32_t>(packed);
  using namespace std::chrono;
  const year_month_day date{year{static_cast<int>(value >> 25) + 1980}, month{(value >> 21) & 15},
                            day{(value >> 16) & 31}};
  const unsigned hours = (value >> 11) & 31;
  const unsigned minutes = (value >> 5) & 63;
  const unsigned seconds = (value & 31) * 2;
  // This rejects month 0, a day the month lacks, hours 24 to 31, minutes 60 to 63, and a seconds
  // field of 30 or 31 (60 or 62 seconds).
  if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  const double days = static_cast<double>((sys_days{date} - store::kDayZero).count());
  // For example, 12:30:00 adds 45000 / 86400 ≈ 0.52 of a day to the date's day number.
  return days + static_cast<double>(hours * 3600 + minutes * 60 + seconds) / static_cast<double>(kSecondsPerDay);
}

// Whether the purge is due: `now` is not before the last one and more than a whole day
// has passed since.
bool PurgeDue(int32_t lastRun, std::time_t now) {
  const std::optional<double> last = PackedDayNumber(lastRun);
  if (!last) return true;
  const double today = store::LocalDayNumber(now);
  // A clock set back before the last run keeps the purge from running until the clock passes that
  // run again.
  return today >= *last && store::WholeDaysBetween(*last, today) > 1;
}

}  // namespace

std::string OfflineCopyFolder(const std::string& dataFolder) {
  return platform::WithSlash(dataFolder) + "system/mhtml/";
}

std::string ArchivedAddress(std::string_view address) {
  // Without a "#", find gives npos and substr keeps the whole address.
  return std::string(address.substr(0, address.find('#')));
}

std::string OfflineCopyPath(const std::string& dataFolder, std::string_view address) {
  // The fragment is dropped before naming, so "page#a" and "page#b" share one copy.
  return OfflineCopyFolder(dataFolder) + OfflineCopyName(ArchivedAddress(address)) + std::string(kArchiveExtension);
}

std::string FileAddress(const std::string& path) {
  static constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::string address = "file://";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      address += c;
    } else {
      address += '%';
      // The high nibble comes first and the digits are upper case, so byte 0x82 gives "%82".
      address += kHexDigits[byte >> 4];
      address += kHexDigits[byte & 15];
    }
  }
  return address;
}

bool RemoveOfflineCopy(store::ChannelStore& store, store::TSiteRecord& item, const std::string& dataFolder) {
  if (!HasOfflineCopy(item)) return false;
  // The name comes from a data file: only a plain file name inside the folder is deleted.
  const std::string name = text::SjisToUtf8(item.mht);
  // A name with "/", or "." or "..", could point outside the folder or at the folder itself. Such
  // a file is left alone and only the record is forgotten.
  if (name.find('/') == std::string::npos && name != "." && name != "..") {
    platform::RemoveIfPresent(OfflineCopyFolder(dataFolder) + name);
  }
  // The record is cleared whether or not a file was deleted, so the item stops claiming a copy.
  item.mht.clear();
  store.SetModified();
  return true;
}

size_t PurgeOfflineCopies(settings::Settings& settings, store::ChannelStore& store, const std::string& dataFolder,
                          std::time_t now) {
  const std::string folder = OfflineCopyFolder(dataFolder);
  if (!platform::FolderExists(folder) || !PurgeDue(settings.MhtSaveRun, now)) return 0;
  // The stamp is set before anything is deleted, so a purge that finds nothing to delete still
  // waits another day.
  settings.MhtSaveRun = static_cast<int32_t>(store::PackedFileDateTime(now));
  const int64_t keepDays = std::max(settings.MhtSaveDate, 1);
  size_t deleted = 0;
  for (const std::string& name : platform::ListFiles(folder)) {
    if (!platform::EndsWithAsciiNoCase(name, kArchiveExtension)) continue;
    const std::optional<std::time_t> time = platform::ModificationTime(folder + name);
    // Files dated after `now` are kept. Age is counted in whole days by integer division: with
    // keepDays 3, a file 3.9 days old counts 3 and stays, while one 4 days old counts 4 and goes.
    if (!time || *time > now || (now - *time) / kSecondsPerDay <= keepDays) continue;
    if (platform::RemoveFile(folder + name)) ++deleted;
  }
  // The store is walked for items whose copies are gone only when some file was actually deleted.
  if (deleted > 0) store::DropLostWebArchives(store, dataFolder);
  return deleted;
}

std::optional<std::string> OfflineCopies::CopyFor(const std::string& address) const {
  const std::string path = OfflineCopyPath(dataFolder_, address);
  // The address as given is tried first, and its path wins as soon as that file exists.
  if (platform::FileExists(path)) return path;
  // The unescaped form is built from the address without its fragment, so an escaped "#" (%23) in
  // the fragment cannot survive into the name.
  if (const std::optional<std::string> unescaped = Unescaped(ArchivedAddress(address))) {
    const std::string other = OfflineCopyPath(dataFolder_, *unescaped);
    if (platform::FileExists(other)) return other;
  }
  return std::nullopt;
}

std::optional<std::string> OfflineCopies::Find(const std::string& address) {
  if (const std::optional<std::string> path = CopyFor(address)) return FileAddress(*path);
  return std::nullopt;
}

}  // namespace shell
