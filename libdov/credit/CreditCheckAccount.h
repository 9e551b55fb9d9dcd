#pragma once
// The credit engine's state of one account: the link to the server's record
// of the account, what the order rules keep between orders (interval
// counters, warning memory, concentration buckets) and the positions of the
// margin report.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/CreditLockRank.h"
#include "libdov/credit/StockAndOptionPositions.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov {

class CCreditLimitCheck;
class CreditCheckAccount;

// Check flags word: per-order bits from the sender, extended by the server
// account's flags.
namespace creditflag {
inline constexpr uint32_t kNoChecks = 0x1;
inline constexpr uint32_t kLiquidationOnly = 0x2;
inline constexpr uint32_t kNoSizeLimits = 0x4;
inline constexpr uint32_t kNoConcentration = 0x8;
inline constexpr uint32_t kNoNetExposure = 0x10;
inline constexpr uint32_t kDefaultSymbolLimits = 0x20;
inline constexpr uint32_t kMarketOrder = 0x40;
inline constexpr uint32_t kNewOrder = 0x80;
inline constexpr uint32_t kStopOrder = 0x100;
inline constexpr uint32_t kMarketOnOpen = 0x200;
inline constexpr uint32_t kMarketOnClose = 0x400;
inline constexpr uint32_t kOnOpen = 0x800;
inline constexpr uint32_t kOnClose = 0x1000;
inline constexpr uint32_t kReducedChecks = 0x2000;
inline constexpr uint32_t kLimitOrder = 0x4000;
inline constexpr uint32_t kBoothOverride = 0x8000;
inline constexpr uint32_t kOtcbb = 0x10000;
inline constexpr uint32_t kRiskReducingOnly = 0x20000;
inline constexpr uint32_t kNoTickCheck = 0x40000;
} // namespace creditflag

// Orders of one key (or of the whole account) in the current interval.
struct CreditCheckIntervalEntry {
  int32_t count = 0;
  int64_t interval = 0;
  double money = 0;
  double last_price = 0;
  // Whether an order at price repeats the last one: the same price, or at
  // least as aggressive (buy at or above, sell at or below).
  bool IsRepeatPrice(double price, bool buy) const;
};

struct CreditConcentrationBucket {
  int32_t bucket = 0;
  double value = 0;
  double threshold = 0;
};

// Fills an account's report positions from another source than the server
// record (the margin window's own positions).
class MarginPositionSource {
public:
  virtual ~MarginPositionSource() = default;
  virtual bool FillPositions(CreditCheckAccount &account) = 0;
};

struct MarginSummary {
  int32_t stock_quantity = 0;
  double reg_t = 0;
  double minimum_margin = 0;
  size_t option_count = 0;
  double stock_price = 0;
  bool operator==(const MarginSummary &) const = default;
};

class CreditCheckAccount {
public:
  CreditCheckAccount(CTarv6Account *server, CCreditLimitCheck *engine);
  ~CreditCheckAccount();
  CreditCheckAccount(const CreditCheckAccount &) = delete;
  CreditCheckAccount &operator=(const CreditCheckAccount &) = delete;

  CTarv6Account *GetServerAccount() const { return m_server; }
  const std::string &GetName() const { return m_name; }
  CCreditLimitCheck *GetEngine() const { return m_engine; }
  bool IsGroupAccount() const { return m_groupAccount; }
  void MarkGroupAccount() { m_groupAccount = true; }

  // The server record's position of a symbol; null for an empty symbol or
  // without a server record.
  CTarv6PositionData *GetOrAddPosition(const std::string &symbol);
  CTarv6PositionData *FindPosition(const std::string &symbol) const;

  // Readers with fixed defaults while there is no server record.
  double GetMarginRequirementInclOpen() const;
  double GetMarginRequirementExclOpen() const;
  double GetTodayProfitLoss() const;
  double GetEquityAdjustment() const;
  int64_t GetMarginLimitInclOpen() const;
  int64_t GetWarningBaseInclOpen() const;
  int64_t GetMarginLimitExclOpen() const;
  int64_t GetWarningBaseExclOpen() const;
  int64_t GetSymbolLimitInclOpen() const;
  int64_t GetSymbolLimitExclOpen() const;
  int64_t GetDailyLossLimit() const;
  int64_t GetIntervalMoneyLimit() const;
  int64_t GetIntervalCountLimit() const;
  int64_t GetMaxOrderQuantity() const;
  int64_t GetMaxOrderMoney() const;
  int64_t GetValueLimitCurrent(int i) const;
  int64_t GetValueLimit(int i) const;
  std::string GetGroupName() const;
  std::string GetServerAccountName() const;
  uint32_t GetServerFlags() const;
  bool HasMarginLimits() const;

