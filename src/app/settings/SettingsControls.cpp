// SPDX-License-Identifier: MIT
#include "app/settings/SettingsControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "settings/MouseCommands.h"
#include "settings/SettingRules.h"
#include "text/Cut.h"
#include "text/Literal.h"

namespace app {

namespace {

using K = ControlKind;
using B = SpecialBinding;
using T = EnableTest;
using S = settings::Settings;

// Strips every byte at or below 0x20 (space and the control characters) from both ends. The cast
// to unsigned char keeps bytes of 0x80 and above, such as Shift_JIS lead bytes, from comparing as
// negative and being stripped.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// The clamp is done in long long before the narrowing cast, so a value past the int range cannot
// wrap: Clamp(5000000000, 1, 60) gives 60.
int Clamp(long long value, int min, int max) {
  return static_cast<int>(std::clamp<long long>(value, min, max));
}

// Splits at "\n" and drops one "\r" before it, so "\r\n" and "\n" both separate lines. Empty text
// gives no lines, but a trailing newline gives a final empty line: "a\r\nb\n" gives "a", "b", "".
// The loop runs while start <= size to keep that last empty line; after it, start is size + 1 and
// the loop ends.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// Joins with "\n" and adds no newline at the end: {"a", "b"} gives "a\nb". SplitLines of that text
// gives the same lines back.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// The values a control shows for the settings.
ControlValue ValueOf(const SettingsControl& control, const S& settings, const std::vector<std::string>& exceptions) {
  ControlValue value;
  // An int shown by a list becomes its entry position, or -1 when the list has no such entry
  // (stored 5 with 3 items gives -1). A check box is checked for any nonzero number. Every other
  // kind shows the decimal text.
  auto number = [&](int n) {
    if (control.Kind == K::kList) {
      const int count = static_cast<int>(ControlItems(control).size());
      value.index = n >= 0 && n < count ? n : -1;
    } else if (control.Kind == K::kCheck) {
      value.checked = n != 0;
    } else {
      value.text = std::to_string(n);
    }
  };
  // Each alternative of the binding takes its own if constexpr branch. std::monostate (groups,
  // buttons, notes) matches no branch and leaves the defaults: unchecked, index -1, empty text.
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, bool S::*>) {
          value.checked = settings.*member;
        } else if constexpr (std::is_same_v<M, int S::*>) {
          number(settings.*member);
        } else if constexpr (std::is_same_v<M, std::string S::*>) {
          value.text = settings.*member;
        } else if constexpr (std::is_same_v<M, settings::TrayMode S::*> ||
                             std::is_same_v<M, settings::SearchDisplay S::*> ||
                             std::is_same_v<M, settings::SyncPlace S::*> || std::is_same_v<M, settings::FtpTls S::*>) {
          number(static_cast<int>(settings.*member));
        } else if constexpr (std::is_same_v<M, SpecialBinding>) {
          switch (member) {
            case B::kKidokuOn:
              // KidokuTime below 0 means the delay is off. The seconds field then shows 0, not the
              // negative number.
              value.checked = settings.KidokuTime >= 0;
              break;
            case B::kKidokuSeconds:
              value.text = std::to_string(std::max(settings.KidokuTime, 0));
              break;
            case B::kProxyUser:
              value.text = settings.ProxySetting.User;
              break;
            case B::kProxyPassword:
              value.text = settings.ProxySetting.Password;
              break;
            case B::kFtpUser:
              // The FTP pair is one stored string. Its user field and its password field each
              // decode it with ReadCredential; the Bloglines pair below works the same way.
              value.text = settings::ReadCredential(settings.FTPUserName).User;
              break;
            case B::kFtpPassword:
              value.text = settings::ReadCredential(settings.FTPUserName).Password;
              break;
            case B::kBloglinesUser:
              value.text = settings::ReadCredential(settings.BloglinesUser).User;
              break;
            case B::kBloglinesPassword:
              value.text = settings::ReadCredential(settings.BloglinesUser).Password;
              break;
            case B::kFtpSyncExt:
              value.text = settings.FTPSyncExt;
              break;
            case B::kExceptionList:
              value.text = JoinLines(exceptions);
              break;
          }
        }
      },
      control.Binding);
  return value;
}

