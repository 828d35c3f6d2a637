// SPDX-License-Identifier: MIT
#include "ui/browser/GesturePage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "settings/MouseCommands.h"
#include "ui/qt/QtText.h"

namespace ui {

GesturePage::GesturePage(app::GestureEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("ListView_Action"));
  list_->setColumnCount(2);
  list_->setHeaderLabels({J("ゼスチャ"), J("機能")});
  list_->setRootIsDecorated(false);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);

  auto* box = new QGroupBox(J("コマンドの登録(&M)"), this);
  gestureLabel_ = new QLabel(J("ゼスチャ :"), box);
  gesture_ = new QLabel(box);
  gesture_->setObjectName(QStringLiteral("PL_MouseAction"));
  gesture_->setFrameShape(QFrame::StyledPanel);
  // The gesture label is at least as wide as twelve arrows in its own font.
  gesture_->setMinimumWidth(gesture_->fontMetrics().horizontalAdvance(J("←")) * 12);
  auto* arrowRow = new QHBoxLayout;
  const struct {
    const char* caption;
    const char* name;
    app::GestureArrow arrow;
  } arrows[] = {{"←", "BtnLeft", app::GestureArrow::kLeft},
                {"→", "BtnRight", app::GestureArrow::kRight},
                {"↑", "BtnUp", app::GestureArrow::kUp},
                {"↓", "BtnDown", app::GestureArrow::kDown}};
  for (const auto& arrow : arrows) {
    QPushButton* button = AddButton(arrow.caption, arrow.name);
    // The direction is captured by value because the arrows table lives only for the constructor.
    const app::GestureArrow direction = arrow.arrow;
    connect(button, &QPushButton::clicked, this, [this, direction] {
      editor_.AppendArrow(direction);
      Refresh();
    });
    arrows_.push_back(button);
    arrowRow->addWidget(button);
  }
  back_ = AddButton("BS", "BtnBS");
  // BS goes to the editor's Backspace, and the page then shows what the editor holds.
  connect(back_, &QPushButton::clicked, this, [this] {
    editor_.Backspace();
    Refresh();
  });
  arrowRow->addWidget(back_);
  arrowRow->addStretch(1);

  commandLabel_ = new QLabel(J("機能(&K):"), box);
  command_ = new QComboBox(box);
  command_->setObjectName(QStringLiteral("CB_MouseComp"));
  // The combo's rows follow the order of MouseCommandNames; its index is what SelectCommand takes
  // and Command gives back.
  for (const std::string& name : settings::MouseCommandNames()) command_->addItem(ToQString(name));
  commandLabel_->setBuddy(command_);
  connect(command_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Refresh sets the current index itself; without this guard its own change would go back to
    // the editor as if the user had chosen it.
    if (refreshing_) return;
    editor_.SelectCommand(index);
    Refresh();
  });

  add_ = AddButton("追加(&A)", "BtnAdd");
  edit_ = AddButton("修正(&E)", "BtnEdit");
  delete_ = AddButton("削除(&D)", "BtnDel");
  connect(add_, &QPushButton::clicked, this, [this] {
    editor_.Add();
    Refresh();
    // After an add the focus moves to the list.
    list_->setFocus();
  });
  connect(edit_, &QPushButton::clicked, this, [this] {
    editor_.Edit();
    Refresh();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    editor_.Delete();
    Refresh();
  });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
    if (refreshing_) return;
    // The editor gets the row index, or -1 when no item is current; the guard keeps Refresh's own
    // setCurrentItem from coming back here.
    editor_.SelectRow(list_->currentItem() != nullptr ? list_->indexOfTopLevelItem(list_->currentItem()) : -1);
    Refresh();
  });

  auto* gestureRow = new QHBoxLayout;
  gestureRow->addWidget(gestureLabel_);
  gestureRow->addWidget(gesture_, 1);
  auto* commandRow = new QHBoxLayout;
  commandRow->addWidget(commandLabel_);
  commandRow->addWidget(command_, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(add_);
  buttonRow->addWidget(edit_);
  buttonRow->addWidget(delete_);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addLayout(gestureRow);
  boxLayout->addLayout(arrowRow);
  boxLayout->addLayout(commandRow);
  boxLayout->addLayout(buttonRow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_, 1);
  layout->addWidget(box);
  // The first Refresh fills the list and sets every control from the editor, with gestures treated
  // as off until SetGesturesOn.
  Refresh();
}

QPushButton* GesturePage::AddButton(const char* caption, const char* objectName) {
  auto* button = new QPushButton(J(caption), this);
  // The object names are plain Latin-1, and Button looks the buttons up by them.
  button->setObjectName(QString::fromLatin1(objectName));
  // Auto-default is off so that Enter in the dialog does not press these buttons.
  button->setAutoDefault(false);
  return button;
}

QPushButton& GesturePage::Button(const QString& objectName) const {
  // The result is dereferenced unchecked: the name must be one that AddButton gave.
  return *findChild<QPushButton*>(objectName);
}

void GesturePage::SetGesturesOn(bool on) {
  on_ = on;
  Refresh();
}

void GesturePage::Refresh() {
  // refreshing_ marks the changes made here so that the list and combo handlers ignore them.
  refreshing_ = true;
  const app::GestureEnabling enabling = editor_.Enabling(on_);
  const std::vector<app::GestureRow>& rows = editor_.Rows();
  // When the number of rows changed the list is emptied and made again; with the same count the
  // items stay and only their texts are set.
  if (list_->topLevelItemCount() != static_cast<int>(rows.size())) list_->clear();
  for (size_t i = 0; i < rows.size(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
    // After a clear each item is missing and is made here, in the editor's row order.
    if (item == nullptr) item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(rows[i].Gesture));
    item->setText(1, ToQString(rows[i].Command));
  }
  const int selected = editor_.SelectedRow();
  // A negative selected row leaves no current item and no selection.
  list_->setCurrentItem(selected >= 0 ? list_->topLevelItem(selected) : nullptr);
  if (selected < 0) list_->clearSelection();
  // Switched off, the list is greyed like the window's frame.
  list_->setEnabled(enabling.List);
  gesture_->setText(ToQString(editor_.Gesture()));
  command_->setCurrentIndex(editor_.Command());
  for (QWidget* part : std::initializer_list<QWidget*>{gesture_, gestureLabel_, command_, commandLabel_}) {
    part->setEnabled(enabling.Editor);
  }
  // Arrow buttons need both the editor and the arrows switched on.
  for (QPushButton* arrow : arrows_) arrow->setEnabled(enabling.Arrows && enabling.Editor);
  back_->setEnabled(enabling.Back);
  add_->setEnabled(enabling.Add);
  edit_->setEnabled(enabling.Edit);
  delete_->setEnabled(enabling.Delete);
  refreshing_ = false;
}

}  // namespace ui
