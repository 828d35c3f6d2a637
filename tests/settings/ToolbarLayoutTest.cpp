// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/IniFile.h"
#include "settings/ToolbarLayout.h"

namespace settings {
namespace {

using D = ToolbarDock;

// The view mode stored as `number`, which may also be a number no mode has.
ViewMode Mode(int number) {
  return static_cast<ViewMode>(number);
}

// Returns the first section whose name equals `name` exactly, or nullptr when the file has none.
const IniFile::Section* FindSection(const IniFile& ini, const std::string& name) {
  for (const IniFile::Section& section : ini.Sections()) {
    if (section.Name == name) return &section;
  }
  return nullptr;
}

// Gives a section's entries as Key=Value strings in their stored order, so a comparison checks the
// key order as well as the values. A missing section gives an empty list rather than failing here.
std::vector<std::string> LinesOf(const IniFile& ini, const std::string& name) {
  std::vector<std::string> lines;
  if (const IniFile::Section* section = FindSection(ini, name)) {
    for (const IniFile::Entry& entry : section->Entries) lines.push_back(entry.Key + "=" + entry.Value);
  }
  return lines;
}

// Finds a toolbar's place by name. Throwing when the name is absent makes gtest fail the test,
// instead of the caller reading a reference to nothing.
const ToolbarPlace& PlaceOf(const std::vector<ToolbarPlace>& places, std::string_view name) {
  for (const ToolbarPlace& place : places) {
    if (place.Name == name) return place;
  }
  throw std::runtime_error("no toolbar " + std::string(name));
}

// A layout that uses every field: docks on all sides, a floating toolbar and a floating
// tool window, hidden toolbars, rows with gaps and extreme coordinates.
std::vector<ToolbarPlace> VariedLayout() {
  // The index i drives every field, so each toolbar differs from its neighbours. For i = 4 the
  // loop gives Visible false (4 % 3 == 1), Dock_Top, row 28 % 5 = 3, position 452, FloatLeft
  // -1196, FloatTop 120 and FloatRightX 40. These are exactly the lines the first test expects for
  // ToolBar_Button.
  std::vector<ToolbarPlace> places;
  int i = 0;
  for (std::string_view name : kToolbarNames) {
    ToolbarPlace place;
    place.Name = std::string(name);
    // Indices 1, 4, 7 and 10 are hidden, so both values of Visible occur in the layout.
    place.Visible = i % 3 != 1;
    // The four docks repeat every four toolbars, so each side gets three toolbars before two of
    // them are set floating below.
    place.DockedTo = std::array{D::Dock_Top, D::Dock_Bottom, D::Dock_Left, D::Dock_Right}[i % 4];
    place.LastDock = place.DockedTo;
    // Multiplying by 7 before taking the remainder scatters the rows over 0 to 4 out of order (0,
    // 2, 4, 1, 3, 0, ...). This leaves shared row numbers and gaps on each side.
    place.DockRow = i * 7 % 5;
    place.DockPos = i * 113;
    place.FloatLeft = -1200 + i;
    place.FloatTop = 30 * i;
    // Only the kind's own size keys are set: a tool window gets a client size and a toolbar gets a
    // right edge. These match the keys each kind is written with.
    if (place.IsToolWindow()) {
      place.ClientWidth = 300 + i;
      place.ClientHeight = 20 + i;
    } else {
      place.FloatRightX = i * 10;
    }
    places.push_back(place);
    ++i;
  }
  // Index 4 is also one of the hidden ones, so this floating toolbar is invisible. Its LastDock
  // differs from the Dock_Top the loop gave it, so the two dock keys are checked apart.
  ToolbarPlace& floating = places[4];  // ToolBar_Button
  floating.DockedTo = D::Dock_None;
  floating.LastDock = D::Dock_Right;
  ToolbarPlace& floatingWindow = places[3];  // ToolWindow_Google
  floatingWindow.DockedTo = D::Dock_None;
  floatingWindow.LastDock = D::Dock_Bottom;
  // The bounds themselves must survive a write and read without being moved.
  floatingWindow.FloatLeft = kMinFloatCoordinate;
  floatingWindow.FloatTop = kMaxFloatCoordinate;
  return places;
}

TEST(ToolbarLayoutTest, EachModeReadsBackWhatItWroteInItsOwnSections) {
  const std::vector<ToolbarPlace> layout = VariedLayout();
  // The numbers 1 to 4 are the modes whose prefixes differ, as the next test checks.
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    const std::string prefix(ToolbarLayoutPrefix(Mode(mode)));
    IniFile ini;
    // A stale key of an earlier layout, and a section that must stay where it is.
    ini.WriteString(prefix + "ToolBar_Link", "Stale", "1");
    ini.WriteString("Ev_Main", "ItemMax", "42");
    // The layout is written after both sections exist, so the checks below show where the writer
    // puts its sections relative to them.
    WriteToolbarLayout(ini, Mode(mode), layout);

    IniFile reread;
    // Parsing the rendered text, rather than reading `ini` itself, checks that the layout survives
    // the file format and not only the in-memory sections.
    reread.Parse(ini.Render());
    EXPECT_EQ(ReadToolbarLayout(reread, Mode(mode)), layout);
    // Twelve toolbar sections plus Ev_Main make 13, so the stale toolbar section is reused rather
    // than added a second time.
    EXPECT_EQ(reread.SectionNames().size(), 13u);
    EXPECT_EQ(reread.SectionNames()[0], prefix + "ToolBar_Link");
    EXPECT_EQ(reread.SectionNames()[1], "Ev_Main");
    // These are the values traced for i = 4 in VariedLayout. The keys come in a fixed order after
    // Rev, a floating toolbar writes DockedTo empty, and a toolbar has FloatRightX but no client
    // size.
    EXPECT_EQ(LinesOf(reread, prefix + "ToolBar_Button"),
              (std::vector<std::string>{"Rev=2000", "Visible=0", "DockedTo=", "LastDock=Dock_Right", "DockRow=3",
                                        "DockPos=452", "FloatLeft=-1196", "FloatTop=120", "FloatRightX=40"}));
    // Index 2 is this tool window: visible (2 % 3 == 2), Dock_Left, row 14 % 5 = 4, position 226,
    // FloatLeft -1198, FloatTop 60 and a client size of 302 by 22. It has no FloatRightX.
    EXPECT_EQ(LinesOf(reread, prefix + "ToolWindow_Address"),
              (std::vector<std::string>{"Rev=2000", "Visible=1", "DockedTo=Dock_Left", "LastDock=Dock_Left",
                                        "DockRow=4", "DockPos=226", "FloatLeft=-1198", "FloatTop=60", "ClientWidth=302",
                                        "ClientHeight=22"}));
    // The other modes' layouts are not touched, and do not read this one.
    for (int other = 1; other <= 4; ++other) {
      if (other == mode) continue;
      // One toolbar's section is enough to show the other prefix got nothing. Reading that mode
      // then falls back to the defaults, which VariedLayout never equals.
      EXPECT_FALSE(reread.SectionExists(std::string(ToolbarLayoutPrefix(Mode(other))) + "ToolBar_Menu"));
      EXPECT_NE(ReadToolbarLayout(reread, Mode(other)), layout);
    }
  }
}

TEST(ToolbarLayoutTest, PrefixesAndHiddenToolbarsFollowTheViewMode) {
  EXPECT_EQ(ToolbarLayoutPrefix(ViewMode::kStandard), "Sz_");
  EXPECT_EQ(ToolbarLayoutPrefix(ViewMode::kList), "Sz_List_");
  EXPECT_EQ(ToolbarLayoutPrefix(ViewMode::kBrowser), "Sz_Brow_");
  EXPECT_EQ(ToolbarLayoutPrefix(ViewMode::kView), "Sz_Evw_");
  // A number no mode has is standard mode, whose layout hides nothing.
  EXPECT_EQ(ToolbarLayoutPrefix(Mode(0)), "Sz_");
  EXPECT_EQ(ToolbarLayoutPrefix(Mode(5)), "Sz_");
  EXPECT_EQ(ToolbarLayoutPrefix(Mode(-1)), "Sz_");

  // These sets name the toolbars that modes 3 and 2 hide. Every other pairing of mode and toolbar
  // hides nothing, including the numbers outside 1 to 4.
  const std::set<std::string> browserHidden = {"ToolBar_Button", "ToolBar_Setup", "ToolBar_Koudoku", "ToolBar_Time",
                                               "ToolBar_Ken"};
  const std::set<std::string> listHidden = {"ToolBar_Browser", "ToolWindow_Address", "ToolBar_Link"};
  for (int mode : {-1, 0, 1, 2, 3, 4, 5}) {
    for (std::string_view name : kToolbarNames) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::string(name));
      bool expected = (mode == 3 && browserHidden.contains(std::string(name))) ||
                      (mode == 2 && listHidden.contains(std::string(name)));
      EXPECT_EQ(HiddenInViewMode(Mode(mode), name), expected);
      // A default-constructed place is visible, so it is shown exactly when the mode does not hide
      // it. Once Visible is false, no mode shows it.
      ToolbarPlace place;
      place.Name = std::string(name);
      EXPECT_EQ(ShownInViewMode(place, Mode(mode)), !expected);
      place.Visible = false;
      EXPECT_FALSE(ShownInViewMode(place, Mode(mode)));
    }
  }
}

