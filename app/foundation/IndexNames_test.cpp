#include "app/foundation/IndexNames.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

TEST(IndexNamesTest, Membership) {
  EXPECT_TRUE(IsInIndexTable(CboeIndexNames, "DOWJONES"));
  EXPECT_TRUE(IsInIndexTable(CboeIndexNames, "DOWDTX"));
  EXPECT_TRUE(IsInIndexTable(NasdaqIndexNames, "NDX"));
  EXPECT_FALSE(IsInIndexTable(NasdaqIndexNames, "VIX"));
  EXPECT_TRUE(IsInIndexTable(IseIndexNames, "VOLI"));
  EXPECT_FALSE(IsInIndexTable(CboeIndexNames, "vix"));
  EXPECT_FALSE(IsInIndexTable(CboeIndexNames, ""));
  EXPECT_FALSE(IsInIndexTable(CboeIndexNames, "VIXX"));
  for (const char *symbol : {"ARMOR", "SPX", "SPXPM", "VXD", "VXIBM", "VXVOL", "ZOC"})
    EXPECT_TRUE(IsInIndexTable(CboeIndexNames, symbol)) << symbol;
  EXPECT_TRUE(AmexNysePhlxIndexNames.empty());
  EXPECT_FALSE(IsInIndexTable(AmexNysePhlxIndexNames, "SPX"));
}

TEST(IndexNamesTest, Descriptions) {
  EXPECT_EQ(GetIndexDescription("VIX"), "CBOE Volatility Index (VIX)");
  EXPECT_EQ(GetIndexDescription("DOWDTX"), "Dow Jones Transportation Index (DJT)");
  EXPECT_EQ(GetIndexDescription("NDX"), "NASDAQ-100 Index (NDX)");
  EXPECT_EQ(GetIndexDescription("ZIR"), "ISE Junior Silver (Small Cap Miners/Explorers (ZIR)");
  EXPECT_EQ(GetIndexDescription("CVOLN"), "Citi Volatility Index Intraday Indicative Value (COVLN)");
  EXPECT_EQ(GetIndexDescription("SPX"), "S&P 500 Index (SPX)");
  EXPECT_EQ(GetIndexDescription("DTX"), "Dow Jones Transportation Index (DTX)");
  EXPECT_EQ(GetIndexDescription("XSPAM"), "Mini SPX Index (AM Settlement) (XSPAM)");
  EXPECT_EQ(GetIndexDescription("vix"), "");
  EXPECT_EQ(GetIndexDescription("IBM"), "");
}

TEST(IndexNamesTest, WalksInSymbolOrderAndEveryDescriptionEndsWithASymbol) {
  EXPECT_EQ(NasdaqIndexNames.front().symbol, "BANK");
  EXPECT_EQ(NasdaqIndexNames.back().symbol, "W5000");
  EXPECT_EQ(CboeIndexNames.front().symbol, "ARMOR");
  EXPECT_EQ(CboeIndexNames.back().symbol, "ZOC");
  auto check = [](const auto &rows) {
    for (const IndexName &row : rows) {
      EXPECT_EQ(row.description.back(), ')') << row.symbol;
      EXPECT_NE(row.description.find(" ("), std::string_view::npos) << row.symbol;
    }
  };
  check(CboeIndexNames);
  check(NasdaqIndexNames);
  check(IseIndexNames);
}

} // namespace

} // namespace qel
