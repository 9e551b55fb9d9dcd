#pragma once
// The station as the trailing-stop and stop-order dialogs read it: the route
// tables, the trader's account rights, the securities and the main window's
// control kit.
#include <string>
#include <vector>

#include "app/orders/windows/StopOrderDialogs.h"

namespace qel {

class OrderAppliers;
class OrderEntryLookups;
class QuoteSources;

class OrderEntryStopDialogs final : public StopOrderDialogView {
public:
  // kit: what the dialogs' edits and symbol box read (null: none).
  OrderEntryStopDialogs(OrderAppliers &appliers, OrderEntryLookups &lookups, QuoteSources &quotes, ControlKitView *kit)
      : m_appliers(appliers), m_lookups(lookups), m_quotes(quotes), m_kit(kit) {}

  std::vector<std::string> StockRouteNames() override;
  std::vector<std::string> OptionRouteNames() override;
  bool CanTradeAccount(const std::string &account) override;
  Security *FindOrAddSecurity(const std::string &symbol) override;
  ControlKitView *ControlKit() override { return m_kit; }

private:
  OrderAppliers &m_appliers;
  OrderEntryLookups &m_lookups;
  QuoteSources &m_quotes;
  ControlKitView *m_kit;
};

} // namespace qel
