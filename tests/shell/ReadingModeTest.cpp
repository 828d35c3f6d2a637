// SPDX-License-Identifier: MIT
// The reading mode without a browser: the page it makes of an article (horizontal and
// vertical, short numbers upright, nothing of the page's scripts), and the command with a
// browser the test plays: a new page in the tab's history, the layout commands showing
// the page in front again, and what it says where there is no article.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "present/PreparedStyle.h"
#include "settings/Settings.h"
#include "shell/reading/ReaderPage.h"
#include "shell/reading/ReadingMode.h"
#include "text/Convert.h"
#include "text/Literal.h"

namespace shell {
namespace {

using text::J;

// Each row holds the gtest case name, the input markup and the markup expected back; both strings
// pass through J before they are compared.
struct NumbersCase {
  const char* name;
  const char* markup;  // UTF-8
  const char* upright;
};

class UprightNumbers : public testing::TestWithParam<NumbersCase> {};

// Runs of one or two digits get wrapped in a tcy span: 12月3日 gives two spans. Four digits (2024)
// stay as they are, and so do numbers joined by a point or a comma (3.14, 1,000). Digits inside a
// tag's attributes or inside a character reference are not touched.
TEST_P(UprightNumbers, OnlyShortNumbersOutsideTagsAndReferences) {
  EXPECT_EQ(UprightShortNumbers(J(GetParam().markup)), J(GetParam().upright));
}

// The last argument names each instance after its row's name field, so a failing case reports
// DayAndMonth rather than an index.
INSTANTIATE_TEST_SUITE_P(Cases, UprightNumbers,
                         testing::Values(NumbersCase{"DayAndMonth", "12月3日",
                                                     "<span class=\"tcy\">12</span>月<span class=\"tcy\">3</span>日"},
                                         NumbersCase{"YearStaysSideways", "2024年", "2024年"},
                                         NumbersCase{"DecimalStaysWhole", "3.14と1,000", "3.14と1,000"},
                                         NumbersCase{"InsideTagsLeftAlone", "<img width=\"12\" src=\"a1.png\">5",
                                                     "<img width=\"12\" src=\"a1.png\"><span class=\"tcy\">5</span>"},
                                         NumbersCase{"ReferencesLeftAlone", "&#128512;と&amp;7",
                                                     "&#128512;と&amp;<span class=\"tcy\">7</span>"},
                                         // Characters whose second byte is a delimiter or a letter stay whole.
                                         NumbersCase{"DoubleByteNeighbours", "表9ソ10ポ",
                                                     "表<span class=\"tcy\">9</span>ソ<span class=\"tcy\">10</span>ポ"},
                                         NumbersCase{"NoDigits", "能力ー", "能力ー"}),
                         [](const testing::TestParamInfo<NumbersCase>& info) { return info.param.name; });

// One fixed article serves both the page test and the fake view's answers. Its title starts with a
// short number, its byline holds angle brackets that must be escaped, and its content mixes an
// onclick handler, a script, an iframe and a style element with ruby that must survive.
ExtractedArticle Article() {
  ExtractedArticle article;
  article.title = J("12月の表計算ソフト");
  article.byline = J("記者 <ポ>");
  article.siteName = J("能率新聞");
  article.content =
      J("<p onclick=\"x()\">本文は3行</p><script>alert(1)</script><iframe src=\"http://ad.example/\"></iframe>"
        "<ruby>霜柱<rt>しもばしら</rt></ruby><style>body{color:red}</style>");
  article.lang = "ja";
  return article;
}

// The page is converted with SjisToUtf8 before it is searched, so UTF-8 literals can be matched
// against it. This first page is horizontal at size 20 and passes a style sheet of its own.
TEST(ReaderPage, HorizontalAndVerticalPagesOfTheArticle) {
  const std::string horizontal = text::SjisToUtf8(
      ReaderPageHtml(Article(), "http://a.example/1", ReaderLayoutOf(false, 20), "h1 { color: navy }"));
  EXPECT_NE(horizontal.find("<h1>12月の表計算ソフト</h1>"), std::string::npos) << horizontal;
  // The byline's brackets come out as entities, followed by the site name and a link back to the
  // address given.
  EXPECT_NE(horizontal.find("記者 &lt;ポ&gt; - 能率新聞 | <a href=\"http://a.example/1\">元のページ</a>"),
            std::string::npos);
  EXPECT_NE(horizontal.find("<ruby>霜柱<rt>しもばしら</rt></ruby>"), std::string::npos);
  EXPECT_NE(horizontal.find("h1 { color: navy }"), std::string::npos) << "the style comes first";
  EXPECT_NE(horizontal.find("font-size: 20px"), std::string::npos);
  EXPECT_EQ(horizontal.find("vertical-rl"), std::string::npos);
  // A horizontal page wraps no numbers, even though the title begins with 12.
  EXPECT_EQ(horizontal.find("<span class=\"tcy\">"), std::string::npos);
  // The article's own script, iframe and style rules are all gone, while the style sheet passed in
  // stays.
  for (const char* gone : {"<script", "alert(1)", "<iframe", "color:red"}) {
    EXPECT_EQ(horizontal.find(gone), std::string::npos) << gone;
  }
  EXPECT_NE(horizontal.find("Content-Security-Policy\" content=\"default-src 'none';"), std::string::npos);

  // The vertical page asks for size 99 and passes an empty style sheet.
  const std::string vertical =
      text::SjisToUtf8(ReaderPageHtml(Article(), "http://a.example/1", ReaderLayoutOf(true, 99), ""));
  EXPECT_NE(vertical.find("writing-mode: vertical-rl"), std::string::npos);
  EXPECT_NE(vertical.find("text-combine-upright: all"), std::string::npos);
  EXPECT_NE(vertical.find("<h1><span class=\"tcy\">12</span>月の表計算ソフト</h1>"), std::string::npos) << vertical;
  EXPECT_NE(vertical.find("本文は<span class=\"tcy\">3</span>行"), std::string::npos);
  // The requested 99 comes out as 48px, so 48 is the upper limit the layout allows.
  EXPECT_NE(vertical.find("font-size: 48px"), std::string::npos) << "the size stays within its range";
}

// A browser the test plays: one tab, whose page is an address; extraction answers by hand.
class FakeReadingView : public ReadingModeView {
 public:
  std::string ActivePageAddress() const override { return address; }
  // An empty address stands for a tab with nothing to extract. Otherwise the callback waits in
  // pending until the test calls Answer.
  bool ExtractActivePage(ArticleExtractor::Done done) override {
    if (address.empty()) return false;
    pending = std::move(done);
    return true;
  }
  void ShowReaderPage(const std::string& page, const std::string& html, bool replace) override {
    shown.push_back({page, html, replace});
    // Moving the tab to the shown page lets a later Open see that the tab is already on a reading
    // page.
    address = page;
  }
  void SetStatusText(const std::string& text) override { statuses.push_back(text); }

