#pragma once
// The positions of the trader's accounts and of groups of accounts: per
// symbol, built from start-of-day lines, the day's orders and their fills,
// allocations and manual adjustments, with the accounts' credit limits,
// balances and liquidity totals on top. The document owns one collection.
// User-interface thread only; no locks.
//
// Signs: quantities are positive long or bought and negative short or sold;
// money is cash flow, negative for purchases. Reads choose a side (1 net,
// 2 long or bought, 3 short or sold) and a period (1 today, 2 start of day,
// any other both).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/positions/PMACache.h"
#include "app/positions/PositionChangeNotifier.h"
#include "app/positions/SecurityFacts.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class CustomerGroup;
class CustomerPosition;
class CustomerPositionCollection;
class DotOrder;
class PositionHost;
struct OrderFill;

// One account's share of an order's executions, handed over by the
// allocation code.
struct PositionAllocation {
  std::string source;
  std::string id;
  double quantity = 0;
  double openRatio = 0;
  DotOrder *order = nullptr;
};

struct StartPositionLine {
  int64_t quantity = 0;
  double money = 0;
  std::string currency;
  double sellQuantityLimit = -1.0;
};

struct PositionAdjustment {
  int64_t quantity = 0;
  double money = 0;
};

class CustomerPositionItem : public PositionChangeNotificationClient {
public:
  CustomerPositionItem(const std::string &symbol, CustomerPosition &owner);
  ~CustomerPositionItem() override;
  CustomerPositionItem(const CustomerPositionItem &) = delete;
  CustomerPositionItem &operator=(const CustomerPositionItem &) = delete;

  void OnPositionChange(const PositionChange &) override {}

  void AddOrder(DotOrder *order, bool allFills);
  void RemoveOrder(DotOrder *order);
  void SetStartLine(const std::string &key, int64_t quantity, double money, const std::string &currency,
                    double sellQuantityLimit);
  void RemoveStartLine(const std::string &key);
  void AddAdjustment(const std::string &key, int64_t quantity, double money);
  void AddAllocation(std::unique_ptr<PositionAllocation> allocation);
  void RemoveAllocation(const std::string &id);
  std::string GetStartCurrency() const;
  // The first start line in key order; null without one.
  StartPositionLine *FirstStartLine();

  // --- arithmetic
  void RecalculateTodayTotals();
  // True when some start line could not be converted (retried next read).
  bool RecalculateStartTotals();
  void Refresh();
  int32_t UpdateAverageCost();

  // --- reads (each recomputes what is stale first)
  int64_t GetStartQuantity();
  double GetStartMoney();
  int64_t GetTodayNetQuantity();
  // The day's quantities of the linked orders quoted under one symbol: an
  // underlying's item holds its stock's orders and those of every series of
  // it. Open sells count negative, as the item's own open sell quantity.
  struct QuotedQuantities {
    int64_t todayNet = 0;
    int64_t openBuy = 0;
    int64_t openSell = 0;
  };
  QuotedQuantities GetQuantitiesOf(const std::string &quoteSymbol) const;
  int64_t GetTodayQuantity(int side);
  int64_t GetQuantity(int side, int period, int adjustments);
  double GetTodayMoney(int side);
  double GetAdjustmentMoney(int side);
  double GetMoney(int side, int period, int adjustments);
  double GetAveragePrice(int side, int period, int adjustments);
  virtual double GetProfitLoss(int side, int period, int adjustments);
  double GetUnrealizedPerShare();
  double GetMultiplier();
  void SetMultiplier(double multiplier) { m_multiplier = multiplier; }
  std::string GetCurrency();
  const std::string &GetSymbol() const { return m_symbol; }
  const std::string &GetDisplaySymbol() const { return m_displaySymbol; }
  virtual double GetTotalGrossMoneyForCreditLimit(double buyMoney, double sellMoney, int64_t buyQuantity,
                                                  int64_t sellQuantity, bool doubleOptions, bool excludesOpenOrders);
  double GetStartMoneyWithOptionMargin();
  virtual bool IsCurrencyPair() const { return false; }
  struct CurrencyAmounts {
    std::string currency;
    double totalMoney = 0;
    double startMoney = 0;
    double todayMoney = 0;
    int64_t totalQuantity = 0;
    int64_t startQuantity = 0;
    int64_t todayQuantity = 0;
  };
  CurrencyAmounts GetCurrencyAmounts();

