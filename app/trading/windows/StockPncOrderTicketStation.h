#pragma once
// The stock point-and-click ticket's view of the station, on the modules'
// roles: the route table, the symbol's security, the ticket's settings, the
// account's capacity and the recent locate codes; orders leave through the
// order bar's roles.
#include <string>
#include <vector>

#include "app/trading/windows/StockPncTicketPane.h"

namespace qel {

class CustomerPositionCollection;
class FoundationHost;
class OrderAppliers;
class QuoteSources;
class StockPncStrategyLinks;
class SymbolMarkets;
struct DocumentSettings;

class StockPncOrderTicketStation final : public StockPncTicketView {
public:
  struct Roles {
    OrderEntryRoles entry;
    OrderAppliers &appliers;
    QuoteSources &quotes;
    FoundationHost &foundation;
    const DocumentSettings &settings;
    // None: no symbol counts as Nasdaq.
    SymbolMarkets *markets = nullptr;
    // The accounts' positions (none: no trade counts as establishing).
    CustomerPositionCollection *positions = nullptr;
    // The lists and baskets a strategy may follow (none: no offer).
    StockPncStrategyLinks *strategies = nullptr;
  };
  explicit StockPncOrderTicketStation(const Roles &roles) : m_roles(roles) {}

  OrderEntryRoles OrderEntry() override { return m_roles.entry; }
  std::vector<std::string> RouteNames() override;
  std::string OutQueueName(const std::string &routeClass) override;
  std::optional<MaxShowSecurity> SecurityOf(const std::string &symbol) override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  StockPncTicketSettings TicketSettings() override;
  bool IsPingCapableRoute(const std::string &destination) override;
  bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                           const std::string &symbol) override;
  bool HasMarketOrIsin(const std::string &symbol) override;
  std::string OrderCapacityCode(const std::string &account, const std::string &side) override;
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) override;
  std::string UserLocates() override;
  void SaveUserLocates(const std::string &codes) override;
  StockPncMasterView *Masters() override { return m_masters; }
  // The master orders the windows link to (not owned).
  void SetMasters(StockPncMasterView *masters) { m_masters = masters; }
  StockPncCrossView *Crosses() override { return m_crosses; }
  RSPQuoteDesk *RspDesk() override { return m_rsp; }
  std::optional<StockPncRspSecurity> RspSecurity(const std::string &symbol) override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  std::vector<StockPncLinkOffer> LinkOffers() override;
  // The document's RSP quotes (not owned; null: none).
  void SetRspDesk(RSPQuoteDesk *rsp) { m_rsp = rsp; }
  // The crosses the windows send (not owned).
  void SetCrosses(StockPncCrossView *crosses) { m_crosses = crosses; }
  StockPncPasteView *Paste() override { return m_paste; }
  // Pasted customer orders' principal fills (not owned; null: none).
  void SetPaste(StockPncPasteView *paste) { m_paste = paste; }

private:
  Roles m_roles;
  StockPncMasterView *m_masters = nullptr;
  StockPncCrossView *m_crosses = nullptr;
  RSPQuoteDesk *m_rsp = nullptr;
  StockPncPasteView *m_paste = nullptr;
};

} // namespace qel
