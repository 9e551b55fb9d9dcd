#pragma once
// The stock and option positions of one account on one underlying, gathered
// for the margin report and handed to the minimum-margin optimiser, which
// pairs them into strategies and finds the least margin they need. The
// record holds the optimiser's inputs and results; the optimiser itself
// (libdov/options) reaches it only through MinimumMarginOptimiser.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dov {

class MarginStrategy;
class StockAndOptionPositions;

// One strategy of the optimiser's answer, as the margin report reads it.
class MarginStrategyEntry {
public:
  static constexpr int32_t kPlainStock = 0x10000;
  virtual ~MarginStrategyEntry() = default;
  virtual int32_t GetKind() const = 0;
  // Shares of the account's stock in the strategy.
  virtual int32_t GetStockQuantity() const = 0;
  // The two figures whose product is the strategy's Reg T requirement: the
  // fraction of it that the solution uses and its margin.
  virtual double GetRate() const = 0;
  virtual double GetValue() const = 0;
  virtual std::string GetDescription() const = 0;
};

// One option position of a record.
class OptionPositionRecord {
public:
  static constexpr int32_t kPut = 1;
  static constexpr int32_t kCall = 2;

  // `expiry`: YYMMDD (10000 or more) or YYMM.
  OptionPositionRecord(std::string root, float strike, int32_t expiry, int32_t putCall, int32_t quantity, float price,
                       float deliverable, float multiplier, StockAndOptionPositions *owner);

  // "ROOT CALL 20JAN17 150"; built once.
  const std::string &GetText() const;
  // "ROOT PUT  17JAN25\t150.00": the optimiser's dump.
  std::string GetDescription() const;

  // The strike over the deliverable multiplier (unless that is 0 or 1).
  float GetAdjustedStrike() const;
  // Quantity x multiplier (100 when 0), truncated.
  int32_t GetShareQuantity() const;
  // Standard 100-share deliverables: quantity x multiplier x deliverable
  // (when not 0) / 100, truncated toward zero.
  int32_t GetStandardLots() const;
  // The expiry date when known, else the expiry month.
  int32_t GetExpirationKey() const;
  // At stock price S: S - K for a put when S >= K, K - S for a call when
  // K >= S, else 0.
  double GetOutOfTheMoney(double stockPrice) const;
  // The contracts of this position that make `lots` standard deliverables.
  int32_t ContractsForLots(int32_t lots) const;
  // The position's row name in the minimum-margin linear program: root in
  // capitals, P or C, expiry date (YYMMDD) or month (YYMM), strike text
  // ("IBM_P_170120_150"). Positions of one name are one holding.
  std::string GetLegName() const;

  std::string m_szSymbol; // the root, at most 7 characters
  float m_fStrike = 0;
  int32_t m_nExpYYMM = 0; // year x 100 + month
  int32_t m_nExpDate = 0; // year x 10000 + month x 100 + day; 0 without a day
  int32_t m_nPutCall = 0; // kPut, kCall, 0 neither
  int32_t m_nQuantity = 0;
  int32_t m_nOriginalQuantity = 0;
  int32_t m_nIndex = -1; // 1-based place in the owner's list
  float m_fPrice = 0;
  float m_fDeliverableMultiplier = 1; // positive
  float m_fMultiplier = 100;          // shares per contract; 0 counts as 100
  StockAndOptionPositions *m_pOwner = nullptr;

  // The optimiser's working values.
  int32_t m_nRank = -1; // 1-based place in the sorted list
  int32_t m_nUnallocated = 0;
  float m_fSingleMargin = 0;                  // the whole position as a Single, per contract
  std::vector<MarginStrategy *> m_Strategies; // candidates using the position as a leg

private:
  mutable std::string m_text;
};

class StockAndOptionPositions {
public:
  StockAndOptionPositions() = default;
  // Stops a running worker solve (abort flag) and joins it first.
  virtual ~StockAndOptionPositions();
  StockAndOptionPositions(const StockAndOptionPositions &) = delete;
  StockAndOptionPositions &operator=(const StockAndOptionPositions &) = delete;

  // Parses "ROOT CALL|PUT [DD]MMMYY STRIKE" and appends the option; the
  // 1-based index, or 0 (logged) when the symbol cannot be read. A second
  // position with the same root, kind, expiry and strike is merged into the
  // first (logged once), so one linear-program row covers the holding.
  int AddOptionPosition(const std::string &symbol, int32_t quantity, double price, double deliverable,
                        double multiplier);

  int32_t GetStockQuantity() const { return m_nStockQty; }
  size_t GetOptionCount() const { return m_Options.size(); }
  const OptionPositionRecord *GetOption(size_t i) const { return i < m_Options.size() ? m_Options[i].get() : nullptr; }
  // Slots may be empty.
  const MarginStrategyEntry *GetStrategy(size_t i) const {
    return i < m_Strategies.size() ? m_Strategies[i].get() : nullptr;
  }
  // The stock's requirement per share (long 25 %, short by price), cached
  // in m_dStockReqPerShare while not 0.
  double GetStockRequirementPerShare();
  // Joins a finished (or aborted) worker solve.
  void JoinWorker();

  std::string m_szAccount; // at most 23 characters
  std::string m_szSymbol;  // the underlying, at most 31 characters
  int32_t m_nStockQty = 0;
  double m_dStockPrice = 0;
  double m_dStockFactor = 0; // |factor| multiplies the stock requirement; 0 counts as 1
  uint8_t m_bRegT = 0;       // stock at 50 % of its value
  uint8_t m_bFullValue = 0;  // stock at 100 % of its value (wins over Reg T)
  int32_t m_nMarginMode = 0;
  int32_t m_nLpSeconds = 0; // time limit of the solve; 0: 15 seconds
  uint32_t m_nKindMask = 0; // enabled strategy kinds; 0: all
  bool m_bComputed = false;
  std::vector<std::unique_ptr<OptionPositionRecord>> m_Options;

  // The optimiser's results.
  std::vector<OptionPositionRecord *> m_pSorted;
  std::vector<std::unique_ptr<MarginStrategyEntry>> m_Strategies;
  int32_t m_nStockUnallocated = 0;
  double m_dStockReqPerShare = 0;
  double m_dMinimumMargin = 0;
  double m_dSolveSeconds = 0;
  int32_t m_nLpResult = -7;
  double m_dGapPercent = 0;

  // A solve may run on a worker thread: the busy flag is set while it
  // runs, the abort flag stops it.
  std::atomic<uint8_t> m_bBusy{0};
  std::atomic<uint8_t> m_bAbort{0};
  std::thread m_hThread;
};

// The minimum-margin optimiser (libdov/options): ComputeMinimumMargin pairs
// the positions into priced candidate strategies, Lp_Solve__worker solves
// for the least margin and stores it with its result in the record.
class MinimumMarginOptimiser {
public:
  virtual ~MinimumMarginOptimiser() = default;
  virtual void ComputeMinimumMargin(StockAndOptionPositions &positions) = 0;
  virtual int32_t Lp_Solve__worker(StockAndOptionPositions &positions) = 0;
};

} // namespace dov
