// SPDX-License-Identifier: MIT
#include "ui/settings/SetForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "ui/browser/GesturePage.h"
#include "ui/qt/EditableBox.h"
#include "ui/qt/QtText.h"
#include "ui/settings/SettingsSideDialogs.h"

namespace ui {

namespace {

using app::ControlKind;

// Table captions are UTF-8 string_views that need not end in a null, so the length is passed
// explicitly; ToQString is kept for code page 932 values.
QString Caption(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The pages of the dialog are as wide as the longest caption needs; anything taller than
// the dialog scrolls.
constexpr int kTreeWidth = 170;
// The page stack is never smaller than this; a page taller than it scrolls inside its QScrollArea.
constexpr int kPageWidth = 600;
constexpr int kPageHeight = 470;

// Only this widget's font is changed; the copy keeps its family and size.
void MakeBold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

}  // namespace

// widgets_, labels_ and units_ are parallel to SettingsControls(): entry i belongs to control i
// and stays null for a control without that part.
SetForm::SetForm(app::SettingsDialog& dialog, QWebEngineProfile* profile, QWidget* owner)
    : QDialog(owner), dialog_(dialog), profile_(profile) {
  setObjectName(QStringLiteral("TSetForm"));
  setWindowTitle(J("設定"));
  const size_t count = app::SettingsControls().size();
  widgets_.assign(count, nullptr);
  labels_.assign(count, nullptr);
  units_.assign(count, nullptr);

  BuildNavigation();
  BuildPages();

  auto* systemInfo = new QPushButton(J("システム情報(&W)"), this);
  systemInfo->setObjectName(QStringLiteral("Button1"));
  // Only OK is the default button, so Enter in a field presses OK rather than this button.
  systemInfo->setAutoDefault(false);
  connect(systemInfo, &QPushButton::clicked, this, [this] { ShowSystemInfo(); });
  ok_ = new QPushButton(J("OK(&R)"), this);
  ok_->setObjectName(QStringLiteral("OKBtn"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(J("キャンセル(&C)"), this);
  cancel_->setObjectName(QStringLiteral("CanBtn"));
  cancel_->setAutoDefault(false);
  // OK goes through the overridden accept, which lets the controller refuse to close.
  connect(ok_, &QPushButton::clicked, this, &SetForm::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(tree_, 1);
  left->addWidget(systemInfo);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  // Stretch 1 gives all extra width to the pages; the tree keeps its fixed width.
  top->addWidget(pages_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
}

void SetForm::BuildNavigation() {
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("TreeView"));
  tree_->setHeaderHidden(true);
  tree_->setFixedWidth(kTreeWidth);
  QTreeWidgetItem* parent = nullptr;
  int index = 0;
  for (const app::SettingsPageEntry& page : app::SettingsPages()) {
    // A child page hangs under the last top-level page before it; a child with no top-level page
    // before it becomes top-level itself.
    QTreeWidgetItem* item = page.Child && parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    if (!page.Child) parent = item;
    item->setText(0, Caption(page.Caption));
    // The stored number is the page's position in SettingsPages(), which is also its index in the
    // stack, because BuildPages adds the pages in the same order.
    item->setData(0, Qt::UserRole, index++);
  }
  tree_->expandAll();
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The item is null when no item is current; then the stack keeps the page it shows.
    if (item != nullptr) pages_->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
  });
}

void SetForm::BuildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setMinimumSize(kPageWidth, kPageHeight);
  // Controls land in their page's form, or in the form of the group box they name; Container also
  // remembers the last row's line for SameLine controls.
  std::map<app::SettingsPage, Container> pageContainers;
  std::map<std::string_view, Container> groups;
  for (const app::SettingsPageEntry& page : app::SettingsPages()) {
    auto* scroll = new QScrollArea(pages_);
    scroll->setObjectName(QString::fromLatin1(page.Name.data(), static_cast<qsizetype>(page.Name.size())));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    auto* heading = new QLabel(Caption(page.Caption), content);
    MakeBold(heading);
    column->addWidget(heading);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    column->addLayout(form);
    column->addStretch(1);
    scroll->setWidget(content);
    pages_->addWidget(scroll);
    pageContainers[page.Page].form = form;
  }
  const std::span<const app::SettingsControl> controls = app::SettingsControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    const app::SettingsControl& control = controls[i];
    // A control naming a group relies on the group's own entry appearing earlier in the table,
    // since that entry sets the group's form.
    Container& container = control.Group.empty() ? pageContainers[control.Page] : groups[control.Group];
    if (control.Kind == ControlKind::kGroup) {
      auto* box = new QGroupBox(Caption(control.Caption));
      box->setObjectName(QString::fromLatin1(control.Name.data(), static_cast<qsizetype>(control.Name.size())));
      auto* form = new QFormLayout(box);
      form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
      // The box's form is stored under the group's Name, which later controls give as their Group.
      groups[control.Name].form = form;
      container.form->addRow(box);
      // Clearing the line keeps a following SameLine control from joining a row that sits above
      // the box.
      container.line = nullptr;
      // The box is stored like any field, so ControlsChanged enables or disables it, and with it
      // every widget inside.
      widgets_[i] = box;
      continue;
    }
    AddControl(i, container);
  }
}

QWidget* SetForm::MakeField(const app::SettingsControl& control) {
  const QString name = QString::fromLatin1(control.Name.data(), static_cast<qsizetype>(control.Name.size()));
  QWidget* widget = nullptr;
  switch (control.Kind) {
    case ControlKind::kCheck: {
      auto* box = new QCheckBox(Caption(control.Caption));
      // Each editing widget reports its changes, so enabling is worked out again after every edit.
      connect(box, &QCheckBox::toggled, this, [this] { ControlsChanged(); });
      widget = box;
      break;
    }
    case ControlKind::kList:
    // Font sizes are filled like a list but are set by text in SetValues, not by index.
    case ControlKind::kFontSize: {
      auto* box = new QComboBox;
      for (const std::string& item : app::ControlItems(control)) box->addItem(ToQString(item));
      box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      connect(box, &QComboBox::currentIndexChanged, this, [this] { ControlsChanged(); });
      widget = box;
      break;
    }
    case ControlKind::kNumber: {
      auto* spin = new QSpinBox;
      const app::FieldRange range = app::RangeOf(control);
      spin->setRange(range.Min, range.Max);
      spin->setSingleStep(control.Step);
      // Room for six digits plus 30 pixels for the arrows and frame.
      spin->setMinimumWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 30);
      connect(spin, &QSpinBox::valueChanged, this, [this] { ControlsChanged(); });
      widget = spin;
      break;
    }
    case ControlKind::kText:
    case ControlKind::kPassword: {
      auto* edit = new QLineEdit;
      if (control.Kind == ControlKind::kPassword) edit->setEchoMode(QLineEdit::Password);
      connect(edit, &QLineEdit::textChanged, this, [this] { ControlsChanged(); });
      widget = edit;
      break;
    }
    case ControlKind::kTextChoices: {
      // The box gets no parent or name here: the layout adopts it, and the table's Name is set
      // further down.
      QComboBox* box = MakeEditableBox(nullptr, "", 24);
      for (const std::string& item : app::ControlItems(control)) box->addItem(ToQString(item));
      connect(box, &QComboBox::editTextChanged, this, [this] { ControlsChanged(); });
      widget = box;
      break;
    }
    case ControlKind::kMemo: {
      auto* memo = new QPlainTextEdit;
      // No change signal is connected, so editing a memo does not recompute enabling.
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      widget = memo;
      break;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(Caption(control.Caption));
      button->setAutoDefault(false);
      // A browse button is as small as its dots.
      if (control.Caption == "･･･") button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
      // ButtonClicked picks its action by the control's Name.
      connect(button, &QPushButton::clicked, this, [this, &control] { ButtonClicked(control); });
      widget = button;
      break;
    }
    case ControlKind::kNote: {
      auto* note = new QLabel(Caption(control.Caption));
      note->setWordWrap(true);
      widget = note;
      break;
    }
    case ControlKind::kGestures:
      // The page is kept in gestures_ so that ControlsChanged can switch it on and off with
      // CB_MouseAction.
      gestures_ = new GesturePage(dialog_.Gestures());
      widget = gestures_;
      break;
    case ControlKind::kGroup:
      // Group boxes are made by BuildPages; for them this returns null.
      break;
  }
  if (widget != nullptr) widget->setObjectName(name);
  if (control.Bold && widget != nullptr) MakeBold(widget);
  return widget;
}

