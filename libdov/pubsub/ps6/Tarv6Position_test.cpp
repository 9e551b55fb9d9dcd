/*
 * Checks a position record from three sides: what it reads out of its symbol text and an optional
 * quote source when built, what it takes from coded value payloads, and what a reset leaves.
 * Payloads are put together from a one-byte code followed by a value, then passed to Apply with a
 * number drawn from a Tarv6UpdateCounter. The record keeps that number with the values that
 * changed, and GetChanges uses it to write back what is newer than a given number. The reset test
 * expects exact counter values, so an extra draw there would break it.
 */
#include "libdov/pubsub/ps6/Tarv6Position.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov {
namespace {

// Answers from maps the test fills. A symbol that is not in a map gives 0, which the NOPRICE case
// relies on to stand for no price and no step. The string_view is copied to a std::string because
// these maps can only be searched by their key type.
class FakeQuotes : public Tarv6QuoteSource {
public:
  double GetPrice(std::string_view symbol) override {
    const auto it = prices.find(std::string(symbol));
    return it == prices.end() ? 0 : it->second;
  }
  double GetVolatility(std::string_view symbol) override {
    const auto it = volatilities.find(std::string(symbol));
    return it == volatilities.end() ? 0 : it->second;
  }
  bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) override {
    if (root.empty())
      return false;
    // An unknown root still succeeds, with an empty underlying, multiplier 100 and ratio 1. "XYZ
    // 2026 CALL 10" takes this path and expects "XYZ" as its underlying, so the record must fall
    // back on the root itself. Only an empty root is refused.
    const auto it = roots.find(std::string(root));
    underlying = it == roots.end() ? "" : it->second.underlying;
    multiplier = it == roots.end() ? 100 : it->second.multiplier;
    ratio = it == roots.end() ? 1 : it->second.ratio;
    return true;
  }
  struct Root {
    std::string underlying;
    double multiplier;
    double ratio;
  };
  std::map<std::string, double> prices;
  std::map<std::string, double> volatilities;
  std::map<std::string, Root> roots;
};

