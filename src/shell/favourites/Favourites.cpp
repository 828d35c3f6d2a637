// SPDX-License-Identifier: MIT
#include "shell/favourites/Favourites.h"

#include "platform/Ascii.h"
#include "platform/BrowserBookmarks.h"
#include "platform/CodePage.h"
#include "platform/FileTree.h"
#include "platform/Files.h"
#include "text/Literal.h"

namespace shell {
namespace {

// Longest file name the favourites make, in bytes; file systems take 255.
constexpr size_t kMaxFileNameBytes = 120;

// Turns a code page 932 caption into a UTF-8 file name, decoding character references back into
// characters.
std::string Utf8Name(const std::string& caption) {
  return platform::Cp932ToUtf8(caption, platform::CharRefs::kDecode);
}

// Returns the extension with its dot. A leading dot is part of the name, so ".x" gives an empty
// extension.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// A name the file system takes for a title: no slashes or control characters, no leading
// dot (that would hide it), not too long, never half a character.
std::string SafeFileName(const std::string& title) {
  std::string name;
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes, DEL and '/' become '_'. Bytes of 0x80 and above pass through, so UTF-8
    // characters survive. For example, "  .My/Page " becomes "My_Page" once the trims below run.
    name += byte < 0x20 || byte == 0x7F || c == '/' ? '_' : c;
  }
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() > kMaxFileNameBytes) {
    size_t cut = kMaxFileNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

// The first free name of `base` + `extension` in the folder: "base", "base (2)", ….
std::optional<std::string> FreeName(const std::string& folder, const std::string& base, const std::string& extension,
                                    int limit = 999) {
  // With base "News" and ".url", this tries "News.url", "News (2).url" and so on up to `limit`,
  // and gives nothing when all are taken.
  for (int n = 1; n <= limit; ++n) {
    const std::string name = n == 1 ? base + extension : base + " (" + std::to_string(n) + ")" + extension;
    if (!platform::NameExists(platform::WithSlash(folder) + name)) return name;
  }
  return std::nullopt;
}

bool WebAddress(const std::string& address) {
  return platform::StartsWithAsciiNoCase(address, "http://") || platform::StartsWithAsciiNoCase(address, "https://") ||
         platform::StartsWithAsciiNoCase(address, "ftp://");
}

// The shortcut is two CR LF lines. This is why callers reject addresses containing CR or LF, which
// would add lines to the file.
bool WriteShortcut(const std::string& path, const std::string& address) {
  return platform::WriteFileDurably(path, "[InternetShortcut]\r\nURL=" + address + "\r\n");
}

// Pre-order list of the node's own path and every folder below it, which is the set the view
// watches.
void CollectFolders(const FavouriteNode& node, std::vector<std::string>& out) {
  out.push_back(node.Path());
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (node.Child(i)->IsFolder()) CollectFolders(*node.Child(i), out);
  }
}

int ImportInto(const platform::Bookmark& folder, const std::string& path, int depth) {
  int written = 0;
  for (const platform::Bookmark& entry : folder.children) {
    if (entry.folder) {
      // A folder whose title cleans to nothing gets "folder". If a folder cannot be named or
      // created, its whole subtree is skipped.
      const std::string base = SafeFileName(entry.title).empty() ? "folder" : SafeFileName(entry.title);
      const std::optional<std::string> name = FreeName(path, base, "");
      if (!name || !platform::CreateNewFolder(path + "/" + *name)) continue;
      // Below depth 32 a folder is still created but left empty. The return value counts only
      // shortcut files, never folders.
      if (depth < 32) written += ImportInto(entry, path + "/" + *name, depth + 1);
      continue;
    }
    if (!WebAddress(entry.url) || entry.url.find_first_of("\r\n") != std::string::npos) continue;
    std::string base = SafeFileName(entry.title);
    // A link with an unusable title is named after its cleaned address.
    if (base.empty()) base = SafeFileName(entry.url);
    const std::optional<std::string> name = FreeName(path, base, ".url");
    if (name && WriteShortcut(path + "/" + *name, entry.url)) ++written;
  }
  return written;
}

}  // namespace

