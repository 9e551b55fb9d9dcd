#pragma once
// The flexible P/L window's view of the station: the day's orders read as
// plain facts (fills, allocations, parent orders and the VWAP strategies
// that track other parents), the accounts' owner and introducing broker
// ids, and what the Go button asks of the trader. It keeps the station's
// one window (CFlexPLHolder), which the customer P/L frame's position
// notices, the allocations' refresh and the base currency's kFlexPL slot
// reach through it.
#include <optional>
#include <string>

#include "app/document/BaseCurrencySwitch.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/FlexPLViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class DotOrder;

class FrameFlexPL final : public FlexPLOrderSource, public FlexPLFilterDesk, private BaseCurrencyListener {
public:
  // allocations: whether the station keeps allocations ("Show New
  // Allocations" is offered).
  FrameFlexPL(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles, bool allocations);
  // The window closes; the base currency's slot is taken back.
  ~FrameFlexPL() override;
  FrameFlexPL(const FrameFlexPL &) = delete;
  FrameFlexPL &operator=(const FrameFlexPL &) = delete;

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
  bool AllocationSupport() override { return m_allocations; }
  void ShowBranchStartWarning() override;

private:
  void OnBaseCurrencyChanged(const std::string &currency) override { m_holder.OnBaseCurrencyChanged(currency); }

  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  bool m_allocations;
  CFlexPLHolder m_holder;
};

} // namespace qel
