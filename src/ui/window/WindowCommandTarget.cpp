// SPDX-License-Identifier: MIT
#include "ui/window/WindowCommandTarget.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>

#include "app/main/MainController.h"
#include "text/Literal.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/FindBar.h"
#include "ui/browser/HistoryList.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"
#include "ui/tree/FavouritesPane.h"
#include "ui/tree/SidePane.h"

namespace ui {
namespace {

// Dynamic property on each view that holds its index into kZoomFactors. A view that SetZoomLevel
// never touched has no such property, and ZoomLevel then reports shell::kDefaultZoom.
constexpr char kZoomProperty[] = "ploverZoom";

// Counts the control itself and any widget nested inside it. Focus on an inner child, such as a
// combo box's line edit or a view's inner widget, still belongs to that control.
bool Within(const QWidget* widget, const QWidget& control) {
  return widget == &control || control.isAncestorOf(widget);
}

}  // namespace

// Listening to application-wide focus changes lets previous_ follow every focus move, including
// mouse clicks, not only the moves that commands make.
WindowCommandTarget::WindowCommandTarget(QObject* owner, Widgets widgets) : QObject(owner), w_(widgets) {
  connect(qApp, &QApplication::focusChanged, this, &WindowCommandTarget::FocusChanged);
}

WindowCommandTarget::~WindowCommandTarget() = default;

QWebEngineView* WindowCommandTarget::ActiveView() const {
  return w_.browser.ActiveView();
}

QWebEngineView* WindowCommandTarget::StartedView() const {
  return w_.browser.Tabs().StartedActiveView();
}

// The order of the checks decides overlaps. For example, a tree's in-place caption editor is a
// QLineEdit inside the channel tree, so it classifies as kChannelTree, because the tree check
// comes before the edit-box check.
shell::FocusControl WindowCommandTarget::Classify(const QWidget* widget) const {
  using F = shell::FocusControl;
  if (widget == nullptr) return F::kNone;
  // StartedView rather than ActiveView, so that classifying a focus change never starts the
  // browser engine.
  if (QWebEngineView* view = StartedView(); view != nullptr && Within(widget, *view)) return F::kView;
  if (Within(widget, w_.tree)) return F::kChannelTree;
  if (Within(widget, w_.side.Favourites())) return F::kFavouritesTree;
  if (Within(widget, w_.side.History())) return F::kHistoryList;
  if (Within(widget, w_.list)) return F::kList;
  // Compared by identity only; children of the focus holder fall through to the later checks.
  if (widget == &w_.focusHolder) return F::kFocusHolder;
  // Any other text entry in the window ends here, including the line edits inside the toolbar
  // combo boxes, since no box is tested above.
  if (qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr ||
      qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
    return F::kEditBox;
  }
  return F::kOther;
}

bool WindowCommandTarget::CaptionEditing() const {
  return w_.tree.IsEditing() || w_.side.Favourites().IsEditing();
}

// Only the widget that lost the focus matters; the widget that gained it is ignored.
void WindowCommandTarget::FocusChanged(QWidget* old, QWidget*) {
  // PreviousFocus: the tracked control that lost the focus last. The view is set by the
  // commands that take the focus away from it.
  const shell::FocusControl control = Classify(old);
  // The view, kOther and kNone are left out. Focus leaving the view is recorded only by
  // SetPreviousFocusToView, and other widgets leave the recorded control as it was.
  const bool tracked = control == shell::FocusControl::kChannelTree ||
                       control == shell::FocusControl::kFavouritesTree ||
                       control == shell::FocusControl::kHistoryList || control == shell::FocusControl::kList ||
                       control == shell::FocusControl::kFocusHolder || control == shell::FocusControl::kEditBox;
  // old is never null here, because Classify(nullptr) gives kNone, which is untracked. Controls in
  // other top-level windows are skipped, so FocusPrevious only returns to a control of the main
  // window.
  if (!tracked || old->window() != &w_.window) return;
  // previous_ is a QPointer, so a widget destroyed later reads as null. Clearing the view flag
  // lets the latest tracked control win over an earlier SetPreviousFocusToView.
  previous_ = old;
  previousIsView_ = false;
}

std::string WindowCommandTarget::ActiveAddress() const {
  const QWebEngineView* view = ActiveView();
  // No view, or an empty address, gives an empty string. Otherwise the address is returned in its
  // percent-encoded form.
  if (view == nullptr || view->url().isEmpty()) return {};
  return FromQString(QString::fromUtf8(view->url().toEncoded()));
}

std::string WindowCommandTarget::ActiveTitle() const {
  const QWebEngineView* view = ActiveView();
  return view != nullptr ? FromQString(view->title()) : std::string();
}

bool WindowCommandTarget::ActiveBusy() const {
  return w_.browser.Busy();
}

void WindowCommandTarget::GoBack() {
  if (QWebEngineView* view = ActiveView(); view != nullptr && view->history()->canGoBack()) view->back();
}

void WindowCommandTarget::GoForward() {
  if (QWebEngineView* view = ActiveView(); view != nullptr && view->history()->canGoForward()) view->forward();
}

void WindowCommandTarget::Reload(bool bypassCache) {
  if (QWebEngineView* view = ActiveView()) {
    // bypassCache picks the reload that fetches everything again instead of reusing the cache.
    view->page()->triggerAction(bypassCache ? QWebEnginePage::ReloadAndBypassCache : QWebEnginePage::Reload);
  }
}

void WindowCommandTarget::StopLoading() {
  if (QWebEngineView* view = ActiveView()) view->stop();
}

int WindowCommandTarget::ZoomLevel() const {
  // A view not made yet shows its page at the usual size.
  const QWebEngineView* view = StartedView();
  const QVariant level = view != nullptr ? view->property(kZoomProperty) : QVariant();
  return level.isValid() ? level.toInt() : shell::kDefaultZoom;
}

void WindowCommandTarget::SetZoomLevel(int level) {
  QWebEngineView* view = ActiveView();
  // Levels outside kSmallestZoom..kLargestZoom are ignored before kZoomFactors is indexed. For
  // example, level 3 stores 3 in the property and applies the factor 1.25.
  if (view == nullptr || level < shell::kSmallestZoom || level > shell::kLargestZoom) return;
  view->setProperty(kZoomProperty, level);
  view->setZoomFactor(kZoomFactors[level]);
}

void WindowCommandTarget::ShowFindBar() {
  w_.findBar.Open();
}

void WindowCommandTarget::OpenReadingMode() {
  // Does nothing until SetReadingMode has handed over the reading mode.
  if (reading_ != nullptr) reading_->Open();
}

void WindowCommandTarget::SavePage() {
  QWebEngineView* view = ActiveView();
  if (view == nullptr || view->url().isEmpty()) return;
  // The suggested file name is the title plus ".html", or "page.html" when the title is empty.
  const std::string title = ActiveTitle().empty() ? std::string("page") : ActiveTitle();
  const std::optional<std::string> path = w_.session.Dialogs().ChooseSaveFile(
      text::J("名前を付けて保存"), text::J("Web ページ (*.html)|*.html|Web アーカイブ (*.mht)|*.mht"), std::string(),
      title + ".html");
  if (!path) return;
  // The format follows the chosen name: "a.mht" saves a single MIME HTML archive, while any other
  // name saves complete HTML with its resources. A bare ".mht" (size 4) also counts as HTML.
  const bool archive = path->size() > 4 && path->compare(path->size() - 4, 4, ".mht") == 0;
  view->page()->save(PathToQString(*path), archive ? QWebEngineDownloadRequest::MimeHtmlSaveFormat
                                                   : QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
}

void WindowCommandTarget::PrintPage() {
  QWebEngineView* view = ActiveView();
  if (view == nullptr) return;
  // The printer lives in a member rather than on the stack, so it outlasts this call while
  // QWebEngineView::print finishes asynchronously. Each print replaces the previous printer.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), &w_.window);
  dialog.setWindowTitle(J("印刷"));
  // Cancelling leaves the freshly made printer unused and the page unprinted.
  if (dialog.exec() != QDialog::Accepted) return;
  view->print(printer_.get());
}

void WindowCommandTarget::CopyToClipboard(const std::string& text) {
  // Empty text leaves the clipboard unchanged.
  if (!text.empty()) QGuiApplication::clipboard()->setText(ToQString(text));
}

shell::FocusControl WindowCommandTarget::Focus() const {
  // With no focused widget in the application, the answer is kNone.
  return Classify(QApplication::focusWidget());
}

void WindowCommandTarget::FocusPane(shell::FocusTarget target) {
  switch (target) {
    case shell::FocusTarget::kSidePane:
      // A hidden side pane takes no focus. When the channel tree page is shown and the NoTreeFocus
      // setting is on, the focus goes to the focus holder instead of the tree.
      if (!w_.side.isVisible()) return;
      if (w_.side.Current() == SidePane::Shown::kChannelTree && w_.session.Settings().NoTreeFocus) {
        w_.focusHolder.setFocus(Qt::ShortcutFocusReason);
      } else if (w_.side.Current() == SidePane::Shown::kFavourites) {
        w_.side.Favourites().setFocus(Qt::ShortcutFocusReason);
      } else if (w_.side.Current() == SidePane::Shown::kHistory) {
        w_.side.History().setFocus(Qt::ShortcutFocusReason);
      } else {
        w_.tree.setFocus(Qt::ShortcutFocusReason);
      }
      return;
    case shell::FocusTarget::kList:
      if (w_.list.isVisible()) w_.list.setFocus(Qt::ShortcutFocusReason);
      return;
    case shell::FocusTarget::kView:
      // ActiveView may start the engine here, because the focus is meant to land in the view.
      if (QWebEngineView* view = ActiveView()) view->setFocus(Qt::ShortcutFocusReason);
      return;
  }
}

bool WindowCommandTarget::ListCanTakeFocus() const {
  return w_.list.isVisible();
}

// Four boxes are held directly; the other two are looked up by object name at each call and may be
// absent. A null result means "no such box" to both callers.
QComboBox* WindowCommandTarget::Box(app::FocusBox box) const {
  switch (box) {
    case app::FocusBox::kAddress:
      return &w_.addressBox;
    case app::FocusBox::kKeyword:
      return &w_.keywordBox;
    case app::FocusBox::kReadFilter:
      return &w_.readFilterBox;
    case app::FocusBox::kDateFilter:
      return &w_.dateFilterBox;
    case app::FocusBox::kSearch:
      return w_.window.findChild<QComboBox*>(QStringLiteral("CB_Search"));
    case app::FocusBox::kEngine:
      return w_.window.findChild<QComboBox*>(QStringLiteral("CB_SelSearch"));
  }
  // Reached only for a value outside the enum's cases.
  return nullptr;
}

bool WindowCommandTarget::FocusBoxControl(app::FocusBox which) {
  QComboBox* box = Box(which);
  // Returning false for a missing or hidden box lets the caller react to the refusal. Selecting
  // all the text lets typing replace it at once.
  if (box == nullptr || !box->isVisible()) return false;
  box->setFocus(Qt::ShortcutFocusReason);
  if (box->lineEdit() != nullptr) box->lineEdit()->selectAll();
  return true;
}

bool WindowCommandTarget::BoxHasFocus(app::FocusBox which) const {
  const QComboBox* box = Box(which);
  // Within counts the combo box's own line edit, which is what actually holds the focus while
  // typing.
  return box != nullptr && Within(QApplication::focusWidget(), *box);
}

void WindowCommandTarget::FocusPrevious() {
  // The view flag takes precedence. Otherwise the recorded control gets the focus only if it still
  // exists and is visible; in every other case the focus stays where it is.
  if (previousIsView_) {
    FocusPane(shell::FocusTarget::kView);
  } else if (previous_ != nullptr && previous_->isVisible()) {
    previous_->setFocus(Qt::ShortcutFocusReason);
  }
}

void WindowCommandTarget::SetPreviousFocusToView() {
  // Cleared again by the next tracked control that loses the focus (FocusChanged).
  previousIsView_ = true;
}

void WindowCommandTarget::SelectAllInBox() {
  // Acts only when the focused widget is a QLineEdit, such as a combo box's editor; text edits and
  // spin boxes are left alone.
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) edit->selectAll();
}

void WindowCommandTarget::CopyBoxText() {
  if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) CopyToClipboard(FromQString(edit->text()));
}

