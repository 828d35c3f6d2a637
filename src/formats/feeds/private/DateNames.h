// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The words of feed dates: month and day names in the languages feeds write them, the
// marks of morning and afternoon, zone names, and the markers of Korean and Japanese
// dates. Words are UTF-8 here; only ASCII letters have a case.
namespace formats {

// Korean and Japanese sites date their feeds in their own time, nine hours east of UTC.
inline constexpr int kEastAsiaMinutes = 9 * 60;

// The word with its ASCII capitals made small.
std::string LowerWord(std::string_view word);

// The month a word names (1–12), or 0: an English name from its first three letters on
// ("Dec", "Sept", "October"), or a name or usual abbreviation in Italian, Spanish, French
// or German. "mar" (March, and Tuesday in Italian, Spanish and French) counts as March.
int MonthOfWord(std::string_view word);

// Whether a word names a day of the week: in English from its first three letters on, in
// Italian, Spanish, French, German, Korean or Japanese in full or abbreviated; "mar" too.
bool IsDayName(std::string_view word);

// Whether a word marks the afternoon (true) or the morning (false): "am", "pm", and their
// Korean and Japanese words; none for any other word.
std::optional<bool> MeridiemOf(std::string_view word);

// Whether a word is one of the names the zone database gives UTC after "Etc/" ("GMT",
// "UTC", "Zulu", …).
bool IsEtcUtcName(std::string_view word);

// A Korean or Japanese date with its markers as separators: "2004년 05월 28일 01:31:15"
// reads "2004-05-28 01:31:15". A marker counts only right after a number, so that a day
// name ("(월)", "日曜日") stays a word. Returns whether there was one.
bool ReplaceDateMarkers(std::string& text);

// Whether the text holds a Korean or Japanese word of morning or afternoon.
bool HasEastAsianWord(std::string_view text);

}  // namespace formats
