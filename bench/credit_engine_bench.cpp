// The client credit engine: one order checked against an account loaded with
// positions, open orders by exchange and interval history, every rule on;
// and the margin report of an account with many underlyings and options.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/pubsub/common/BinaryMessage.h"

namespace {

using namespace dov;

// Loads one account into a credit engine and times two jobs on it: checking orders and writing the
// margin report. The stub classes answer the engine's questions with constants or simple
// arithmetic, so results are predictable. LoadedEngine encodes positions and limits as sections of
// coded fields, applies them to the account's server record, then runs order checks to build up
// history. MakeOrders supplies the orders and ExpectedCode the result each must give, which the
// check benchmark compares as it runs. The load has to be complete before the timed loops start,
// since both read the account it fills.
class BenchQuotes : public CreditQuoteClient {
public:
  double GetPrice(std::string_view) override { return 10; }
  double GetVolatility(std::string_view) override { return 0; }
  // Succeeds for every non-empty root with the same 100 and 1. The first output is cleared even
  // when the call returns false, so no text from an earlier lookup stays in it.
  bool GetOptionRoot(std::string_view root, std::string &u, double &m, double &r) override {
    u.clear();
    m = 100;
    r = 1;
    return !root.empty();
  }
  bool IsLive() const override { return true; }
  bool KeepUnknownAccountsOut() const override { return true; }
  double GetPriceEstimate(std::string_view) override { return 10; }
  bool IsIpoSymbol(std::string_view) override { return false; }
  bool IsClosingOnlySeries(std::string_view) override { return false; }
  bool IsMarketOpen() const override { return true; }
  bool IsMarketClosed() const override { return false; }
  void RequestAccountTopic(const std::string &) override {}
};

// Scenario totals over the 21 buckets, as the exposure arithmetic gives them.
class BenchExposure : public CreditExposureModel {
public:
  // An order's money lowers the buy figure and raises the sell figure by half its amount. With a
  // gross of 10,000 and money of 1,000, a buy gives 9,500 and a sell 10,500.
  double GetBuyMarginRequirement(const CTarv6PositionData &p, int32_t, double money) override {
    return p.SymbolGrossInclOpen() - money * 0.5;
  }
  double GetSellMarginRequirement(const CTarv6PositionData &p, int32_t, double money) override {
    return p.SymbolGrossInclOpen() + money * 0.5;
  }
  bool AddsToBucket(const CTarv6PositionData &, int, char, int32_t) override { return true; }
  double GetScenarioValue(const CTarv6PositionData &, int bucket, char, int32_t quantity, double price, int, double,
                          bool) override {
    // Each bucket step is a 3% move, so buckets -10 to 10 span -30% to +30%. For 100 at a price of
    // 10, bucket 10 gives 300 and bucket -10 gives -300.
    return bucket * 0.03 * quantity * price;
  }
  void ComputeOrderExposure(CTarv6Account &account, CTarv6PositionData *, char, int32_t quantity, double price,
                            bool accumulate, int, double) override {
    // Without accumulate, both sets of totals start empty, so nothing of an earlier order remains.
    // With it, the order totals keep growing from call to call.
    if (!accumulate) {
      account.OrderScenarioTotals().clear();
      account.ServerScenarioTotals().clear();
    }
    for (int b = -10; b <= 10; ++b) {
      const double v = b * 0.03 * quantity * price;
      account.OrderScenarioTotals()[b] += v;
      // Assigned, not added: the account's own scenario value plus this order's. The cast turns a
      // negative bucket into its unsigned bit pattern, the same form in which LoadedEngine writes
      // the bucket numbers.
      account.ServerScenarioTotals()[b] = account.ScenarioValue(static_cast<uint32_t>(b)) + v;
    }
  }
};

class BenchStrategy : public MarginStrategyEntry {
public:
  BenchStrategy(int32_t kind, int32_t quantity, double value, std::string description)
      : m_kind(kind), m_quantity(quantity), m_value(value), m_description(std::move(description)) {}
  int32_t GetKind() const override { return m_kind; }
  int32_t GetStockQuantity() const override { return m_quantity; }
  double GetRate() const override { return 0.5; }
  double GetValue() const override { return m_value; }
  std::string GetDescription() const override { return m_description; }

private:
  int32_t m_kind = 0;
  int32_t m_quantity = 0;
  double m_value = 0;
  std::string m_description;
};

class BenchOptimiser : public MinimumMarginOptimiser {
public:
  void ComputeMinimumMargin(StockAndOptionPositions &p) override {
    // The bound is inclusive, which gives one plain-stock strategy at index 0 and one more per
    // option: an option count of 8 yields 9 strategies. All of them carry the same stock quantity
    // and price.
    for (size_t i = 0; i <= p.GetOptionCount(); ++i)
      p.m_Strategies.push_back(std::make_unique<BenchStrategy>(i == 0 ? MarginStrategyEntry::kPlainStock : 1,
                                                               p.m_nStockQty, p.m_dStockPrice,
                                                               "Strategy " + std::to_string(i)));
  }
  int32_t Lp_Solve__worker(StockAndOptionPositions &p) override {
    // A flat quarter of the stock's value, in place of a real solve: 100 shares at 10 give 250.
    // The zero status is both stored in the positions and returned.
    p.m_dMinimumMargin = 0.25 * p.m_nStockQty * p.m_dStockPrice;
    p.m_nLpResult = 0;
    return 0;
  }
};

// One byte per code, so codes must stay within 0 to 255. Those above 127, such as 128 or 139, use
// the byte's high bit.
std::string Code(int c) { return std::string(1, static_cast<char>(c)); }
std::string Section(int code, const std::string &content) {
  std::string s = Code(code);
  return AppendLengthPrefixed(s, content);
}
std::string I64(int c, int64_t v) {
  std::string s = Code(c);
  return AppendInt64Value(s, v);
}
std::string Num(int c, double v) {
  std::string s = Code(c);
  return AppendNumberValue(s, v);
}
std::string Word(int c, uint32_t v) {
  std::string s = Code(c);
  return AppendUnsignedValue(s, v);
}
std::string S32(int c, int32_t v) {
  std::string s = Code(c);
  return AppendInt32Value(s, v);
}
// Uses AppendInt32, where S32 uses AppendInt32Value. Keep each field on the helper it has in
// LoadedEngine, as the two are separate encodings.
std::string Raw(int c, int32_t v) {
  std::string s = Code(c);
  return AppendInt32(s, static_cast<uint32_t>(v));
}
// Exchange, buy and sell are packed into one nested block behind a single length prefix. A
// position repeats the field once per exchange.
std::string Counts(const std::string &exchange, int32_t buy, int32_t sell) {
  std::string nested;
  AppendLengthPrefixed(nested, exchange);
  AppendInt32(nested, static_cast<uint32_t>(buy));
  AppendInt32(nested, static_cast<uint32_t>(sell));
  std::string s = Code(38);
  return AppendLengthPrefixed(s, nested);
}

// The account's symbol limit (including open orders), and each position's
// gross requirement, which grows with its number: a held symbol from S995 on
// is past the limit before any order.
constexpr int64_t kSymbolLimit = 1'000'000;
// S0 gives 5,000 and S99 gives 104,000, so an account of 100 positions stays far below the limit.
// With 2,000 positions the last one, S1999, reaches 2,004,000.
double SymbolGross(int i) { return 5000.0 + 1000.0 * i; }

struct LoadedEngine {
  BenchExposure exposure;
  BenchOptimiser optimiser;
  // The engine is built from the exposure model and the optimiser, so both are declared before it.
  // Members are destroyed in reverse order, so they also outlive it.
  CCreditLimitCheck engine{nullptr, [](CCreditLimitCheck &) { return std::make_unique<BenchQuotes>(); }, exposure,
                           &optimiser};
  CreditCheckAccount *account = nullptr;