  // --- figures kept for readers
  int64_t GetOpenBuyQuantity() const { return m_openBuyQuantity; }
  int64_t GetOpenSellQuantity() const { return m_openSellQuantity; }
  double GetOpenBuyMoney() const { return m_openBuyMoney; }
  double GetOpenSellMoney() const { return m_openSellMoney; }
  int64_t GetTradedQuantity() const { return m_tradedQuantity; }
  double GetAverageCost() const { return m_averageCost; }
  int64_t GetRunningQuantity() const { return m_runningQuantity; }
  double GetAdjustmentNet() const { return m_adjustmentNetMoney; }
  double GetAdjustmentBuy() const { return m_adjustmentBuyMoney; }
  double GetAdjustmentSell() const { return m_adjustmentSellMoney; }
  size_t CountOrders() const { return m_orders.size(); }
  size_t CountLinks() const { return m_links.size(); }
  size_t CountFills() const { return m_fills.size(); }
  size_t CountAllocations() const { return m_allocations.size(); }
  const std::vector<DotOrder *> &GetOrders() const { return m_orders; }
  // The linked orders by index, for windows that list them; null outside
  // 0 .. count - 1.
  int32_t GetOrderCount() const { return static_cast<int32_t>(m_orders.size()); }
  DotOrder *GetOrder(int32_t index) const {
    return index < 0 || index >= GetOrderCount() ? nullptr : m_orders[static_cast<size_t>(index)];
  }
  const std::map<std::string, std::unique_ptr<StartPositionLine>> &GetStartLines() const { return m_startLines; }
  void MarkTodayStale() { m_todayStale = true; }
  bool IsTodayStale() const { return m_todayStale; }
  // The portfolio-margin cache state: 0 the account does not take part, 1
  // taking part, 2 waiting in the prep queue, 3 prepared.
  int GetRiskCacheState() const { return m_riskState; }
  void SetRiskCacheState(int state) { m_riskState = state; }
  CustomerPosition &GetOwner() const { return m_owner; }

  // The security's snapshot, for CalculateLiquidity: asked of the facts'
  // FindOrAdd and kept for the rest of the owner's figures pass.
  const SecurityFacts *FindOrAddSecurity(const char *requester);

protected:
  // The security's snapshot, null when there is none: read once in a
  // figures pass of the owner (see CustomerPosition::FiguresPass), else
  // each time, valid until the next read.
  const SecurityFacts *Security();

private:
  void ResetAverageCost();
  void GatherFills(DotOrder *order, bool allFills);
  // Each order the day's totals book, with its share when allocations are
  // shown.
  void ForEachBooking(const std::function<void(DotOrder *order, const PositionAllocation *allocation)> &book) const;

  std::multimap<std::string, std::unique_ptr<PositionAllocation>> m_allocations;
  bool m_relink = false;
  std::string m_symbol;
  std::string m_displaySymbol;
  bool m_securityLooked = false;
  std::optional<SecurityFacts> m_snapshot;
  uint64_t m_snapshotPass = 0; // the figures pass m_snapshot was read in; 0 none
  int m_riskState = 0;
  double m_multiplier = 1.0;
  double m_startMoney = 0, m_todayNetMoney = 0, m_todayBuyMoney = 0, m_todaySellMoney = 0;
  double m_openBuyMoney = 0, m_openSellMoney = 0;
  double m_adjustmentNetMoney = 0, m_adjustmentBuyMoney = 0, m_adjustmentSellMoney = 0;
  int64_t m_startQuantity = 0, m_todayNetQuantity = 0, m_todayBoughtQuantity = 0, m_todaySoldQuantity = 0;
  int64_t m_openBuyQuantity = 0, m_openSellQuantity = 0;
  int64_t m_adjustmentNetQuantity = 0, m_adjustmentBoughtQuantity = 0, m_adjustmentSoldQuantity = 0;
  int64_t m_tradedQuantity = 0;
  double m_averageCost = 0;
  int32_t m_lastFillCounted = -1;
  int64_t m_runningQuantity = 0;
  bool m_averageStarted = false;
  std::vector<DotOrder *> m_orders;
  // The orders of m_orders, for the test of each order update.
  std::unordered_set<const DotOrder *> m_orderSet;
  std::multimap<DotOrder *, PositionAllocation *> m_links;
  std::vector<OrderFill *> m_fills;
  std::map<std::string, std::unique_ptr<StartPositionLine>> m_startLines;
  std::map<std::string, PositionAdjustment> m_adjustments;
  CustomerPosition &m_owner;
  bool m_todayStale = true;
  bool m_startStale = true;
};

