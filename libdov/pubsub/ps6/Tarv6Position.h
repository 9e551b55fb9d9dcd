#pragma once
// One position of a credit-limit account: what the server sends for one
// symbol (quantities, money, prices, limits, scenario entries, order counts
// per exchange) and what the station derives from the symbol (instrument
// kind, option right, strike, underlying, multiplier, a price step for
// stress tests, the inverse and index product lists).
//
// Created by its account's position table; applied on the credit worker
// thread; read value by value on the user-interface thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps6/Tarv6Data.h"

namespace dov {

// Position attribute bits.
inline constexpr uint32_t kPositionCostOnly = 0x1; // from the server
inline constexpr uint32_t kPositionInverse = 0x2;
inline constexpr uint32_t kPositionHyphen = 0x4;
inline constexpr uint32_t kPositionServer8 = 0x8;
inline constexpr uint32_t kPositionIndex = 0x10;

// Change-flags bit of a Reset that cleared values.
inline constexpr uint32_t kTarv6ResetBit = 0x1000;

// Products that move against the market, and products tied to broad market
// indexes (exact, case-sensitive).
bool IsInverseProduct(std::string_view symbol);
bool IsIndexProduct(std::string_view symbol);
// False for a null text.
bool HasHyphen(const char *text);

struct Tarv6ScenarioEntry {
  double price = 0;
  double second = 0;
  int64_t quantity = 0;
  bool operator==(const Tarv6ScenarioEntry &) const = default;
};

struct Tarv6ExchangeCount {
  int32_t buy = 0;
  uint32_t buy_update = 0;
  int32_t sell = 0;
  uint32_t sell_update = 0;
};

// Every server value of a position at one moment, for comparisons and
// windows that show them all.
struct Tarv6PositionValues {
  std::string symbol;
  std::map<int, int64_t> integers; // by code
  std::map<int, double> numbers;   // by code
  std::map<int, uint32_t> words;   // by code (28, 29, 33-35, 39-46)
  std::string currency;
  std::map<uint32_t, Tarv6ScenarioEntry> scenarios;
  std::map<std::string, std::pair<int32_t, int32_t>> exchange_counts; // buy, sell
  bool operator==(const Tarv6PositionValues &) const = default;
};
void PrintTo(const Tarv6PositionValues &v, std::ostream *os);

class CTarv6PositionData : public CTarv6Data {
public:
  // Classifies the symbol; quotes may be null.
  CTarv6PositionData(std::string symbol, Tarv6UpdateCounter &counter, Tarv6QuoteSource *quotes);
  ~CTarv6PositionData() override;

  // The position's entry alone (byte 1, symbol, changed values).
  uint32_t GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image) override;
  // A stand-alone run of position values (codes 2-46, no marker or symbol).
  Tarv6ApplyResult Apply(std::string_view payload, uint32_t update) override;
  // Clears the server values unless keep bit 0x2 is set.
  void Reset(uint32_t keep_bits) override;

  // Applies values from the reader until a byte outside 2-100 (left unread).
  // With target null the values are only checked. Past: malformed there.
  static tarv6::Read ApplyValues(CTarv6PositionData *target, BinaryMessageReader &reader, uint32_t update);
  // Appends byte 1, the symbol and (selection 0x2) the values changed after
  // since, raising highest to the update numbers written.
  void AppendChanges(std::string &buffer, uint32_t since, uint32_t selection, uint32_t &highest) const;

  // Single values by code, each under its lock.
  int64_t GetInteger(int code) const;
  double GetNumber(int code) const;
  uint32_t GetWord(int code) const;
  uint32_t GetUpdateNumber(int code) const;
  Tarv6PositionValues GetValues() const;

  int64_t StartQuantity() const { return GetInteger(2); }
  int64_t TradedQuantity() const { return GetInteger(3); }
  int64_t OpenBuyQuantity() const { return GetInteger(4); }
  int64_t OpenSellQuantity() const { return GetInteger(5); }
  int64_t Quantity6() const { return GetInteger(6); }
  int64_t Quantity7() const { return GetInteger(7); }
  double SymbolGrossInclOpen() const { return GetNumber(8); }
  double SymbolGrossExclOpen() const { return GetNumber(9); }
  double Amount10() const { return GetNumber(10); }
  double StartMoney() const { return GetNumber(11); }
  double TradedMoney() const { return GetNumber(12); }
  double OpenBuyMoney() const { return GetNumber(13); }
  double OpenSellMoney() const { return GetNumber(14); }
  double Multiplier() const { return GetNumber(15); }
  double Strike() const { return GetNumber(16); }
  double Price() const { return GetNumber(17); }
  double UnderlyingPrice() const { return GetNumber(18); }
  int64_t Quantity19() const { return GetInteger(19); }
  std::string Currency() const;
  double Amount21() const { return GetNumber(21); }
  double Amount22() const { return GetNumber(22); }
  double PriceStep() const { return GetNumber(23); }
  double DeliverableRatio() const { return GetNumber(25); }
  double Amount26() const { return GetNumber(26); }
  double Amount27() const { return GetNumber(27); }
  uint32_t PositionAttributes() const { return GetWord(28); }
  int32_t Value29() const { return static_cast<int32_t>(GetWord(29)); }
  int32_t SymbolGrossLimitThousands() const { return static_cast<int32_t>(GetWord(33)); }
  int32_t Value34() const { return static_cast<int32_t>(GetWord(34)); }
  int32_t Value35() const { return static_cast<int32_t>(GetWord(35)); }
  // Ten-thousandths; 39, 43, 45 sell side, 40, 44, 46 buy side.
  int32_t PriceLimit(int code) const { return static_cast<int32_t>(GetWord(code)); }
  std::map<uint32_t, Tarv6ScenarioEntry> ScenarioEntries() const;

