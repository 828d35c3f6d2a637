// SPDX-License-Identifier: MIT
#include "ui/browser/WebTabs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "shell/navigation/BrowserSettings.h"
#include "shell/navigation/PageAddress.h"
#include "shell/navigation/ViewSecurity.h"
#include "shell/tabs/BrowserTabs.h"
#include "ui/browser/BrowserEngine.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Each view widget carries its ViewId as a qint64 under this property name.
constexpr char kViewProperty[] = "ploverView";

// Addresses a web view may go to by itself. Any other scheme would be handed to an
// outside program by the engine; the tab list gets it first and it never goes further.
bool WebScheme(const QUrl& url) {
  // The scheme is compared in lower case. "HTTPS:" passes, while "mailto:" or a custom command
  // scheme does not.
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp") ||
         scheme == QLatin1String("plover") || scheme == QLatin1String("about") || scheme == QLatin1String("data") ||
         scheme == QLatin1String("file") || scheme == QLatin1String("view-source");
}

// Every address leaves a view in the same form, so that comparisons hold.
std::string AddressOf(const QUrl& url) {
  // The encoded form percent-escapes characters, so a space becomes %20. Two addresses for the
  // same URL then compare equal byte for byte.
  return FromQString(QString::fromUtf8(url.toEncoded()));
}

QUrl UrlOf(const std::string& address) {
  const QString text = ToQString(address).trimmed();
  QUrl url(text, QUrl::TolerantMode);
  if (url.scheme().isEmpty()) url = QUrl::fromUserInput(text);
  return url;
}

// Reads what a loaded page offers in feeds: its first link elements (name, markup and the
// attributes as written), the hrefs of its base elements as written and the addresses of
// its anchors as the page resolves them. It runs in the program's own world, so the
// page's scripts can neither see nor change it, and it works with scripts switched off.
const QString kFeedElementsScript = QStringLiteral(
    "(function(max){"
    "function take(name,read){var list=document.getElementsByTagName(name),out=[];"
    "for(var i=0;i<list.length&&i<max;i++)out.push(read(list[i]));return out;}"
    "function attr(e,n){var v=e.getAttribute(n);return v===null?'':v;}"
    "return {links:take('link',function(e){return [e.tagName.toLowerCase(),e.outerHTML,attr(e,'href'),"
    "attr(e,'rel'),attr(e,'type')];}),"
    "bases:take('base',function(e){return attr(e,'href');}),"
    "anchors:take('a',function(e){return e.href||attr(e,'href');})};})(%1)");

// A value that is not a list gives an empty vector. Each entry is turned into text as
// QVariant::toString does.
std::vector<std::string> TextsOf(const QVariant& value) {
  std::vector<std::string> texts;
  for (const QVariant& entry : value.toList()) texts.push_back(FromQString(entry.toString()));
  return texts;
}

// A link entry without exactly five parts is skipped, and a missing key gives an empty list, so a
// script answer that is null yields a page with only its address.
shell::LoadedPage LoadedPageOf(const std::string& address, const QVariant& found) {
  shell::LoadedPage page;
  page.address = address;
  const QVariantMap map = found.toMap();
  for (const QVariant& entry : map.value(QStringLiteral("links")).toList()) {
    const std::vector<std::string> parts = TextsOf(entry);
    if (parts.size() != 5) continue;
    page.links.push_back({parts[0], parts[1], parts[2], parts[3], parts[4]});
  }
  page.baseHrefs = TextsOf(map.value(QStringLiteral("bases")));
  page.anchorHrefs = TextsOf(map.value(QStringLiteral("anchors")));
  return page;
}