class FXCustomerPositionItem : public CustomerPositionItem {
public:
  using CustomerPositionItem::CustomerPositionItem;
  double GetTotalGrossMoneyForCreditLimit(double buyMoney, double sellMoney, int64_t buyQuantity, int64_t sellQuantity,
                                          bool doubleOptions, bool excludesOpenOrders) override;
  bool IsCurrencyPair() const override { return true; }
};

// The limits of a credit-limit message (0 when not set).
struct CreditLimits {
  double gross = 0;                // "GL"
  double grossWithOpen = 0;        // "GLO"
  double grossWithoutOpen = 0;     // "GLX"
  double grossWithOpen1 = 0;       // "GLO1"
  double grossWithoutOpen1 = 0;    // "GLX1"
  double net = 0;                  // "NL"
  double loss = 0;                 // "LL"
  double tl = 0;                   // "TL"
  bool excludesOpenOrders = false; // "NOOPEN"

  bool operator==(const CreditLimits &) const = default;
};

struct CurrencyBalance {
  double total = 0;
  double start = 0;
  double today = 0;
};

// One set of the account totals: start, today and current.
struct LiquidityTotals {
  double grossMoney[3] = {0, 0, 0}; // index: 0 start, 1 today, 2 current
  double netMoney[3] = {0, 0, 0};
  double longMoney[3] = {0, 0, 0};
  double shortMoney[3] = {0, 0, 0};
  double profitLoss[3] = {0, 0, 0};
  double longMarketValue[3] = {0, 0, 0};
  double shortMarketValue[3] = {0, 0, 0};
};

// One option series of a position, as the windows that trade one series
// read it. The day's option orders are filed under their symbol, the
// series' root, beside the root's stock orders and every other series of
// it; start-of-day lines and adjustments of an option are filed under the
// series itself.
struct SeriesPosition {
  // The day's orders of the series, as their items hold them.
  std::vector<DotOrder *> orders{};
  int64_t todayNetQuantity = 0;
  int64_t startQuantity = 0;
  // Working quantities; sells count negative.
  int64_t openBuyQuantity = 0;
  int64_t openSellQuantity = 0;
  int64_t Quantity() const { return todayNetQuantity + startQuantity; }
};

class CustomerPosition : public PositionChangeNotifier, public PositionChangeNotificationClient {
public:
  explicit CustomerPosition(CustomerPositionCollection &owner);
  ~CustomerPosition() override;

  // Keyed by the change's symbol.
  void Notify(const PositionChange &change) override;
  void OnPositionChange(const PositionChange &change) override { Notify(change); }

  virtual void Clear();
  virtual std::string GetName() const = 0;
  virtual bool HasMember(const std::string &account) const = 0;
  virtual CustomerGroup *GetGroup() const { return nullptr; }
  virtual void SetGroup(CustomerGroup *) {}

  CustomerPositionItem *FindItem(const std::string &symbol) const;
  // The series (its quote symbol, root_CALL_19JAN18_150) in both places it
  // is filed; none when the position holds nothing of it.
  std::optional<SeriesPosition> FindSeries(const std::string &series) const;
  CustomerPositionItem *GetOrAddItem(const std::string &symbol);
  CustomerPositionItem *AddItem(const std::string &symbol);
  const std::map<std::string, std::unique_ptr<CustomerPositionItem>> &Items() const { return m_items; }

  void AddOrder(DotOrder *order, bool allFills);
  void RemoveOrder(DotOrder *order);
  void AddStartLine(const std::string &key, const std::string &symbol, int64_t quantity, double money,
                    const std::string &currency, double sellQuantityLimit);
  void RemoveStartLines(const std::string &key);
  void AddAdjustment(const std::string &key, const std::string &symbol, int64_t quantity, double money);
  void AddAllocation(std::unique_ptr<PositionAllocation> allocation);
  void SetRiskCacheRegistration(bool on);
  void CopyMemberPositions(CustomerPosition &member);
  void MarkStale();
  bool IsStale() const { return m_stale; }
  void SetStale() { m_stale = true; }
  bool MayReplaceStartPositions();
  void SetStartPositionsFromFile(bool on) { m_startFromFile = on; }

