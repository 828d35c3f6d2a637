// SPDX-License-Identifier: MIT
#include "sync/SyncPanel.h"

#include "store/BloglinesAddress.h"
#include "store/TSiteList.h"
#include "sync/AccountList.h"
#include "text/CaseFold.h"
#include "text/Convert.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace syncing {
namespace {

// Depth-first search over every descendant of `parent`; `parent` itself does not count.
bool IsBelow(const store::TTreeNodeExt* node, const store::TTreeNodeExt* parent) {
  for (size_t index = 0; index < parent->ChildCount(); ++index) {
    const store::TTreeNodeExt* child = parent->Child(index);
    if (child == node || IsBelow(node, child)) return true;
  }
  return false;
}

// Group and search nodes keep their icon, but the walk still descends into them, so channels
// inside groups are refreshed.
void RefreshIcons(store::TChannelTree& tree, store::TTreeNodeExt* node) {
  for (size_t index = 0; index < node->ChildCount(); ++index) {
    store::TTreeNodeExt* child = node->Child(index);
    if (child->Kind() != store::NodeKind::kGroup && child->Kind() != store::NodeKind::kSearch) {
      tree.RefreshNodeImage(child);
    }
    RefreshIcons(tree, child);
  }
}

}  // namespace

// owner_ records the button clicked last, even when it was unchecked. Menu compares it with the
// kind shown.
void SyncPanel::SB_SyncClick(bool checked) {
  owner_ = SyncListKind::kFtp;
  Show(checked ? SyncListKind::kFtp : SyncListKind::kNone);
}

void SyncPanel::SB_BloglinesClick(bool checked) {
  owner_ = SyncListKind::kAccount;
  Show(checked ? SyncListKind::kAccount : SyncListKind::kNone);
}

void SyncPanel::HideList() {
  Show(SyncListKind::kNone);
}

// kNone empties the rows and gives focus back to the main view. Otherwise the rows are rebuilt
// while busy, and the first row is selected, or -1 when there are none.
void SyncPanel::Show(SyncListKind kind) {
  shown_ = kind;
  UpdateSyncButtons();
  if (kind == SyncListKind::kNone) {
    rows_.clear();
    view_->ShowRows(rows_, std::string());
    view_->FocusMainView();
    return;
  }
  view_->SetBusy(true);
  if (kind == SyncListKind::kFtp) {
    ShowFtpList();
  } else {
    ShowAccountList();
  }
  view_->SetBusy(false);
  Publish(rows_.empty() ? -1 : 0);
  view_->FocusList();
}

void SyncPanel::ShowFtpList() {
  FtpSync& ftp = services_.Ftp;
  // A download before a run that is under way brings the list this one would fetch.
  ftp.FinishTransfers();
  if (ftp.IsFtpSyncConfigured() && !ftp.SyncLoaded() && !ftp.SyncOff()) {
    if (ftp.DownloadSyncList()) {
      ftp.SetSyncLoaded(true);
    } else {
      services_.Dialogs.ShowMessageBox(FtpSync::DownloadFailedText(), platform::MessageType::kError);
    }
  }
  // The rows are built even after a failed download, from the list as it stands.
  rows_ = FtpListRows(ftp.List(), services_.Store.Tree());
}

void SyncPanel::ShowAccountList() {
  rows_.clear();
  std::optional<std::string> bytes = FetchSubscriptionList(services_.Web, services_.Settings, services_.Dialogs);
  std::optional<formats::TXMLList> opml;
  if (bytes) opml = LoadSubscriptionList(services_.Xml, std::move(*bytes));
  // A list that cannot be had or read leaves the panel empty; the tree's channels are
  // not shown as unlisted on the strength of a failure.
  if (opml) rows_ = AccountRows(*opml, services_.Store);
}

void SyncPanel::Publish(int selected) {
  // The last column's heading depends on which list is shown.
  view_->ShowRows(rows_, shown_ == SyncListKind::kAccount ? text::J("グループ") : text::J("更新日"));
  view_->SelectRow(selected);
}

void SyncPanel::RemarkAccountList() {
  if (shown_ != SyncListKind::kAccount) return;
  const int selected = view_->SelectedRow();
  RemarkAccountRows(rows_, services_.Store);
  // Keeps the selected index but limits it to the new last row. For example, selection 5 with 3
  // rows gives 2, and an empty list gives -1.
  Publish(selected < static_cast<int>(rows_.size()) ? selected : static_cast<int>(rows_.size()) - 1);
}

