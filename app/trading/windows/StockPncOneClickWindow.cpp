// One-click trading on the point-and-click window: the book lists' clicks
// planned by PlanBookClick, and the ticket filled from a click.
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr NumberSettingRow kStockPncOneClickOrBetterRow =
    NumberRow("PointNClick", "DefaultToOrBetter", "0", INT32_MIN, INT32_MAX);

// The time-in-force entry of a fill's code; null leaves the choice as it is.
const char *StockPncOneClickTifName(char code) {
  switch (code) {
  case 0:
  case '0':
  case '6':
  case 'A':
  case 'B':
    return "DAY";
  case '1':
    return "GTC";
  case '2':
    return "OPG";
  case '3':
    return "IOC";
  case '4':
    return "FOK";
  default:
    return nullptr;
  }
}

} // namespace

void StockPncBookSource::OnCellPress(int row, int column, bool left, unsigned /*keys*/) {
  if (m_click)
    m_click(left ? StockPncClickKind::kSingle : StockPncClickKind::kRight, row, column);
}

void StockPncBookSource::OnRowDoubleClick(int row, int column, bool /*onExpander*/) {
  if (m_click)
    m_click(StockPncClickKind::kDouble, row, column);
}

void StockPncBookSource::OnRowRelease(int row, bool left, unsigned /*keys*/, bool dragged, int /*x*/, int /*y*/) {
  if (left && dragged && m_drag)
    m_drag(row);
}

void StockPncBookSource::OnRowDrop(int row, bool inside) {
  if (m_drop)
    m_drop(row, inside);
}

void StockPncTicketPane::FillFromClick(const StockPncFillRequest &request, int32_t initialQuantity) {
  plat::ControlSurface &s = S();
  OnClear();
  int32_t quantity = request.quantity > 0 ? request.quantity : initialQuantity;
  // A window linked to a master order trades the master's side, and never
  // more than the master has free.
  const std::optional<StockPncMasterFacts> master =
      IsLinked() && Masters() ? Masters()->FindMaster(m_masterKey) : std::nullopt;
  if (master) {
    SetSide(GetFixSideCode(master->side.c_str()), false);
    if (master->Unworked() > 0 && quantity > master->Unworked())
      quantity = master->Unworked();
  } else {
    SetSide(request.side, true);
  }
  m_clickQuantity = quantity;
  s.SetText(kQuantity, std::to_string(quantity));
  s.SetText(kPrice, StockPncFillPriceText(request.price));
  if (ReadSetting(kStockPncOneClickOrBetterRow) != 0)
    s.SetCheck(kOrBetter, 1);
  if (const char *tif = StockPncOneClickTifName(request.tif))
    s.SelectString(kTimeInForce, tif);
  if (request.route.empty() || s.SelectString(kRoute, request.route) < 0)
    s.SetCurSel(kRoute, 0);
  OnRouteChanged();
  s.SetCheck(kHidden, 0);
  OnHidden();
  if (request.quantity > 0) {
    s.SetFocus(kQuantity);
    s.SetSel(kQuantity, 0, -1);
  } else {
    s.SetFocus(request.side == '1' ? kBuy : kSell);
  }
}

