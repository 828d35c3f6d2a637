// SPDX-License-Identifier: MIT
// The menus' commands of offline copies and scraps, and the enclosure commands: what each
// queues, removes or opens, and the questions they ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OfflineFakes.h"
#include "TabsFakes.h"
#include "present/HeadlineFixture.h"
#include "shell/offline/OfflineCommands.h"
#include "shell/offline/OfflineCopies.h"
#include "shell/offline/OfflineCopyName.h"
#include "shell/tabs/BrowserTabs.h"
#include "shell/tools/MediaCommands.h"
#include "text/Literal.h"

namespace shell {
namespace {

using testing::RecordingLauncher;
using text::J;

// Builds on the headline fixture's settings, store, list, dialogs, loop and temporary folder. It
// adds a saver fed by a fake composer, tabs, a desktop opener and the OfflineCommands under test,
// plus three headlines: unread and read in chanA, and other in chanB.
class OfflineCommandsTest : public present::testing::HeadlineFixture {
 protected:
  OfflineCommandsTest() {
    testsupport::WriteFile(folder / "bin/xdg-open", "#!/bin/sh\n");
    // Owner permissions make the script executable; without them the opener would not count it as
    // a program.
    std::filesystem::permissions(folder / "bin/xdg-open", std::filesystem::perms::owner_all);
    saver.SetComposer(&composer);
    // Requests are answered without a separate Succeed call; TheCancelEmptiesTheQueues turns this
    // off so that one save stays in hand.
    composer.answerAtOnce = true;
    unread = Add(chanA, "http://a.example/1");
    read = Add(chanA, "http://a.example/2", store::ItemState::kRead);
    other = Add(chanB, "http://b.example/3");
    // The tabs must be started before any test opens or navigates a tab.
    tabs.Start();
  }

  // ChanA's view-mode page, with its headlines on it.
  void ShowPage() {
    settings.FormViewMode = settings::ViewMode::kView;
    settings.EvwMidokuOnly = 0;
    // With this setting at 0, the read headline is on the page as well; ScrapOptionItem(read)
    // depends on that.
    list.ShowNode(chanA, true);
  }

  // Saves run as tasks on the loop, so a check of a copy's state must come after this call.
  void Save() { loop.RunPending(); }

  bool HasFile(const store::TSiteRecord* item) const {
    // The copy's file is system/mhtml/ plus OfflineCopyName of the link plus ".mht".
    return testsupport::FileExists(folder / ("system/mhtml/" + OfflineCopyName(item->link) + ".mht"));
  }

  size_t RowOf(const store::TSiteRecord* item) const {
    for (size_t row = 0; row < list.RowCount(); ++row) {
      if (list.Item(row) == item) return row;
    }
    // For a headline that is not listed, the result is RowCount(), one past the last row.
    return list.RowCount();
  }

