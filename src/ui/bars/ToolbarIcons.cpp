// SPDX-License-Identifier: MIT
#include "ui/bars/ToolbarIcons.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QToolBar>
#include <QVariant>
#include <algorithm>

#include "ui/qt/QtText.h"

namespace ui {
namespace {

// Holds the icon name already applied to an action, so a repeated `changed` signal does not set
// the same icon again.
constexpr char kIconNameProperty[] = "ploverIconName";
constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct ToolbarIcon {
  const char* toolbar;  // the toolbar's object name
  const char* caption;  // the button's caption, without access key or "..."
  const char* icon;     // the freedesktop icon name
};

// Looked up by toolbar object name and bare caption together, so "中止" gets a different picture on
// ToolBar_Button than on ToolBar_Browser.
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

// A picture the program carries, drawn in dark grey ink with coloured parts: the grey ink
// is drawn in the palette's text colour of the moment, so the picture stays visible on a
// dark theme as on a light one, and the coloured parts stay as they are.
class PaletteIconEngine : public QIconEngine {
 public:
  explicit PaletteIconEngine(const QString& file) : file_(file), picture_(file) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // ARGB32 lets each scan line be read as QRgb values for `RecolourInk`.
    QImage image = picture_.pixmap(size, mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
    // The disabled mode takes the palette's disabled text colour; every other mode takes the
    // active one.
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    RecolourInk(image, QGuiApplication::palette().color(group, QPalette::WindowText));
    return QPixmap::fromImage(image);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // At a ratio of 2, a 24×24 rect asks for a 48×48 pixmap, which is then drawn back into the
    // 24×24 rect.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, drawn);
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return picture_.actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return picture_.availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new PaletteIconEngine(file_); }
  QString key() const override { return QStringLiteral("PaletteIconEngine"); }

  // A grey pixel darker than the middle is ink: it takes `ink`'s colour and keeps its
  // own opacity.
  static void RecolourInk(QImage& image, const QColor& ink) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = line[x];
        const int r = qRed(pixel);
        const int g = qGreen(pixel);
        const int b = qBlue(pixel);
        // Example: (60,62,58) spreads by 4 and peaks below 128, so it is ink; (200,200,200) is too
        // light, and (200,40,40) is not grey.
        const bool grey = std::max({r, g, b}) - std::min({r, g, b}) <= kGreyTolerance;
        // Fully transparent pixels are left alone.
        if (qAlpha(pixel) > 0 && grey && std::max({r, g, b}) < kInkLimit) {
          line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(pixel));
        }
      }
    }
  }

 private:
  static constexpr int kGreyTolerance = 12;
  static constexpr int kInkLimit = 0x80;
  QString file_;
  QIcon picture_;
};

// "選択項目より下を更新(&A)..." reads "選択項目より下を更新".
QString BareCaption(QString caption) {
  // First an access-key group such as "(&A)" goes, then any other '&', then a trailing "...", so
  // "&OPMLで選択項目以下を保存..." reads "OPMLで選択項目以下を保存".
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption.trimmed();
}

}  // namespace

QIcon ProgramIcon(const QString& name) {
  QIcon bundled;
  // The eight bundled sizes are only the fallback; an icon of `name` in the desktop theme wins.
  for (int size : kProgramIconSizes) bundled.addFile(QStringLiteral(":/icons/apps/%1/plover.png").arg(size));
  return QIcon::fromTheme(name, bundled);
}

QIcon ThemeIcon(const QString& name) {
  const QString file = QStringLiteral(":/icons/actions/%1.png").arg(name);
  // Without a bundled file for `name`, the fallback is an empty icon, so a name missing from the
  // theme too gives no picture.
  return QIcon::fromTheme(name, QFile::exists(file) ? QIcon(new PaletteIconEngine(file)) : QIcon());
}

QString ToolbarIcons::IconName(const QString& toolbar, const QString& caption) {
  const QString bare = BareCaption(caption);
  for (const ToolbarIcon& entry : kToolbarIcons) {
    // The first entry matching both the toolbar and the bare caption wins.
    if (toolbar == QLatin1String(entry.toolbar) && bare == J(entry.caption)) return QString::fromLatin1(entry.icon);
  }
  return {};
}

void ToolbarIcons::Apply(QMainWindow& window, bool captions) {
  // `findChildren` searches recursively, so nested toolbars are included.
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    for (QAction* action : bar->actions()) FollowCaption(*action, bar->objectName());
  }
  ShowCaptions(window, captions);
}

void ToolbarIcons::FollowCaption(QAction& action, const QString& toolbar) {
  auto show = [&action, toolbar] {
    const QString name = IconName(toolbar, action.iconText());
    // Skipping an unchanged name matters because `setIcon` itself emits `changed`, which would
    // call this again without end.
    if (name.isEmpty() || action.property(kIconNameProperty).toString() == name) return;
    action.setProperty(kIconNameProperty, name);
    action.setIcon(ThemeIcon(name));
  };
  show();
  // Only an action that got a picture at first follows its later captions; one without a picture
  // then is never connected.
  if (!action.property(kIconNameProperty).isValid()) return;
  // The action is the context object, so the connection ends with the action; `toolbar` is
  // captured by value.
  QObject::connect(&action, &QAction::changed, &action, show);
}

void ToolbarIcons::ShowCaptions(QMainWindow& window, bool captions) {
  // The window's toolbars follow the window's style, which the settings change later too.
  window.setToolButtonStyle(captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

}  // namespace ui
