#pragma once
// The client-side credit-limit engine: everything the credit checks read
// while the credit-limit session runs. The session's worker creates it when
// the session starts and deletes it when the session ends. It keeps the
// server's account records (filled by the worker), one check account per
// account the station checks, and the engine-wide defaults of the rules.
//
// Locks, always in this order: engine, account table, server account table,
// then a check account's interval and positions locks (innermost). The
// server records' own per-value locks may be taken under any of them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/credit/CreditEngineServices.h"
#include "libdov/credit/CreditLockRank.h"
#include "libdov/credit/StockAndOptionPositions.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov {

// Result codes of the checks.
namespace creditcode {
inline constexpr int kPassed = 1;
inline constexpr int kWarnInclOpen = -1;
inline constexpr int kWarnExclOpen = -2;
inline constexpr int kIssue = -11;
inline constexpr int kNotConnected = -14;
inline constexpr int kInvalidData = -17;
inline constexpr int kNotProfiled = -24;
} // namespace creditcode

class CCreditLimitCheck {
public:
  using QuoteClientFactory = std::function<std::unique_ptr<CreditQuoteClient>(CCreditLimitCheck &)>;

  // The exposure model and the optimiser outlive the engine; the optimiser
  // may be null (the margin report then has no minimum margins).
  CCreditLimitCheck(CreditEngineHost *host, const QuoteClientFactory &quotes, CreditExposureModel &exposure,
                    MinimumMarginOptimiser *optimiser);
  ~CCreditLimitCheck();
  CCreditLimitCheck(const CCreditLimitCheck &) = delete;
  CCreditLimitCheck &operator=(const CCreditLimitCheck &) = delete;

  CreditEngineHost *GetHost() const { return m_host; }
  CreditQuoteClient &Quotes() { return *m_quotes; }
  // The quote client, or none when the engine was made without one.
  CreditQuoteClient *FindQuotes() { return m_quotes.get(); }
  CreditExposureModel &Exposure() { return m_exposure; }
  MinimumMarginOptimiser *Optimiser() { return m_optimiser; }
  Tarv6UpdateCounter &Counter() { return m_counter; }
  bool IsConnected() const { return m_quotes && m_quotes->IsLive(); }

  // The server record of a name, created (and kept for the engine's life)
  // when missing; null for an empty name.
  CTarv6Account *GetOrAddServerAccount(const std::string &name);
  // GetOrAddServerAccount, then a request for the account's topic.
  CTarv6Account *AddAccountTopic(const std::string &name);
  size_t GetServerAccountCount() const;
  size_t GetServerAccountCapacity() const;

  CreditCheckAccount *GetOrAddCheckAccount(const std::string &name);
  CreditCheckAccount *FindAccount(const std::string &name);
  bool IsAccountStoppedByServer(const std::string &name);
  StockAndOptionPositions *GetStockAndOptionPositions(const std::string &account, const std::string &underlying);

  // The engine-level check of one order (of one order of a batch). True when
  // it passed; otherwise code holds the refusal or the warning.
  bool CheckOrder(const std::string &account, const std::string &symbol, const std::string &key, int32_t quantity,
                  char side, double price, CreditCheckResult &result, int &code, uint32_t flags, float tick,
                  int decimals, char open_close);
  bool CheckBatchOrder(const std::string &account, const std::string &symbol, const std::string &key, int32_t quantity,
                       char side, double price, CreditCheckResult &result, int &code, uint32_t flags,
                       double &account_sum, double &group_sum, int index, int count);

  double GetLastPrice(const std::string &symbol);
  bool IsIpoSymbol(const std::string &symbol);
  bool IsClosingOnlySeries(const std::string &symbol);
  bool IsMarketOpen() const { return m_quotes && m_quotes->IsMarketOpen(); }
  bool IsMarketClosed() const { return m_quotes && m_quotes->IsMarketClosed(); }
  bool IsDailyLossCheckOn() const { return m_dailyLoss; }

