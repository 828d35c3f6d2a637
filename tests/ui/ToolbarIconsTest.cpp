// SPDX-License-Identifier: MIT
// The toolbar buttons carry pictures (the icon theme's, or the program's own), their
// captions show as the ToolCaption setting says, and the update button's picture follows
// its caption during a run.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QToolBar>

#include "WindowFixture.h"
#include "ui/bars/ToolbarIcons.h"

namespace ui {
namespace {

// Looks up a toolbar by its object name among the window's descendants; returns nullptr when there
// is none, which the callers assert against.
QToolBar* Toolbar(MainWindow& window, const char* name) {
  return window.findChild<QToolBar*>(QString::fromLatin1(name));
}

// Returns the first action on the bar whose icon text equals the caption exactly, or nullptr if
// none matches.
QAction* Button(QToolBar& bar, const QString& caption) {
  for (QAction* action : bar.actions()) {
    if (action->iconText() == caption) return action;
  }
  return nullptr;
}

TEST(ToolbarIconsTest, EveryKnownButtonHasAPictureEvenWithoutAnIconTheme) {
  // The test platform has no icon theme: the program's own pictures stand in.
  for (const char* name : {"list-add", "view-refresh", "process-stop", "go-previous", "go-home", "mail-mark-read"}) {
    // A name counts as having a picture only if the icon renders a non-null 24×24 pixmap.
    const QIcon icon = ThemeIcon(QString::fromLatin1(name));
    EXPECT_FALSE(icon.pixmap(24, 24).isNull()) << name;
  }
  // An unknown name gives a null icon, not a fallback picture.
  EXPECT_TRUE(ThemeIcon(QStringLiteral("no-such-icon")).isNull());
  EXPECT_FALSE(ProgramIcon(QStringLiteral("io.example.NotInstalled")).pixmap(48, 48).isNull());

  // The picture depends on the bar as well as the caption: "中止" maps to pause on ToolBar_Button
  // but to process-stop on ToolBar_Browser.
  EXPECT_EQ(ToolbarIcons::IconName(QStringLiteral("ToolBar_Button"), QString::fromUtf8("中止")),
            QStringLiteral("media-playback-pause"));
  EXPECT_EQ(ToolbarIcons::IconName(QStringLiteral("ToolBar_Browser"), QString::fromUtf8("中止")),
            QStringLiteral("process-stop"));
  // A caption without a picture gives an empty name; the caption test below skips such actions
  // when it checks for icons.
  EXPECT_EQ(ToolbarIcons::IconName(QStringLiteral("ToolBar_Button"), QString::fromUtf8("選択項目より下を更新(&A)...")),
            QString());
  EXPECT_EQ(ToolbarIcons::IconName(QStringLiteral("ToolBar_Button"), QString::fromUtf8("未読を［既読］に変更(&A)...")),
            QStringLiteral("mail-mark-read"));
}

// The mean colour of the opaque pixels of a picture.
QColor InkOf(const QIcon& icon) {
  // Converting to ARGB32 makes qAlpha read a real alpha value whatever format the pixmap came in.
  const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
  long red = 0, green = 0, blue = 0, count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Pixels with alpha below 200 are left out, so the transparent background and soft edges do
      // not pull the mean towards black.
      if (qAlpha(pixel) < 200) continue;
      red += qRed(pixel);
      green += qGreen(pixel);
      blue += qBlue(pixel);
      ++count;
    }
  }
  // Integer division truncates, e.g. a red sum of 1000 over 3 pixels gives 333; a picture with no
  // opaque pixel yields an invalid QColor, which the callers assert against.
  return count == 0 ? QColor() : QColor(int(red / count), int(green / count), int(blue / count));
}

TEST(ToolbarIconsTest, TheProgramsGreyPicturesFollowThePaletteAndColouredOnesStay) {
  const QPalette saved = QGuiApplication::palette();
  // list-add is coloured, and its mean under the starting palette is the reference that must not
  // move when the text colour changes.
  const QColor green = InkOf(ThemeIcon(QStringLiteral("list-add")));
  ASSERT_TRUE(green.isValid());
  struct Case {
    QColor text;
    bool light;
  };
  // White and light grey (0xE0, lightness 224) must give light grey pictures, that is lightness
  // above 160, and black must give dark ones.
  for (const Case c : {Case{Qt::white, true}, Case{Qt::black, false}, Case{QColor(0xE0, 0xE0, 0xE0), true}}) {
    SCOPED_TRACE(c.text.name().toStdString());
    QPalette palette = saved;
    palette.setColor(QPalette::WindowText, c.text);
    QGuiApplication::setPalette(palette);
    for (const char* name : {"go-home", "view-list-details", "media-playback-pause"}) {
      const QColor ink = InkOf(ThemeIcon(QString::fromLatin1(name)));
      ASSERT_TRUE(ink.isValid()) << name;
      EXPECT_EQ(ink.lightness() > 160, c.light) << name << " " << ink.name().toStdString();
    }
    EXPECT_EQ(InkOf(ThemeIcon(QStringLiteral("list-add"))), green);
  }
  QGuiApplication::setPalette(saved);
}

class ToolbarCaptionsTest : public testing::TestWithParam<bool> {};

TEST_P(ToolbarCaptionsTest, FollowTheSettingAndTheUpdateButtonsPictureFollowsItsCaption) {
  const bool captions = GetParam();
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
  // With captions on, no extra settings are written, so the default applies; with captions off,
  // ToolCaption=0 is written under [Sz_ViewMode], and the assertion below confirms that the
  // setting was read.
  MakeFolderWithTwoItems(dir, dialogs, captions ? "" : "[Sz_ViewMode]\r\nToolCaption=0\r\n");
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  ASSERT_EQ(opened.session.Settings().ToolCaption, captions);

  for (const char* name : {"ToolBar_Button", "Toolbar_Mode", "ToolBar_Browser"}) {
    QToolBar* bar = Toolbar(window, name);
    ASSERT_NE(bar, nullptr) << name;
    EXPECT_EQ(bar->toolButtonStyle(), captions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly) << name;
    for (QAction* action : bar->actions()) {
      // Separators and actions whose caption maps to no picture are not required to carry an icon.
      if (action->isSeparator() || ToolbarIcons::IconName(bar->objectName(), action->iconText()).isEmpty()) continue;
      EXPECT_FALSE(action->icon().isNull()) << name << " " << action->iconText().toStdString();
    }
  }

  QToolBar* buttons = Toolbar(window, "ToolBar_Button");
  QAction* update = Button(*buttons, QString::fromUtf8("更新"));
  ASSERT_NE(update, nullptr);
  // A QIcon's cacheKey changes when the icon is replaced, so a different key after the caption
  // changes shows that a new picture was set, not just the ploverIconName property.
  const qint64 refresh = update->icon().cacheKey();
  update->setText(QString::fromUtf8("停止"));
  EXPECT_EQ(update->property("ploverIconName").toString(), QStringLiteral("process-stop"));
  EXPECT_NE(update->icon().cacheKey(), refresh);
  update->setText(QString::fromUtf8("更新"));
  EXPECT_EQ(update->property("ploverIconName").toString(), QStringLiteral("view-refresh"));
}

// Names the two instances after the parameter, so a failure reads as CaptionsBesideIcons or
// IconsAlone instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Setting, ToolbarCaptionsTest, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return info.param ? "CaptionsBesideIcons" : "IconsAlone";
});

}  // namespace
}  // namespace ui
