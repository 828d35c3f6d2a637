// SPDX-License-Identifier: MIT
#include "shell/keys/KeyStroke.h"

#include <array>
#include <utility>

namespace shell {

std::string KeyName(Key key) {
  const auto code = static_cast<uint16_t>(key);
  // Letters are stored as their upper-case ASCII codes, 65 to 90, so the code itself is the name.
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
  // F keys run consecutively from 0x200, so kF6 (0x205) gives 0x205 − 0x200 + 1 = 6, read as "F6".
  if (key >= Key::kF1 && key <= Key::kF12) return "F" + std::to_string(code - static_cast<uint16_t>(Key::kF1) + 1);
  static constexpr std::array<std::pair<Key, const char*>, 10> kNames = {{
      {Key::kTab, "Tab"},
      {Key::kHome, "Home"},
      {Key::kLeft, "Left"},
      {Key::kRight, "Right"},
      {Key::kUp, "Up"},
      {Key::kDown, "Down"},
      {Key::kBackspace, "Backspace"},
      {Key::kEscape, "Esc"},
      {Key::kDelete, "Delete"},
      {Key::kEnter, "Enter"},
  }};
  // Other keys are found by a linear search in kNames; a key not listed there, such as kNone,
  // reads "?".
  for (const auto& [named, name] : kNames) {
    if (named == key) return name;
  }
  return "?";
}

namespace {

std::string ModifierPrefix(uint8_t modifiers) {
  std::string prefix;
  if ((modifiers & kCtrl) != 0) prefix += "Ctrl+";
  if ((modifiers & kAlt) != 0) prefix += "Alt+";
  if ((modifiers & kShift) != 0) prefix += "Shift+";
  return prefix;
}

}  // namespace

std::string StrokeName(KeyStroke stroke) {
  return ModifierPrefix(stroke.modifiers) + KeyName(stroke.key);
}

std::string ModifierSetsName(ModifierSets sets) {
  // Three sets get names of their own before the general listing: all eight combinations, and all
  // eight less Alt alone or less Shift alone.
  if (sets == kAnyModifiers) return "any";
  if (sets == static_cast<ModifierSets>(kAnyModifiers & ~Exactly(kAlt))) return "anything but Alt alone";
  if (sets == static_cast<ModifierSets>(kAnyModifiers & ~Exactly(kShift))) return "anything but Shift alone";
  std::string name;
  // Otherwise each accepted combination is named in numeric order and joined by " or ".
  // kCtrlOrCtrlShift (bits 2 and 3) gives "Ctrl or Ctrl+Shift", and the plain key alone reads
  // "none".
  for (uint8_t modifiers = 0; modifiers < 8; ++modifiers) {
    if (!Accepts(sets, modifiers)) continue;
    if (!name.empty()) name += " or ";
    std::string prefix = ModifierPrefix(modifiers);
    if (prefix.empty()) {
      name += "none";
    } else {
      // Drops the trailing '+' that a non-empty prefix always ends with.
      prefix.pop_back();
      name += prefix;
    }
  }
  return name;
}

}  // namespace shell