  // The order rules. CheckOrder and CheckBatchOrder return true when the
  // order passed; otherwise code holds the refusal or the warning (-1, -2).
  bool CheckOrder(const std::string &symbol, const std::string &key, int32_t quantity, char side, double price,
                  CreditCheckResult &result, int &code, uint32_t flags, CreditCheckAccount *group, float tick,
                  int decimals, char open_close);
  bool CheckBatchOrder(const std::string &symbol, const std::string &key, int32_t quantity, char side, double price,
                       CreditCheckResult &result, int &code, uint32_t flags, double &running_sum, int index, int count,
                       CreditCheckAccount *group);
  bool CheckSellLong(const std::string &symbol, int32_t quantity);
  char ResolveSellSide(const std::string &symbol, char side, int32_t quantity);
  char GetOpenCloseIndicator(const std::string &symbol, char side, int32_t quantity);
  // Whether selling quantity of symbol (a stock, or a call on underlying)
  // leaves the account short over all its positions.
  bool WouldGoShort(const std::string &underlying, const std::string &symbol, int32_t quantity);

  // The margin report.
  void SetPositionSource(MarginPositionSource *source) { m_source = source; }
  StockAndOptionPositions *FindPositions(const std::string &underlying);
  StockAndOptionPositions *GetOrAddPositions(const std::string &underlying);
  void ClearPositions();
  bool BuildPositions();
  double WriteMarginReport(std::string &out);
  double SaveMarginReport(const std::string &file_name);
  std::map<std::string, MarginSummary> GetMarginSummaries();
  // The positions lock, for a position source that fills the map.
  CreditRankedLock &PositionsLock() { return m_positionsLock; }

  // State the rules keep (tests and windows).
  int GetLastWarningPercentInclOpen() const { return m_lastWarningIncl; }
  int GetLastWarningPercentExclOpen() const { return m_lastWarningExcl; }

private:
  struct Underlying {
    CTarv6PositionData *stock = nullptr;
    std::set<CTarv6PositionData *> options;
  };
  struct Order;
  bool RunRules(Order &o);
  bool CheckAccountAndSize(Order &o);
  bool CheckFlowRules(Order &o);
  bool CheckWashSale(Order &o);
  bool CheckOddLot(Order &o);
  bool CheckPriceBands(Order &o);
  bool CheckMarginRules(Order &o);
  bool CheckExposure(Order &o);
  bool CheckConcentration(Order &o);
  bool CheckRiskReducing(Order &o);
  bool CheckIntervals(Order &o);
  bool CheckEstablishingMargin(Order &o);
  bool CheckPreMarket(Order &o);
  bool CheckBatchMarginTotal(Order &o);
  void Warn(Order &o, int64_t requirement, int64_t base, int64_t adjustment, int64_t limit_total, int &stored,
            int warning_code);
  bool CountInterval(Order &o, CreditCheckIntervalEntry &entry, int64_t interval, int64_t count_limit,
                     int64_t money_limit);
  int64_t Equity() const;
  bool EquityRuleApplies() const;

  CTarv6Account *m_server;
  std::string m_name;
  MarginPositionSource *m_source = nullptr;
  std::map<std::string, Underlying> m_underlyings;
  std::map<std::string, std::unique_ptr<StockAndOptionPositions>> m_positions;
  CreditRankedLock m_positionsLock{CreditLockRank::Innermost};
  std::map<std::string, CreditCheckIntervalEntry> m_intervals;
  CreditCheckIntervalEntry m_total;
  CreditRankedLock m_intervalLock{CreditLockRank::Innermost};
  CreditRankedLock m_totalLock{CreditLockRank::Innermost};
  CCreditLimitCheck *m_engine;
  bool m_groupAccount = false;
  int m_lastWarningIncl = 0;
  int m_lastWarningExcl = 0;
  std::array<CreditConcentrationBucket, 4> m_buckets{};
  bool m_batchConcentration = false;
};

// The entry "|symbol[bucket]=amount" of a concentration text; false when the
// symbol has none or the entry is not well formed.
bool FindConcentrationEntry(std::string_view text, const std::string &symbol, int &bucket, int64_t &amount);

} // namespace dov