// The number a field stands for by its kind's rule.
int FieldNumber(const SettingsControl& control, const ControlValue& value) {
  // The range is the key's rule when there is one, else the control's own. Font size fields read
  // only their leading digits; every other field uses the full number rule.
  const FieldRange range = RangeOf(control);
  if (control.Kind == K::kFontSize) return FontSizeFieldValue(value.text, range.Min, range.Max);
  return NumberFieldValue(value.text, range.Min, range.Max);
}

// Where a control's value goes. The credential pairs are joined afterwards.
struct Pairs {
  settings::Credential ftp;
  settings::Credential bloglines;
  std::vector<std::string> exceptions;
  // ReadBackControls seeds these two from the current KidokuTime, so a half with no control keeps
  // its stored value.
  bool kidokuOn = false;
  int kidokuSeconds = 0;
};

// Writes one control into a setting, or into pairs for values that depend on two controls. The
// bindings mirror ValueOf, so filling and reading back without edits gives the same settings,
// apart from the scrambled pairs, which are stored again.
void StoreValue(const SettingsControl& control, const ControlValue& value, S& settings, Pairs& pairs) {
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, bool S::*>) {
          settings.*member = value.checked;
        } else if constexpr (std::is_same_v<M, int S::*> || std::is_same_v<M, settings::TrayMode S::*> ||
                             std::is_same_v<M, settings::SearchDisplay S::*> ||
                             std::is_same_v<M, settings::SyncPlace S::*> || std::is_same_v<M, settings::FtpTls S::*>) {
          using V = std::remove_reference_t<decltype(settings.*member)>;
          if (control.Kind == K::kList) {
            // A list that shows no entry still holds the stored number it had no entry for.
            if (value.index >= 0) settings.*member = static_cast<V>(value.index);
          } else if (control.Kind == K::kCheck) {
            // A check box bound to an int or an enum stores 1 or 0.
            settings.*member = static_cast<V>(value.checked ? 1 : 0);
          } else {
            // A number field goes through FieldNumber. With range 1..60, the text " 12.5 " stores
            // 13 and "abc" stores 1 (0 brought into range).
            settings.*member = static_cast<V>(FieldNumber(control, value));
          }
        } else if constexpr (std::is_same_v<M, std::string S::*>) {
          settings.*member = value.text;
        } else if constexpr (std::is_same_v<M, SpecialBinding>) {
          switch (member) {
            case B::kKidokuOn:
              pairs.kidokuOn = value.checked;
              break;
            case B::kKidokuSeconds:
              pairs.kidokuSeconds = FieldNumber(control, value);
              break;
            case B::kProxyUser:
              settings.ProxySetting.User = value.text;
              break;
            case B::kProxyPassword:
              settings.ProxySetting.Password = value.text;
              break;
            case B::kFtpUser:
              pairs.ftp.User = value.text;
              break;
            case B::kFtpPassword:
              pairs.ftp.Password = value.text;
              break;
            case B::kBloglinesUser:
              pairs.bloglines.User = value.text;
              break;
            case B::kBloglinesPassword:
              pairs.bloglines.Password = value.text;
              break;
            case B::kFtpSyncExt:
              // When the text is empty after TrimRightJ, the extension becomes "syn". Otherwise
              // the text is stored as typed, without trimming.
              settings.FTPSyncExt = text::TrimRightJ(value.text).empty() ? "syn" : value.text;
              break;
            case B::kExceptionList:
              // The memo's lines are kept apart from settings; ReadBackControls returns them to
              // the caller, which saves the exception list.
              pairs.exceptions = SplitLines(value.text);
              break;
          }
        }
      },
      control.Binding);
}

