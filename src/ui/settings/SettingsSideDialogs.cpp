// SPDX-License-Identifier: MIT
#include "ui/settings/SettingsSideDialogs.h"

#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include "text/Literal.h"
#include "ui/qt/QtText.h"

namespace ui {

namespace {

// The entries follow the order of `items`, so an entry's index is its position there. `current` is
// an enum value cast to int, and the index is read back later with the opposite cast.
QComboBox* Choices(QWidget* parent, const char* objectName, std::initializer_list<const char*> items, int current) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(objectName));
  for (const char* item : items) box->addItem(J(item));
  box->setCurrentIndex(current);
  return box;
}

// The object name lets tests find the box; the caption goes through J like the other texts.
QCheckBox* Check(QWidget* parent, const char* objectName, const char* caption, bool checked) {
  auto* box = new QCheckBox(J(caption), parent);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setChecked(checked);
  return box;
}

// autoDefault is off so that Enter in the dialog reaches OK and does not clear browsing data.
QPushButton* ClearButton(QWidget* parent, const char* objectName, const char* caption,
                         const std::function<void()>& clear) {
  auto* button = new QPushButton(J(caption), parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoDefault(false);
  // The lambda holds its own copy of `clear` and the button pointer. Because `parent` is the
  // connection's context, the connection ends when the dialog does.
  QObject::connect(button, &QPushButton::clicked, parent, [button, clear] {
    clear();
    // Done at once; the button says so until the dialog closes.
    button->setEnabled(false);
  });
  return button;
}

}  // namespace

// Each fact pairs a label with a value: the Qt version in use at run time, the web engine's and
// its Chromium's versions, and the name of the platform plugin as the window system.
std::vector<app::SystemFact> PlatformFacts() {
  return {{"Qt", qVersion()},
          {"Qt WebEngine", qWebEngineVersion()},
          {"Chromium", qWebEngineChromiumVersion()},
          {text::J("ウィンドウシステム"), FromQString(QGuiApplication::platformName())}};
}

// The dialog lives on the stack and runs modally. Its children are created with it as their
// parent, so they are destroyed with it when the function returns.
void ShowSystemFacts(const std::vector<app::SystemFact>& facts, QWidget* parent) {
  QDialog box(parent);
  box.setObjectName(QStringLiteral("SystemInfo"));
  box.setWindowTitle(J("システム情報"));
  auto* list = new QTreeWidget(&box);
  list->setColumnCount(2);
  list->setHeaderLabels({J("項目"), J("内容")});
  list->setRootIsDecorated(false);
  // Collects one "label TAB value" line per fact, each ending with a newline; two facts give two
  // lines. This is the same text the list shows.
  QString text;
  for (const app::SystemFact& fact : facts) {
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, ToQString(fact.Label));
    item->setText(1, ToQString(fact.Value));
    text += item->text(0) + QStringLiteral("\t") + item->text(1) + QStringLiteral("\n");
  }
  // Only the label column is sized to its contents; the value column takes the rest of the width.
  list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list->setMinimumSize(520, 320);
  auto* copy = new QPushButton(J("コピー(&C)"), &box);
  copy->setAutoDefault(false);
  // The lambda holds a copy of the text, so the clipboard gets the facts as they stood when the
  // dialog opened.
  QObject::connect(copy, &QPushButton::clicked, &box, [text] { QApplication::clipboard()->setText(text); });
  auto* close = new QPushButton(J("閉じる"), &box);
  close->setDefault(true);
  QObject::connect(close, &QPushButton::clicked, &box, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(copy);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  box.exec();
}

