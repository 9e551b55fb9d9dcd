/*
 * Checks the painted list without painting: each test builds lists in memory and compares item
 * texts, rectangles, tips or font sizes with expected values. Most tests are tables of cases run
 * in a loop, so a new rule usually needs one more row. The areas expected from an update are the
 * same paint areas the clipping test works out, so a change to pen widening shows in both.
 */
#include "platform/ui/controls/DrawList.h"

#include <gtest/gtest.h>

#include <tuple>

namespace plat {
namespace {

DrawItem Item(int key, Rect rect, std::string text) {
  DrawItem item;
  item.key = key;
  item.rect = rect;
  item.text = std::move(text);
  return item;
}

// One changed item gives one dirty area when its old and new areas are equal and two, old first,
// when they differ; a new key gives only its new area.
TEST(DrawList, ApplyReplacesByKeyAndReportsOldAndNewAreas) {
  DrawList list;
  list.items = {Item(1, {0, 0, 10, 10}, "a"), Item(2, {10, 0, 20, 10}, "b")};
  struct Case {
    const char *name;
    std::vector<DrawItem> changed;
    std::vector<std::string> texts; // after, in list order
    std::vector<Rect> dirty;
  };
  const Case cases[] = {
      {"same place", {Item(2, {10, 0, 20, 10}, "B")}, {"a", "B"}, {{10, 0, 20, 10}}},
      {"moved", {Item(1, {0, 0, 15, 10}, "a")}, {"a", "b"}, {{0, 0, 10, 10}, {0, 0, 15, 10}}},
      {"new key appends", {Item(7, {30, 0, 40, 10}, "c")}, {"a", "b", "c"}, {{30, 0, 40, 10}}},
      {"nothing", {}, {"a", "b"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so the lookups after the loop still find the list as built.
    DrawList copy = list;
    std::vector<Rect> dirty;
    copy.Apply(c.changed, &dirty);
    std::vector<std::string> texts;
    for (const DrawItem &item : copy.items)
      texts.push_back(item.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(dirty, c.dirty);
  }
  ASSERT_NE(list.Find(2), nullptr);
  EXPECT_EQ(list.Find(2)->text, "b");
  EXPECT_EQ(list.Find(3), nullptr);
  // Keys out of order are found as well.
  DrawList shuffled;
  // The update names keys 0 and 1 in the opposite order to the list. The texts change but the
  // items keep their places, which matters because list order is paint order.
  shuffled.items = {Item(1, {}, "one"), Item(0, {}, "zero")};
  shuffled.Apply({Item(0, {}, "ZERO"), Item(1, {}, "ONE")});
  EXPECT_EQ(shuffled.items[0].text, "ONE");
  EXPECT_EQ(shuffled.items[1].text, "ZERO");
}

// The control rectangle keeps a line's direction, so left may exceed right; the paint area is put
// in order and widened by the pen. The width 5 line from x 60 back to 50 at y 195 gives 47 to 63
// and 192 to 198, 3 pixels on each side.
TEST(DrawList, PlotItemsAndLinesPaintInControlCoordinatesWithinTheirClip) {
  DrawList list;
  list.plot_origin = {50, 200};
  DrawItem clipped = PlotLine(3, 0, -10, 100, -10, Rgb(1, 2, 3), 3);
  // The clip moves with the plot origin too: its x range 0 to 40 becomes 50 to 90, which cuts the
  // line that runs to 150.
  clipped.clip = {0, -150, 40, 0};
  DrawItem box = Item(4, {5, 5, 15, 15}, "");
  box.clip = {10, 0, 100, 100};
  struct Case {
    const char *name;
    DrawItem item;
    Rect control;
    Rect area;
  };
  const Case cases[] = {
      // Ends in plot coordinates move by the origin; the area takes the pen.
      {"plot line", PlotLine(1, 0, 0, 10, -20, Rgb(0, 0, 255)), {50, 200, 60, 180}, {49, 179, 61, 201}},
      {"wide line backwards", PlotLine(2, 10, -5, 0, -5, 0, 5), {60, 195, 50, 195}, {47, 192, 63, 198}},
      {"clip cuts the line", clipped, {50, 190, 150, 190}, {50, 188, 90, 192}},
      {"box in control coordinates, clipped", box, {5, 5, 15, 15}, {10, 5, 15, 15}},
      // A polyline's rectangle is its points' bounds, whatever their order.
      {"polyline", PlotPolyline(5, {{0, 0}, {20, -30}, {10, -5}}, 0, 2), {50, 170, 70, 200}, {48, 168, 72, 202}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list.ControlRect(c.item), c.control);
    EXPECT_EQ(list.PaintArea(c.item), c.area);
  }
  // An update of a plot line repaints where it was and where it is.
  list.items = {PlotLine(1, 0, 0, 10, 0, 0)};
  std::vector<Rect> dirty;
  // At origin y 200 the line moves from y 200 to 170, and each area is one pixel larger on every
  // side, so a flat line still has an area to repaint.
  list.Apply({PlotLine(1, 0, -30, 10, -30, 0)}, &dirty);
  EXPECT_EQ(dirty, (std::vector<Rect>{{49, 199, 61, 201}, {49, 169, 61, 171}}));
}

TEST(DrawList, TipsByPointRightAndBottomEdgesExcluded) {
  DrawList list;
  list.tips = {{{0, 0, 10, 10}, "Bid"}, {{10, 0, 20, 10}, "Ask"}};
  const std::tuple<int, int, const char *> cases[] = {
      {0, 0, "Bid"}, {9, 9, "Bid"}, {10, 0, "Ask"}, {20, 5, nullptr}, {5, 10, nullptr}};
  for (auto [x, y, text] : cases) {
    const DrawTip *tip = list.TipAt(x, y);
    // A null expected text stands for no tip; both sides turn into "none" so that a null pointer
    // is never compared as a string.
    EXPECT_EQ(tip ? tip->text : "none", text ? text : "none") << x << "," << y;
  }
}

TEST(DrawList, PointFontsAsPixels) {
  // Ten points are 100 * 96 / 720 = 13.3, so 13 pixels, and eight points are 10.7, so 11. Zero and
  // negative sizes give 0.
  const std::pair<int, int> cases[] = {{100, 13}, {80, 11}, {90, 12}, {120, 16}, {0, 0}, {-10, 0}};
  for (auto [tenths, pixels] : cases)
    EXPECT_EQ(PointFontPixels(tenths), pixels) << tenths;
}

} // namespace
} // namespace plat
