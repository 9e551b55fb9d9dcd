#pragma once
// The flexible P/L window's view of the station: the day's orders read as
// plain facts (fills, allocations, parent orders and the VWAP strategies
// that track other parents), the accounts' owner and introducing broker
// ids, and what the Go button asks of the trader. It keeps the station's
// one window (CFlexPLHolder), which the customer P/L windows' position
// notices, the allocations' refresh and the base currency's kFlexPL slot
// reach through it.
#include <optional>
#include <string>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/FlexPLViews.h"

namespace qel {

class ApplierRole;
class DotOrder;
class FoundationHost;
class MainOrderBook;
struct DocumentSettings;

class FlexPLStation final : public FlexPLOrderSource, public FlexPLFilterDesk, private BaseCurrencyListener {
public:
  struct Roles {
    FoundationHost &foundation;
    MainOrderBook &orders;
    ApplierRole &customers;
    const DocumentSettings &settings;
    // Null: the window does not follow the base currency.
    BaseCurrencyListeners *listeners = nullptr;
    // Whether the station keeps allocations ("Show New Allocations" is
    // offered).
    bool allocations = false;
  };
  FlexPLStation(plat::WindowServices &services, Roles roles);
  // The window closes; the base currency's slot is taken back.
  ~FlexPLStation() override;
  FlexPLStation(const FlexPLStation &) = delete;
  FlexPLStation &operator=(const FlexPLStation &) = delete;

  CFlexPLHolder &Holder() { return m_holder; }
  // A fill changed a position: the window rebuilds when the order passes
  // its filters.
  void OnOrderPositionChange(DotOrder &order, const std::string &secondAccount);
  // The order as the window groups it.
  FlexPLOrder FactsOf(DotOrder &order);

  // FlexPLOrderSource
  int FlexOrderCount() override;
  bool FlexOrderAt(int index, FlexPLOrder &order) override;
  bool FindTrackedParent(const std::string &id, FlexPLPairLeg &leg) override;
  std::optional<FlexPLCustomerIds> CustomerIds(const std::string &account) override;
  bool IsKnownFxPair(const std::string &pair) override;
  // FlexPLFilterDesk
  std::string HomeBranch() override;
  std::string LogonTrader() override;
  bool ViewsAllQueues() override;
  bool AllocationSupport() override { return m_roles.allocations; }
  void ShowBranchStartWarning() override;

private:
  void OnBaseCurrencyChanged(const std::string &currency) override { m_holder.OnBaseCurrencyChanged(currency); }

  plat::WindowServices &m_services;
  Roles m_roles;
  CFlexPLHolder m_holder;
};

} // namespace qel
