// SPDX-License-Identifier: MIT
#include "ui/ToolbarIcons.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QToolBar>
#include <QVariant>

#include "ui/QtText.h"

namespace ui {
namespace {

// Dynamic property on an action holding the icon name last applied to it. FollowCaption compares
// against it to skip a repeated setIcon, and checks whether it is set at all to decide whether the
// action is followed.
constexpr char kIconNameProperty[] = "ploverIconName";
// Sizes of the bundled program images, all added to one QIcon so Qt can pick the nearest size when
// it draws.
constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct ToolbarIcon {
  const char* toolbar;  // the toolbar's object name
  const char* caption;  // the button's caption, without access key or "..."
  const char* icon;     // the freedesktop icon name
};

// Looked up by toolbar object name and bare caption together, so one caption can give different
// icons: "中止" is media-playback-pause on ToolBar_Button but process-stop on ToolBar_Browser. The
// first matching entry wins.
constexpr ToolbarIcon kToolbarIcons[] = {
    {"ToolBar_Button", "追加", "list-add"},
    {"ToolBar_Button", "プロパティ", "document-properties"},
    {"ToolBar_Button", "更新", "view-refresh"},
    {"ToolBar_Button", "停止", "process-stop"},
    {"ToolBar_Button", "選択更新", "mail-send-receive"},
    {"ToolBar_Button", "中止", "media-playback-pause"},
    {"ToolBar_Button", "購読", "media-playback-start"},
    {"ToolBar_Button", "未読を［既読］に変更", "mail-mark-read"},
    {"Toolbar_Mode", "リストモード", "view-list-details"},
    {"Toolbar_Mode", "ブラウザーモード", "internet-web-browser"},
    {"Toolbar_Mode", "ビューモード", "x-office-document"},
    {"ToolBar_Browser", "戻る", "go-previous"},
    {"ToolBar_Browser", "進む", "go-next"},
    {"ToolBar_Browser", "中止", "process-stop"},
    {"ToolBar_Browser", "再読込", "view-refresh"},
    {"ToolBar_Browser", "ホーム", "go-home"},
};

// "選択項目より下を更新(&A)..." reads "選択項目より下を更新".
QString BareCaption(QString caption) {
  // The "(&X)" group goes first, then any loose "&", then a trailing "...": "選択項目より下を更新(&A)..."
  // becomes "選択項目より下を更新..." and then "選択項目より下を更新".
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption.trimmed();
}

}  // namespace

// The theme's icon by `name`; when the theme has none, the bundled program images at every size in
// kProgramIconSizes are used.
QIcon ProgramIcon(const QString& name) {
  QIcon bundled;
  for (int size : kProgramIconSizes) bundled.addFile(QStringLiteral(":/icons/apps/%1/plover.png").arg(size));
  return QIcon::fromTheme(name, bundled);
}

// The bundled action image is the fallback only when its resource exists; otherwise the fallback
// is a null icon, so a name known to neither gives an empty icon.
QIcon ThemeIcon(const QString& name) {
  const QString file = QStringLiteral(":/icons/actions/%1.png").arg(name);
  return QIcon::fromTheme(name, QFile::exists(file) ? QIcon(file) : QIcon());
}

// An empty result means no entry matched; FollowCaption then leaves the action's icon as it is.
QString ToolbarIcons::IconName(const QString& toolbar, const QString& caption) {
  const QString bare = BareCaption(caption);
  for (const ToolbarIcon& entry : kToolbarIcons) {
    if (toolbar == QLatin1String(entry.toolbar) && bare == J(entry.caption)) return QString::fromLatin1(entry.icon);
  }
  return {};
}

// Every toolbar in the window, including nested ones, has each of its actions followed by its
// toolbar's object name before the button style is set.
void ToolbarIcons::Apply(QMainWindow& window, bool captions) {
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) FollowCaption(*action, bar->objectName());
  }
  ShowCaptions(window, captions);
}

void ToolbarIcons::FollowCaption(QAction& action, const QString& toolbar) {
  // Captures the toolbar name by value so the lambda stays valid after this call. Once connected,
  // the setIcon below emits changed again; the equal-name check returns early then, so the lambda
  // does not recurse.
  auto show = [&action, toolbar] {
    const QString name = IconName(toolbar, action.iconText());
    if (name.isEmpty() || action.property(kIconNameProperty).toString() == name) return;
    action.setProperty(kIconNameProperty, name);
    action.setIcon(ThemeIcon(name));
  };
  show();
  // An action whose caption matched no entry on the first look is never connected, so a later
  // caption change on it does not bring an icon.
  if (!action.property(kIconNameProperty).isValid()) return;
  QObject::connect(&action, &QAction::changed, &action, show);
}

void ToolbarIcons::ShowCaptions(QMainWindow& window, bool captions) {
  // The window's toolbars follow the window's style, which the settings change later too.
  window.setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

}  // namespace ui
