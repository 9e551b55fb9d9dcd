/*
 * Checks the tables by known symbols and descriptions, then compares the packed-key lookup with a
 * plain search of each table. The comparison uses every listed symbol and a set of near misses
 * made from it, so a packing mistake shows up as a disagreement between the two. SearchedInTable
 * is the yardstick and shares no code with the lookup it judges, only the exported tables.
 */
#include "app/foundation/IndexNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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
  // Taken from the start, the middle and the end of the table, including pairs where one symbol is
  // a prefix of the other.
  for (const char *symbol : {"ARMOR", "SPX", "SPXPM", "VXD", "VXIBM", "VXVOL", "ZOC"})
    EXPECT_TRUE(IsInIndexTable(CboeIndexNames, symbol)) << symbol;
  EXPECT_TRUE(AmexNysePhlxIndexNames.empty());
  EXPECT_FALSE(IsInIndexTable(AmexNysePhlxIndexNames, "SPX"));
}

TEST(IndexNamesTest, Descriptions) {
  EXPECT_EQ(GetIndexDescription("VIX"), "CBOE Volatility Index (VIX)");
  // This symbol and CVOLN below have descriptions that end with a different symbol; the text is
  // expected exactly as it stands in the table.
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
  // A generic lambda, since the three arrays have different sizes and are therefore different
  // types.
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

// The tables searched one by one, as the index tests searched them before
// the packed keys.
bool SearchedInTable(std::span<const IndexName> table, std::string_view symbol) {
  // The search key needs no description, as the comparison reads only the symbol.
  return std::binary_search(table.begin(), table.end(), IndexName{symbol, {}},
                            [](const IndexName &a, const IndexName &b) { return a.symbol < b.symbol; });
}

TEST(IndexNamesTest, PackedKeysAnswerAsEachTableSearched) {
  // Cases that no table row would produce: empty, exactly 15 bytes, 16 bytes, zero bytes inside
  // the text, bytes above 127 and stray spaces. The strings with zero bytes are given a length, or
  // they would end at the first zero.
  std::vector<std::string> symbols = {"",
                                      "A",
                                      "Z",
                                      "vix",
                                      "Vix",
                                      "VIXX",
                                      "VI",
                                      "IBM",
                                      "AAPL",
                                      std::string(15, 'Z'),
                                      std::string(16, 'A'),
                                      std::string("VIX\0", 4),
                                      std::string("\0VIX", 4),
                                      std::string(1, '\0'),
                                      "\xff\xff\xff",
                                      "DOWJONES ",
                                      " DOWJONES"};
  // Adds a symbol and seven neighbours, each differing in one way that packing or searching could
  // get wrong.
  auto addAround = [&](std::string_view symbol) {
    const std::string s(symbol);
    symbols.push_back(s);
    // The shortest symbol in the tables has three bytes, so this never yields an empty string.
    symbols.push_back(s.substr(0, s.size() - 1));
    symbols.push_back(s + "A");
    // Packs to the same symbol bytes as the original; only the stored length tells them apart.
    symbols.push_back(s + std::string(1, '\0'));
    std::string lower = s;
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    symbols.push_back(lower);
    std::string last = s;
    // Steps the last byte up by one, so "VIX" becomes "VIY".
    ++last.back();
    symbols.push_back(last);
    // Two steps down from there give the byte below the original one: "VIW".
    --last.back(), --last.back();
    symbols.push_back(last);
    // Fills up to 16 bytes, one past what can be packed: "VIX" gets 13 X's.
    symbols.push_back(s + std::string(16 - std::min<size_t>(s.size(), 15), 'X'));
  };
  for (const IndexName &row : NasdaqIndexNames)
    addAround(row.symbol);
  for (const IndexName &row : IseIndexNames)
    addAround(row.symbol);
  for (const IndexName &row : CboeIndexNames)
    addAround(row.symbol);
  // Some neighbours are listed symbols themselves, so the expected answer is always taken from the
  // search and never assumed to be false.
  for (const std::string &symbol : symbols) {
    const bool nasdaq = SearchedInTable(NasdaqIndexNames, symbol);
    const bool ise = SearchedInTable(IseIndexNames, symbol);
    const bool cboe = SearchedInTable(CboeIndexNames, symbol);
    const unsigned bits = IndexTablesHolding(symbol);
    EXPECT_EQ((bits & kNasdaqIndexTable) != 0, nasdaq) << symbol;
    EXPECT_EQ((bits & kIseIndexTable) != 0, ise) << symbol;
    EXPECT_EQ((bits & kCboeIndexTable) != 0, cboe) << symbol;
    // No bit outside the three tables may be set, not even for a symbol that is found.
    EXPECT_EQ(bits & ~unsigned{kNasdaqIndexTable | kIseIndexTable | kCboeIndexTable}, 0u) << symbol;
    EXPECT_EQ(IsInIndexTable(NasdaqIndexNames, symbol), nasdaq) << symbol;
    EXPECT_EQ(IsInIndexTable(IseIndexNames, symbol), ise) << symbol;
    EXPECT_EQ(IsInIndexTable(CboeIndexNames, symbol), cboe) << symbol;
    EXPECT_FALSE(IsInIndexTable(AmexNysePhlxIndexNames, symbol)) << symbol;
  }
  // A part of a table is searched as the part it is, not as its whole table.
  const std::span<const IndexName> firstRows(CboeIndexNames.data(), 3);
  // The part begins at the same address as the whole table and holds just ARMOR, BFLY and BPVIX,
  // so only its size tells them apart. From BXD on, the answer must be false.
  for (const IndexName &row : CboeIndexNames)
    EXPECT_EQ(IsInIndexTable(firstRows, row.symbol), SearchedInTable(firstRows, row.symbol)) << row.symbol;
}

} // namespace

} // namespace qel
