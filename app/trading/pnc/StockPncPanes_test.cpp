// How a stock point-and-click window shares its width out, and the entries of
// its quick panels.
#include "app/trading/pnc/StockPncPanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

TEST(StockPncPanesTest, WidthsFollowThePaneAndItsColumns) {
  // Default-constructed columns are all on, with a weight of 0.995.
  const StockPncTnsColumns all;
  const StockPncTnsColumns timeOnly{.last = false, .centre = false, .size = false, .time = true};
  const StockPncTnsColumns none{.last = false, .centre = false, .size = false, .time = false};
  struct Case {
    int cx;
    bool tns;
    StockPncTnsColumns columns;
    int list, pane;
  };
  // With the pane on, each row with a positive cx adds up exactly, as in 2 * 1403 + 1194 = 4000.
  // With it off, 1001 gives two lists of 500 and the odd pixel goes to neither.
  const std::vector<Case> cases = {
      {1000, false, all, 500, 0},
      {1001, false, all, 500, 0},
      // All four columns on: 35.075% each.
      {1000, true, all, 350, 300},
      {4000, true, all, 1403, 1194},
      // Only "Time" (w = 0.4): 44%.
      {1000, true, timeOnly, 440, 120},
      // No column on: the pane still takes what the lists leave.
      {1000, true, none, 500, 0},
      {0, true, all, 0, 0},
  };
  for (const Case &c : cases) {
    const StockPncPaneWidths w = StockPncWidths(c.cx, c.tns, c.columns);
    EXPECT_EQ(w.list, c.list) << c.cx << " " << c.tns;
    EXPECT_EQ(w.tns, c.pane) << c.cx << " " << c.tns;
  }
}

