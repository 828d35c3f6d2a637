// SPDX-License-Identifier: MIT
// The settings dialog in the window: its three commands open it, changes on its pages take
// effect on OK and are kept in plover.ini for the next start, Cancel changes nothing, and
// every page is laid out without cutting a caption.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>

#include "WindowFixture.h"
#include "settings/IniFile.h"
#include "settings/MouseCommands.h"
#include "text/Literal.h"
#include "ui/bars/UpdateProgress.h"
#include "ui/browser/BrowserPane.h"
#include "ui/browser/GesturePage.h"
#include "ui/qt/QtText.h"
#include "ui/settings/SetForm.h"
#include "ui/settings/SettingsCommands.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {
namespace {

// The log-on start entry goes to a folder of the test, never to the user's own.
class ConfigFolder {
 public:
  // Remembers whether XDG_CONFIG_HOME was set, and to what, then points it at the test's own
  // folder.
  ConfigFolder() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old != nullptr) old_ = old;
    hadOld_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
  }
  // Restores the old value, or unsets the variable if there was none, so later tests see the
  // environment as it was.
  ~ConfigFolder() {
    if (hadOld_) {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }
  std::string Entry() const { return dir_ / "autostart/plover.desktop"; }

 private:
  // dir_ is built before the constructor body reads its path. It is destroyed only after the
  // destructor body has restored the variable.
  testsupport::TempDir dir_;
  std::string old_;
  bool hadOld_ = false;
};

// Looks up a control by name and casts it to the wanted type. A failed expectation names the
// control when it is missing or of another type.
template <typename Widget>
Widget& Field(SetForm& form, const char* name) {
  auto* widget = qobject_cast<Widget*>(form.ControlWidget(name));
  EXPECT_NE(widget, nullptr) << name;
  return *widget;
}

class SetFormTest : public testing::Test {
 protected:
  // Each test starts from the folder with two items.
  SetFormTest() { MakeFolderWithTwoItems(dir, dialogs); }

  SettingsCommands& Commands(MainWindow& window) { return *window.findChild<SettingsCommands*>(); }

  // Runs `act` on each dialog once it is shown (inside its modal loop).
  void OnEachForm(MainWindow& window, std::function<void(SetForm&)> act) {
    // The callback runs when a dialog is created. singleShot(0) defers act until the dialog's
    // modal loop is processing events, so act sees the dialog shown. Using the form as the context
    // object drops the call if the form is gone first.
    Commands(window).SetFormCreated(
        [act](SetForm& form) { QTimer::singleShot(0, &form, [&form, act] { act(form); }); });
  }

  // config is declared first, so the environment points at the test folder before anything else is
  // built. It is restored after everything else is gone.
  ConfigFolder config;
  testsupport::TempDir dir;
  testsupport::ScriptedDialogs dialogs;
};

