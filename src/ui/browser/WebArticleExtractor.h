// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/reading/ArticleExtractor.h"

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

namespace ui {

// Mozilla's Readability as the program carries it (a resource of the build, from the
// npm registry, pinned by its lock file), followed by the call that runs it on a copy of
// the page's document: run it in the program's own script world.
QString ArticleExtractionScript();

// The extractor of articles on Qt WebEngine: one page without a view, of the program's
// profile (the sites see the user's cookies), with the page's own scripts, pictures and
// plug-ins off. It loads the address, and once the load has finished runs Readability in
// the program's script world. A load that fails, ends in an HTTP error status or does not
// finish within the request's time limit fails the request; so does an extraction that
// takes longer than kExtractionMs, after which the page and its renderer are thrown away
// (a busy renderer would hold up the next request) and a new page serves the next one.
class WebArticleExtractor : public QObject, public shell::ArticleExtractor {
  Q_OBJECT

 public:
  static constexpr int kExtractionMs = 15'000;

  explicit WebArticleExtractor(QWebEngineProfile& profile, QObject* parent = nullptr);
  ~WebArticleExtractor() override;

  // The answer of the extraction script as it came (a UTF-8 JSON text, see
  // shell::ReadExtraction), or nothing and why the page gave none.
  using JsonDone = std::function<void(std::optional<std::string> json, std::string reason)>;

  void Extract(const shell::ExtractRequest& request, Done done) override;
  // The same, for a helper that hands the answer on as it came.
  void ExtractJson(const shell::ExtractRequest& request, JsonDone done);
  void Abandon() override;

 private:
  enum class Stage { kIdle, kLoading, kExtracting };

  void MakePage();
  void LoadingChanged(const QWebEngineLoadingInfo& info);
  void RunExtraction();
  void TimeLimitReached();
  void Answer(std::optional<std::string> json, const std::string& reason);
  void Fail(const std::string& reason);
  void Rest();
  void DropPage();

  QWebEngineProfile& profile_;
  QWebEnginePage* page_ = nullptr;
  QTimer limit_;
  Stage stage_ = Stage::kIdle;
  JsonDone done_;
  int64_t timeLimitMs_ = 0;
  // Counts the requests, so that an extraction's late answer is known to be stale.
  uint64_t generation_ = 0;
  bool pageLoading_ = false;
  bool startPending_ = false;
  QUrl url_;
};

}  // namespace ui
