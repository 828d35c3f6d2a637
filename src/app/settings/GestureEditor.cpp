// SPDX-License-Identifier: MIT
#include "app/settings/GestureEditor.h"

#include <algorithm>

#include "settings/MouseCommands.h"
#include "text/Compare.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace app {

namespace {

// The byte position of the last character of a code page 932 text (its size when empty).
size_t LastCharStart(std::string_view text) {
  // The walk steps by each character's byte length, and `last` starts at the size so an empty text
  // returns its size; "←→", at two bytes per arrow, gives 2.
  size_t last = text.size();
  for (size_t pos = 0; pos < text.size(); pos += text::CharLengthAt(text, pos)) last = pos;
  return last;
}

}  // namespace

// A value outside the four enumerators gives an empty text.
std::string ArrowText(GestureArrow arrow) {
  switch (arrow) {
    case GestureArrow::kLeft:
      return text::J("←");
    case GestureArrow::kRight:
      return text::J("→");
    case GestureArrow::kUp:
      return text::J("↑");
    case GestureArrow::kDown:
      return text::J("↓");
  }
  return std::string();
}

GestureEditor::GestureEditor(const std::vector<settings::TMouseActionType>& bindings, platform::Dialogs& dialogs)
    : dialogs_(dialogs) {
  const std::vector<std::string>& names = settings::MouseCommandNames();
  for (const settings::TMouseActionType& binding : bindings) {
    // An index outside the command list leaves the row's command name empty, which Bindings later
    // turns into command 0.
    const bool known = binding.Command >= 0 && static_cast<size_t>(binding.Command) < names.size();
    rows_.push_back({binding.Gesture, known ? names[static_cast<size_t>(binding.Command)] : std::string()});
  }
}

void GestureEditor::SelectRow(int row) {
  // Any row outside the list clears the selection, the gesture and the command together, as
  // choosing no row does.
  if (row < 0 || static_cast<size_t>(row) >= rows_.size()) {
    selected_ = -1;
    gesture_.clear();
    command_ = -1;
    return;
  }
  selected_ = row;
  const GestureRow& chosen = rows_[static_cast<size_t>(row)];
  gesture_ = chosen.Gesture;
  command_ = -1;
  const std::vector<std::string>& names = settings::MouseCommandNames();
  // The first name that matches without regard to case is chosen; with no match the command stays
  // -1.
  for (size_t i = 0; i < names.size(); ++i) {
    if (text::SameTextJ(names[i], chosen.Command)) {
      command_ = static_cast<int>(i);
      break;
    }
  }
}

void GestureEditor::SelectCommand(int command) {
  const int count = static_cast<int>(settings::MouseCommandNames().size());
  command_ = command >= 0 && command < count ? command : -1;
}

void GestureEditor::AppendArrow(GestureArrow arrow) {
  // The limit counts characters, not bytes, so at ten arrows a further press is ignored silently.
  if (text::CharCount(gesture_) >= kMaxGestureLength) return;
  const std::string added = ArrowText(arrow);
  // An empty gesture yields an empty last character, which never equals an arrow, so the first
  // arrow is always appended.
  if (std::string_view(gesture_).substr(LastCharStart(gesture_)) == added) {
    dialogs_.Beep();
    dialogs_.ShowMessageBox(text::J("同じコマンドは連続で指定できません。"), platform::MessageType::kInformation);
    return;
  }
  gesture_ += added;
}

void GestureEditor::Backspace() {
  // On an empty gesture the erase starts at the size and removes nothing.
  gesture_.erase(LastCharStart(gesture_));
}

void GestureEditor::Add() {
  // A duplicate of an existing row is added as well; the new row becomes the selection, and the
  // editor keeps its gesture and command.
  if (gesture_.empty() || command_ < 0) return;
  rows_.push_back({gesture_, settings::MouseCommandNames()[static_cast<size_t>(command_)]});
  selected_ = static_cast<int>(rows_.size()) - 1;
  edited_ = true;
}

void GestureEditor::Edit() {
  if (selected_ < 0 || gesture_.empty() || command_ < 0) return;
  rows_[static_cast<size_t>(selected_)] = {gesture_, settings::MouseCommandNames()[static_cast<size_t>(command_)]};
  edited_ = true;
}

void GestureEditor::Delete() {
  if (selected_ < 0) return;
  // With rows 0 to 2 and row 2 deleted, next is min(2, 1) = 1; deleting the only row gives -1,
  // which clears the editor.
  rows_.erase(rows_.begin() + selected_);
  edited_ = true;
  // The row that took the deleted one's place is chosen, or the new last row.
  const int next = std::min(selected_, static_cast<int>(rows_.size()) - 1);
  SelectRow(next);
}

GestureEnabling GestureEditor::Enabling(bool mouseAction) {
  GestureEnabling enabling;
  // This changes the editor's state, which is why Enabling is not const; every flag stays false.
  if (!mouseAction) {
    // The list loses its selection, and with it the editor its gesture and command.
    SelectRow(-1);
    return enabling;
  }
  const bool hasGesture = !gesture_.empty();
  const bool hasCommand = command_ >= 0;
  const bool hasRow = selected_ >= 0;
  enabling.List = true;
  enabling.Editor = true;
  enabling.Delete = hasRow;
  enabling.Add = hasGesture && hasCommand;
  enabling.Edit = hasRow && hasGesture && hasCommand;
  enabling.Back = hasGesture;
  enabling.Arrows = text::CharCount(gesture_) < kMaxGestureLength;
  return enabling;
}

std::vector<settings::TMouseActionType> GestureEditor::Bindings() const {
  const std::vector<std::string>& names = settings::MouseCommandNames();
  std::vector<settings::TMouseActionType> bindings;
  for (const GestureRow& row : rows_) {
    // Unlike SelectRow, names are compared byte for byte here, and a row whose name matches none
    // keeps command 0.
    int command = 0;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == row.Command) {
        command = static_cast<int>(i);
        break;
      }
    }
    bindings.push_back({row.Gesture, command});
  }
  return bindings;
}

}  // namespace app