// A rule counts as holding when its source name is not in the table or has no value, so such a
// control stays enabled. kIndexBelow also holds when the list shows no entry (index -1) and Value
// is 0 or more.
bool RuleHolds(const EnableRule& rule, const SettingsFormValues& values) {
  if (rule.Test == T::kAlways) return true;
  const std::optional<size_t> source = ControlIndex(rule.Source);
  if (!source || *source >= values.size()) return true;
  const ControlValue& value = values[*source];
  switch (rule.Test) {
    case T::kChecked:
      return value.checked;
    case T::kUnchecked:
      return !value.checked;
    case T::kIndexIs:
      return value.index == rule.Value;
    case T::kIndexBelow:
      return value.index < rule.Value;
    case T::kAlways:
      break;
  }
  // Reached only for kAlways or a value outside the enum; both enable the control.
  return true;
}

}  // namespace

// For a mouse command list, the "no command" name is at position 0 and the command names follow
// from position 1. That makes the stored value equal to the entry position. Other controls convert
// their UTF-8 items with text::J.
std::vector<std::string> ControlItems(const SettingsControl& control) {
  std::vector<std::string> items;
  if (control.MouseCommandList) {
    items.push_back(settings::NoMouseCommandName());
    const std::vector<std::string>& names = settings::MouseCommandNames();
    items.insert(items.end(), names.begin(), names.end());
    return items;
  }
  for (const char* item : control.Items) items.push_back(text::J(item));
  return items;
}

// A linear search that returns the first control with this name.
std::optional<size_t> ControlIndex(std::string_view name) {
  const std::span<const SettingsControl> controls = SettingsControls();
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].Name == name) return i;
  }
  return std::nullopt;
}

// Unlike ControlIndex, an unknown name throws std::out_of_range instead of returning nothing.
const SettingsControl& Control(std::string_view name) {
  const std::optional<size_t> index = ControlIndex(name);
  if (!index) throw std::out_of_range("no settings control " + std::string(name));
  return SettingsControls()[*index];
}

// A key that settings::FindSettingRule knows takes the rule's range. A key it does not know, or no
// key, falls back to the control's Min and Max, which default to the whole int range.
FieldRange RangeOf(const SettingsControl& control) {
  if (!control.Key.empty()) {
    if (const settings::SettingRule* rule = settings::FindSettingRule(control.Key)) return {rule->Min, rule->Max};
  }
  return {control.Min, control.Max};
}

// Worked example: " +2.5e1 " trims to "+2.5e1". Skipping the "+" (std::from_chars does not accept
// one) leaves "2.5e1", which parses to 25. "12abc" stops early (ptr != end), so it counts as 0.
// Infinity and NaN also count as 0.
int NumberFieldValue(std::string_view text, int min, int max) {
  const std::string number(TrimBlanks(text));
  double value = 0;
  const char* end = number.data() + number.size();
  const char* begin = number.data();
  // A leading "+" is a sign, as in any number a user types.
  if (begin != end && *begin == '+') ++begin;
  const std::from_chars_result result = std::from_chars(begin, end, value, std::chars_format::general);
  if (number.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) value = 0;
  const double rounded = std::round(value);
  // Bringing the double into int range first keeps the cast to long long defined for values such
  // as 1e30.
  const double bounded = std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
  return Clamp(static_cast<long long>(bounded), min, max);
}

// Blanks are not trimmed, and reading stops at the first non-digit. "10pt" gives 10, while " 10"
// and "pt" give 0, which the clamp then raises to min.
int FontSizeFieldValue(std::string_view text, int min, int max) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Digits beyond any size in range only make the value larger.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  return Clamp(value, min, max);
}

