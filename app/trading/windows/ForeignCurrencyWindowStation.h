#pragma once
// The foreign-currency stock ticket's station, built by the currency windows'
// area from the document's roles: the currency and route lists, the stock's
// and the pair's quotes, the customer defaults, the accounts' records and the
// conditional-order manager that holds the floating orders.
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/trading/windows/CurrencyWindowRoles.h"
#include "app/trading/windows/TradeInForeignCurrencyViews.h"

namespace qel {

class OrderBarSwitch;
class SpreadTicketWindowView;

class ForeignCurrencyWindowStation final : public ForeignCurrencyTicketView {
public:
  struct Links {
    SpreadTicketWindowView &spreads;
    // The main window's order bar (null: none).
    OrderBarSwitch *bar = nullptr;
    // The quotes read; the document's when none.
    QuoteSources *quotes = nullptr;
  };
  ForeignCurrencyWindowStation(CurrencyWindowRoles roles, Links links);

  // ForeignCurrencyTicketDesk
  std::vector<std::string> CurrencyList() override;
  std::vector<std::string> RouteNames() override;
  std::vector<std::string> AccountChoices() override;
  std::string DefaultCustomer() override;
  std::string DefaultCustomerForSymbol(const std::string &symbol) override;
  std::string DefaultLimitCurrency() override;
  std::string GetBranch() override;
  bool CanTradeEmptyAccount() override;
  bool IsUsdQuoted(const std::string &currency) override;
  bool Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) override;
  std::optional<ForeignStockQuote> StockQuote(const std::string &symbol) override;
  std::optional<ForeignPairQuoteState> PairQuote(const std::string &symbol) override;
  void StopListening(const std::string &symbol, plat::WindowId window) override;
  // ForeignOrderStation
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  bool IsOffFloorOptionsOnly(const std::string &customer) override;
  // ForeignCurrencyTicketOutlet
  std::string TraderId() override;
  std::string StationId() override;
  void FillIdentity(NewOrderRequest &request, const std::string &account) override;
  bool AutoFxPossible() override;
  std::string AddFloatingOrder(const NewOrderRequest &stock, double price, const std::string &limitCurrency,
                               const NewOrderRequest &hedge, bool tPlus3, bool autoFx) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  void EnableOrderBar(bool enable) override;
  std::optional<ForeignFloatingOrder> FindFloatingOrder(const std::string &key) override;
  bool ChangeFloatingOrderPrice(const std::string &key, double price) override;

private:
  QuoteSources &Quotes() { return m_links.quotes ? *m_links.quotes : m_roles.quotes; }
  Security *Find(const std::string &symbol);

  CurrencyWindowRoles m_roles;
  Links m_links;
};

} // namespace qel