void SyncPanel::Mn_RefreshClick() {
  if (shown_ != SyncListKind::kNone) Show(shown_);
}

void SyncPanel::UpdateSyncButtons() {
  // A kind whose service was turned off is hidden before the buttons are drawn.
  if (!services_.Ftp.IsFtpSyncConfigured() && shown_ == SyncListKind::kFtp) shown_ = SyncListKind::kNone;
  if (!services_.Settings.BloglinesSync && shown_ == SyncListKind::kAccount) shown_ = SyncListKind::kNone;
  view_->ShowButtons(Buttons());
}

SyncButtons SyncPanel::Buttons() const {
  SyncButtons buttons;
  buttons.ftpVisible = services_.Ftp.IsFtpSyncConfigured();
  buttons.accountVisible = services_.Settings.BloglinesSync;
  buttons.ftpChecked = shown_ == SyncListKind::kFtp;
  buttons.accountChecked = shown_ == SyncListKind::kAccount;
  buttons.listVisible = shown_ != SyncListKind::kNone;
  buttons.bypassPicture = services_.Settings.BloglinesClone;
  return buttons;
}

const SyncRow* SyncPanel::Selected() const {
  const int row = view_->SelectedRow();
  // Null for -1 or an index past the rows. The pointer points into rows_ and lasts only until
  // rows_ changes.
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) return nullptr;
  return &rows_[static_cast<size_t>(row)];
}

bool SyncPanel::StillInTree(const store::TTreeNodeExt* node) const {
  return node != nullptr && IsBelow(node, services_.Store.Tree().RootNode());
}

SyncMenu SyncPanel::Menu(bool listMode, bool addressBlank, const std::vector<std::string>& foundFeeds) const {
  SyncMenu menu;
  const SyncRow* row = Selected();
  // Row commands show only when the list shown is the one whose button was clicked last. A
  // local-only row with a node offers delete instead of add.
  const bool ownerChecked = owner_ != SyncListKind::kNone && owner_ == shown_;
  const bool localOnly = row != nullptr && row->picture == kPictureLocalOnly && row->node != nullptr;
  menu.rowCommandsVisible = ownerChecked;
  menu.addVisible = ownerChecked && !localOnly;
  menu.deleteVisible = ownerChecked && localOnly;
  menu.addEnabled = row != nullptr && !row->feed.empty();
  menu.shortcutEnabled = menu.addEnabled;
  menu.openEnabled = row != nullptr && !row->site.empty();
  menu.resetVisible = services_.Ftp.IsFtpSyncConfigured() && owner_ == SyncListKind::kFtp;
  // The submenu shares the account entries; it shows whenever the service is on.
  menu.accountCommandsVisible = services_.Settings.BloglinesSync;
  menu.subscribeEnabled = !listMode && !addressBlank && !foundFeeds.empty();
  menu.bypassChecked = services_.Settings.BloglinesClone;
  return menu;
}

void SyncPanel::AddSelectedRow() {
  // The dialog reports a registration through ChannelRegistered.
  if (const std::optional<RowRegistration> registration = SelectedRegistration()) {
    services_.Host.RegisterRow(*registration);
  }
}

std::optional<RowRegistration> SyncPanel::SelectedRegistration() const {
  const SyncRow* row = Selected();
  if (row == nullptr || row->feed.empty()) return std::nullopt;
  RowRegistration registration;
  if (shown_ == SyncListKind::kAccount) {
    // Only account rows pictured as new or registered can be registered; their values are trimmed.
    // FTP rows pass unchanged, with htmlRss taken from the picture.
    if (row->picture != kPictureNew && row->picture != kPictureRegistered) return std::nullopt;
    registration.address = text::TrimJ(row->feed);
    registration.title = text::TrimJ(row->caption);
    registration.site = text::TrimJ(row->site);
    registration.other = text::TrimJ(row->other);
  } else {
    registration.address = row->feed;
    registration.htmlRss = row->picture == kPictureHtml;
    registration.other = row->other;
  }
  return registration;
}