void SetForm::AddControl(size_t index, Container& container) {
  const app::SettingsControl& control = app::SettingsControls()[index];
  QWidget* field = MakeField(control);
  widgets_[index] = field;
  QLabel* unit = nullptr;
  if (!control.Unit.empty()) {
    unit = new QLabel(Caption(control.Unit));
    units_[index] = unit;
  }
  // These kinds show their caption on the widget itself, so they get no label column.
  const bool fullWidth =
      control.Kind == ControlKind::kCheck || control.Kind == ControlKind::kButton || control.Kind == ControlKind::kNote;
  if (control.SameLine && container.line != nullptr) {
    // The line ends with the stretch added below, so inserting at count - 1 keeps new widgets to
    // its left: [field, stretch] becomes [field, new, stretch].
    container.line->insertWidget(container.line->count() - 1, field);
    if (unit != nullptr) container.line->insertWidget(container.line->count() - 1, unit);
  } else if (control.Kind == ControlKind::kMemo || control.Kind == ControlKind::kGestures) {
    if (!control.Caption.empty()) {
      auto* label = new QLabel(Caption(control.Caption));
      label->setBuddy(field);
      labels_[index] = label;
      container.form->addRow(label);
    }
    // After a full-width row, a following SameLine control starts a new row instead of joining
    // one.
    container.form->addRow(field);
    container.line = nullptr;
  } else {
    auto* line = new QHBoxLayout;
    // Text fields take the width of the page; everything else is as wide as it needs.
    const bool grows = control.Kind == ControlKind::kText || control.Kind == ControlKind::kPassword ||
                       control.Kind == ControlKind::kTextChoices;
    line->addWidget(field, grows ? 1 : 0);
    if (unit != nullptr) line->addWidget(unit);
    // A growing field takes the spare width itself; anything else is pushed left by a stretch of
    // 1.
    line->addStretch(grows ? 0 : 1);
    if (fullWidth) {
      container.form->addRow(line);
    } else {
      auto* label = new QLabel(Caption(control.Caption));
      if (control.Bold) MakeBold(label);
      label->setBuddy(field);
      labels_[index] = label;
      container.form->addRow(label, line);
    }
    // Remembered so that a following SameLine control joins this row.
    container.line = line;
  }
  // A field without a caption of its own takes its access key from the label after it.
  if (unit != nullptr && control.Caption.empty()) unit->setBuddy(field);
}

