/*
 * Answers what the stock point-and-click windows ask about quotes, own orders, colours and trades,
 * and lets the document's openers drive those windows by id. Securities and the trades processor
 * are fetched anew at each call, so nothing here holds on to them between calls. Subscribe can add
 * a security to the collection, while the other reads just look one up and have an answer ready
 * for a symbol that is not found. A window opened for a master order gets its link in two steps:
 * OpenWindow notes the master's key, and the next Show of that window uses it up. Order updates of
 * this station's sweeps go the other way, from the order to the window set.
 */
#include "app/trading/windows/StockPointNClickStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/pnc/StockPncRecordBook.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/ui/windows/ColorDialogs.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr unsigned long kStockPointNClickStationHistoryLimit = 5000;

// Puts a decimal hhmmss time on the given date: 93005 splits into 9, 30 and 5, so 09:30:05. The
// milliseconds are cleared because day usually comes from the running clock.
plat::SystemTime StockPointNClickStationAt(const plat::SystemTime &day, uint32_t hhmmss) {
  plat::SystemTime t = day;
  t.wHour = static_cast<uint16_t>(hhmmss / 10000);
  t.wMinute = static_cast<uint16_t>(hhmmss / 100 % 100);
  t.wSecond = static_cast<uint16_t>(hhmmss % 100);
  t.wMilliseconds = 0;
  return t;
}

} // namespace

StockPointNClickStation::StockPointNClickStation(Roles roles, StockPointNClickDisplayView *display,
                                                 StockPointNClickLinksView *links)
    : m_roles(roles) {
  // Both views go straight to the open set; the station keeps no pointer to them.
  m_open.SetDisplayView(display);
  m_open.SetLinksView(links);
}

// The windows hold this station as their view. Closing them in the destructor's body, before the
// members are destroyed, means a window that calls back while it closes still finds the roles and
// the set intact.
StockPointNClickStation::~StockPointNClickStation() { m_open.CloseAll(); }

// Fills the quote lists first and then the account's own orders. False means there is no stock
// record to read, and input is then left as it was; a missing account or position is no failure.
bool StockPointNClickStation::ReadBook(const std::string &symbol, const std::string &account,
                                       StockPncBookInput &input) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities)
    return false;
  // The cast gives null both for a symbol that was not found and for a security that is not a
  // stock, so one test covers the two.
  const auto *stock = dynamic_cast<const StockSecurity *>(securities->FindPNC(symbol.c_str(), kKindStock));
  if (!stock || !stock->GetStockRecord())
    return false;
  ReadStockPncQuoteLists(*stock->GetStockRecord(), input);
  // The account's working orders in the symbol, by key.
  input.orders.clear();
  CustomerIndividual *customer =
      m_roles.positions && !account.empty() ? m_roles.positions->FindCustomer(account.c_str()) : nullptr;
  CustomerPositionItem *item = customer ? customer->FindItem(symbol) : nullptr;
  // Without a customer or an item in the symbol the book is still good: it shows the quotes, with
  // the order list already emptied above so that no orders of an earlier account remain.
  if (!item)
    return true;
  for (DotOrder *order : item->GetOrders()) {
    if (!order)
      continue;
    StockPncOwnOrder own;
    own.key = order->GetOrderKey();
    // Stocks are marked 'S' here; other orders carry their own instrument letter.
    own.securityType = order->IsStock() ? 'S' : order->GetInstrumentLetter();
    own.leaves = order->GetLeavesQuantity();
    // A parent order and an order with a booth override code stay out of
    // the book.
    own.master = order->GetMasterOrder() != nullptr;
    own.overrideCode = order->GetTag5152();
    own.buy = order->IsBuy();
    own.priceText = order->GetPriceText();
    own.route = order->GetRoute();
    own.branch = order->GetBranch();
    own.sequence = order->GetSequence();
    own.customerExtra = order->GetCustomerExtra();
    input.orders.push_back(std::move(own));
  }
  return true;
}

bool StockPointNClickStation::IsNasdaqSymbol(const std::string &symbol) {
  return m_roles.markets && m_roles.markets->IsNasdaqSymbol(symbol);
}

std::string StockPointNClickStation::QuoteLine(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
  // A symbol that is not found yet gives a line of the symbol alone, without prices.
  if (!security)
    return symbol;
  const SecurityFacts facts = QuoteFactsOf(*security);
  return symbol + "  Bid " + dov::FormatPriceText(facts.bid) + "  Ask " + dov::FormatPriceText(facts.ask) + "  Last " +
         dov::FormatPriceText(facts.last);
}

