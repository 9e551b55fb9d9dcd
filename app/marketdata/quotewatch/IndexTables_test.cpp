/*
 * Checks the index lookups, menus and combos against the real index tables rather than made-up
 * rows. The fixed counts, 14 NASDAQ and 195 CBOE rows, and the positions tested therefore have to
 * be changed together with the tables. A recording menu and a fake dialog surface take what the
 * fill functions write, and the results are fed back into the symbol lookups.
 */
#include "app/marketdata/quotewatch/IndexTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/IndexNames.h"
#include "app/marketdata/securities/Security.h"
#include "platform/ui/testing/FakeSurface.h"

namespace qel {
namespace {

TEST(IndexTablesTest, SymbolFromText) {
  const struct {
    const char *text;
    const char *symbol;
  } cases[] = {
      {"Dow Jones Industrial Average Index (DJS)", "DOWJONES"},
      {"Dow Jones Transportation Index (DJT)", "DOWDTX"},
      {"Dow Jones Transportation Index (DTX)", "DTX"},
      {"NASDAQ-100 Index (NDX)", "NDX"},
      {"KBW Bank Index (BKX)", "BKX"},                             // ISE code of three
      {"CBOE VXEEM Ask (VXEEM)", "VBEEM"},                         // five: the description decides
      {"Mini SPX Index (AM Settlement) (XSPAM)", "XSPAM"},         // first "()" holds no symbol
      {"ISE Junior Silver (Small Cap Miners/Explorers (ZIR)", ""}, // ISE is not searched by text
      {"Wilshire 5000 Total Market Index (W5000)", "W5000"},       // NASDAQ by its description
      {"Something (IBM)", ""},                                     // a code no table holds
      {"Close before open )ABC(", ""},
      {"(ndx)", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(GetIndexSymbolFromText(c.text), c.symbol) << c.text;
}

TEST(IndexTablesTest, IndexTestsFollowTheTables) {
  EXPECT_TRUE(IsIndexSymbol("NDX"));
  EXPECT_TRUE(IsIndexSymbol("VIX"));
  EXPECT_TRUE(IsIndexSymbol("SPX"));
  EXPECT_FALSE(IsNasdaqIndexSymbol("VIX"));
  EXPECT_TRUE(IsOtherIndexSymbol("BKX"));
  EXPECT_FALSE(IsOtherIndexSymbol("NDX"));
  // The tests compare case exactly, so lower-case forms of known symbols belong to no table.
  for (const char *lower : {"ndx", "vix", "spx"}) {
    EXPECT_FALSE(IsIndexSymbol(lower));
    EXPECT_FALSE(IsNasdaqIndexSymbol(lower));
    EXPECT_FALSE(IsOtherIndexSymbol(lower));
  }
}

// Keeps the inserted items in call order, so that a test can compare position, id and text.
class RecordingMenu : public IndexMenu {
public:
  struct Item {
    int position;
    int id;
    std::string text;
  };
  void InsertItem(int position, int commandId, const std::string &text) override {
    items.push_back({position, commandId, text});
  }
  std::vector<Item> items;
};

TEST(IndexTablesTest, MenusNumberTheirItemsAndDrawTheAmpersand) {
  RecordingMenu other;
  FillOtherIndexMenu(&other);
  ASSERT_EQ(other.items.size(), 195u);
  EXPECT_EQ(other.items.front().id, 20753);
  // The last of 195 items has position 194, and 20753 + 194 is 20947.
  EXPECT_EQ(other.items.back().id, 20947);
  for (size_t n = 0; n < other.items.size(); ++n)
    ASSERT_EQ(other.items[n].position, static_cast<int>(n));
  // Without this flag the text check would pass unnoticed if no item had the id.
  bool sawSpx = false;
  for (const auto &item : other.items)
    if (item.id == 20753 + 90) {
      EXPECT_EQ(item.text, "S&&P 500 Index (SPX)");
      sawSpx = true;
    }
  EXPECT_TRUE(sawSpx);
  EXPECT_EQ(IndexSymbolOfMenuCommand(20753 + 90), "SPX");

  RecordingMenu nasdaq;
  FillNasdaqIndexMenu(&nasdaq);
  ASSERT_EQ(nasdaq.items.size(), 14u);
  EXPECT_EQ(nasdaq.items.front().id, 20653);
  EXPECT_EQ(nasdaq.items.front().text, "NASDAQ Bank Index (BANK)");
  // Position 13 is the last of the 14 NASDAQ items.
  EXPECT_EQ(IndexSymbolOfMenuCommand(20653 + 13), "W5000");

  // 20667 lies inside the NASDAQ id range but has no row. 20948 is the same case for the other
  // menu, and 20652 lies below both ranges.
  EXPECT_EQ(IndexSymbolOfMenuCommand(20653 + 14), std::nullopt); // past the NASDAQ rows
  EXPECT_EQ(IndexSymbolOfMenuCommand(20948), std::nullopt);
  EXPECT_EQ(IndexSymbolOfMenuCommand(20652), std::nullopt);
  FillOtherIndexMenu(nullptr);

  // Doubling makes 260 characters out of 130, which are then cut to 120.
  EXPECT_EQ(IndexMenuItemText(std::string(130, '&')).size(), 120u);
}

TEST(IndexTablesTest, CombosListTheDescriptionsInTableOrder) {
  // The fake surface is built from a template, so both drop lists must be in it before they are
  // filled.
  plat::DialogTemplate tmpl;
  for (int id : {2028, 2087}) {
    plat::ControlTemplate combo;
    combo.id = id;
    combo.kind = plat::ControlKind::kDropList;
    tmpl.controls.push_back(combo);
  }
  plat::FakeSurface surface(tmpl);
  FillNasdaqIndexCombo(&surface, 2028);
  FillOtherIndexCombo(&surface, 2087);
  // A missing surface is accepted and adds nothing; the count of 195 below would show otherwise.
  FillOtherIndexCombo(nullptr, 2087);
  ASSERT_EQ(surface.GetCount(2028), 14);
  ASSERT_EQ(surface.GetCount(2087), 195);
  EXPECT_EQ(surface.GetItemText(2028, 8), "NASDAQ-100 Index (NDX)");
  EXPECT_EQ(surface.GetItemText(2087, 0), std::string(CboeIndexNames.front().description));
  // Each text offered in the list must lead back to some symbol, be it by its code or by its whole
  // description.
  for (int i = 0; i < 195; ++i)
    EXPECT_EQ(GetIndexSymbolFromText(surface.GetItemText(2087, i)).empty(), false) << i;
}

} // namespace
} // namespace qel
