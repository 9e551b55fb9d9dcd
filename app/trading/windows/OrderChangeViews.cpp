/*
 * Feeds the order-change dialogs from live orders and carries their answers back. An order is
 * first flattened into a ChangeOrderFacts snapshot, and the dialogs work from that copy.
 * StationOrderChangeView keeps a reference to one order and answers for it while its dialog runs.
 * ChangePriceExStation serves windows that may stay open, so it holds no order pointers and finds
 * the order by key on each request. The TradingDialogs methods at the end run the single-order
 * dialogs modally, and create the multi-order station on first use.
 */
#include "app/trading/windows/OrderChangeViews.h"

#include <algorithm>

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/windows/TradingDialogs.h"

namespace qel {

// Takes a copy: later fills or cancels do not show in the facts until they are read again. The
// name is the order key, which ChangePriceExStation later passes to FindOrder to get back to the
// live order.
ChangeOrderFacts ReadChangeOrderFacts(DotOrder &order) {
  ChangeOrderFacts facts;
  facts.name = order.GetOrderKey();
  facts.branch = order.GetBranch();
  facts.sequence = order.GetSequence();
  facts.symbol = order.GetSymbol();
  facts.displaySymbol = order.GetDisplaySymbol();
  facts.priceText = order.GetPriceText();
  facts.sideText = order.GetSide();
  facts.instrument = order.GetInstrumentLetter();
  facts.timeInForce = order.GetTimeInForce();
  facts.route = order.GetRoute();
  facts.customerExtra = order.GetCustomerExtra();
  facts.relatedOrder = order.GetRelatedOrderText();
  facts.stingy = order.HasTag10072();
  facts.child = order.HasSlaveOrder();
  // With a master order present, all three figures come from the master. Mixing the child's
  // quantity with the master's fills would make the leaves below meaningless.
  MasterOrder *parent = order.GetMasterOrder();
  facts.parent = parent != nullptr;
  if (parent) {
    facts.quantity = parent->GetTotalQuantity();
    facts.executed = parent->GetExecutedQuantity();
    facts.cancelled = parent->GetCancelledQuantity();
  } else {
    facts.quantity = order.GetQuantity();
    facts.executed = order.GetExecutedQuantity();
    facts.cancelled = order.GetCancelledQuantity();
  }
  // The subtraction runs in 64 bits so it cannot overflow, then is clamped to the int32 range. For
  // example 1000 ordered, 200 cancelled and 300 executed leaves 500, while 1000 ordered and 1200
  // executed gives -200, which becomes 0.
  const int64_t leaves = static_cast<int64_t>(facts.quantity) - facts.cancelled - facts.executed;
  facts.leaves = static_cast<int32_t>(std::clamp<int64_t>(leaves, 0, INT32_MAX));
  return facts;
}

// The related order decides whether anything is written: while it is unset, the customer extra is
// left alone too. A value that is set is written as it stands, even if its text is empty.
void ApplyRelatedOrderChange(DotOrder &order, const CChangePrice &dialog) {
  if (!dialog.m_newRelatedOrder)
    return;
  order.SetRelatedOrderKey(*dialog.m_newRelatedOrder);
  order.SetCustomerExtra(dialog.m_newCustomerExtra);
}

std::vector<std::pair<std::string, std::string>> StationOrderChangeView::RouteList(bool option) {
  const auto &routes = option ? m_destinations.OptionRoutes() : m_destinations.StockRoutes();
  return {routes.begin(), routes.end()};
}

std::string StationOrderChangeView::ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                                       bool child) {
  // Of the five flags just the first (option) and the third (child) vary here. They are
  // positional, so a change to their order in the destination table's type would silently change
  // the meaning of this call.
  return m_destinations.ResolveDestination(route, symbol, {option, false, child, false, false});
}

