/*
 * Checks the stored forms of the watch lists in both directions and the texts of their columns,
 * mostly through tables of inputs with the expected result of each reader or formatter side by
 * side. Most cases are pure string checks; one test writes to a settings store set up by
 * StationEnv, and one captures the log to see a refusal. Where an expected text is awkward to
 * spell out, the table holds a placeholder that the loop replaces before comparing.
 */
#include "app/marketdata/quotewatch/WatchLists.h"

#include <gtest/gtest.h>

#include <cmath>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Rows = std::vector<std::string>;

// Runs the same stored text through three readers to pin down where they differ: the unterminated
// "A" is nothing to the option list but an entry to the other two.
TEST(WatchListsTest, ReadersOfEachWatch) {
  const struct {
    const char *stored;
    Rows option;
    Rows index;
    Rows currency;
  } cases[] = {
      {"A|B", {"A"}, {"A", "B"}, {"A", "B"}},
      {"A|B|", {"A", "B"}, {"A", "B"}, {"A", "B"}},
      {"  A||B|  ", {"A", "B"}, {"A", "B"}, {"A", "B"}},
      {"A", {}, {"A"}, {"A"}},
      {" A | B |", {"A ", " B "}, {"A ", " B "}, {"A", "B"}}, // only the currency list trims its entries
      {"", {}, {}, {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ParseOptionWatchList(c.stored), c.option) << c.stored;
    EXPECT_EQ(ParseIndexWatchList(c.stored), c.index) << c.stored;
    EXPECT_EQ(ParseCurrencyWatchList(c.stored), c.currency) << c.stored;
  }
  // Seventy characters exceed the read limit of 63. The option reader needs the "|" after the
  // symbol to see it at all, while the index reader does not.
  const std::string longSymbol(70, 'X');
  EXPECT_EQ(ParseOptionWatchList(longSymbol + "|"), Rows{std::string(63, 'X')});
  EXPECT_EQ(ParseIndexWatchList(longSymbol), Rows{std::string(63, 'X')});
  EXPECT_EQ(ParseIndexWatchList(kDefaultIndexWatchList), (Rows{"DOWJONES", "NCMP", "NDX", "RUT", "SPX", "TYX"}));
  const Rows pairs = ParseCurrencyWatchList(kDefaultCurrencyList);
  ASSERT_EQ(pairs.size(), 41u);
  EXPECT_EQ(pairs.front(), "EUR/USD");
  EXPECT_EQ(pairs.back(), "USD/ZAR");
}

TEST(WatchListsTest, WritersCutTheirSymbolsAndRefuseSeparators) {
  EXPECT_EQ(BuildOptionWatchList({"A", "B"}), "A|B|");
  EXPECT_EQ(BuildOptionWatchList({std::string(70, 'X')}), std::string(62, 'X') + "|");
  EXPECT_EQ(BuildIndexWatchList({"SPX", "NDX"}), "SPX|NDX|");
  EXPECT_EQ(BuildCurrencyWatchList({"EUR/USD", "", "USD/JPY"}), "EUR/USD||USD/JPY|");
  dov::ScopedTraceLines trace;
  // The bad row comes second in the first list and the separator is a comma in the second, so both
  // characters and a position past the first row are covered.
  for (const Rows &bad : {Rows{"A", "B|C"}, Rows{"A,B"}}) {
    EXPECT_EQ(BuildOptionWatchList(bad), std::nullopt);
    EXPECT_EQ(BuildIndexWatchList(bad), std::nullopt);
    EXPECT_EQ(BuildCurrencyWatchList(bad), std::nullopt);
    EXPECT_EQ(BuildIntegratedSymbols(bad), std::nullopt);
  }
  EXPECT_TRUE(trace.Has("CCurrencyQuoteWatchEx::SaveList() refused 'B|C'"));
}

// Pairs shorter than three characters must neither throw nor read out of range; the empty pair
// leaves just the slash.
TEST(WatchListsTest, InversePairs) {
  EXPECT_EQ(InverseCurrencyPair("EUR/USD"), "USD/EUR");
  EXPECT_EQ(InverseCurrencyPair("AB"), "AB/AB");
  EXPECT_EQ(InverseCurrencyPair(""), "/");
}

TEST(WatchListsTest, CurrencyRowsShownDirectlyOrThroughTheInverse) {
  const CurrencyQuote none;
  // The prices are chosen for exact reciprocals: 0.8 gives 1.25, 0.5 gives 2 and 0.25 gives 4,
  // while the high of 0 has none and stays "0".
  const CurrencyQuote usdEur{.quoted = true, .midpoint = 0.8, .bid = 0.5, .ask = 0.25, .high = 0, .low = 2};
  const struct {
    CurrencyQuote direct;
    CurrencyQuote inverse;
    CurrencyRowTexts texts;
  } cases[] = {
      {usdEur, none, {"0.80", "0.50", "0.25", "0", "2"}},
      {none, usdEur, {"1.25", "2", "4", "0", "0.50"}},
      {none,
       {.quoted = true, .midpoint = 0, .bid = 0, .ask = 4, .high = 4, .low = 4},
       {"0", "0", "0.25", "0.25", "0.25"}},
      {none, none, {"0", "0", "0", "0", "0"}},
      {none,
       {.quoted = true, .midpoint = 1e-300, .bid = 1, .ask = 1, .high = 1, .low = 1},
       {std::string(32, ' '), "1", "1", "1", "1"}},
  };
  // Each case is copied because its expected text may be patched below.
  for (auto c : cases) {
    CurrencyRowTexts texts = FormatCurrencyRow(c.direct, c.inverse);
    // Thirty-two blanks mark the case whose midpoint is 1e-300. Its reciprocal has too many digits
    // to spell out, so only the cut length is checked, and the actual text is then copied over so
    // that the comparison covers the other four columns.
    if (c.texts.midpoint == std::string(32, ' ')) {
      EXPECT_EQ(texts.midpoint.size(), 32u);
      c.texts.midpoint = texts.midpoint;
    }
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(WatchListsTest, IntegratedSymbolsKeepSeparatorsAndOptionSpellings) {
  const Rows first = ParseIntegratedSymbols(kFirstIntegratedWatchSymbols);
  EXPECT_EQ(first, (Rows{"DOWJONES", "NDX.", "SPX", "", "IBM", "T", "WMT", "XOM"}));
  EXPECT_EQ(BuildIntegratedSymbols(first), kFirstIntegratedWatchSymbols);

  // An empty last row must survive the round trip: it is stored as a closing "|" and read back as
  // an empty entry.
  EXPECT_EQ(BuildIntegratedSymbols({"IBM", ""}), "IBM|");
  EXPECT_EQ(ParseIntegratedSymbols("IBM|"), (Rows{"IBM", ""}));
  EXPECT_EQ(BuildIntegratedSymbols({" IBM ", "", "", "T"}), "IBM|||T");
  EXPECT_EQ(BuildIntegratedSymbols({}), "");

  const std::string shown = "IBM CALL 20270115 150";
  EXPECT_TRUE(IsOptionDisplaySymbol(shown));
  EXPECT_FALSE(IsOptionDisplaySymbol("IBM_CALL_20270115_150"));
  EXPECT_FALSE(IsOptionDisplaySymbol("IBM call 1"));
  EXPECT_EQ(StoredSymbolSpelling(shown), "IBM_CALL_20270115_150");
  // A blank in a symbol that is not an option stays a blank.
  EXPECT_EQ(StoredSymbolSpelling("BRK B"), "BRK B");
  EXPECT_EQ(ShownSymbolSpelling("IBM_CALL_20270115_150"), shown);
  EXPECT_EQ(BuildIntegratedSymbols({shown, "BRK B"}), "IBM_CALL_20270115_150|BRK B");

  EXPECT_EQ(IntegratedWatchSection(12), "IQW12");
  EXPECT_EQ(DefaultIntegratedDisplayName("IQW12"), "Window 12");
}

TEST(WatchListsTest, IntegratedSymbolsAreReadWholeFromTheSettings) {
  testkit::StationEnv env;
  Rows rows;
  // Every tenth row is empty, so separators are tested at length too. Row 799 would be empty as
  // well and is replaced by "LAST", making a stored text of 5024 characters.
  for (int i = 0; i < 800; ++i)
    rows.push_back(i % 10 == 9 ? "" : "SYM" + std::to_string(i));
  rows.back() = "LAST";
  ASSERT_TRUE(SaveIntegratedSymbols("IQW3", rows));
  EXPECT_GT(dov::GetIniStringWhole("IQW3", "Symbols", "").size(), 3071u);
  EXPECT_EQ(ReadIntegratedSymbols("IQW3"), rows);
  // A refused save must leave the earlier list in place, which the second read confirms.
  EXPECT_FALSE(SaveIntegratedSymbols("IQW3", {"A|B"}));
  EXPECT_EQ(ReadIntegratedSymbols("IQW3"), rows);
}

// The values -1.236 and -1.234 fall on either side of a rounding step, 0.004 shows that a tiny
// change is not treated as zero, and 1234.5 brings in the thousands separator.
TEST(WatchListsTest, PercentTexts) {
  EXPECT_EQ(NetChangePercent(1, 0), 0);
  EXPECT_DOUBLE_EQ(NetChangePercent(-1.234, 100), -1.234);
  const struct {
    double percent;
    const char *stock;
    const char *index;
    const char *integrated;
  } cases[] = {
      {0, "_", "_", "_"},
      {-1.236, "(1.24)", "(1.24)", "(1.24)"},
      {-1.234, "(1.23)", "(1.23)", "(1.23)"},
      {0.004, "0.00", "0.00", "0.00"},
      {2.5, "2.50", "2.50", "2.50"},
      {1234.5, "1,234.50", "1,234.50", "1,234.50"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(FormatStockWatchPercent(c.percent), c.stock) << c.percent;
    EXPECT_EQ(FormatIndexWatchPercent(c.percent), c.index) << c.percent;
    EXPECT_EQ(FormatIntegratedPercent(c.percent), c.integrated) << c.percent;
  }
}

// Covers plain quotes, credits on both sides, mixed signs, a tie, and a zero side, which carries
// neither suffix.
TEST(WatchListsTest, CreditAndDebitTexts) {
  const struct {
    double bid;
    double ask;
    BidAskTexts texts;
  } cases[] = {
      {1.5, 1.6, {"1.50", "1.60"}},           {0, 0, {"0", "0"}},
      {-1.50, -1.40, {"1.40 Cr", "1.50 Cr"}}, {-0.10, 0.05, {"0.05 Db", "0.10 Cr"}},
      {-0.10, 0.10, {"0.10 Db", "0.10 Db"}}, // a tie: the ask in both
      {-0.25, 0, {" ", "0.25 Cr"}},
  };
  for (auto c : cases) {
    // A single blank stands for the plain "0" expected of a zero bid column.
    if (c.texts.bid == " ")
      c.texts.bid = "0";
    EXPECT_EQ(FormatIntegratedBidAsk(c.bid, c.ask), c.texts) << c.bid << " " << c.ask;
  }
}

} // namespace
} // namespace qel
