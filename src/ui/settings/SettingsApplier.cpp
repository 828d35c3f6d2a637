// SPDX-License-Identifier: MIT
#include "ui/settings/SettingsApplier.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>

#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// The toolbar whose icons BrowserIconB makes large.
constexpr char kBrowserToolbar[] = "ToolBar_Browser";

}  // namespace

// Builds a fixed dark palette: a mid-grey window (0x35) over a darker base (0x24) for fields,
// light grey text (0xe6) and a blue highlight. The bevel roles Light, Midlight, Mid and Dark are
// derived from the window colour, so frames shade in step with it.
QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x24, 0x24, 0x24);
  const QColor text(0xe6, 0xe6, 0xe6);
  const QColor disabled(0x80, 0x80, 0x80);
  const QColor highlight(0x2a, 0x82, 0xda);
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, base);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  // lighter(130) gives 130% of the highlight's brightness for links and lighter(110) only 110% for
  // visited ones, so visited links read a little darker.
  palette.setColor(QPalette::Link, highlight.lighter(130));
  palette.setColor(QPalette::LinkVisited, highlight.lighter(110));
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Light, window.lighter(150));
  palette.setColor(QPalette::Midlight, window.lighter(125));
  palette.setColor(QPalette::Mid, window.darker(120));
  palette.setColor(QPalette::Dark, window.darker(150));
  palette.setColor(QPalette::Shadow, Qt::black);
  // The setColor calls above fill every colour group at once. Only these three text roles are then
  // overridden in the Disabled group, so disabled text turns grey (0x80) while backgrounds stay as
  // they are.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

// The platform style's name is taken here, before any theme can replace the style, so that an
// empty theme style can go back to it. The filter goes on the whole application because tooltips
// for every widget must pass through eventFilter.
SettingsApplier::SettingsApplier(QMainWindow& window, ChannelTreeView& tree, HeadlineListView& list)
    : QObject(&window), window_(window), tree_(tree), list_(list), platformStyle_(QApplication::style()->name()) {
  qApp->installEventFilter(this);
}

// Takes the application-wide filter off, so events stop reaching an object that is being
// destroyed.
SettingsApplier::~SettingsApplier() {
  qApp->removeEventFilter(this);
}

void SettingsApplier::ApplyTreeAppearance(const app::TreeAppearance& appearance) {
  // A size of zero or below leaves the tree's font as it is, instead of setting a point size that
  // is not valid.
  if (appearance.FontPointSize > 0) {
    QFont font = tree_.font();
    font.setPointSize(appearance.FontPointSize);
    tree_.setFont(font);
  }
  tree_.SetClickRenames(appearance.ClickRenames);
  // Only stored here; eventFilter reads it on each mouse release in the tree.
  keepsFocusOffTree_ = appearance.KeepsFocusOffTree;
}

void SettingsApplier::ApplyListAppearance(const app::ListAppearance& appearance) {
  list_.ApplyAppearance(appearance);
}

void SettingsApplier::ApplyToolbarAppearance(const app::ToolbarAppearance& appearance) {
  window_.setToolButtonStyle(appearance.ShowsCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
  // The toolbars are looked up anew on each call, so toolbars added after construction are covered
  // too. Only the one named kBrowserToolbar gets the square icon size: a size of 32 gives 32 x 32
  // icons.
  for (QToolBar* bar : window_.findChildren<QToolBar*>()) {
    bar->setMovable(appearance.Movable);
    bar->setFloatable(appearance.Movable);
    if (bar->objectName() == QLatin1String(kBrowserToolbar)) {
      bar->setIconSize(QSize(appearance.BrowserIconSize, appearance.BrowserIconSize));
    }
  }
}

void SettingsApplier::ApplyTooltipScope(app::TooltipScope scope) {
  // Stored for eventFilter, which checks it on each tooltip event.
  tooltips_ = scope;
}

void SettingsApplier::ApplyTheme(const app::ThemeChoice& theme) {
  // An empty style name in the theme stands for the platform style captured at construction. The
  // style is replaced only when its name differs (case is ignored). If QStyleFactory does not know
  // the name it returns nullptr, and the current style stays.
  const QString style = theme.Style.empty() ? platformStyle_ : ToQString(theme.Style);
  if (QApplication::style()->name().compare(style, Qt::CaseInsensitive) != 0) {
    if (QStyle* made = QStyleFactory::create(style)) QApplication::setStyle(made);
  }
  // The palette is set after the style, so a light theme takes the standard palette of the style
  // just chosen rather than the old one.
  QApplication::setPalette(theme.Dark ? DarkPalette() : QApplication::style()->standardPalette());
  // Qt tells a window of the new palette through its native window; one that was never
  // shown has none yet and would keep the palette it was made with, and its children
  // with it.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // A separate event goes to each top-level window. sendEvent delivers it at once, so every
    // window has the palette before ApplyTheme returns.
    QEvent changed(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(top, &changed);
  }
}

std::vector<std::string> SettingsApplier::PlatformStyles() const {
  std::vector<std::string> styles;
  // These are the style factory's names, converted to std::string; ApplyTheme can create a style
  // from any of them.
  for (const QString& key : QStyleFactory::keys()) styles.push_back(FromQString(key));
  return styles;
}

// True when the event's target is the tree, the headline list, one of their viewports or the
// list's horizontal header. app::TooltipShown treats tooltips on these as tooltips on a list.
bool SettingsApplier::OnList(const QObject* watched) const {
  for (const QObject* list : {static_cast<const QObject*>(&tree_), static_cast<const QObject*>(tree_.viewport()),
                              static_cast<const QObject*>(&list_), static_cast<const QObject*>(list_.viewport()),
                              static_cast<const QObject*>(list_.horizontalHeader())}) {
    if (watched == list) return true;
  }
  return false;
}

bool SettingsApplier::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the tooltip event, so no tip appears; all other events go on to their
  // targets.
  if (event->type() == QEvent::ToolTip && !app::TooltipShown(tooltips_, OnList(watched))) return true;
  // Acts only on a release in the tree's viewport, with the setting on and the list visible. The
  // event itself is still passed on.
  if (event->type() == QEvent::MouseButtonRelease && keepsFocusOffTree_ && watched == tree_.viewport() &&
      list_.isVisible()) {
    // The click has selected its node first; the keys then go on working in the list,
    // unless the click began a rename, whose editor needs them.
    QTimer::singleShot(0, &list_,
                       [list = QPointer<HeadlineListView>(&list_), tree = QPointer<ChannelTreeView>(&tree_)] {
                         // The zero-time timer lets the tree finish handling the release before
                         // focus moves. The QPointer copies become null if either view is
                         // destroyed in the meantime. IsEditing is checked at that later point,
                         // when any rename editor has already opened.
                         if (list != nullptr && tree != nullptr && !tree->IsEditing())
                           list->setFocus(Qt::OtherFocusReason);
                       });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
