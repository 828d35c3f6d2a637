// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <string>

#include "shell/offline/ArchiveComposer.h"

class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

namespace ui {

class ArchivePage;

// The composer of web archives on Qt WebEngine: one page without a view, of the
// program's profile (so the sites see the user's cookies), loads the address, waits for
// the load to finish and saves the page as MIME HTML with the engine's own save. The page
// is made with the first request and serves every later one; it goes before the profile.
// A load that fails, ends in an HTTP error status or does not finish within the request's
// time limit fails the request, and so does a save that does not end well.
class WebArchiveComposer : public QObject, public shell::ArchiveComposer {
  Q_OBJECT

 public:
  // The engine writes each archive to `scratchPath` (native text), from where it is read
  // and removed.
  WebArchiveComposer(QWebEngineProfile& profile, std::string scratchPath, QObject* parent = nullptr);
  ~WebArchiveComposer() override;

  void Compose(const shell::ComposeRequest& request, Done done) override;
  void Abandon() override;

  // The page, once the first request has made it (for measurements).
  const ArchivePage* Page() const { return page_; }

 private:
  enum class Stage { kIdle, kLoading, kSaving };

  void MakePage();
  void StartLoad();
  void LoadingChanged(const QWebEngineLoadingInfo& info);
  void Save();
  void DownloadRequested(QWebEngineDownloadRequest* download);
  void SaveFinished(QWebEngineDownloadRequest* download);
  void TimeLimitReached();
  void Fail(const std::string& reason);
  void Answer(shell::ComposeResult result);
  void Rest();

  QWebEngineProfile& profile_;
  std::string scratchPath_;
  ArchivePage* page_ = nullptr;
  QTimer limit_;
  Stage stage_ = Stage::kIdle;
  Done done_;
  int64_t timeLimitMs_ = 0;
  QUrl url_;
  int suppress_ = 0;
  // A load the page was given has not reported its end yet; the next starts after it.
  bool pageLoading_ = false;
  bool startPending_ = false;
  QPointer<QWebEngineDownloadRequest> download_;  // the save of the request in progress
};

}  // namespace ui
