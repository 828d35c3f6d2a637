// SPDX-License-Identifier: MIT
#include "ui/channel/InputForm.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/channel/ChannelSettingsFields.h"
#include "ui/channel/PatternPreviewPane.h"
#include "ui/qt/EditableBox.h"
#include "ui/qt/QtText.h"
#include "ui/window/ScreenPlacement.h"

namespace ui {
namespace {

// The colour of an address box whose list holds feeds the page offered.
const QColor kFoundFeedsColour(0xFF, 0xFF, 0xBE);

}  // namespace

// The options are moved in, and their preview is passed on to the settings fields below, so
// options_.preview is empty afterwards.
InputForm::InputForm(QWidget* owner, Options options) : QDialog(owner), options_(std::move(options)) {
  setObjectName(QStringLiteral("TInputForm"));
  setWindowTitle(J("チャンネル -Feed/OPML- の追加"));
  setAcceptDrops(true);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("LB_Message"));
  address_ = MakeEditableBox(this, "Edit", 48);
  // The box keeps the focus itself and hands the keys to its line edit without passing
  // them through the line edit's filters, so the keys are watched on the box.
  address_->installEventFilter(this);
  // The line edit is watched as well, so the keys are caught whichever of the two receives them.
  address_->lineEdit()->installEventFilter(this);
  tree_ = new QComboBox(this);
  tree_->setObjectName(QStringLiteral("CB_Tree"));
  ok_ = new QPushButton(J("実行(&R)"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  // Stays disabled until ApplyRules, which runs on each edit and on show, finds the values
  // acceptable.
  ok_->setEnabled(false);
  auto* cancel = new QPushButton(J("キャンセル(&C)"), this);
  cancel->setObjectName(QStringLiteral("CanBtn"));
  check_ = new QPushButton(J("確認(&V)..."), this);
  check_->setObjectName(QStringLiteral("SB_Kakunin"));
  // Not auto-default, so focusing one of these buttons does not make it the button that Enter
  // presses.
  check_->setAutoDefault(false);
  detail_ = new QPushButton(J("詳細(&S) >>"), this);
  detail_->setObjectName(QStringLiteral("DetailBtn"));
  detail_->setAutoDefault(false);
  separator_ = new QFrame(this);
  separator_->setFrameShape(QFrame::HLine);
  fields_ = new ChannelSettingsFields(app::ChannelFormPlace::kRegistrationDialog, this);
  // The preview moves out of options_ into the pane, which attaches itself to it.
  fields_->Preview().SetPreview(std::move(options_.preview));

  auto* addressRow = new QHBoxLayout;
  addressRow->addWidget(address_, 1);
  addressRow->addWidget(check_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new QLabel(J("登録先"), this));
  buttons->addWidget(tree_, 1);
  buttons->addWidget(detail_);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  // The dialog is as tall as what it shows: the detail area opens and closes it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(message_);
  layout->addLayout(addressRow);
  layout->addLayout(buttons);
  layout->addWidget(separator_);
  layout->addWidget(fields_);
  // The detail area starts closed; SetDetailShown opens it.
  fields_->hide();

  connect(ok_, &QPushButton::clicked, this, [this] {
    // With the list open the button only takes the list's choice.
    if (address_->view()->isVisible()) {
      address_->hidePopup();
      return;
    }
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(check_, &QPushButton::clicked, this, [this] {
    // Opens the typed address through openInTab when one was given; without one the click does
    // nothing.
    if (options_.openInTab) options_.openInTab(FromQString(address_->currentText()));
  });
  connect(detail_, &QPushButton::clicked, this, [this] { SetDetailShown(!detailShown_); });
  // Every edit of the address or of a setting re-runs the rules, so the buttons, the enabling and
  // the preview follow the values as they are typed.
  connect(address_, &QComboBox::editTextChanged, this, [this] { ApplyRules(); });
  connect(fields_, &ChannelSettingsFields::Changed, this, [this] { ApplyRules(); });
}

void InputForm::SetTexts(const app::FormTexts& texts) {
  setWindowTitle(ToQString(texts.caption));
  message_->setText(ToQString(texts.message));
}

void InputForm::SetTreeEntries(const std::vector<app::TreeEntry>& entries, int selected) {
  tree_->clear();
  for (const app::TreeEntry& entry : entries)
    tree_->addItem(QString(entry.depth * 2, QLatin1Char(' ')) + ToQString(entry.caption));
  tree_->setCurrentIndex(selected);
}

void InputForm::SetAddressList(const std::vector<std::string>& feeds) {
  // clear() also empties the edit text, so the typed address is saved here and put back once the
  // list is rebuilt.
  const QString text = address_->currentText();
  address_->clear();
  for (const std::string& feed : feeds) {
    // A "-" entry becomes a separator line in the list, not an address.
    if (feed == "-") {
      address_->insertSeparator(address_->count());
    } else {
      address_->addItem(ToQString(feed));
    }
  }
  address_->setEditText(text);
  // Any entry, separators included, counts as a found feed and tints the address box; an empty
  // list restores white.
  hasFoundFeeds_ = !feeds.empty();
  QPalette palette = address_->lineEdit()->palette();
  palette.setColor(QPalette::Base, hasFoundFeeds_ ? kFoundFeedsColour : QColor(Qt::white));
  address_->lineEdit()->setPalette(palette);
}

void InputForm::SetValues(const app::ChannelFormValues& values) {
  address_->setEditText(ToQString(values.address));
  fields_->SetValues(values);
  // The fields' SetValues keeps Changed silent, so the rules are applied once here for the new
  // values.
  ApplyRules();
}

void InputForm::SetAutoDownloadVisible(bool visible) {
  fields_->SetAutoDownloadVisible(visible);
}

void InputForm::SetDetailShown(bool shown) {
  detailShown_ = shown;
  fields_->setVisible(shown);
  detail_->setText(shown ? J("<< 簡易(&S)") : J("詳細(&S) >>"));
}

bool InputForm::ShowModal() {
  // Runs the dialog's own event loop and returns true only when the dialog was accepted, either by
  // OK or by Enter in the address box.
  return exec() == QDialog::Accepted;
}

app::ChannelFormValues InputForm::Values() const {
  app::ChannelFormValues values;
  values.address = FromQString(address_->currentText());
  fields_->ReadValues(values);
  return values;
}

int InputForm::SelectedTreeEntry() const {
  return tree_->currentIndex();
}

void InputForm::ApplyRules() {
  // FormEnabling decides from the current values; OK and the check button share its ok flag, and
  // the preview is given the same values to follow.
  const app::ChannelFormEnabling enabling = app::FormEnabling(Values());
  ok_->setEnabled(enabling.ok);
  check_->setEnabled(enabling.ok);
  fields_->ApplyEnabling(enabling);
  fields_->Preview().Follow(Values());
}

void InputForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only an empty address is filled, with what ClipboardPrefill makes of the clipboard's text; an
  // address set before showing is kept.
  if (address_->currentText().isEmpty()) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard != nullptr ? clipboard->text() : QString();
    address_->setEditText(ToQString(app::ClipboardPrefill(FromQString(text))));
  }
  ApplyRules();
  // Placed after the base showEvent, when the dialog's frame size is known.
  PlaceOnOwner();
  address_->setFocus();
}

void InputForm::PlaceOnOwner() {
  const QWidget* owner = parentWidget();
  if (owner == nullptr) return;
  // Centred across the window, a third of the free height down.
  const QRect area = owner->frameGeometry();
  const int left = area.left() + (area.width() - frameGeometry().width()) / 2;
  const int top = area.top() + std::max(0, area.height() - frameGeometry().height()) / 3;
  move(left, top);
}

void InputForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The detail area and the pattern's preview make the dialog taller while it is open.
  if (isVisible()) ui::KeepOnScreen(*this);
}

void InputForm::keyPressEvent(QKeyEvent* event) {
  // Enter outside the address box does not close the dialog: the default button does.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !ok_->hasFocus()) {
    // Accepting and dropping the key keeps QDialog from pressing the default button; Enter in the
    // address box is handled in eventFilter instead.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool InputForm::eventFilter(QObject* watched, QEvent* event) {
  // Catches keys typed in the address box, whether the box or its line edit receives them.
  if ((watched == address_ || watched == address_->lineEdit()) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+B puts in the list from the options, and the key is swallowed even when that list is
    // empty.
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_B) {
      const std::string list = options_.bloglinesList;
      if (!list.empty()) address_->setEditText(ToQString(list));
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_G) {
      // Ctrl+G puts in the address from app::GmailFeedAddress and opens the detail area.
      address_->setEditText(ToQString(app::GmailFeedAddress()));
      SetDetailShown(true);
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter in the box accepts only while OK is enabled; otherwise the key is swallowed, so
      // Enter never closes the dialog with values the rules reject.
      if (ok_->isEnabled()) accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString DroppedAddress(const QMimeData& data) {
  // Only the first URL of a drop is used.
  if (data.hasUrls() && !data.urls().isEmpty() && data.urls().front().isLocalFile()) {
    const QString path = data.urls().front().toLocalFile();
    if (path.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)) {
      // The suffix is matched without case, so "a.URL" counts. A shortcut whose target can't be
      // read falls back to the shortcut's own path.
      if (std::optional<std::string> target = app::ReadInternetShortcut(PathFromQString(path)))
        return ToQString(*target);
    }
    return path;
  }
  if (data.hasUrls() && !data.urls().isEmpty()) return data.urls().front().toString();
  // Text is cut at its first NUL, so "abc\0def" gives "abc"; a drop with neither URLs nor text
  // gives an empty string.
  return data.hasText() ? data.text().section(QChar(0), 0, 0) : QString();
}

void InputForm::dragEnterEvent(QDragEnterEvent* event) {
  // Any drop with URLs or text is accepted here; whether it actually carries an address is only
  // known in dropEvent.
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void InputForm::dropEvent(QDropEvent* event) {
  const QString dropped = DroppedAddress(*event->mimeData());
  // An empty address leaves the box as it is and the drop unaccepted.
  if (dropped.isEmpty()) return;
  address_->setEditText(dropped);
  event->acceptProposedAction();
}

}  // namespace ui
