// SPDX-License-Identifier: MIT
// The articles of 20 news pages found by Readability in plover-compose, the helper that
// plover-cli starts (as "plover-cli fulltext" and the full text after "plover-cli update"
// do), the pages served on the loopback address: each page has a navigation bar, a side
// bar of links, advertisements and a Japanese article of about 3,400 characters with ruby.
// Reported: the time of the first article (which starts the helper and its engine), the
// time per article after it, and the memory of the helper, as the proportional set size
// (PSS) of it and of every process it started (the engine's renderer and helpers), after
// the first article and after the 20.
//
// Each run starts a fresh helper; the figures are the minimum and the median of 3 runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BenchData.h"
#include "platform/PlainEventLoop.h"
#include "shell/offline/ComposerProcess.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "text/Convert.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kPages = 20;
constexpr int kParagraphs = 40;  // of about 85 characters each

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string NewsPage(int number) {
  std::string page = "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>ニュース " +
                     std::to_string(number) + "</title></head><body><header><nav><ul>";
  for (int i = 0; i < 30; ++i)
    page += "<li><a href=\"/section/" + std::to_string(i) + "\">部門" + std::to_string(i) + "</a></li>";
  page += "</ul></nav><div class=\"ad\"><a href=\"/ad\">今だけ半額セール</a></div></header><main><article><h1>見出し " +
          std::to_string(number) + "</h1>";
  for (int paragraph = 0; paragraph < kParagraphs; ++paragraph) {
    page +=
        "<p>東京都心では今朝、今年一番の冷え込みとなりました。気象庁によりますと、最低気温は氷点下一度を観測し、"
        "平年より四度低くなりました。<ruby>霜柱<rt>しもばしら</rt></ruby>が見られた所もあります。段落" +
        std::to_string(paragraph) + "。</p>";
  }
  page += "</article><aside class=\"sidebar\"><ol>";
  for (int i = 0; i < 20; ++i)
    page += "<li><a href=\"/rank/" + std::to_string(i) + "\">ランキングの記事 " + std::to_string(i) + "</a></li>";
  return page + "</ol></aside></main><footer>会社概要</footer></body></html>";
}

struct RunFigures {
  double firstMs = 0;
  std::vector<double> laterMs;
  double pssFirstMiB = 0;
  double pssAfterMiB = 0;
  int failed = 0;
};

RunFigures Run(testsupport::LoopbackServer& server) {
  testsupport::TempDir folder;
  platform::PlainEventLoop loop;
  shell::ComposerProcess helper(loop, PLOVER_COMPOSE, {"--data", folder.Path()}, folder / "compose.part");
  RunFigures figures;
  for (int page = 0; page < kPages; ++page) {
    std::optional<shell::ExtractResult> result;
    const Clock::time_point start = Clock::now();
    helper.Extract(shell::ExtractRequest{server.Url("/news/" + std::to_string(page)), 60'000},
                   [&](shell::ExtractResult answer) {
                     result = std::move(answer);
                     loop.Quit();
                   });
    if (!result) loop.Run();
    (page == 0 ? figures.firstMs : figures.laterMs.emplace_back()) = MsSince(start);
    if (!result || result->outcome != shell::ExtractOutcome::kArticle || result->article.length < kParagraphs * 80) {
      // The first failure says why, so that a broken set-up shows itself.
      if (figures.failed++ == 0) {
        std::fprintf(stderr, "bench_article: page %d: %s\n", page,
                     !result                                              ? "no answer"
                     : result->outcome == shell::ExtractOutcome::kArticle ? "article too short"
                                                                          : text::SjisToUtf8(result->reason).c_str());
      }
    }
    if (page == 0) figures.pssFirstMiB = bench::ProcessTreePssMiB(helper.HelperPid());
  }
  figures.pssAfterMiB = bench::ProcessTreePssMiB(helper.HelperPid());
  return figures;
}

}  // namespace

int main() {
  testsupport::LoopbackServer server;
  server.Routes().Get(R"(/news/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(NewsPage(std::stoi(request.matches[1].str())), "text/html; charset=utf-8");
  });
  server.Start();
  std::printf("%d news pages on the loopback address, one after another; each run a fresh helper\n", kPages);
  std::vector<double> first, perPage, memoryFirst, memoryAfter;
  for (int run = 1; run <= kRuns; ++run) {
    const RunFigures figures = Run(server);
    if (figures.failed > 0 || figures.laterMs.size() != kPages - 1) {
      std::fprintf(stderr, "bench_article: run %d failed (%d pages without their article)\n", run, figures.failed);
      return 1;
    }
    std::printf(
        "run %d: first article %.0f ms, later articles %.0f ms (median), %.0f..%.0f ms; helper PSS %.0f MiB "
        "after the first, %.0f MiB after %d\n",
        run, figures.firstMs, bench::Median(figures.laterMs),
        *std::min_element(figures.laterMs.begin(), figures.laterMs.end()),
        *std::max_element(figures.laterMs.begin(), figures.laterMs.end()), figures.pssFirstMiB, figures.pssAfterMiB,
        kPages);
    std::fflush(stdout);
    first.push_back(figures.firstMs);
    perPage.push_back(bench::Median(figures.laterMs));
    memoryFirst.push_back(figures.pssFirstMiB);
    memoryAfter.push_back(figures.pssAfterMiB);
  }
  std::printf("first article: %.0f ms (min), %.0f ms (median)\n", *std::min_element(first.begin(), first.end()),
              bench::Median(first));
  std::printf("per article after the first: %.0f ms (min of the runs' medians), %.0f ms (median)\n",
              *std::min_element(perPage.begin(), perPage.end()), bench::Median(perPage));
  std::printf(
      "helper with its engine: %.0f MiB PSS after one article (median), %.0f MiB after %d (min), %.0f MiB "
      "(median)\n",
      bench::Median(memoryFirst), *std::min_element(memoryAfter.begin(), memoryAfter.end()), kPages,
      bench::Median(memoryAfter));
  return 0;
}