// The captions of each combo box must stay in the order of the enum's values. app::CookiePolicy
// and app::CacheMode go in as int indexes and come back on OK through the same cast.
std::optional<app::InternetOptions> EditInternetOptions(const app::InternetOptions& current, QWebEngineProfile* profile,
                                                        QWidget* parent) {
  QDialog box(parent);
  box.setObjectName(QStringLiteral("InternetOptions"));
  box.setWindowTitle(J("インターネットオプション"));
  QComboBox* cookies =
      Choices(&box, "CB_Cookies", {"保存する", "終了時に削除する", "受け入れない"}, static_cast<int>(current.Cookies));
  QComboBox* cache =
      Choices(&box, "CB_Cache", {"ディスクに保存する", "メモリーのみ", "使用しない"}, static_cast<int>(current.Cache));
  QCheckBox* scripts = Check(&box, "CB_SiteScripts", "サイトのスクリプトを実行する(&S)", current.SiteScripts);
  QCheckBox* images = Check(&box, "CB_SiteImages", "サイトのイメージを表示する(&I)", current.SiteImages);
  QCheckBox* popups = Check(&box, "CB_BlockPopups", "ポップアップをブロックする(&P)", current.BlockPopups);
  auto* form = new QFormLayout;
  auto* cookieLabel = new QLabel(J("Cookie(&K):"), &box);
  cookieLabel->setBuddy(cookies);
  auto* cacheLabel = new QLabel(J("キャッシュ(&A):"), &box);
  cacheLabel->setBuddy(cache);
  form->addRow(cookieLabel, cookies);
  form->addRow(cacheLabel, cache);
  form->addRow(scripts);
  form->addRow(images);
  form->addRow(popups);

  auto* clear = new QGroupBox(J("閲覧データの削除"), &box);
  auto* clearRow = new QHBoxLayout(clear);
  // Without a profile no clear buttons are made, and the whole group is shown disabled.
  if (profile != nullptr) {
    clearRow->addWidget(
        ClearButton(&box, "Btn_ClearCookies", "Cookie(&O)", [profile] { profile->cookieStore()->deleteAllCookies(); }));
    clearRow->addWidget(
        ClearButton(&box, "Btn_ClearCache", "キャッシュ(&H)", [profile] { profile->clearHttpCache(); }));
    clearRow->addWidget(
        ClearButton(&box, "Btn_ClearHistory", "履歴(&R)", [profile] { profile->clearAllVisitedLinks(); }));
  }
  clearRow->addStretch(1);
  clear->setEnabled(profile != nullptr);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(form);
  layout->addWidget(clear);
  layout->addWidget(buttons);
  // Cancel, or closing the window, returns nothing, and the caller keeps its options.
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  app::InternetOptions chosen;
  chosen.Cookies = static_cast<app::CookiePolicy>(cookies->currentIndex());
  chosen.Cache = static_cast<app::CacheMode>(cache->currentIndex());
  chosen.SiteScripts = scripts->isChecked();
  chosen.SiteImages = images->isChecked();
  chosen.BlockPopups = popups->isChecked();
  return chosen;
}

// The settings are first reduced to InternetOptions. Persistent cookies are allowed only for
// kKept; the other two policies keep cookies for the session only.
void ApplyEngineOptions(QWebEngineProfile& profile, const settings::Settings& settings) {
  const app::InternetOptions options = app::InternetOptionsOf(settings);
  profile.setPersistentCookiesPolicy(options.Cookies == app::CookiePolicy::kKept
                                         ? QWebEngineProfile::AllowPersistentCookies
                                         : QWebEngineProfile::NoPersistentCookies);
  // Refusal is done by a filter that rejects every cookie request; for the other policies the
  // filter accepts everything. Setting the filter on each call means a switch away from refusal
  // takes effect.
  const bool refused = options.Cookies == app::CookiePolicy::kRefused;
  profile.cookieStore()->setCookieFilter([refused](const QWebEngineCookieStore::FilterRequest&) { return !refused; });
  // kDisk selects the disk cache and kMemory the memory cache; any other value turns the cache
  // off.
  profile.setHttpCacheType(options.Cache == app::CacheMode::kDisk     ? QWebEngineProfile::DiskHttpCache
                           : options.Cache == app::CacheMode::kMemory ? QWebEngineProfile::MemoryHttpCache
                                                                      : QWebEngineProfile::NoCache);
}

}  // namespace ui