TEST_F(SetFormTest, TheToolbarTheMenuAndTheTrayOpenTheDialog) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  auto* button = window.findChild<QToolButton*>(QStringLiteral("Tb_Env"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), J("設定"));
  auto* menuCommand = window.findChild<QAction*>(QStringLiteral("Mn_Env"));
  ASSERT_NE(menuCommand, nullptr);
  EXPECT_EQ(menuCommand->text(), J("設定(&E)..."));
  // The menu command must be attached to at least one widget, that is, it must sit in a menu.
  ASSERT_FALSE(menuCommand->associatedObjects().isEmpty());
  auto* trayCommand = window.findChild<QAction*>(QStringLiteral("Mn_TrayEnv"));
  ASSERT_NE(trayCommand, nullptr);
  QMenu* trayMenu = nullptr;
  // The tray menu is whichever menu holds the tray command.
  for (QMenu* menu : window.findChildren<QMenu*>()) {
    if (menu->actions().contains(trayCommand)) trayMenu = menu;
  }
  ASSERT_NE(trayMenu, nullptr);

  std::vector<QString> shown;
  OnEachForm(window, [&](SetForm& form) {
    // The first page is shown, with the focus on the tree of pages.
    shown.push_back(form.windowTitle() + QStringLiteral("/") + form.PageTree().currentItem()->text(0));
    EXPECT_EQ(form.focusWidget(), &form.PageTree());
    // The tray's command while the dialog is open opens no second one.
    trayCommand->trigger();
    form.reject();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  menuCommand->trigger();
  // Emitting aboutToShow lets the tray menu update the enabled state of its entries, as when it
  // really opens.
  emit trayMenu->aboutToShow();
  EXPECT_TRUE(trayCommand->isEnabled());
  trayCommand->trigger();
  // There are three entries, one per way of opening, each on the first page. The tray trigger from
  // inside an open dialog added none.
  EXPECT_EQ(shown, std::vector<QString>(3, J("設定/基本設定")));

  // While an update run holds the window the tray's entry is withdrawn and the dialog
  // does not open.
  window.Progress().LockUserInterface(true, false);
  emit trayMenu->aboutToShow();
  EXPECT_FALSE(trayCommand->isEnabled());
  menuCommand->trigger();
  // Still three: neither the menu command nor the tray opened a dialog while the window was
  // locked.
  EXPECT_EQ(shown.size(), 3u);
  window.Progress().UnlockUserInterface();
  EXPECT_TRUE(opened.Close());
}

TEST_F(SetFormTest, ChangesOnThreePagesTakeEffectAndSurviveARestart) {
  settings::Settings kept;
  {
    WindowOnFolder opened(dir, dialogs);
    MainWindow& window = opened.window;
    app::DataSession& session = opened.session;
    store::TTreeNodeExt* channel = session.Tree().RootNode()->FirstChild();
    // The starting state is checked first, so the changes below are seen to come from the dialog.
    ASSERT_TRUE(channel->Bold());
    EXPECT_FALSE(window.Controller().Scheduler().PeriodicTimerEnabled());
    QWebEngineView* summary = window.Browser().ActiveView();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->page()->settings()->testAttribute(QWebEngineSettings::AutoLoadImages));

    OnEachForm(window, [](SetForm& form) {
      // 基本設定: resident with periodic updates every 45 minutes.
      form.ShowPage(app::SettingsPage::kKihon);
      // Index 3 is stored as TrayRefreshMode 3 and read back as kResidentPeriodic.
      Field<QComboBox>(form, "CB_Tray").setCurrentIndex(3);
      // The refresh time box is enabled for this tray mode.
      EXPECT_TRUE(form.ControlWidget("CB_RefreshTime")->isEnabled());
      Field<QSpinBox>(form, "CB_RefreshTime").setValue(45);
      // チャンネルリスト: unread channels no longer bold.
      form.ShowPage(app::SettingsPage::kChannel);
      // A click toggles the box. Channels start bold, so this turns bold off.
      QTest::mouseClick(&Field<QCheckBox>(form, "CB_TreeBold"), Qt::LeftButton);
      // セキュリティ: the headline pages load no images.
      form.ShowPage(app::SettingsPage::kSecure);
      EXPECT_EQ(form.Pages().currentWidget()->objectName(), QStringLiteral("TB_Secure"));
      // Checking this box means "no images": it is stored as ListNoImage=1 and turns
      // AutoLoadImages off.
      Field<QCheckBox>(form, "CB_ListImage").setChecked(true);
      // HTML抽出機能: the exception list.
      form.ShowPage(app::SettingsPage::kHtml);
      // The file written from this gets "ads.example/\r\nmailto:\r\n": the empty line is dropped
      // and each line ends in CRLF.
      Field<QPlainTextEdit>(form, "Memo_Except").setPlainText(QStringLiteral("ads.example/\n\nmailto:"));
      QTest::mouseClick(&form.OkButton(), Qt::LeftButton);
    });
    // The answer is queued before the trigger because the yes/no question about the log-on start
    // entry is asked inside the command.
    dialogs.Answer(true);  // the log-on start entry
    // trigger() returns only after the modal dialog has ended, so the checks below see the applied
    // settings.
    window.findChild<QAction*>(QStringLiteral("Mn_Env"))->trigger();

    const settings::Settings& settings = session.Settings();
    EXPECT_EQ(settings.TrayRefreshMode, settings::TrayMode::kResidentPeriodic);
    EXPECT_EQ(settings.TrayRefreshTime, 45);
    EXPECT_TRUE(window.Controller().Scheduler().PeriodicTimerEnabled());
    EXPECT_FALSE(channel->Bold());
    // Row 0 under root row 0 is the channel in the tree view's model.
    const QModelIndex index = window.TreeView().model()->index(0, 0, window.TreeView().model()->index(0, 0));
    EXPECT_FALSE(index.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(summary->page()->settings()->testAttribute(QWebEngineSettings::AutoLoadImages));
    EXPECT_EQ(testsupport::ReadFile(dir / "system/htmlrss/plover.except"), "ads.example/\r\nmailto:\r\n");
    ASSERT_TRUE(testsupport::FileExists(config.Entry()));
    EXPECT_NE(testsupport::ReadFile(config.Entry()).find(" /startup\n"), std::string::npos);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "yesno");

    // OK saved the settings at once.
    settings::IniFile ini;
    ASSERT_TRUE(ini.Load(dir / "plover.ini"));
    EXPECT_EQ(ini.ReadInteger("Ev_Main", "TrayRefreshMode", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Ev_Main", "TrayRefreshTime", 0), 45);
    EXPECT_EQ(ini.ReadInteger("Ev_Main", "TreeBold", 1), 0);
    EXPECT_EQ(ini.ReadInteger("Ev_Secure", "ListNoImage", 0), 1);
    // A copy is kept to compare a field that was not changed after the restart.
    kept = settings;
    // The program is ended before a new session reads the same folder.
    window.EndProgram();
  }
  // The next start reads them back.
  QtEventLoop loop;
  app::DataSession next(dir.Path(), loop, dialogs);
  EXPECT_EQ(next.Settings().TrayRefreshMode, settings::TrayMode::kResidentPeriodic);
  EXPECT_EQ(next.Settings().TrayRefreshTime, 45);
  EXPECT_FALSE(next.Settings().TreeBold);
  EXPECT_TRUE(next.Settings().ListNoImage);
  // An untouched setting also reads back unchanged.
  EXPECT_EQ(next.Settings().KidokuTime, kept.KidokuTime);
}

TEST_F(SetFormTest, CancelChangesNothing) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  // Both the settings in memory and the bytes of plover.ini are kept, so Cancel can be checked
  // against each.
  const settings::Settings before = opened.session.Settings();
  const std::string file = testsupport::ReadFile(dir / "plover.ini");
  OnEachForm(window, [](SetForm& form) {
    Field<QComboBox>(form, "CB_Tray").setCurrentIndex(3);
    Field<QCheckBox>(form, "CB_TreeBold").setChecked(false);
    Field<QSpinBox>(form, "CB_ItemMax").setValue(10);
    Field<QComboBox>(form, "CB_ListFontSize").setCurrentIndex(5);
    Field<QPlainTextEdit>(form, "Memo_Except").setPlainText(QStringLiteral("x/"));
    QTest::mouseClick(&form.CancelButton(), Qt::LeftButton);
  });
  window.findChild<QAction*>(QStringLiteral("Mn_Env"))->trigger();
  EXPECT_EQ(opened.session.Settings(), before);
  EXPECT_EQ(testsupport::ReadFile(dir / "plover.ini"), file);
  // The exception file was never written.
  EXPECT_FALSE(testsupport::FileExists(dir / "system/htmlrss/plover.except"));
  EXPECT_TRUE(opened.session.Tree().RootNode()->FirstChild()->Bold());
  // Without OK, no question about the log-on start entry was asked.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(opened.Close());
}

TEST_F(SetFormTest, TheControlsFollowEachOtherAndTheGesturePageEditsTheBindings) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  OnEachForm(window, [](SetForm& form) {
    // The read delay's seconds follow its box, the proxy fields the connection method.
    QCheckBox& delay = Field<QCheckBox>(form, "CB_KidokuTime");
    // A KidokuTime of -1 shows as an unchecked box with its count disabled. After checking it and
    // pressing OK, KidokuTime reads 0.
    EXPECT_FALSE(delay.isChecked()) << "KidokuTime -1";
    EXPECT_FALSE(form.ControlWidget("CB_KidokuCount")->isEnabled());
    delay.setChecked(true);
    EXPECT_TRUE(form.ControlWidget("CB_KidokuCount")->isEnabled());
    EXPECT_FALSE(form.ControlWidget("ED_ServerName")->isEnabled());
    // Index 2 enables the proxy fields and their captions, and it is stored as InternetPreConfig
    // 2.
    Field<QComboBox>(form, "CB_PreConfig").setCurrentIndex(2);
    EXPECT_TRUE(form.ControlWidget("ED_ServerName")->isEnabled());
    EXPECT_TRUE(form.CaptionLabel("ED_ServerName")->isEnabled());

    // Gestures on, "↓↑" for the next unread headline.
    form.ShowPage(app::SettingsPage::kAction);
    GesturePage& gestures = form.Gestures();
    EXPECT_FALSE(gestures.Button(QStringLiteral("BtnDown")).isEnabled()) << "gestures are off";
    QTest::mouseClick(&Field<QCheckBox>(form, "CB_MouseAction"), Qt::LeftButton);
    // Down then up makes the gesture "↓↑".
    QTest::mouseClick(&gestures.Button(QStringLiteral("BtnDown")), Qt::LeftButton);
    QTest::mouseClick(&gestures.Button(QStringLiteral("BtnUp")), Qt::LeftButton);
    EXPECT_FALSE(gestures.Button(QStringLiteral("BtnAdd")).isEnabled()) << "no command chosen";
    // Index 29 is stored as command 29 in the binding, and its caption is 次の未読.
    gestures.findChild<QComboBox*>(QStringLiteral("CB_MouseComp"))->setCurrentIndex(29);
    QTest::mouseClick(&gestures.Button(QStringLiteral("BtnAdd")), Qt::LeftButton);
    // The new binding is appended as the ninth entry, after the eight already listed.
    EXPECT_EQ(gestures.List().topLevelItemCount(), 9);
    EXPECT_EQ(gestures.List().topLevelItem(8)->text(1), J("次の未読"));
    QTest::mouseClick(&form.OkButton(), Qt::LeftButton);
  });
  window.findChild<QAction*>(QStringLiteral("Mn_Env"))->trigger();
  const settings::Settings& settings = opened.session.Settings();
  EXPECT_EQ(settings.KidokuTime, 0);
  EXPECT_EQ(settings.InternetPreConfig, 2);
  EXPECT_TRUE(settings.MouseAction);
  ASSERT_EQ(settings.MouseAct.size(), 9u);
  EXPECT_EQ(settings.MouseAct.back(), (settings::TMouseActionType{text::J("↓↑"), 29}));
  EXPECT_TRUE(opened.Close());
}

