#pragma once
// The locate window's station, on the document's roles: the locate book the
// stock trading module keeps, the trader and branch, the customers and the
// router's door for the "SLLOCATE" elements.
#include <string>
#include <vector>

#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockTicketRoles.h"

namespace qel {

class OrderEntryAccounts;

class StockLocateStation final : public StockLocateView {
public:
  // locates may be null (a document without them): the window then shows an
  // empty book. accounts: the branch and the accounts the trader may trade.
  StockLocateStation(const StockTicketRoles &roles, OrderEntryAccounts &accounts, StockLocateMgr *locates);

  StockLocateMgr *Locates() override { return m_locates; }
  bool HasRouterClient() override;
  std::string GetBranch() override;
  std::string TraderId() override;
  std::string StationId() override;
  bool CanTradeAccount(const std::string &account) override;
  std::vector<std::string> Customers() override;
  std::string DefaultCustomer() override;
  int SendLocate(const RouterLocate &locate) override;
  plat::SystemTime NewYorkNow() override;

private:
  const StockTicketRoles m_roles;
  OrderEntryAccounts &m_accounts;
  StockLocateMgr *m_locates;
};

} // namespace qel
