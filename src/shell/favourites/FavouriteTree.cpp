// SPDX-License-Identifier: MIT
#include "shell/favourites/FavouriteTree.h"

#include <algorithm>

#include "platform/Ascii.h"
#include "platform/CodePage.h"
#include "platform/FileTree.h"
#include "platform/Files.h"
#include "text/Compare.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace shell {
namespace {

// Byte limit for menu captions. MenuCaption keeps this many bytes of a longer caption and adds
// "...", so a shown caption is at most 63 bytes.
constexpr long kMenuCaptionBytes = 60;

// A file or folder name as the program shows it.
std::string DisplayName(std::string_view name) {
  std::string out;
  // Characters with no code page 932 form become character references, which LoadFavOrder turns
  // back with CharRefs::kDecode. If the conversion fails, the raw UTF-8 name is shown instead.
  if (!platform::Utf8ToCp932(name, platform::Unmappable::kCharRef, out)) out = std::string(name);
  return out;
}

std::string WithoutExtension(const std::string& name) {
  // A dot at position 0 starts a name rather than an extension. For example, "a.b.url" gives
  // "a.b", while ".links" and "readme" stay whole.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool NameLess(const platform::FolderEntry& a, const platform::FolderEntry& b) {
  // Ties in CompareTextJ are broken by plain byte order of the raw names. This keeps the sort
  // strict, so names that CompareTextJ treats as equal still land in one fixed order.
  const int order = text::CompareTextJ(DisplayName(a.name), DisplayName(b.name));
  return order != 0 ? order < 0 : a.name < b.name;
}

// The entries of a folder that belong to the favourites, sorted by name.
std::vector<platform::FolderEntry> Listing(const std::string& folder) {
  std::vector<platform::FolderEntry> entries = platform::ListFolderEntries(folder);
  // Hidden names, empty names and ".ini" files are dropped before sorting, so neither the tree nor
  // the order file ever sees them.
  std::erase_if(entries, [](const platform::FolderEntry& e) { return LeftOutOfFavourites(e.name, e.folder); });
  std::sort(entries.begin(), entries.end(), NameLess);
  return entries;
}

// Writes one line per node in pre-order: one tab per level of depth, the kind letter, a tab, then
// the file name with its extension. For example, folder "News" holding "a.url" gives
// "F\tNews\r\n\tU\ta.url\r\n". A node with an empty path writes its caption instead.
void WriteOrderLines(const FavouriteNode& node, int depth, std::string& out) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const FavouriteNode& child = *node.Child(i);
    out.append(static_cast<size_t>(depth), '\t');
    out += KindLetter(child.Kind());
    out += '\t';
    out += child.Path().empty() ? child.Caption() : DisplayName(child.Name());
    out += "\r\n";
    if (child.IsFolder()) WriteOrderLines(child, depth + 1, out);
  }
}

void AddMenuEntries(const FavouriteNode& node, std::vector<FavouriteMenuEntry>& out) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const FavouriteNode& child = *node.Child(i);
    FavouriteMenuEntry entry;
    entry.caption = MenuCaption(child.Caption());
    entry.node = &child;
    if (child.IsFolder()) {
      AddMenuEntries(child, entry.children);
      // An empty folder gets one disabled entry with a null node, so its submenu is never empty
      // and the entry cannot be opened.
      if (entry.children.empty()) entry.children.push_back({text::J("(なし)"), nullptr, false, {}});
    }
    out.push_back(std::move(entry));
  }
}

}  // namespace

// The extension match ignores case, and the page extensions are tried in turn. Any other file, a
// ".lnk" for instance, counts as another shortcut.
FavouriteKind FileKind(std::string_view fileName) {
  if (platform::EndsWithAsciiNoCase(fileName, ".url")) return FavouriteKind::kInternetShortcut;
  for (std::string_view page : {".htm", ".html", ".mht"}) {
    if (platform::EndsWithAsciiNoCase(fileName, page)) return FavouriteKind::kWebPage;
  }
  return FavouriteKind::kOtherShortcut;
}