std::optional<StockPncQuoteFigures> StockPointNClickStation::QuoteFigures(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  // Last, bid and ask come from the same facts as the quote line, so the two agree; the other
  // figures are read from the security itself.
  return StockPncQuoteFigures{.symbol = symbol,
                              .last = facts.last,
                              .change = security->GetNetChange(),
                              .bid = facts.bid,
                              .ask = facts.ask,
                              .high = security->GetHigh(),
                              .low = security->GetLow(),
                              .bidSize = security->GetBidSize(),
                              .askSize = security->GetAskSize(),
                              .volume = security->GetVolume()};
}

// The subscription is made under the window key, while the notices go to the window id. With a
// window id of 0 the security is subscribed but no one is advised.
void StockPointNClickStation::Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities ? securities->FindOrAddPNC(symbol, kKindStock, key.c_str()) : nullptr;
  if (security && window) {
    // The security keeps two kinds of advice. Unsubscribe takes back both with the same second
    // argument, so a change here needs the same change there.
    security->Advise(window, 0);
    security->AdvisePNC(window, 0);
  }
}

void StockPointNClickStation::Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window,
                                          bool lastWindow) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
  if (!security)
    return;
  // The subscription belongs to the key, which several windows may share, so it ends with the last
  // one. The two advices below belong to the single window and end at every call that names one.
  if (lastWindow)
    securities->UnsubscribeSecurity(security, kKindStock, key.c_str());
  if (window) {
    security->Unadvise(window, 0);
    security->UnadvisePNC(window, 0);
  }
}

// The station is its own trades service through a private base, so callers get at those methods
// just through this pointer. Null tells a window that there is no time and sales at all, which is
// different from a service that is not connected.
StockPncTnsService *StockPointNClickStation::TimeAndSales() { return m_roles.quotes.TimeAndSales() ? this : nullptr; }

// The New York time as decimal hhmmss, the form StockPointNClickStationAt takes apart: 14:30:05
// gives 143005. Zero is returned when the time cannot be had, and is also the value of midnight.
uint32_t StockPointNClickStation::NewYorkTimeOfDay() {
  plat::SystemTime now;
  if (!dov::GetNewYorkSystemTime(now))
    return 0;
  return now.wHour * 10000u + now.wMinute * 100u + now.wSecond;
}

StockPncBookColours StockPointNClickStation::BookColours() {
  StockPncBookColours colours;
  colours.depth = LoadPointNClickColorScheme();
  // The pair starts from the initial colours and is then handed to the load, so it is filled
  // before anything stored is applied.
  StationColorPair user = InitialUserOrderColors();
  LoadSPNCOrderColors(user);
  colours.userOrderBack = user.back;
  colours.userOrderText = user.text;
  return colours;
}

std::string StockPointNClickStation::DefaultAccount(const std::string &symbol) {
  return m_roles.defaults.DefaultStockAccount(symbol);
}

bool StockPointNClickStation::HasFirstRouterMessage() {
  return m_roles.router && m_roles.router->HasFirstRouterMessage();
}

const Security *StockPointNClickStation::HotKeySecurity(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindPNC(symbol.c_str(), kKindStock) : nullptr;
}

bool StockPointNClickStation::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_roles.hotKeys && m_roles.hotKeys->SendHotKeyOrder(key, symbol);
}

int StockPointNClickStation::HotKeyKind(const std::string &name) { return m_roles.defaults.HotKeyKind(name); }

// Asks for today's trades between two hhmmss times, both put on the current New York date, so a
// span cannot cross midnight. The answers go to client, and requestId is what the caller has to
// tell them by.
bool StockPointNClickStation::RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                                                      uint32_t start, uint32_t end, dov::CTimeAndSalesClient &client) {
  CTimeAndSalesProcessor *processor = m_roles.quotes.TimeAndSales();
  plat::SystemTime day;
  // The clock is read last, once the other conditions hold; day is filled by that call and is not
  // used if it fails.
  if (!processor || symbol.empty() || mask == 0 || !dov::GetNewYorkSystemTime(day))
    return false;
  // The client is attached before the request goes out, so it is already known to the processor
  // when an answer comes.
  processor->Attach(&client);
  // Success needs both a result that is not negative and an id. The id is tested after the call
  // because the call is what fills it.
  return processor->RequestHistoricalTrades(requestId, symbol, mask, StockPointNClickStationAt(day, start),
                                            StockPointNClickStationAt(day, end), &client,
                                            kStockPointNClickStationHistoryLimit) >= 0 &&
         !requestId.empty();
}