TEST(Tarv6PositionTest, SymbolsAreClassifiedByTheirText) {
  struct Case {
    const char *symbol;
    char right;
    bool option, currency, future, cfe, cf, plain;
    double strike, multiplier;
    const char *underlying;
    uint32_t attributes;
  };
  // Near misses matter most here. Text must follow CALL or PUT, so "IBM 20261218 CALL" stays a
  // plain security, and so does a symbol with a leading blank. With both words present CALL wins
  // and the strike is 0, where "PUT 90" alone gives 90. The classes may overlap: the VX row is
  // future, CFE and CF at once, while plain holds only when the other flags are all false.
  const Case cases[] = {
      {"IBM", 0, false, false, false, false, false, true, 0, 1, "", 0},
      {"SQQQ", 0, false, false, false, false, false, true, 0, 1, "", kPositionInverse | kPositionIndex},
      {"BRK-B", 0, false, false, false, false, false, true, 0, 1, "", kPositionHyphen},
      {"IBM 20261218 CALL 150.5 X", 'C', true, false, false, false, false, false, 150.5, 100, "IBM", 0},
      {"IBM CALL X", 'C', true, false, false, false, false, false, 0, 100, "IBM", 0},
      {"IBM 20261218 PUT CALL 90", 'C', true, false, false, false, false, false, 0, 100, "IBM", 0},
      {"IBM 20261218 PUT 90", 'P', true, false, false, false, false, false, 90, 100, "IBM", 0},
      {"IBM 20261218 CALL", 0, false, false, false, false, false, true, 0, 1, "", 0},
      {" IBM 1 CALL 2", 0, false, false, false, false, false, true, 0, 1, "", 0},
      {"SQQQ 2026 PUT 20", 'P', true, false, false, false, false, false, 20, 100, "SQQQ",
       kPositionInverse | kPositionIndex},
      {"EUR CURRENCY", 0, false, true, false, false, false, false, 0, 0.1, "", 0},
      {" EUR CURRENCY", 0, false, false, false, false, false, true, 0, 1, "", 0},
      {"ES FUTURE 202612", 0, false, false, true, false, false, false, 0, 1, "", 0},
      {"VX FUTURE_CFE_CFE_1", 0, false, false, true, true, true, false, 0, 1, "", 0},
      {"ESFUTURE", 0, false, false, false, false, false, true, 0, 1, "", 0},
      {"SPX CF", 0, false, false, false, false, true, false, 0, 1, "", 0},
  };
  Tarv6UpdateCounter counter;
  for (const Case &c : cases) {
    // With no quote source the text alone decides, so the option multiplier of 100 expected above
    // does not come from a root lookup.
    const CTarv6PositionData p(c.symbol, counter, nullptr);
    EXPECT_EQ(c.right, p.OptionRight()) << c.symbol;
    EXPECT_EQ(c.option, p.IsOption()) << c.symbol;
    EXPECT_EQ(c.currency, p.IsCurrency()) << c.symbol;
    EXPECT_EQ(c.future, p.IsFuture()) << c.symbol;
    EXPECT_EQ(c.cfe, p.IsCfeFuture()) << c.symbol;
    EXPECT_EQ(c.cf, p.IsCf()) << c.symbol;
    EXPECT_EQ(c.plain, p.IsPlainSecurity()) << c.symbol;
    EXPECT_DOUBLE_EQ(c.strike, p.Strike()) << c.symbol;
    EXPECT_DOUBLE_EQ(c.multiplier, p.Multiplier()) << c.symbol;
    EXPECT_EQ(c.underlying, p.UnderlyingSymbol()) << c.symbol;
    EXPECT_EQ(c.attributes, p.PositionAttributes()) << c.symbol;
    // No quote client: no price and no step.
    EXPECT_EQ(0, p.Price()) << c.symbol;
    EXPECT_EQ(0, p.PriceStep()) << c.symbol;
  }
  EXPECT_TRUE(IsInverseProduct("UVXY"));
  // The product lists are matched with their case: lower-case text is not found.
  EXPECT_FALSE(IsInverseProduct("uvxy"));
  EXPECT_TRUE(IsIndexProduct("SPY"));
  EXPECT_FALSE(HasHyphen(nullptr));
  EXPECT_TRUE(HasHyphen("HXD-T"));
}

TEST(Tarv6PositionTest, QuoteClientGivesPricesRootsAndThePriceStep) {
  FakeQuotes quotes;
  quotes.prices = {{"STK30", 30}, {"PENNY", 0.05}, {"VOL", 100}, {"XYZ", 8}, {"XYZQ", 60}};
  quotes.volatilities = {{"VOL", 40}};
  quotes.roots = {{"XYZ1", {"XYZQ", 50, 2}}};
  struct Case {
    const char *symbol;
    double price, underlying_price, multiplier, ratio, step;
    const char *underlying;
  };
  // Expected steps are spelled out as formulas. STK30 gives 0.3 * 30 * 0.012598... = 0.1134; VOL
  // has a volatility of 40, which takes the place of the fixed factor and gives 0.7559. PENNY
  // expects 0.003, far above the 0.00019 that STK30's factor would give. The options have no price
  // of their own, so their step comes from the underlying: XYZ1 goes through its root to XYZQ at
  // 60, giving 0.2268.
  const Case cases[] = {
      {"STK30", 30, 0, 1, 1, 0.3 * 30 * 0.01259881645458344, ""},
      {"PENNY", 0.05, 0, 1, 1, 0.003, ""},
      {"VOL", 100, 0, 1, 1, 0.3 * 40 / 100 / 15.874507 * 100, ""},
      {"XYZ 2026 CALL 10", 0, 8, 100, 1, 0.3 * 8 * 0.0314970411364586, "XYZ"},
      {"XYZ1 2026 PUT 55", 0, 60, 50, 2, 0.3 * 60 * 0.01259881645458344, "XYZQ"},
      {"NOPRICE", 0, 0, 1, 1, 0, ""},
  };
  Tarv6UpdateCounter counter;
  for (const Case &c : cases) {
    const CTarv6PositionData p(c.symbol, counter, &quotes);
    EXPECT_DOUBLE_EQ(c.price, p.Price()) << c.symbol;
    EXPECT_DOUBLE_EQ(c.underlying_price, p.UnderlyingPrice()) << c.symbol;
    EXPECT_DOUBLE_EQ(c.multiplier, p.Multiplier()) << c.symbol;
    EXPECT_DOUBLE_EQ(c.ratio, p.DeliverableRatio()) << c.symbol;
    EXPECT_NEAR(c.step, p.PriceStep(), 1e-9) << c.symbol;
    EXPECT_EQ(c.underlying, p.UnderlyingSymbol()) << c.symbol;
  }
  // The same two steps as plain decimals, so that an error shared by the table's formulas and the
  // record would still show. Nine decimals are enough for the 1e-9 tolerance.
  EXPECT_NEAR(0.113389348, CTarv6PositionData("STK30", counter, &quotes).PriceStep(), 1e-9);
  EXPECT_NEAR(0.755928987, CTarv6PositionData("VOL", counter, &quotes).PriceStep(), 1e-9);
}