// Root and folder share 'F', so reading the letter back with KindOfLetter always gives kFolder.
// The root itself never appears as a line.
char KindLetter(FavouriteKind kind) {
  switch (kind) {
    case FavouriteKind::kFolder:
    case FavouriteKind::kRoot:
      return 'F';
    case FavouriteKind::kInternetShortcut:
      return 'U';
    case FavouriteKind::kWebPage:
      return 'H';
    case FavouriteKind::kOtherShortcut:
      return 'L';
  }
  // Reached only for a value outside the enumerators.
  return 'L';
}

std::optional<FavouriteKind> KindOfLetter(char letter) {
  switch (letter) {
    case 'F':
      return FavouriteKind::kFolder;
    case 'U':
      return FavouriteKind::kInternetShortcut;
    case 'H':
      return FavouriteKind::kWebPage;
    case 'L':
      return FavouriteKind::kOtherShortcut;
    default:
      return std::nullopt;
  }
}

// A folder ending in ".ini" is kept; only files with that extension are left out.
bool LeftOutOfFavourites(std::string_view name, bool folder) {
  return name.empty() || name.front() == '.' || (!folder && platform::EndsWithAsciiNoCase(name, ".ini"));
}

std::string FavouriteNode::Name() const {
  const size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Each descendant's path is rebuilt by swapping the old prefix for the new one. This relies on
// every child's path starting with its parent's old path. For example, old "/f/A", child
// "/f/A/b.url" and new "/f/C" give "/f/C/b.url".
void FavouriteNode::MovePath(const std::string& path) {
  const std::string old = path_;
  path_ = path;
  for (const auto& child : children_) child->MovePath(path + child->path_.substr(old.size()));
}

int FavouriteNode::IndexOf(const FavouriteNode* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

FavouriteNode* FavouriteNode::Add(std::unique_ptr<FavouriteNode> child, size_t index) {
  child->parent_ = this;
  FavouriteNode* added = child.get();
  // An index past the end is clamped, so the child is appended. The child's parent_ is set before
  // ownership moves into children_.
  children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), std::move(child));
  return added;
}

// The index must be valid. The returned node is detached (parent_ is null) and owned by the
// caller, and it is destroyed if the caller drops it.
std::unique_ptr<FavouriteNode> FavouriteNode::Take(size_t index) {
  std::unique_ptr<FavouriteNode> child = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<long>(index));
  child->parent_ = nullptr;
  return child;
}

bool FavouriteNode::Contains(const FavouriteNode* other) const {
  // Walks up from `other` through parent_ links, so `other == this` also counts as contained.
  for (const FavouriteNode* node = other; node != nullptr; node = node->parent_) {
    if (node == this) return true;
  }
  return false;
}

std::unique_ptr<FavouriteNode> MakeFavouriteNode(const std::string& folder, const std::string& name, bool isFolder) {
  const std::string path = platform::WithSlash(folder) + name;
  if (isFolder) return std::make_unique<FavouriteNode>(FavouriteKind::kFolder, DisplayName(name), path);
  // A file's kind comes from its extension, while its caption drops the extension and its path
  // keeps the full name.
  return std::make_unique<FavouriteNode>(FileKind(name), DisplayName(WithoutExtension(name)), path);
}

void BuildFromFolder(FavouriteNode& node) {
  node.Clear();
  const std::vector<platform::FolderEntry> entries = Listing(node.Path());
  // Makes two passes over one sorted listing: folders first, then files. Each pass keeps Listing's
  // name order, and every sub-folder is filled recursively.
  for (const bool folders : {true, false}) {
    for (const platform::FolderEntry& entry : entries) {
      if (entry.folder != folders) continue;
      FavouriteNode* child = node.Append(MakeFavouriteNode(node.Path(), entry.name, entry.folder));
      if (entry.folder) BuildFromFolder(*child);
    }
  }
}

