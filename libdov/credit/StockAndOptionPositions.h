#pragma once
// The stock and option positions of one account on one underlying, gathered
// for the margin report and handed to the minimum-margin optimiser, which
// pairs them into strategies and finds the least margin they need.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dov {

class StockAndOptionPositions;

// One strategy of the optimiser's answer.
struct MarginStrategyEntry {
  static constexpr int32_t kPlainStock = 0x10000;
  int32_t kind = 0;
  int32_t quantity = 0;
  double rate = 0; // rate x value is the entry's Reg T requirement
  double value = 0;
  std::string description;
  const std::string &GetDescription() const { return description; }
};

class OptionPositionRecord {
public:
  OptionPositionRecord(std::string root, float strike, int32_t expiry, int32_t kind, int32_t quantity, float price,
                       float deliverable, float multiplier, StockAndOptionPositions *owner);

  // "ROOT CALL 20JAN17 150"; built once.
  const std::string &GetText() const;

  std::string root;
  float strike = 0;
  int32_t expiry_month = 0; // year x 100 + month
  int32_t expiry_day = 0;   // year x 10000 + month x 100 + day; 0 without a day
  int32_t kind = 0;         // 1 call, 2 put, 0 unknown
  int32_t quantity = 0;
  int32_t original_quantity = 0;
  int32_t index = -1; // 1-based place in the owner's list
  float price = 0;
  float deliverable = 0;
  float multiplier = 100;
  StockAndOptionPositions *owner = nullptr;

private:
  mutable std::string m_text;
};

class StockAndOptionPositions {
public:
  StockAndOptionPositions() = default;
  virtual ~StockAndOptionPositions() = default;
  StockAndOptionPositions(const StockAndOptionPositions &) = delete;
  StockAndOptionPositions &operator=(const StockAndOptionPositions &) = delete;

  // Parses "ROOT CALL|PUT [DD]MMMYY STRIKE" and appends the option; the
  // 1-based index, or 0 (logged) when the symbol has no strike part.
  int AddOptionPosition(const std::string &symbol, int32_t quantity, double price, double deliverable,
                        double multiplier);

  int32_t GetStockQuantity() const { return stock_quantity; }
  size_t GetOptionCount() const { return m_options.size(); }
  const OptionPositionRecord *GetOption(size_t i) const { return i < m_options.size() ? m_options[i].get() : nullptr; }
  // Slots may be empty.
  const MarginStrategyEntry *GetStrategy(size_t i) const {
    return i < strategies.size() ? strategies[i].get() : nullptr;
  }

  std::string account;    // at most 23 characters
  std::string underlying; // at most 31 characters
  int32_t stock_quantity = 0;
  double stock_price = 0;
  double minimum_margin = 0;
  int32_t margin_mode = 0;
  bool computed = false;
  std::vector<std::unique_ptr<MarginStrategyEntry>> strategies;

private:
  std::vector<std::unique_ptr<OptionPositionRecord>> m_options;
};

// The minimum-margin optimiser: fills the record's strategies and minimum
// margin and marks it computed.
class MinimumMarginOptimiser {
public:
  virtual ~MinimumMarginOptimiser() = default;
  virtual void ComputeMinimumMargin(StockAndOptionPositions &positions) = 0;
};

} // namespace dov
