// SPDX-License-Identifier: MIT
#include "store/journal/RecoveryJournal.h"

#include <exception>

#include "platform/Files.h"
#include "store/journal/JournalFormat.h"
#include "text/Literal.h"

namespace store {

// The timer is built with the object, but OpenJournal starts it and CloseJournal stops it; each
// tick syncs only when a record is waiting, so an idle journal costs no disk sync.
RecoveryJournal::RecoveryJournal(platform::EventLoop& loop, const std::string& dataFolder)
    : folder_(platform::WithSlash(dataFolder)),
      path_(folder_ + "system/recovery.dat"),
      recoveryTimer_(loop, kFlushIntervalMs, platform::TimerKind::kRepeating, [this] {
        if (flushPending_) FlushJournal();
      }) {}

bool RecoveryJournal::CheckPreviousRun(platform::Dialogs& dialogs) {
  const std::optional<uint64_t> size = platform::RegularFileSize(path_);
  // A journal that was opened but never written is zero bytes long, because the version line goes
  // out only with the first record, so such a run counts as a clean end and nothing is asked.
  if (!size || *size == 0) return false;
  const bool repair = dialogs.AskYesCancel(text::J("前回、Ploverは正常な終了がおこなわれませんでした。") + "\r\n" +
                                               text::J("データの更新と修復をおこないますか？"),
                                           platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes);
  if (!repair) return false;
  // Set before the journal is read, so a journal that cannot be read, or one of another version,
  // still brings the full update even though no state is replayed.
  repairUpdatePending_ = true;
  replayMap_.reset();
  try {
    std::string image;
    // A journal that cannot be read is an abnormal end all the same, with nothing to
    // replay.
    if (platform::ReadWholeFileChecked(path_, image) == platform::ReadOutcome::kCannotRead) return true;
    // ParseJournal gives nothing when the first line is not kJournalVersion; replayMap_ then stays
    // null and ReplayItemState does nothing.
    if (std::optional<ReplayMap> map = ParseJournal(image)) replayMap_ = std::make_unique<ReplayMap>(std::move(*map));
    return true;
  } catch (const std::exception&) {
    // Any standard exception from reading or parsing drops the partly built map and reports no
    // repair.
    replayMap_.reset();
    return false;
  }
}

void RecoveryJournal::OpenJournal() {
  if (journal_.IsOpen()) return;
  flushPending_ = false;
  recoveryTimer_.Start();
  platform::CreateFolders(folder_ + "system");
  // The old journal can go: CheckPreviousRun has already read its states, and ReplayItemState
  // writes each replayed state into the new file, so a second crash during loading keeps them.
  platform::RemoveIfPresent(path_);
  journalEmpty_ = true;
  journal_.Create(path_);
}

void RecoveryJournal::CloseJournal() {
  if (!journal_.IsOpen()) return;
  // States never matched to an item are dropped here along with the file.
  replayMap_.reset();
  flushPending_ = false;
  recoveryTimer_.Stop();
  journal_.Close();
  platform::RemoveIfPresent(path_);
}

void RecoveryJournal::WriteJournal(std::string_view key, ItemState state, bool flushNow) {
  if (!journal_.IsOpen()) return;
  std::string record;
  // journalEmpty_ only turns false after a successful write, so after a failed first write the
  // next record carries the version line again.
  if (journalEmpty_) {
    record.append(kJournalVersion);
    record.append("\r\n");
  }
  record.append(std::to_string(NumberOf(state)));
  record.append("\r\n");
  record.append(CleanJournalKey(key));
  record.append("\r\n");
  // One write per record, so a crash cuts at most the last record.
  if (journal_.Write(record)) journalEmpty_ = false;
  if (flushNow) {
    FlushJournal();
  } else {
    flushPending_ = true;
  }
}

void RecoveryJournal::FlushJournal() {
  if (!journal_.IsOpen()) return;
  flushPending_ = false;
  journal_.Sync();
}

bool RecoveryJournal::ReplayItemState(TSiteRecord& item) {
  if (!replayMap_ || item.Owner == nullptr) return false;
  const std::string key = JournalKey(item);
  // Take removes the entry, so each recorded state is given to one item at most; a later item with
  // the same key keeps its own state.
  const std::optional<ItemState> state = replayMap_->Take(key);
  if (!state) return false;
  const bool changed = *state != item.read;
  item.read = *state;
  WriteJournal(key, *state, false);
  return changed;
}

}  // namespace store
