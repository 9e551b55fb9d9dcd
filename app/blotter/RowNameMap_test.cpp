#include "app/blotter/RowNameMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

namespace {

struct Named {
  std::string name;
  const std::string &Name() const { return name; }
};

using NameMap = RowNameMap<Named, &Named::Name>;

TEST(RowNameMapTest, FindsInsertsAndErasesAsAMapOfNamesDoes) {
  std::vector<Named> rows = {{"Y1F-AB-1"}, {"Y1F-AB-1"}, {"Y1F-AB-12"}, {""}, {std::string("A\0B", 3)}, {"A"}};
  NameMap map;
  EXPECT_EQ(map.Find("Y1F-AB-1"), nullptr);
  EXPECT_FALSE(map.Erase(&rows[0]));
  EXPECT_TRUE(map.Insert(&rows[0]));
  // A name filed already keeps its row, as emplace does.
  EXPECT_FALSE(map.Insert(&rows[1]));
  EXPECT_FALSE(map.Insert(&rows[0]));
  EXPECT_EQ(map.Find("Y1F-AB-1"), &rows[0]);
  // Whole names only: neither a name's start nor a longer name.
  EXPECT_EQ(map.Find("Y1F-AB-"), nullptr);
  EXPECT_EQ(map.Find("Y1F-AB-12"), nullptr);
  EXPECT_TRUE(map.Insert(&rows[2]));
  EXPECT_EQ(map.Find("Y1F-AB-12"), &rows[2]);
  // Names are bytes: an embedded zero counts, and so does the empty name.
  EXPECT_TRUE(map.Insert(&rows[4]));
  EXPECT_TRUE(map.Insert(&rows[5]));
  EXPECT_EQ(map.Find(std::string("A\0B", 3)), &rows[4]);
  EXPECT_EQ(map.Find("A"), &rows[5]);
  EXPECT_EQ(map.Find(""), nullptr);
  EXPECT_TRUE(map.Insert(&rows[3]));
  EXPECT_EQ(map.Find(""), &rows[3]);
  EXPECT_FALSE(map.Insert(nullptr));
  EXPECT_EQ(map.Size(), 5u);
  // Only the row filed under the name goes.
  EXPECT_FALSE(map.Erase(&rows[1]));
  EXPECT_EQ(map.Find("Y1F-AB-1"), &rows[0]);
  EXPECT_TRUE(map.Erase(&rows[0]));
  EXPECT_FALSE(map.Erase(&rows[0]));
  EXPECT_EQ(map.Find("Y1F-AB-1"), nullptr);
  EXPECT_TRUE(map.Insert(&rows[1]));
  EXPECT_EQ(map.Find("Y1F-AB-1"), &rows[1]);
  EXPECT_EQ(map.Size(), 5u);
}

// Names of every length up to past an order key's, and names alike but for
// one byte at any place (the last bytes of a name are hashed apart from its
// whole words), are each found as themselves.
TEST(RowNameMapTest, NamesOfEveryLengthAndNamesOneByteApartAreTold) {
  std::vector<Named> rows;
  for (size_t length = 0; length <= 40; ++length)
    rows.push_back({std::string(length, 'Y')});
  const std::string base = "Y1F-ABCDEFG-2147483647";
  for (size_t at = 0; at < base.size(); ++at) {
    for (char c : {'\0', 'Z', '\xFF'}) {
      std::string name = base;
      name[at] = c;
      rows.push_back({name});
    }
  }
  NameMap map;
  for (Named &row : rows)
    EXPECT_TRUE(map.Insert(&row)) << row.name;
  EXPECT_EQ(map.Size(), rows.size());
  for (Named &row : rows)
    EXPECT_EQ(map.Find(row.name), &row) << row.name;
  EXPECT_EQ(map.Find(base), nullptr);
}

// Inserts and erases over names that collide often, through the table's
// growth and runs of slots that wrap round its end, checked step by step
// against std::unordered_map of the names.
TEST(RowNameMapTest, StaysTheSameAsAnUnorderedMapThroughGrowthAndErasure) {
  std::vector<Named> rows(3000);
  std::mt19937 random(11);
  for (Named &row : rows)
    row.name = "K" + std::to_string(random() % 1200);
  NameMap map;
  std::unordered_map<std::string, Named *> expected;
  auto row = [&] { return &rows[random() % rows.size()]; };
  auto same = [&](const char *step) {
    ASSERT_EQ(map.Size(), expected.size()) << step;
    for (int i = 0; i < 1300; ++i) {
      const std::string name = "K" + std::to_string(i);
      const auto found = expected.find(name);
      ASSERT_EQ(map.Find(name), found == expected.end() ? nullptr : found->second) << step << " " << name;
    }
  };
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 1500; ++i) {
      Named *r = row();
      ASSERT_EQ(map.Insert(r), expected.emplace(r->name, r).second);
    }
    same("inserted");
    for (int i = 0; i < 700; ++i) {
      Named *r = row();
      const auto found = expected.find(r->name);
      const bool filed = found != expected.end() && found->second == r;
      if (filed)
        expected.erase(found);
      ASSERT_EQ(map.Erase(r), filed);
    }
    same("erased");
  }
  for (auto &[name, r] : expected)
    EXPECT_TRUE(map.Erase(r)) << name;
  EXPECT_TRUE(map.Empty());
  EXPECT_EQ(map.Find("K1"), nullptr);
}

} // namespace

} // namespace qel
