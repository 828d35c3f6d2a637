// SPDX-License-Identifier: MIT
#include "settings/TControlSize.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "settings/SettingsFile.h"

namespace settings {

namespace {

// Stored and screen values are arbitrary 32-bit numbers; the sums are made in 64 bits
// and the results brought back into range.
int ToInt(int64_t value) {
  // Values beyond the int range stop at its ends; for example, INT_MAX + 10 becomes INT_MAX.
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Each key falls back to the matching field of `current`, so a missing key leaves it unchanged.
// Only the size is checked here; a Left or Top far off screen is left for the clamps in ReadSize.
ScreenRect ReadRect(const IniFile& ini, const std::string& section, ScreenRect current) {
  ScreenRect rect = current;
  rect.Left = ini.ReadInteger(section, "szLeft", current.Left);
  rect.Top = ini.ReadInteger(section, "szTop", current.Top);
  // A window of no size cannot be seen or grabbed again: such a value is damage.
  int width = ini.ReadInteger(section, "szWidth", current.Width);
  int height = ini.ReadInteger(section, "szHeight", current.Height);
  if (width > 0) rect.Width = width;
  if (height > 0) rect.Height = height;
  return rect;
}

// Only writes the four keys; WriteSize empties the section beforehand, so no stale keys remain.
void WriteRect(IniFile& ini, const std::string& section, const TControlSize& size) {
  ini.WriteInteger(section, "szLeft", size.Left);
  ini.WriteInteger(section, "szTop", size.Top);
  ini.WriteInteger(section, "szWidth", size.Width);
  ini.WriteInteger(section, "szHeight", size.Height);
}

// Moves one edge range [start, start + length) inside [areaStart, areaStart + areaLength).
void ClampSpan(int& start, int& length, int areaStart, int areaLength) {
  // The length is cut to the area first, then the start is moved back so the end fits, then
  // forward to the area's start. For example, start 1800 and length 400 in 0..1920 give start
  // 1520; length 3000 gives length 1920 and start 0.
  int64_t limitedLength = std::min<int64_t>(length, areaLength);
  int64_t areaEnd = static_cast<int64_t>(areaStart) + areaLength;
  int64_t first = start;
  if (first + limitedLength > areaEnd) first = areaEnd - limitedLength;
  first = std::max<int64_t>(first, areaStart);
  start = ToInt(first);
  length = ToInt(limitedLength);
}

ScreenRect ClampIntoDesktop(ScreenRect rect, const ScreenRect& desktop) {
  // An empty desktop means no clamping, so the rectangle passes through as stored.
  if (desktop.Width <= 0 || desktop.Height <= 0) return rect;
  ClampSpan(rect.Left, rect.Width, desktop.Left, desktop.Width);
  ClampSpan(rect.Top, rect.Height, desktop.Top, desktop.Height);
  return rect;
}

// This is the length the two ranges share, 0 when they are apart; 50..150 against 100..300 gives
// 50.
int64_t Overlap(int64_t start, int64_t length, int64_t areaStart, int64_t areaLength) {
  return std::max<int64_t>(0, std::min(start + length, areaStart + areaLength) - std::max(start, areaStart));
}

bool TitleBarGrabbable(const ScreenRect& client, int titleBar, const ScreenRect& area) {
  // The whole title bar must lie within the area's height. Across, it needs kTitleBarGrip pixels,
  // or all of a narrower window, so a client 60 wide must lie wholly on the area.
  const int64_t barTop = static_cast<int64_t>(client.Top) - titleBar;
  const bool inHeight =
      barTop >= area.Top && static_cast<int64_t>(client.Top) <= static_cast<int64_t>(area.Top) + area.Height;
  const int64_t across = Overlap(client.Left, client.Width, area.Left, area.Width);
  return inHeight && across >= std::min<int64_t>(client.Width, kTitleBarGrip);
}

}  // namespace

ScreenRect KeepTitleBarOnScreen(const ScreenRect& client, int titleBarHeight, const std::vector<ScreenRect>& screens) {
  // A negative title bar height counts as 0.
  const int titleBar = std::max(titleBarHeight, 0);
  // The first pass keeps the window untouched if any screen already holds a grabbable title bar.
  for (const ScreenRect& area : screens) {
    if (area.Width > 0 && area.Height > 0 && TitleBarGrabbable(client, titleBar, area)) return client;
  }
  // The screen the frame overlaps most, the primary when it overlaps none.
  const ScreenRect* target = nullptr;
  int64_t best = 0;
  // The first valid screen, the primary, is the fallback. Only a strictly larger shared area
  // replaces it, so ties go to the earlier screen.
  for (const ScreenRect& area : screens) {
    if (area.Width <= 0 || area.Height <= 0) continue;
    if (target == nullptr) target = &area;
    const int64_t shared = Overlap(client.Left, client.Width, area.Left, area.Width) *
                           Overlap(static_cast<int64_t>(client.Top) - titleBar,
                                   static_cast<int64_t>(client.Height) + titleBar, area.Top, area.Height);
    if (shared > best) {
      best = shared;
      target = &area;
    }
  }
  if (target == nullptr) return client;
  // The frame (title bar and client area) is moved into the screen's work area.
  ScreenRect frame{client.Left, ToInt(static_cast<int64_t>(client.Top) - titleBar), client.Width,
                   ToInt(static_cast<int64_t>(client.Height) + titleBar)};
  frame = ClampIntoDesktop(frame, *target);
  // The clamp may leave the frame no taller than the title bar, so the client height is kept at 1
  // or more.
  return ScreenRect{frame.Left, ToInt(static_cast<int64_t>(frame.Top) + titleBar), frame.Width,
                    std::max(frame.Height - titleBar, 1)};
}

void TControlSize::ReadSize(const IniFile& ini, const ScreenInfo& screen) {
  const std::string section = SectionName();
  // Centring comes before the read, so the centred position is only the default for missing szLeft
  // and szTop. With work area 1920×1040 and size 1728×936, Left is 96 and Top is 34.
  if (IsForm && ScreenSenter) {
    const ScreenRect& area = screen.WorkArea;
    Left = ToInt(area.Left + (static_cast<int64_t>(area.Width) - Width) / 2);
    Top = ToInt(area.Top + (static_cast<int64_t>(area.Height) - Height) / 3);
  }
  ScreenRect rect{Left, Top, Width, Height};
  // A cssVisible window skips the read but still has its current rectangle clamped below.
  if (Style != TControlSizeStyle::cssVisible) rect = ReadRect(ini, section, rect);
  if (IsForm) {
    // A window of fixed size keeps it; its position is clamped for the size it has.
    if (!screen.Resizable) {
      // Width and Height still hold the values from before the read, so the stored size is
      // dropped.
      rect.Width = Width;
      rect.Height = Height;
    }
    rect = ClampIntoDesktop(rect, screen.VirtualDesktop);
    if (!screen.Screens.empty()) rect = KeepTitleBarOnScreen(rect, screen.TitleBarHeight, screen.Screens);
    Left = rect.Left;
    Top = rect.Top;
    Width = rect.Width;
    Height = rect.Height;
    Maximized = ini.ReadInteger(section, "szWindowState", Maximized ? 1 : 0) != 0;
    return;
  }
  // A cssSize control neither reads nor changes its visibility.
  if (Style != TControlSizeStyle::cssSize) Visible = ini.ReadBool(section, "szVisible", Visible);
  if (Style == TControlSizeStyle::cssVisible) return;
  // Only the size is limited to the parent; the position is taken as stored.
  if (screen.ParentWidth > 0) rect.Width = std::min(rect.Width, screen.ParentWidth);
  if (screen.ParentHeight > 0) rect.Height = std::min(rect.Height, screen.ParentHeight);
  Left = rect.Left;
  Top = rect.Top;
  Width = rect.Width;
  Height = rect.Height;
}

void TControlSize::WriteSize(IniFile& ini) const {
  const std::string section = SectionName();
  if (IsForm && Style == TControlSizeStyle::cssVisible) {
    // A cssVisible window stores nothing, so its section goes entirely.
    ini.EraseSection(section);
    return;
  }
  // Emptied rather than erased: the section keeps its place, so saves do not reorder the file.
  ini.ClearSection(section);
  if (IsForm) {
    ini.WriteInteger(section, "szWindowState", Maximized ? 1 : 0);
    WriteRect(ini, section, *this);
    return;
  }
  if (Style != TControlSizeStyle::cssSize) ini.WriteBool(section, "szVisible", Visible);
  if (Style != TControlSizeStyle::cssVisible) WriteRect(ini, section, *this);
}

bool TControlSize::ReadSize(const std::string& path, const ScreenInfo& screen) {
  try {
    SettingsFile file = OpenSettingsFile(path);
    ReadSize(file.Ini(), screen);
    // The geometry is still applied when the file is absent; false then only tells that nothing
    // was read from disk.
    return file.FileOrigin() == SettingsFile::Origin::kRead;
  } catch (...) {
    // Restoring a window's geometry is a convenience; the window keeps what it has.
    return false;
  }
}

bool TControlSize::WriteSize(const std::string& path) const {
  try {
    SettingsFile file = OpenSettingsFile(path);
    WriteSize(file.Ini());
    // The result is whether the flush succeeded; WriteSize itself reports nothing.
    return FlushSettingsFile(file);
  } catch (...) {
    return false;
  }
}

TControlSize MainWindowSize(int screenWidth, int screenHeight) {
  TControlSize size;
  size.ControlName = "RssMainForm";
  size.IsForm = true;
  size.Style = TControlSizeStyle::cssSize;
  size.ScreenSenter = true;
  // This is computed in 64 bits before dividing; for example, 1920×1080 gives 1728×972.
  size.Width = ToInt(static_cast<int64_t>(screenWidth) * 9 / 10);
  size.Height = ToInt(static_cast<int64_t>(screenHeight) * 9 / 10);
  return size;
}

}  // namespace settings