  testing::FakeComposer composer;
  testing::RecordingSaverView saverView;
  OfflineSaver saver{
      OfflineServices{settings, store, loop, saverView, folder.Path(), testing::FixedNow, ProcessEnvironment()}};
  testing::FakeTabsView tabView;
  testing::FakeHost host{settings.FormViewMode};
  testing::FakePageCommands pageCommands;
  testing::FakeOfflineCopies copies;
  RecordingLauncher launcher;
  OtherBrowser otherBrowser{launcher, folder.Path() + "bin"};
  // Members are built in declaration order, so tabs and commands must stay below every member
  // their services refer to.
  BrowserTabs tabs{
      BrowserTabsServices{settings, loop, dialogs, tabView, host, pageCommands, copies, otherBrowser, folder.Path()}};
  DesktopOpener opener{launcher, folder.Path() + "bin"};
  OfflineCommands commands{
      OfflineCommandServices{settings, dialogs, store, list, tabs, saver, opener, folder.Path(), ProcessEnvironment()}};
  store::TSiteRecord* unread = nullptr;
  store::TSiteRecord* read = nullptr;
  store::TSiteRecord* other = nullptr;
};

TEST_F(OfflineCommandsTest, TheOptionItemsCopyComesAndGoes) {
  ShowPage();
  commands.ToggleOptionItem(unread);
  Save();
  ASSERT_TRUE(HasOfflineCopy(*unread));
  EXPECT_TRUE(HasFile(unread));
  EXPECT_TRUE(commands.OptionItemHasCopy(unread));
  // Cleared so that only the repaint caused by the removal is compared.
  view.repainted.clear();
  // The removal happens at once, with no Save, and repaints just that headline's row.
  commands.ToggleOptionItem(unread);
  EXPECT_FALSE(HasOfflineCopy(*unread));
  EXPECT_FALSE(HasFile(unread));
  EXPECT_EQ(view.repainted, std::vector<size_t>{RowOf(unread)});

  // A headline that left the page meanwhile is passed by.
  commands.ToggleOptionItem(other);
  commands.ScrapOptionItem(other);
  Save();
  // The single request is the save from the first toggle; the chanB headline added none.
  EXPECT_EQ(composer.requests.size(), 1u);
  commands.ScrapOptionItem(read);
  Save();
  EXPECT_EQ(composer.LastAddress(), "http://a.example/2");
}

TEST_F(OfflineCommandsTest, SelectedHeadlinesAreSavedTogetherAndRemovedTogether) {
  list.ShowNode(chanA, false);
  // Both chanA headlines are selected, with unread as the focused row.
  list.SelectRows({RowOf(unread), RowOf(read)}, static_cast<int>(RowOf(unread)));
  commands.ToggleSelected();
  Save();
  EXPECT_TRUE(HasOfflineCopy(*unread));
  EXPECT_TRUE(HasOfflineCopy(*read));
  // With one of several selected holding a copy, every selected copy goes.
  RemoveOfflineCopy(store, *read, folder.Path());
  commands.ToggleSelected();
  EXPECT_FALSE(HasOfflineCopy(*unread));
  EXPECT_FALSE(HasFile(unread));
  // One selected headline toggles on its own.
  list.SelectRow(RowOf(read));
  commands.ToggleSelected();
  Save();
  EXPECT_TRUE(HasOfflineCopy(*read));
  EXPECT_FALSE(HasOfflineCopy(*unread));
  commands.ScrapSelected();
  Save();
  EXPECT_EQ(composer.LastAddress(), "http://a.example/2");
  EXPECT_TRUE(testsupport::FileExists(folder / "scrap/httpaexample2.mht"));
}

TEST_F(OfflineCommandsTest, TheCommandsForEverythingBelowTheNodeAskFirst) {
  // The group holds both channels, so the chanB headline is below it too.
  list.SelectNode(group);
  // The answer is used by the next question.
  dialogs.Answer(false);
  commands.SaveBelowSelectedNode(false);
  Save();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "チャンネルリストで選択されている項目の中の全ての記事をオフライン用に保存しますか？");
  EXPECT_TRUE(composer.requests.empty());

  dialogs.Answer(true);
  // true limits the save to unread headlines: unread and other get copies, and read does not.
  commands.SaveBelowSelectedNode(true);
  Save();
  EXPECT_EQ(dialogs.shown[1].text,
            "チャンネルリストで選択されている項目の中の未読の記事をオフライン用に保存しますか？");
  EXPECT_TRUE(HasOfflineCopy(*unread));
  EXPECT_FALSE(HasOfflineCopy(*read));
  EXPECT_TRUE(HasOfflineCopy(*other));

  dialogs.Answer(true);
  commands.RemoveBelowSelectedNode();
  EXPECT_EQ(dialogs.shown[2].text,
            "チャンネルリストで選択されている項目の中の全てのオフライン用データを解除しますか？");
  // The removal's question has No as its default button.
  EXPECT_TRUE(dialogs.shown[2].defaultNo);
  EXPECT_FALSE(HasOfflineCopy(*unread));
  EXPECT_FALSE(HasFile(other));

  settings.DialogQues = false;
  commands.SaveBelowSelectedNode(false);
  Save();
  EXPECT_EQ(dialogs.shown.size(), 3u);
  EXPECT_TRUE(HasOfflineCopy(*read));
  // With DialogQues off no question is shown, and the answers left over are zero.
  EXPECT_EQ(dialogs.UnusedAnswers(), 0u);
}

TEST_F(OfflineCommandsTest, ThePageInTheBrowserBecomesAScrap) {
  // The summary is no page to scrap.
  commands.ScrapActivePage();
  // No page tab is active, so the command only beeps.
  EXPECT_EQ(dialogs.beeps, 1);
  const ViewId site = tabs.OpenTab("");
  tabs.Navigate(site, "http://s.example/page#top", 0);
  // The navigation must be allowed here for the tab to take on the page.
  ASSERT_TRUE(tabs.BeforeNavigate(site, "http://s.example/page#top", NavigationKind::kTyped, false));
  tabView.location[site] = "http://s.example/page#top";
  tabs.TitleChanged(site, J("記事: 今日"));
  commands.ScrapActivePage();
  Save();
  EXPECT_EQ(composer.LastAddress(), "http://s.example/page");
  // The address loses its fragment, and the title's colon is left out of the file name.
  EXPECT_TRUE(testsupport::FileExists(folder / "scrap/記事 今日.mht"));
}

TEST_F(OfflineCommandsTest, TheScrapFolderOpensInTheFileManager) {
  settings.ScraptFolderOpt = 3;
  EXPECT_TRUE(commands.OpenScrapFolder());
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program, folder / "bin/xdg-open");
  // Today's folder does not exist yet: the scrap folder itself, made for the purpose.
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{folder / "scrap/"});
  // The scrap folder is created so that there is a folder to open.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "scrap"));
  std::filesystem::create_directories(folder / "scrap/2024年03月");
  // Once the month folder exists, it is opened in place of the scrap folder.
  EXPECT_TRUE(commands.OpenScrapFolder());
  EXPECT_EQ(launcher.started[1].arguments, std::vector<std::string>{folder / "scrap/2024年03月/"});

  // A desktop that knows no program for folders (its xdg-mime names none) is not handed
  // the folder, and the user is told.
  testsupport::WriteFile(folder / "bin/xdg-mime", "#!/bin/sh\nexit 0\n");
  // An xdg-mime script that names nothing means no program is started, only the message.
  std::filesystem::permissions(folder / "bin/xdg-mime", std::filesystem::perms::owner_all);
  EXPECT_FALSE(commands.OpenScrapFolder());
  EXPECT_EQ(launcher.started.size(), 2u);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "スクラップフォルダを開くプログラムが見つかりません。\r\n" + folder / "scrap/2024年03月/");
  // One that names a program gets it.
  testsupport::WriteFile(folder / "bin/xdg-mime", "#!/bin/sh\necho files.desktop\n");
  // Rewriting the script keeps its permissions from earlier.
  EXPECT_TRUE(commands.OpenScrapFolder());
  EXPECT_EQ(launcher.started.size(), 3u);

  std::filesystem::remove(folder / "bin/xdg-open");
  // Without xdg-open nothing is started, and the same message is shown again.
  EXPECT_FALSE(commands.OpenScrapFolder());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].text,
            "スクラップフォルダを開くプログラムが見つかりません。\r\n" + folder / "scrap/2024年03月/");
}