  // positions must be at least 1, because the history loop takes a remainder by it.
  explicit LoadedEngine(int positions, int options_per_underlying) {
    account = engine.GetOrAddCheckAccount("ACC1");
    CTarv6Account &record = *account->GetServerAccount();
    std::string concentration;
    std::string entries;
    for (int i = 0; i < positions; ++i) {
      const std::string symbol = "S" + std::to_string(i);
      // The bucket cycles through -10 to 10 every 21 symbols: S0 adds "|S0[-10]=1000" and S20 adds
      // "|S20[10]=1020".
      concentration += "|" + symbol + "[" + std::to_string(i % 21 - 10) + "]=" + std::to_string(1000 + i);
      entries += Code(1);
      AppendLengthPrefixed(entries, symbol);
      entries += I64(2, 100 + i) + I64(4, 10) + I64(5, 20) + Num(8, SymbolGross(i)) + Num(9, 4000) + Num(17, 10) +
                 S32(34, 3) + S32(35, 3) + Counts("ARCA", 1, 1) + Counts("BATS", 1, 1) + Counts("EDGE", 1, 1);
      for (int k = 0; k < options_per_underlying; ++k) {
        // Each option is an entry of its own, opened by code 1 and its name, like the
        // underlying's. The first for S0 is "S0 CALL 20JAN27 5" with -1, the next ends in 6 with
        // 2, and so on alternately.
        entries += Code(1);
        AppendLengthPrefixed(entries, symbol + " CALL 20JAN27 " + std::to_string(5 + k));
        entries += I64(2, k % 2 ? 2 : -1) + Num(17, 1.5) + Num(18, 10);
      }
    }
    std::string values = I64(106, 1'000'000'000) + I64(108, 1'000'000'000) + I64(107, 1'000'000) +
                         I64(109, 100'000'000) + I64(110, kSymbolLimit) + I64(111, 1'000'000'000) +
                         I64(112, 1'000'000) + I64(115, 1'000'000'000'000) + I64(116, 1'000'000'000) +
                         I64(120, 1'000'000'000) + Word(119, 0x40 | 0x4000 | 0x10000 | 0x40000 | 0x80000) +
                         Raw(139, 100'000'000) + S32(141, 100) + S32(142, 100) + S32(143, 1000) + Raw(144, 1000) +
                         Raw(145, 100'000'000) + S32(146, 100'000'000) + Code(128);
    // This is the content of code 128, which ends the text built above, so no other field may come
    // between them.
    AppendLengthPrefixed(values, concentration);
    for (int b = -10; b <= 10; ++b) {
      values += Code(124);
      AppendInt32(values, static_cast<uint32_t>(b));
      AppendNumberValue(values, b * 1000.0);
    }
    // Both sections go in as one update, numbered by the record's own counter. The checks below
    // need the positions and limits already in place.
    record.Apply(Section(kTarv6PositionsSection, entries) + Section(kTarv6ValuesSection, values),
                 record.Counter().Next());
    // Interval history: many order keys of the account counted already.
    for (int i = 0; i < 2000; ++i) {
      CreditCheckResult r;
      int code = 0;
      // The third argument differs on every pass, giving 2,000 separate keys, while the symbols
      // repeat. With 100 positions, S5 is checked under 20 keys, from S5-B-ARCA to S1905-B-ARCA.
      engine.CheckOrder("ACC1", "S" + std::to_string(i % positions), "S" + std::to_string(i) + "-B-ARCA", 100, '1', 10,
                        r, code, creditflag::kNewOrder | creditflag::kLimitOrder, 0.01f, 2, 0);
    }
  }
};

// Orders of many symbols, sizes, sides, prices and exchanges. A buy of a
// symbol the account holds from S1000 on is refused by the symbol limit
// (-3); every other order passes every rule (1), the sells of held symbols
// because they only close (at most 1,000 shares, each position holds more).
// With 100 positions no order is refused; with 2,000 about a quarter are.
struct BenchOrder {
  std::string symbol;
  // Points into MakeOrders' static table, so it stays valid after that function returns.
  const char *destination;
  int32_t quantity;
  char side;
  double price;
  int symbolNumber;
};

std::vector<BenchOrder> MakeOrders() {
  static const char *const kDestinations[] = {"ARCA", "BATS", "EDGE"};
  std::vector<BenchOrder> orders;
  for (int k = 0; orders.size() < 1024; ++k) {
    // 37 shares no factor with 2,000, so no symbol repeats within the list. For k = 1 the order is
    // S37 to BATS, a sell of 200 at 10.01; k = 27 lands on S999 and is skipped.
    const int s = k * 37 % 2000;
    if (s >= 990 && s < 1000) // near the limit: the order's own money decides
      continue;
    orders.push_back({"S" + std::to_string(s), kDestinations[k % 3], 100 * (1 + k % 10), k % 2 ? '2' : '1',
                      10.0 + (k % 50) * 0.01, s});
  }
  return orders;
}

int ExpectedCode(const BenchOrder &order, int positions) {
  // A buy of S1000 gives -3 with 2,000 positions but 1 with 100, where that symbol is not held.
  return order.side == '1' && order.symbolNumber < positions && order.symbolNumber >= 1000 ? -3 : 1;
}

void BM_CheckOrderAllRules(benchmark::State &state) {
  const int positions = static_cast<int>(state.range(0));
  LoadedEngine loaded(positions, 0);
  const std::vector<BenchOrder> orders = MakeOrders();
  CreditCheckResult result;
  std::string message;
  int64_t refused = 0;
  std::string wrong;
  size_t at = 0;
  for (auto _ : state) {
    const BenchOrder &order = orders[at];
    const int code =
        CheckOrderOnEngine(&loaded.engine, "ACC1", order.symbol, order.destination, order.quantity, order.side,
                           order.price, result, message, creditflag::kNewOrder | creditflag::kLimitOrder, 0.01f, 2, 0);
    // Only the first mismatch is kept, with the message of that same check, before the next call
    // can overwrite it. It is reported after the loop.
    if (code != ExpectedCode(order, positions) && wrong.empty())
      wrong = order.symbol + " " + std::to_string(order.quantity) + (order.side == '1' ? " buy" : " sell") + " gave " +
              std::to_string(code) + " (" + message + "), not " + std::to_string(ExpectedCode(order, positions));
    refused += code < 0;
    if (++at == orders.size())
      at = 0;
  }
  if (!wrong.empty())
    state.SkipWithError(wrong.c_str());
  state.SetItemsProcessed(state.iterations());
  state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["refused_%"] =
      state.iterations() ? 100.0 * static_cast<double>(refused) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_CheckOrderAllRules)->Arg(100)->Arg(2000);

void BM_WriteMarginReport(benchmark::State &state) {
  // Eight options per underlying make 450 entries for 50 positions and 4,500 for 500.
  LoadedEngine loaded(static_cast<int>(state.range(0)), 8);
  std::string report;
  for (auto _ : state) {
    const double total = loaded.account->WriteMarginReport(report);
    benchmark::DoNotOptimize(total);
  }
  state.counters["bytes"] = static_cast<double>(report.size());
}
BENCHMARK(BM_WriteMarginReport)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
