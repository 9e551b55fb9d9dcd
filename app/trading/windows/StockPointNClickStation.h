#pragma once
// The stock point-and-click windows' station on the modules' roles: each
// window's book from the symbol's stock quote record, its quote line, the
// symbol's subscription under the window key, the time-and-sales service
// and the book's colours, and the open window set the layout restores and
// saves by kind. Beside it, the open windows as the document's openers
// reach them, and the follower of this station's stock sweeps.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/marketdata/QuoteFeedHooks.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/PointNClickWindows.h"

namespace qel {

class CustomerPositionCollection;
class DestinationTable;
class DotOrder;
class HotKeyOrders;
class QuoteSources;
class RouterRole;
class StockWindowDefaults;
class SymbolMarkets;

class StockPointNClickStation final : public StockPointNClickView, public QuoteFeedClients, private StockPncTnsService {
public:
  // What the windows read besides the quotes; each may be null (no symbol
  // is NASDAQ, no own orders in the books, no hot key sends, no router
  // message has come).
  struct Roles {
    QuoteSources &quotes;
    StockWindowDefaults &defaults;
    SymbolMarkets *markets = nullptr;
    RouterRole *router = nullptr;
    CustomerPositionCollection *positions = nullptr;
    HotKeyOrders *hotKeys = nullptr;
  };
  // display, links: the windows' caption, position and companion links.
  StockPointNClickStation(Roles roles, StockPointNClickDisplayView *display, StockPointNClickLinksView *links);
  // Every open window closes; those with a symbol keep their lines.
  ~StockPointNClickStation() override;
  StockPointNClickStation(const StockPointNClickStation &) = delete;
  StockPointNClickStation &operator=(const StockPointNClickStation &) = delete;

  CStockPointNClickVector &OpenWindows() { return m_open; }
  // The windows' order tickets read the station through it (null: none).
  void SetTicketView(StockPncTicketView *ticket) { m_ticket = ticket; }
  StockPncTicketView *TicketView() override { return m_ticket; }
  // One-click trading from the books (null: clicks do nothing).
  void SetOneClick(StockPncOneClickView *oneClick) { m_oneClick = oneClick; }
  StockPncOneClickView *OneClick() override { return m_oneClick; }
  // The own working orders' commands (null: they do nothing).
  void SetWorkingOrders(StockPncWorkingOrdersView *orders) { m_workingOrders = orders; }
  StockPncWorkingOrdersView *WorkingOrders() override { return m_workingOrders; }
  // The join, improve and sweep panels (null: their buttons do nothing).
  void SetHitTake(StockPncHitTakeView *panels) { m_hitTake = panels; }
  StockPncHitTakeView *HitTake() override { return m_hitTake; }

  // StockPointNClickView
  bool ReadBook(const std::string &symbol, const std::string &account, StockPncBookInput &input) override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  std::string QuoteLine(const std::string &symbol) override;
  std::optional<StockPncQuoteFigures> QuoteFigures(const std::string &symbol) override;
  void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) override;
  void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window, bool lastWindow) override;
  StockPncTnsService *TimeAndSales() override;
  uint32_t NewYorkTimeOfDay() override;
  StockPncBookColours BookColours() override;
  std::string DefaultAccount(const std::string &symbol) override;
  bool HasFirstRouterMessage() override;
  const Security *HotKeySecurity(const std::string &symbol) override;
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override;
  int HotKeyKind(const std::string &name) override;
  // QuoteFeedClients: the windows' part of the quote feed's clients (after
  // the pairs, when the station has them).
  int CountActivePairs() const override { return 0; }
  void PauseAllPairs() override {}
  void ResubscribePointAndClickWindows() override { m_open.ResubscribeAll(); }

private:
  // StockPncTnsService
  bool RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask, uint32_t start,
                               uint32_t end, dov::CTimeAndSalesClient &client) override;
  void SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient &client) override;
  bool IsConnected() override;

  Roles m_roles;
  CStockPointNClickVector m_open;
  StockPncTicketView *m_ticket = nullptr;
  StockPncOneClickView *m_oneClick = nullptr;
  StockPncWorkingOrdersView *m_workingOrders = nullptr;
  StockPncHitTakeView *m_hitTake = nullptr;
};

// The open stock point-and-click windows as the document's openers reach
// them: a window is named by its window id, looked up in the open set at
// every call, so an id of a window that has gone names nothing. What the
// window does not do yet (a master order's link, the news and chart links,
// a prefilled or embedded order) is logged and left.
class StockPointNClickOpenWindows final : public StockPointNClickWindows {
public:
  StockPointNClickOpenWindows(plat::WindowServices &services, StockPointNClickView &view, CStockPointNClickVector &open)
      : m_services(services), m_view(view), m_open(open) {}

  PointNClickWindowId Designated() override;
  std::vector<PointNClickWindowId> OpenWindows() const override;
  std::string SymbolOf(PointNClickWindowId window) const override;
  bool IsVisible(PointNClickWindowId window) const override;
  std::string GetFreeWindowKey() override { return m_open.GetFreeWindowKey(); }
  PointNClickWindowId OpenWindow(const std::string &key, DotOrder *master) override;
  void Show(PointNClickWindowId window, const StockPointNClickShow &show) override;
  PointNClickWindowId FindByKey(const std::string &key) const override;
  void FillTicketFromQuote(PointNClickWindowId window, char side, double price) override;
  // The route table an order's destination is named from when a window is
  // filled from it (null: no route name).
  void SetRoutes(const DestinationTable *routes) { m_routes = routes; }

private:
  CStockPointNClick *Find(PointNClickWindowId window) const;
  StockTicketPrefill StockTicketPrefillOf(DotOrder &order);
  // The first route name, in the table's order, whose destination is this.
  std::string RouteNameOf(const std::string &destination) const;

  plat::WindowServices &m_services;
  StockPointNClickView &m_view;
  CStockPointNClickVector &m_open;
  const DestinationTable *m_routes = nullptr;
  // Windows opened for a master order: linked once their symbol is shown.
  std::map<PointNClickWindowId, std::string> m_pendingLinks;
};

// Behind the document's stock hit-bid follower: an order of one of this
// station's stock sweeps reaches the window set, whose window of the sweep
// shows its progress.
class StockPncSweepFollower final : public HitBidWindowList {
public:
  // stationId: this station's id, asked at each order.
  StockPncSweepFollower(CStockPointNClickVector &open, std::function<std::string()> stationId)
      : m_open(open), m_stationId(std::move(stationId)) {}
  void OnHitBidTakeOfferOrder(DotOrder &order) override;

private:
  CStockPointNClickVector &m_open;
  std::function<std::string()> m_stationId;
};

} // namespace qel