// The built-in layout that a first start and a layout reset write into plover.ini.
IniFile DefaultLayoutFile() {
  // PLOVER_TEST_DATA is a path prefix given by the build. lexically_normal folds the .. parts, so
  // the failure message shows a plain path.
  const std::filesystem::path path =
      std::filesystem::path(PLOVER_TEST_DATA "../../../data/plover.ini").lexically_normal();
  IniFile ini;
  // EXPECT rather than ASSERT: a failed load leaves an empty file, and the caller's section-count
  // assertion then stops the test.
  EXPECT_TRUE(ini.Load(path.string())) << path;
  return ini;
}

TEST(ToolbarLayoutTest, DefaultLayoutReadsAndRewritesUnchangedForEveryMode) {
  const IniFile defaults = DefaultLayoutFile();
  ASSERT_EQ(defaults.SectionNames().size(), 48u);
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    const std::vector<ToolbarPlace> places = ReadToolbarLayout(defaults, Mode(mode));
    // Writing the layout back reproduces every section key for key.
    IniFile rewritten = defaults;
    WriteToolbarLayout(rewritten, Mode(mode), places);
    // All sections are compared, not only this mode's. Rewriting one mode must therefore leave the
    // other modes' sections as they were.
    for (const IniFile::Section& section : defaults.Sections()) {
      EXPECT_EQ(LinesOf(rewritten, section.Name), LinesOf(defaults, section.Name)) << section.Name;
    }
    // Every toolbar has a place of its own on the top dock, and a mode shows what it
    // uses: the stored visibility already agrees with the toolbars the mode hides.
    std::set<std::pair<int, int>> spots;
    for (const ToolbarPlace& place : places) {
      EXPECT_EQ(place.DockedTo, D::Dock_Top) << place.Name;
      // insert returns false in .second for a (row, position) pair already seen, so two toolbars
      // sharing a spot fail here.
      EXPECT_TRUE(spots.insert({place.DockRow, place.DockPos}).second) << place.Name;
      EXPECT_EQ(place.Visible, !HiddenInViewMode(Mode(mode), place.Name)) << place.Name;
    }
    // ArrangeRows gives the docks in the order top, bottom, left, right, as the row test below
    // spells out. docks[0] is therefore the top dock, which has five rows in the default layout.
    const std::vector<DockRows> docks = ArrangeRows(places);
    EXPECT_EQ(docks[0].Rows.size(), 5u);
    EXPECT_EQ(places[docks[0].Rows[0][0]].Name, "ToolBar_Menu");
  }
}

