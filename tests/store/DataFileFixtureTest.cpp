// SPDX-License-Identifier: MIT
// A data file written by hand to the byte rules loads with every field, and saving the
// loaded tree gives the same bytes back.
#include <gtest/gtest.h>

#include "DataFileSupport.h"

namespace store::testing {
namespace {

using text::J;

class FixtureFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bytes are kept so that the saving test can compare the rewritten file with them byte for
    // byte.
    fixture = testsupport::ReadFile(FixturePath("fixture.plover.dat"));
    // A fatal failure in SetUp ends the set-up, and gtest then skips the test body, so no test
    // runs against an empty or unloaded tree.
    ASSERT_FALSE(fixture.empty());
    testsupport::WriteFile(dir / "plover.dat", fixture);
    // Loading reads plover.dat from the temporary directory and must accept the whole file.
    ASSERT_TRUE(run.Load());
  }

  // Members are built in declaration order, so dir must stay declared before run, whose
  // initializer reads dir.Path().
  testsupport::TempDir dir;
  ProgramRun run{dir.Path()};
  std::string fixture;
};

TEST_F(FixtureFileTest, LoadsTheTreeWithCaptionsKindsAndExpansion) {
  TTreeNodeExt* root = run.Root();
  // The root holds a group, a search and a plain channel, in the file's order.
  ASSERT_EQ(root->ChildCount(), 3u);
  TTreeNodeExt* news = root->Child(0);
  EXPECT_EQ(news->Caption(), J("ニュース"));
  EXPECT_EQ(news->Kind(), NodeKind::kGroup);
  EXPECT_TRUE(news->Expanded());
  ASSERT_EQ(news->ChildCount(), 2u);
  EXPECT_EQ(news->Child(0)->Caption(), J("技術ブログ"));
  EXPECT_EQ(news->Child(0)->Kind(), NodeKind::kChannel);
  TTreeNodeExt* nested = news->Child(1);
  EXPECT_EQ(nested->Caption(), J("入れ子のフォルダ"));
  EXPECT_FALSE(nested->Expanded());
  ASSERT_EQ(nested->ChildCount(), 1u);
  EXPECT_EQ(nested->Child(0)->Caption(), J("停止中のフィード"));
  // A channel can be kept as stopped in the file, and it loads with that kind, not as a plain
  // channel.
  EXPECT_EQ(nested->Child(0)->Kind(), NodeKind::kStopped);
  EXPECT_EQ(root->Child(1)->Caption(), J("ニュース AND 技術"));
  EXPECT_EQ(root->Child(1)->Kind(), NodeKind::kSearch);
  EXPECT_EQ(run.store.Tree().SearchItemCount(), 1);
  EXPECT_EQ(root->Child(2)->Caption(), "Plain feed");
  // The plain feed's recovery number is read from its own line in the file.
  EXPECT_EQ(root->Child(2)->Data()->recovery, 7);

  // Totals: three items below the blog (one unread), one unread below the stopped feed.
  EXPECT_EQ(root->ItemTotal(), 4);
  EXPECT_EQ(root->UnreadTotal(), 2);
  EXPECT_EQ(news->ItemTotal(), 4);
  EXPECT_EQ(nested->UnreadTotal(), 1);
  EXPECT_TRUE(news->Bold());
  // A load alone leaves the data unmodified, which is why the saving test marks the store modified
  // before it saves.
  EXPECT_FALSE(run.store.DataModified());
  EXPECT_FALSE(run.guard.XmlParserMissing());
}

