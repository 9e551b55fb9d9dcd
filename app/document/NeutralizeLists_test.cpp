#include "app/document/NeutralizeLists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class NeutralizeListsTest : public ::testing::Test {
protected:
  NeutralizeListsTest() {
    m_station.settings[{"Basket", "FilesDirectory"}] = m_dir.path();
    m_lizts = std::make_unique<LiztCollection>(m_station);
  }
  DocumentNeutralizeLists Make(std::function<bool(const ListKey &, bool)> show = {}) {
    return DocumentNeutralizeLists({.lizts = [this] { return m_lizts.get(); },
                                    .makeCurrent = [this](const ListKey &key) { m_current = key; },
                                    .show = std::move(show)});
  }
  static NeutralizeList List() {
    return {
        .branch = "NY",
        .stationId = "STA1",
        .originatedHere = true,
        .description = "Neutralize SPY for customer ACCT1",
        .customer = "ACCT1",
        .basketReference = "SPY",
        .items = {{.symbol = "IBM", .quantity = 250, .side = "S"}, {.symbol = "MSFT", .quantity = 100, .side = "B"}}};
  }

  testkit::TempDir m_dir{true};
  FakeListStation m_station;
  std::unique_ptr<LiztCollection> m_lizts;
  std::optional<ListKey> m_current;
};

// The list is made with the next id of the series, written to the list
// folder, then filed under its key as the current list and handed to the
// window that sends it.
TEST_F(NeutralizeListsTest, ASavedListJoinsTheListsAsTheCurrentOne) {
  std::vector<ListKey> sent;
  std::vector<ListKey> shown;
  DocumentNeutralizeLists lists = Make([&sent, &shown](const ListKey &key, bool sendAll) {
    (sendAll ? sent : shown).push_back(key);
    return true;
  });
  ASSERT_TRUE(lists.SaveList(List()));
  EXPECT_TRUE(m_lizts->Lists().empty()); // filed only once the trader goes on
  lists.AddAndShow(List());
  ASSERT_EQ(m_lizts->Lists().size(), 1u);
  const Lizt &filed = *m_lizts->Lists().begin()->second;
  EXPECT_EQ(filed.m_ListID, "NA");
  EXPECT_EQ(filed.m_Description, "Neutralize SPY for customer ACCT1");
  EXPECT_EQ(filed.m_Customer, "ACCT1");
  EXPECT_TRUE(filed.m_IOriginatedThisList);
  ASSERT_NE(filed.FindItem("IBM"), nullptr);
  EXPECT_EQ(filed.FindItem("IBM")->m_side, 'S');
  ASSERT_NE(filed.FindItem("MSFT"), nullptr);
  EXPECT_EQ(filed.FindItem("MSFT")->m_side, 'B');
  EXPECT_TRUE(std::filesystem::exists(filed.m_path)) << filed.m_path;
  const ListKey key{.branch = "NY", .station = "STA1", .listId = "NA"};
  EXPECT_EQ(m_current, key);
  EXPECT_EQ(sent, std::vector<ListKey>{key});

  // A list to be sent by the trader is filed, current and shown, not sent.
  NeutralizeList unsent = List();
  unsent.sendAll = false;
  ASSERT_TRUE(lists.SaveList(unsent));
  lists.AddAndShow(unsent);
  ASSERT_EQ(m_lizts->Lists().size(), 2u);
  const ListKey second{.branch = "NY", .station = "STA1", .listId = "NB"};
  EXPECT_EQ(m_current, second);
  EXPECT_EQ(sent, std::vector<ListKey>{key});
  EXPECT_EQ(shown, std::vector<ListKey>{second});
}

// Without the lists nothing is saved (the box says the file could not be
// saved); a list not saved here, or other values than the saved ones, is
// never filed; without a List Analysis window the list is still filed and
// current.
TEST_F(NeutralizeListsTest, OnlyTheListSavedHereIsFiled) {
  DocumentNeutralizeLists lists = Make();
  std::unique_ptr<LiztCollection> held = std::move(m_lizts);
  EXPECT_FALSE(lists.SaveList(List()));
  m_lizts = std::move(held);

  lists.AddAndShow(List());
  EXPECT_TRUE(m_lizts->Lists().empty());
  ASSERT_TRUE(lists.SaveList(List()));
  NeutralizeList other = List();
  other.customer = "ACCT2";
  lists.AddAndShow(other);
  EXPECT_TRUE(m_lizts->Lists().empty());
  EXPECT_FALSE(m_current.has_value());

  ASSERT_TRUE(lists.SaveList(List()));
  lists.AddAndShow(List());
  EXPECT_EQ(m_lizts->Lists().size(), 1u);
  EXPECT_TRUE(m_current.has_value());
}

} // namespace
} // namespace qel