// dataFolder_ is declared before root_, so it is already set when root_'s path is built from it.
Favourites::Favourites(FavouritesServices services)
    : dataFolder_(platform::WithSlash(services.dataFolder)),
      dialogs_(services.dialogs),
      opener_(services.opener),
      view_(services.view),
      readShortcut_(std::move(services.readShortcut)),
      openWithDesktop_(std::move(services.openWithDesktop)),
      root_(FavouriteKind::kRoot, text::J("お気に入り"), dataFolder_ + kFolderName) {}

// rebuild_ starts true, so the first call builds the tree. Every tree rebuild also replaces the
// watched folder list.
void Favourites::Refresh() {
  if (rebuild_) {
    platform::CreateFolders(root_.Path());
    // The user's pending order is written before the file is read back, so the rebuild keeps it
    // rather than the older saved order.
    if (orderChanged_) {
      SaveFavOrder(root_, OrderFile());
      orderChanged_ = false;
    }
    // Without an order file the tree is the folder's sorted layout; with one, the file's order is
    // followed and then synchronised.
    if (platform::FileExists(OrderFile())) {
      LoadFavOrder(root_, OrderFile());
    } else {
      BuildFromFolder(root_);
    }
    // The view hears of the rebuild before anything else, because every node pointer it held is
    // gone.
    view_.TreeRebuilt();
    Watch();
  }
  rebuild_ = false;
  menuStale_ = false;
}

// Runs the rebuild immediately rather than at the next Refresh.
void Favourites::FolderChanged() {
  rebuild_ = true;
  Refresh();
}

void Favourites::Closing() {
  if (!orderChanged_) return;
  SaveFavOrder(root_, OrderFile());
  orderChanged_ = false;
}

std::vector<FavouriteMenuEntry> Favourites::Menu() {
  Refresh();
  return MenuFromTree(root_);
}

void Favourites::Watch() {
  std::vector<std::string> folders;
  CollectFolders(root_, folders);
  view_.WatchFolders(folders);
}

// The order is marked for saving only while an order file exists. Without one, the next rebuild
// returns to the folder's sorted order.
void Favourites::Changed(FavouriteNode* parent) {
  menuStale_ = true;
  if (platform::FileExists(OrderFile())) orderChanged_ = true;
  view_.ChildrenChanged(parent);
  Watch();
}

std::optional<std::string> Favourites::Address(const FavouriteNode* node) const {
  if (node == nullptr) return std::nullopt;
  switch (node->Kind()) {
    case FavouriteKind::kInternetShortcut:
      return readShortcut_ ? readShortcut_(node->Path()) : std::nullopt;
    case FavouriteKind::kWebPage:
      return "file://" + node->Path();
    default:
      return std::nullopt;
  }
}

// Another shortcut counts as opened even when no desktop opener was given. Other entries succeed
// only when they have an address and the opener takes it.
bool Favourites::Open(const FavouriteNode* node) {
  if (node == nullptr || node->IsFolder()) return false;
  if (node->Kind() == FavouriteKind::kOtherShortcut) {
    if (openWithDesktop_) openWithDesktop_(node->Path());
    return true;
  }
  const std::optional<std::string> address = Address(node);
  return address && opener_.Open(*address);
}

// A null node means the root, and a file means the folder holding it. New entries therefore go
// beside a selected file.
FavouriteNode* Favourites::FolderFor(FavouriteNode* node) {
  if (node == nullptr) return &root_;
  return node->IsFolder() ? node : node->Parent();
}

bool Favourites::Rename(FavouriteNode* node, const std::string& caption) {
  if (node == nullptr || node == &root_ || node->Parent() == nullptr) return false;
  if (caption == node->Caption()) return true;
  // The caption is converted to UTF-8, and a file keeps its current extension. For example,
  // caption "Daily" on "News.url" gives "Daily.url".
  const std::string name = Utf8Name(caption) + (node->IsFolder() ? std::string() : Extension(node->Name()));
  if (caption.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
      LeftOutOfFavourites(name, node->IsFolder())) {
    return false;
  }
  const std::string path = platform::WithSlash(node->Parent()->Path()) + name;
  // The file system is changed first, and the node follows only on success, so the tree and the
  // disk stay in step.
  if (!platform::RenameNew(node->Path(), path)) return false;
  node->MovePath(path);
  node->SetCaption(caption);
  Changed(node->Parent());
  return true;
}

