// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/feeds/DocumentSource.h"
#include "formats/xml/XmlContext.h"
#include "platform/Dialogs.h"
#include "settings/Settings.h"
#include "store/ChannelStore.h"
#include "sync/FtpSync.h"
#include "sync/SyncRow.h"

namespace syncing {

// Which list the panel shows: the one of the pressed button.
enum class SyncListKind { kNone, kFtp, kAccount };

// The two panel buttons and what goes with them.
struct SyncButtons {
  bool ftpVisible = false;      // SB_Sync: FTP synchronisation is configured
  bool accountVisible = false;  // SB_Bloglines, the "&Bloglines" submenu: the account service is on
  bool ftpChecked = false;
  bool accountChecked = false;
  bool listVisible = false;
  bool bypassPicture = false;  // the account button shows that its channels bypass the service

  bool operator==(const SyncButtons&) const = default;
};

// The entries of the panel's context menu and of the "&Bloglines" submenu.
struct SyncMenu {
  bool rowCommandsVisible = false;  // add, open, open in another tab, shortcut, reload
  bool addVisible = false;
  bool deleteVisible = false;
  bool addEnabled = false;
  bool shortcutEnabled = false;
  bool openEnabled = false;
  bool resetVisible = false;            // "&FTPSync更新管理データのリセット"
  bool accountCommandsVisible = false;  // &Subscribe, 管理画面, the bypass switch, the import
  bool subscribeEnabled = false;
  bool bypassChecked = false;

  bool operator==(const SyncMenu&) const = default;
};

// A registration a row prepares for the registration dialog.
struct RowRegistration {
  std::string address;
  bool htmlRss = false;
  std::string title;  // an account row's: the subscription's name, its site and own feed
  std::string site;
  std::string other;  // the pattern of an HTML page, or an account row's own feed address
};

// What the panel shows: the rows, the buttons, the selection and the focus.
class SyncPanelView {
 public:
  virtual ~SyncPanelView() = default;
  // All rows anew; `column2Title` heads the second column.
  virtual void ShowRows(const std::vector<SyncRow>& rows, const std::string& column2Title) = 0;
  virtual void SelectRow(int row) = 0;  // -1: none
  virtual int SelectedRow() const = 0;
  virtual void ShowButtons(const SyncButtons& buttons) = 0;
  virtual void FocusList() = 0;
  virtual void FocusMainView() = 0;
  virtual void SetBusy(bool busy) = 0;
};

// What the panel's commands need of the rest of the program.
class SyncPanelHost {
 public:
  virtual ~SyncPanelHost() = default;
  // The registration dialog with the row's preset; true when a channel was registered.
  virtual bool RegisterRow(const RowRegistration& registration) = 0;
  // The registration dialog for the account's whole subscription list.
  virtual bool ImportAccountList(const std::string& listAddress) = 0;
  virtual void OpenAddress(const std::string& address, bool newTab) = 0;
  // An Internet shortcut on the desktop; false when it could not be made.
  virtual bool CreateDesktopShortcut(const std::string& name, const std::string& address) = 0;
  // Deletes a channel as the tree's deletion does (counts, duplicates, search count).
  virtual void DeleteChannel(store::TTreeNodeExt* node) = 0;
  // Gives every channel of the tree its icon again (the service's icons changed).
  virtual void RefreshChannelIcons() = 0;
};

// The panel beside the channel tree (ListView_Sync) with its two buttons: SB_Sync shows
// the shared list's feeds that this computer does not read yet, SB_Bloglines the account
// service's subscriptions beside the tree's channels read through the service. Rows are
// registered, opened, made into desktop shortcuts or, for a channel the account no longer
// lists, deleted. Main thread only.
class SyncPanel {
 public:
  struct Services {
    settings::Settings& Settings;  // the bypass switch writes BloglinesClone
    store::ChannelStore& Store;
    platform::Dialogs& Dialogs;
    formats::DocumentSource& Web;
    formats::XmlContext& Xml;
    FtpSync& Ftp;
    SyncPanelHost& Host;
  };

