// SPDX-License-Identifier: MIT
// Adding a channel from the window: a page that announces its feed colours the address
// box, the add command offers that feed and registers it, and the new channel is shown
// with its items; the property panel edits the channel shown; both show what a pattern
// takes from a page while it is written.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include "WindowFixture.h"
#include "shell/tabs/BrowserTabs.h"
#include "store/TSiteList.h"
#include "support/LoopbackServer.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/channel/ChannelSettingsFields.h"
#include "ui/channel/InputForm.h"
#include "ui/channel/PatternPreviewPane.h"
#include "ui/channel/PropertyPanel.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

constexpr char kFeed[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Local News</title>"
    "<link>http://example.jp/</link><description>d</description>"
    "<item><title>first</title><link>http://example.jp/1</link></item>"
    "<item><title>second</title><link>http://example.jp/2</link></item>"
    "</channel></rss>";

class ChannelWindowTest : public testing::Test {
 protected:
  ChannelWindowTest() {
    // The index page announces feed.rdf through a link of type application/rss+xml with a relative
    // href, which resolves against /news/ to the /news/feed.rdf route registered next.
    server.Routes().Get("/news/index.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><title>news</title>"
          "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"RSS\" href=\"feed.rdf\"></head>"
          "<body>news</body></html>",
          "text/html");
    });
    // Serves kFeed, an RSS 2.0 channel titled "Local News" with two items, so the added channel is
    // expected to carry that caption and to list two rows.
    server.Routes().Get("/news/feed.rdf", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(kFeed, "application/rss+xml");
    });
    // A page that announces no feed; its two h2 links give the pattern preview something to take:
    // titles Monday and Tuesday, with links /d/1 and /d/2.
    server.Routes().Get("/diary.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><title>Diary</title></head><body>"
          "<h2><a href=\"/d/1\">Monday</a></h2><h2><a href=\"/d/2\">Tuesday</a></h2></body></html>",
          "text/html");
    });
    // Routes are registered before Start, so every request the tests make finds its handler.
    server.Start();
  }

  // Turns pattern mode on and writes `pattern` into the fields, as a user types it.
  static void WritePattern(QWidget& fields, const QString& pattern) {
    // The mode box is clicked only while unchecked, because a second click would switch pattern
    // mode off again.
    auto* mode = fields.findChild<QCheckBox*>(QStringLiteral("CB_HtmlRss"));
    if (!mode->isChecked()) QTest::mouseClick(mode, Qt::LeftButton, {}, QPoint(4, mode->height() / 2));
    auto* edit = fields.findChild<QLineEdit*>(QStringLiteral("ED_Regexpr"));
    // Clearing first makes a second call replace the earlier pattern instead of appending to it.
    edit->clear();
    // keyClicks sends one key event per character, so the preview sees the pattern grow one
    // character at a time.
    QTest::keyClicks(edit, pattern);
  }

  // The preview lists `rows` items under `message`.
  static bool Shows(const PatternPreviewPane& pane, const QString& message, int rows) {
    // The pane must be visible, show exactly this message and hold exactly `rows` top-level items,
    // all at the same moment.
    return pane.isVisible() && pane.Message().text() == message && pane.Items().topLevelItemCount() == rows;
  }

  testsupport::LoopbackServer server;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(ChannelWindowTest, AFeedThePageAnnouncesIsRegisteredThroughTheDialogAndShown) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  // The engine starts once the window is drawn; the test types only after that.
  ASSERT_TRUE(ProcessUntil([&] { return window.Engine().Started(); }));
  shell::BrowserTabs& tabs = window.Controller().Parts().Tabs;
  QComboBox& box = window.AddressBox();
  box.lineEdit()->setText(QString::fromStdString(server.Url("/news/index.html")));
  QTest::keyClick(box.lineEdit(), Qt::Key_Return);
  // The address box is coloured only once the active tab has found the announced feed, so the
  // colour check has to wait for this.
  ASSERT_TRUE(ProcessUntil([&] { return !tabs.ActiveFoundFeeds().empty(); }));
  // The base colour is compared with (0xFF, 0xFF, 0xBE), the same colour the dialog check below
  // calls yellow.
  EXPECT_EQ(box.lineEdit()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xBE));

  // The dialog opens on the announced feed, yellow, with OK enabled; OK registers it.
  const std::string feed = server.Url("/news/feed.rdf");
  // These locals are filled inside the dialog and asserted only after trigger() returns, which
  // relies on the deferred checks having run by then.
  std::string offered;
  bool yellow = false;
  bool okEnabled = false;
  bool submittedByEnter = false;
  window.SetInputFormCreated([&](InputForm& form) {
    // A zero-delay single shot postpones the checks until the event loop runs again with the form
    // already created.
    QTimer::singleShot(0, &form, [&] {
      offered = FromQString(form.AddressBox().currentText());
      yellow = form.AddressBox().lineEdit()->palette().color(QPalette::Base) == QColor(0xFF, 0xFF, 0xBE);
      okEnabled = form.OkButton().isEnabled();
      // Enter in the address box is the dialog's OK, as in every dialog. A typed key goes
      // to the box, which holds the focus for its line edit.
      EXPECT_EQ(form.AddressBox().lineEdit()->focusProxy(), &form.AddressBox());
      QTest::keyClick(&form.AddressBox(), Qt::Key_Return);
      submittedByEnter = !form.isVisible();
      // If Return did not close the form, reject closes it, so the test fails on submittedByEnter
      // instead of waiting on an open dialog.
      if (form.isVisible()) form.reject();
    });
  });
  // The command is found by its displayed caption; if that text changes, the lookup returns null
  // and the ASSERT stops the test.
  QAction* add = window.FindCommand(QString::fromUtf8("チャンネル(Feed/OPML)の追加"));
  ASSERT_NE(add, nullptr);
  add->trigger();
  // The offered address is the absolute URL of feed.rdf, resolved from the page's relative href.
  EXPECT_EQ(offered, feed);
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(okEnabled);
  EXPECT_TRUE(submittedByEnter);

  store::TTreeNodeExt* root = opened.session.Tree().RootNode();
  store::TTreeNodeExt* channel = nullptr;
  // Every top-level node is checked and nodes whose Data is null are skipped; if several nodes had
  // this feed address, the last one would be kept.
  for (store::TTreeNodeExt* node = root->FirstChild(); node != nullptr; node = node->NextSibling()) {
    if (node->Data() != nullptr && node->Data()->Site.rdfurl == feed) channel = node;
  }
  ASSERT_NE(channel, nullptr);
  // The caption comes from the feed's channel title, not from the page title "news".
  EXPECT_EQ(channel->Caption(), "Local News");
  present::HeadlineList& list = window.Controller().Parts().Headlines.List();
  EXPECT_TRUE(ProcessUntil([&] { return list.SelectedNode() == channel && list.RowCount() == 2; }));
  EXPECT_EQ(window.TreeView().CurrentNode(), channel);
  EXPECT_TRUE(opened.Close());
}

