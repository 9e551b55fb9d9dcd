/*
 * Each fake answers the engine's virtual calls from public fields that a test sets beforehand, so
 * a changed field takes effect at the next call. What the engine did comes back through the
 * request list, the call counters and the step log. The builders work from the inside out: value
 * pieces are joined as strings, wrapped into an account or position section, and handed to a
 * record by the apply helper. The fakes share no state with one another and take no locks.
 */
#pragma once
// Tests: the credit engine's neighbours as settable fakes, and payload
// builders that give server records their values.
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "libdov/credit/CreditEngineServices.h"
#include "libdov/credit/StockAndOptionPositions.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov::testing {

class FakeCreditQuoteClient : public CreditQuoteClient {
public:
  double GetPrice(std::string_view symbol) override {
    // The map is keyed by std::string with the default comparison, so the view must be copied
    // before the lookup.
    auto it = prices.find(std::string(symbol));
    // An unlisted symbol is priced 0, and find leaves the map as the test filled it, where
    // operator[] would add an entry.
    return it == prices.end() ? 0 : it->second;
  }
  double GetVolatility(std::string_view) override { return 0; }
  // Any non-empty root is accepted. The three outputs are written even when the result is false,
  // and the underlying always comes back empty.
  bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) override {
    underlying.clear();
    multiplier = 100;
    ratio = 1;
    return !root.empty();
  }
  bool IsLive() const override { return live; }
  bool KeepUnknownAccountsOut() const override { return keep_unknown_out; }
  double GetPriceEstimate(std::string_view symbol) override {
    // Only the estimate throws; GetPrice keeps answering while this flag is set.
    if (throw_on_price)
      throw std::runtime_error("price feed broken");
    return GetPrice(symbol);
  }
  bool IsIpoSymbol(std::string_view symbol) override { return ipo.count(std::string(symbol)) != 0; }
  bool IsClosingOnlySeries(std::string_view symbol) override { return closing_only.count(std::string(symbol)) != 0; }
  bool IsMarketOpen() const override { return market_open; }
  bool IsMarketClosed() const override { return market_closed; }
  // Records the name and delivers nothing. Repeated requests stay in the list, in call order.
  void RequestAccountTopic(const std::string &name) override { requests.push_back(name); }

  bool live = true;
  bool keep_unknown_out = true;
  bool market_open = true;
  // Independent of market_open: a test that wants a closed market sets both flags.
  bool market_closed = false;
  bool throw_on_price = false;
  std::map<std::string, double> prices;
  std::set<std::string> ipo;
  std::set<std::string> closing_only;
  std::vector<std::string> requests;
};

// Margin requirements and scenario values as the test sets them; the
// requirement defaults to the position's own requirement plus the order's
// money.
class FakeExposureModel : public CreditExposureModel {
public:
  double GetBuyMarginRequirement(const CTarv6PositionData &p, int32_t, double money) override {
    // Zero counts as a set requirement; only a negative one selects the formula. The money's sign
    // is dropped: a position requirement of 2000 with money of -500 gives 2500.
    return requirement >= 0 ? requirement : p.SymbolGrossInclOpen() + std::fabs(money);
  }
  double GetSellMarginRequirement(const CTarv6PositionData &p, int32_t, double money) override {
    return requirement >= 0 ? requirement : p.SymbolGrossInclOpen() + std::fabs(money);
  }
  bool AddsToBucket(const CTarv6PositionData &, int, char, int32_t) override { return adds_to_bucket; }
  double GetScenarioValue(const CTarv6PositionData &, int bucket, char, int32_t, double, int, double, bool) override {
    auto it = scenario.find(bucket);
    return it == scenario.end() ? 0 : it->second;
  }
  void ComputeOrderExposure(CTarv6Account &account, CTarv6PositionData *, char, int32_t, double, bool accumulate, int,
                            double) override {
    ++exposure_calls;
    // Without accumulate both totals start afresh, even when there is no contribution to add. With
    // it, a contribution of 50 to one bucket stands at 100 after the second call.
    if (!accumulate) {
      account.OrderScenarioTotals().clear();
      account.ServerScenarioTotals().clear();
    }
    for (const auto &[bucket, value] : contribution) {
      account.OrderScenarioTotals()[bucket] += value;
      // Assigned, not added: the order total already holds the earlier orders, so adding here
      // would count them twice.
      account.ServerScenarioTotals()[bucket] =
          account.ScenarioValue(static_cast<uint32_t>(bucket)) + account.OrderScenarioTotals()[bucket];
    }
  }

  double requirement = -1;
  bool adds_to_bucket = false;
  std::map<int, double> scenario;
  std::map<int, double> contribution;
  int exposure_calls = 0;
};

