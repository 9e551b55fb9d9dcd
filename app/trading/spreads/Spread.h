#pragma once
// One option spread as the station sees it: its terms from the router's
// "<Spread" messages, its legs (the ordinary orders whose group id is the
// spread's id) and the quantities and net price worked out from them. Made
// and owned by the SpreadCollection; the blotter and the order details read
// it as any order (COrderDetails). User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "app/orders/OrderDetails.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/trading/spreads/SpreadTicketModel.h"

namespace qel {

class DotOrder;
class SpreadHost;

// A leg order's security: an option's security name (its display symbol
// without one), any other order's symbol.
std::string SpreadLegSymbol(DotOrder &order);

// The spread ticket's legs for orders (null entries skipped): each order's
// leg symbol with blanks as "_", its side, open/close and id.
std::vector<SpreadTicketOrder> SpreadTicketOrdersOf(const std::vector<DotOrder *> &orders);

// Station and group id joined by "_": the key a spread is filed under.
std::string MakeSpreadKey(const std::string &station, const std::string &group);

class Spread final : public COrderDetails {
public:
  Spread(SpreadHost &host, std::string key);
  ~Spread() override;
  Spread(const Spread &) = delete;
  Spread &operator=(const Spread &) = delete;

  // --- COrderDetails
  std::string GetRoute() override { return m_route; }
  int32_t GetDateYyyymmdd() override;
  // The same less 20000000.
  int32_t GetDateNumber() override;
  // Two digits.
  int32_t GetYear() override { return m_year == 0 ? 0 : m_year - 2000; }
  void SetYear(int32_t year) override;
  int32_t GetFullYear() override { return m_year; }
  int32_t GetMonth() override { return m_month; }
  void SetMonth(int32_t month) override { m_month = month; }
  int32_t GetDay() override { return m_day; }
  void SetDay(int32_t day) override { m_day = day; }
  std::string GetBranch() override { return m_branch; }
  int32_t GetSequence() override { return 0; }
  // "SPREAD" without a price, "BUY" for a net debit ('-' first), else "SL".
  std::string GetSide() override;
  int32_t GetQuantity() override { return m_quantity; }
  std::string GetSymbol() override { return m_underlying; }
  std::string GetPriceText() override { return m_priceText; }
  std::string GetTimeInForce() override { return m_timeInForce; }
  char GetInstrumentLetter() override { return 'M'; }
  int32_t GetAttachedEntryCount() override { return static_cast<int32_t>(m_entries.size()); }
  const RouterMessageRef *GetAttachedEntry(int32_t index) override;
  void AddAttachedEntry(const RouterMessageRef *entry) override;
  // Keeps the entries of router types 'A', 'E', 'K', 'R' and 'X'.
  void PurgeAttachedEntries() override;

  void SetRoute(const std::string &route) { m_route = route; }
  // A change of customer of the whole spread.
  void SetCustomer(const std::string &account) { m_customer = account; }

  // --- the spread's own
  const std::string &GetKey();
  const std::string &Station() const { return m_station; }
  const std::string &Group() const { return m_group; }
  const std::string &Customer() const { return m_customer; }
  const std::string &ContraCustomer() const { return m_contraCustomer; }
  const std::string &ContraBranch() const { return m_contraBranch; }
  const std::string &CrossType() const { return m_crossType; }
  const std::string &LegSymbols() const { return m_legSymbols; }
  bool IsAllOrNone() const { return m_allOrNone; }
  int64_t CreatedTime() const { return m_created; }
  int64_t UpdatedTime() const { return m_updated; }
  double NetPrice() const { return m_netPrice; }
  int64_t LegLeaves() const { return m_legLeaves; }
  int64_t LegCancelled() const { return m_legCancelled; }
  int64_t LegExecuted() const { return m_legExecuted; }

  // The legs still in the order book, in the order they were first filed.
  std::vector<DotOrder *> Legs() const;
  size_t LegCount() const { return m_legs.size(); }

  // The "<Spread" cancel element of the spread; empty when its branch,
  // station or group could not travel inside one (never for a spread the
  // collection filed).
  std::string BuildCancelMessage() const;
  // Cancels, without asking, every leg with open quantity and no cancel
  // pending; the senders call it once the cancel element went out.
  void CancelLegs();
  // A rejected cancel: the legs' pending cancels are forgotten.
  void ClearPendingCancels();

  // Spread units: the spread's quantity times the smallest fraction of the
  // legs (executed or leaves over the leg's quantity), rounded half up. A
  // spread with no leg of any quantity yet is all open.
  int32_t GetExecutedQuantity() const;
  int32_t GetLeavesQuantity() const;
  // The rest; the two roundings may together pass the quantity, which
  // leaves nothing cancelled rather than a negative count.
  int32_t GetCanceledQuantity() const;

  // The underlying of the legs: an option leg's underlying, a stock leg's
  // symbol; the last leg wins.
  void UpdateUnderlyingSymbol();
  // Files the order as a leg (once) and works the totals out again.
  void AddLeg(DotOrder &order);
  // Works the leg totals and the net price out again; true when any changed.
  bool UpdateTotals();
  // A leg of the spread holds the account.
  bool AnyLegHasAccount(const std::string &account) const;
  // Every leg is done (none has open quantity); false without legs.
  bool IsClosed() const;

  // The spread's terms and its legs as the spread ticket loads them when
  // the spread is ticketed again.
  SpreadTicketSpread TicketTerms() const;
  // What the customer change of the spread reads (yyyymmdd as its date).
  AccountChangeSpread &AccountChange() { return m_accountChange; }

private:
  friend class SpreadCollection;

  struct LegRef {
    std::string orderKey;
    uint64_t creation = 0; // the order's creation number: a later order under the same key is not the leg
  };
  class AccountView final : public AccountChangeSpread {
  public:
    explicit AccountView(Spread &spread) : m_spread(spread) {}
    std::string GetBranch() const override { return m_spread.m_branch; }
    std::string GetStation() const override { return m_spread.m_station; }
    std::string GetGroupId() const override { return m_spread.m_group; }
    int32_t GetDateNumber() const override;
    std::vector<DotOrder *> GetLegs() override { return m_spread.Legs(); }

  private:
    Spread &m_spread;
  };

  DotOrder *Resolve(const LegRef &leg) const;
  std::string LegSymbol(DotOrder &order) const;
  // The smallest fraction of executed (or open) quantity over the legs with
  // a quantity; none when no leg has one.
  bool SmallestFraction(bool executed, double &fraction) const;

  SpreadHost &m_host;
  std::vector<LegRef> m_legs;
  std::string m_key;
  std::string m_branch;
  std::string m_station;
  std::string m_group;
  std::string m_customer;
  std::string m_contraCustomer;
  std::string m_contraBranch;
  std::string m_priceText;
  std::string m_route;
  std::string m_timeInForce;
  std::string m_underlying;
  std::string m_legSymbols;
  std::string m_crossType;
  int64_t m_created = 0; // local file time, to the minute; 0 before the first leg
  int64_t m_updated = 0; // UTC file time of the last change of the totals
  double m_netPrice = 0;
  int32_t m_quantity = 0;
  // Summed over up to four legs, each up to the largest order quantity.
  int64_t m_legLeaves = 0;
  int64_t m_legCancelled = 0;
  int64_t m_legExecuted = 0;
  int32_t m_month = 0;
  int32_t m_day = 0;
  int32_t m_year = 0; // four digits; 0 before the first "<Spread" message
  bool m_allOrNone = false;
  std::vector<RouterMessageRef> m_entries;
  AccountView m_accountChange{*this};
};

} // namespace qel
