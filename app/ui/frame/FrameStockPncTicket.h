#pragma once
// The stock point-and-click ticket's view of the station: the route table,
// the symbol's security, the ticket's settings, the account's capacity and
// the recent locate codes, answered from the document; orders leave through
// the frame's send path.
#include <string>
#include <vector>

#include "app/foundation/WindowOpener.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class CustomerPositionCollection;

class FrameStockPncTicket final : public StockPncTicketView {
public:
  // positions: the accounts' positions (none: no trade counts as
  // establishing). views: where the order bar's view is found when a
  // window asks (the order entry's area connects after the ticket is made).
  FrameStockPncTicket(CBarDoc &doc, const FrameDocumentRoles &roles, WindowOpener &views,
                      CustomerPositionCollection *positions)
      : m_doc(doc), m_roles(roles), m_views(views), m_positions(positions) {}

  OrderEntryView &OrderEntry() override { return *m_views.Find<OrderEntryView>(); }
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
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  WindowOpener &m_views;
  CustomerPositionCollection *m_positions;
  StockPncMasterView *m_masters = nullptr;
  StockPncCrossView *m_crosses = nullptr;
  RSPQuoteDesk *m_rsp = nullptr;
  StockPncPasteView *m_paste = nullptr;
};

} // namespace qel