TEST_F(FixtureFileTest, LoadsEveryChannelField) {
  const TSiteList& blog = *run.Root()->Child(0)->Child(0)->Data();
  const TSiteRecord& site = blog.Site;
  EXPECT_EQ(site.rdfurl, "http://example.jp/rss.xml");
  EXPECT_EQ(site.imgurl, "http://example.jp/logo.png");
  EXPECT_EQ(site.imgtitle, J("ロゴ画像"));
  EXPECT_EQ(site.imglink, "http://example.jp/");
  EXPECT_EQ(site.title, J("技術ブログ - Example"));
  EXPECT_EQ(site.link, "http://example.jp/");
  // The file keeps a line break as a TAB, and reading turns it into a lone CR, so the text holds
  // CR and not CR LF.
  EXPECT_EQ(site.desc, J("日々の記録") + "\r" + J("二行目"));
  EXPECT_EQ(site.de_cd, J("<p>日々の記録</p>"));
  EXPECT_EQ(site.encoded, J("全文です"));
  EXPECT_EQ(site.en_cd, J("<div>全文です</div>"));
  EXPECT_EQ(site.creator, J("山田太郎"));
  EXPECT_EQ(site.category, J("技術"));
  EXPECT_EQ(site.modified, 39449.5);
  EXPECT_EQ(site.pubdate, "Wed, 02 Jan 2008 12:00:00 +0900");
  EXPECT_EQ(blog.server, "Wed, 02 Jan 2008 03:00:00 GMT");
  EXPECT_EQ(blog.client, 39450.25);
  EXPECT_EQ(blog.authorize, "0A1B2C3D");
  EXPECT_EQ(blog.refresh, 60);
  EXPECT_EQ(blog.noread, 1);
  EXPECT_EQ(blog.datecomp, 1);
  EXPECT_EQ(blog.gonecount, 2);
  EXPECT_EQ(blog.gonedate, 39448.75);
  EXPECT_EQ(blog.itemmax, 50);
  EXPECT_EQ(blog.datemax, 30);
  EXPECT_EQ(blog.keyword, J("Linux カーネル"));
  EXPECT_EQ(blog.htmlrss, 1);
  EXPECT_EQ(blog.regexpr, "<a href=\"(.*?)\">(.*?)</a>");
  EXPECT_EQ(blog.encflag, 1);
  EXPECT_EQ(blog.entojp, 1);
  EXPECT_EQ(blog.linkop, 1);
  EXPECT_EQ(blog.clone, "http://example.jp/clone.xml");
  // The field is signed, and the file's 4294967295 loads as all bits set; the cast back to
  // uint32_t checks those bits.
  EXPECT_EQ(static_cast<uint32_t>(blog.recovery), 4294967295u);  // written unsigned
  // A file from before entity tags and the servers' hints were kept: none of them.
  EXPECT_EQ(blog.etag, "");
  // Keys missing from the file leave their fields at the start value, zero here.
  EXPECT_EQ(blog.maxage, 0);
  EXPECT_EQ(blog.retrydate, 0);
}

TEST_F(FixtureFileTest, LoadsEveryItemFieldInFileOrder) {
  const TSiteList& blog = *run.Root()->Child(0)->Child(0)->Data();
  ASSERT_EQ(blog.Count(), 3u);
  const TSiteRecord& first = *blog.ItemAt(0);
  EXPECT_EQ(first.read, ItemState::kRead);
  EXPECT_EQ(first.title, J("最初の記事"));
  EXPECT_EQ(first.link, "http://example.jp/1");
  // Each TAB in the stored line becomes one CR, so three lines come back joined by two CRs.
  EXPECT_EQ(first.desc, J("一行目") + "\r" + J("二行目") + "\r" + J("三行目"));
  EXPECT_EQ(first.de_cd, J("<b>一行目</b>"));
  EXPECT_EQ(first.encoded, J("本文"));
  EXPECT_EQ(first.en_cd, J("<p>本文</p>"));
  EXPECT_EQ(first.creator, J("佐藤"));
  EXPECT_EQ(first.category, J("お知らせ"));
  EXPECT_EQ(first.commurl, "http://example.jp/1#comments");
  EXPECT_EQ(first.commnum, 12);
  EXPECT_EQ(first.enclose, "http://example.jp/1.mp3");
  EXPECT_EQ(first.xmlbase, "http://example.jp/base/");
  EXPECT_EQ(first.modified, 39449.5);
  EXPECT_EQ(first.pubdate, "2008-01-02T12:00:00+09:00");
  EXPECT_EQ(first.mht, "0001.mht");
  // Each item loaded points back to the channel that holds it.
  EXPECT_EQ(first.Owner, &blog);
  EXPECT_EQ(blog.ItemAt(1)->read, ItemState::kUnread);
  // The file holds this day number to 15 significant digits, and EXPECT_DOUBLE_EQ allows a few
  // units of difference in the last place.
  EXPECT_DOUBLE_EQ(blog.ItemAt(1)->modified, 39450.0416666667);
  EXPECT_EQ(blog.ItemAt(2)->read, ItemState::kProtected);
  EXPECT_EQ(blog.ItemAt(2)->title, J("保護した記事"));
}

TEST_F(FixtureFileTest, SavingTheLoadedTreeGivesTheSameBytes) {
  // The load left the store unmodified, so it is marked modified here first.
  run.store.SetModified();
  ASSERT_EQ(run.Save(), SaveResult::kSaved);
  EXPECT_EQ(testsupport::ReadFile(dir / "plover.dat"), fixture);
  // The save leaves no plover.tmp behind in the directory.
  EXPECT_FALSE(testsupport::FileExists(dir / "plover.tmp"));
  EXPECT_FALSE(run.store.DataModified());
  // A save that succeeds shows no dialog.
  EXPECT_TRUE(run.dialogs.shown.empty());
}

}  // namespace
}  // namespace store::testing