// Writes a well-formed section for every toolbar of standard mode (rows 0 to 11, one
// toolbar a row), then the lines of `damaged` as the section of `name`.
IniFile LayoutWithSection(std::string_view name, const std::vector<std::string>& damaged) {
  std::vector<ToolbarPlace> places;
  for (std::string_view each : kToolbarNames) {
    ToolbarPlace place;
    place.Name = std::string(each);
    // The row equals the toolbar's index, so the stored rows run from 0 to 11. A toolbar that
    // falls back to a fresh row gets 12.
    place.DockRow = static_cast<int>(places.size());
    places.push_back(place);
  }
  IniFile ini;
  WriteToolbarLayout(ini, ViewMode::kStandard, places);
  // Erasing the section first and appending the damaged lines as the last section leaves one
  // section for `name`, holding exactly the given lines.
  ini.EraseSection("Sz_" + std::string(name));
  std::string bytes = ini.Render() + "[Sz_" + std::string(name) + "]\r\n";
  for (const std::string& line : damaged) bytes += line + "\r\n";
  ini.Parse(bytes);
  return ini;
}

TEST(ToolbarLayoutTest, DamagedValuesAreClampedOrFallBackToDefaults) {
  struct Case {
    const char* what;
    std::string_view name;
    std::vector<std::string> lines;
    std::function<void(const ToolbarPlace&)> check;
  };
  // Each case damages one section and checks only the fields it broke. The other eleven sections
  // stay well formed.
  const Case cases[] = {
      {"numbers out of range are clamped",
       "ToolBar_Ken",
       {"DockRow=-5", "DockPos=9999999", "FloatLeft=-99999", "FloatTop=0x7FFFFFFF", "FloatRightX=-3"},
       [](const ToolbarPlace& p) {
         // Every value outside its range moves to the nearest bound. Row -5 becomes 0, right edge
         // -3 becomes 0, 9999999 becomes kMaxDockPos, and the hexadecimal FloatTop lands on
         // kMaxFloatCoordinate.
         EXPECT_EQ(p.DockRow, 0);
         EXPECT_EQ(p.DockPos, kMaxDockPos);
         EXPECT_EQ(p.FloatLeft, kMinFloatCoordinate);
         EXPECT_EQ(p.FloatTop, kMaxFloatCoordinate);
         EXPECT_EQ(p.FloatRightX, 0);
       }},
      {"a huge row is clamped",
       "ToolBar_Ken",
       {"DockRow=2147483647"},
       [](const ToolbarPlace& p) { EXPECT_EQ(p.DockRow, kMaxDockRow); }},
      {"tool window sizes are clamped",
       "ToolWindow_Address",
       {"ClientWidth=-1", "ClientHeight=99999999"},
       [](const ToolbarPlace& p) {
         // A negative width goes to 0 and an oversized height goes to kMaxToolbarSize.
         EXPECT_EQ(p.ClientWidth, 0);
         EXPECT_EQ(p.ClientHeight, kMaxToolbarSize);
       }},
      {"words where numbers belong keep the defaults, the row after the others",
       "ToolBar_Ken",
       {"Visible=yes", "DockRow=two", "DockPos=", "FloatLeft=1e3", "FloatTop=12px"},
       [](const ToolbarPlace& p) {
         EXPECT_TRUE(p.Visible);
         // Text that is not a whole number keeps the default: Visible true, position 0 and 120 for
         // each float coordinate. The unreadable row gets 12, the next row after 0 to 11 used by
         // the well-formed sections.
         EXPECT_EQ(p.DockRow, 12);
         EXPECT_EQ(p.DockPos, 0);
         EXPECT_EQ(p.FloatLeft, 120);
         EXPECT_EQ(p.FloatTop, 120);
       }},
      {"an unknown dock returns to the last dock",
       "ToolBar_Ken",
       {"DockedTo=Dock_Middle", "LastDock=Dock_Left", "DockRow=1"},
       [](const ToolbarPlace& p) {
         // Dock_Middle names no dock, so the toolbar goes back to its readable LastDock.
         EXPECT_EQ(p.DockedTo, D::Dock_Left);
         EXPECT_EQ(p.LastDock, D::Dock_Left);
       }},
      {"an unknown dock without a last dock is the top",
       "ToolBar_Ken",
       {"DockedTo=Dock_Middle", "LastDock=left"},
       [](const ToolbarPlace& p) {
         // The next case accepts lowercase dock_bottom, so "left" fails for lacking the Dock_
         // form. With no usable dock, both fields fall to the top.
         EXPECT_EQ(p.DockedTo, D::Dock_Top);
         EXPECT_EQ(p.LastDock, D::Dock_Top);
       }},
      {"docked: the last dock is the dock",
       "ToolBar_Ken",
       {"DockedTo=dock_bottom", "LastDock=Dock_Right"},
       [](const ToolbarPlace& p) {
         // While a toolbar is docked, LastDock is set to DockedTo whatever the file says. Dock
         // names match regardless of case.
         EXPECT_EQ(p.DockedTo, D::Dock_Bottom);
         EXPECT_EQ(p.LastDock, D::Dock_Bottom);
       }},
      {"floating without a usable last dock returns to the top",
       "ToolBar_Ken",
       {"Visible=2", "DockedTo=Dock_None", "LastDock=Dock_None"},
       [](const ToolbarPlace& p) {
         // Any nonzero Visible reads as true. Dock_None keeps the toolbar floating, but its
         // LastDock must name a side, so it becomes the top.
         EXPECT_TRUE(p.Visible);
         EXPECT_TRUE(p.IsFloating());
         EXPECT_EQ(p.LastDock, D::Dock_Top);
       }},
      {"a section of another revision is ignored",
       "ToolBar_Ken",
       {"Rev=1999", "Visible=0", "DockedTo=Dock_Left", "DockRow=0"},
       [](const ToolbarPlace& p) {
         // A Rev other than 2000 drops the whole section. Every field then takes its default, and
         // the row is the next free one, 12.
         EXPECT_TRUE(p.Visible);
         EXPECT_EQ(p.DockedTo, D::Dock_Top);
         EXPECT_EQ(p.DockRow, 12);
       }},
      {"the wrong kind's size keys are not read",
       "ToolBar_Ken",
       {"ClientWidth=400", "DockRow=5"},
       [](const ToolbarPlace& p) { EXPECT_EQ(p.ClientWidth, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ToolbarPlace> places = ReadToolbarLayout(LayoutWithSection(c.name, c.lines), ViewMode::kStandard);
    // A damaged section never costs a toolbar: all twelve places come back.
    ASSERT_EQ(places.size(), kToolbarNames.size());
    c.check(PlaceOf(places, c.name));
  }
}

TEST(ToolbarLayoutTest, MissingSectionsGetRowsOfTheirOwnAfterTheStoredOnes) {
  IniFile ini;
  // The lowercase section name still counts as ToolBar_Ken, so section names match regardless of
  // case. The List section belongs to another mode.
  ini.Parse(
      "[Sz_ToolBar_Menu]\r\nDockRow=3\r\nDockPos=40\r\n"
      "[sz_toolbar_ken]\r\nVisible=0\r\nDockedTo=Dock_Left\r\nDockRow=6\r\n"
      "[Sz_ToolBar_Time]\r\nDockedTo=Dock_Left\r\nDockRow=oops\r\n"
      "[Sz_List_ToolBar_Link]\r\nDockRow=50\r\n");
  const std::vector<ToolbarPlace> places = ReadToolbarLayout(ini, ViewMode::kStandard);
  ASSERT_EQ(places.size(), 12u);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].Name, kToolbarNames[i]);
  }
  EXPECT_EQ(PlaceOf(places, "ToolBar_Menu").DockRow, 3);
  EXPECT_EQ(PlaceOf(places, "ToolBar_Menu").DockPos, 40);
  EXPECT_FALSE(PlaceOf(places, "ToolBar_Ken").Visible);
  // Another mode's section does not count; the missing toolbars follow row 3 in order.
  EXPECT_EQ(PlaceOf(places, "ToolBar_Browser").DockRow, 4);
  EXPECT_EQ(PlaceOf(places, "ToolBar_Link").DockRow, 5);
  // Koudoku is the last of the nine toolbars without a section. These take rows 4 to 12 in
  // kToolbarNames order.
  EXPECT_EQ(PlaceOf(places, "ToolBar_Koudoku").DockRow, 12);
  EXPECT_TRUE(PlaceOf(places, "ToolBar_Koudoku").Visible);
  // A toolbar on the left with a broken row goes after the left dock's rows.
  EXPECT_EQ(PlaceOf(places, "ToolBar_Time").DockedTo, D::Dock_Left);
  EXPECT_EQ(PlaceOf(places, "ToolBar_Time").DockRow, 7);

  // Rows are renumbered with the gaps closed. The left dock's rows 6 and 7 become its first and
  // second rows, holding Ken (index 5) and Time (index 10).
  const std::vector<DockRows> docks = ArrangeRows(places);
  ASSERT_EQ(docks.size(), 4u);
  EXPECT_EQ(docks[0].Rows.size(), 10u) << "each toolbar of the top dock on a row of its own";
  EXPECT_EQ(docks[2].Rows, (std::vector<std::vector<size_t>>{{5}, {10}}));

  // An empty file gives the twelve toolbars, visible, one under the other at the top.
  const std::vector<ToolbarPlace> fresh = ReadToolbarLayout(IniFile(), ViewMode::kList);
  for (size_t i = 0; i < fresh.size(); ++i) {
    EXPECT_TRUE(fresh[i].Visible);
    EXPECT_EQ(fresh[i].DockedTo, D::Dock_Top);
    EXPECT_EQ(fresh[i].DockRow, static_cast<int>(i));
  }
}

