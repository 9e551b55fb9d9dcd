#pragma once
// The program-wide side of the portfolio-margin cache: the two work queues
// of position items, and the underlyings, last prices, volatilities and
// theoretical prices that every account shares, computed once per symbol
// (per price for theoretical prices). Each account keeps its own curves in
// its PMACache; the queues are drained in small time budgets by PMACacheDlg's
// timers. One per station, owned by the option positions module.
// User-interface thread only; no locks.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/positions/PMACache.h"
#include "app/positions/PositionHost.h"

namespace qel {

class CustomerPositionCollection;

// What the cache reads of the market: securities (found or made and
// subscribed, no type, no listener) and the shared option calculator. The
// module answers it over the securities collection and the shared
// calculator; tests set prices.
class PMAMarket {
public:
  struct Security {
    bool isOption = false;
    bool isStock = false;
    std::string underlying; // of an option; empty for other securities
    double last = 0;        // 0 when none
    double mid = 0;
  };

  virtual ~PMAMarket() = default;
  virtual std::optional<Security> FindOrAdd(const std::string &symbol) = 0;
  // The security's implied volatility (for an underlying the volatility its
  // security gives), in percent; 0 when none.
  virtual double GetOptionImpliedVolatility(const std::string &symbol) = 0;
  // 0 on success with the value of one unit of the option.
  virtual int CalculatePrice(const std::string &optionSymbol, double underlyingPrice, double volatilityPercent,
                             double &value) = 0;
  // Whether the shared calculator has interest rates to price options with.
  virtual bool HasRateCurve() = 0;
};

// The stand-in for the C library's rand(): the same sequence from the same
// seed, values 0 to 32767.
class PMARandom {
public:
  explicit PMARandom(uint32_t seed) : m_state(seed) {}
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

private:
  uint32_t m_state;
};

class PMACacheTables : public RiskPriceCache {
public:
  PMACacheTables(PMAMarket &market, uint32_t seed);
  PMACacheTables(const PMACacheTables &) = delete;
  PMACacheTables &operator=(const PMACacheTables &) = delete;

  // The accounts whose curves a price or volatility move drops (null: none).
  void SetPositions(CustomerPositionCollection *positions) { m_positions = positions; }

  // ---- RiskPriceCache
  // A second registration of an item already waiting is logged and changes
  // nothing.
  void Register(CustomerPositionItem &item) override;
  void Unregister(CustomerPositionItem &item) override;
  void QueueForUpdate(CustomerPositionItem &item) override;
  std::string GetUnderlying(const std::string &symbol) override;
  double GetLastPrice(const std::string &symbol) override;
  double GetTheoreticalPrice(const std::string &symbol, double underlyingPrice) override;
  void AddUnderlyingItem(const std::string &underlying, CustomerPositionItem &item) override;
  bool GetCalculatedAndMarketPrice(const std::string &symbol, double &calculated, double &market) override;

  // Percent; 0 when unknown (asked again on the next use).
  double GetCachedVolatility(const std::string &symbol);
  double ComputeTheoreticalPrice(const std::string &symbol, double underlyingPrice);
  // Whether the item's prices are available; asking fills the caches. An
  // option also waits for the calculator's rates: valued without them it
  // would count as worthless in the requirement.
  bool IsItemReady(CustomerPositionItem &item);
  // Budgets in seconds, measured on the monotonic clock. A prep pass stops
  // once the budget is spent, or after N + 1 picks in a row (N the queue's
  // length at the start) that found no item ready; a zero budget makes at
  // most N + 1 picks. An update pass with a zero budget drains the queue.
  void ProcessPrepQueue(double budget);
  void ProcessUpdateQueue(double budget);

  // The watches of PMACacheDlg's timers 2 and 3: one cached price (or
  // volatility), picked at random, compared with the market's. A move of
  // more than 1 % either way replaces it, drops the theoretical prices of
  // that underlying and every account's points on it, and queues its items.
  // False when the table is empty.
  bool WatchPrice();
  bool WatchVolatility();

  const std::vector<CustomerPositionItem *> &PrepQueue() const { return m_prepQueue; }
  const std::vector<CustomerPositionItem *> &UpdateQueue() const { return m_updateQueue; }
  const std::map<std::string, std::string> &UnderlyingNames() const { return m_underlyings; }
  const std::map<std::string, double> &LastPrices() const { return m_lastPrices; }
  const std::map<std::string, double> &Volatilities() const { return m_volatilities; }
  const std::map<std::string, PMAPoints> &TheoreticalPrices() const { return m_theoretical; }
  const std::map<std::string, std::vector<CustomerPositionItem *>> &ItemsByUnderlying() const { return m_items; }
  // Picks of the last prep pass.
  int LastPrepPicks() const { return m_lastPrepPicks; }

private:
  void AppendToUpdateQueue(CustomerPositionItem &item);
  void UnderlyingMoved(const std::string &underlying);
  // The key at a random position of the table, in key order.
  template <typename Table> const std::string &PickKey(const Table &table);

  PMAMarket &m_market;
  PMARandom m_random;
  CustomerPositionCollection *m_positions = nullptr;
  std::vector<CustomerPositionItem *> m_prepQueue;
  std::vector<CustomerPositionItem *> m_updateQueue;
  std::map<std::string, std::string> m_underlyings;
  std::map<std::string, double> m_lastPrices;
  std::map<std::string, double> m_volatilities;
  std::map<std::string, PMAPoints> m_theoretical;
  std::map<std::string, std::vector<CustomerPositionItem *>> m_items;
  // Where each item is filed in m_items, so that it leaves the list it is
  // in even when its underlying was not known at the time.
  std::map<CustomerPositionItem *, std::string> m_itemUnderlying;
  int m_lastPrepPicks = 0;
  // Underlyings whose options were found waiting for rates, each logged once.
  std::set<std::string> m_waitingForRates;
};

} // namespace qel