void WindowCommandTarget::SelectFirstRowIfNone() {
  present::HeadlineList& list = w_.headlines;
  // Picks row 0 only when the list has rows and nothing is selected; an existing selection is
  // kept.
  if (list.RowCount() > 0 && list.Selection().Count() == 0) list.SelectRow(0);
}

bool WindowCommandTarget::SidePaneShown() const {
  return w_.side.isVisible();
}

app::SidePanel WindowCommandTarget::ShownPanel() const {
  switch (w_.side.Current()) {
    case SidePane::Shown::kFavourites:
      return app::SidePanel::kFavourites;
    case SidePane::Shown::kHistory:
      return app::SidePanel::kHistory;
    case SidePane::Shown::kChannelTree:
      break;
  }
  // The channel tree is also the answer for any value outside the cases above.
  return app::SidePanel::kChannelTree;
}

void WindowCommandTarget::ShowPanel(app::SidePanel panel) {
  // Shown before the page is switched, so a hidden side pane becomes visible with the requested
  // panel.
  w_.side.show();
  switch (panel) {
    case app::SidePanel::kFavourites:
      w_.side.Show(SidePane::Shown::kFavourites);
      return;
    case app::SidePanel::kHistory:
      w_.side.Show(SidePane::Shown::kHistory);
      return;
    case app::SidePanel::kChannelTree:
      w_.side.Show(SidePane::Shown::kChannelTree);
      return;
  }
}