std::string PositionCode(int code) { return std::string(1, static_cast<char>(code)); }

// Builds a keyed count list: the key with its own length, then the counts, all inside one outer
// length. The outer length lets a reader step over the entry even when its content is too short to
// use.
std::string Nested(const std::string &key, std::initializer_list<uint32_t> counts) {
  std::string inner;
  AppendLengthPrefixed(inner, key);
  for (uint32_t c : counts)
    AppendInt32(inner, c);
  std::string out;
  return AppendLengthPrefixed(out, inner);
}

// One value of each coding, in the order a change list writes them.
std::string EveryKindOfValue() {
  std::string p;
  // The += runs first and returns p itself, so the code byte lands directly before the value
  // appended to it. The codes must stay in ascending order, because a later test compares this
  // string byte for byte with what GetChanges writes.
  AppendInt64Value(p += PositionCode(2), 500);
  AppendInt64Value(p += PositionCode(3), -200);
  AppendNumberValue(p += PositionCode(11), 15000.25);
  AppendNumberValue(p += PositionCode(15), 100);
  AppendNumberValue(p += PositionCode(17), 12.345);
  AppendCountedString(p += PositionCode(20), "CAD");
  // A scenario record is a raw step number followed by three coded values. The step is signed but
  // travels as an unsigned word, so -3 is cast here and again where the test looks it up.
  p += PositionCode(24);
  AppendInt32(p, static_cast<uint32_t>(-3));
  AppendNumberValue(p, 9.5);
  AppendNumberValue(p, 1);
  AppendInt64Value(p, -100);
  AppendUnsignedValue(p += PositionCode(28), kPositionCostOnly | kPositionServer8);
  AppendInt32(p += PositionCode(29), 77);
  AppendInt32Value(p += PositionCode(33), -5);
  p += PositionCode(36) + Nested("ARCA", {9});
  p += PositionCode(38) + Nested("NSDQ", {4, 2});
  AppendUnsignedValue(p += PositionCode(40), 1234500);
  return p;
}

