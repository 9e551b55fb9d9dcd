/*
 * Checks the exposure functions on real position and account objects, which are filled by applying
 * encoded payloads rather than through setters. Payload turns code and value pairs into bytes, and
 * Fixture applies them and keeps the positions alive for the test. The kind of product comes from
 * the symbol text: right and strike for options, and the future, currency and inverse cases
 * likewise. Most tests walk a table of named cases, so a failure prints the case it came from.
 */
#include "app/marketdata/exposure/PositionExposure.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace qel {
namespace {

// Server values by code: numbers for the money and price codes, integers
// for the quantities, the attribute word for 28.
using Values = std::vector<std::pair<int, double>>;

// Writes each pair as one code byte and then the value, in the encoding that the code calls for.
// Scenario entries, code 24, hold several values and are built by hand in the grid test.
std::string Payload(const Values &values) {
  std::string p;
  for (const auto &[code, v] : values) {
    p.push_back(static_cast<char>(code));
    if (code <= 7 || code == 19)
      dov::AppendInt64Value(p, static_cast<int64_t>(v));
    else if (code == 28)
      dov::AppendUnsignedValue(p, static_cast<uint32_t>(v));
    else
      dov::AppendNumberValue(p, v);
  }
  return p;
}

// counter is declared first, so it is destroyed after the positions that were constructed with it.
struct Fixture {
  dov::Tarv6UpdateCounter counter;
  // Held by pointer so that references returned by Make stay valid when the vector grows.
  std::vector<std::unique_ptr<dov::CTarv6PositionData>> positions;

