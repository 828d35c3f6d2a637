// SPDX-License-Identifier: MIT
#include "ui/browser/ReaderControls.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

#include "present/PreparedStyle.h"
#include "settings/Settings.h"
#include "text/Literal.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebArticleExtractor.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// How long the status bar says that a page has no article.
constexpr int kStatusMs = 8000;

// The pages whose article the reading mode reads: web pages and local files, not the
// program's own pages nor empty ones.
bool Readable(const QUrl& url) {
  // The scheme is compared lower-cased, so "HTTPS" qualifies. An empty URL has an empty scheme and
  // so is not readable, and neither is the program's own scheme.
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

}  // namespace

// reading_ is handed *this as its view, so the overrides below are how ReadingMode reaches the
// browser. The window is the Qt parent.
ReaderControls::ReaderControls(QMainWindow& window, BrowserPane& browser, settings::Settings& settings,
                               present::StyleSource& styles, QAction& command)
    : QObject(&window), window_(window), browser_(browser), reading_(settings, styles, *this) {
  BuildMenu(command);
}

ReaderControls::~ReaderControls() = default;

void ReaderControls::BuildMenu(QAction& command) {
  menu_ = new QMenu(J("リーダーモード(&W)"), &window_);
  menu_->addAction(&command);
  menu_->addSeparator();
  // The group makes the two writing modes exclusive: checking one unchecks the other.
  auto* writing = new QActionGroup(menu_);
  QAction* horizontal = menu_->addAction(J("横書き(&H)"));
  QAction* vertical = menu_->addAction(J("縦書き(&V)"));
  for (QAction* action : {horizontal, vertical}) {
    action->setCheckable(true);
    writing->addAction(action);
  }
  connect(horizontal, &QAction::triggered, this, [this] { reading_.SetWriting(shell::WritingMode::kHorizontal); });
  connect(vertical, &QAction::triggered, this, [this] { reading_.SetWriting(shell::WritingMode::kVertical); });
  menu_->addSeparator();
  QAction* larger = menu_->addAction(J("文字を大きく(&L)"));
  QAction* smaller = menu_->addAction(J("文字を小さく(&S)"));
  // The size changes by one step at a time, +1 or -1.
  connect(larger, &QAction::triggered, this, [this] { reading_.ChangeFontSize(1); });
  connect(smaller, &QAction::triggered, this, [this] { reading_.ChangeFontSize(-1); });
  // The checks are set from reading_ each time the menu opens, so they match the current writing
  // mode however it was set.
  connect(menu_, &QMenu::aboutToShow, this, [this, vertical, horizontal] {
    const bool isVertical = reading_.Writing() == shell::WritingMode::kVertical;
    vertical->setChecked(isVertical);
    horizontal->setChecked(!isVertical);
  });

  // The browser toolbar's button runs the command; its arrow opens the layout menu.
  if (auto* bar = window_.findChild<QToolBar*>(QStringLiteral("ToolBar_Browser"))) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("SB_Reader"));
    button->setDefaultAction(&command);
    button->setText(J("リーダー"));
    button->setMenu(menu_);
    // MenuButtonPopup splits the button: its main part triggers the command and its arrow opens
    // menu_.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
  }
  // 表示 has the same entries.
  for (QAction* action : window_.menuBar()->actions()) {
    // Only the first menu-bar entry whose caption starts with 表示 gets the submenu. The break keeps
    // it from being added twice.
    if (action->menu() != nullptr && action->text().startsWith(J("表示"))) {
      action->menu()->addSeparator();
      action->menu()->addMenu(menu_);
      break;
    }
  }
}

std::string ReaderControls::ActivePageAddress() const {
  QWebEngineView* view = browser_.ActiveView();
  // An empty string when no view is active.
  return view != nullptr ? FromQString(view->url().toString()) : std::string();
}

bool ReaderControls::ExtractActivePage(shell::ArticleExtractor::Done done) {
  QWebEngineView* view = browser_.ActiveView();
  // Returning false means done is never called. After true, it is called exactly once, unless this
  // object is destroyed first.
  if (view == nullptr || !Readable(view->url())) return false;
  // One answer: the script's, or the time limit's when a busy page holds the script up.
  auto answer = std::make_shared<shell::ArticleExtractor::Done>(std::move(done));
  const QPointer<ReaderControls> self(this);
  view->page()->runJavaScript(ArticleExtractionScript(), QWebEngineScript::ApplicationWorld,
                              [self, answer](const QVariant& json) {
                                // The QPointer makes a script answer that arrives after this
                                // object is destroyed do nothing. The timer is dropped with the
                                // object through its context argument.
                                if (self.isNull() || !*answer) return;
                                const shell::ArticleExtractor::Done take = std::move(*answer);
                                *answer = nullptr;
                                take(shell::ReadExtraction(json.toString().toStdString()));
                              });
  QTimer::singleShot(WebArticleExtractor::kExtractionMs, this, [answer] {
    if (!*answer) return;
    const shell::ArticleExtractor::Done take = std::move(*answer);
    *answer = nullptr;
    shell::ExtractResult late;
    late.reason = text::J("本文の抽出が時間内に終わりませんでした");
    take(std::move(late));
  });
  return true;
}

void ReaderControls::ShowReaderPage(const std::string& address, const std::string& html, bool replace) {
  const QUrl url(ToQString(address));
  // The page is served at the URL's path even when no view is active, so a later load of that
  // address finds it.
  browser_.ServePage(url.path(), html);
  QWebEngineView* view = browser_.ActiveView();
  if (view == nullptr) return;
  if (replace) {
    // A reload shows the newly served page at the address already in front. Otherwise the view
    // navigates to it.
    view->reload();
  } else {
    view->setUrl(url);
  }
}

void ReaderControls::SetStatusText(const std::string& text) {
  // The message clears itself after kStatusMs (8 s).
  window_.statusBar()->showMessage(ToQString(text), kStatusMs);
}

}  // namespace ui
