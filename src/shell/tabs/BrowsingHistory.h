// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/EventLoop.h"
#include "present/OpenPage.h"

namespace shell {

// One page of the history list: the latest visit of an address.
struct HistoryEntry {
  std::string address;    // as the view reports it
  std::string title;      // code page 932; empty when the page had none
  std::time_t visited{};  // the latest visit (seconds since the epoch, UTC)
  bool operator==(const HistoryEntry&) const = default;
};

// What the history list asks of the window's list.
class BrowsingHistoryView {
 public:
  virtual ~BrowsingHistoryView() = default;
  // The entries changed: the list shows them again.
  virtual void HistoryChanged() = 0;
};

// How reading history.txt went.
enum class HistoryOrigin {
  kRead,        // read as it is
  kMissing,     // there was none: the history starts empty
  kUnreadable,  // it is there but could not be read: it is kept and never replaced
  kDamaged,     // lines that are no entries were found: the file was set aside first
};

// Everything the history works with. The application owns each of them.
struct BrowsingHistoryServices {
  platform::EventLoop& loop;
  platform::Dialogs& dialogs;
  present::OpenPage& opener;
  std::string dataFolder;  // history.txt lives here
  std::function<std::time_t()> now;
};

// Whether a page belongs in the history: a page of the web (http, https) or a local file
// the user opened. The program's own pages, the empty page, command addresses and
// anything that cannot be stored on one line are left out.
bool IsHistoryAddress(std::string_view address);

// The entries as history.txt holds them: UTF-8, newest first, one line each with the
// visit (UTC, "yyyy-mm-ddThh:mm:ssZ"), the address and the title, separated by TABs.
std::string RenderHistory(const std::vector<HistoryEntry>& entries);
// Reads the bytes of history.txt: the entries of the lines that hold one, newest first,
// one per address, at most BrowsingHistory::kMaxEntries. `damaged` is set when a line
// that is not blank holds no entry. Nothing in the bytes can make it fail.
std::vector<HistoryEntry> ParseHistory(std::string_view bytes, bool& damaged);

// The pages the built-in browser showed, newest first, one entry per address: a visit
// moves the address to the top with the newer title. The list is kept in history.txt in
// the data folder, written a short time after each change and when the window closes.
// Main thread only.
class BrowsingHistory {
 public:
  static constexpr const char* kFileName = "history.txt";
  static constexpr size_t kMaxEntries = 1000;
  // Longer addresses are not kept, nor title bytes beyond this: a line stays a line.
  static constexpr size_t kMaxAddressLength = 4096;
  static constexpr size_t kMaxTitleLength = 1024;
  // A file larger than this is not one the program wrote.
  static constexpr size_t kMaxFileSize = 16u << 20;
  static constexpr int64_t kSaveDelayMs = 2000;

  explicit BrowsingHistory(BrowsingHistoryServices services);
  BrowsingHistory(const BrowsingHistory&) = delete;
  BrowsingHistory& operator=(const BrowsingHistory&) = delete;
  // A change still waiting for its save is written.
  ~BrowsingHistory();

  void SetView(BrowsingHistoryView* view) { view_ = view; }
  std::string FilePath() const { return dataFolder_ + kFileName; }

  // Reads history.txt. Nothing is written before it has been read; a file that could not
  // be read is never replaced, and a damaged one is copied aside ("history.txt.damaged-
  // <date>-<time>") before it is. `setAside` receives the copy's path.
  HistoryOrigin Load(std::string* setAside = nullptr);
  // Writes the entries now when they changed since the last write; false when the write
  // failed (the change stays pending) or the file is kept as it is.
  bool Flush();
  bool SavePending() const { return dirty_; }

  const std::vector<HistoryEntry>& Entries() const { return entries_; }

  // A view finished loading a page: the address goes to the top with `title`.
  void PageShown(const std::string& address, const std::string& title);
  // A view's page got its title: the entry of that address takes it where it stands.
  void TitleChanged(const std::string& address, const std::string& title);

  // Opens the entry in the current tab, as a favourite opens.
  bool Open(size_t index);
  // "削除(&D)": the entry goes.
  void Remove(size_t index);
  // "履歴をすべて削除(&A)...": after a question, every entry goes. True when emptied.
  bool ClearAll();
  // Empties the history without asking (the command line asks itself).
  void Clear();

 private:
  void Changed();

  platform::Dialogs& dialogs_;
  present::OpenPage& opener_;
  std::string dataFolder_;
  std::function<std::time_t()> now_;
  BrowsingHistoryView* view_ = nullptr;
  platform::Timer saveTimer_;
  std::vector<HistoryEntry> entries_;
  bool loaded_ = false;
  bool keepFile_ = false;
  bool dirty_ = false;
};

}  // namespace shell