  dov::CTarv6PositionData &Make(const std::string &symbol, const Values &values) {
    positions.push_back(std::make_unique<dov::CTarv6PositionData>(symbol, counter, nullptr));
    // Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(positions.back()->Apply(Payload(values), counter.Next()).ok) << symbol;
    return *positions.back();
  }
};

// Codes used below.
enum { SQ = 2, TQ = 3, OBQ = 4, OSQ = 5, SM = 11, TM = 12, OBM = 13, OSM = 14, P = 17, U = 18, STEP = 23, ATTR = 28 };

TEST(PositionExposureTest, ExposureTakesTheLargerSideAndChargesShortOptions) {
  Fixture f;
  const Values stock = {{SM, 1000}, {TM, 500}, {OBM, 200}, {OSM, -300}};
  // Three open sells with nothing held leave the sell side at -3. At 6.2 per unit and a multiplier
  // of 100 that side is charged 1860.
  const Values short_call = {{U, 50}, {P, 1.2}, {OSQ, 3}};
  struct Case {
    const char *name;
    std::string symbol;
    Values values;
    bool buy;
    int32_t quantity;
    double money;
    double expected;
  };
  // Margin replaces the money of a short side even when it is smaller: selling 2 more with money
  // -240 would be 24000 gross, but five short units are charged 3100. In the last case the buy
  // side is short 3 and the sell side short 4, so the larger charge, 2480, is expected.
  const Case cases[] = {
      {"stock buy", "IBM", stock, true, 100, 100, 1800},
      {"stock sell", "IBM", stock, false, 100, -100, 1700},
      {"call net short after sells", "XYZ 2026 CALL 55", short_call, true, 1, 0, 1860},
      {"call buy money outweighs the short sell side", "XYZ 2026 CALL 55", short_call, true, 5, 240, 24000},
      {"call sell makes the sell side shorter", "XYZ 2026 CALL 55", short_call, false, 2, -240, 5 * 6.2 * 100},
      {"call short on the buy side", "XYZ 2026 CALL 55", {{U, 50}, {P, 1.2}, {SQ, -4}}, true, 1, 120, 4 * 6.2 * 100},
  };
  for (const Case &c : cases) {
    const auto &p = f.Make(c.symbol, c.values);
    const double got = c.buy ? ExposureWithBuy(p, c.quantity, c.money) : ExposureWithSell(p, c.quantity, c.money);
    EXPECT_DOUBLE_EQ(c.expected, got) << c.name;
  }
}

TEST(PositionExposureTest, ShortOptionMarginPerUnit) {
  Fixture f;
  struct Case {
    const char *symbol;
    Values values;
    double expected;
  };
  const Case cases[] = {
      {"XYZ 2026 CALL 55", {{U, 50}, {P, 1.2}}, 6.2},      // 10 + 1.2 - 5
      {"XYZ 2026 PUT 40", {{U, 50}, {P, 0.5}}, 4},         // 0.5 raised to 10 % of 40
      {"XYZ 2026 CALL 80", {{U, 50}, {P, 0.1}}, 5},        // 10 + 0.1 - 30, raised to 5
      {"XYZ 2026 CALL 55", {{U, 25}, {P, 1}, {25, 2}}, 6}, // the underlying counts twice: 10 + 1 - 5
  };
  // Compared with a tolerance since factors such as 0.2 have no exact binary form.
  for (const Case &c : cases)
    EXPECT_NEAR(c.expected, ShortOptionMarginPerUnit(f.Make(c.symbol, c.values)), 1e-9) << c.symbol;
}

TEST(PositionExposureTest, StressedPricesAndOrderValues) {
  Fixture f;
  // A step of 0.3 makes the one-day move 1, so a step count equals the change in price: three
  // steps down from 10 is 7.
  const Values ten = {{P, 10}, {STEP, 0.3}};
  auto &stock = f.Make("IBM", ten);
  auto &inverse = f.Make("SQQQ", ten);
  auto &cost_only = f.Make("IBM", {{P, 10}, {STEP, 0.3}, {ATTR, dov::kPositionCostOnly}});
  // No option price is given, because the stressed value depends on the underlying and strike
  // alone: ten steps up make 60, which is 5 over the call's strike, and three down make 47, which
  // is 8 under the put's.
  auto &call = f.Make("XYZ 2026 CALL 55", {{U, 50}, {STEP, 0.3}});
  auto &put = f.Make("XYZ 2026 PUT 55", {{U, 50}, {STEP, 0.3}});
  auto &currency = f.Make("EUR CURRENCY", ten);

  struct PriceCase {
    const char *name;
    const dov::CTarv6PositionData *p;
    int steps;
    double expected;
  };
  // Thirty steps down would take the stock to -20, so that case reaches the floor of 0.01.
  const PriceCase prices[] = {
      {"stock down 3", &stock, -3, 7}, {"inverse down 3", &inverse, -3, 13}, {"never below a cent", &stock, -30, 0.01},
      {"call up 10", &call, 10, 5},    {"call down 3", &call, -3, 0},        {"put down 3", &put, -3, 8},
  };
  for (const PriceCase &c : prices)
    EXPECT_NEAR(c.expected, StressedPrice(*c.p, c.steps), 1e-9) << c.name;

  struct ValueCase {
    const char *name;
    const dov::CTarv6PositionData *p;
    int steps;
    char side;
    double price;
    int count;
    double fallback;
    bool ignore_cost_only;
    double expected;
  };
  // The quantity is 100 in every case, passed in the loop below. A buy at 10 stressed to 7 gives
  // 700 - 1000 = -300; the limit at 6 is under 7 and gives 0, unless count 2 treats it as filled
  // and makes it 100.
  const ValueCase values[] = {
      {"buy fills above the stressed price", &stock, -3, 'B', 10, 1, 0, false, 100 * 7 - 1000},
      {"buy limit below does not fill", &stock, -3, 'B', 6, 1, 0, false, 0},
      {"a group counts it filled", &stock, -3, 'B', 6, 2, 0, false, 100 * 7 - 600},
      {"market order takes the fallback", &stock, -3, 'B', 0, 1, 9, false, 100 * 7 - 900},
      {"market order without fallback takes the last", &stock, -3, 'B', 0, 1, 0, false, 100 * 7 - 1000},
      {"cost-only short counts ten times", &cost_only, 2, 'S', 10, 1, 0, false, -100 * 12 * 10 + 1000},
      {"cost-only long is its cash", &cost_only, -3, 'B', 10, 1, 0, false, -1000},
      {"cost-only ignored by the account", &cost_only, 2, 'S', 10, 1, 0, true, -100 * 12 + 1000},
      {"currency is never stressed", &currency, -3, 'B', 10, 1, 0, false, 0},
  };
  for (const ValueCase &c : values)
    EXPECT_NEAR(c.expected,
                StressedOrderValue(*c.p, c.steps, c.side, 100, c.price, c.count, c.fallback, c.ignore_cost_only), 1e-9)
        << c.name;
}

TEST(PositionExposureTest, WhichOrdersLoseOnAMove) {
  Fixture f;
  // None of these positions holds anything, so the quantity in a case is the whole position after
  // the order; 0 stands for flat.
  auto &plain = f.Make("IBM", {});
  auto &inverse = f.Make("SQQQ", {});
  auto &future = f.Make("ES FUTURE 1", {});
  auto &call = f.Make("XYZ 2026 CALL 55", {{U, 50}});
  // Strike 45 under an underlying of 50 puts this put out of the money, while the inverse put
  // below has its strike above the underlying.
  auto &put = f.Make("XYZ 2026 PUT 45", {{U, 50}});
  auto &inverse_put = f.Make("SQQQ 2026 PUT 55", {{U, 50}});
  auto &currency = f.Make("EUR CURRENCY", {});
  struct Case {
    const char *name;
    const dov::CTarv6PositionData *p;
    double move;
    char side;
    int32_t quantity;
    bool expected;
  };
  // The flat and long cases come in pairs that differ in quantity alone, which pins down the limit
  // at n = 0.
  const Case cases[] = {
      {"plain buy, up", &plain, 1, 'B', 100, false},
      {"plain sell, up", &plain, 1, 'S', 100, true},
      {"plain buy, no move counts as down", &plain, 0, 'B', 100, true},
      {"plain sell, down", &plain, -1, 'S', 100, false},
      {"inverse buy, up", &inverse, 1, 'B', 100, true},
      {"inverse sell, down", &inverse, -1, 'S', 100, true},
      {"future either way", &future, 1, 'B', 100, true},
      {"call buy, up", &call, 1, 'B', 1, false},
      {"call sell, up", &call, 1, 'S', 1, true},
      {"call buy, down, out of the money and flat", &call, -1, 'B', 0, false},
      {"call buy, down, long after it", &call, -1, 'B', 1, true},
      {"put buy, up, out of the money and flat", &put, 1, 'B', 0, false},
      {"put buy, up, long", &put, 1, 'B', 2, true},
      {"put sell, down", &put, -1, 'S', 1, true},
      {"inverse put buy, down, strike above, flat", &inverse_put, -1, 'B', 0, false},
      {"inverse put sell, up", &inverse_put, 1, 'S', 1, true},
      {"currency never", &currency, 1, 'S', 1, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, IsOrderExposedToMove(*c.p, c.move, c.side, c.quantity)) << c.name;
}

TEST(PositionExposureTest, OwnGridByPercentOrStepAndServerScenarios) {
  Fixture f;
  struct Case {
    const char *name;
    std::string symbol;
    Values values;
    char side;
    double price;
    std::map<int32_t, double> expected; // entries not named are 0
  };
  // Only the indexes at which the order fills are listed: falls for the stock buys, rises for the
  // put.
  std::map<int32_t, double> buy_at_20, default_50, put_steps;
  for (int i = -10; i < 0; ++i) {
    buy_at_20[i] = 100 * (20 + i * 0.2 - 20);
    // With no price from any source the order is taken at 50, so 100 shares cost 5000 and each
    // index moves the value by 50.
    default_50[i] = 100 * 50 * (1 + i * 0.01) - 5000;
  }
  for (int i = 1; i <= 10; ++i) {
    const double v = 50 + i * 0.5 * 1; // underlying moved i steps of 0.5
    // At i = 5 the underlying is 52.5 and the put is worth 2.5, a gain of 50 over the order price
    // of 2. At i = 10 it reaches the strike of 55, the value falls back to 2 and the result is 0.
    put_steps[i] = 100 * ((55 > v ? 55 - v : 2) - 2);
  }
  const Case cases[] = {
      {"buy at the last price, percent moves", "IBM", {{P, 20}}, 'B', 0, buy_at_20},
      {"no price, fallback or quote: 50", "IBM", {}, 'B', 0, default_50},
      {"put fills on the way up, order price 2", "XYZ 2026 PUT 55", {{U, 50}, {STEP, 0.5}}, 'B', 0, put_steps},
  };
  for (const Case &c : cases) {
    auto &p = f.Make(c.symbol, c.values);
    // One option contract stands against 100 shares; its multiplier of 100 gives both the same
    // factor in the expected values.
    BuildScenarioGrid(p, c.side, c.symbol == "IBM" ? 100 : 1, c.price, 1, 0, false);
    // Unfilled moves must be present as zeros, so the size is checked before the values.
    ASSERT_EQ(21u, p.ScenarioGrid().size()) << c.name;
    for (const auto &[i, v] : p.ScenarioGrid()) {
      // An index missing from the table must be 0, which also catches an order that fills on the
      // wrong side.
      const auto it = c.expected.find(i);
      EXPECT_NEAR(it == c.expected.end() ? 0 : it->second, v, 1e-6) << c.name << " " << i;
    }
  }

  // Scenarios from the server replace the own grid.
  std::string entries;
  // Each entry is the code byte, the index as a 32-bit pattern, the price and two zero values.
  for (const auto &[index, price] : std::vector<std::pair<int32_t, double>>{{-3, 7}, {3, 13}}) {
    entries.push_back(24);
    dov::AppendInt32(entries, static_cast<uint32_t>(index));
    dov::AppendNumberValue(entries, price);
    dov::AppendNumberValue(entries, 0);
    dov::AppendInt64Value(entries, 0);
  }
  dov::CTarv6PositionData server("IBM", f.counter, nullptr);
  ASSERT_TRUE(server.Apply(entries, f.counter.Next()).ok);
  // A buy at 10 fills at the entry priced 7 for -300 but not at 13. The second call, with count 2,
  // fills both and gives 300 at index 3; it also shows that a rebuild replaces the old grid.
  BuildScenarioGrid(server, 'B', 100, 10, 1, 0, false);
  EXPECT_EQ((std::map<int32_t, double>{{-3, 100 * 7 - 1000}, {3, 0}}), server.ScenarioGrid());
  BuildScenarioGrid(server, 'B', 100, 10, 2, 0, false);
  EXPECT_EQ((std::map<int32_t, double>{{-3, 100 * 7 - 1000}, {3, 100 * 13 - 1000}}), server.ScenarioGrid());
}

TEST(PositionExposureTest, AccountTotalsStartFromTheServerScenariosOrAccumulate) {
  dov::Tarv6UpdateCounter counter;
  dov::CTarv6Account account("ACC1", counter);
  std::string values;
  // The account's own scenario value, 500 at index -3, travels inside a length-prefixed values
  // section, unlike the bare pairs applied to a position.
  values.push_back(124);
  dov::AppendInt32(values, static_cast<uint32_t>(-3));
  dov::AppendNumberValue(values, 500);
  std::string payload;
  payload.push_back(static_cast<char>(dov::kTarv6ValuesSection));
  dov::AppendLengthPrefixed(payload, values);
  ASSERT_TRUE(account.Apply(payload, counter.Next()).ok);
  auto *p = account.Positions().FindOrAdd("IBM");
  ASSERT_TRUE(p->Apply(Payload({{P, 20}}), counter.Next()).ok);

  AddScenarioTotals(account, p, 'B', 100, 0, false, 1, 0);
  // 100 bought at 20 and moved down three percent lose 60, so the server total becomes 440.
  const double at_minus_3 = 100 * (20 - 3 * 0.2 - 20);
  EXPECT_NEAR(at_minus_3, account.OrderScenarioTotals().at(-3), 1e-9);
  EXPECT_NEAR(500 + at_minus_3, account.ServerScenarioTotals().at(-3), 1e-9);
  // Index 2 has no server value, and a buy does not fill on a rise, yet the entry must exist or
  // at() would throw.
  EXPECT_EQ(0, account.ServerScenarioTotals().at(2));

  // The same order again brings the totals to -120 and 380: the 500 is not added twice.
  AddScenarioTotals(account, p, 'B', 100, 0, true, 1, 0);
  EXPECT_NEAR(2 * at_minus_3, account.OrderScenarioTotals().at(-3), 1e-9);
  EXPECT_NEAR(500 + 2 * at_minus_3, account.ServerScenarioTotals().at(-3), 1e-9);

  // A null position without accumulate has to leave both totals empty, not just zeroed.
  AddScenarioTotals(account, nullptr, 'B', 100, 0, false, 1, 0);
  EXPECT_TRUE(account.OrderScenarioTotals().empty());
  EXPECT_TRUE(account.ServerScenarioTotals().empty());
}

} // namespace
} // namespace qel
