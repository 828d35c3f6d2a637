// SPDX-License-Identifier: MIT
#include "shell/offline/OfflineSaver.h"

#include <algorithm>
#include <unordered_set>

#include "fetch/HttpSettings.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "present/ItemAddress.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/offline/OfflineCopyName.h"
#include "shell/offline/WebArchiveFile.h"
#include "store/ChannelTree.h"
#include "store/TSiteList.h"
#include "store/TTreeNodeExt.h"
#include "text/Convert.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {
namespace {

// The schemes of the pages an archive can be made of.
constexpr std::string_view kArchivedSchemes[] = {"http:", "https:", "file:"};

bool CanBeArchived(std::string_view address) {
  return std::any_of(std::begin(kArchivedSchemes), std::end(kArchivedSchemes),
                     [address](std::string_view scheme) { return platform::StartsWithAsciiNoCase(address, scheme); });
}

}  // namespace

// For example, (3, 0) gives the done line plus a second line with the count 3, and (1, 0) gives
// only the done line. Any failure gives both counts, even when nothing was saved.
std::string SaveBalloonText(int saved, int failed) {
  if (failed == 0) {
    std::string text = text::J("記事の保存が完了しました。");
    if (saved > 1) text += "\r\n" + text::J(" (保存数 ") + std::to_string(saved) + text::J("件)");
    return text;
  }
  return text::J("記事の保存に失敗がありました。") + "\r\n" + text::J("(保存数 ") + std::to_string(saved) +
         text::J("件 / 失敗数 ") + std::to_string(failed) + text::J("件)");
}

OfflineSaver::OfflineSaver(OfflineServices services) : services_(std::move(services)) {
  // The saver registers for the tree's removal reports so that queued item pointers are dropped
  // before their items go; the destructor unregisters.
  services_.store.Tree().AddObserver(this);
}

OfflineSaver::~OfflineSaver() {
  *alive_ = false;
  if (current_ && composer_ != nullptr) composer_->Abandon();
  services_.store.Tree().RemoveObserver(this);
}

bool OfflineSaver::Holds(const store::TSiteRecord* item) const {
  return (current_ && current_->item == item) || std::find(items_.begin(), items_.end(), item) != items_.end();
}

bool OfflineSaver::QueueOfflineCopy(store::TSiteRecord* item) {
  if (closing_ || item == nullptr || item->StatusEntry != 0 || item->Owner == nullptr || Holds(item)) return false;
  // A recorded copy whose file is missing is queued again, so a deleted file is saved anew.
  if (HasOfflineCopy(*item) &&
      platform::FileExists(OfflineCopyFolder(services_.dataFolder) + text::SjisToUtf8(item->mht))) {
    return false;
  }
  items_.push_back(item);
  StartSaver();
  return true;
}

void OfflineSaver::QueueScrap(const std::string& title, const std::string& address) {
  if (closing_) return;
  scraps_.push_back(Scrap{FileNameSafe(text::TrimJ(title), kScrapTitleLimit), address});
  StartSaver();
}

void OfflineSaver::StartSaver() {
  // A call while the worker runs only feeds the running batch; the counts restart only with a new
  // batch.
  if (working_ || closing_) return;
  working_ = true;
  saved_ = 0;
  failed_ = 0;
  // The worker takes its first entry once the command that queued has queued everything.
  services_.loop.Post([this, alive = alive_] {
    if (*alive) TakeNext();
  });
}

void OfflineSaver::EmptyQueues() {
  // The entry in progress is untouched. When it finishes, TakeNext finds both queues empty and
  // ends the batch.
  items_.clear();
  scraps_.clear();
}

void OfflineSaver::Close() {
  closing_ = true;
  EmptyQueues();
  if (current_ && composer_ != nullptr) composer_->Abandon();
  current_.reset();
  // Bumping the generation makes a late answer of the composer for the given-up entry find another
  // number, so Composed ignores it.
  ++generation_;
  // The status is cleared here because EndBatch, which would show the balloon, is never reached
  // after Close.
  if (working_) {
    working_ = false;
    services_.view.SetSaveStatus(std::string());
  }
}

std::string OfflineSaver::TodaysScrapFolder() const {
  return ScrapFolder(services_.settings, services_.dataFolder, services_.environment, LocalDate(services_.now()));
}

std::string OfflineSaver::ScrapPath(const std::string& folder, const std::string& title) const {
  const std::string base = folder + text::SjisToUtf8(title);
  // If "News.mht" exists, the scrap is saved as "News (2).mht"; if that exists too, as "News
  // (3).mht", and so on.
  if (!platform::NameExists(base + ".mht")) return base + ".mht";
  // A scrap never replaces an earlier one of the same title, however many there are.
  for (int k = 2;; ++k) {
    std::string candidate = base + " (" + std::to_string(k) + ").mht";
    if (!platform::NameExists(candidate)) return candidate;
  }
}