  // --- limits and balances
  CreditLimits &Limits() { return m_limits; }
  const CreditLimits &Limits() const { return m_limits; }
  void SetBalances(double buyingPower, double equity, double usdCash);
  double GetBuyingPower() const { return m_buyingPower; }
  double GetBeginningEquity() const { return m_equity; }
  double GetUsdCashBalance() const { return m_usdCash; }

  // --- liquidity
  void CalculateLiquidity(const dov::CreditCheckBatch *proposed);
  double GetLiquidity();
  double GetProfitLossTotal(int period, int adjustments);
  double GetGrossMoney(int period, int adjustments);
  double GetNetMoney(int period, int adjustments);
  double GetLongMoney(int period, int adjustments);
  double GetShortMoney(int period, int adjustments);
  double GetLongMarketValue(int period, int adjustments);
  double GetShortMarketValue(int period, int adjustments);
  double GetCash(int period);
  double GetEquity(int period) const;
  double GetUsdCash();
  void AddCurrencyBalance(const std::string &currency, double total, double start, double today);
  void ClearCurrencyBalances();
  const std::map<std::string, CurrencyBalance> &CurrencyBalances() const { return m_balances; }
  double GetStartingGross() const { return m_startingGross; }
  double GetGrossMoneyOptionsDoubled() const { return m_grossDoubled; }
  double GetTotalProfitLoss() const { return m_totalProfitLoss; }
  int64_t GetTradedQuantityTotal() const { return m_tradedTotal; }
  // The gross limit raised by the starting gross; 0 without a gross limit.
  double GetEffectiveGrossLimit() const;

  // --- price shocks
  // The account's total of worst scenario values with the proposed orders
  // included; without orders the requirement its PMACache keeps.
  double GetScenarioRiskWithOrders(const dov::CreditCheckBatch *proposed);
  // The portfolio-margin loss (0 or negative).
  double ComputePMARequirement(const dov::CreditCheckBatch *proposed) { return GetScenarioRiskWithOrders(proposed); }
  PMACache &GetPMACache() { return m_pmaCache; }
  const PMACache &GetPMACache() const { return m_pmaCache; }

  CustomerPositionCollection &Owner() { return m_owner; }
  PositionHost &Host();

  // While a pass is open, each item reads its security's snapshot once
  // instead of once a figure: a rebuild's figures see one moment's quotes.
  // Passes nest; the outermost one counts.
  class FiguresPass {
  public:
    explicit FiguresPass(CustomerPosition &position);
    ~FiguresPass();
    FiguresPass(const FiguresPass &) = delete;
    FiguresPass &operator=(const FiguresPass &) = delete;

  private:
    CustomerPosition &m_position;
    bool m_outermost;
  };
  // The open pass, 0 when none.
  uint64_t FiguresPassId() const { return m_figuresPass; }

protected:
  std::map<std::string, std::unique_ptr<CustomerPositionItem>> m_items;

private:
  const LiquidityTotals &Pick(int adjustments);
  static int PeriodIndex(int period);

  std::map<std::string, CurrencyBalance> m_balances;
  CustomerPositionCollection &m_owner;
  CreditLimits m_limits;
  bool m_stale = true;
  bool m_startFromFile = false;
  double m_equity = 0;
  double m_buyingPower = 0;
  double m_usdCash = 0;
  double m_startingGross = 0;
  double m_grossForCredit = 0;
  double m_totalProfitLoss = 0;
  double m_grossDoubled = 0;
  LiquidityTotals m_plain;
  LiquidityTotals m_adjusted;
  double m_cash[3] = {0, 0, 0};
  int64_t m_tradedTotal = 0;
  uint64_t m_figuresPass = 0;
  // Passes opened so far: a pass's number is new to the position's items.
  uint64_t m_figuresPasses = 0;
  PMACache m_pmaCache{*this};
};

class CustomerIndividual : public CustomerPosition {
public:
  CustomerIndividual(const std::string &account, CustomerPositionCollection &owner);
  std::string GetName() const override { return m_account; }
  bool HasMember(const std::string &account) const override { return account == m_account; }
  CustomerGroup *GetGroup() const override { return m_group; }
  void SetGroup(CustomerGroup *group) override;

private:
  CustomerGroup *m_group = nullptr;
  std::string m_account;
};