// Any navigation type not listed, including types of later engine versions, maps to kOther.
shell::NavigationKind KindOf(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return shell::NavigationKind::kLinkClicked;
    case QWebEnginePage::NavigationTypeTyped:
      return shell::NavigationKind::kTyped;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return shell::NavigationKind::kFormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return shell::NavigationKind::kBackForward;
    case QWebEnginePage::NavigationTypeReload:
      return shell::NavigationKind::kReload;
    case QWebEnginePage::NavigationTypeRedirect:
      return shell::NavigationKind::kRedirect;
    default:
      return shell::NavigationKind::kOther;
  }
}

// Blocks what the view's security options forbid and the navigation hooks cannot see:
// frames, audio and video, plug-in objects.
class SecurityInterceptor : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void SetSecurity(const shell::ViewSecurity& security) { security_ = security; }

  // Media is blocked unless both Video and Sound are allowed. Plug-in objects and their resources
  // follow the Scripts option. Every resource type not listed passes.
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    switch (info.resourceType()) {
      case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
        if (!security_.Frames) info.block(true);
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        if (!security_.Video || !security_.Sound) info.block(true);
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeObject:
      case QWebEngineUrlRequestInfo::ResourceTypePluginResource:
        if (!security_.Scripts) info.block(true);
        break;
      case QWebEngineUrlRequestInfo::ResourceTypeImage:
        if (!security_.Images) info.block(true);
        break;
      default:
        break;
    }
  }

 private:
  shell::ViewSecurity security_;
};

}  // namespace

// One tab's page: every main-frame navigation and every new window goes through the tab
// list first.
class WebPage : public QWebEnginePage {
 public:
  // Each page has its own interceptor, so every tab can carry its own security options.
  WebPage(QWebEngineProfile& profile, shell::ViewId view, QObject* parent)
      : QWebEnginePage(&profile, parent), view_(view), interceptor_(this) {
    setUrlRequestInterceptor(&interceptor_);
  }

  void SetTabs(shell::BrowserTabs* tabs) { tabs_ = tabs; }
  // Once detached, every main-frame navigation is refused, because acceptNavigationRequest answers
  // false while tabs_ is null.
  void Detach() { tabs_ = nullptr; }
  void SetSecurity(const shell::ViewSecurity& security) {
    interceptor_.SetSecurity(security);
    // The Scripts option switches both JavaScript and plug-ins, and the Accelerated option
    // switches both accelerated 2D canvas and WebGL.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, security.Scripts);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, security.Scripts);
    settings()->setAttribute(QWebEngineSettings::AutoLoadImages, security.Images);
    settings()->setAttribute(QWebEngineSettings::Accelerated2dCanvasEnabled, security.Accelerated);
    settings()->setAttribute(QWebEngineSettings::WebGLEnabled, security.Accelerated);
  }
  // What the page's scripts may ask of the user, and what a page from a local file reaches.
  void SetBrowserRules(const shell::ScriptDialogs& dialogs, const shell::LocalFileAccess& local) {
    dialogs_ = dialogs;
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, local.OtherFiles);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, local.Web);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    // Sub-frame navigations never reach the tab list; only their scheme is checked.
    if (!isMainFrame) return WebScheme(url);
    if (tabs_ == nullptr) return false;
    // Link clicks, form submissions and back/forward count as the user's. Typed addresses, reloads
    // and redirects do not.
    const bool user =
        type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted || type == NavigationTypeBackForward;
    const bool goOn = tabs_->BeforeNavigate(view_, AddressOf(url), KindOf(type), user);
    // The tab list sees every main-frame address, including ones with a non-web scheme, and may
    // act on it. The engine itself only proceeds when the tab list agrees and the scheme is a web
    // scheme.
    return goOn && WebScheme(url);
  }

  // With a dialog kind switched off, alerts are dropped and confirms and prompts answer false
  // without showing anything.
  void javaScriptAlert(const QUrl& origin, const QString& message) override {
    if (dialogs_.Alerts) QWebEnginePage::javaScriptAlert(origin, message);
  }
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override {
    return dialogs_.Confirms && QWebEnginePage::javaScriptConfirm(origin, message);
  }
  bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                        QString* result) override {
    return dialogs_.Prompts && QWebEnginePage::javaScriptPrompt(origin, message, defaultValue, result);
  }

 private:
  shell::ViewId view_;
  shell::BrowserTabs* tabs_ = nullptr;
  SecurityInterceptor interceptor_;
  shell::ScriptDialogs dialogs_;
};