  // An article answer carries Article(). Any other outcome carries the reason "HTTP 500", which
  // the status text then repeats. Pending is emptied before done runs, so the tests can check that
  // it stays empty, and a request made inside done is not overwritten.
  void Answer(ExtractOutcome outcome) {
    ASSERT_TRUE(pending);
    ExtractResult result;
    result.outcome = outcome;
    if (outcome == ExtractOutcome::kArticle) result.article = Article();
    if (outcome != ExtractOutcome::kArticle) result.reason = "HTTP 500";
    ArticleExtractor::Done done = std::move(pending);
    pending = nullptr;
    done(std::move(result));
  }

  // Each entry records one ShowReaderPage call. replace is false when the page was pushed as a new
  // history entry.
  struct Shown {
    std::string address;
    std::string html;
    bool replace;
  };
  std::string address = "http://a.example/1";
  ArticleExtractor::Done pending;
  std::vector<Shown> shown;
  std::vector<std::string> statuses;
};

// The style is always the same one, so the tests can look for its background rule in the shown
// page.
class FixedStyle : public present::StyleSource {
 public:
  const present::PreparedStyle& CurrentStyle() override { return style; }
  present::PreparedStyle style{.Name = "Simple", .Css = "body { background: ivory }"};
};

// reading is declared last so that settings, styles and view, which it is built from, are
// constructed first.
class ReadingModeTest : public testing::Test {
 protected:
  settings::Settings settings;
  FixedStyle styles;
  FakeReadingView view;
  ReadingMode reading{settings, styles, view};
};

// The first page gets the address ending in /1. After it is shown, the tab's address is that
// reading address, which is why the third Open starts no extraction.
TEST_F(ReadingModeTest, TheArticleBecomesANewPageOfTheTab) {
  reading.Open();
  EXPECT_TRUE(reading.Extracting());
  reading.Open();  // a second command while the first works does nothing
  view.Answer(ExtractOutcome::kArticle);
  EXPECT_FALSE(reading.Extracting());
  ASSERT_EQ(view.shown.size(), 1u);
  EXPECT_EQ(view.shown[0].address, "plover://page/reader/1");
  EXPECT_FALSE(view.shown[0].replace) << "back returns to the article's page";
  EXPECT_NE(view.shown[0].html.find("background: ivory"), std::string::npos);
  EXPECT_TRUE(IsReaderAddress(view.address));
  // On the reading page the command has nothing to read.
  reading.Open();
  EXPECT_FALSE(view.pending);
  EXPECT_EQ(reading.Pages().count("plover://page/reader/1"), 1u);
}

// Once the reading page is shown, each layout change is saved in settings and shown again at the
// same address with replace set.
TEST_F(ReadingModeTest, TheLayoutCommandsShowThePageInFrontAgain) {
  reading.Open();
  view.Answer(ExtractOutcome::kArticle);
  reading.SetWriting(WritingMode::kVertical);
  EXPECT_TRUE(settings.ReaderVertical);
  ASSERT_EQ(view.shown.size(), 2u);
  EXPECT_TRUE(view.shown[1].replace);
  EXPECT_EQ(view.shown[1].address, "plover://page/reader/1");
  EXPECT_NE(view.shown[1].html.find("vertical-rl"), std::string::npos);
  // 20 + 2 = 22, and the new size appears in the re-shown page.
  reading.ChangeFontSize(2);
  EXPECT_EQ(settings.ReaderFontSize, 22);
  EXPECT_NE(view.shown[2].html.find("font-size: 22px"), std::string::npos);
  // 22 - 100 is clamped to kReaderFontMin. The page is still shown again, which makes four
  // entries.
  reading.ChangeFontSize(-100);
  EXPECT_EQ(settings.ReaderFontSize, kReaderFontMin);
  // Away from a reading page the layout changes and nothing is shown.
  view.address = "http://a.example/2";
  // With the tab on an ordinary page, the change adds no fifth entry. The kept page is still
  // rebuilt horizontally.
  reading.SetWriting(WritingMode::kHorizontal);
  EXPECT_EQ(view.shown.size(), 4u);
  EXPECT_EQ(reading.Pages().at("plover://page/reader/1").find("vertical-rl"), std::string::npos)
      << "the kept page follows the layout for when back shows it";
}

// A missing article gives NoArticleText. A failure appends its reason in parentheses. An empty
// address gives NoPageText without any extraction. None of the three shows a page, and no
// extraction is left running.
TEST_F(ReadingModeTest, PagesWithoutAnArticleSaySo) {
  reading.Open();
  view.Answer(ExtractOutcome::kNoArticle);
  reading.Open();
  view.Answer(ExtractOutcome::kFailed);
  view.address.clear();
  reading.Open();
  EXPECT_TRUE(view.shown.empty());
  EXPECT_EQ(view.statuses,
            (std::vector<std::string>{ReadingMode::NoArticleText(), ReadingMode::NoArticleText() + " (HTTP 500)",
                                      ReadingMode::NoPageText()}));
  EXPECT_FALSE(reading.Extracting());
}

TEST_F(ReadingModeTest, OnlyTheLatestPagesAreKept) {
  // Each round uses a new ordinary address so that Open extracts again. Two more articles are
  // opened than are kept.
  for (size_t i = 0; i < ReadingMode::kKeptPages + 2; ++i) {
    view.address = "http://a.example/" + std::to_string(i);
    reading.Open();
    view.Answer(ExtractOutcome::kArticle);
  }
  // The count stays at kKeptPages. The first page has been dropped while a late one remains.
  EXPECT_EQ(reading.Pages().size(), ReadingMode::kKeptPages);
  EXPECT_EQ(reading.Pages().count("plover://page/reader/1"), 0u);
  EXPECT_EQ(reading.Pages().count("plover://page/reader/18"), 1u);
}

}  // namespace
}  // namespace shell
