// SPDX-License-Identifier: MIT
#include "ui/browser/WebArchiveComposer.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <optional>

#include "platform/Files.h"
#include "text/Convert.h"
#include "text/Literal.h"
#include "ui/browser/PageLoadFailure.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// The least time a save of a loaded page gets, however short the load's limit is.
constexpr int64_t kLeastSaveMs = 30'000;

// Keeps out of the archive what the Mht settings leave out.
class SuppressionInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void SetSuppressed(int flags) { flags_ = flags; }

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    int flag = 0;
    switch (info.resourceType()) {
      case QWebEngineUrlRequestInfo::ResourceTypeImage:
      case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        flag = shell::kSuppressImages;
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        flag = shell::kSuppressSounds;
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        flag = shell::kSuppressFrames;
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeObject:
      case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
        flag = shell::kSuppressObjects;
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        flag = shell::kSuppressStyleSheets;
        break;
      default:
        break;
    }
    if ((flags_ & flag) != 0) info.block(true);
  }

 private:
  int flags_ = 0;
};

}  // namespace

// The page that loads what is saved. Nobody sees it: it asks nothing, opens no window and
// plays no sound; it goes only to addresses a browser tab would show.
class ArchivePage : public QWebEnginePage {
 public:
  explicit ArchivePage(QWebEngineProfile& profile, QObject* parent)
      : QWebEnginePage(&profile, parent), interceptor_(this) {
    setUrlRequestInterceptor(&interceptor_);
    setAudioMuted(true);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
  }

  void SetSuppressed(int flags) {
    interceptor_.SetSuppressed(flags);
    settings()->setAttribute(QWebEngineSettings::AutoLoadImages, (flags & shell::kSuppressImages) == 0);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, (flags & shell::kSuppressObjects) == 0);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file") ||
           scheme == QLatin1String("about") || scheme == QLatin1String("data");
  }
  void javaScriptAlert(const QUrl&, const QString&) override {}
  bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
  bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

 private:
  SuppressionInterceptor interceptor_;
};

WebArchiveComposer::WebArchiveComposer(QWebEngineProfile& profile, std::string scratchPath, QObject* parent)
    : QObject(parent), profile_(profile), scratchPath_(std::move(scratchPath)) {
  limit_.setSingleShot(true);
  connect(&limit_, &QTimer::timeout, this, [this] { TimeLimitReached(); });
  connect(&profile_, &QWebEngineProfile::downloadRequested, this,
          [this](QWebEngineDownloadRequest* download) { DownloadRequested(download); });
}

WebArchiveComposer::~WebArchiveComposer() {
  done_ = nullptr;
  delete page_;
  platform::RemoveIfPresent(scratchPath_);
}

void WebArchiveComposer::MakePage() {
  page_ = new ArchivePage(profile_, this);
  connect(page_, &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
}

void WebArchiveComposer::Compose(const shell::ComposeRequest& request, Done done) {
  Abandon();
  if (page_ == nullptr) MakePage();
  done_ = std::move(done);
  url_ = QUrl(QString::fromStdString(request.address), QUrl::TolerantMode);
  timeLimitMs_ = request.timeLimitMs;
  suppress_ = request.suppress;
  stage_ = Stage::kLoading;
  limit_.start(static_cast<int>(std::min<int64_t>(request.timeLimitMs, INT32_MAX)));
  // A load of the page's that has not ended yet (one given up, the rest after the last
  // request) ends first: its end must not be taken for this one's.
  if (pageLoading_) {
    startPending_ = true;
  } else {
    StartLoad();
  }
}

void WebArchiveComposer::StartLoad() {
  page_->SetSuppressed(suppress_);
  pageLoading_ = true;
  page_->load(url_);
}

void WebArchiveComposer::Abandon() {
  if (stage_ == Stage::kIdle) return;
  done_ = nullptr;
  Rest();
}

// The end of a load is reported by loadingChanged, after loadFinished and with what went
// wrong; each load reports its end once. A new load is started only after the end of the
// one before, so an end always belongs to the load in hand.
void WebArchiveComposer::LoadingChanged(const QWebEngineLoadingInfo& info) {
  if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
  pageLoading_ = false;
  if (startPending_) {
    startPending_ = false;
    if (stage_ == Stage::kLoading) StartLoad();
    return;
  }
  if (stage_ != Stage::kLoading) return;
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      Save();
      return;
    default:
      Fail(PageLoadFailure(info));
      return;
  }
}

void WebArchiveComposer::Save() {
  platform::RemoveIfPresent(scratchPath_);
  stage_ = Stage::kSaving;
  limit_.start(static_cast<int>(std::min<int64_t>(std::max(timeLimitMs_, kLeastSaveMs), INT32_MAX)));
  page_->save(PathToQString(scratchPath_), QWebEngineDownloadRequest::MimeHtmlSaveFormat);
}

void WebArchiveComposer::DownloadRequested(QWebEngineDownloadRequest* download) {
  // The profile's other pages download through the browser tabs' own rules.
  if (stage_ != Stage::kSaving || download->page() != page_ || !download->isSavePageDownload()) return;
  download_ = download;
  const QPointer<QWebEngineDownloadRequest> watched(download);
  connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, watched] {
    if (!watched.isNull() && watched->isFinished()) SaveFinished(watched.data());
  });
  if (download->state() == QWebEngineDownloadRequest::DownloadRequested) download->accept();
  if (download->isFinished()) SaveFinished(download);
}

void WebArchiveComposer::SaveFinished(QWebEngineDownloadRequest* download) {
  // A save that was given up may still end: it belongs to no request.
  if (stage_ != Stage::kSaving || download != download_) return;
  if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
    Fail(download->interruptReasonString().isEmpty() ? text::J("ページを保存できませんでした")
                                                     : FromQString(download->interruptReasonString()));
    return;
  }
  std::optional<std::string> archive = platform::ReadWholeFile(scratchPath_);
  platform::RemoveIfPresent(scratchPath_);
  if (!archive) {
    Fail(text::J("保存したファイルを読めませんでした"));
    return;
  }
  Answer(shell::ComposeResult{true, std::move(*archive), {}});
}

void WebArchiveComposer::TimeLimitReached() {
  if (stage_ == Stage::kIdle) return;
  // A load that did not even report its end in all that time is not waited for again.
  if (startPending_) pageLoading_ = false;
  const int64_t seconds = (stage_ == Stage::kLoading ? timeLimitMs_ : std::max(timeLimitMs_, kLeastSaveMs)) / 1000;
  Fail("time limit " + std::to_string(seconds) + " s exceeded");
}

void WebArchiveComposer::Fail(const std::string& reason) {
  Answer(shell::ComposeResult{false, {}, reason});
}

void WebArchiveComposer::Answer(shell::ComposeResult result) {
  Done done = std::move(done_);
  done_ = nullptr;
  Rest();
  if (done) done(std::move(result));
}

void WebArchiveComposer::Rest() {
  stage_ = Stage::kIdle;
  startPending_ = false;
  limit_.stop();
  if (!download_.isNull() && !download_->isFinished()) download_->cancel();
  download_ = nullptr;
  platform::RemoveIfPresent(scratchPath_);
  // The page stops whatever it still does (scripts, a load that did not end) until the
  // next request.
  if (page_ == nullptr) return;
  if (pageLoading_) {
    page_->triggerAction(QWebEnginePage::Stop);
  } else {
    pageLoading_ = true;
    page_->load(QUrl(QStringLiteral("about:blank")));
  }
}

}  // namespace ui