void StockPointNClickStation::SubscribeTrades(const std::string &symbol, uint32_t mask,
                                              dov::CTimeAndSalesClient &client) {
  // Without a processor this does nothing and reports nothing; callers can tell beforehand from
  // TimeAndSales being null.
  if (CTimeAndSalesProcessor *processor = m_roles.quotes.TimeAndSales()) {
    processor->Attach(&client);
    processor->SubscribeTrades(symbol, mask, &client);
  }
}

bool StockPointNClickStation::IsConnected() {
  CTimeAndSalesProcessor *processor = m_roles.quotes.TimeAndSales();
  return processor && processor->IsConnected();
}

namespace {
constexpr const char *kStockPointNClickStationSource = "BarDoc.cpp";
} // namespace

// Searches the open set itself, so an id is never turned into a stale pointer. Id 0 matches
// nothing, not even a window that has no handle yet.
CStockPointNClick *StockPointNClickOpenWindows::Find(PointNClickWindowId window) const {
  for (CStockPointNClick *open : m_open.Windows())
    if (window != 0 && open->GetSafeHwnd() == window)
      return open;
  return nullptr;
}

PointNClickWindowId StockPointNClickOpenWindows::Designated() {
  const CStockPointNClick *designated = m_open.GetActiveStockPointNClick();
  return designated ? designated->GetSafeHwnd() : 0;
}

std::vector<PointNClickWindowId> StockPointNClickOpenWindows::OpenWindows() const {
  std::vector<PointNClickWindowId> ids;
  for (const CStockPointNClick *open : m_open.Windows())
    ids.push_back(open->GetSafeHwnd());
  return ids;
}

// Empty stands both for a window that is gone and for one without a subscribed symbol.
std::string StockPointNClickOpenWindows::SymbolOf(PointNClickWindowId window) const {
  const CStockPointNClick *open = Find(window);
  return open ? open->SubscribedSymbol() : std::string();
}

bool StockPointNClickOpenWindows::IsVisible(PointNClickWindowId window) const {
  // The set is asked first, so an id that is not one of these windows counts as not visible
  // whatever the window services would say.
  return Find(window) && m_services.windows().IsVisible(window);
}

// A key names at most one open window: an empty key or one already in use is refused with 0, and
// no window is made.
PointNClickWindowId StockPointNClickOpenWindows::OpenWindow(const std::string &key, DotOrder *master) {
  if (key.empty() || m_open.FindByKey(key))
    return 0;
  StockPointNClickSetup setup;
  setup.key = key;
  // The set takes over the window; open is a borrowed pointer from here on, null when the set did
  // not open it.
  CStockPointNClick *open =
      m_open.OpenWindow(std::make_unique<CStockPointNClick>(m_services, m_view, m_open, std::move(setup)));
  if (!open)
    return 0;
  // The master's key is noted rather than the order pointer, so nothing depends on the order
  // living until Show.
  if (master && master->GetMasterOrder())
    m_pendingLinks[open->GetSafeHwnd()] = master->GetMasterOrder()->GetKey();
  return open->GetSafeHwnd();
}

// Applies the request in a fixed order: symbol, noted link, requested link, account, then the
// order's contents, so the later steps work on a window that already shows the right symbol.
// Embedding is tested before prefilling: with both flags set the order is pasted once, and prefill
// then just decides the put-out.
void StockPointNClickOpenWindows::Show(PointNClickWindowId window, const StockPointNClickShow &show) {
  CStockPointNClick *open = Find(window);
  if (!open)
    return;
  if (show.bringToTop)
    m_services.windows().BringToTop(window);
  // Logs the parts of the request that have no step below, including an order that comes with
  // neither flag; the rest of the request is still carried out.
  if (show.sendToNews || show.openChart || (show.order && !show.prefill && !show.embedOrder))
    BugOutLog(3, kStockPointNClickStationSource, __LINE__,
              "CStockPointNClick %s: news, chart and embedded orders are not in this window yet", open->Key().c_str());
  if (!show.subscribe.empty())
    open->EnterSymbol(show.subscribe);
  StockPncTicketPane &ticket = open->Ticket();
  const auto pending = m_pendingLinks.find(window);
  if (pending != m_pendingLinks.end()) {
    // The key is copied first, because erasing the entry destroys the string it refers to.
    const std::string key = pending->second;
    // The entry goes whatever the request says about links, so a noted link counts for one Show.
    // If that Show sets another master or clears the link, the noted one is dropped and cannot
    // come back later.
    m_pendingLinks.erase(pending);
    if (show.link == StockPointNClickShow::Link::kKeep) {
      ticket.SetLinkToMasterOrder(key);
      ticket.RefreshFromMasterOrder();
    }
  }
  // Clearing and setting exclude each other. A request to set a link without a master order
  // changes nothing, and the ticket keeps the link it has.
  if (show.link == StockPointNClickShow::Link::kClear) {
    ticket.ClearLinkToMasterOrder();
  } else if (show.link == StockPointNClickShow::Link::kSet && show.master && show.master->GetMasterOrder()) {
    ticket.SetLinkToMasterOrder(show.master->GetMasterOrder()->GetKey());
    ticket.RefreshFromMasterOrder();
  }
  // The account is selected after the symbol and the links, so the caller's choice is the last one
  // made. An empty account leaves the selection alone.
  if (!show.account.empty())
    open->SelectAccount(show.account);
  // An embedded order is pasted for a principal fill; its flag says whether
  // the trade report's put-out is filed.
  if (show.order && show.embedOrder)
    open->PasteOrder({.order = StockPncPastedOrderOf(*show.order),
                      .routeName = RouteNameOf(show.order->GetRoute()),
                      .filePutOut = show.prefill});
  else if (show.order && show.prefill)
    open->PrefillTicket(StockTicketPrefillOf(*show.order));
}