WebTabs::WebTabs(BrowserEngine& engine, const settings::Settings& settings, QWidget* parent)
    : QWidget(parent), engine_(engine), settings_(settings) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The tab row starts hidden and unelided; SetTabRowVisible and SetTabRowMultiLine change this
  // later.
  bar_ = new QTabBar(this);
  bar_->setDocumentMode(true);
  bar_->setMovable(true);
  bar_->setElideMode(Qt::ElideNone);
  bar_->setVisible(false);
  stack_ = new QStackedWidget(this);
  layout->addWidget(bar_);
  layout->addWidget(stack_, 1);
  connect(bar_, &QTabBar::tabBarClicked, this, [this](int index) {
    // tabBarClicked does not say which button was used, so the buttons held at that moment decide.
    // Middle wins over right, and anything else counts as left.
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    TabBarClicked(index,
                  buttons.testFlag(Qt::MiddleButton)  ? Qt::MiddleButton
                  : buttons.testFlag(Qt::RightButton) ? Qt::RightButton
                                                      : Qt::LeftButton,
                  false);
  });
  connect(bar_, &QTabBar::tabBarDoubleClicked, this, [this](int index) { TabBarClicked(index, Qt::LeftButton, true); });
  // Qt moves a dragged tab itself; the tab list then moves its entry the same way.
  connect(bar_, &QTabBar::tabMoved, this, [this](int from, int to) {
    if (tabs_ == nullptr) return;
    // The flag is up only while the tab list handles the move. When the tab list calls MoveTab
    // back on this object, it returns instead of moving the bar a second time.
    draggedMove_ = true;
    tabs_->MoveTab(from, to);
    draggedMove_ = false;
  });
  connect(&engine_, &BrowserEngine::started, this, &WebTabs::EngineStarted);
}

// Each page is a child of its widget, so deleting the widgets removes every page while the profile
// still exists.
WebTabs::~WebTabs() {
  // The pages go before the profile they belong to.
  for (auto& [view, widget] : views_) delete widget;
}

void WebTabs::TabBarClicked(int index, Qt::MouseButton button, bool doubleClick) {
  // Index -1 means the click landed beside the tabs, and it is ignored.
  if (tabs_ == nullptr || index < 0) return;
  const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
  // A double click takes precedence, then middle, then right; Shift and Control are passed on
  // separately.
  shell::TabClick click = doubleClick                  ? shell::TabClick::kLeftDouble
                          : button == Qt::MiddleButton ? shell::TabClick::kMiddle
                          : button == Qt::RightButton  ? shell::TabClick::kRight
                                                       : shell::TabClick::kLeft;
  tabs_->TabClicked(index, click, keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier));
}

QWebEngineView* WebTabs::View(shell::ViewId view) const {
  if (waiting_.count(view) != 0) engine_.Profile();
  const auto found = views_.find(view);
  // A widget deleted elsewhere yields null through the pointer, just like a view that is not
  // known.
  return found != views_.end() ? found->second.data() : nullptr;
}

QWebEngineView* WebTabs::ActiveView() const {
  return tabs_ != nullptr ? View(tabs_->ActiveView()) : nullptr;
}

// Null until the engine has started, even when the active tab already has a view.
QWebEngineView* WebTabs::StartedActiveView() const {
  return engine_.Started() ? ActiveView() : nullptr;
}

int WebTabs::ActiveViewHeight() const {
  if (QWebEngineView* view = StartedActiveView()) return view->height();
  // Before the engine starts, the stack's own height serves as the view height.
  return stack_->height();
}

