// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The favourites as a tree of the favourites folder: every bookmark is a file (an Internet
// shortcut, a saved web page or another link) and every sub-folder a group. The order the
// user gave the entries is kept in the order file plover.fav; what the folder holds
// decides which entries there are.
namespace shell {

// The kinds of entries, by the picture numbers the tree stores.
enum class FavouriteKind : int {
  kRoot = 4,
  kFolder = 5,
  kInternetShortcut = 6,  // .url
  kOtherShortcut = 10,    // any other file
  kWebPage = 18,          // .htm, .html, .mht
};

// The kind of a file by its extension (any letter case).
FavouriteKind FileKind(std::string_view fileName);
// The letter of a kind in the order file ("F", "U", "L", "H"), and back.
char KindLetter(FavouriteKind kind);
std::optional<FavouriteKind> KindOfLetter(char letter);
// Whether a folder entry stays out of the favourites: names beginning with "." and
// ".ini" files.
bool LeftOutOfFavourites(std::string_view name, bool folder);

// One entry of the tree. The caption is code page 932 (the folder's name, or the file's
// name without its extension); the path is native.
class FavouriteNode {
 public:
  FavouriteNode(FavouriteKind kind, std::string caption, std::string path)
      : kind_(kind), caption_(std::move(caption)), path_(std::move(path)) {}
  FavouriteNode(const FavouriteNode&) = delete;
  FavouriteNode& operator=(const FavouriteNode&) = delete;

  FavouriteKind Kind() const { return kind_; }
  bool IsFolder() const { return kind_ == FavouriteKind::kRoot || kind_ == FavouriteKind::kFolder; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  const std::string& Path() const { return path_; }
  // The last component of the path (the file's name with its extension).
  std::string Name() const;
  // A new path for this node and every node below it.
  void MovePath(const std::string& path);

  FavouriteNode* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  FavouriteNode* Child(size_t index) const { return children_[index].get(); }
  int IndexOf(const FavouriteNode* child) const;
  FavouriteNode* Add(std::unique_ptr<FavouriteNode> child, size_t index);
  FavouriteNode* Append(std::unique_ptr<FavouriteNode> child) { return Add(std::move(child), children_.size()); }
  std::unique_ptr<FavouriteNode> Take(size_t index);
  void Clear() { children_.clear(); }
  // Whether `other` is this node or lies below it.
  bool Contains(const FavouriteNode* other) const;

 private:
  FavouriteKind kind_;
  std::string caption_;
  std::string path_;
  FavouriteNode* parent_ = nullptr;
  std::vector<std::unique_ptr<FavouriteNode>> children_;
};

// A node for a file or folder found at `path` (native) with the name `name`.
std::unique_ptr<FavouriteNode> MakeFavouriteNode(const std::string& folder, const std::string& name, bool isFolder);

// Fills `node` from its folder with no order: every folder's sub-folders first, then its
// files, each sorted by name without regard to case.
void BuildFromFolder(FavouriteNode& node);
// Brings `node`'s children in step with its folder: entries gone from the folder go,
// entries still there keep their places (folders are synchronised in turn), and new
// entries follow at the end, sorted by name.
void SyncFavFolder(FavouriteNode& node);
// Reads the order file into the root's children and then synchronises them with the
// folder. Lines that make no sense are skipped.
void LoadFavOrder(FavouriteNode& root, const std::string& orderFile);
// Writes the order file from the tree (Shift_JIS, CR LF); nothing when the root has no
// children. False when it could not be written.
bool SaveFavOrder(const FavouriteNode& root, const std::string& orderFile);

// One entry of the favourites menu.
struct FavouriteMenuEntry {
  std::string caption;  // code page 932, at most 60 bytes and "..."
  const FavouriteNode* node = nullptr;
  bool enabled = true;  // false for the "(なし)" of an empty folder
  std::vector<FavouriteMenuEntry> children;
};

// A caption as the menu shows it: longer than 60 bytes, its first 60 bytes (never half a
// character) and "...".
std::string MenuCaption(const std::string& caption);
// The menu of the tree's entries in tree order; folders are submenus.
std::vector<FavouriteMenuEntry> MenuFromTree(const FavouriteNode& root);

}  // namespace shell