PointNClickWindowId StockPointNClickOpenWindows::FindByKey(const std::string &key) const {
  const CStockPointNClick *open = m_open.FindByKey(key);
  return open ? open->GetSafeHwnd() : 0;
}

void StockPointNClickOpenWindows::FillTicketFromQuote(PointNClickWindowId window, char side, double price) {
  if (CStockPointNClick *open = Find(window))
    open->FillTicketFromQuote(side, price, "", "");
}

// Goes from destination back to name by scanning the table, since several names may share one
// destination. Without a table or a match the name is empty.
std::string StockPointNClickOpenWindows::RouteNameOf(const std::string &destination) const {
  if (m_routes)
    for (const auto &[name, routeDestination] : m_routes->StockRoutes())
      if (routeDestination == destination)
        return name;
  return {};
}

StockTicketPrefill StockPointNClickOpenWindows::StockTicketPrefillOf(DotOrder &order) {
  StockTicketPrefill prefill{.sideText = order.GetSide(),
                             .routeName = {},
                             .quantity = order.GetQuantity(),
                             .priceText = order.GetPriceText(),
                             .timeInForce = order.GetTimeInForce(),
                             .branch = order.GetBranch(),
                             .account = order.GetAccount(),
                             .source = {}};
  // The first route name whose destination is the order's.
  prefill.routeName = RouteNameOf(order.GetRoute());
  // A reference into prefill, so the lines below fill the result itself.
  StockTicketSourceOrder &source = prefill.source;
  source.doNotReduce = order.IsDoNotReduce();
  source.doNotIncrease = order.IsDoNotIncrease();
  source.cash = order.IsCashSettlement();
  source.nextDay = order.IsNextDaySettlement();
  source.sellerDays = order.GetSellerDays();
  source.allOrNone = order.IsAllOrNone();
  source.notHeld = order.IsNotHeld();
  const std::string &exchange = order.GetSecurityExchange();
  // Just a single letter other than "-" is taken as the exchange: "N" gives 'N', while "-", an
  // empty text or a longer one gives 0.
  source.primaryExchange = exchange.size() == 1 && exchange != "-" ? exchange[0] : 0;
  source.routingCode = order.GetRoutingId();
  source.station = order.GetStationID();
  // The minimum quantity has no field of its own on the order; it is the MQ token in the customer
  // extra text and stays text here.
  prefill.minQuantity = FindTokenValueString("MQ", order.GetCustomerExtra());
  return prefill;
}

void StockPncSweepFollower::OnHitBidTakeOfferOrder(DotOrder &order) {
  // Another station's sweep is none of these windows'.
  if (!m_stationId || order.GetStationID() != m_stationId())
    return;
  // Whether the order belongs to a sweep of an open window is not decided here: the set gets the
  // sweep id and the symbol with the order's quantities as they stand at this update.
  m_open.NotifyOrderUpdate({.sweepId = order.GetExtraItemG(),
                            .symbol = order.GetSymbol(),
                            .order = {.orderId = order.GetOrderKey(),
                                      .leaves = order.GetLeavesQuantity(),
                                      .executed = order.GetExecutedQuantity()}});
}

} // namespace qel