void OfflineSaver::TakeNext() {
  // This guard keeps a stray posted call from starting a second entry while one runs, or from
  // doing anything after Close.
  if (!working_ || current_) return;
  if (items_.empty() && scraps_.empty()) {
    EndBatch();
    return;
  }
  // The count is read before the pop, so it includes the entry about to be taken.
  services_.view.SetSaveStatus(text::J(" 記事の保存 あと") + std::to_string(Waiting()) + text::J("項目"));
  Entry entry;
  if (!scraps_.empty()) {
    const Scrap scrap = std::move(scraps_.front());
    scraps_.pop_front();
    entry.scrap = true;
    entry.address = ArchivedAddress(text::TrimJ(scrap.address));
    entry.path = ScrapPath(TodaysScrapFolder(), scrap.title.empty() ? text::J("無題") : scrap.title);
  } else {
    entry.item = items_.front();
    items_.pop_front();
    // An address the item's feed may not send the reader to (a local file of a feed from
    // the web) is empty here, and the entry fails as an address that cannot be saved.
    entry.address = ArchivedAddress(text::TrimJ(present::OpenableItemAddress(*entry.item)));
    // The name depends only on the trimmed address without its fragment, so the same address
    // always gives the same file and a new save overwrites it.
    entry.name = OfflineCopyName(entry.address) + ".mht";
    entry.path = OfflineCopyFolder(services_.dataFolder) + entry.name;
  }
  Begin(std::move(entry));
}

void OfflineSaver::Begin(Entry entry) {
  current_ = std::move(entry);
  const uint64_t generation = ++generation_;
  const std::string address = text::SjisToUtf8(current_->address);
  auto answer = [this, alive = alive_, generation](ComposeResult result) {
    // Answers always arrive through the loop, so that a composer that answers at once
    // does not make the worker go deeper with every entry.
    services_.loop.Post([this, alive, generation, result = std::move(result)]() mutable {
      if (*alive) Composed(generation, std::move(result));
    });
  };
  // Even this failure goes through `answer`, reaching Composed by the loop like any other result.
  if (composer_ == nullptr || !CanBeArchived(address)) {
    answer(ComposeResult{false, {}, text::J("保存できないアドレスです")});
    return;
  }
  const settings::Settings& settings = services_.settings;
  ComposeRequest request;
  request.address = address;
  request.suppress = SuppressionFlags(settings);
  // The composer gets the smaller of the two HTTP limits, in milliseconds.
  request.timeLimitMs =
      std::min(fetch::HttpTimeoutMs(settings.HTTPTimeout), fetch::HttpTotalTimeoutMs(settings.HTTPTotalTimeout));
  composer_->Compose(request, answer);
}

void OfflineSaver::Composed(uint64_t generation, ComposeResult result) {
  if (generation != generation_ || !current_) return;
  if (!result.composed) {
    Finish(false, result.reason);
    return;
  }
  const std::optional<std::string> archive = MarkWebArchive(result.archive, text::SjisToUtf8(current_->address));
  if (!archive) {
    Finish(false, text::J("ウェブアーカイブではありません"));
    return;
  }
  const std::string& path = current_->path;
  // The folders are created first, so the scrap folder of a new day exists before its first write.
  if (!platform::CreateFolders(platform::FolderOf(path)) || !platform::WriteFileDurably(path, *archive)) {
    Finish(false, text::J("ファイルを書き込めませんでした"));
    return;
  }
  // The item may have been nulled by ForgetItems while composing; the file is still written, but
  // no record is touched.
  if (store::TSiteRecord* item = current_->item) {
    item->mht = current_->name;
    services_.store.SetModified();
    services_.view.RepaintItem(*item);
  }
  Finish(true, std::string());
}

void OfflineSaver::Finish(bool saved, const std::string& reason) {
  ++(saved ? saved_ : failed_);
  SaveReport report;
  report.scrap = current_->scrap;
  report.address = current_->address;
  report.path = current_->path;
  report.saved = saved;
  report.reason = reason;
  // current_ is reset before the report and TakeNext, so TakeNext's guard lets the next entry
  // start.
  current_.reset();
  services_.view.EntryDone(report);
  // Finish runs inside the task that Composed was posted as, so this direct call does not deepen
  // the stack from entry to entry.
  TakeNext();
}

void OfflineSaver::EndBatch() {
  working_ = false;
  services_.view.SetSaveStatus(std::string());
  // After a Cancel the balloon counts only the entries that were done before the queues were
  // emptied.
  services_.view.ShowBalloon(services_.settings.ProgramTitle, SaveBalloonText(saved_, failed_));
  services_.view.SavingFinished();
}

void OfflineSaver::ForgetItems(const std::function<bool(const store::TSiteRecord*)>& doomed) {
  items_.erase(std::remove_if(items_.begin(), items_.end(), doomed), items_.end());
  // The entry in progress keeps running, but without its item, so Composed never writes to a
  // deleted record.
  if (current_ && current_->item != nullptr && doomed(current_->item)) current_->item = nullptr;
}

void OfflineSaver::NodeRemoving(store::TTreeNodeExt* node) {
  // The whole subtree is handled when its top is reported.
  if (node->Parent() != nullptr && node->Parent()->Deleting()) return;
  std::unordered_set<const store::TSiteList*> lists;
  store::TChannelTree::ForEachNode(node, [&lists](store::TTreeNodeExt* n) {
    if (n->Data() != nullptr) lists.insert(n->Data());
  });
  ForgetItems([&lists](const store::TSiteRecord* item) { return lists.count(item->Owner) != 0; });
}

void OfflineSaver::ItemRemoving(const store::TSiteRecord* item) {
  ForgetItems([item](const store::TSiteRecord* entry) { return entry == item; });
}

// Items owned by the node's list are forgotten before that list is released.
void OfflineSaver::DataReleasing(store::TTreeNodeExt* node) {
  const store::TSiteList* list = node->Data();
  ForgetItems([list](const store::TSiteRecord* entry) { return entry->Owner == list; });
}

}  // namespace shell