void SyncPanel::ChannelRegistered(const std::string& rdfurl) {
  if (shown_ == SyncListKind::kFtp) {
    for (size_t index = 0; index < rows_.size(); ++index) {
      // The first FTP row whose feed matches ignoring ASCII case is pictured as new. The account
      // list is then re-marked; that call does nothing unless the account list is shown.
      if (text::EqualsAsciiNoCaseJ(rows_[index].feed, rdfurl)) {
        rows_[index].picture = kPictureNew;
        Publish(view_->SelectedRow());
        break;
      }
    }
  }
  RemarkAccountList();
}

void SyncPanel::DeleteSelectedRow() {
  const int index = view_->SelectedRow();
  const SyncRow* row = Selected();
  // StillInTree guards against a node deleted from the tree since the rows were built.
  if (row == nullptr || row->picture != kPictureLocalOnly || !StillInTree(row->node)) return;
  if (!services_.Dialogs.AskYesNo(text::J("チャンネルリストから削除してもよろしいですか？"),
                                  platform::MessageType::kConfirmation, platform::DefaultAnswer::kNo)) {
    return;
  }
  // The node is copied out before the erase, because `row` points into rows_.
  store::TTreeNodeExt* node = row->node;
  rows_.erase(rows_.begin() + index);
  services_.Host.DeleteChannel(node);
  // The tree's deletion may have marked the list again already; the row at the same
  // place, or the new last one, is the selection.
  const int last = static_cast<int>(rows_.size()) - 1;
  // Deleting index 4 of 5 rows leaves last = 3, so row 3 is selected.
  Publish(index <= last ? index : last);
}

void SyncPanel::OpenSelectedRow(bool newTab) {
  const SyncRow* row = Selected();
  if (row != nullptr && !row->site.empty()) services_.Host.OpenAddress(row->site, newTab);
}

void SyncPanel::ShortcutSelectedRow() {
  const SyncRow* row = Selected();
  if (row == nullptr || row->feed.empty()) return;
  if (!services_.Dialogs.AskYesNo(text::J("選択しているサイトのショートカットがデスクトップに作成されます。"),
                                  platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    return;
  }
  services_.Host.CreateDesktopShortcut(row->caption, row->site);
}

void SyncPanel::FtpListReset() {
  if (shown_ != SyncListKind::kFtp) return;
  // Only an FTP list on show is emptied, leaving no selection.
  rows_.clear();
  Publish(-1);
}

void SyncPanel::Mn_BloglinesCloneClick() {
  // The setting flips first, so the tree icons, the host's icons and the bypass picture on the
  // buttons all show the new value.
  services_.Settings.BloglinesClone = !services_.Settings.BloglinesClone;
  RefreshIcons(services_.Store.Tree(), services_.Store.Tree().RootNode());
  services_.Host.RefreshChannelIcons();
  view_->ShowButtons(Buttons());
}

void SyncPanel::Mn_BloglinesReadClick() {
  if (!services_.Settings.BloglinesSync) return;
  // The account marks are re-read only when the import reports success.
  if (services_.Host.ImportAccountList(store::BloglinesListAddress(services_.Settings))) RemarkAccountList();
}

void SyncPanel::Mn_BloglinesSetupClick() {
  services_.Host.OpenAddress(services_.Settings.BloglinesWebBase + std::string(store::kBloglinesManagePath), false);
}

std::string SyncPanel::SubscribeAddress(const std::string& feed) const {
  // The feed is converted from Shift_JIS to UTF-8, then URL-encoded after the subscribe path.
  return services_.Settings.BloglinesWebBase + std::string(store::kBloglinesSubscribePath) +
         text::UrlEncode(text::SjisToUtf8(feed));
}

void SyncPanel::Mn_BloglinesSubscribeClick(const std::vector<std::string>& foundFeeds) {
  // With no feed found, the subscribe page opens with an empty feed address.
  const std::string first = foundFeeds.empty() ? std::string() : foundFeeds.front();
  services_.Host.OpenAddress(SubscribeAddress(first), true);
}

std::string SyncPanel::AccountPageOf(const store::TTreeNodeExt* node) const {
  const settings::Settings& settings = services_.Settings;
  // An empty string for a null node, a node without data or a non-channel node.
  if (node == nullptr || node->Data() == nullptr || !store::IsChannelKind(node->Kind())) return {};
  return store::BloglinesDoubleClickAddress(settings, node->Data()->Site.rdfurl);
}

}  // namespace syncing