  int64_t GetIntervalSeconds();
  int64_t GetIntervalMaxCount();
  int64_t GetIntervalMoneyTier1();
  int64_t GetIntervalMoneyTier2();
  int64_t GetIntervalMoneyTier3();
  int64_t GetIntervalMoneyTier4();
  int64_t GetDefaultMaxOrderMoney();
  int64_t GetDefaultMaxOrderQuantity();
  int64_t GetDefaultSymbolLimitInclOpen();
  int64_t GetDefaultSymbolLimitExclOpen();

  // The utilisation (whole percent) from which the margin warnings are given;
  // 80 to 100, 80 by default. Each engine keeps its own.
  void SetWarningLimitPercentOverride(int percent);
  int GetWarningLimitPercentOverride() const { return m_warningPercent.load(); }

  // Texts of a result code: the short reason and the long message.
  static const char *GetCheckResultName(int code);
  static void FormatCheckMessage(int code, const CreditCheckResult &result, std::string &message);

private:
  bool CheckOrderLocked(const std::string &account, const std::string &symbol, const std::string &key, int32_t quantity,
                        char side, double price, CreditCheckResult &result, int &code, uint32_t flags, float tick,
                        int decimals, char open_close, double *account_sum, double *group_sum, int index, int count);

  std::map<std::string, std::unique_ptr<CreditCheckAccount>> m_accounts;
  bool m_dailyLoss = true;
  CreditEngineHost *m_host;
  Tarv6UpdateCounter m_counter;
  // The server account table: by name, and in order of creation.
  std::map<std::string, std::unique_ptr<CTarv6Account>> m_serverByName;
  std::vector<CTarv6Account *> m_serverList;
  mutable CreditRankedLock m_serverLock{CreditLockRank::ServerAccountTable};
  std::unique_ptr<CreditQuoteClient> m_quotes;
  CreditExposureModel &m_exposure;
  MinimumMarginOptimiser *m_optimiser;
  CreditRankedLock m_engineLock{CreditLockRank::Engine};
  CreditRankedLock m_accountLock{CreditLockRank::AccountTable};
  plat::CriticalSection m_intervalDefaultsLock;
  plat::CriticalSection m_sizeDefaultsLock;
  int64_t m_intervalSeconds = 1;
  int64_t m_intervalMaxCount = 5;
  int64_t m_intervalMoney[4] = {250000, 500000, 1000000, 2000000};
  int64_t m_defaultMaxMoney = 500000;
  int64_t m_defaultMaxQuantity = 100000;
  int64_t m_defaultSymbolIncl = -1;
  int64_t m_defaultSymbolExcl = -1;
  std::atomic<int> m_warningPercent{80};
};

// What the session's CheckOrder and CheckOrders do around the engine: the
// argument checks, the connection test, the order key, and the result's
// reason and message. engine may be null.
int CheckOrderOnEngine(CCreditLimitCheck *engine, const std::string &account, const std::string &symbol,
                       const char *destination, int32_t quantity, char side, double price, CreditCheckResult &result,
                       std::string &message, uint32_t flags, float tick, int decimals, char open_close);
int CheckOrdersOnEngine(CCreditLimitCheck *engine, const CreditCheckBatch &batch, CreditCheckResult &result,
                        std::string &message, uint32_t flags);

// "SYMBOL-B" or "SYMBOL-S", then "-DESTINATION" when there is one.
std::string MakeCreditOrderKey(const std::string &symbol, char side, const char *destination);
// The side code of a batch order's side text; 0 when it names no side.
char MapBatchSide(const std::string &side);
bool IsBuySide(char side);

// Number texts of the long messages.
std::string FormatCreditMoney(int64_t value);
std::string FormatCreditPrice(int64_t ten_thousandths);
std::string FormatCreditTick(int64_t decimals, int64_t units);

} // namespace dov
