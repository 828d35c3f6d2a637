// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// A key the window's key tables name. Letters are their upper-case ASCII codes; the other
// keys have codes of their own above the ASCII range.
enum class Key : uint16_t {
  kNone = 0,
  kTab = 0x100,
  kHome,
  kLeft,
  kRight,
  kUp,
  kDown,
  kBackspace,
  kEscape,
  kDelete,
  kEnter,
  kF1 = 0x200,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

constexpr Key Letter(char upper) {
  return static_cast<Key>(static_cast<uint16_t>(upper));
}

// The modifier keys held with a key, as a set of bits.
enum Modifier : uint8_t {
  kNoModifier = 0,
  kShift = 1,
  kCtrl = 2,
  kAlt = 4,
};

struct KeyStroke {
  Key key = Key::kNone;
  uint8_t modifiers = kNoModifier;  // Modifier bits
  bool operator==(const KeyStroke&) const = default;
};

// The modifier combinations a binding accepts: one bit for each of the eight sets of
// Shift, Ctrl and Alt. A binding normally names one exact set ("Ctrl" is Ctrl alone).
using ModifierSets = uint8_t;

constexpr ModifierSets Exactly(uint8_t modifiers) {
  return static_cast<ModifierSets>(1u << modifiers);
}
inline constexpr ModifierSets kAnyModifiers = 0xFF;

constexpr bool Accepts(ModifierSets sets, uint8_t modifiers) {
  return (sets & (1u << (modifiers & 7u))) != 0;
}

// The key as people write it: "Ctrl+Shift+Tab", "Alt+D", "F6".
std::string KeyName(Key key);
std::string StrokeName(KeyStroke stroke);
// The modifier sets of a binding as people read them: "Ctrl", "Ctrl or Ctrl+Shift",
// "any", "anything but Alt alone".
std::string ModifierSetsName(ModifierSets sets);

}  // namespace shell