// One value per control, so entry i belongs to SettingsControls()[i], as RuleHolds and
// ReadBackControls expect.
SettingsFormValues FillControls(const S& settings, const std::vector<std::string>& exceptionList) {
  SettingsFormValues values;
  values.reserve(SettingsControls().size());
  for (const SettingsControl& control : SettingsControls()) values.push_back(ValueOf(control, settings, exceptionList));
  return values;
}

// Controls are read only as far as both the table and the values reach. A shorter values vector
// leaves the remaining settings untouched, except the pairs, which are rebuilt from whatever was
// read.
std::vector<std::string> ReadBackControls(const SettingsFormValues& values, S& settings) {
  Pairs pairs;
  pairs.kidokuOn = settings.KidokuTime >= 0;
  pairs.kidokuSeconds = std::max(settings.KidokuTime, 0);
  const std::span<const SettingsControl> controls = SettingsControls();
  for (size_t i = 0; i < controls.size() && i < values.size(); ++i) {
    StoreValue(controls[i], values[i], settings, pairs);
  }
  // With the box checked and 30 seconds, KidokuTime is 30. With it unchecked, KidokuTime is -1
  // whatever the seconds field holds.
  settings.KidokuTime = pairs.kidokuOn ? pairs.kidokuSeconds : -1;
  // Both pairs are stored scrambled even when empty: an empty value would read as no
  // account at all, which is not what the user saw.
  settings.FTPUserName = settings::StoreCredential(pairs.ftp);
  settings.BloglinesUser = settings::StoreCredential(pairs.bloglines);
  return pairs.exceptions;
}

// Text members are checked at once under their plover.ini key, in table order. The three account
// pairs are first gathered from their two fields each and checked only after the loop: proxy, then
// FTP, then Bloglines. The first refusal found is the one returned.
std::optional<std::string> RefusedControlValue(const SettingsFormValues& values) {
  const std::span<const SettingsControl> controls = SettingsControls();
  settings::Credential proxy, ftp, bloglines;
  for (size_t i = 0; i < controls.size() && i < values.size(); ++i) {
    const std::string& text = values[i].text;
    if (const auto* member = std::get_if<std::string S::*>(&controls[i].Binding)) {
      if (auto refused = settings::TextValueRefusal(settings::KeyOfTextMember(*member), text)) return refused;
      continue;
    }
    const auto* special = std::get_if<SpecialBinding>(&controls[i].Binding);
    if (special == nullptr) continue;
    switch (*special) {
      case B::kProxyUser:
        proxy.User = text;
        break;
      case B::kProxyPassword:
        proxy.Password = text;
        break;
      case B::kFtpUser:
        ftp.User = text;
        break;
      case B::kFtpPassword:
        ftp.Password = text;
        break;
      case B::kBloglinesUser:
        bloglines.User = text;
        break;
      case B::kBloglinesPassword:
        bloglines.Password = text;
        break;
      case B::kFtpSyncExt:
        if (auto refused = settings::TextValueRefusal("FTPSyncExt", text)) return refused;
        break;
      default:
        break;
    }
  }
  if (auto refused = settings::CredentialRefusal("ProxySetting", proxy)) return refused;
  if (auto refused = settings::CredentialRefusal("FTPUserName", ftp)) return refused;
  return settings::CredentialRefusal("BloglinesUser", bloglines);
}

// The first pass applies each control's own rule. The second pass turns a control off when its
// group is off. It reads the flags as they stand after the earlier steps of the same pass. A group
// name that is not in the table leaves the control as its own rule left it.
std::vector<bool> ControlEnabling(const SettingsFormValues& values) {
  const std::span<const SettingsControl> controls = SettingsControls();
  std::vector<bool> enabled(controls.size(), true);
  for (size_t i = 0; i < controls.size(); ++i) enabled[i] = RuleHolds(controls[i].Enable, values);
  // A control in a disabled group is disabled with it.
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].Group.empty()) continue;
    const std::optional<size_t> group = ControlIndex(controls[i].Group);
    if (group && !enabled[*group]) enabled[i] = false;
  }
  return enabled;
}

}  // namespace app