TEST(ToolbarLayoutTest, RowsCloseGapsAndKeepTiesInTheGivenOrder) {
  auto place = [](const char* name, D dock, int row, int pos) {
    ToolbarPlace p;
    p.Name = name;
    p.DockedTo = dock;
    // A floating toolbar is placed by its LastDock, so f joins the right dock below.
    p.LastDock = dock == D::Dock_None ? D::Dock_Right : dock;
    p.DockRow = row;
    p.DockPos = pos;
    return p;
  };
  const std::vector<ToolbarPlace> places = {
      place("a", D::Dock_Top, 40, 0),     // 0
      place("b", D::Dock_Top, 7, 300),    // 1
      place("c", D::Dock_Top, 7, 10),     // 2
      place("d", D::Dock_Top, 7, 300),    // 3: ties with b, comes after it
      place("e", D::Dock_Bottom, 2, 0),   // 4
      place("f", D::Dock_None, 1, 5),     // 5: floating, keeps its slot on the right
      place("g", D::Dock_Right, 1, 0),    // 6
      place("h", D::Dock_Top, 0, 500),    // 7
      place("i", D::Dock_Bottom, 0, 99),  // 8
  };
  // The top dock's rows 0, 7 and 40 become three rows in that order. Within row 7, c (10) sorts
  // before b and d (both 300), which keep their given order. The bottom dock's rows 0 and 2 hold i
  // and e. On the right dock's row 1, floating f at position 5 follows g at 0.
  const std::vector<DockRows> expected = {
      {D::Dock_Top, {{7}, {2, 1, 3}, {0}}},
      {D::Dock_Bottom, {{8}, {4}}},
      {D::Dock_Left, {}},
      {D::Dock_Right, {{6, 5}}},
  };
  EXPECT_EQ(ArrangeRows(places), expected);
  // An empty list still gives all four docks, each without rows.
  EXPECT_EQ(ArrangeRows({}).size(), 4u);
}