TEST_F(OfflineCommandsTest, TheCancelEmptiesTheQueues) {
  composer.answerAtOnce = false;
  list.SelectNode(group);
  settings.DialogQues = false;
  commands.SaveBelowSelectedNode(false);
  Save();
  // Three headlines are queued: one is with the composer and two are waiting.
  EXPECT_EQ(saver.Waiting(), 2u);
  commands.Cancel();
  // Cancel has emptied the waiting queue, so finishing the save in hand ends the work after a
  // single request.
  composer.Succeed();
  Save();
  EXPECT_FALSE(saver.Working());
  EXPECT_EQ(composer.requests.size(), 1u);
}

class MediaCommandsTest : public OfflineCommandsTest {
 protected:
  formats::MediaQueue queue;
  // Podhall is looked for under programs/, and its list is written under appdata/.
  formats::MediaHandOver handOver{folder.Path() + "programs/", folder.Path() + "appdata/", launcher};
  MediaCommands media{MediaServices{settings, queue, handOver, opener}};
};

TEST_F(MediaCommandsTest, WithoutPodhallTheDesktopOpensTheEnclosure) {
  // Resolved against chanA's site.
  unread->enclose = "media/ep1.mp3";  // relative to the channel's site
  EXPECT_EQ(MediaCommands::EnclosureAddress(*unread), "http://ChanA.example/media/ep1.mp3");
  // There is no Podhall.exe in programs/, so nothing is handed over.
  EXPECT_FALSE(media.HandToPodhall(*unread));
  EXPECT_TRUE(media.OpenEnclosure(*unread));
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].program, folder / "bin/xdg-open");
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{"http://ChanA.example/media/ep1.mp3"});
  // Nothing to open, or nothing the desktop's opener may be given.
  EXPECT_FALSE(media.OpenEnclosure(*read));
  read->enclose = "file:///etc/passwd";
  // A file address is refused, and the launch count stays at one.
  EXPECT_FALSE(media.OpenEnclosure(*read));
  EXPECT_EQ(launcher.started.size(), 1u);
}

TEST_F(MediaCommandsTest, PodhallGetsTheEnclosureWithItsChannel) {
  // An empty file is enough for Podhall to be found.
  testsupport::WriteFile(folder / "programs/Podhall/Podhall.exe", "");
  // Spaces around the address are trimmed before it goes into the list.
  unread->enclose = " http://m.example/ep1.mp3 ";
  EXPECT_TRUE(media.HandToPodhall(*unread));
  EXPECT_TRUE(queue.Empty());
  // Each line of the list holds the address, a tab, the channel's title and CRLF; the media queue
  // stays empty.
  EXPECT_EQ(testsupport::ReadFile(folder / "appdata/Varnholt/Podhall/Podhall.lst"),
            "http://m.example/ep1.mp3\tChanA feed\r\n");
  ASSERT_EQ(launcher.started.size(), 1u);
  EXPECT_EQ(launcher.started[0].arguments, std::vector<std::string>{"-media"});
  EXPECT_FALSE(media.HandToPodhall(*read)) << "no enclosure";
}

}  // namespace
}  // namespace shell