TEST_F(SetFormTest, TheSideDialogsShowTheFactsAndChangeTheEngineAtOnce) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  QWebEngineProfile* profile = window.Browser().ActiveView()->page()->profile();
  ASSERT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::AllowPersistentCookies);
  QStringList facts;
  OnEachForm(window, [&](SetForm& form) {
    // Queued before the click: the click opens a modal box, and this call then runs inside that
    // box's loop. Matching an empty string with MatchContains returns every top-level row, each
    // recorded as "name=value", before the box is accepted.
    QTimer::singleShot(0, &form, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (QTreeWidgetItem* item : box->findChild<QTreeWidget*>()->findItems(QString(), Qt::MatchContains)) {
        facts.push_back(item->text(0) + QStringLiteral("=") + item->text(1));
      }
      box->accept();
    });
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);

    form.ShowPage(app::SettingsPage::kSecure);
    auto* internet = qobject_cast<QPushButton*>(form.ControlWidget("SB_InternetOpt"));
    ASSERT_TRUE(internet->isEnabled()) << "the summary tab shows a page";
    // The same pattern is used for the internet options box. Cookie index 1 becomes CookiePolicy 1
    // and NoPersistentCookies, and unchecking pop-up blocking clears PopupBlock.
    QTimer::singleShot(0, &form, [] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      box->findChild<QComboBox*>(QStringLiteral("CB_Cookies"))->setCurrentIndex(1);
      box->findChild<QCheckBox*>(QStringLiteral("CB_BlockPopups"))->setChecked(false);
      box->accept();
    });
    QTest::mouseClick(internet, Qt::LeftButton);
    // Pop-up blocking is the 情報バー page's box too, which follows.
    EXPECT_FALSE(Field<QCheckBox>(form, "CB_PopupBlock").isChecked());
    // The engine's options act at once, also when the settings dialog is cancelled.
    form.reject();
  });
  window.findChild<QAction*>(QStringLiteral("Mn_Env"))->trigger();
  EXPECT_TRUE(facts.contains(J("グループ=0")));
  EXPECT_TRUE(facts.contains(QStringLiteral("Qt=") + QString::fromLatin1(qVersion())));
  EXPECT_TRUE(facts.contains(J("データフォルダ=") + PathToQString(dir.Path())));
  EXPECT_EQ(opened.session.Settings().CookiePolicy, 1);
  EXPECT_FALSE(opened.session.Settings().PopupBlock);
  EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
  EXPECT_TRUE(opened.Close());
}