void SyncFavFolder(FavouriteNode& node) {
  const std::vector<platform::FolderEntry> entries = Listing(node.Path());
  std::vector<bool> marked(entries.size(), false);
  // Walks backwards so that Take(i) shifts only children already visited. A child is kept when an
  // entry of the same name and folder-ness exists and is not yet marked. A second child matching
  // the same entry is removed as a duplicate.
  for (size_t i = node.ChildCount(); i-- > 0;) {
    FavouriteNode& child = *node.Child(i);
    const std::string name = child.Name();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const platform::FolderEntry& entry) {
      return entry.name == name && entry.folder == child.IsFolder();
    });
    if (found == entries.end() || marked[static_cast<size_t>(found - entries.begin())]) {
      node.Take(i);
      continue;
    }
    marked[static_cast<size_t>(found - entries.begin())] = true;
    if (child.IsFolder()) SyncFavFolder(child);
  }
  // Entries no child claimed are appended in Listing's order, with folders and files mixed rather
  // than folders first, and new folders are filled completely.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (marked[i]) continue;
    FavouriteNode* child = node.Append(MakeFavouriteNode(node.Path(), entries[i].name, entries[i].folder));
    if (entries[i].folder) BuildFromFolder(*child);
  }
}

void LoadFavOrder(FavouriteNode& root, const std::string& orderFile) {
  root.Clear();
  const std::optional<std::string> contents = platform::ReadWholeFile(orderFile);
  // lastAtDepth[d] is the parent for a line at depth d, meaning the last node added at depth d-1.
  // A line more than one level deeper than the one before it fails the size check and is skipped.
  std::vector<FavouriteNode*> lastAtDepth = {&root};
  size_t start = 0;
  while (contents && start < contents->size()) {
    size_t end = contents->find('\n', start);
    if (end == std::string::npos) end = contents->size();
    std::string line = contents->substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t depth = line.find_first_not_of("\t ");
    // A missing or unreadable file leaves `contents` empty and skips the loop, so the sync that
    // follows builds the whole tree in Listing order.
    if (depth == std::string::npos || depth >= lastAtDepth.size()) continue;
    const size_t tab = line.find('\t', depth);
    // The kind letter must be one character directly followed by a tab.
    if (tab != depth + 1) continue;
    const std::optional<FavouriteKind> kind = KindOfLetter(line[depth]);
    const std::string name = platform::Cp932ToUtf8(line.substr(tab + 1), platform::CharRefs::kDecode);
    FavouriteNode* parent = lastAtDepth[depth];
    // Rejects names that could leave the folder, and lines that would hang an entry under a file.
    // Whether the named entry exists is checked only by the SyncFavFolder call at the end.
    if (!kind || name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
        !parent->IsFolder()) {
      continue;
    }
    const bool folder = *kind == FavouriteKind::kFolder;
    std::unique_ptr<FavouriteNode> node = MakeFavouriteNode(parent->Path(), name, folder);
    FavouriteNode* added = parent->Append(std::move(node));
    // Drops deeper levels and makes the new node the parent for the next depth. For example,
    // "F\tA" gives {root, A}, "\tU\tx.url" then goes under A, and a following "U\ty.url" resets
    // the list to {root, y}.
    lastAtDepth.resize(depth + 1);
    lastAtDepth.push_back(added);
  }
  SyncFavFolder(root);
}

bool SaveFavOrder(const FavouriteNode& root, const std::string& orderFile) {
  // An empty tree writes nothing and reports success, so an existing order file is left untouched.
  if (root.ChildCount() == 0) return true;
  std::string out;
  WriteOrderLines(root, 0, out);
  return platform::WriteFileDurably(orderFile, out);
}

std::string MenuCaption(const std::string& caption) {
  if (caption.size() <= static_cast<size_t>(kMenuCaptionBytes)) return caption;
  return text::LeftBytes(caption, kMenuCaptionBytes) + "...";
}

std::vector<FavouriteMenuEntry> MenuFromTree(const FavouriteNode& root) {
  std::vector<FavouriteMenuEntry> entries;
  AddMenuEntries(root, entries);
  return entries;
}

}  // namespace shell
