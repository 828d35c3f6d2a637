// SPDX-License-Identifier: MIT
#include "ui/browser/WebArticleExtractor.h"

#include <QFile>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <algorithm>
#include <utility>

#include "text/Literal.h"
#include "ui/browser/PageLoadFailure.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// The page the articles are read from. Nobody sees it and nothing of the page runs: no
// scripts of its own, no pictures, no plug-ins, no sound, no window, no question. It goes
// only to web addresses: an item's link that names a local file gets nothing.
class ArticlePage : public QWebEnginePage {
 public:
  // Each article page shares the given profile, so cookies and storage are the profile's. The
  // settings made here hold for this page only, and muting keeps any media silent even if it
  // plays.
  ArticlePage(QWebEngineProfile& profile, QObject* parent) : QWebEnginePage(&profile, parent) {
    setAudioMuted(true);
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    // File URLs stay out of reach even for content that is itself local.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  }

 protected:
  // Only http, https and about:blank pass. about:blank must pass because Rest() loads it to empty
  // the page between requests. A refused navigation, for example to a file: or custom-scheme link,
  // loads nothing.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           url == QUrl(QStringLiteral("about:blank"));
  }
  // No script dialog or console message reaches the user: alerts are dropped, and confirms and
  // prompts are answered with a refusal.
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// If the resource cannot be opened, the text is empty and the script consists of the extraction
// call alone.
QString ReadabilitySource() {
  QFile file(QStringLiteral(":/readability/Readability.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QString ArticleExtractionScript() {
  // The script is built once, on the first call, and reused. The "\n;\n" ends the library's last
  // statement, so the call that follows is never parsed as a continuation of it.
  static const QString script = ReadabilitySource() + QStringLiteral("\n;\n") + ToQString(shell::ExtractionCall());
  return script;
}

WebArticleExtractor::WebArticleExtractor(QWebEngineProfile& profile, QObject* parent)
    : QObject(parent), profile_(profile) {
  // One deadline covers each stage; RunExtraction restarts the same timer with its own limit.
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, this, [this] { TimeLimitReached(); });
}

WebArticleExtractor::~WebArticleExtractor() {
  // The callback is cleared before the page goes, so nothing that happens while the object is
  // being torn down answers a caller.
  done_ = nullptr;
  delete page_;
}

void WebArticleExtractor::MakePage() {
  page_ = new ArticlePage(profile_, this);
  pageLoading_ = false;
  connect(page_, &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
}

// A JSON answer is parsed by ReadExtraction; a failure becomes an ExtractResult that carries only
// the reason.
void WebArticleExtractor::Extract(const shell::ExtractRequest& request, Done done) {
  ExtractJson(request, [done = std::move(done)](std::optional<std::string> json, std::string reason) {
    if (json) {
      done(shell::ReadExtraction(*json));
      return;
    }
    shell::ExtractResult failed;
    failed.reason = std::move(reason);
    done(std::move(failed));
  });
}

void WebArticleExtractor::ExtractJson(const shell::ExtractRequest& request, JsonDone done) {
  // A request still in progress is dropped without an answer. Raising the generation makes any
  // extraction answer still on its way stale.
  Abandon();
  ++generation_;
  const QUrl url(QString::fromStdString(request.address), QUrl::TolerantMode);
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
    done(std::nullopt, text::J("Webのページではありません"));
    return;
  }
  if (page_ == nullptr) MakePage();
  done_ = std::move(done);
  url_ = url;
  timeLimitMs_ = request.timeLimitMs;
  stage_ = Stage::kLoading;
  // QTimer takes an int. A limit of 0 or less becomes 1 ms, so the request fails almost at once,
  // and anything above INT32_MAX is capped. A limit of 30000 stays 30000.
  limit_.start(static_cast<int>(std::clamp<int64_t>(request.timeLimitMs, 1, INT32_MAX)));
  // A load of the page's that has not ended yet (one given up, the rest after the last
  // request) ends first: its end must not be taken for this one's.
  if (pageLoading_) {
    startPending_ = true;
  } else {
    pageLoading_ = true;
    page_->load(url_);
  }
}

void WebArticleExtractor::Abandon() {
  if (stage_ == Stage::kIdle) return;
  done_ = nullptr;
  Rest();
}

void WebArticleExtractor::LoadingChanged(const QWebEngineLoadingInfo& info) {
  // Every status other than LoadStarted (succeeded, failed, stopped) marks the end of the page's
  // current load.
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
  pageLoading_ = false;
  // This end belongs to the earlier load, so the waiting load starts now, but only if the request
  // is still loading.
  if (startPending_) {
    startPending_ = false;
    if (stage_ == Stage::kLoading) {
      pageLoading_ = true;
      page_->load(url_);
    }
    return;
  }
  // Ends that arrive while idle, such as the end of the about:blank load from Rest(), are ignored
  // here.
  if (stage_ != Stage::kLoading) return;
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      RunExtraction();
      return;
    default:
      Fail(PageLoadFailure(info));
      return;
  }
}

void WebArticleExtractor::RunExtraction() {
  // The request's time limit is replaced by kExtractionMs (15 s) for the script.
  stage_ = Stage::kExtracting;
  limit_.start(kExtractionMs);
  // The callback may arrive after this object is deleted, after a newer request has begun, or
  // after the deadline has passed. The QPointer, the generation and the stage check between them
  // drop all three cases.
  const uint64_t generation = generation_;
  const QPointer<WebArticleExtractor> self(this);
  page_->runJavaScript(ArticleExtractionScript(), QWebEngineScript::ApplicationWorld,
                       [self, generation](const QVariant& answer) {
                         if (self.isNull() || self->generation_ != generation || self->stage_ != Stage::kExtracting) {
                           return;
                         }
                         self->Answer(answer.toString().toStdString(), {});
                       });
}

void WebArticleExtractor::TimeLimitReached() {
  if (stage_ == Stage::kIdle) return;
  if (stage_ == Stage::kExtracting) {
    // The renderer is still at the extraction: it goes with its page.
    DropPage();
    Fail(text::J("本文の抽出が時間内に終わりませんでした"));
    return;
  }
  // The request's own load never started while the earlier one was overdue. Clearing the flag
  // makes Rest() load about:blank over that earlier load instead of sending Stop.
  if (startPending_) pageLoading_ = false;
  // Integer seconds: 30000 ms gives "time limit 30 s exceeded" and 1500 ms gives "1 s".
  Fail("time limit " + std::to_string(timeLimitMs_ / 1000) + " s exceeded");
}

void WebArticleExtractor::Fail(const std::string& reason) {
  Answer(std::nullopt, reason);
}

void WebArticleExtractor::Answer(std::optional<std::string> json, const std::string& reason) {
  // The callback is taken out and Rest() runs before it is called. A callback that starts a new
  // request then finds the extractor idle, and its new state is not reset afterwards.
  JsonDone done = std::move(done_);
  done_ = nullptr;
  Rest();
  if (done) done(std::move(json), reason);
}

void WebArticleExtractor::Rest() {
  stage_ = Stage::kIdle;
  startPending_ = false;
  limit_.stop();
  if (page_ == nullptr) return;
  // The page lets go of the article's page (its memory, a load that did not end) until
  // the next request.
  if (pageLoading_) {
    // A running load is stopped; its end, reported through loadingChanged, clears pageLoading_.
    // Otherwise about:blank is loaded and marked as loading, so the next request waits for that
    // load to end first.
    page_->triggerAction(QWebEnginePage::Stop);
  } else {
    pageLoading_ = true;
    page_->load(QUrl(QStringLiteral("about:blank")));
  }
}

void WebArticleExtractor::DropPage() {
  if (page_ == nullptr) return;
  // Disconnecting first keeps the doomed page's loadingChanged from reaching this object. Clearing
  // pageLoading_ lets the next page start its load immediately.
  page_->disconnect(this);
  page_->deleteLater();
  page_ = nullptr;
  pageLoading_ = false;
}

}  // namespace ui
