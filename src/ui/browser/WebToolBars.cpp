// SPDX-License-Identifier: MIT
#include "ui/browser/WebToolBars.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <array>

#include "ui/browser/BrowserPane.h"
#include "ui/browser/WebTabs.h"
#include "ui/list/HeadlineListView.h"
#include "ui/qt/QtText.h"
#include "ui/tree/ChannelTreeView.h"

namespace ui {

namespace {

// The search image list: the pictures link buttons and the service commands name by number.
QIcon SearchImage(const QStyle& style, int index) {
  static constexpr std::array<QStyle::StandardPixmap, 8> kImages = {
      QStyle::SP_MessageBoxInformation,   // 0 mail
      QStyle::SP_ArrowRight,              // 1 a translation one way
      QStyle::SP_ArrowLeft,               // 2 and the other
      QStyle::SP_FileDialogContentsView,  // 3
      QStyle::SP_FileDialogNewFolder,     // 4 subscribe
      QStyle::SP_DialogApplyButton,       // 5 bookmark
      QStyle::SP_FileDialogInfoView,      // 6
      QStyle::SP_DialogSaveButton,        // 7 bookmark elsewhere
  };
  return style.standardIcon(kImages[static_cast<size_t>(index) % kImages.size()]);
}

// An entry of the engine box whose name begins with "-" is a dotted line, with the rest of
// its name in the middle of it.
class EngineItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString name = index.data(Qt::DisplayRole).toString();
    if (!name.startsWith(QLatin1Char('-'))) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    const QString rest = name.mid(1);
    const QRect area = option.rect.adjusted(4, 0, -4, 0);
    const int middle = area.center().y();
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1, Qt::DotLine));
    if (rest.isEmpty()) {
      painter->drawLine(area.left(), middle, area.right(), middle);
    } else {
      const int textWidth = option.fontMetrics.horizontalAdvance(rest) + 8;
      const int side = std::max(0, (area.width() - textWidth) / 2);
      painter->drawLine(area.left(), middle, area.left() + side, middle);
      painter->drawLine(area.right() - side, middle, area.right(), middle);
      painter->setPen(option.palette.color(QPalette::Text));
      painter->drawText(area, Qt::AlignCenter, rest);
    }
    painter->restore();
  }
};

// Marks every occurrence of each word (letter case aside) in the text of the page with
// its colours; marks from before are taken out first. The marks are elements of their own
// that the unmarking finds again.
constexpr char kMarkScript[] = R"((function (words) {
  var root = document.body || document.documentElement;
  if (!root) return 0;
  var old = root.querySelectorAll('span[data-plover-mark]');
  for (var i = 0; i < old.length; ++i) {
    var mark = old[i], parent = mark.parentNode;
    if (!parent) continue;
    while (mark.firstChild) parent.insertBefore(mark.firstChild, mark);
    parent.removeChild(mark);
    parent.normalize();
  }
  var skipped = {SCRIPT: 1, STYLE: 1, TEXTAREA: 1, NOSCRIPT: 1, TITLE: 1};
  var count = 0;
  for (var w = 0; w < words.length; ++w) {
    var needle = words[w].word.toLowerCase();
    if (!needle) continue;
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, null);
    var nodes = [];
    while (walker.nextNode()) {
      var p = walker.currentNode.parentNode;
      if (p && !skipped[p.nodeName]) nodes.push(walker.currentNode);
    }
    for (var n = 0; n < nodes.length; ++n) {
      var node = nodes[n];
      for (;;) {
        var text = node.nodeValue, lower = text.toLowerCase();
        var at = lower.length === text.length ? lower.indexOf(needle) : text.indexOf(words[w].word);
        if (at < 0) break;
        var match = node.splitText(at);
        node = match.splitText(needle.length);
        var span = document.createElement('span');
        span.setAttribute('data-plover-mark', '');
        span.style.backgroundColor = words[w].colour;
        span.style.color = 'black';
        match.parentNode.replaceChild(span, match);
        span.appendChild(match);
        ++count;
      }
    }
  }
  return count;
}))";

void RunInPage(QWebEngineView* view, const QString& script) {
  if (view != nullptr) view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

}  // namespace

WebToolBars::WebToolBars(app::WebTools& tools, const Parts& parts)
    : QObject(&parts.window),
      window_(parts.window),
      tools_(tools),
      browser_(parts.browser),
      addressBox_(parts.addressBox) {
  BuildLinkBar();
  BuildSearchBar();
  FollowTheWindow(parts.list, parts.tree);
  tools_.Attach(this);
}