bool Favourites::Delete(FavouriteNode* node) {
  if (node == nullptr || node == &root_ || node->Parent() == nullptr) return false;
  const std::string question = text::J("「") + node->Caption() + text::J("」をごみ箱に移動しますか？");
  if (!dialogs_.AskYesNo(question, platform::MessageType::kConfirmation, platform::DefaultAnswer::kNo)) return false;
  // The trash call's own result is not used. Success means the path no longer exists afterwards.
  platform::MoveToTrash(node->Path());
  if (platform::NameExists(node->Path())) return false;
  FavouriteNode* parent = node->Parent();
  // The node belongs to this parent, so IndexOf is not -1. Take destroys the node here, so `node`
  // must not be used after this point.
  parent->Take(static_cast<size_t>(parent->IndexOf(node)));
  Changed(parent);
  return true;
}

bool Favourites::Move(FavouriteNode* dragged, FavouriteNode* target, FavouriteDrop drop) {
  // Refuses dropping a node onto itself or into its own subtree, which would detach a branch from
  // the root.
  if (dragged == nullptr || target == nullptr || dragged == &root_ || dragged->Parent() == nullptr ||
      dragged->Contains(target)) {
    return false;
  }
  FavouriteNode* destination = nullptr;
  if (drop == FavouriteDrop::kInto) {
    destination = FolderFor(target);
  } else {
    // Before and after need a sibling, and the root has none.
    if (target == &root_) return false;
    destination = target->Parent();
  }
  // The file is moved on disk only when the parent changes. A reorder within one folder changes
  // only the order.
  if (destination != dragged->Parent()) {
    const std::string path = platform::WithSlash(destination->Path()) + dragged->Name();
    if (!platform::RenameNew(dragged->Path(), path)) return false;
    dragged->MovePath(path);
  }
  FavouriteNode* oldParent = dragged->Parent();
  std::unique_ptr<FavouriteNode> node = oldParent->Take(static_cast<size_t>(oldParent->IndexOf(dragged)));
  if (drop == FavouriteDrop::kInto) {
    destination->Add(std::move(node), 0);
  } else {
    // The target's index is read after the dragged node is taken out. For example, with children
    // [a,b,c] and a dropped after c, removing a gives [b,c], at is 1, and a is inserted at 2,
    // giving [b,c,a].
    const int at = destination->IndexOf(target);
    destination->Add(std::move(node), static_cast<size_t>(drop == FavouriteDrop::kBefore ? at : at + 1));
  }
  menuStale_ = true;
  // The new order is kept at once, as every other change of the user's data is: a crash
  // or a killed program does not lose it. A failed write is tried again at the end.
  orderChanged_ = !SaveFavOrder(root_, OrderFile());
  view_.ChildrenChanged(oldParent);
  if (destination != oldParent) view_.ChildrenChanged(destination);
  Watch();
  return true;
}

FavouriteNode* Favourites::NewFolder(FavouriteNode* selected) {
  Refresh();
  FavouriteNode* folder = FolderFor(selected);
  const std::optional<std::string> name =
      FreeName(folder->Path(), Utf8Name(text::J("新しいフォルダ")), "", kMaxNewFolderNumber);
  if (!name || !platform::CreateNewFolder(platform::WithSlash(folder->Path()) + *name)) {
    dialogs_.Beep();
    return nullptr;
  }
  // The new folder goes first in its parent and is selected with its caption open for editing, so
  // the user can name it at once.
  FavouriteNode* node = folder->Add(MakeFavouriteNode(folder->Path(), *name, true), 0);
  Changed(folder);
  view_.SelectNode(node);
  view_.StartCaptionEdit(node);
  return node;
}