void WebTabs::CreateView(shell::ViewId view) {
  if (engine_.Started()) {
    stack_->addWidget(MakeView(view));
    return;
  }
  WaitingView& waiting = waiting_[view];
  waiting.standIn = new QWidget(stack_);
  waiting.standIn->setAutoFillBackground(true);
  waiting.standIn->setPalette(QPalette(Qt::white));
  stack_->addWidget(waiting.standIn);
}

QWebEngineView* WebTabs::MakeView(shell::ViewId view) {
  auto* widget = new QWebEngineView(stack_);
  auto* page = new WebPage(engine_.Profile(), view, widget);
  widget->setPage(page);
  widget->setProperty(kViewProperty, QVariant::fromValue<qint64>(view));
  // Command addresses reach the navigation hook on every click only under this policy.
  page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  // The view must be in views_ before ApplySecurityOptions runs, because that call finds the
  // widget through View().
  views_[view] = widget;
  BindEvents(view, page);
  ApplySecurityOptions(view);
  return widget;
}

void WebTabs::EngineStarted() {
  std::map<shell::ViewId, WaitingView> waiting;
  // The swap leaves waiting_ without these views while they are made, so MakeView's
  // ApplySecurityOptions and the Navigate below treat them as real views instead of waiting ones.
  waiting.swap(waiting_);
  for (auto& [view, stand] : waiting) {
    if (stand.detached) {
      // A closed tab waiting for its end: its stand-in goes with it.
      waiting_[view] = stand;
      continue;
    }
    QWebEngineView* widget = MakeView(view);
    const bool current = stack_->currentWidget() == stand.standIn;
    const bool focused = stand.standIn->hasFocus();
    stack_->insertWidget(stack_->indexOf(stand.standIn), widget);
    if (current) stack_->setCurrentWidget(widget);
    delete stand.standIn;
    // An address given while the view was waiting is loaded now. The last one given wins.
    if (!stand.address.empty()) Navigate(view, stand.address, 0);
    if (focused) widget->setFocus();
  }
}

void WebTabs::BindEvents(shell::ViewId view, WebPage* page) {
  // The page gets whatever tab list is set at binding time.
  page->SetTabs(tabs_);
  connect(page, &QWebEnginePage::newWindowRequested, this, [this, view](QWebEngineNewWindowRequest& request) {
    if (tabs_ == nullptr) return;
    // The tab list picks the view for the new window. If that view has a widget, the request opens
    // in its page; otherwise nothing opens it.
    const shell::ViewId target =
        tabs_->NewWindowRequested(view, AddressOf(request.requestedUrl()), request.isUserInitiated());
    if (QWebEngineView* widget = View(target)) request.openIn(widget->page());
  });
  connect(page, &QWebEnginePage::windowCloseRequested, this, [this, view] {
    if (tabs_ != nullptr) tabs_->WindowCloseRequested(view);
  });
  connect(page, &QWebEnginePage::titleChanged, this, [this, view](const QString& title) {
    if (tabs_ != nullptr) tabs_->TitleChanged(view, FromQString(title));
  });
  connect(page, &QWebEnginePage::loadStarted, this, [this, view] {
    // loading_ holds the views whose load has started and not yet finished.
    loading_.insert(view);
    if (tabs_ != nullptr) tabs_->LoadStarted(view);
  });
  connect(page, &QWebEnginePage::loadFinished, this, [this, view, page](bool) {
    loading_.erase(view);
    if (tabs_ == nullptr) return;
    // The order is fixed: back/forward state first, then the load's end, then the feed search on
    // the finished page.
    tabs_->CommandStateChanged(view, page->history()->canGoBack(), page->history()->canGoForward());
    tabs_->LoadFinished(view);
    FindFeeds(view, page);
  });
  connect(page, &QWebEnginePage::urlChanged, this, [this, view, page](const QUrl&) {
    if (tabs_ == nullptr) return;
    tabs_->CommandStateChanged(view, page->history()->canGoBack(), page->history()->canGoForward());
    // The tab shows the icon of the site it is on now.
    const int index = tabs_->IndexOf(view);
    if (index >= 0) SetTabLocked(index, tabs_->TabAt(static_cast<size_t>(index)).Locked);
  });
}

