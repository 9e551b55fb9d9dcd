#include "app/blotter/PointerMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace qel {

namespace {

struct Thing {
  int value = 0;
};

TEST(PointerMapTest, FindsInsertsAndErasesAsAMapDoes) {
  std::vector<Thing> keys(4);
  Thing value;
  PointerMap<Thing *, Thing *> map;
  EXPECT_EQ(map.Find(&keys[0]), nullptr);
  EXPECT_FALSE(map.Erase(&keys[0]));
  EXPECT_TRUE(map.Insert(&keys[0], &value));
  // A key filed already keeps its value, as emplace does.
  EXPECT_FALSE(map.Insert(&keys[0], &keys[1]));
  EXPECT_EQ(map.Find(&keys[0]), &value);
  // Null keys and values are never filed.
  EXPECT_FALSE(map.Insert(nullptr, &value));
  EXPECT_FALSE(map.Insert(&keys[1], nullptr));
  EXPECT_EQ(map.Find(nullptr), nullptr);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_TRUE(map.Erase(&keys[0]));
  EXPECT_FALSE(map.Erase(&keys[0]));
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find(&keys[0]), nullptr);
}

// Inserts, erases one by one and in sweeps, over a table small enough and
// full enough that runs of slots wrap round its end, checked step by step
// against std::unordered_map.
TEST(PointerMapTest, StaysTheSameAsAnUnorderedMapThroughGrowthAndErasure) {
  std::vector<Thing> things(3000);
  PointerMap<Thing *, Thing *> map;
  std::unordered_map<Thing *, Thing *> expected;
  std::mt19937 random(7);
  auto thing = [&] { return &things[random() % things.size()]; };
  auto same = [&](const char *step) {
    ASSERT_EQ(map.Size(), expected.size()) << step;
    for (Thing &key : things) {
      const auto found = expected.find(&key);
      ASSERT_EQ(map.Find(&key), found == expected.end() ? nullptr : found->second) << step;
    }
  };
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 1500; ++i) {
      Thing *key = thing();
      Thing *value = thing();
      ASSERT_EQ(map.Insert(key, value), expected.emplace(key, value).second);
    }
    same("inserted");
    for (int i = 0; i < 300; ++i) {
      Thing *key = thing();
      ASSERT_EQ(map.Erase(key), expected.erase(key) == 1);
    }
    same("erased");
    // A sweep that takes every entry whose value is in one part of the array,
    // so most runs of slots lose some entries and keep others.
    const auto doomed = [&](Thing *value) { return (value - things.data()) % 3 == round % 3; };
    map.EraseIf([&](Thing *, Thing *value) { return doomed(value); });
    std::erase_if(expected, [&](const auto &entry) { return doomed(entry.second); });
    same("swept");
  }
  map.EraseIf([](Thing *, Thing *) { return true; });
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find(&things[0]), nullptr);
}

} // namespace

} // namespace qel