void WindowCommandTarget::HideSidePane() {
  w_.side.hide();
}

void WindowCommandTarget::ToggleMarker() {
  // Triggering the window's named action keeps its checked state and its handlers in step. If no
  // such action exists, nothing happens.
  if (auto* toggle = w_.window.findChild<QAction*>(QStringLiteral("SB_MakeBtn"))) toggle->trigger();
}

void WindowCommandTarget::ToggleKeywordFilter() {
  if (auto* toggle = w_.window.findChild<QAction*>(QStringLiteral("SB_Keyword"))) toggle->trigger();
}

shell::FavouriteNode* WindowCommandTarget::SelectedFavourite() const {
  return w_.side.Favourites().CurrentNode();
}

std::optional<std::string> WindowCommandTarget::AskFavouriteName(const std::string& title) {
  QInputDialog dialog(&w_.window);
  dialog.setObjectName(QStringLiteral("AddFavoriteDialog"));
  dialog.setWindowTitle(J("お気に入りに追加"));
  dialog.setLabelText(J("名前(&N):"));
  dialog.setTextValue(ToQString(title));
  // Wide enough to show a page's title of some forty Japanese characters whole.
  constexpr int kNameCharacters = 40;
  // The width of one wide character times 40; for example, a 14-pixel advance gives 560 pixels.
  // The dialog's own hint is kept when it is wider.
  const int wide = dialog.fontMetrics().horizontalAdvance(QChar(0x3042)) * kNameCharacters;
  dialog.resize(std::max(dialog.sizeHint().width(), wide), dialog.sizeHint().height());
  // Cancel gives no value; OK gives the text as typed, which may be empty.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQString(dialog.textValue());
}

void WindowCommandTarget::OpenWithDesktop(const std::string& path) {
  // The local path is turned into a file URL and handed to the desktop's default handler; whether
  // that succeeds is not checked.
  QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path)));
}

}  // namespace ui