WebToolBars::~WebToolBars() {
  tools_.Attach(nullptr);
}

void WebToolBars::BuildLinkBar() {
  linkBar_ = window_.addToolBar(J("リンク"));
  linkBar_->setObjectName(QStringLiteral("ToolBar_Link"));
  linkBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void WebToolBars::BuildSearchBar() {
  searchBar_ = window_.addToolBar(J("検索"));
  searchBar_->setObjectName(QStringLiteral("ToolWindow_Google"));

  engineBox_ = new QComboBox(searchBar_);
  engineBox_->setObjectName(QStringLiteral("CB_SelSearch"));
  engineBox_->setMaxVisibleItems(static_cast<int>(settings::kEngineBoxRows));
  engineBox_->setItemDelegate(new EngineItemDelegate(engineBox_));
  engineBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  searchBar_->addWidget(engineBox_);

  searchBox_ = new QComboBox(searchBar_);
  searchBox_->setObjectName(QStringLiteral("CB_Search"));
  searchBox_->setEditable(true);
  searchBox_->setInsertPolicy(QComboBox::NoInsert);
  searchBox_->setMinimumContentsLength(16);
  searchBar_->addWidget(searchBox_);
  // Enter in the box is taken before the box sees it (which would also report a history
  // entry equal to the text as chosen); a choice in the drop-down searches too, but not
  // the arrow keys that step through the history in the closed box.
  // The box keeps the focus and hands keys to its line edit past the line edit's filters:
  // both are watched.
  searchBox_->installEventFilter(this);
  searchBox_->lineEdit()->installEventFilter(this);
  searchBox_->view()->installEventFilter(this);
  searchBox_->view()->viewport()->installEventFilter(this);
  connect(searchBox_, &QComboBox::activated, this, [this](int) {
    if (!choosingHistory_) return;
    choosingHistory_ = false;
    tools_.Search();
  });
  engineBox_->installEventFilter(this);

  auto* search = new QAction(window_.style()->standardIcon(QStyle::SP_FileDialogContentsView), J("検索"), this);
  search->setObjectName(QStringLiteral("SB_KenSeek"));
  search->setToolTip(J("指定の検索エンジンで文字列検索します"));
  connect(search, &QAction::triggered, this, [this] { tools_.Search(); });
  searchBar_->addAction(search);

  marker_ = new QAction(window_.style()->standardIcon(QStyle::SP_DialogYesButton), J("強調"), this);
  marker_->setObjectName(QStringLiteral("SB_MakeBtn"));
  marker_->setToolTip(J("検索キーワードを強調表示します"));
  marker_->setCheckable(true);
  connect(marker_, &QAction::triggered, this, [this] { tools_.ToggleMarking(); });
  searchBar_->addAction(marker_);
}

void WebToolBars::FollowTheWindow(HeadlineListView& list, ChannelTreeView& tree) {
  // The link buttons follow everything their rule looks at: the page and tab in front
  // (its address and feeds), the headline and tree selections, and the bar shown again
  // after a change of the view mode.
  connect(&list, &HeadlineListView::RowSelectionChanged, this, [this] { tools_.UpdateLinkButtons(); });
  connect(&tree, &ChannelTreeView::nodeSelected, this, [this] { tools_.UpdateLinkButtons(); });
  WebTabs& tabs = browser_.Tabs();
  connect(&tabs, &WebTabs::AddressChanged, this, [this] { tools_.UpdateLinkButtons(); });
  connect(&tabs, &WebTabs::FeedFoundChanged, this, [this] { tools_.UpdateLinkButtons(); });
  connect(&tabs, &WebTabs::BusyChanged, this, [this](bool busy) {
    if (busy) return;
    tools_.UpdateLinkButtons();
    tools_.PageShown();
  });
  connect(linkBar_, &QToolBar::visibilityChanged, this, [this] { tools_.UpdateLinkButtons(); });
}

bool WebToolBars::eventFilter(QObject* watched, QEvent* event) {
  const bool inDropDown = watched == searchBox_->view() || watched == searchBox_->view()->viewport();
  if (inDropDown && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress)) {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if (key == nullptr || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) choosingHistory_ = true;
    return QObject::eventFilter(watched, event);
  }
  // Enter in the search box or the engine box (its drop-down closed: an open one has the
  // keys) searches unless a modifier is held; the key goes no further either way.
  const bool box = watched == engineBox_ || watched == searchBox_ || watched == searchBox_->lineEdit();
  if (box && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    choosingHistory_ = false;  // keys in the closed box choose nothing from the drop-down
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) tools_.Search();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void WebToolBars::ShowLinkButtons(const std::vector<app::LinkButtonLook>& buttons) {
  for (QAction* action : buttons_) delete action;
  buttons_.clear();
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* action = new QAction(SearchImage(*window_.style(), buttons[i].image), ToQString(buttons[i].caption), this);
    action->setToolTip(ToQString(buttons[i].hint));
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, i] { tools_.LinkButtonClicked(i); });
    linkBar_->addAction(action);
    buttons_.push_back(action);
  }
}