  // ---- the figures the risk window reads, by meaning, each under its lock
  int64_t GetPreviousPosition() const { return StartQuantity(); }
  int64_t GetTodayQuantity() const { return TradedQuantity(); }
  // Cash flow of the start position: minus its value at the previous close.
  double GetPreviousPositionCost() const { return StartMoney(); }
  double GetTodayProceeds() const { return TradedMoney(); }
  double GetProfitAndLoss() const { return Amount10(); }
  double GetMarketPrice() const { return Price(); }
  double GetUnderlyingPrice() const { return UnderlyingPrice(); }
  double GetDeliverableMultiplier() const { return DeliverableRatio(); }
  // The price change of one 0.3-vol step of the underlying.
  double GetStepPriceMove() const { return PriceStep(); }
  double GetProfitAndLossDown15() const { return Amount26(); }
  double GetProfitAndLossUp15() const { return Amount27(); }
  // The theoretical P/L at the worse of steps -10 and +10.
  double GetWorstStepProfitAndLoss() const { return Amount22(); }
  // The server's record of a step (-10 to +10): theoretical price,
  // theoretical P/L and the quantity with open orders filled at the step's
  // price; false (and out untouched) when it sent none for the step.
  bool GetStepRecord(int step, Tarv6ScenarioEntry &out) const;
  // Counts of one exchange; false when the exchange has none.
  bool GetExchangeCounts(const std::string &exchange, int32_t &buy, int32_t &sell) const;
  // Buy and sell counts of every exchange, copied under their one lock (the
  // layering rules read these alone, not every value of GetValues).
  std::map<std::string, std::pair<int32_t, int32_t>> ExchangeCounts() const;

  // Classification, fixed at construction.
  bool IsOption() const { return m_isOption; }
  bool IsCurrency() const { return m_isCurrency; }
  bool IsFuture() const { return m_isFuture; }
  bool IsCf() const { return m_isCf; }
  bool IsCfeFuture() const { return m_isCfeFuture; }
  bool IsPlainSecurity() const { return m_isPlain; }
  char OptionRight() const { return m_optionRight; }
  const std::string &UnderlyingSymbol() const { return m_underlying; }

  uint32_t GetChangeFlags() const { return m_changeFlags.load(std::memory_order_relaxed); }
  int32_t GetAppliedSections() const { return m_appliedSections.load(std::memory_order_relaxed); }
  uint32_t GetId() const { return m_id; }
  void SetId(uint32_t id) { m_id = id; }

  // The credit check's own per-side state (side 0 buy, 1 sell), read and
  // written only by it under the side's lock.
  struct SideState {
    mutable plat::CriticalSection cs;
    int64_t last_event_time = 0;
    uint16_t back_off_count = 0;
  };
  SideState &Side(int side) { return m_sides[side == 0 ? 0 : 1]; }

  // The scenario grid of the stress arithmetic: index to value; belongs to
  // the credit check's thread.
  std::map<int32_t, double> &ScenarioGrid() { return m_scenarioGrid; }
  const std::map<int32_t, double> &ScenarioGrid() const { return m_scenarioGrid; }

private:
  tarv6::ValueSlots Slots() const;
  void Classify(Tarv6QuoteSource *quotes);
  void InitValues();
  void MarkChanged(uint32_t bit, uint32_t update);
  void SetFlag(uint32_t bit) { m_changeFlags.fetch_or(bit, std::memory_order_relaxed); }

  std::array<tarv6::Locked<int64_t>, 7> m_integers;
  std::array<tarv6::Locked<double>, 17> m_numbers;
  std::array<tarv6::Word, 13> m_words;
  std::string m_underlying;
  std::atomic<uint32_t> m_currency{0}; // three characters, little-endian
  uint32_t m_currencyUpdate = 0;
  bool m_isOption = false;
  bool m_isCurrency = false;
  bool m_isFuture = false;
  bool m_isCf = false;
  bool m_isCfeFuture = false;
  bool m_isPlain = true;
  char m_optionRight = 0;

  mutable plat::CriticalSection m_scenarioCs;
  std::map<uint32_t, Tarv6ScenarioEntry> m_scenarios;
  uint32_t m_scenariosUpdate = 0;

  mutable plat::CriticalSection m_countsCs;
  std::map<std::string, Tarv6ExchangeCount, std::less<>> m_counts;
  uint32_t m_countsHighest = 0;

  std::atomic<uint32_t> m_changeFlags{0};
  std::atomic<int32_t> m_appliedSections{0};
  std::array<SideState, 2> m_sides;
  std::map<int32_t, double> m_scenarioGrid;
  uint32_t m_id = 0;
};

} // namespace dov