TEST(Tarv6PositionTest, ValuesApplyOnceAndWriteBackAsSent) {
  Tarv6UpdateCounter counter;
  CTarv6PositionData p("IBM", counter, nullptr);
  const std::string payload = EveryKindOfValue();
  // This number marks the values the payload changes; the checks below expect it back from
  // GetUpdateNumber and GetChanges.
  const uint32_t u = counter.Next();
  ASSERT_EQ(Tarv6ApplyResult{}, p.Apply(payload, u));

  EXPECT_EQ(500, p.StartQuantity());
  EXPECT_EQ(-200, p.TradedQuantity());
  EXPECT_DOUBLE_EQ(15000.25, p.StartMoney());
  EXPECT_DOUBLE_EQ(12.345, p.Price());
  EXPECT_EQ("CAD", p.Currency());
  EXPECT_EQ(kPositionCostOnly | kPositionServer8, p.PositionAttributes());
  EXPECT_EQ(77, p.Value29());
  EXPECT_EQ(-5, p.SymbolGrossLimitThousands());
  EXPECT_EQ(1234500, p.PriceLimit(40));
  const auto scenarios = p.ScenarioEntries();
  ASSERT_EQ(1u, scenarios.size());
  EXPECT_EQ((Tarv6ScenarioEntry{9.5, 1, -100}), scenarios.at(static_cast<uint32_t>(-3)));
  int32_t buy = 0, sell = 0;
  ASSERT_TRUE(p.GetExchangeCounts("NSDQ", buy, sell));
  EXPECT_EQ(4, buy);
  EXPECT_EQ(2, sell);
  // ARCA was sent with one count only. sell still holds 2 from the NSDQ call, so the 0 expected
  // below shows that the call overwrites it.
  ASSERT_TRUE(p.GetExchangeCounts("ARCA", buy, sell));
  EXPECT_EQ(9, buy);
  EXPECT_EQ(0, sell);
  EXPECT_EQ(u, p.GetUpdateNumber(2));
  // A value that was never sent keeps update number 0.
  EXPECT_EQ(0u, p.GetUpdateNumber(4));
  // 15 was already 1.0 before? no: 100 differs; 0x1 from 2, 11, 15, 20.
  EXPECT_EQ(0x1u | 0x10000 | 0x2000 | 0x4 | 0x200000 | 0x400000 | 0x800000 | 0x3000000 | 0x8000000, p.GetChangeFlags());
  EXPECT_EQ(1, p.GetAppliedSections());

  std::string changes;
  // Asking for changes since 0 returns everything the payload set, and the result is the highest
  // update number written.
  ASSERT_EQ(u, p.GetChanges(changes, 0, 0x2, nullptr));
  // The written entry opens with code 1 and the symbol, ahead of the values; the payload given to
  // Apply has no such head.
  std::string head = PositionCode(1);
  AppendLengthPrefixed(head, "IBM");
  EXPECT_EQ(head + payload, changes);

  // The same payload again changes nothing.
  const uint32_t again = counter.Next();
  // A new number is drawn, but equal values must not take it: GetUpdateNumber and GetHighestUpdate
  // stay at u.
  ASSERT_TRUE(p.Apply(payload, again).ok);
  EXPECT_EQ(u, p.GetUpdateNumber(2));
  EXPECT_EQ(u, p.GetHighestUpdate());
  // With nothing newer than u the call returns 0 and also empties the string, which still held the
  // earlier output.
  EXPECT_EQ(0u, p.GetChanges(changes, u, 0x2, nullptr));
  EXPECT_TRUE(changes.empty());

  // Written back and applied elsewhere, the values compare equal.
  CTarv6PositionData copy("IBM", counter, nullptr);
  ASSERT_TRUE(copy.Apply(payload, counter.Next()).ok);
  // The copy was filled under a different update number, so equality here also means that these
  // numbers are not part of GetValues.
  EXPECT_EQ(p.GetValues(), copy.GetValues());
}

