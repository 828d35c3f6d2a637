// SPDX-License-Identifier: MIT
#include "ui/browser/FindBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "ui/qt/QtText.h"

namespace ui {

FindBar::FindBar(std::function<QWebEngineView*()> activeView, QWidget* parent)
    : QWidget(parent), activeView_(std::move(activeView)) {
  setObjectName(QStringLiteral("FindBar"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(new QLabel(J("検索:"), this));
  box_ = new QLineEdit(this);
  box_->setClearButtonEnabled(true);
  layout->addWidget(box_, 1);
  auto* next = new QPushButton(J("次へ(&N)"), this);
  auto* previous = new QPushButton(J("前へ(&P)"), this);
  result_ = new QLabel(this);
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("×"));
  close->setToolTip(J("閉じる"));
  layout->addWidget(next);
  layout->addWidget(previous);
  layout->addWidget(result_);
  layout->addWidget(close);
  // Enter searches forwards and Shift+Enter backwards; returnPressed carries no key event, so the
  // modifiers are read from the application when the signal arrives.
  connect(box_, &QLineEdit::returnPressed, this,
          [this] { Find(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  // Each edit searches again, forwards, so the marks in the page follow the typing.
  connect(box_, &QLineEdit::textChanged, this, [this] { Find(false); });
  connect(next, &QPushButton::clicked, this, [this] { Find(false); });
  connect(previous, &QPushButton::clicked, this, [this] { Find(true); });
  connect(close, &QToolButton::clicked, this, &FindBar::Close);
  // The bar starts hidden and appears only through Open.
  hide();
}

void FindBar::Open() {
  show();
  box_->setFocus();
  box_->selectAll();
}

void FindBar::Close() {
  if (QWebEngineView* view = activeView_()) {
    // Finding an empty string clears the engine's marks of the matches in the page; the focus then
    // goes back to the view.
    view->page()->findText(QString());
    view->setFocus();
  }
  result_->clear();
  hide();
}

QString FindBar::ResultText() const {
  return result_->text();
}

void FindBar::Find(bool backwards) {
  QWebEngineView* view = activeView_();
  // With no active view there is nothing to search, and the box's colour and the result keep their
  // last state.
  if (view == nullptr) return;
  QWebEnginePage::FindFlags flags;
  if (backwards) flags |= QWebEnginePage::FindBackward;
  view->page()->findText(box_->text(), flags, [this](const QWebEngineFindTextResult& found) {
    // The box turns red only when its text is not empty and nothing matched; an empty search
    // clears the colour. The result reads, for the third of seven matches, "3/7", and is empty
    // when nothing matched.
    const bool none = found.numberOfMatches() == 0 && !box_->text().isEmpty();
    box_->setStyleSheet(none ? QStringLiteral("QLineEdit { background: #FFC8C8; }") : QString());
    result_->setText(found.numberOfMatches() > 0
                         ? QStringLiteral("%1/%2").arg(found.activeMatch()).arg(found.numberOfMatches())
                         : QString());
  });
}

void FindBar::keyPressEvent(QKeyEvent* event) {
  // Esc closes the bar, which also clears the page's marks; every other key goes on to QWidget.
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ui
