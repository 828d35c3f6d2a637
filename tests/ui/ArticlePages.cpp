// SPDX-License-Identifier: MIT
#include "ArticlePages.h"

#include "text/Literal.h"

namespace ui::articlepages {
namespace {

// Builds a heading, a byline, one paragraph for each sentence of kArticleSentences (the sentence
// twice plus a fixed sentence), and a ruby paragraph.
std::string Article() {
  std::string body = "<article><h1>都心で今年一番の冷え込み</h1><p class=\"byline\">報道部 記者</p>";
  // Each paragraph is long, as a news article's are; the sentences repeat a little so
  // that the article is well above what an extraction asks of a page.
  for (const char* sentence : kArticleSentences) {
    body += "<p>" + std::string(sentence) + std::string(sentence) +
            "朝の通勤時間帯には、白い息を吐きながら駅へ急ぐ人の姿が見られました。</p>";
  }
  // ExpectTheNewsArticle looks for this ruby markup unchanged in the extracted content.
  body += "<p>「<ruby>霜柱<rt>しもばしら</rt></ruby>を踏むのが楽しみです」と、子どもたちは話していました。</p>";
  body += "</article>";
  return body;
}

// Builds thirteen navigation links, an advertisement and a five-item ranking side bar, which hold
// the texts of kClutter.
std::string Clutter() {
  std::string nav = "<nav><ul>";
  for (int i = 0; i < 12; ++i)
    nav += "<li><a href=\"/section/" + std::to_string(i) + "\">部門" + std::to_string(i) + "</a></li>";
  nav += "<li><a href=\"/\">トップページへ戻る</a></li></ul></nav>";
  const std::string ad = "<div class=\"ad advertisement\" id=\"ad-top\"><a href=\"/ad\">今だけ半額セール</a></div>";
  std::string side = "<aside class=\"sidebar\"><h3>ランキング</h3><ol>";
  for (int i = 1; i <= 5; ++i)
    side += "<li><a href=\"/rank/" + std::to_string(i) + "\">ランキング第" + std::string(i == 1 ? "一" : "二") +
            "位の記事</a></li>";
  side += "</ol></aside>";
  return nav + ad + side;
}

}  // namespace

std::string NewsPage(const std::string& title) {
  // The closing script would replace the article with "差し替えられた本文", a text listed in kClutter, so
  // extracted content that contains it shows that the page's script ran.
  return "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>" + title +
         "</title></head><body><header>" + Clutter() + "</header><main>" + Article() +
         "<div class=\"ad\">今だけ半額セール 広告</div></main>"
         "<footer><a href=\"/about\">会社概要と利用規約</a></footer>"
         "<script>document.querySelector('article').innerHTML = '<p>差し替えられた本文</p>';</script>"
         "</body></html>";
}

void Serve(testsupport::LoopbackServer& server) {
  httplib::Server& routes = server.Routes();
  routes.Get("/news", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(NewsPage("冷え込みのニュース"), "text/html; charset=utf-8");
  });
  routes.Get("/news-sjis", [](const httplib::Request&, httplib::Response& response) {
    std::string page = NewsPage("冷え込みのニュース");
    // The 15 characters replaced are exactly charset="utf-8". The content type names no charset,
    // so the meta tag is the only place that names the encoding.
    page.replace(page.find("charset=\"utf-8\""), 15, "charset=\"Shift_JIS\"");
    response.set_content(text::J(page), "text/html");
  });
  routes.Get("/empty", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><head><title>目次</title></head><body>" + Clutter() + "</body></html>",
                         "text/html; charset=utf-8");
  });
  routes.Get("/endless", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider(
        "text/html; charset=utf-8", [&server, sent = 0](size_t, httplib::DataSink& sink) mutable {
          // The first call sends the start of a page with one sentence. Later calls each hold the
          // server and then send a single space.
          if (sent == 0) {
            ++sent;
            const std::string start =
                "<html><head><title>終わらない</title></head><body><p>" + std::string(kArticleSentences[0]) + "</p>";
            return sink.write(start.data(), start.size());
          }
          // A space now and then, so that the server is never silent for long; the end comes
          // only when the server stops.
          if (sent++ > 3000) {
            sink.done();
            return true;
          }
          server.Hold(200);
          return sink.write(" ", 1);
        });
  });
  routes.Get("/crowded", [](const httplib::Request&, httplib::Response& response) {
    std::string page = "<html><head><title>多すぎる</title></head><body>";
    // Each "<span>ソ</span>" takes 6 + 3 + 7 = 16 bytes in UTF-8, so 40,000 of them fit without
    // reallocating.
    page.reserve(40'000 * 16);
    for (int i = 0; i < 40'000; ++i) page += "<span>ソ</span>";
    response.set_content(page + "</body></html>", "text/html; charset=utf-8");
  });
  routes.Get("/long", [](const httplib::Request&, httplib::Response& response) {
    std::string page = "<html><head><title>長すぎる</title></head><body><article>";
    // Few, long paragraphs: the length counts here, not the number of elements.
    std::string paragraph = "<p>";
    // One paragraph holds 100 copies of two sentences, and copies of it are added until the page
    // reaches 3,000,000 bytes.
    for (int i = 0; i < 100; ++i) paragraph += std::string(kArticleSentences[1]) + kArticleSentences[2];
    paragraph += "</p>";
    while (page.size() < 3'000'000) page += paragraph;
    response.set_content(page + "</article></body></html>", "text/html; charset=utf-8");
  });
}

}  // namespace ui::articlepages