void WebTabs::FindFeeds(shell::ViewId view, QWebEnginePage* page) {
  const std::string address = AddressOf(page->url());
  const QPointer<QWebEnginePage> alive(page);
  // %1 is filled with kMaxDiscoveryElements, which caps each tag's list separately.
  page->runJavaScript(kFeedElementsScript.arg(shell::kMaxDiscoveryElements), QWebEngineScript::ApplicationWorld,
                      [this, view, alive, address](const QVariant& found) {
                        // The page may have gone on to another address meanwhile; its feeds
                        // belong to the page that was read.
                        if (alive.isNull() || tabs_ == nullptr || AddressOf(alive->url()) != address) return;
                        tabs_->PageLoaded(view, LoadedPageOf(address, found));
                      });
}

void WebTabs::DestroyView(shell::ViewId view) {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    delete stand->second.standIn;
    waiting_.erase(stand);
    return;
  }
  const auto found = views_.find(view);
  if (found == views_.end()) return;
  delete found->second.data();
  views_.erase(found);
  loading_.erase(view);
}

void WebTabs::DetachView(shell::ViewId view) {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    stand->second.detached = true;
    stand->second.standIn->hide();
    return;
  }
  QWebEngineView* widget = View(view);
  if (widget == nullptr) return;
  widget->hide();
  // The widget stays but stops loading. Its page refuses further navigations and its signals no
  // longer reach this object.
  widget->stop();
  if (auto* page = dynamic_cast<WebPage*>(widget->page())) {
    page->Detach();
    page->disconnect(this);
  }
}

void WebTabs::ShowView(shell::ViewId view) {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    stack_->setCurrentWidget(stand->second.standIn);
    stand->second.standIn->show();
    return;
  }
  if (QWebEngineView* widget = View(view)) {
    stack_->setCurrentWidget(widget);
    widget->show();
  }
}

void WebTabs::FocusView(shell::ViewId view) {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    stand->second.standIn->setFocus();
    return;
  }
  if (QWebEngineView* widget = View(view)) widget->setFocus();
}

void WebTabs::Navigate(shell::ViewId view, const std::string& address, int /*flags*/) {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    // No page exists yet, so the address is kept and EngineStarted loads it.
    stand->second.address = address;
    return;
  }
  // The engine keeps every page in the history; the wish not to record one is left to it.
  if (QWebEngineView* widget = View(view)) widget->setUrl(UrlOf(address));
}

void WebTabs::Stop(shell::ViewId view) {
  // A waiting view has no load to stop.
  if (waiting_.count(view) != 0) return;
  if (QWebEngineView* widget = View(view)) widget->stop();
}

std::string WebTabs::Location(shell::ViewId view) const {
  if (const auto stand = waiting_.find(view); stand != waiting_.end()) {
    return stand->second.address.empty() ? std::string() : AddressOf(UrlOf(stand->second.address));
  }
  QWebEngineView* widget = View(view);
  // A view with no address yet gives an empty string.
  if (widget == nullptr || widget->url().isEmpty()) return {};
  return AddressOf(widget->url());
}

void WebTabs::ApplySecurityOptions(shell::ViewId view) {
  // A waiting view gets its options when it is made.
  if (waiting_.count(view) != 0) return;
  QWebEngineView* widget = View(view);
  if (widget == nullptr) return;
  if (auto* page = dynamic_cast<WebPage*>(widget->page())) {
    // Summary addresses get security options of their own, chosen from the view's current
    // location.
    page->SetSecurity(shell::SecurityFor(settings_, shell::IsSummaryAddress(Location(view))));
    page->SetBrowserRules(shell::ScriptDialogsFor(settings_), shell::LocalFileAccessFor(settings_));
  }
}