  // Without a view the panel keeps its rows and shows nothing until SetView.
  explicit SyncPanel(Services services) : services_(services), view_(&noView_) {}
  SyncPanel(Services services, SyncPanelView& view) : services_(services), view_(&view) {}
  void SetView(SyncPanelView* view) { view_ = view != nullptr ? view : &noView_; }

  // The buttons (SB_SyncClick, SB_BloglinesClick): pressing shows that list, releasing
  // hides it. The two buttons exclude each other.
  void SB_SyncClick(bool checked);
  void SB_BloglinesClick(bool checked);
  // The account list after the tree changed (a registration, a deletion): marked again
  // without fetching, when it is shown.
  void RemarkAccountList();
  // "再読込(&L)".
  void Mn_RefreshClick();
  // The property panel opened: the list goes.
  void HideList();
  // UpdateSyncButtons: the form was shown or the settings changed.
  void UpdateSyncButtons();

  // The row commands on the selected row. Enter and a double click register.
  void AddSelectedRow();
  // What registering the selected row hands the dialog; none when the row cannot be
  // registered (no row, no feed address, a channel the tree holds already).
  std::optional<RowRegistration> SelectedRegistration() const;
  void DeleteSelectedRow();  // also the Delete key
  void OpenSelectedRow(bool newTab);
  void ShortcutSelectedRow();
  void Mn_FTPSyncClick() { services_.Ftp.ResetSyncList(); }

  // A channel of this feed address was registered (from the panel or elsewhere): the
  // first row of that feed gets the registered mark, and the account list is marked
  // again.
  void ChannelRegistered(const std::string& rdfurl);
  // The shared list was emptied: so are its rows.
  void FtpListReset();

  // The "&Bloglines" submenu and the account commands.
  void Mn_BloglinesCloneClick();  // "Bloglinesを経由せずに更新(&C)"
  void Mn_BloglinesReadClick();   // "チャンネルリストを取り込む(&A)..."
  void Mn_BloglinesSetupClick();  // "管理画面(&M)"
  // "&Subscribe": the service's page for the first feed the page shows.
  void Mn_BloglinesSubscribeClick(const std::vector<std::string>& foundFeeds);
  // The address the subscribe command opens for a feed address.
  std::string SubscribeAddress(const std::string& feed) const;

  // The context menu's and the submenu's entries as they are now. `listMode`: the window
  // shows the list only; `addressBlank`: the browser's address box is empty.
  SyncMenu Menu(bool listMode, bool addressBlank, const std::vector<std::string>& foundFeeds) const;
  SyncButtons Buttons() const;

  // The double click on a channel of the tree: the service's page of a channel read
  // through it while BloglinesDbl is on and its channels do not bypass the service;
  // empty when the channel's own site is to be opened.
  std::string AccountPageOf(const store::TTreeNodeExt* node) const;

  SyncListKind Shown() const { return shown_; }
  const std::vector<SyncRow>& Rows() const { return rows_; }

 private:
  void Show(SyncListKind kind);
  void ShowFtpList();
  void ShowAccountList();
  void Publish(int selected);
  const SyncRow* Selected() const;
  bool StillInTree(const store::TTreeNodeExt* node) const;

  // What a panel without a window shows: nothing.
  class NoView : public SyncPanelView {
   public:
    void ShowRows(const std::vector<SyncRow>&, const std::string&) override {}
    void SelectRow(int row) override { selected_ = row; }
    int SelectedRow() const override { return selected_; }
    void ShowButtons(const SyncButtons&) override {}
    void FocusList() override {}
    void FocusMainView() override {}
    void SetBusy(bool) override {}

   private:
    int selected_ = -1;
  };

  Services services_;
  NoView noView_;
  SyncPanelView* view_;
  SyncListKind shown_ = SyncListKind::kNone;
  std::vector<SyncRow> rows_;
  SyncListKind owner_ = SyncListKind::kNone;  // the button pressed last owns the menu
};

}  // namespace syncing
