// SPDX-License-Identifier: MIT
// The favourites folder as a tree with a kept order, and the commands that change its
// files: each test works on a real folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "RecordingOpener.h"
#include "platform/BrowserBookmarks.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "shell/favourites/Favourites.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "text/Literal.h"

namespace shell::testing {
namespace {

// This view records each notification so tests can check rebuilds, selection, caption editing and
// the watched folders.
class RecordingFavouritesView : public FavouritesView {
 public:
  void TreeRebuilt() override { ++rebuilt; }
  void ChildrenChanged(FavouriteNode*) override { ++changed; }
  void SelectNode(FavouriteNode* node) override { selected = node; }
  void StartCaptionEdit(FavouriteNode* node) override { editing = node; }
  void WatchFolders(const std::vector<std::string>& list) override { folders = list; }

  int rebuilt = 0;
  int changed = 0;
  FavouriteNode* selected = nullptr;
  FavouriteNode* editing = nullptr;
  std::vector<std::string> folders;
};

// The shortcut text uses CRLF endings. The reader in Open() depends on the carriage return after
// the address.
std::string Shortcut(const std::string& address) {
  return "[InternetShortcut]\r\nURL=" + address + "\r\n";
}

// The tree as one line: captions (UTF-8), folders with their children in brackets.
std::string Outline(const FavouriteNode& node) {
  std::string out;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const FavouriteNode& child = *node.Child(i);
    if (!out.empty()) out += " ";
    out += platform::Cp932ToUtf8(child.Caption());
    if (child.IsFolder()) out += "[" + Outline(child) + "]";
  }
  return out;
}

// The search is depth-first and pre-order, so a folder is found before anything inside it. It
// returns nullptr when nothing matches.
FavouriteNode* Find(FavouriteNode& node, const std::string& utf8Caption) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    FavouriteNode* child = node.Child(i);
    // The UTF-8 caption in the test is converted by text::J before the comparison, matching how
    // Outline converts Caption() back with Cp932ToUtf8.
    if (child->Caption() == text::J(utf8Caption)) return child;
    if (FavouriteNode* found = Find(*child, utf8Caption)) return found;
  }
  return nullptr;
}

class FavouritesTest : public ::testing::Test {
 protected:
  // The folder gets two shortcuts, a saved page, an .ini file, a dot-named shortcut and two
  // sub-folders with one shortcut each. Of these files, the .ini and the dot-named shortcut never
  // appear in the tree.
  FavouritesTest() {
    Make("zeta.url", "http://z/");
    Make("Alpha.url", "http://a/");
    Make("page.html", "<p>saved</p>");
    Make("notes.ini", "[x]");
    Make(".hidden.url", "http://h/");
    Make("news/Daily.url", "http://d/");
    Make("Blogs/b.url", "http://b/");
  }

  // Only .url names are wrapped as shortcuts. Any other file receives the second argument as its
  // raw contents.
  void Make(const std::string& name, const std::string& address) {
    testsupport::WriteFile(dir / ("favorites/" + name),
                           name.ends_with(".url") ? Shortcut(address) : std::string(address));
  }

  std::unique_ptr<Favourites> Open() {
    // The services are the base directory, scripted dialogs, the opener, the view, a shortcut
    // address reader, and a recorder for files handed outside.
    auto favourites =
        std::make_unique<Favourites>(FavouritesServices{dir.Path(), dialogs, opener, view,
                                                        [](const std::string& path) -> std::optional<std::string> {
                                                          const std::string text = testsupport::ReadFile(path);
                                                          // The reader returns nullopt when the text has no
                                                          // URL= line.
                                                          const size_t at = text.find("URL=");
                                                          if (at == std::string::npos) return std::nullopt;
                                                          return text.substr(at + 4, text.find('\r', at) - at - 4);
                                                        },
                                                        [this](const std::string& path) { outside.push_back(path); }});
    // Refresh builds the tree from disk; Root() is not used until this has run.
    favourites->Refresh();
    return favourites;
  }

  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  RecordingOpener opener;
  RecordingFavouritesView view;
  std::vector<std::string> outside;
};

