// SPDX-License-Identifier: MIT
// Saving pages for offline reading with the off-screen page of the desktop program: 20
// local pages (about 30 KB of text each, a style sheet and three pictures) composed one
// after another, as "全てオフライン用に保存" does with the items of a channel. Reported: the
// time of the first page (which starts the engine's page), the time per page after it,
// and the memory the off-screen page costs, as the proportional set size (PSS) of this
// process and every process it started (the engine's renderer and helpers), before the
// page exists and after the 20 pages.
//
// Each run is a fresh process (this program started again with --run); the figures are
// the minimum and the median of 3 runs, drawn on the offscreen platform.
#include <unistd.h>

#include <QApplication>
#include <QWebEngineProfile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchData.h"
#include "ui/browser/WebArchiveComposer.h"
#include "ui/window/DesktopStart.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;
constexpr int kPages = 20;
constexpr char kRunSwitch[] = "--run";
constexpr char kResultTag[] = "result";

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The pages: text in Japanese and English, a style sheet and three pictures each.
void WritePages(const std::string& folder) {
  std::string picture = "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='200'>";
  for (int i = 0; i < 200; ++i) {
    picture += "<rect x='" + std::to_string(i % 32 * 10) + "' y='" + std::to_string(i / 32 * 25) +
               "' width='9' height='24' fill='#" + std::to_string(100000 + i * 3731 % 899999) + "'/>";
  }
  picture += "</svg>";
  bench::WriteBytes(folder + "style.css", "body{font-family:sans-serif;margin:2em}p{line-height:1.6}");
  for (int page = 0; page < kPages; ++page) {
    for (int image = 0; image < 3; ++image) {
      bench::WriteBytes(folder + "p" + std::to_string(page) + "_" + std::to_string(image) + ".svg", picture);
    }
    std::string html = "<!DOCTYPE html><html><head><meta charset='utf-8'><title>記事 " + std::to_string(page) +
                       "</title><link rel='stylesheet' href='style.css'></head><body><h1>記事 " + std::to_string(page) +
                       "</h1>";
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
      html +=
          "<p>今日の東京は晴れ、最高気温は二十度の見込みです。The quick brown fox jumps over the lazy dog. "
          "段落 " +
          std::to_string(paragraph) + "。週末は全国的に雨が降るでしょう。</p>";
      if (paragraph % 20 == 0) {
        html += "<img src='p" + std::to_string(page) + "_" + std::to_string(paragraph / 20) + ".svg'>";
      }
    }
    bench::WriteBytes(folder + "page" + std::to_string(page) + ".html", html + "</body></html>");
  }
}

struct RunFigures {
  double firstMs = 0;
  std::vector<double> laterMs;
  double pssBeforeMiB = 0;
  double pssAfterMiB = 0;
  int failed = 0;
};

int RunOnce(int argc, char** argv, const std::string& folder) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::PrepareWebEngine();
  QApplication application(argc, argv);
  auto* profile = new QWebEngineProfile(QStringLiteral("Plover"));
  profile->setPersistentStoragePath(QString::fromStdString(folder + "browser"));
  RunFigures figures;
  {
    ui::WebArchiveComposer composer(*profile, folder + "compose.part");
    figures.pssBeforeMiB = bench::ProcessTreePssMiB(::getpid());
    for (int page = 0; page < kPages; ++page) {
      bool done = false;
      const Clock::time_point start = Clock::now();
      composer.Compose(shell::ComposeRequest{"file://" + folder + "page" + std::to_string(page) + ".html", 0, 60'000},
                       [&](shell::ComposeResult result) {
                         done = true;
                         if (!result.composed || result.archive.size() < 10'000) ++figures.failed;
                       });
      while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      (page == 0 ? figures.firstMs : figures.laterMs.emplace_back()) = MsSince(start);
    }
    figures.pssAfterMiB = bench::ProcessTreePssMiB(::getpid());
  }
  delete profile;
  std::printf("%s %.1f %.1f %.1f %d", kResultTag, figures.firstMs, figures.pssBeforeMiB, figures.pssAfterMiB,
              figures.failed);
  for (double ms : figures.laterMs) std::printf(" %.1f", ms);
  std::printf("\n");
  std::fflush(stdout);
  return 0;
}

bool RunChild(const std::string& program, const std::string& folder, RunFigures& figures) {
  const std::string command = "'" + program + "' " + kRunSwitch + " '" + folder + "' 2>/dev/null";
  std::FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return false;
  bool found = false;
  char line[4096];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    if (std::strncmp(line, kResultTag, std::strlen(kResultTag)) != 0) continue;
    std::istringstream fields(line + std::strlen(kResultTag));
    fields >> figures.firstMs >> figures.pssBeforeMiB >> figures.pssAfterMiB >> figures.failed;
    double ms = 0;
    while (fields >> ms) figures.laterMs.push_back(ms);
    found = figures.laterMs.size() == kPages - 1;
  }
  return ::pclose(child) == 0 && found;
}

int Compare() {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  bench::TempFolder folder;
  if (folder.Path().empty()) return 1;
  WritePages(folder.Path());
  std::printf("%d local pages (file:), one after another; each run a fresh process\n", kPages);
  std::vector<double> first, perPage, pageMemory, total;
  for (int run = 1; run <= kRuns; ++run) {
    RunFigures figures;
    if (!RunChild(program, folder.Path(), figures) || figures.failed > 0) {
      std::fprintf(stderr, "bench_archive: run %d failed\n", run);
      return 1;
    }
    const double median = bench::Median(figures.laterMs);
    std::printf(
        "run %d: first page %.0f ms, later pages %.0f ms (median), %.0f..%.0f ms; PSS %.0f MiB before, "
        "%.0f MiB after (+%.0f MiB)\n",
        run, figures.firstMs, median, *std::min_element(figures.laterMs.begin(), figures.laterMs.end()),
        *std::max_element(figures.laterMs.begin(), figures.laterMs.end()), figures.pssBeforeMiB, figures.pssAfterMiB,
        figures.pssAfterMiB - figures.pssBeforeMiB);
    std::fflush(stdout);
    first.push_back(figures.firstMs);
    perPage.push_back(median);
    pageMemory.push_back(figures.pssAfterMiB - figures.pssBeforeMiB);
    total.push_back(figures.pssAfterMiB);
  }
  std::printf("first page: %.0f ms (min), %.0f ms (median)\n", *std::min_element(first.begin(), first.end()),
              bench::Median(first));
  std::printf("per page after the first: %.0f ms (min of the runs' medians), %.0f ms (median)\n",
              *std::min_element(perPage.begin(), perPage.end()), bench::Median(perPage));
  std::printf("off-screen page: +%.0f MiB PSS (min), +%.0f MiB (median); whole process tree %.0f MiB (median)\n",
              *std::min_element(pageMemory.begin(), pageMemory.end()), bench::Median(pageMemory), bench::Median(total));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kRunSwitch) == 0) return RunOnce(argc, argv, argv[2]);
  return Compare();
}