TEST(StockPncPanesTest, ColumnWidths) {
  // The inner width is 200 - 16 - 4 = 180; 35% of it is 63, and 180 - 126 leaves 54 for the size.
  EXPECT_EQ(StockPncBookColumnWidths(200, 16), (std::array<int, 3>{63, 63, 54}));
  // The ladder spans both lists but has one scroll bar: 400 - 16 - 4 = 380, of which 35% is 133
  // and 30% is 114.
  EXPECT_EQ(StockPncLadderColumnWidths(200, 16), (std::array<int, 3>{133, 114, 133}));
  const StockPncTnsColumns all;
  // The last-price column is 300 * 0.275 / 0.995 = 82.9, cut to 82. The four cut widths add up to
  // 298, so two pixels of the pane belong to no column.
  EXPECT_EQ(StockPncTnsColumnWidths(300, all), (std::array<int, 4>{82, 27, 69, 120}));
  // Only "Time": the whole pane; the others 0.
  EXPECT_EQ(StockPncTnsColumnWidths(120, {.last = false, .centre = false, .size = false, .time = true}),
            (std::array<int, 4>{0, 0, 0, 120}));
  EXPECT_EQ(StockPncTnsColumnWidths(120, {.last = false, .centre = false, .size = false, .time = false}),
            (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(StockPncPanesTest, PositionPanelBesideTheQuickPanels) {
  struct Case {
    const char *mask;
    bool custom, quick, beside;
  };
  // The "0111" row fails with both panels shown because the mask has to begin with "11"; the
  // "1110" pair shows that a single panel decides the result.
  const std::vector<Case> cases = {
      {"1111", false, false, true}, {"1100", true, true, true},    {"1100", true, false, false},
      {"1110", true, false, true},  {"1110", false, false, false}, {"0011", false, false, false},
      {"0111", true, true, false},  {"", true, true, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StockPncCanPlacePositionBeside(c.mask, c.custom, c.quick), c.beside) << c.mask << c.custom << c.quick;
}

TEST(StockPncPanesTest, HotKeyDockBesideTheWindow) {
  const StockPncRect window{100, 50, 700, 550};
  const StockPncRect dock{0, 0, 80, 300};
  struct Case {
    int side;
    StockPncRect placed;
  };
  // The dock is 80 wide and 300 high, and both placed rows keep that size at the window's top of
  // 50. On the left its right edge is 100 + 15 = 115, so its left edge is 35.
  const std::vector<Case> cases = {
      {kStockPncDockRight, {685, 50, 765, 350}}, // 15 pixels over the right edge
      {kStockPncDockLeft, {35, 50, 115, 350}},   // 15 pixels over the left edge
      {0, dock},                                 // no side: it stays
      {8, dock},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StockPncHotKeyDockPlace(window, dock, c.side), c.placed) << c.side;
}

TEST(StockPncPanesTest, QuickPanelEntries) {
  using Entries = std::vector<std::string>;
  EXPECT_EQ(StockPncQuickEntries("500|1000|2500|", 3), (Entries{"500", "1000", "2500"}));
  EXPECT_EQ(StockPncQuickEntries("500|", 3), (Entries{"500"}));
  // The sixth entry is dropped because the limit of five ends the loop.
  EXPECT_EQ(StockPncQuickEntries("A|B|C|D|E|F|", 5), (Entries{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(StockPncQuickEntries("ARCA|BATS   ", 5), (Entries{"ARCA", "BATS"}));
  EXPECT_EQ(StockPncQuickEntries("", 5), Entries{});
  EXPECT_EQ(StockPncQuickEntries("   ", 5), Entries{});
  // The 40 characters are cut to 31, and "Y" still follows as the second entry, so the nine left
  // over are skipped.
  EXPECT_EQ(StockPncQuickEntries(std::string(40, 'X') + "|Y", 5), (Entries{std::string(31, 'X'), "Y"}));
}

// The steps share one settings store and build on each other, so their order matters: the checks
// for missing keys have to come before the writes to those keys.
TEST(StockPncPanesTest, SettingsOfTheViewsAndTheLastSize) {
  testkit::TempDir dir{true};
  // Missing keys take the defaults; the column keys are written back.
  EXPECT_EQ(ReadStockPncCustomQuantities(), (std::vector<std::string>{"500", "1000", "2500"}));
  EXPECT_EQ(ReadStockPncQuickDestinations(), (std::vector<std::string>{"ARCA", "BATS", "INET", "RUZA"}));
  EXPECT_TRUE(ReadStockPncTnsColumns().time);
  // The fallback "?" tells a stored "1" from a missing key, which proves that the read above wrote
  // the default.
  EXPECT_EQ(dov::GetIniString("PointNClick", "TNSShowLastTime", "?"), "1");
  dov::WriteIniString("PointNClick", "TNSShowLastSize", "0");
  EXPECT_FALSE(ReadStockPncTnsColumns().size);
  // An empty list hides the panel's entries.
  dov::WriteIniString("PointNClick", "CustomQuantity", "");
  EXPECT_TRUE(ReadStockPncCustomQuantities().empty());

  EXPECT_FALSE(ReadStockPncLatestSize().Known());
  // A height of 0 refuses the whole pair, so the valid width of 640 must not be stored either.
  WriteStockPncLatestSize(640, 0);
  EXPECT_EQ(dov::GetIniString("PointNClick", "LatestWindowWidth", "?"), "?");
  WriteStockPncLatestSize(640, 480);
  EXPECT_EQ(ReadStockPncLatestSize().width, 640);
  EXPECT_EQ(ReadStockPncLatestSize().height, 480);
  // A size out of range is refused and reads as none; nothing is clamped.
  dov::WriteIniString("PointNClick", "LatestWindowWidth", "99999999999");
  // The height is still 480; one bad side is enough to make the size unknown.
  EXPECT_FALSE(ReadStockPncLatestSize().Known());
  // Reading a refused value leaves the stored text as it was.
  EXPECT_EQ(dov::GetIniString("PointNClick", "LatestWindowWidth", "?"), "99999999999");

  WriteStockPncLadderView(true);
  EXPECT_TRUE(ReadStockPncLadderView());
  // Switching on first is what makes this write happen, since an unchanged value is skipped; the
  // "0" below therefore comes from a real change.
  WriteStockPncLadderView(false);
  EXPECT_EQ(dov::GetIniString("PointNClick", "LadderViewTemp", "?"), "0");
  WriteStockPncShowPositionPanel(true);
  EXPECT_EQ(dov::GetIniString("PointNClick", "ShowPositionPanel", "?"), "1");
}

} // namespace
} // namespace qel