// Without an order file, folders come first and then files, each group sorted case-insensitively,
// so Blogs comes before news and Alpha before page and zeta.
TEST_F(FavouritesTest, WithoutAnOrderFileFoldersComeFirstThenFilesEachSortedIgnoringCase) {
  auto favourites = Open();
  EXPECT_EQ(Outline(favourites->Root()), "Blogs[b] news[Daily] Alpha page zeta");
  EXPECT_EQ(platform::Cp932ToUtf8(favourites->Root().Caption()), "お気に入り");
  EXPECT_EQ(Find(favourites->Root(), "page")->Kind(), FavouriteKind::kWebPage);
  EXPECT_EQ(Find(favourites->Root(), "Alpha")->Kind(), FavouriteKind::kInternetShortcut);
  // The count of 3 means the favorites folder, news and Blogs are each handed to the view.
  EXPECT_EQ(view.folders.size(), 3u);  // the folder and its two sub-folders are watched
  EXPECT_FALSE(testsupport::FileExists(favourites->OrderFile()));
}

TEST_F(FavouritesTest, AMovedEntryKeepsItsPlaceAfterARestartAndNewFilesFollowAtTheEnd) {
  // Each line is a kind letter, a tab and a file name, ended by CRLF. Each leading tab nests the
  // entry one level under the preceding F line.
  const std::string kMovedOrder =
      "U\tzeta.url\r\nF\tBlogs\r\n\tU\tb.url\r\nF\tnews\r\n\tU\tDaily.url\r\n\tU\tAlpha.url\r\nH\tpage.html\r\n";
  {
    auto favourites = Open();
    FavouriteNode& root = favourites->Root();
    // Dropping before Child(0) puts zeta ahead of Blogs at the top.
    ASSERT_TRUE(favourites->Move(Find(root, "zeta"), root.Child(0), FavouriteDrop::kBefore));
    // Daily lies in news, so placing Alpha after it also moves the file into that folder.
    ASSERT_TRUE(favourites->Move(Find(root, "Alpha"), Find(root, "Daily"), FavouriteDrop::kAfter));
    EXPECT_EQ(Outline(root), "zeta Blogs[b] news[Daily Alpha] page");
    EXPECT_TRUE(platform::FileExists(dir / "favorites/news/Alpha.url"));
    // The order is on disk as soon as it changed, before any end of the program.
    EXPECT_EQ(testsupport::ReadFile(dir / "plover.fav"), kMovedOrder);
    // Because the order is already written, nothing is left pending.
    EXPECT_FALSE(favourites->OrderChanged());
    favourites->Closing();
  }
  EXPECT_EQ(testsupport::ReadFile(dir / "plover.fav"), kMovedOrder);
  // 0new would sort first, yet entries missing from the order file go after the kept ones. That is
  // why it ends up last, and aaa ends up last inside news.
  Make("0new.url", "http://n/");
  Make("news/aaa.url", "http://aaa/");
  auto again = Open();
  EXPECT_EQ(Outline(again->Root()), "zeta Blogs[b] news[Daily Alpha aaa] page 0new");
}

// The order file mixes a Japanese folder, an unknown kind X, an over-indented line, a name
// reaching into the parent folder, and a file that does not exist.
TEST_F(FavouritesTest, TheOrderFileSurvivesJapaneseNamesAndSkipsLinesThatMakeNoSense) {
  Make("ニュース/日経.url", "http://n/");
  testsupport::WriteFile(dir / "plover.fav",
                         text::J("F\tニュース\r\n\tU\t日経.url\r\nX\tbad\r\n\t\t\tU\tdeep.url\r\n") +
                             "U\tzeta.url\r\nU\t../escape.url\r\nU\tmissing.url\r\nF\tBlogs\r\n");
  auto favourites = Open();
  // Kept entries first, in the file's order; the others follow sorted by name.
  EXPECT_EQ(Outline(favourites->Root()), "ニュース[日経] zeta Blogs[b] Alpha news[Daily] page");
}