TEST_F(ChannelWindowTest, ThePropertyPanelShowsTheChannelAndAppliesItsChanges) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  // The first child of the root is the channel that MakeFolderWithTwoItems created.
  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  PropertyPanel& panel = window.Properties();
  // The panel is shown before the node is selected, so it has to follow the selection that comes
  // afterwards.
  window.PropertyAction().trigger();
  window.TreeView().SelectNode(channel);
  ASSERT_TRUE(ProcessUntil([&] { return window.Controller().Parts().Headlines.List().SelectedNode() == channel; }));
  // The panel is enabled only after the headline list has taken the channel, so this waits after
  // the previous wait.
  EXPECT_TRUE(ProcessUntil([&] { return panel.isEnabled(); }));

  panel.findChild<QLineEdit*>(QStringLiteral("ED_Filter"))->setText(QStringLiteral("apple"));
  // Apply copies the filter text into the channel's keyword and reports it through a message,
  // which ScriptedDialogs records in `shown`.
  QTest::mouseClick(&panel.ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(channel->Data()->keyword, "apple");
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().text, "変更内容を〝feed〟に適用しました。");

  // An empty group shows no channel: the panel goes blank and disabled.
  store::TTreeNodeExt* group =
      opened.session.Tree().AddChild(opened.session.Tree().RootNode(), "group", store::NodeKind::kGroup);
  window.TreeView().SelectNode(group);
  // Selecting a group that holds no channel disables the panel and empties its fields, as the
  // ED_Filter check below shows.
  EXPECT_TRUE(ProcessUntil([&] { return !panel.isEnabled(); }));
  EXPECT_TRUE(panel.findChild<QLineEdit*>(QStringLiteral("ED_Filter"))->text().isEmpty());
  EXPECT_TRUE(opened.Close());
}

