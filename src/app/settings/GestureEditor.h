// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "settings/TMouseActionType.h"

namespace app {

// One row of the gesture list: the gesture and the name of its command (code page 932).
struct GestureRow {
  std::string Gesture;
  std::string Command;

  bool operator==(const GestureRow&) const = default;
};

// The four directions a gesture is made of.
enum class GestureArrow { kLeft, kRight, kUp, kDown };

// Which parts of the gesture page can be used.
struct GestureEnabling {
  bool List = false;    // ListView_Action; greyed and without a selection when off
  bool Editor = false;  // PL_MouseAction, its labels and CB_MouseComp
  bool Arrows = false;  // the four arrow buttons
  bool Back = false;    // "BS"
  bool Add = false;     // "追加(&A)"
  bool Edit = false;    // "修正(&E)"
  bool Delete = false;  // "削除(&D)"

  bool operator==(const GestureEnabling&) const = default;
};

// The gesture page of the settings dialog: the list of bindings with the editor of one
// gesture. Edits stay here until the dialog's OK asks for the bindings, and only when a
// row was added, changed or deleted are the bindings rebuilt from the rows.
class GestureEditor {
 public:
  // The longest gesture: the arrows are withdrawn at this many characters.
  static constexpr size_t kMaxGestureLength = 10;

  GestureEditor(const std::vector<settings::TMouseActionType>& bindings, platform::Dialogs& dialogs);

  const std::vector<GestureRow>& Rows() const { return rows_; }
  int SelectedRow() const { return selected_; }
  // The gesture being edited (PL_MouseAction).
  const std::string& Gesture() const { return gesture_; }
  // The entry of CB_MouseComp, the command list; -1 for none.
  int Command() const { return command_; }
  bool Edited() const { return edited_; }

  // A row of the list was chosen (-1: none): its gesture goes into the editor and its
  // command, compared without regard to letter case, is chosen in the command list.
  void SelectRow(int row);
  void SelectCommand(int command);

  // An arrow button: appends the arrow, unless the gesture ends with that arrow already
  // (a beep and a message then, and nothing is appended).
  void AppendArrow(GestureArrow arrow);
  // "BS": drops the last character.
  void Backspace();

  // "追加(&A)", "修正(&E)", "削除(&D)". Each does nothing when its button would be disabled.
  void Add();
  void Edit();
  void Delete();

  // Which buttons work, with gestures switched on or off (CB_MouseAction). Switched off,
  // the list loses its selection, which empties the editor as choosing no row does.
  GestureEnabling Enabling(bool mouseAction);
  // The bindings the rows stand for: each row's gesture with the index of the first
  // command of that name, 0 when no command has it.
  std::vector<settings::TMouseActionType> Bindings() const;

 private:
  platform::Dialogs& dialogs_;
  std::vector<GestureRow> rows_;
  int selected_ = -1;
  std::string gesture_;
  int command_ = -1;
  bool edited_ = false;
};

// The character of an arrow (code page 932).
std::string ArrowText(GestureArrow arrow);

}  // namespace app