TEST_F(FavouritesTest, RenamingAShortcutRenamesItsFileInTheSameFolder) {
  Make("News.url", "http://news/");
  auto favourites = Open();
  FavouriteNode* news = Find(favourites->Root(), "News");
  // The .url extension is kept, and spaces and Japanese characters are allowed in the new name.
  ASSERT_TRUE(favourites->Rename(news, text::J("Daily 日刊")));
  EXPECT_TRUE(platform::FileExists(dir / "favorites/Daily 日刊.url"));
  EXPECT_FALSE(platform::FileExists(dir / "favorites/News.url"));
  // The same node pointer stays valid, and its path is updated in place.
  EXPECT_EQ(news->Path(), dir / "favorites/Daily 日刊.url");
  // A name that is taken, a slash or nothing at all: the file and the caption stay.
  EXPECT_FALSE(favourites->Rename(news, text::J("zeta")));
  EXPECT_FALSE(favourites->Rename(news, "a/b"));
  EXPECT_FALSE(favourites->Rename(news, ""));
  // The root itself cannot be renamed.
  EXPECT_FALSE(favourites->Rename(&favourites->Root(), "x"));
  EXPECT_EQ(news->Caption(), text::J("Daily 日刊"));
  // A folder's rename takes the paths of its entries with it.
  FavouriteNode* blogs = Find(favourites->Root(), "Blogs");
  ASSERT_TRUE(favourites->Rename(blogs, "Weblogs"));
  EXPECT_EQ(blogs->Child(0)->Path(), dir / "favorites/Weblogs/b.url");
  // Open reads the address through the reader at the child's new path, which shows that the
  // child's path was carried along.
  ASSERT_TRUE(favourites->Open(blogs->Child(0)));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://b/"});
}

