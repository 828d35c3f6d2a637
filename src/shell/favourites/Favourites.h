// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "present/OpenPage.h"
#include "shell/favourites/FavouriteTree.h"

namespace platform {
struct Bookmark;
}

namespace shell {

// What the favourites ask of the window: the tree in the side pane and the folder
// watcher.
class FavouritesView {
 public:
  virtual ~FavouritesView() = default;
  // The tree was built anew: every node the view knew is gone.
  virtual void TreeRebuilt() = 0;
  // Nodes were added, removed, moved or renamed under `parent`.
  virtual void ChildrenChanged(FavouriteNode* parent) = 0;
  virtual void SelectNode(FavouriteNode* node) = 0;
  // Starts editing the node's caption in place (a rename follows).
  virtual void StartCaptionEdit(FavouriteNode* node) = 0;
  // The folders to watch for changes (the favourites folder and every sub-folder); none
  // switches the watcher off.
  virtual void WatchFolders(const std::vector<std::string>& folders) = 0;
};

// Where a dragged favourite lands, by the numbers the tree uses.
enum class FavouriteDrop { kBefore = 1, kAfter = 2, kInto = 3 };

// Everything the favourites work with. The application owns each of them.
struct FavouritesServices {
  std::string dataFolder;  // favorites/ and plover.fav live here
  platform::Dialogs& dialogs;
  present::OpenPage& opener;
  FavouritesView& view;
  // The address an Internet shortcut file points to.
  std::function<std::optional<std::string>(const std::string& path)> readShortcut;
  // Hands a file or folder to the desktop to open.
  std::function<void(const std::string& path)> openWithDesktop;
};

// The favourites panel and menu: the tree of the favourites folder with the order the
// user gave it, and the commands that change the folder (add, rename, delete, move, new
// folder, dropped files, the reset of the order). Every change is made to the files
// themselves; the tree follows. Main thread only.
class Favourites {
 public:
  static constexpr const char* kFolderName = "favorites";
  static constexpr const char* kOrderFileName = "plover.fav";
  static constexpr int kMaxNewFolderNumber = 99;

  explicit Favourites(FavouritesServices services);
  Favourites(const Favourites&) = delete;
  Favourites& operator=(const Favourites&) = delete;

  FavouriteNode& Root() { return root_; }
  const std::string& Folder() const { return root_.Path(); }
  std::string OrderFile() const { return dataFolder_ + kOrderFileName; }

  // Brings the tree up to date: built again from the folder and the order file when the
  // folder changed (or at the first use), and the order file written first when the user
  // had changed the order.
  void Refresh();
  // The folder watcher saw a change: the tree is built again.
  void FolderChanged();
  // The window closes: a changed order is written.
  void Closing();
  // The menu "お気に入り(&A)" below its fixed part.
  std::vector<FavouriteMenuEntry> Menu();

  // Opens an entry: an Internet shortcut's address and a web page in the active view,
  // another file through the desktop. Folders open nothing.
  bool Open(const FavouriteNode* node);
  // The address an entry stands for (an Internet shortcut's, a web page's file), or
  // nothing.
  std::optional<std::string> Address(const FavouriteNode* node) const;

  // Renames the entry's file or folder after a caption edit; false (the caption stays
  // the old one) when it could not be renamed.
  bool Rename(FavouriteNode* node, const std::string& caption);
  // Moves the entry into the trash after asking; true when it is gone.
  bool Delete(FavouriteNode* node);
  // A drag of `dragged` onto `target` inside the tree.
  bool Move(FavouriteNode* dragged, FavouriteNode* target, FavouriteDrop drop);
  // "フォルダの追加(&T)": a new folder beside or in the selected entry, selected and in
  // caption edit. Nothing (a beep) when no name is free or it cannot be made.
  FavouriteNode* NewFolder(FavouriteNode* selected);
  // Files dropped from outside onto `target`: Internet shortcuts, links and web archives
  // are copied into the target's folder.
  void DropFiles(const std::vector<std::string>& files, FavouriteNode* target, bool shiftHeld);
  // "お気に入りの並べ替えのリセット(&F)...": back to the folder's sorted order after a
  // question. Only while there is an order to reset.
  bool CanResetOrder() const;
  void ResetOrder();
  // Adds a page as an Internet shortcut named `name` into `folder` (the root when null).
  // `address` empty: no view had a page to take.
  FavouriteNode* AddPage(const std::string& address, const std::string& name, FavouriteNode* folder);
  // Copies a browser's bookmarks into a new folder `name` of the favourites as folders of
  // Internet shortcuts; the number of shortcuts written.
  int ImportBookmarks(const platform::Bookmark& bookmarks, const std::string& name);

  bool Rebuilding() const { return rebuild_; }
  bool OrderChanged() const { return orderChanged_; }

 private:
  FavouriteNode* FolderFor(FavouriteNode* node);
  void Changed(FavouriteNode* parent);
  void Watch();

  std::string dataFolder_;
  platform::Dialogs& dialogs_;
  present::OpenPage& opener_;
  FavouritesView& view_;
  std::function<std::optional<std::string>(const std::string&)> readShortcut_;
  std::function<void(const std::string&)> openWithDesktop_;
  FavouriteNode root_;
  bool rebuild_ = true;        // FavRebuild
  bool menuStale_ = false;     // FavMenuStale
  bool orderChanged_ = false;  // FavOrderChanged
};

}  // namespace shell