void SetForm::ButtonClicked(const app::SettingsControl& control) {
  // The controller works on the form as it stands, unsaved edits included; the form is refilled
  // only when it reports a change.
  app::SettingsFormValues values = Values();
  bool changed = false;
  if (control.Name == "Btn_TabClear") {
    // Compacting the data leaves the form's values as they are, so nothing is refilled.
    dialog_.CompactData(values);
  } else if (control.Name == "Button5") {
    changed = dialog_.TakeProxyFromEnvironment(values);
  } else if (control.Name == "SB_ViewSet") {
    changed = dialog_.ChooseBrowser(values);
  } else if (control.Name == "SpeedButton3") {
    changed = dialog_.ChooseScrapFolder(values);
  } else if (control.Name == "SB_InternetOpt") {
    // The internet options dialog updates its one check box itself.
    ShowInternetOptions();
  }
  if (changed) SetValues(values);
}

void SetForm::SetValues(const app::SettingsFormValues& values) {
  // filling_ stops each setter's change signal from recomputing enabling part-way through; it is
  // done once at the end.
  filling_ = true;
  const std::span<const app::SettingsControl> controls = app::SettingsControls();
  // Stops at the shorter of the table and the values, so a short values list leaves the remaining
  // widgets as they are.
  for (size_t i = 0; i < controls.size() && i < values.size(); ++i) {
    QWidget* widget = widgets_[i];
    const app::ControlValue& value = values[i];
    // The widget's type decides how its value is read: group boxes, buttons, notes and the gesture
    // page match no case and are skipped.
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      check->setChecked(value.checked);
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      // The text is turned into a number within the spin box's own minimum and maximum.
      spin->setValue(app::NumberFieldValue(value.text, spin->minimum(), spin->maximum()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      edit->setText(ToQString(value.text));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
      memo->setPlainText(ToQString(value.text));
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
      // Editable boxes hold free text, so the text is set even if no entry matches it.
      if (box->isEditable()) {
        box->setEditText(ToQString(value.text));
      } else if (controls[i].Kind == ControlKind::kFontSize) {
        // A size the list does not offer is shown as an entry of its own.
        const QString size = ToQString(value.text);
        // Example: the value "13" not in the list is appended and then found and selected by the
        // second findText.
        if (box->findText(size) < 0) box->addItem(size);
        box->setCurrentIndex(box->findText(size));
      } else {
        // Plain lists are chosen by index.
        box->setCurrentIndex(value.index);
      }
    }
  }
  filling_ = false;
  ControlsChanged();
}

app::SettingsFormValues SetForm::Values() const {
  const std::span<const app::SettingsControl> controls = app::SettingsControls();
  app::SettingsFormValues values(controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* widget = widgets_[i];
    app::ControlValue& value = values[i];
    // One entry per table control; widgets that match no case leave their entry default.
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      value.checked = check->isChecked();
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      // cleanText leaves out any prefix, suffix and surrounding spaces.
      value.text = FromQString(spin->cleanText());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      value.text = FromQString(edit->text());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
      value.text = FromQString(memo->toPlainText());
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
      // Combo boxes report both their index and their text, serving list, font size and typed
      // choices alike.
      value.index = box->currentIndex();
      value.text = FromQString(box->currentText());
    }
  }
  return values;
}