void WebToolBars::SetLinkButtonEnabled(size_t index, bool enabled) {
  if (index < buttons_.size()) buttons_[index]->setEnabled(enabled);
}

void WebToolBars::ShowEngines(const std::vector<std::string>& names, settings::EngineBoxShape shape) {
  const QSignalBlocker quiet(engineBox_);
  engineBox_->clear();
  for (const std::string& name : names) engineBox_->addItem(ToQString(name));
  // Separators cannot be chosen with the mouse (the keyboard still reaches them, and a
  // search with one only beeps).
  if (auto* model = qobject_cast<QStandardItemModel*>(engineBox_->model())) {
    for (int row = 0; row < model->rowCount(); ++row) {
      if (model->item(row)->text().startsWith(QLatin1Char('-'))) {
        model->item(row)->setFlags(model->item(row)->flags() & ~Qt::ItemIsSelectable);
      }
    }
  }
  // A long list drops down in columns of at most 25 rows, every column as wide as the
  // longest name, so that no name is cut and the columns fill the drop-down exactly.
  auto* list = qobject_cast<QListView*>(engineBox_->view());
  if (list != nullptr && shape.Columns > 1) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSize cell(0, list->fontMetrics().height() + 4);
    for (int row = 0; row < engineBox_->count(); ++row) {
      cell = cell.expandedTo(list->sizeHintForIndex(engineBox_->model()->index(row, 0)));
    }
    cell.rwidth() += list->fontMetrics().averageCharWidth() * 2;
    list->setGridSize(cell);
    const int frame = 2 * list->frameWidth();
    list->setMinimumHeight(cell.height() * static_cast<int>(shape.Rows) + frame);
    list->setMinimumWidth(cell.width() * static_cast<int>(shape.Columns) + frame);
  } else if (list != nullptr) {
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setGridSize(QSize());
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMinimumHeight(0);
    list->setMinimumWidth(0);
  }
}

void WebToolBars::SelectEngine(int index) {
  engineBox_->setCurrentIndex(index);
}

int WebToolBars::SelectedEngine() const {
  return engineBox_->currentIndex();
}

void WebToolBars::ShowSearchHistory(const std::vector<std::string>& history) {
  const QSignalBlocker quiet(searchBox_);
  const QString text = searchBox_->currentText();
  searchBox_->clear();
  for (const std::string& entry : history) searchBox_->addItem(ToQString(entry));
  searchBox_->setEditText(text);
}

std::string WebToolBars::SearchText() const {
  return FromQString(searchBox_->currentText());
}

std::string WebToolBars::AddressText() const {
  return FromQString(addressBox_.currentText());
}

std::optional<shell::PageClientSize> WebToolBars::ActiveClientSize() const {
  QWebEngineView* view = browser_.ActiveView();
  if (view == nullptr || browser_.Busy()) return std::nullopt;
  // The view's area in the page's own pixels.
  const double zoom = view->zoomFactor() > 0 ? view->zoomFactor() : 1.0;
  return shell::PageClientSize{static_cast<int>(view->width() / zoom), static_cast<int>(view->height() / zoom)};
}

void WebToolBars::MarkWords(const std::vector<shell::MarkedWord>& words) {
  QJsonArray list;
  for (const shell::MarkedWord& word : words) {
    list.append(QJsonObject{{QStringLiteral("word"), ToQString(word.word)},
                            {QStringLiteral("colour"), QString::fromLatin1(word.colour.c_str())}});
  }
  const QString json = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
  RunInPage(browser_.ActiveView(), QString::fromLatin1(kMarkScript) + QLatin1Char('(') + json + QLatin1Char(')'));
}

void WebToolBars::UnmarkWords() {
  // The marking with no words takes the old marks out and puts none in.
  RunInPage(browser_.ActiveView(), QString::fromLatin1(kMarkScript) + QStringLiteral("([])"));
}

void WebToolBars::ShowMarking(bool on) {
  marker_->setChecked(on);
}

}  // namespace ui
