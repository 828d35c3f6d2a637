// SPDX-License-Identifier: MIT
#include "shell/tabs/BrowsingHistory.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "platform/Ascii.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/SettingsFile.h"
#include "text/Cut.h"
#include "text/Literal.h"
#include "text/Split.h"

namespace shell {
namespace {

constexpr std::string_view kHistorySchemes[] = {"http://", "https://", "file://"};
constexpr size_t kStampLength = 20;  // "yyyy-mm-ddThh:mm:ssZ"

std::string Stamp(std::time_t time) {
  std::tm parts{};
  // When gmtime_r fails, the zeroed fields print as "1900-01-00T00:00:00Z", still 20 bytes, so
  // every line keeps its shape.
  if (gmtime_r(&time, &parts) == nullptr) parts = std::tm{};
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// Only the exact form Stamp writes is a time: anything else in its place means the line
// is not one of ours.
bool ParseStamp(std::string_view text, std::time_t& time) {
  if (text.size() != kStampLength) return false;
  std::tm parts{};
  char zone = 0;
  const std::string copy(text);
  // The widths bound each number, and the trailing %c must catch the 'Z', so a full match counts
  // seven conversions.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone) != 7 ||
      zone != 'Z') {
    return false;
  }
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  // timegm normalises fields that are out of range: month 02 with day 30 moves into the next
  // month. Stamp then writes a different text, so the comparison refuses any stamp that does not
  // come back unchanged.
  time = timegm(&parts);
  return Stamp(time) == text;
}

// Line breaks and TABs in a title would break the line; a title that only repeats the
// address says nothing.
std::string CleanTitle(std::string title, const std::string& address) {
  for (char& c : title) {
    // Every byte below 0x20 becomes a space, CR, LF and TAB among them. Bytes of 0x80 and above,
    // the lead bytes of code page 932, are left alone.
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  title = text::TrimJ(title);
  if (title.size() > BrowsingHistory::kMaxTitleLength) {
    title = text::LeftBytes(title, static_cast<long>(BrowsingHistory::kMaxTitleLength));
  }
  return title == address ? std::string() : title;
}

bool ParseLine(std::string_view line, HistoryEntry& entry) {
  const std::vector<std::string_view> fields = text::SplitJ(line, '\t');
  // Exactly three fields: CleanTitle removes TABs before writing, so a line that RenderHistory
  // wrote splits cleanly, and one with an extra TAB is refused.
  if (fields.size() != 3 || !ParseStamp(fields[0], entry.visited) || !IsHistoryAddress(fields[1])) return false;
  entry.address = std::string(fields[1]);
  std::string title;
  // Characters that code page 932 cannot hold are kept as character references (kCharRef), and
  // RenderHistory decodes them again when it writes.
  if (!platform::Utf8ToCp932(fields[2], platform::Unmappable::kCharRef, title)) return false;
  entry.title = CleanTitle(std::move(title), entry.address);
  return true;
}

}  // namespace

bool IsHistoryAddress(std::string_view address) {
  if (address.size() > BrowsingHistory::kMaxAddressLength) return false;
  // Rejecting every byte up to 0x20 (space, TAB, CR, LF) keeps an accepted address inside its
  // field and its line.
  if (std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
    return false;
  }
  return std::any_of(std::begin(kHistorySchemes), std::end(kHistorySchemes), [&](std::string_view scheme) {
    return address.size() > scheme.size() && platform::StartsWithAsciiNoCase(address, scheme);
  });
}

// Entries are written in the order given; entries_ is kept newest first, so the file is too.
std::string RenderHistory(const std::vector<HistoryEntry>& entries) {
  std::string bytes;
  for (const HistoryEntry& entry : entries) {
    bytes += Stamp(entry.visited);
    bytes += '\t';
    bytes += entry.address;
    bytes += '\t';
    bytes += platform::Cp932ToUtf8(entry.title, platform::CharRefs::kDecode);
    bytes += '\n';
  }
  return bytes;
}

std::vector<HistoryEntry> ParseHistory(std::string_view bytes, bool& damaged) {
  damaged = false;
  std::vector<HistoryEntry> entries;
  std::unordered_set<std::string> seen;
  for (std::string_view line : text::SplitJ(bytes, '\n')) {
    // A CR before the LF is dropped, so a file saved with CRLF line ends reads the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    HistoryEntry entry;
    if (!ParseLine(line, entry)) {
      damaged = true;
      continue;
    }
    // A file put together by hand may name an address twice: its first line is the newer.
    if (entries.size() < BrowsingHistory::kMaxEntries && seen.insert(entry.address).second) {
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

BrowsingHistory::BrowsingHistory(BrowsingHistoryServices services)
    : dialogs_(services.dialogs),
      opener_(services.opener),
      dataFolder_(platform::WithSlash(services.dataFolder)),
      now_(std::move(services.now)),
      saveTimer_(services.loop, kSaveDelayMs, platform::TimerKind::kOnce, [this] { Flush(); }) {}

BrowsingHistory::~BrowsingHistory() {
  // The result is ignored: a failed write here is lost.
  if (dirty_) Flush();
}

HistoryOrigin BrowsingHistory::Load(std::string* setAside) {
  entries_.clear();
  loaded_ = true;
  // keepFile_ and loaded_ are reset here, so a new Load can lift an earlier refusal to write.
  keepFile_ = false;
  dirty_ = false;
  saveTimer_.Stop();
  std::string bytes;
  bool damaged = false;
  switch (platform::ReadRegularFile(FilePath(), kMaxFileSize, bytes)) {
    case platform::DocumentRead::kOk:
      entries_ = ParseHistory(bytes, damaged);
      break;
    case platform::DocumentRead::kMissing:
      // loaded_ is already set, so the first change creates the file.
      return HistoryOrigin::kMissing;
    case platform::DocumentRead::kTooLarge:
      // An oversized file yields no entries and is treated as damaged, so it is set aside before
      // anything replaces it.
      damaged = true;
      break;
    default:
      // With keepFile_ set, Flush refuses every write until the next Load.
      keepFile_ = true;
      return HistoryOrigin::kUnreadable;
  }
  if (view_ != nullptr) view_->HistoryChanged();
  if (!damaged) return HistoryOrigin::kRead;
  // The user's bytes are kept beside the file before anything replaces it; when no copy
  // can be made, the file stays as it is and nothing is written over it.
  const std::string copy = settings::SetAsideDamagedSettings(FilePath(), now_());
  // An empty path means the copy failed.
  keepFile_ = copy.empty();
  if (setAside != nullptr) *setAside = copy;
  return HistoryOrigin::kDamaged;
}

bool BrowsingHistory::Flush() {
  if (!dirty_) return true;
  // dirty_ stays set, so SavePending still reports the change.
  if (!loaded_ || keepFile_) return false;
  saveTimer_.Stop();
  // A failed write keeps dirty_ set with the timer stopped; the next Changed starts it again.
  if (!platform::WriteFileDurably(FilePath(), RenderHistory(entries_))) return false;
  dirty_ = false;
  return true;
}

void BrowsingHistory::Changed() {
  dirty_ = true;
  // The first change starts the wait and later ones ride along, so a stream of visits
  // cannot put the write off for ever.
  if (!saveTimer_.Enabled()) saveTimer_.Start();
  if (view_ != nullptr) view_->HistoryChanged();
}

void BrowsingHistory::PageShown(const std::string& address, const std::string& title) {
  if (!IsHistoryAddress(address)) return;
  const auto old = std::find_if(entries_.begin(), entries_.end(),
                                [&](const HistoryEntry& entry) { return entry.address == address; });
  if (old != entries_.end()) entries_.erase(old);
  entries_.insert(entries_.begin(), HistoryEntry{address, CleanTitle(title, address), now_()});
  // The list can exceed the cap by at most one here, since an erased duplicate makes room.
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
  Changed();
}

// Only an existing entry is touched: its place and visit time stay, and an unknown address is
// ignored.
void BrowsingHistory::TitleChanged(const std::string& address, const std::string& title) {
  const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const HistoryEntry& candidate) { return candidate.address == address; });
  if (entry == entries_.end()) return;
  std::string cleaned = CleanTitle(title, address);
  // An unchanged title leaves dirty_ unset and schedules no save.
  if (cleaned == entry->title) return;
  entry->title = std::move(cleaned);
  Changed();
}

bool BrowsingHistory::Open(size_t index) {
  if (index >= entries_.size()) return false;
  // A copy: opening may record a visit, which reorders the list.
  const std::string address = entries_[index].address;
  return opener_.Open(address);
}

void BrowsingHistory::Remove(size_t index) {
  if (index >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  Changed();
}

bool BrowsingHistory::ClearAll() {
  // An empty list returns false without showing the question.
  if (entries_.empty()) return false;
  if (!dialogs_.AskYesCancel(text::J("履歴をすべて削除しますか？"), platform::MessageType::kConfirmation,
                             platform::DefaultAnswer::kNo)) {
    return false;
  }
  Clear();
  return true;
}

void BrowsingHistory::Clear() {
  // Changed runs even when the list was already empty, so a save is always scheduled.
  entries_.clear();
  Changed();
}

}  // namespace shell
