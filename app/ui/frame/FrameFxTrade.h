#pragma once
// The currency order windows' station answered by the document: the pairs'
// quotes and their dealers' sub-quotes of the currency feed, the accounts,
// the branch, the dealers' settings and the send path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/FxTradeViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class SpreadTicketWindowView;

class FrameFxTrade final : public FxTradeView {
public:
  // confirm: the send confirmation over the request (false: not OK);
  // enableOrderBar: the main window's order bar.
  struct Links {
    SpreadTicketWindowView &spreads;
    std::function<bool(const NewOrderRequest &request)> confirm;
    std::function<void(bool enable)> enableOrderBar;
    // The quotes read; the document's when none.
    QuoteSources *quotes = nullptr;
  };
  FrameFxTrade(CBarDoc &doc, const FrameDocumentRoles &roles, Links links);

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

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Links m_links;
};

} // namespace qel