// One strategy as the test sets it.
class FakeMarginStrategyEntry : public MarginStrategyEntry {
public:
  int32_t GetKind() const override { return kind; }
  int32_t GetStockQuantity() const override { return quantity; }
  double GetRate() const override { return rate; }
  double GetValue() const override { return value; }
  std::string GetDescription() const override { return description; }

  int32_t kind = 0;
  int32_t quantity = 0;
  double rate = 0;
  double value = 0;
  std::string description;
};

// Pairs nothing: one plain-stock strategy per record and, once solved, a
// margin of a tenth of the stock's value plus 100 per option. `steps`
// records the calls in order ("compute SYM", "solve SYM").
class FakeMarginOptimiser : public MinimumMarginOptimiser {
public:
  // Leaves the margin untouched; that is set only by Lp_Solve__worker.
  void ComputeMinimumMargin(StockAndOptionPositions &p) override {
    ++calls;
    steps.push_back("compute " + p.m_szSymbol);
    auto stock = std::make_unique<FakeMarginStrategyEntry>();
    stock->kind = MarginStrategyEntry::kPlainStock;
    stock->quantity = p.m_nStockQty;
    stock->rate = 0.5;
    stock->value = p.m_nStockQty * p.m_dStockPrice;
    stock->description = "Long stock";
    // Computing the same record again replaces its strategy instead of adding a second one.
    p.m_Strategies.clear();
    p.m_Strategies.push_back(std::move(stock));
  }
  int32_t Lp_Solve__worker(StockAndOptionPositions &p) override {
    steps.push_back("solve " + p.m_szSymbol);
    // For 200 shares at 50 and 3 options: 0.1 * 200 * 50 + 100 * 3 = 1300.
    p.m_dMinimumMargin = 0.1 * p.m_nStockQty * p.m_dStockPrice + 100.0 * static_cast<double>(p.GetOptionCount());
    p.m_nLpResult = 0;
    p.m_bBusy = 0;
    return 0;
  }
  // Counts computations only; solves appear in steps alone.
  int calls = 0;
  std::vector<std::string> steps;
};

// Payload pieces for server records.
inline std::string PayloadCode(int code) { return std::string(1, static_cast<char>(code)); }
// The code takes one byte and the content follows with its length, so finished sections can be
// joined end to end.
inline std::string PayloadSection(int code, const std::string &content) {
  std::string out = PayloadCode(code);
  return AppendLengthPrefixed(out, content);
}
inline std::string Int64Value(int code, int64_t v) {
  std::string s = PayloadCode(code);
  return AppendInt64Value(s, v);
}
inline std::string NumberValue(int code, double v) {
  std::string s = PayloadCode(code);
  return AppendNumberValue(s, v);
}
inline std::string TextValue(int code, const std::string &v) {
  std::string s = PayloadCode(code);
  return AppendLengthPrefixed(s, v);
}
inline std::string WordValue(int code, uint32_t v) {
  std::string s = PayloadCode(code);
  return AppendUnsignedValue(s, v);
}
inline std::string SignedWordValue(int code, int32_t v) {
  std::string s = PayloadCode(code);
  return AppendInt32Value(s, v);
}
// Goes through AppendInt32 where SignedWordValue uses AppendInt32Value, so the two are not
// interchangeable. The cast keeps the bits: -1 is passed as 0xFFFFFFFF.
inline std::string RawWordValue(int code, int32_t v) {
  std::string s = PayloadCode(code);
  return AppendInt32(s, static_cast<uint32_t>(v));
}
inline std::string AccountValues(const std::string &values) { return PayloadSection(kTarv6ValuesSection, values); }
// Describes one position: the symbol under code 1 comes first, then the values that belong to it.
inline std::string PositionEntries(const std::string &symbol, const std::string &values) {
  std::string s = PayloadCode(1);
  AppendLengthPrefixed(s, symbol);
  return PayloadSection(kTarv6PositionsSection, s + values);
}
// Exchange counts of a position: code 38 with a nested key, buy and sell.
inline std::string ExchangeCounts(const std::string &exchange, int32_t buy, int32_t sell) {
  // Built separately because its length must be known before it can follow the code byte.
  std::string nested;
  AppendLengthPrefixed(nested, exchange);
  AppendInt32(nested, static_cast<uint32_t>(buy));
  AppendInt32(nested, static_cast<uint32_t>(sell));
  std::string s = PayloadCode(38);
  return AppendLengthPrefixed(s, nested);
}
inline void ApplyTo(CTarv6Data &record, const std::string &payload) {
  // The number comes from the record's own counter, so every call draws a new one.
  const Tarv6ApplyResult r = record.Apply(payload, record.Counter().Next());
  // Throwing stops the test here, before it can check a record that refused its values.
  if (!r.ok)
    throw std::runtime_error("test payload malformed");
}

} // namespace dov::testing