// Ignores the facts passed in and quotes the order this view was built for. Without a security on
// the order the symbol is looked up, and with no securities collection there is no quote.
std::optional<ChangeQuote> StationOrderChangeView::QuoteOf(const ChangeOrderFacts &) {
  Security *security = m_order.GetSecurity();
  if (!security) {
    Securities *securities = m_quotes.GetSecurities();
    security = securities ? securities->FindOrAdd(m_order.GetSymbol(), nullptr, 0, false) : nullptr;
  }
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  return ChangeQuote{facts.bid, facts.ask};
}

ParentPriceCheck StationOrderChangeView::CheckParentPrice(const ChangeOrderFacts &, const std::string &priceText,
                                                          const std::string &discretion) {
  // The parent is reached through the order's slave part. An order without one, or whose slave has
  // no master, gets a default-constructed check instead of a price test.
  SlaveOrder *child = m_order.GetSlaveOrder();
  MasterOrder *parent = child ? child->GetMaster() : nullptr;
  if (!parent)
    return {};
  return {true, parent->IsPriceOutsideLimit(priceText, discretion), parent->GetPriceText()};
}

// ---- the multi-order change price

ChangePriceExStation::~ChangePriceExStation() {
  // Each window is taken off the list before it is destroyed. The loop therefore ends whether or
  // not the window reports its closing, and a WindowClosed call that arrives meanwhile finds
  // nothing to erase.
  while (!m_open.empty()) {
    plat::CWndModel *window = m_open.back();
    m_open.pop_back();
    window->DestroyWindow();
  }
}

void ChangePriceExStation::Open(plat::WindowServices &services, const std::vector<DotOrder *> &orders,
                                plat::WindowId parent) {
  std::vector<ChangeOrderFacts> facts;
  // Null entries are skipped, so the window may show fewer orders than were passed, or none.
  for (DotOrder *order : orders)
    if (order)
      facts.push_back(ReadChangeOrderFacts(*order));
  CChangePriceEx::Open(services, *this, std::move(facts), parent);
}

bool ChangePriceExStation::UseUpDownWording() { return m_settings.useUpDown; }

// Without blotter logic the answer is yes, so a missing blotter never turns the confirmation off.
// ConfirmChange and SendChange go the other way and answer false then.
bool ChangePriceExStation::ConfirmOrderTransmit() {
  olvBusinessLogic *logic = m_logic ? m_logic->Logic() : nullptr;
  return !logic || logic->ConfirmsChangePrice();
}

std::optional<ChangeOrderFacts> ChangePriceExStation::FindOrder(const std::string &name) {
  DotOrder *order = m_orders.FindOrder(name.c_str());
  if (!order)
    return std::nullopt;
  return ReadChangeOrderFacts(*order);
}

// Shared by QuoteOf and RoundToTick. The order's own security is preferred, and the lookup by
// symbol is the fallback. Null means the order is no longer found or there is no securities
// collection, and both callers then return no value.
Security *ChangePriceExStation::SecurityOf(const std::string &name) {
  DotOrder *order = m_orders.FindOrder(name.c_str());
  if (!order)
    return nullptr;
  if (Security *security = order->GetSecurity())
    return security;
  Securities *securities = m_quotes.GetSecurities();
  return securities ? securities->FindOrAdd(order->GetSymbol(), nullptr, 0, false) : nullptr;
}

std::optional<ChangePriceQuote> ChangePriceExStation::QuoteOf(const ChangeOrderFacts &order) {
  Security *security = SecurityOf(order.name);
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  ChangePriceQuote quote;
  quote.bid = facts.bid;
  quote.ask = facts.ask;
  quote.last = facts.last;
  quote.previousClose = facts.previousClose;
  // The rounded middle depends on the side, so both are filled in and the window can pick one
  // without asking again.
  quote.midForBuy = RoundedMidOf(facts, 'B');
  quote.midForSell = RoundedMidOf(facts, 'S');
  quote.increment = security->GetMinimumIncrement();
  return quote;
}

std::optional<double> ChangePriceExStation::RoundToTick(const ChangeOrderFacts &order, double price, char side) {
  Security *security = SecurityOf(order.name);
  if (!security)
    return std::nullopt;
  return security->RoundPriceForSide(price, side);
}

bool ChangePriceExStation::HasBlotter() { return m_logic && m_logic->Logic(); }