void Favourites::DropFiles(const std::vector<std::string>& files, FavouriteNode* target, bool shiftHeld) {
  Refresh();
  if (target == nullptr) target = &root_;
  FavouriteNode* folder = FolderFor(target);
  bool added = false;
  for (const std::string& file : files) {
    // Files with other extensions are ignored. A name already present in the folder is skipped
    // rather than overwritten.
    if (!platform::EndsWithAsciiNoCase(file, ".url") && !platform::EndsWithAsciiNoCase(file, ".lnk") &&
        !platform::EndsWithAsciiNoCase(file, ".mht")) {
      continue;
    }
    const size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string copy = platform::WithSlash(folder->Path()) + name;
    if (LeftOutOfFavourites(name, false) || platform::NameExists(copy) || !platform::CopyFileDurably(file, copy)) {
      continue;
    }
    std::unique_ptr<FavouriteNode> node = MakeFavouriteNode(folder->Path(), name, false);
    // With a folder target the copy goes first in that folder. With a file target it goes just
    // before that file, clamped to 0 if the file cannot be found.
    if (target->IsFolder() && !shiftHeld) {
      folder->Add(std::move(node), 0);
    } else {
      const int at = target->IsFolder() ? 0 : folder->IndexOf(target);
      folder->Add(std::move(node), static_cast<size_t>(std::max(at, 0)));
    }
    added = true;
  }
  // The view is notified once after all copies, and only when at least one file was copied.
  if (added) Changed(folder);
}

bool Favourites::CanResetOrder() const {
  // A pending order counts even before any order file exists.
  return orderChanged_ || platform::FileExists(OrderFile());
}

void Favourites::ResetOrder() {
  if (!CanResetOrder()) return;
  if (!dialogs_.AskYesCancel(text::J("お気に入りの並べ替えを文字コード順に戻しますか？"),
                             platform::MessageType::kConfirmation, platform::DefaultAnswer::kYes)) {
    return;
  }
  // Clearing orderChanged_ stops the rebuild below from writing the order back before the file is
  // removed. BuildFromFolder then sorts the tree afresh.
  menuStale_ = false;
  orderChanged_ = false;
  platform::RemoveIfPresent(OrderFile());
  rebuild_ = true;
  Refresh();
}

FavouriteNode* Favourites::AddPage(const std::string& address, const std::string& name, FavouriteNode* folder) {
  if (address.empty()) {
    dialogs_.ShowMessageBox(text::J("お気に入りにアクセスできませんでした。"), platform::MessageType::kError);
    return nullptr;
  }
  // Only http, https and ftp addresses without CR or LF are accepted, matching what WriteShortcut
  // can hold.
  if (!WebAddress(address) || address.find_first_of("\r\n") != std::string::npos) {
    dialogs_.ShowMessageBox(text::J("このページはお気に入りに登録できません。"), platform::MessageType::kError);
    return nullptr;
  }
  Refresh();
  FavouriteNode* into = FolderFor(folder);
  // The title is converted to UTF-8 and cleaned, and the address is used when nothing is left. The
  // new shortcut goes at the end of the folder.
  std::string base = SafeFileName(Utf8Name(name));
  if (base.empty()) base = SafeFileName(address);
  const std::optional<std::string> file = FreeName(into->Path(), base, ".url");
  if (!file || !WriteShortcut(platform::WithSlash(into->Path()) + *file, address)) {
    dialogs_.ShowMessageBox(text::J("お気に入りにアクセスできませんでした。"), platform::MessageType::kError);
    return nullptr;
  }
  FavouriteNode* node = into->Append(MakeFavouriteNode(into->Path(), *file, false));
  Changed(into);
  return node;
}

int Favourites::ImportBookmarks(const platform::Bookmark& bookmarks, const std::string& name) {
  Refresh();
  std::string base = SafeFileName(name);
  if (base.empty()) base = "import";
  const std::optional<std::string> folder = FreeName(root_.Path(), base, "");
  if (!folder || !platform::CreateNewFolder(platform::WithSlash(root_.Path()) + *folder)) return 0;
  // Many files are written, so the tree is then rebuilt as a whole rather than patched node by
  // node. The count covers shortcuts only.
  const int written = ImportInto(bookmarks, platform::WithSlash(root_.Path()) + *folder, 0);
  FolderChanged();
  return written;
}

}  // namespace shell