void WebTabs::InsertTab(int index, shell::ViewId, const std::string& caption) {
  // The blocker keeps the bar's signals from reporting back changes that the tab list itself asked
  // for.
  const QSignalBlocker quiet(bar_);
  bar_->insertTab(index, ToQString(caption));
}

void WebTabs::RemoveTab(int index) {
  const QSignalBlocker quiet(bar_);
  bar_->removeTab(index);
}

void WebTabs::MoveTab(int from, int to) {
  // A tab the user dragged has been moved by the row already.
  if (draggedMove_ || from == to) return;
  const QSignalBlocker quiet(bar_);
  // Signals are blocked, so this move does not come back through tabMoved to the tab list.
  bar_->moveTab(from, to);
}

void WebTabs::SetTabCaption(int index, const std::string& caption) {
  bar_->setTabText(index, ToQString(caption));
}

void WebTabs::SetTabLocked(int index, bool locked) {
  // A locked tab shows the style's standard apply icon instead of its site's icon.
  if (locked) {
    bar_->setTabIcon(index, style()->standardIcon(QStyle::SP_DialogApplyButton));
    return;
  }
  QIcon site;
  // Without an icon source, or with an index outside the tab list, the empty icon clears whatever
  // the tab showed.
  if (tabs_ != nullptr && siteIcons_ && index >= 0 && static_cast<size_t>(index) < tabs_->TabCount()) {
    site = siteIcons_(Location(tabs_->TabAt(static_cast<size_t>(index)).view));
  }
  bar_->setTabIcon(index, site);
}

void WebTabs::RefreshTabIcons() {
  if (tabs_ == nullptr) return;
  // Each tab's icon is set again, locked or from its site.
  for (size_t index = 0; index < tabs_->TabCount(); ++index) {
    SetTabLocked(static_cast<int>(index), tabs_->TabAt(index).Locked);
  }
}

void WebTabs::SetActiveTab(int index) {
  const QSignalBlocker quiet(bar_);
  // Changing the current tab here sends no signals back.
  bar_->setCurrentIndex(index);
}

void WebTabs::SetTabRowVisible(bool visible) {
  bar_->setVisible(visible);
}

void WebTabs::SetTabRowMultiLine(bool multiLine) {
  // Qt's tab row has a single line. Where several rows would show every tab at once, the
  // captions shrink instead, so that no tab hides behind the scroll buttons.
  bar_->setUsesScrollButtons(!multiLine);
  bar_->setElideMode(multiLine ? Qt::ElideRight : Qt::ElideNone);
}

// The tab behaviour has nothing to show in this widget.
void WebTabs::ShowTabBehaviour(settings::TabBehaviour) {}

void WebTabs::SetWindowCaption(const std::string& caption) {
  // The UI calls from the tab list below are passed on as signals for the window to show.
  emit WindowCaptionChanged(ToQString(caption));
}

void WebTabs::SetAddressText(const std::string& address) {
  emit AddressChanged(ToQString(address));
}

void WebTabs::SetNavigationEnabled(bool back, bool forward, bool refresh) {
  emit NavigationEnabled(back, forward, refresh);
}

void WebTabs::SetNavigateStatus(const std::string& text) {
  emit NavigateStatusChanged(ToQString(text));
}

void WebTabs::SetBusyAnimation(bool running) {
  emit BusyChanged(running);
}

void WebTabs::ShowFeedFound(int state, uint32_t rgb, const std::string& hint, bool feedIcon) {
  // The alpha part of the colour is ignored, so 0xFF8000 gives a solid orange.
  emit FeedFoundChanged(state, QColor(QRgb(rgb)), ToQString(hint), feedIcon);
}

}  // namespace ui
