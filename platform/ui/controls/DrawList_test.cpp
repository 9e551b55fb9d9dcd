#include "platform/ui/controls/DrawList.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

DrawItem Item(int key, Rect rect, std::string text) {
  DrawItem item;
  item.key = key;
  item.rect = rect;
  item.text = std::move(text);
  return item;
}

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
}

TEST(DrawList, PointFontsAsPixels) {
  const std::pair<int, int> cases[] = {{100, 13}, {80, 11}, {90, 12}, {120, 16}, {0, 0}, {-10, 0}};
  for (auto [tenths, pixels] : cases)
    EXPECT_EQ(PointFontPixels(tenths), pixels) << tenths;
}

} // namespace
} // namespace plat
