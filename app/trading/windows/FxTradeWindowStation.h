#pragma once
// The currency order windows' station, built by the currency windows' area
// from the document's roles: the pairs' quotes and their dealers' sub-quotes
// of the currency feed, the accounts, the branch, the dealers' settings and
// the send path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/CurrencyWindowRoles.h"
#include "app/trading/windows/FxTradeViews.h"

namespace qel {

class OrderBarSwitch;
class SpreadTicketWindowView;

class FxTradeWindowStation final : public FxTradeView {
public:
  // confirm: the send confirmation over the request (false: not OK);
  // bar: the main window's order bar (null: none).
  struct Links {
    SpreadTicketWindowView &spreads;
    std::function<bool(const NewOrderRequest &request)> confirm;
    OrderBarSwitch *bar = nullptr;
    // The quotes read; the document's when none.
    QuoteSources *quotes = nullptr;
  };
  FxTradeWindowStation(CurrencyWindowRoles roles, Links links);

  // FxTradeQuotes
  double PairMid(const std::string &pair, const std::string &requester) override;
  bool Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) override;
  void StopListening(const std::string &symbol, plat::WindowId window) override;
  std::vector<DealerQuote> DealerQuotes(const std::string &symbol) override;
  std::optional<CurrencySecurityQuote> SecurityQuote(const std::string &symbol) override;
  // FxTradeDesk
  std::vector<std::string> AccountChoices() override;
  std::string DefaultFxCustomer() override;
  std::string GetBranch() override;
  bool CanTradeEmptyAccount() override;
  bool IsStartingUp() override;
  void RememberDisplayMode(int mode) override;
  void EnableOrderBar(bool enable) override;
  CurrencyDealers Dealers() override;
  // FxTradeOutlet
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  std::string TraderId() override;
  CurrencyOrderIdentity Identity(const std::string &account, const std::string &side) override;
  bool IsOffFloorOptionsOnly(const std::string &account) override;
  std::string SecurityKey(const NewOrderRequest &request) override;
  int SendMessageToRouter(SendRequest request) override;

private:
  QuoteSources &Quotes() { return m_links.quotes ? *m_links.quotes : m_roles.quotes; }

  CurrencyWindowRoles m_roles;
  Links m_links;
};

} // namespace qel