// Every caption fits: no page needs more width than the dialog gives it, and every label
// and check box is as wide as its text.
TEST_F(SetFormTest, EveryPageFitsWithoutCuttingACaption) {
  WindowOnFolder opened(dir, dialogs);
  MainWindow& window = opened.window;
  int pages = 0;
  OnEachForm(window, [&](SetForm& form) {
    // Each page is made current in turn, so its layout is done at its shown size.
    for (int i = 0; i < form.Pages().count(); ++i) {
      form.Pages().setCurrentIndex(i);
      auto* page = qobject_cast<QScrollArea*>(form.Pages().widget(i));
      ASSERT_NE(page, nullptr);
      // Processing events applies the layout before any widths are read.
      QCoreApplication::processEvents();
      const QString name = page->objectName();
      // The page's content must need no more width than its viewport, so no horizontal scrolling
      // appears.
      EXPECT_LE(page->widget()->minimumSizeHint().width(), page->viewport()->width()) << name.toStdString();
      for (QWidget* widget : page->widget()->findChildren<QWidget*>()) {
        // Only visible labels and check boxes are measured, since those are the controls that show
        // captions.
        if (!widget->isVisible() || !(qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget))) continue;
        EXPECT_GE(widget->width(), widget->minimumSizeHint().width())
            << name.toStdString() << " " << widget->objectName().toStdString();
      }
      ++pages;
    }
    form.reject();
  });
  window.findChild<QAction*>(QStringLiteral("Mn_Env"))->trigger();
  // Every page of the stack was visited, and the stack has 14 pages.
  EXPECT_EQ(pages, 14);
  EXPECT_TRUE(opened.Close());
}

}  // namespace
}  // namespace ui
