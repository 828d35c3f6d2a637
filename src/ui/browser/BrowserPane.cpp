// SPDX-License-Identifier: MIT
#include "ui/browser/BrowserPane.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "settings/Settings.h"
#include "shell/tabs/BrowserTabs.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/browser/PageScheme.h"
#include "ui/browser/WebTabs.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// A text as a script's string literal.
QString ScriptString(const std::string& text) {
  // Wraps the text in a one-element JSON array and cuts off the brackets. For example, text a"b
  // gives ["a\"b"], and then "a\"b", a quoted and escaped literal that a script can use as it is.
  const QByteArray json = QJsonDocument::fromVariant(QVariantList{ToQString(text)}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace

BrowserPane::BrowserPane(BrowserEngine& engine, const settings::Settings& settings, const std::string& systemFolder,
                         QWidget* parent)
    : QWidget(parent), settings_(settings) {
  // The pane owns the handler. WhenStarted installs it on the profile at once if the engine is
  // already running, otherwise when the engine starts.
  handler_ = new PageSchemeHandler(systemFolder, this);
  engine.WhenStarted(
      [handler = handler_](QWebEngineProfile& profile) { profile.installUrlSchemeHandler(kPageScheme, handler); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new WebTabs(engine, settings, this);
  layout->addWidget(tabs_);
}

BrowserPane::~BrowserPane() {
  // The views go before the scheme's handler and the profile.
  if (tabList_ != nullptr) tabList_->Shutdown();
}

// Until Attach, the methods that use `tabList_` or `display_` answer false, 0 or empty instead of
// calling through.
void BrowserPane::Attach(shell::BrowserTabs& tabs, present::PageDisplay& display) {
  tabList_ = &tabs;
  display_ = &display;
  tabs_->SetTabs(&tabs);
}

void BrowserPane::CloseAllTabs() {
  if (tabList_ != nullptr) tabList_->Shutdown();
}

bool BrowserPane::TreeHasFocus() const {
  return tree_ != nullptr && tree_->hasFocus();
}

void BrowserPane::LeaveListMode() {
  if (settings_.FormViewMode == settings::ViewMode::kList) emit ListModeLeft();
}

QWebEngineView* BrowserPane::ActiveView() const {
  return tabs_->ActiveView();
}

bool BrowserPane::ShowsSummary() const {
  return tabList_ != nullptr && tabList_->ShowsSummary(tabList_->ActiveView());
}

bool BrowserPane::Busy() const {
  return tabList_ != nullptr && tabs_->Loading(tabList_->ActiveView());
}

bool BrowserPane::ShowsPage(int64_t pageId) const {
  return display_ != nullptr && display_->ShowsPage(pageId);
}

int BrowserPane::ClientHeight() const {
  return tabs_->ActiveViewHeight();
}

int BrowserPane::ScrollTop() const {
  const QWebEngineView* view = tabs_->StartedActiveView();
  // 0 when no view has started. The page's y scroll position is truncated to whole pixels.
  return view != nullptr ? static_cast<int>(view->page()->scrollPosition().y()) : 0;
}

void BrowserPane::ScrollBy(int pixels) {
  if (QWebEngineView* view = tabs_->StartedActiveView()) {
    // The script runs asynchronously, so a ScrollTop read right after may still show the old
    // position.
    view->page()->runJavaScript(QStringLiteral("window.scrollBy(0, %1);").arg(pixels),
                                QWebEngineScript::ApplicationWorld);
  }
}

void BrowserPane::ServeSummaryPage(const std::string& html) {
  // Each call replaces the page served at "/summary".
  handler_->SetPage(QStringLiteral("/summary"), ToQString(html).toUtf8());
}

void BrowserPane::ServePage(const QString& path, const std::string& html) {
  handler_->SetPage(path, ToQString(html).toUtf8());
}

bool BrowserPane::ShiftHeld() const {
  // Reads the keys held right now, not those of the last event, so the answer is correct even when
  // the call does not come from a key event.
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool BrowserPane::CtrlHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool BrowserPane::AltHeld() const {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void BrowserPane::SetPageImage(const std::string& name, const std::string& only, const std::string& source) {
  // A page not yet shown is drawn afresh with its images when it is.
  QWebEngineView* view = tabs_->StartedActiveView();
  if (view == nullptr) return;
  // Run in the program's own world: it works with the page's scripts switched off, and
  // the page cannot fool it.
  const QString script = QStringLiteral(
                             "(function(n,o,s){var list=document.getElementsByName(n);"
                             "for(var i=0;i<list.length;i++){var e=list[i];"
                             "if(e.tagName=='IMG'&&(o==''||e.src.indexOf(o)>=0))e.src=s;}})(%1,%2,%3);")
                             .arg(ScriptString(name), ScriptString(only), ScriptString(source));
  view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void BrowserPane::OpenOptionMenu(store::TSiteRecord& item) {
  // The pane only passes the request on; whoever is connected to the signal builds the menu.
  emit OptionMenuRequested(&item);
}

std::vector<std::string> BrowserPane::DiscoveredFeeds(shell::ViewId view) const {
  // An empty list before Attach.
  return tabList_ != nullptr ? tabList_->FoundFeeds(view) : std::vector<std::string>{};
}

void BrowserPane::OpenAddChannel(const std::string& address) {
  // The address is passed on as a signal; the pane does not add the channel itself.
  emit AddChannelRequested(ToQString(address));
}

}  // namespace ui
