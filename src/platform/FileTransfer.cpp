// SPDX-License-Identifier: MIT
#include "platform/FileTransfer.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/private/PlaceFiles.h"

namespace platform {
namespace {

constexpr size_t kRandomHexDigits = 12;
constexpr std::string_view kUploadSuffix = ".tmp";
constexpr std::string_view kAsideSuffix = ".old";
// How often a replacement starts again because the file changed under it before it
// gives up.
constexpr int kReplaceRounds = 3;

std::string RandomHex() {
  std::array<unsigned char, kRandomHexDigits / 2> random{};
  if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
    // Without the system's random source the time, the process and a counter keep names
    // apart.
    static unsigned counter = 0;
    const auto mix = static_cast<uint64_t>(std::time(nullptr)) ^ (static_cast<uint64_t>(::getpid()) << 20) ^
                     (static_cast<uint64_t>(++counter) << 40);
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  std::string hex;
  for (const unsigned char byte : random) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

bool IsLowerHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::unique_ptr<PlaceFiles> Open(const TransferPlace& place) {
  return place.kind == PlaceKind::kFolder ? OpenFolderFiles(place) : OpenRemoteFiles(place);
}

TransferResult Failed(std::string cause) {
  TransferResult result;
  result.cause = std::move(cause);
  return result;
}

TransferResult Done() {
  TransferResult result;
  result.outcome = TransferOutcome::kDone;
  return result;
}

// Removes the program's temporary files beside `name` that are older than an hour: what
// uploads that were cut short (a lost connection, a killed program) left behind. A file
// set aside is the old file itself while `name` is missing, and stays then. The names
// earlier versions gave a local folder's temporary files are looked for there alone.
void RemoveStaleTemporaries(PlaceFiles& files, const TransferPlace& place, const std::string& name) {
  const std::optional<std::vector<std::string>> entries = files.List();
  if (!entries) return;
  const bool fileThere = std::find(entries->begin(), entries->end(), name) != entries->end();
  const auto now = static_cast<int64_t>(std::time(nullptr));
  for (const std::string& entry : *entries) {
    const TemporaryKind kind = TemporaryKindOf(name, entry);
    if (kind == TemporaryKind::kNone || (kind == TemporaryKind::kAside && !fileThere)) continue;
    if (kind == TemporaryKind::kLocal && place.kind != PlaceKind::kFolder) continue;
    const std::optional<FileStamp> stamp = files.Stamp(entry);
    if (!stamp || !stamp->exists || stamp->modified < 0) continue;
    if (now - stamp->modified >= kStaleTemporarySeconds) files.Remove(entry);
  }
}

// Reads `name`, or while it is missing the newest of the files an upload set aside.
TransferResult ReadCurrent(PlaceFiles& files, const std::string& name, FileStamp& stamp) {
  TransferResult result = files.Read(name, stamp);
  if (result.outcome != TransferOutcome::kMissing) return result;
  const std::optional<std::vector<std::string>> entries = files.List();
  if (!entries) return result;
  std::string newest;
  int64_t newestTime = -1;
  for (const std::string& entry : *entries) {
    if (TemporaryKindOf(name, entry) != TemporaryKind::kAside) continue;
    const std::optional<FileStamp> aside = files.Stamp(entry);
    if (aside && aside->exists && (newest.empty() || aside->modified > newestTime)) {
      newest = entry;
      newestTime = aside->modified;
    }
  }
  if (newest.empty()) return result;
  FileStamp asideStamp;
  TransferResult aside = files.Read(newest, asideStamp);
  // What the stamp of `name` says is still "missing": that is what a later look finds
  // while the upload that set the file aside has not finished.
  return aside.outcome == TransferOutcome::kDone ? aside : result;
}

// Gives the whole file `temporary` the name `name`. Where the place does not rename onto
// an existing name, the old file goes aside first and comes back when the new one cannot
// take its place; the old file is removed only once the new one holds the name.
std::string PutInPlace(PlaceFiles& files, const std::string& temporary, const std::string& name) {
  const std::string refused = files.Rename(temporary, name);
  if (refused.empty()) return {};
  const std::string aside = name + "." + RandomHex() + std::string(kAsideSuffix);
  if (!files.Rename(name, aside).empty()) {
    files.Remove(temporary);
    return refused;
  }
  const std::string failed = files.Rename(temporary, name);
  if (failed.empty()) {
    files.Remove(aside);
    return {};
  }
  files.SetRescue(true);
  files.Rename(aside, name);
  files.Remove(temporary);
  files.SetRescue(false);
  return failed;
}

// Writes the new content under a temporary name. The new file stays only when it is
// whole; whatever fails, the old file is untouched.
std::string WriteTemporary(PlaceFiles& files, const std::string& temporary, std::string_view bytes) {
  const std::string cause = files.Write(temporary, bytes);
  if (!cause.empty()) {
    files.SetRescue(true);
    files.Remove(temporary);
    files.SetRescue(false);
  }
  return cause;
}

enum class Check { kNone, kUnchanged };

TransferResult Replace(const TransferPlace& place, const std::string& name, const ReplacementMaker& make, Check check) {
  const std::unique_ptr<PlaceFiles> files = Open(place);
  if (std::string problem = files->Problem(); !problem.empty()) return Failed(std::move(problem));
  if (std::string locked = files->Lock(name); !locked.empty()) return Failed(std::move(locked));
  RemoveStaleTemporaries(*files, place, name);
  for (int round = 0; round < kReplaceRounds; ++round) {
    FileStamp seen;
    TransferResult current;
    current.outcome = TransferOutcome::kMissing;
    if (check == Check::kUnchanged) {
      current = ReadCurrent(*files, name, seen);
      if (current.outcome == TransferOutcome::kFailed) return current;
    }
    const Replacement replacement = make(current);
    if (!replacement.replace) return Failed(replacement.cause);
    const std::string temporary = TemporaryUploadName(name);
    if (std::string cause = WriteTemporary(*files, temporary, replacement.bytes); !cause.empty()) {
      return Failed(std::move(cause));
    }
    if (check == Check::kUnchanged) {
      const std::optional<FileStamp> now = files->Stamp(name);
      if (!now || *now != seen) {
        // Another computer replaced the file since it was read: its content is read
        // again and the replacement made anew.
        files->Remove(temporary);
        if (!now && DeadlinePassed(place)) return Failed(DeadlineCause(place.totalTimeoutMs));
        continue;
      }
    }
    if (std::string cause = PutInPlace(*files, temporary, name); !cause.empty()) return Failed(std::move(cause));
    return Done();
  }
  return Failed("the file kept changing while it was replaced");
}

}  // namespace

void StartDeadline(TransferPlace& place, int64_t totalTimeoutMs) {
  place.totalTimeoutMs = totalTimeoutMs;
  place.deadline = TransferClock::now() + std::chrono::milliseconds(totalTimeoutMs);
}

bool DeadlinePassed(const TransferPlace& place) {
  return place.deadline != TransferClock::time_point::max() && TransferClock::now() >= place.deadline;
}

std::string DeadlineCause(int64_t totalTimeoutMs) {
  const int64_t seconds = totalTimeoutMs / 1000;
  const int64_t tenths = totalTimeoutMs % 1000 / 100;
  return "time limit " + std::to_string(seconds) + (tenths != 0 ? "." + std::to_string(tenths) : std::string()) +
         " s exceeded";
}

void PauseBetweenAttempts(int64_t milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string TemporaryUploadName(const std::string& name) {
  return name + "." + RandomHex() + std::string(kUploadSuffix);
}

TemporaryKind TemporaryKindOf(const std::string& name, const std::string& entry) {
  const std::string_view view(entry);
  const size_t fixed = name.size() + 1 + kRandomHexDigits;
  if (view.size() == fixed + kUploadSuffix.size() && view.starts_with(name) && view[name.size()] == '.' &&
      IsLowerHex(view.substr(name.size() + 1, kRandomHexDigits))) {
    const std::string_view suffix = view.substr(fixed);
    if (suffix == kUploadSuffix) return TemporaryKind::kUpload;
    if (suffix == kAsideSuffix) return TemporaryKind::kAside;
  }
  // Earlier versions wrote a local folder's file through mkstemp(3): ".<name>.tmp-XXXXXX".
  const std::string local = "." + name + ".tmp-";
  if (view.size() == local.size() + 6 && view.starts_with(local)) return TemporaryKind::kLocal;
  return TemporaryKind::kNone;
}

TransferResult DownloadFile(const TransferPlace& place, const std::string& name) {
  const std::unique_ptr<PlaceFiles> files = Open(place);
  if (std::string problem = files->Problem(); !problem.empty()) return Failed(std::move(problem));
  FileStamp stamp;
  TransferResult result = ReadCurrent(*files, name, stamp);
  if (result.outcome != TransferOutcome::kFailed) RemoveStaleTemporaries(*files, place, name);
  return result;
}

TransferResult UploadFile(const TransferPlace& place, const std::string& name, std::string_view bytes) {
  return Replace(
      place, name,
      [bytes](const TransferResult&) {
        return Replacement{true, std::string(bytes), {}};
      },
      Check::kNone);
}

TransferResult ReplaceFile(const TransferPlace& place, const std::string& name, const ReplacementMaker& make) {
  return Replace(place, name, make, Check::kUnchanged);
}

}  // namespace platform