// The logic fills the request in place and reports whether it could. A request it refused is
// dropped here, so a returned value is one the logic accepted.
std::optional<NewOrderRequest> ChangePriceExStation::BuildChange(const std::string &name, const std::string &priceText,
                                                                 const std::string &related) {
  olvBusinessLogic *logic = m_logic ? m_logic->Logic() : nullptr;
  DotOrder *order = m_orders.FindOrder(name.c_str());
  NewOrderRequest request;
  if (!logic || !order || !logic->BuildChangePriceRequest(*order, priceText, related, request))
    return std::nullopt;
  return request;
}

bool ChangePriceExStation::ConfirmChange(const NewOrderRequest &request) {
  olvBusinessLogic *logic = m_logic ? m_logic->Logic() : nullptr;
  return logic && logic->ConfirmChangePrice(request);
}

// The order is looked up again, because it may have left the collection since BuildChange. In that
// case nothing is sent and the result is false.
bool ChangePriceExStation::SendChange(NewOrderRequest &request, const std::string &name) {
  olvBusinessLogic *logic = m_logic ? m_logic->Logic() : nullptr;
  DotOrder *order = m_orders.FindOrder(name.c_str());
  return logic && order && logic->SendChangePrice(request, *order);
}

// ---- the change dialogs

ChangeQuantityResult TradingDialogs::RunChangeQuantity(DotOrder &order) {
  CChangeQuantity dialog(m_services, ReadChangeOrderFacts(order));
  ChangeQuantityResult result;
  result.result = dialog.DoModal(m_owner);
  // The quantity text is the new open quantity, not the new total, and is filled in on OK alone.
  if (result.Ok())
    result.quantityText = std::to_string(dialog.m_nNewLeaves);
  return result;
}

ChangeOrderDetailsResult TradingDialogs::RunChangeOrderDetails(DotOrder &order) {
  // Declared before the dialog so that it is destroyed after it: the dialog reads the view while
  // it runs.
  StationOrderChangeView view(m_roles.appliers.Destinations(), m_roles.quotes, order);
  CChangeOrderDetails dialog(m_services, view, ReadChangeOrderFacts(order));
  ChangeOrderDetailsResult result;
  result.result = dialog.DoModal(m_owner);
  if (!result.Ok())
    return result;
  result.route = dialog.m_strRoute;
  result.maxShow = dialog.m_strMaxShow;
  result.peg = dialog.m_strPeg;
  result.discretion = dialog.m_strDiscr;
  result.priceText = dialog.m_strPriceText;
  result.timeInForce = dialog.m_strTif;
  result.quantityText = std::to_string(dialog.m_nNewLeaves);
  // These two are the figures from when the dialog opened, so the caller can tell whether the
  // order was filled while the user was typing.
  result.openQuantity = dialog.m_nLeavesAtOpen;
  result.executedQuantity = dialog.m_nExecutedAtOpen;
  return result;
}

std::optional<std::string> TradingDialogs::RunChangePrice(DotOrder &order, const std::string &current) {
  CChangePrice dialog(m_services, ReadChangeOrderFacts(order));
  // Replaces the starting price before the dialog is shown, so the user edits the caller's text
  // and not necessarily the order's own price.
  dialog.m_strPriceText = current;
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return std::nullopt;
  // The related order is written to the order at once, while the new price is just returned for
  // the caller to act on. After a cancel neither happens.
  ApplyRelatedOrderChange(order, dialog);
  return dialog.m_strPriceText;
}

void TradingDialogs::OpenChangePriceEx(const std::vector<DotOrder *> &orders) {
  // Made once and kept, because the windows it opens go on reading it after this call returns.
  // Later calls open further windows over the same station.
  if (!m_changePriceEx)
    m_changePriceEx = std::make_unique<ChangePriceExStation>(m_roles.mainOrders, m_roles.quotes,
                                                             m_roles.station.Settings(), *this, m_roles.blotterLogic);
  m_changePriceEx->Open(m_services, orders, m_owner);
}

} // namespace qel