class CustomerGroup : public CustomerPosition {
public:
  CustomerGroup(const std::string &name, CustomerPositionCollection &owner);
  ~CustomerGroup() override;
  void Clear() override;
  std::string GetName() const override { return m_name; }
  bool HasMember(const std::string &account) const override { return m_members.count(account) != 0; }
  // True when the account was not a member yet.
  bool AddMember(const std::string &account);
  const std::string &GetMembersText() const { return m_membersText; }
  const std::set<std::string> &GetMembers() const { return m_members; }

private:
  std::string m_membersText;
  std::set<std::string> m_members;
  std::string m_name;
};

class CustomerPositionCollection : public PositionChangeNotifier, public PositionChangeNotificationClient {
public:
  explicit CustomerPositionCollection(PositionHost &host);
  ~CustomerPositionCollection() override;

  // Keyed by the change's account.
  void Notify(const PositionChange &change) override;
  // Relayed only when all four texts are given.
  void OnPositionChange(const PositionChange &change) override;

  CustomerIndividual *FindCustomer(const char *account) const;
  CustomerGroup *FindGroup(const std::string &name) const;
  // A "GROUP - " name finds the group, any other the account.
  CustomerPosition *FindPosition(const std::string &name) const;
  CustomerIndividual *GetOrAddIndividual(const std::string &account);
  CustomerGroup *GetOrAddGroup(const std::string &name);
  CustomerPosition *AddOrder(DotOrder *order, const char *previousAccount, const char *secondAccount);
  CustomerPosition *AddStartPosition(const char *account, const char *symbol, int64_t quantity, double money,
                                     const std::string &currency, double sellQuantityLimit);
  CustomerIndividual *ClearStartPositions(const char *account);
  CustomerPosition *AddAdjustment(const char *account, const char *symbol, int64_t quantity, double money);
  CustomerPosition *AddAllocation(const std::string &account, std::unique_ptr<PositionAllocation> allocation);

  // --- credit-limit and balance messages
  CustomerPosition *SetBalances(const char *account, double buyingPower, double equity, double usdCash);
  int ParseCreditLimit(const std::string &message);
  int ParseSellQtyLimitChange(const std::string &message);
  bool IsExcludingOpenOrders(const std::string &name) const;

  // --- the local credit check: 0 none, 1 passed, 2 warning, 3 exceeded
  int CheckCreditLimit(const char *account, const dov::CreditCheckBatch *proposed, std::string &name,
                       std::string &message, bool quiet);
  int CheckIndividualCreditLimit(const std::string &account, const dov::CreditCheckBatch *proposed,
                                 std::string &message);
  int CheckGroupCreditLimit(const std::string &account, const dov::CreditCheckBatch *proposed, std::string &name,
                            std::string &message);
  bool IsEstablishingTrade(std::string name, std::string side, int64_t quantity, std::string symbol);
  bool IsEstablishingIndividualTrade(const std::string &account, const std::string &side, int64_t quantity,
                                     const std::string &symbol);
  bool IsEstablishingGroupTrade(const std::string &group, const std::string &side, int64_t quantity,
                                const std::string &symbol);

  // Risk analysis turned on: every position item not registered with the
  // risk cache yet, of each customer whose record takes part in the risk
  // analysis, is registered (the ones registered stay as they are).
  void RegisterRiskItems();

  // Accounts are looked up by their text, without making a string of it.
  using IndividualMap = std::map<std::string, std::unique_ptr<CustomerIndividual>, std::less<>>;
  const IndividualMap &Individuals() const { return m_individuals; }
  const std::map<std::string, std::unique_ptr<CustomerGroup>> &Groups() const { return m_groups; }
  PositionHost &Host() { return m_host; }

private:
  CustomerIndividual *FindIndividual(std::string_view account) const;

  PositionHost &m_host;
  IndividualMap m_individuals;
  // Every account of m_individuals by its text (views of the map's keys,
  // which never move): an order's change finds its account by one hash in
  // place of a walk down the ordered map. Accounts are never taken out.
  std::unordered_map<std::string_view, CustomerIndividual *> m_individualIndex;
  std::map<std::string, std::unique_ptr<CustomerGroup>> m_groups;
};

} // namespace qel