TEST(ToolbarLayoutTest, FloatingToolbarIsKeptOnTheDesktop) {
  // Read as left, top, width, height, the desktop spans x from -1920 to 1920 and y from 0 to 1080.
  const ScreenRect desktop{-1920, 0, 3840, 1080};
  struct Case {
    int left, top, width, height;
    ScreenRect desktop;
    ScreenRect expected;
  };
  // Extreme positions are pulled in until the whole rectangle fits. At the high bounds this gives
  // 1920 - 300 = 1620 and 1080 - 30 = 1050; at the low bounds it gives -1920 and 0.
  const Case cases[] = {
      {100, 200, 300, 30, desktop, {100, 200, 300, 30}},
      {-1920, 1050, 300, 30, desktop, {-1920, 1050, 300, 30}},
      {kMaxFloatCoordinate, kMaxFloatCoordinate, 300, 30, desktop, {1620, 1050, 300, 30}},
      {kMinFloatCoordinate, -40, 300, 30, desktop, {-1920, 0, 300, 30}},
      // Wider than the desktop: its left edge on the desktop's.
      {500, 10, 5000, 30, desktop, {-1920, 10, 5000, 30}},
      // No desktop known: as stored.
      {kMaxFloatCoordinate, -40, 300, 30, {}, {kMaxFloatCoordinate, -40, 300, 30}},
  };
  for (const Case& c : cases) {
    ToolbarPlace place;
    place.FloatLeft = c.left;
    place.FloatTop = c.top;
    EXPECT_EQ(FloatingRect(place, c.width, c.height, c.desktop), c.expected) << c.left << "," << c.top;
  }
}

}  // namespace
}  // namespace settings
