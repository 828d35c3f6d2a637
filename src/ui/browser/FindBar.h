// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QWebEngineView;

namespace ui {

// The find bar under the browser pane (Ctrl+F): the engine's own find in the active view,
// forwards with Enter, backwards with Shift+Enter, closed with Esc, which also clears the
// marks in the page.
class FindBar : public QWidget {
  Q_OBJECT

 public:
  // `activeView` tells which view the bar searches.
  FindBar(std::function<QWebEngineView*()> activeView, QWidget* parent = nullptr);

  // Shows the bar with the focus in its box and the box's text selected.
  void Open();
  void Close();
  QLineEdit& Box() const { return *box_; }
  // The matches of the last search ("1/3"), or empty.
  QString ResultText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Find(bool backwards);

  std::function<QWebEngineView*()> activeView_;
  QLineEdit* box_ = nullptr;
  QLabel* result_ = nullptr;
};

}  // namespace ui