TEST_F(ChannelWindowTest, ThePreviewShowsWhatThePatternTakesFromThePageWhileItIsWritten) {
  MakeFolderWithTwoItems(dir, dialogs);
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  window.show();
  const QString page = QString::fromStdString(server.Url("/diary.html"));
  // {link} and {title} name the two capture groups; each lazy .*? stops at the first closing quote
  // or </a>, so the pattern takes both h2 links of diary.html as separate items.
  const QString pattern = QStringLiteral("<h2><a href=\"({link}.*?)\">({title}.*?)</a></h2>");

  // The registration dialog: the items appear under the pattern box, then a broken
  // pattern is answered with its fault and the place of it.
  bool hiddenAtFirst = false;
  bool listed = false;
  QString firstTitle;
  QString firstLink;
  QString fault;
  window.SetInputFormCreated([&](InputForm& form) {
    QTimer::singleShot(0, &form, [&] {
      form.AddressBox().setEditText(page);
      // DetailBtn shows the detail fields; the preview must still be hidden because no pattern has
      // been written yet.
      QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("DetailBtn")), Qt::LeftButton);
      PatternPreviewPane& pane = form.Fields().Preview();
      hiddenAtFirst = !pane.isVisible();
      WritePattern(form.Fields(), pattern);
      // The preview appears after the page has been fetched, so this polls; the message names the
      // page title Diary and the count of 2.
      listed = ProcessUntil([&] { return Shows(pane, QString::fromUtf8("「Diary」から2件の項目"), 2); });
      if (listed) {
        firstTitle = pane.Items().topLevelItem(0)->text(0);
        // Column 1 holds the link, which is expected as the absolute server URL even though the
        // page writes only /d/1.
        firstLink = pane.Items().topLevelItem(0)->text(1);
      }
      // The extra ")" leaves the pattern unbalanced, so the preview must answer with an error
      // message that gives the position of the fault.
      WritePattern(form.Fields(), pattern + QStringLiteral(")"));
      ProcessUntil([&] { return pane.Message().text().contains(QString::fromUtf8("文字目")); });
      fault = pane.Message().text();
      form.reject();
    });
  });
  window.FindCommand(QString::fromUtf8("チャンネル(Feed/OPML)の追加"))->trigger();
  EXPECT_TRUE(hiddenAtFirst);
  EXPECT_TRUE(listed);
  EXPECT_EQ(firstTitle, QStringLiteral("Monday"));
  EXPECT_EQ(firstLink, QString::fromStdString(server.Url("/d/1")));
  // The fault is placed just after the correct pattern: for a 10-character pattern plus the ")"
  // the message would give character 11.
  EXPECT_TRUE(fault.startsWith(QString::fromUtf8("正規表現の誤り（") + QString::number(pattern.size() + 1) +
                               QString::fromUtf8("文字目）")))
      << fault.toStdString();

  // The property panel previews the same way, from the address in its own box.
  store::TTreeNodeExt* channel = opened.session.Tree().RootNode()->FirstChild();
  PropertyPanel& panel = window.Properties();
  window.PropertyAction().trigger();
  window.TreeView().SelectNode(channel);
  ASSERT_TRUE(ProcessUntil([&] { return panel.isEnabled(); }));
  // The panel's preview also stays hidden until a pattern is written.
  EXPECT_FALSE(panel.Fields().Preview().isVisible());
  // The panel previews from the address typed into its own box, not from the address stored for
  // the selected channel.
  panel.AddressEdit().setText(page);
  WritePattern(panel.Fields(), pattern);
  EXPECT_TRUE(
      ProcessUntil([&] { return Shows(panel.Fields().Preview(), QString::fromUtf8("「Diary」から2件の項目"), 2); }));
  EXPECT_TRUE(opened.Close());
}

TEST(DroppedAddressTest, FilesLinksAndTextsGiveTheirAddresses) {
  testsupport::TempDir dir;
  // The address inside the .url shortcut is reported, not the shortcut's own path.
  testsupport::WriteFile(dir / "site.url", "[InternetShortcut]\r\nURL=http://example.jp/rss.xml\r\n");
  // Any other local file reports its own path.
  testsupport::WriteFile(dir / "feed.xml", "<rss/>");
  const struct {
    const char* name;
    std::function<void(QMimeData&)> fill;
    QString expected;
  } cases[] = {
      {"shortcut file", [&](QMimeData& data) { data.setUrls({QUrl::fromLocalFile(PathToQString(dir / "site.url"))}); },
       QStringLiteral("http://example.jp/rss.xml")},
      {"other file", [&](QMimeData& data) { data.setUrls({QUrl::fromLocalFile(PathToQString(dir / "feed.xml"))}); },
       PathToQString(dir / "feed.xml")},
      {"link", [](QMimeData& data) { data.setUrls({QUrl(QStringLiteral("http://example.jp/a.rdf"))}); },
       QStringLiteral("http://example.jp/a.rdf")},
      {"text up to NUL",
       [](QMimeData& data) {
         // Text is cut off at the first NUL, so the "x" after it is dropped.
         data.setText(QStringLiteral("http://example.jp/b.rss") + QChar(0) + QStringLiteral("x"));
       },
       QStringLiteral("http://example.jp/b.rss")},
  };
  for (const auto& entry : cases) {
    // Each case fills a fresh QMimeData, and its name is printed when the expectation fails.
    QMimeData data;
    entry.fill(data);
    EXPECT_EQ(DroppedAddress(data), entry.expected) << entry.name;
  }
}

}  // namespace
}  // namespace ui