TEST_F(FavouritesTest, NewFoldersTakeTheFirstFreeNameAndStartTheirRename) {
  // A folder already named 新しいフォルダ at the root makes the root's next new folder take a (2) suffix.
  testsupport::WriteFile(dir / "favorites/新しいフォルダ/x.url", Shortcut("http://x/"));
  auto favourites = Open();
  // Given an entry, the folder is made beside it in its parent, news, where the plain name is
  // still free.
  FavouriteNode* made = favourites->NewFolder(Find(favourites->Root(), "Daily"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Caption(), text::J("新しいフォルダ"));  // in news, where Daily lies
  EXPECT_EQ(made->Parent(), Find(favourites->Root(), "news"));
  made = favourites->NewFolder(&favourites->Root());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Caption(), text::J("新しいフォルダ (2)"));
  // The new folder is placed first in its parent.
  EXPECT_EQ(favourites->Root().Child(0), made);
  EXPECT_EQ(view.selected, made);
  EXPECT_EQ(view.editing, made);
  EXPECT_TRUE(platform::FolderExists(dir / "favorites/新しいフォルダ (2)"));
  // A null target creates in the root. Filling every suffix up to kMaxNewFolderNumber leaves the
  // next call with no free name, so it returns nullptr and beeps once.
  for (int n = 3; n <= Favourites::kMaxNewFolderNumber; ++n) ASSERT_NE(favourites->NewFolder(nullptr), nullptr);
  EXPECT_EQ(favourites->NewFolder(nullptr), nullptr);
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(FavouritesTest, TheMenuCutsLongCaptionsAndAnEmptyFolderShowsNothingToChoose) {
  const std::string long70(70, 'x');
  Make(long70 + ".url", "http://long/");
  // The value is copied before setenv, since the pointer from getenv may not survive the change.
  // The variable is restored afterwards so other tests see the original.
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string kept = before != nullptr ? before : "";
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  auto favourites = Open();
  dialogs.Answer(true);
  ASSERT_TRUE(favourites->Delete(Find(favourites->Root(), "b")));
  // The deleted file lands in the Trash/files folder under XDG_DATA_HOME, following the
  // freedesktop trash layout.
  EXPECT_TRUE(platform::FileExists(dir / "data/Trash/files/b.url"));
  dialogs.Answer(false);
  // A declined confirmation leaves the file in place.
  EXPECT_FALSE(favourites->Delete(Find(favourites->Root(), "zeta")));
  EXPECT_TRUE(platform::FileExists(dir / "favorites/zeta.url"));
  if (before != nullptr) {
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  const std::vector<FavouriteMenuEntry> menu = favourites->Menu();
  // The six entries are Blogs (now empty), news, Alpha, page, the long name and zeta, ordered as
  // in the tree.
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(platform::Cp932ToUtf8(menu[0].caption), "Blogs");
  ASSERT_EQ(menu[0].children.size(), 1u);
  // An empty folder gets a single disabled placeholder entry.
  EXPECT_EQ(platform::Cp932ToUtf8(menu[0].children[0].caption), "(なし)");
  EXPECT_FALSE(menu[0].children[0].enabled);
  EXPECT_EQ(menu[3].caption, "page");
  // The 70-character caption is cut to 60 characters plus "...".
  EXPECT_EQ(menu[4].caption, std::string(60, 'x') + "...");
  EXPECT_EQ(dialogs.shown.at(0).text, "「b」をごみ箱に移動しますか？");
}

TEST_F(FavouritesTest, ResettingTheOrderAsksAndGoesBackToTheSortedFolder) {
  auto favourites = Open();
  // Without a custom order there is nothing to reset.
  EXPECT_FALSE(favourites->CanResetOrder());
  FavouriteNode& root = favourites->Root();
  ASSERT_TRUE(favourites->Move(Find(root, "zeta"), root.Child(0), FavouriteDrop::kBefore));
  EXPECT_TRUE(favourites->CanResetOrder());
  dialogs.Answer(false);
  // A declined confirmation keeps the moved order.
  favourites->ResetOrder();
  EXPECT_EQ(Outline(root), "zeta Blogs[b] news[Daily] Alpha page");
  dialogs.Answer(true);
  favourites->ResetOrder();
  EXPECT_EQ(Outline(root), "Blogs[b] news[Daily] Alpha page zeta");
  // An accepted reset deletes the order file.
  EXPECT_FALSE(platform::FileExists(favourites->OrderFile()));
  EXPECT_EQ(dialogs.shown.at(0).text, "お気に入りの並べ替えを文字コード順に戻しますか？");
  EXPECT_EQ(dialogs.shown.at(0).type, platform::MessageType::kConfirmation);
}

TEST_F(FavouritesTest, DropsAcceptOnlyLinksAndMovesNeverLeaveTheTreeInconsistent) {
  auto favourites = Open();
  FavouriteNode& root = favourites->Root();
  testsupport::WriteFile(dir / "outside/x.url", Shortcut("http://x/"));
  testsupport::WriteFile(dir / "outside/zeta.url", Shortcut("http://other/"));
  testsupport::WriteFile(dir / "outside/doc.txt", "text");
  // Only shortcuts are accepted. x.url is copied in and shown first. zeta.url clashes with an
  // existing name and is skipped, and doc.txt is refused.
  favourites->DropFiles({dir / "outside/x.url", dir / "outside/zeta.url", dir / "outside/doc.txt"}, &root, false);
  EXPECT_EQ(Outline(root), "x Blogs[b] news[Daily] Alpha page zeta");
  EXPECT_EQ(testsupport::ReadFile(dir / "favorites/zeta.url"), Shortcut("http://z/"));  // not overwritten
  // A folder cannot go into itself, the root goes nowhere, and a name taken in the
  // destination leaves everything as it was.
  EXPECT_FALSE(favourites->Move(Find(root, "news"), Find(root, "Daily"), FavouriteDrop::kBefore));
  EXPECT_FALSE(favourites->Move(&root, Find(root, "zeta"), FavouriteDrop::kBefore));
  Make("Blogs/zeta.url", "http://bz/");
  // Blogs already holds a zeta.url, so the move is refused and the root file stays.
  EXPECT_FALSE(favourites->Move(Find(root, "zeta"), Find(root, "Blogs"), FavouriteDrop::kInto));
  EXPECT_TRUE(platform::FileExists(dir / "favorites/zeta.url"));
  // A move into a folder puts the entry first in that folder, ahead of b.
  ASSERT_TRUE(favourites->Move(Find(root, "Alpha"), Find(root, "Blogs"), FavouriteDrop::kInto));
  EXPECT_EQ(Outline(root), "x Blogs[Alpha b] news[Daily] page zeta");
}

TEST_F(FavouritesTest, AddingAPageWritesAShortcutAndRefusesWhatIsNoWebPage) {
  auto favourites = Open();
  // The slash cannot appear in a file name, so it becomes an underscore in both the file name and
  // the caption.
  FavouriteNode* added = favourites->AddPage("https://example.org/p", text::J("例/ページ"), nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(testsupport::ReadFile(dir / "favorites/例_ページ.url"), Shortcut("https://example.org/p"));
  EXPECT_EQ(added->Caption(), text::J("例_ページ"));
  // The same caption again gets the first free suffix, (2).
  EXPECT_NE(favourites->AddPage("https://example.org/q", text::J("例_ページ"), nullptr), nullptr);
  EXPECT_TRUE(platform::FileExists(dir / "favorites/例_ページ (2).url"));
  // The internal page is refused with one message, and the empty address is refused with another.
  // These are the only two dialogs shown.
  EXPECT_EQ(favourites->AddPage("plover://page/summary", "x", nullptr), nullptr);
  EXPECT_EQ(favourites->AddPage("", "x", nullptr), nullptr);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "このページはお気に入りに登録できません。");
  EXPECT_EQ(dialogs.shown[1].text, "お気に入りにアクセスできませんでした。");
}

TEST_F(FavouritesTest, ImportedBookmarksBecomeFoldersOfShortcuts) {
  auto favourites = Open();
  // The fields used are title, address, is-folder and children. The root folder gives its name to
  // a new folder inside favorites.
  platform::Bookmark root{"Firefox", "", true, {}};
  platform::Bookmark menu{"ブックマークメニュー", "", true, {}};
  menu.children.push_back({"A", "https://example.org/a", false, {}});
  menu.children.push_back({"A", "https://example.org/a2", false, {}});
  menu.children.push_back({"script", "javascript:alert(1)", false, {}});
  menu.children.push_back({".dot/x", "http://example.org/x", false, {}});
  menu.children.push_back({"", "http://example.org/y", false, {}});
  root.children.push_back(menu);
  // Four are imported: A, the second A as A (2), .dot/x as dot_x, and the untitled one named from
  // its address with slashes replaced. The javascript: entry is skipped.
  EXPECT_EQ(favourites->ImportBookmarks(root, "Firefox"), 4);
  // A repeated import does not merge; it creates a second folder, Firefox (2), and again reports
  // 4.
  EXPECT_EQ(favourites->ImportBookmarks(root, "Firefox"), 4);
  const std::string folder = dir / "favorites/Firefox/ブックマークメニュー/";
  EXPECT_EQ(testsupport::ReadFile(folder + "A.url"), Shortcut("https://example.org/a"));
  EXPECT_EQ(testsupport::ReadFile(folder + "A (2).url"), Shortcut("https://example.org/a2"));
  EXPECT_TRUE(platform::FileExists(folder + "dot_x.url"));
  EXPECT_TRUE(platform::FileExists(folder + "http:__example.org_y.url"));
  EXPECT_TRUE(platform::FolderExists(dir / "favorites/Firefox (2)"));
  EXPECT_NE(Find(favourites->Root(), "Firefox (2)"), nullptr);
}

TEST_F(FavouritesTest, OpeningTakesEachKindWhereItBelongs) {
  Make("tool.desktop", "[Desktop Entry]");
  auto favourites = Open();
  EXPECT_TRUE(favourites->Open(Find(favourites->Root(), "page")));
  EXPECT_TRUE(favourites->Open(Find(favourites->Root(), "tool")));
  EXPECT_FALSE(favourites->Open(Find(favourites->Root(), "news")));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"file://" + dir / "favorites/page.html"});
  EXPECT_EQ(outside, std::vector<std::string>{dir / "favorites/tool.desktop"});
}

}  // namespace
}  // namespace shell::testing