void CStockPointNClick::OnBookClick(StockPncClickList list, StockPncClickKind kind, int row, int column) {
  StockPncOneClickView *view = m_view.OneClick();
  if (!view || m_subscribed.empty())
    return;
  const StockPncOneClickSettings settings = view->OneClickSettings();
  StockPncClickInput input;
  input.list = list;
  input.kind = kind;
  input.index = row;
  input.column = column;
  input.useDisplayedQty = settings.useDisplayedQty;
  input.rspMode = RspMode();
  input.otcSymbol = view->IsOtcSymbol(m_subscribed);
  input.perSymbolQuantity = view->PerSymbolQuantity(m_subscribed);
  // A quantity the trader typed since the last click survives the click
  // when the symbol's quantity is not to be reset.
  if (settings.doNotResetQuantityPerSymbol && m_ticket->QuantityEdited()) {
    // The quantity box of the ticket in use.
    plat::ControlSurface &ticket =
        UsesPopUpTicket() && m_popUp && m_popUp->HasSurface() && !RspMode() ? m_popUp->Surface() : Surface();
    const dov::NumberOr<int32_t> typed =
        dov::ReadQuantity32(TrimmedCopy(ticket.GetText(StockPncTicketPane::kQuantity)), "Quantity");
    if (typed)
      input.editedQuantity = *typed;
  }
  input.orderSide = [view](const std::string &key) { return view->OrderSide(key); };
  StockPncClickRouting routing = view->ClickRouting(m_subscribed);
  routing.depthBookNames = m_nasdaqNames;
  const StockPncClickAction action = PlanBookClick(input, {m_sides.bids, m_sides.asks, m_ladder}, routing);
  using Kind = StockPncClickAction::Kind;
  switch (action.kind) {
  case Kind::kNone:
    return;
  case Kind::kChangePrice:
    view->OpenChangePrice(action.orderKey);
    return;
  case Kind::kOrderMenu:
    m_oneClick.menuOrder = action.orderKey;
    (action.bidSide ? m_oneClick.bidOrder : m_oneClick.askOrder) = action.orderKey;
    (action.bidSide ? m_oneClick.askOrder : m_oneClick.bidOrder).clear();
    m_oneClick.menu = action.menu;
    ShowOrderMenu(action.menu, list);
    return;
  case Kind::kSelectOrder:
    Surface().SetText(kWorstPrice, "");
    // On the ladder an own order clears the selected ask, whichever side
    // holds it.
    (list == StockPncClickList::kLadder || !action.bidSide ? m_oneClick.askPrice : m_oneClick.bidPrice) = 0.0;
    (action.bidSide ? m_oneClick.bidOrder : m_oneClick.askOrder) = action.orderKey;
    if (action.clearOtherList || list == StockPncClickList::kLadder)
      (action.bidSide ? m_oneClick.askOrder : m_oneClick.bidOrder).clear();
    return;
  case Kind::kSelectPrice: {
    // The sweep's Worst Price starts from the clicked level.
    const double level =
        list == StockPncClickList::kLadder
            ? (row >= 0 && row < static_cast<int>(m_ladder.size()) ? m_ladder[static_cast<size_t>(row)].price : 0.0)
            : action.price;
    Surface().SetText(kWorstPrice, dov::FormatPriceText(level));
    if (list != StockPncClickList::kLadder) {
      (action.bidSide ? m_oneClick.bidPrice : m_oneClick.askPrice) = action.price;
      (action.bidSide ? m_oneClick.askPrice : m_oneClick.bidPrice) = 0.0;
      if (m_trackMM && m_oneClick.trackedMarketMaker.empty())
        m_oneClick.trackedMarketMaker = action.trackedMarketMaker;
    }
    m_oneClick.bidOrder.clear();
    m_oneClick.askOrder.clear();
    return;
  }
  case Kind::kFill:
    FillTicket(action.fill, settings.initialQuantity);
    return;
  }
}

void CStockPointNClick::FillTicket(const StockPncFillRequest &request, int32_t initialQuantity) {
  if (!UsesPopUpTicket() || !m_popUp) {
    m_ticket->FillFromClick(request, initialQuantity);
    return;
  }
  // The pop-up is filled as from an order of the request's side, price,
  // route and quantity, and shown where it belongs.
  StockTicketPrefill fill;
  fill.sideText = GetOrderSideWord(request.side);
  fill.routeName = request.route;
  fill.quantity = request.quantity > 0 ? request.quantity : initialQuantity;
  fill.priceText = StockPncFillPriceText(request.price);
  if (const char *tif = StockPncOneClickTifName(request.tif))
    fill.timeInForce = tif;
  fill.account = m_ticket->Form().account;
  fill.branch = m_ticket->Form().branch;
  fill.sourceOrder = false;
  ShowPopUpTicket(fill);
}

std::optional<StockPncMasterFacts> CStockPointNClick::PopUpMaster() {
  if (!m_ticket->IsLinked())
    return std::nullopt;
  StockPncTicketView *ticket = m_view.TicketView();
  StockPncMasterView *masters = ticket ? ticket->Masters() : nullptr;
  if (masters)
    if (std::optional<StockPncMasterFacts> found = masters->FindMaster(m_ticket->LinkedMaster()))
      return found;
  // A master gone from the station still makes the pop-up's order its
  // child, which the master's send refuses: a linked window never sends a
  // plain order for it.
  return m_ticket->LinkedMasterFacts();
}

void CStockPointNClick::FillTicketFromQuote(char side, double price, const std::string &route,
                                            const std::string &marketCentre) {
  StockPncOneClickView *view = m_view.OneClick();
  StockPncFillRequest request;
  request.side = side;
  request.price = price;
  request.route = route;
  request.marketCentre = marketCentre;
  FillTicket(request, view ? view->OneClickSettings().initialQuantity : 500);
}

void StockPncTicketPane::OnQuantityKillFocus() { NoteQuantityTyped(S().GetText(kQuantity)); }

void StockPncTicketPane::NoteQuantityTyped(const std::string &typed) {
  const std::string text = TrimmedCopy(typed);
  if (text.empty())
    return;
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(text, "Quantity");
  if (!quantity || *quantity != m_clickQuantity)
    m_quantityEdited = true;
}

void StockPncTicketPane::ForgetClickQuantity() {
  m_clickQuantity = 0;
  m_quantityEdited = false;
}

std::string CStockPointNClick::RouteForMarketCenter(const std::string &marketCentre) {
  StockPncOneClickView *view = m_view.OneClick();
  if (!view || m_subscribed.empty())
    return {};
  StockPncClickRouting routing = view->ClickRouting(m_subscribed);
  routing.depthBookNames = m_nasdaqNames;
  return GetRouteForMarketCenter(routing, marketCentre, false);
}

} // namespace qel