void SetForm::ControlsChanged() {
  // Skipped while SetValues is filling the form.
  if (filling_) return;
  const app::SettingsFormValues values = Values();
  // ControlEnabling gives one flag per control, and the loop follows its length.
  const std::vector<bool> enabled = app::ControlEnabling(values);
  for (size_t i = 0; i < enabled.size(); ++i) {
    // A field, its caption label and its unit label are switched together; parts a control lacks
    // are null and skipped.
    for (QWidget* part : {widgets_[i], static_cast<QWidget*>(labels_[i]), static_cast<QWidget*>(units_[i])}) {
      if (part != nullptr) part->setEnabled(enabled[i]);
    }
  }
  // The table must contain CB_MouseAction: its index is dereferenced without a check.
  if (gestures_ != nullptr) gestures_->SetGesturesOn(values[*app::ControlIndex("CB_MouseAction")].checked);
}

void SetForm::SetInternetOptionsAvailable(bool available) {
  // An unknown name or a control without a widget leaves nothing to change.
  if (QWidget* button = ControlWidget("SB_InternetOpt")) button->setEnabled(available);
}

bool SetForm::ShowModal() {
  // Modal; true only when accept closed the dialog, Cancel, Esc and the close button give false.
  return exec() == QDialog::Accepted;
}

void SetForm::accept() {
  // The controller checks the values first; false keeps the dialog open with its edits.
  if (dialog_.OkClicked(Values())) QDialog::accept();
}

void SetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The first page, with the focus on the tree of pages.
  if (tree_->currentItem() == nullptr) tree_->setCurrentItem(tree_->topLevelItem(0));
  tree_->setFocus();
}

QWidget* SetForm::ControlWidget(std::string_view name) const {
  const std::optional<size_t> index = app::ControlIndex(name);
  // Null for a name the table lacks, or for a control that has no widget.
  return index ? widgets_[*index] : nullptr;
}

QLabel* SetForm::CaptionLabel(std::string_view name) const {
  const std::optional<size_t> index = app::ControlIndex(name);
  return index ? labels_[*index] : nullptr;
}

void SetForm::ShowPage(app::SettingsPage page) {
  const std::span<const app::SettingsPageEntry> pages = app::SettingsPages();
  // Every item is visited, children included; if several items map to the same page, the last one
  // stays current.
  for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
    const int index = (*it)->data(0, Qt::UserRole).toInt();
    if (pages[static_cast<size_t>(index)].Page == page) tree_->setCurrentItem(*it);
  }
}

void SetForm::ShowSystemInfo() {
  // The controller combines the platform's facts with its own before they are shown, owned by this
  // dialog.
  ShowSystemFacts(dialog_.Facts(PlatformFacts()), this);
}

void SetForm::ShowInternetOptions() {
  // Pop-up blocking is also a check box of the 情報バー page: the dialog starts from what
  // that box shows, and the box follows what the dialog chose.
  auto* popups = qobject_cast<QCheckBox*>(ControlWidget("CB_PopupBlock"));
  app::InternetOptions current = dialog_.CurrentInternetOptions();
  // The dialog starts from the check box as it stands, unsaved edits included.
  if (popups != nullptr) current.BlockPopups = popups->isChecked();
  const std::optional<app::InternetOptions> chosen = EditInternetOptions(current, profile_, this);
  // nullopt means the dialog was cancelled; nothing is changed.
  if (!chosen) return;
  dialog_.ChangeInternetOptions(*chosen);
  if (popups != nullptr) popups->setChecked(chosen->BlockPopups);
}

}  // namespace ui
