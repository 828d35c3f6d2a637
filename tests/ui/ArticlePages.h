// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "support/LoopbackServer.h"

// Article pages a loopback server serves to the tests of the full text and the reading
// mode: what a news site looks like around its article, and pages that try an
// extractor's limits.
namespace ui::articlepages {

// Sentences of the article of /news; every one of them must be in the extracted article.
inline const char* const kArticleSentences[] = {
    "東京都心では今朝、今年一番の冷え込みとなりました。",
    "気象庁によりますと、最低気温は氷点下一度を観測し、平年より四度低くなりました。",
    "専門家は「表計算ソフトの能力を使いこなすように、寒さへの備えも計画的に」と話しています。",
    "交通機関への影響は今のところ出ていませんが、路面の凍結には注意が必要です。",
    "週末にかけても寒さは続く見込みで、ソフトウェア各社は在宅勤務を勧めています。",
};
// Texts around the article of /news that must stay out of it.
inline const char* const kClutter[] = {"トップページへ戻る", "今だけ半額セール", "ランキング第一位",
                                       "会社概要と利用規約", "差し替えられた本文"};

// Registers the pages on `server` (before it starts):
//   /news        a news page: navigation, advertisements, a side bar and a footer around a
//                long Japanese article with ruby; a script of the page would replace the
//                article if it ran
//   /news-sjis   the same article served in Shift_JIS
//   /empty       a page of navigation only: no article
//   /endless     a page whose body never ends
//   /crowded     a page of more elements than an extraction takes
//   /long        one article longer than an extraction keeps
void Serve(testsupport::LoopbackServer& server);

// The markup of the news page's article (UTF-8), for a page that wants it elsewhere.
std::string NewsPage(const std::string& title);

}  // namespace ui::articlepages