TEST(Tarv6PositionTest, PayloadEndsAndMalformedValues) {
  struct Case {
    const char *name;
    std::string payload;
    Tarv6ApplyResult result;
    int64_t start_quantity; // after the payload
    std::string currency;
  };
  // A good value of 7 that serves as a probe. Placed after an odd value, it shows that the reader
  // found the next code again; placed before a broken one, it shows whether anything of a failed
  // payload was kept.
  std::string start;
  AppendInt64Value(start += PositionCode(2), 7);
  // Failed payloads expect a quantity of 0, although the 7 ahead of the fault was well formed: a
  // payload applies whole or not at all. Values with an unknown code are stepped over by their
  // type, and a text of the wrong size is ignored without failing the payload. Where std::string
  // is given a length, it keeps zero bytes at which a bare literal would end.
  const Case cases[] = {
      {"code 1 ends the values", start + PositionCode(1) + PositionCode(2) + "\x03\x09", {}, 7, ""},
      {"code 101 ends the values", start + PositionCode(101) + "\x03\x09", {}, 7, ""},
      {"code 30 skipped by its type", PositionCode(30) + "\x07" + std::string(8, 'x') + start, {}, 7, ""},
      {"code 90 with a text skipped", PositionCode(90) + std::string("\x00\x02xy", 4) + start, {}, 7, ""},
      {"type above 8 skips one byte", PositionCode(47) + "\x09" + start, {}, 7, ""},
      {"wrong code reads on a byte further", PositionCode(2) + "\x06" + start + start, {}, 7, ""},
      {"currency of four ignored", PositionCode(20) + std::string("\x00\x04USDX", 6) + start, {}, 7, ""},
      {"currency of three", PositionCode(20) + std::string("\x00\x03USD", 5) + start, {}, 7, "USD"},
      {"empty nested count ignored", PositionCode(36) + std::string("\x00\x00", 2) + start, {}, 7, ""},
      {"short nested count ignored", PositionCode(36) + std::string("\x00\x03\x00\x01k", 5) + start, {}, 7, ""},
      {"value past the end", start + PositionCode(2) + "\x05\x01", {false, 3}, 0, ""},
      {"skipped value past the end", start + PositionCode(50) + "\x08\x01\x02", {false, 3}, 0, ""},
      {"code without a value", start + PositionCode(11), {false, 3}, 0, ""},
      {"raw value past the end", start + PositionCode(29) + "\x01\x02", {false, 3}, 0, ""},
      {"scenario cut short", start + PositionCode(24) + "\x01\x00\x00\x00\x03\x01", {false, 3}, 0, ""},
      {"text past the end", start + PositionCode(20) + "\x00\x09US", {false, 3}, 0, ""},
  };
  for (const Case &c : cases) {
    // Each case starts from a new record, so a 7 or a currency cannot be left over from the case
    // before.
    Tarv6UpdateCounter counter;
    CTarv6PositionData p("IBM", counter, nullptr);
    EXPECT_EQ(c.result, p.Apply(c.payload, counter.Next())) << c.name;
    EXPECT_EQ(c.start_quantity, p.StartQuantity()) << c.name;
    EXPECT_EQ(c.currency, p.Currency()) << c.name;
  }
}

TEST(Tarv6PositionTest, ResetClearsServerValuesButKeepsWhatTheSymbolGave) {
  Tarv6UpdateCounter counter;
  CTarv6PositionData p("SQQQ 2026 PUT 20", counter, nullptr);
  // The payload's attributes replace the inverse and index bits that SQQQ gave, as the last checks
  // show.
  ASSERT_TRUE(p.Apply(EveryKindOfValue(), counter.Next()).ok);
  const auto before = p.GetValues();

  // With 0x2 the reset draws an update number, taking the counter from 1 to 2, but changes no
  // value and leaves the reset bit unset.
  p.Reset(0x2);
  EXPECT_EQ(2u, counter.Current());
  EXPECT_EQ(before, p.GetValues());
  EXPECT_EQ(0u, p.GetChangeFlags() & kTarv6ResetBit);

  p.Reset(0);
  EXPECT_EQ(3u, counter.Current());
  EXPECT_EQ(0, p.StartQuantity());
  // Multiplier and strike are cleared too, although the symbol text supplies both.
  EXPECT_EQ(1.0, p.Multiplier());
  EXPECT_EQ(0, p.Strike());
  // The cleared state of these two is -1, while quantities and price limits go back to 0.
  EXPECT_EQ(-1, p.Value29());
  EXPECT_EQ(-1, p.SymbolGrossLimitThousands());
  EXPECT_EQ(0, p.PriceLimit(40));
  EXPECT_TRUE(p.ScenarioEntries().empty());
  int32_t buy, sell;
  EXPECT_FALSE(p.GetExchangeCounts("NSDQ", buy, sell));
  // Currency and attributes came from the payload, not from the symbol, and still outlive the
  // reset.
  EXPECT_EQ("CAD", p.Currency());
  EXPECT_EQ(kPositionCostOnly | kPositionServer8, p.PositionAttributes());
  EXPECT_TRUE(p.IsOption());
  EXPECT_EQ('P', p.OptionRight());
  EXPECT_NE(0u, p.GetChangeFlags() & kTarv6ResetBit);
}

} // namespace
} // namespace dov
