// The option chain window's order ticket: Clear, the controls that follow
// the route and the time in force, and Send (the checks in their order,
// then the order through the option tickets' send path).
#include <algorithm>
#include <iterator>
#include <limits>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/MinimumQuantityRoutes.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionTicketFocus.h"
#include "app/trading/windows/TicketKeys.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Fills, clears and sends a single-leg option order from the controls of a chain window. Loads,
// prefills and clears write the controls and then run the route and time-in-force handlers, which
// decide what is visible and reset what no longer applies. Sending goes through ValidateOrder,
// which reads the controls into members such as the price, route, account and expiry, and then
// SendOrder, which builds the request from those members plus a few check boxes. SendOrder
// therefore relies on a validation that has just passed. Most entry points return early when the
// window has no control surface.
constexpr const char *kOptionPointNClickTicketSource = "app\\trading\\windows\\OptionPointNClickTicket";
// System modal keeps the error box above other windows until it is answered.
constexpr uint32_t kOptionPointNClickErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// OnClear puts this setting into the quantity box: 10 when nothing is stored, with 0 as the lowest
// value allowed.
constexpr NumberSettingRow kOptionPointNClickInitialQuantityRow =
    NumberRow("OptionPointNClick", "InitialQuantity", "10", 0, std::numeric_limits<int32_t>::max());
// The controls in which Enter sends the ticket.
constexpr int kOptionPointNClickEnterSends[] = {
    COptionPointNClick::kBuy,   COptionPointNClick::kSell,  COptionPointNClick::kAccount,
    COptionPointNClick::kOpen,  COptionPointNClick::kClose, COptionPointNClick::kQuantity,
    COptionPointNClick::kPrice, COptionPointNClick::kSend,  COptionPointNClick::kRoute};

// Both the good-till prefill and the good-till check take their clock from here, so they agree on
// New York time whatever time zone the PC is set to.
plat::SystemTime OptionPointNClickNewYorkNow() {
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  return now;
}

} // namespace

// Only a fully checked state counts; a grayed, indeterminate button reads as not checked.
bool COptionPointNClick::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

// Turns the focus target named by a shared order check into this window's control id. Refuse reads
// a result of 0 as no control to move to.
int COptionPointNClick::FocusId(OptionOrderFocus focus) const {
  // The chain picks the symbol and strike; the one description box takes
  // the extra text as well.
  static constexpr OptionTicketFocusIds kIds{.branch = kBranch,
                                             .quantity = kQuantity,
                                             .account = kAccount,
                                             .extra = kDescr,
                                             .tif = kTif,
                                             .minutes = kMinutes,
                                             .time = kGoodTill,
                                             .price = kPrice,
                                             .maxShow = kMaxShow,
                                             .minQuantity = kMinQty,
                                             .description = kDescr};
  return OptionTicketFocusId(kIds, focus);
}

// Reports a failed check and always returns false, so a validator can end with "return
// Refuse(...)". The box kind picks an error box, a plain box or none; with kOwn nothing is shown
// here because the check has already shown its message.
bool COptionPointNClick::Refuse(const OptionOrderRefusal &refusal) {
  if (refusal.box == OptionOrderBox::kError)
    MessageBox(refusal.text, "QEL", kOptionPointNClickErrorBox);
  else if (refusal.box == OptionOrderBox::kTicket)
    MessageBox(refusal.text, "", plat::kMbOk);
  if (const int focus = FocusId(refusal.focus); focus != 0)
    Surface().SetFocus(focus);
  BugOutLog(3, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::ValidateOrder refused: %s",
            refusal.text.c_str());
  return false;
}

// Resolves the route name in the box to a destination for the subscribed symbol. The result is
// empty without a send path, and ValidateOrder refuses an empty destination.
std::string COptionPointNClick::Destination() {
  if (!m_orders)
    return {};
  return m_orders->routes.ResolveOptionDestination(Surface().GetText(kRoute), m_subscribed);
}

// '1' is buy and '2' is sell; any other value, such as the 0 passed by OnClear, leaves both
// buttons off and the side empty. The buttons and m_side are set together, and ValidateOrder later
// reads the side from the buttons again.
void COptionPointNClick::SetTicketSide(char side) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const bool buy = side == '1';
  const bool sell = side == '2';
  s.SetCheck(kBuy, buy ? 1 : 0);
  s.SetCheck(kSell, sell ? 1 : 0);
  m_side = buy ? "BUY" : sell ? "SL" : "";
}

// Copies an existing order into the ticket. With load.work set the order is being re-entered:
// branch and account then come from this station's settings instead of the order, and the
// description is given the re-entry item. The controls are filled in an order that matters,
// because the route and time-in-force handlers overwrite some of them.
void COptionPointNClick::LoadOrder(const OptionTicketLoad &load) {
  // A spread leg brings its whole spread into the spread ticket.
  if (load.spreadLeg && load.spread && m_spreadOrder) {
    m_spreadOrder->LoadSpread(*load.spread);
    ShowSpreadTicket();
    return;
  }
  // The master link has to go first: while a master key is set, SendOrder sends the ticket as a
  // child of that master rather than as a new order.
  ClearLinkToMasterOrder();
  if (!load.optionSymbol.empty())
    SetOptionSymbol(load.optionSymbol);
  SetTicketSide(load.side);
  // Without controls only the symbol and the account can be taken over; the remaining fields live
  // in the controls alone.
  if (!HasSurface()) {
    SelectAccount(load.account);
    return;
  }
  plat::ControlSurface &s = Surface();
  s.SetText(kQuantity, std::to_string(load.quantity));
  s.SetText(kPrice, load.priceText);
  // The route whose destination the order went to; a worked order takes
  // the desk book's option route when it hands one over.
  const std::string &destination = load.work && !load.deskBookRoute.empty() ? load.deskBookRoute : load.destination;
  // The order carries a destination while the box lists route names, so each name is resolved
  // until one gives the same destination. The first match wins, and with no match the route
  // already selected stays.
  for (int i = 0; i < s.GetCount(kRoute) && m_orders && !destination.empty(); ++i) {
    const std::string name = s.GetItemText(kRoute, i);
    if (m_orders->routes.ResolveOptionDestination(name, m_subscribed) == destination) {
      s.SetCurSel(kRoute, i);
      s.SetText(kRoute, name);
      break;
    }
  }
  // Must run before the ignore-away box is set: it decides whether that box is visible for the new
  // route, and the next line checks it only if it is.
  OnSelChangeRoute();
  s.SetCheck(kIgnoreAwayMkt, load.ignoreAway && s.IsVisible(kIgnoreAwayMkt) ? 1 : 0);
  // Any other value leaves the Open and Close buttons as they were.
  if (load.openClose == 'O' || load.openClose == 'C') {
    s.SetCheck(kOpen, load.openClose == 'O' ? 1 : 0);
    s.SetCheck(kClose, load.openClose == 'C' ? 1 : 0);
  }
  // Covered wins over uncovered: a load with both flags set checks Covered only, so the two are
  // never set together here.
  s.SetCheck(kCovered, load.covered ? 1 : 0);
  s.SetCheck(kUncovered, !load.covered && load.uncovered ? 1 : 0);
  const std::string branch = TrimOptionOrderText(load.branch);
  if (m_orders)
    s.SetText(kBranch, branch.empty() || load.work ? m_orders->station.Branch() : branch);
  const std::string account =
      load.work && m_orders ? m_orders->station.TicketSettings().defaultOptionCustomer : load.account;
  SelectAccount(account);
  if (m_spreadOrder && !account.empty())
    m_spreadOrder->SetAccount(account);
  // The order's time in force when the list holds it; an immediate order
  // as "IOC".
  if (!load.tif.empty()) {
    // Only an exact match with a list entry counts as held. A value that is neither listed nor
    // "OC" leaves the selection alone, but the handler still runs to bring the time fields in line
    // with whatever is selected.
    bool held = false;
    for (int i = 0; i < s.GetCount(kTif) && !held; ++i)
      held = s.GetItemText(kTif, i) == load.tif;
    if (held || load.tif == "OC")
      s.SelectString(kTif, held ? load.tif : "IOC");
    OnSelChangeTif();
  }
  s.SetFocus(kQuantity);
  // A worked order carries the order it re-enters, in place of any the
  // description named before.
  if (load.work) {
    // A space is added at both ends so that an item at the start or end of the text is found and
    // cut like one in the middle.
    std::string descr = " " + TrimOptionOrderText(s.GetText(kDescr)) + " ";
    // Cuts each word starting with "R-" together with the space before it. From " R-12 call " the
    // find gives 0 and the next space is at 5, so erasing five characters leaves " call ". The
    // remaining space lets an adjacent second "R-" item be found on the next pass.
    for (size_t at = descr.find(" R-"); at != std::string::npos; at = descr.find(" R-")) {
      const size_t end = descr.find(' ', at + 1);
      descr.erase(at, end - at);
    }
    descr = TrimOptionOrderText(descr);
    if (!load.reentryItem.empty())
      descr += (descr.empty() ? "" : " ") + load.reentryItem;
    s.SetText(kDescr, descr);
    m_descr = descr;
  }
}

// Sets up a closing order for a given option at the current market. Does nothing while the option
// feed is down, so the ticket keeps its old contents.
void COptionPointNClick::PrefillOrder(const std::string &optionSymbol, const std::string &side, int32_t quantity,
                                      const std::string &account) {
  if (!HasSurface() || !m_view.ChainFeed().IsOptionFeedUp())
    return;
  SetOptionSymbol(optionSymbol);
  plat::ControlSurface &s = Surface();
  s.SetText(kPrice, "");
  OptionChainQuote quote;
  const bool quoted = m_view.ChainFeed().ReadChainQuote(optionSymbol, quote);
  // Any side text that does not start with 'B' is taken as a sell.
  const bool buy = side.starts_with('B');
  SetTicketSide(buy ? '1' : '2');
  UpdateSellStockShort();
  // Prices to trade at once: a buy takes the ask and a sell the bid. With a quote of 1.20 bid and
  // 1.25 ask, a buy shows 1.25 and a sell 1.20; without a quote the price is 0.
  const double price = quoted ? (buy ? quote.ask : quote.bid) : 0;
  s.SetText(kPrice, dov::FormatPriceText(price));
  s.SetText(kQuantity, std::to_string(quantity));
  s.SetCheck(kClose, 1);
  s.SetCheck(kOpen, 0);
  if (TrimOptionOrderText(s.GetText(kBranch)).empty() && m_orders)
    s.SetText(kBranch, m_orders->station.Branch());
  if (!account.empty())
    SelectAccount(account);
  s.SetFocus(kPrice);
}

// Returns the ticket to its defaults from the settings. Selections are made before their handlers
// run, since the handlers read the boxes to decide which other controls to show.
void COptionPointNClick::OnClear() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  SetTicketSide(0);
  ClearLinkToMasterOrder();
  for (const int id : {kOpenInterest, kMultiplier, kLast})
    s.SetText(id, "");
  // A window locked to its series keeps it, and its exchanges' quotes.
  if (!Checked(kLockToSeries))
    ClearSeriesSelection();
  s.SetText(kQuantity, std::to_string(ReadSetting(kOptionPointNClickInitialQuantityRow)));
  // Selects the whole quantity, so that the first digit typed replaces the default instead of
  // extending it.
  s.SetSel(kQuantity, 0, -1);
  s.SetText(kPrice, "");
  s.SelectString(kRoute, "DEFAULT");
  s.SetText(kDescr, "");
  const OptionOrderTicketSettings settings =
      m_orders ? m_orders->station.TicketSettings() : OptionOrderTicketSettings{};
  const std::string &openClose = settings.openClose;
  s.SetCheck(kOpen, openClose.starts_with('O') ? 1 : 0);
  s.SetCheck(kClose, openClose.starts_with('C') ? 1 : 0);
  // "Booth" goes with the route refresh below.
  for (const int id : {kCovered, kUncovered, kIgnoreAwayMkt, kTradeDeltaNeutral, kSellStockShort})
    s.SetCheck(id, 0);
  for (const int id : {kIgnoreAwayMkt, kSellStockShort})
    s.Show(id, false);
  // The box has to hold the new time in force before OnSelChangeTif reads it. The route handler
  // follows and settles the minimum quantity controls for the final pair of route and time in
  // force.
  s.SelectString(kTif, settings.tif);
  OnSelChangeTif();
  OnSelChangeRoute();
  // No series picked yet: nothing to show the time and sales of.
  s.Enable(kTimeAndSales, false);
  // A cleared ticket sweeps afresh: Max Contracts from the settings again,
  // also when the clear came with the end of a master link.
  ResetHitBidTakeOffer();
}

// Drops the picked series from the members, the model and the chain's highlight before looking at
// the controls, so a window without a surface forgets it too. A selected row of -1 is what
// ValidateOrder treats as no row.
void COptionPointNClick::ClearSeriesSelection() {
  m_callPut.clear();
  m_series.clear();
  m_optionSymbol.clear();
  m_selectedRow = -1;
  m_model->SelectOption("");
  m_model->ClearExchangeRows();
  m_exchangeSource->Changed();
  // The chain is told to redraw only when SetSelection reports a change.
  if (m_chainSource->SetSelection(-1, 0))
    m_chainSource->Changed();
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kCallPut, "C/P");
  s.SetText(kSeries, "SERIES");
  s.SetText(kSeriesShown, "SERIES");
}

// Shows the controls that the current destination can use. A check box is unchecked as it is
// hidden, so a choice made for one route does not come back with a later one; a box that stays
// visible keeps its check. The caller must have made sure that the surface exists.
void COptionPointNClick::UpdateRouteControls() {
  plat::ControlSurface &s = Surface();
  const std::string destination = Destination();
  // The chain's orders never go to a floor booth.
  s.SetCheck(kBooth, 0);
  s.Show(kBooth, false);
  const bool exchange = IsExchangeRoute(destination);
  if (!exchange)
    s.SetCheck(kIgnoreAwayMkt, 0);
  s.Show(kIgnoreAwayMkt, exchange);
  // The text is not cleared when the route leaves the global table. SendOrder reads it only for a
  // route in that table, so leftover text stays out of the order.
  const bool global = IsInGlobalRouteTable(destination);
  s.Show(kDir, global);
  s.Show(kDirLabel, global);
  if (global && m_orders)
    s.SetText(kDir, m_orders->routes.RouteValue(destination));
  const bool allOrNone = IsAllOrNoneRoute(destination);
  if (!allOrNone)
    s.SetCheck(kAllOrNone, 0);
  s.Show(kAllOrNone, allOrNone);
}

// Refills the show size on every route change, so a size typed earlier is replaced by the default,
// or emptied when the controls are hidden. A default of "500" shows as 500; "0" or text that does
// not read as a number in range leaves the edit empty.
void COptionPointNClick::UpdateMaxShowControls() {
  plat::ControlSurface &s = Surface();
  const bool shown = m_embedNewOrder && IsElectronicRoute(Destination());
  for (const int id : {kMaxShow, kMaxShowLabel})
    s.Show(id, shown);
  // The settings' default show size; none (or one that is no size) leaves
  // the edit empty.
  int32_t maxShow = 0;
  if (shown && !m_maxShowDefault.empty()) {
    const dov::NumberOr<int32_t> read =
        dov::ReadInt32InRange(m_maxShowDefault, "MaxShowQuantity", 0, static_cast<int32_t>(kMaxQuantity));
    if (read)
      maxShow = *read;
    else
      BugOutLog(2, kOptionPointNClickTicketSource, __LINE__, "%s", read.error().Describe().c_str());
  }
  s.SetText(kMaxShow, maxShow > 0 ? std::to_string(maxShow) : std::string());
}

// Depends on both the route and the time in force, which is why both selection handlers call it.
// Hiding the edit also empties it, because ValidateOrder reads its text whether or not it is
// visible.
void COptionPointNClick::UpdateMinQtyControls() {
  plat::ControlSurface &s = Surface();
  const bool shown = RouteSupportsMinQuantity(Destination()) && GetTifEntryName(s.GetText(kTif).c_str()) == "OC";
  for (const int id : {kMinQty, kMinQtyLabel})
    s.Show(id, shown);
  if (!shown)
    s.SetText(kMinQty, "");
}

// Unchecks and hides the linkage controls and empties the order number, so none of it carries over
// to another route. Applies only to a window with the order ticket embedded.
void COptionPointNClick::ResetLinkage() {
  if (!HasSurface() || !m_embedNewOrder)
    return;
  plat::ControlSurface &s = Surface();
  s.SetCheck(kLinkage, 0);
  s.SetText(kOrderNo, "");
  for (const int id : {kLinkage, kOrderNo, kOrderNoLabel})
    s.Show(id, false);
}

// Each step resolves the destination from the route box again, so code that changes the route must
// set the box before calling this.
void COptionPointNClick::OnSelChangeRoute() {
  if (!HasSurface())
    return;
  ResetLinkage();
  UpdateRouteControls();
  UpdateMaxShowControls();
  UpdateMinQtyControls();
}

// Call this after any change of the time-in-force box, from code as well as by the user. It shows
// the time for GTT, the minutes and seconds for GFT, and neither for other values.
void COptionPointNClick::OnSelChangeTif() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const std::string tif = s.GetText(kTif);
  if (tif.find("GT") != std::string::npos)
    s.SetCheck(kBooth, 0);
  const bool gtt = tif == "GTT";
  const bool gft = tif == "GFT";
  s.Show(kGoodTill, gtt);
  s.Show(kNycTime, gtt);
  // The picker starts at the current New York time each time GTT is selected, so a time entered
  // earlier is lost.
  if (gtt) {
    s.SetDateTimeFormat(kGoodTill, "h:mm:ss tt");
    const plat::SystemTime now = OptionPointNClickNewYorkNow();
    s.SetDateTime(kGoodTill, &now);
  }
  for (const int id : {kMinutes, kSeconds, kMinutesLabel, kSecondsLabel})
    s.Show(id, gft);
  const OptionOrderTicketSettings settings =
      m_orders ? m_orders->station.TicketSettings() : OptionOrderTicketSettings{};
  // Going to GFT loads the default duration from the settings; any other choice empties both
  // edits, so an old duration does not linger behind hidden controls.
  s.SetText(kMinutes, gft ? settings.gftMinutes : "");
  s.SetText(kSeconds, gft ? settings.gftSeconds : "");
  UpdateMinQtyControls();
}

// Prefers the day in the option's quote record and falls back to the day parsed from the series
// text when the record is absent or its day is not positive.
int COptionPointNClick::OptionExpiryDay(const OptionChainSeriesParts &parts) const {
  // A feed whose expiry codes begin with the month names no day in the
  // series text: the option's quote record knows it.
  const Security *security =
      m_orders && !m_optionSymbol.empty() ? m_orders->quotes.FindOption(m_optionSymbol) : nullptr;
  const int day = security ? security->GetExpiryDay() : 0;
  return day > 0 ? day : parts.day;
}

// Returns true when the key has been used up here. Enter sends only from the listed controls and
// only with the ticket embedded; elsewhere it is left to the window. Other keys may start a new
// symbol in the symbol box.
bool COptionPointNClick::TakeTicketKey(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown || !HasSurface())
    return false;
  if (message.virtual_key == plat::kVkReturn) {
    const int *end = std::end(kOptionPointNClickEnterSends);
    if (!m_embedNewOrder || std::find(std::begin(kOptionPointNClickEnterSends), end, message.control_id) == end)
      return false;
    OnButtonSendOrder();
    return true;
  }
  // Locked to its series the window keeps its underlying: no new symbol.
  return Surface().IsEnabled(kSymbol) && StartSymbolWithKey(message, &Template(), Surface(), kSymbol);
}

// Nothing is sent unless every check passes. A refusal has already been shown by the check that
// raised it, so there is nothing more to report here.
void COptionPointNClick::OnButtonSendOrder() {
  BugOutLog(2, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::OnButtonSendOrder() called");
  if (!ValidateOrder())
    return;
  BugOutLog(2, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::OnButtonSendOrder() validated data");
  if (!SendOrder())
    BugOutLog(4, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::OnOK() Did not send order");
}

// Runs the checks from the entry fields to the route and show size, stopping at the first refusal.
// Later checks use what earlier ones stored: the live price check needs the price read from the
// entry, and the show check needs the final price, route and quantity. Keep the order when adding
// a check.
bool COptionPointNClick::ValidateOrder() {
  if (!HasSurface())
    return false;
  if (!m_orders) {
    BugOutLog(2, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::ValidateOrder() no send path");
    return false;
  }
  plat::ControlSurface &s = Surface();
  m_side = Checked(kBuy) ? "BUY" : Checked(kSell) ? "SL" : "";
  const int64_t rowCount = m_chainSource->RowCount();
  // The selected row can be outdated after the chain has changed, so it is tested against the
  // current row count before the model is asked for it.
  const OptionChainRow *row =
      m_selectedRow >= 0 && m_selectedRow < rowCount ? m_model->Rows().At(m_selectedRow) : nullptr;
  std::string quantity = s.GetText(kQuantity);
  // Thousands separators are dropped before the number is read: "1,000" becomes "1000".
  quantity.erase(std::remove(quantity.begin(), quantity.end(), ','), quantity.end());
  const OptionChainTicketEntry entry{.optionTradingBlocked = m_orders->station.OptionTradingBlocked(),
                                     .side = m_side,
                                     .callPut = m_callPut,
                                     .selectedRow = m_selectedRow,
                                     .rowCount = rowCount,
                                     .rowSeries = row ? std::optional<std::string>(row->series) : std::nullopt,
                                     .series = m_series,
                                     .quantity = quantity,
                                     .masterFree = MasterFree(),
                                     .price = s.GetText(kPrice)};
  if (auto refusal = CheckOptionChainEntry(entry, m_reads))
    return Refuse(*refusal);
  // The live price may ask the trader; an empty answer is refused below.
  m_orders->quotes.FindOrAddOption(m_optionSymbol, m_setup.key);
  const std::string live = m_orders->sends.CheckRealtimePrice(m_reads.price, m_side, m_optionSymbol);
  const std::string normalized = live.empty() ? std::string() : m_orders->sends.NormalizePriceText(live);
  if (auto refusal = CheckOptionChainPrice(live, normalized, m_price))
    return Refuse(*refusal);
  // Writes the accepted price back, so the box shows the price the order will carry even if the
  // live check changed it.
  s.SetText(kPrice, m_price);
  if (!ValidateAccountAndBranch())
    return false;
  OptionChainTimeEntry timed{.tif = s.GetText(kTif),
                             .branch = TrimOptionOrderText(s.GetText(kBranch)),
                             .documentBranch = m_orders->station.Branch(),
                             .gftMinutes = s.GetText(kMinutes),
                             .gftSeconds = s.GetText(kSeconds),
                             .gttTime = std::nullopt,
                             .newYorkNow = OptionPointNClickNewYorkNow()};
  plat::SystemTime till{};
  // Only the time of day is taken from the picker; the date is today's in New York. A picker
  // filled before midnight still holds the previous date, which would put a 15:30 entry a day in
  // the past. If the picker gives no time, gttTime stays empty for the check to judge.
  if (timed.tif == "GTT" && s.GetDateTime(kGoodTill, till)) {
    till.wYear = timed.newYorkNow.wYear;
    till.wMonth = timed.newYorkNow.wMonth;
    till.wDay = timed.newYorkNow.wDay;
    timed.gttTime = till;
  }
  if (auto refusal = CheckOptionChainTimeInForce(timed, m_expiry))
    return Refuse(*refusal);
  // The destination is stored once here, and SendOrder uses this stored value, so the route that
  // was checked is the route that is sent.
  m_route = Destination();
  if (m_route.empty())
    return Refuse({.text = option_order_text::kNoRoute,
                   .focus = OptionOrderFocus::kNone,
                   .box = OptionOrderBox::kTicket,
                   .title = {}});
  const OptionChainShowEntry show{.maxShow = s.GetText(kMaxShow),
                                  .minQuantity = s.GetText(kMinQty),
                                  .tif = timed.tif,
                                  .price = m_price,
                                  .route = m_route,
                                  .routeTakesMinQuantity = RouteSupportsMinQuantity(m_route),
                                  .quantity = m_reads.quantity};
  if (auto refusal = CheckOptionChainShow(show, m_showReads))
    return Refuse(*refusal);
  return true;
}

// Settles who the order is for: branch, open or close, account, customer and description, stored
// in members for SendOrder.
bool COptionPointNClick::ValidateAccountAndBranch() {
  if (!m_orders || !HasSurface())
    return false;
  plat::ControlSurface &s = Surface();
  m_branch = m_orders->station.Branch();
  // Only a station that can trade accounts may use the branch typed in the box; otherwise the
  // station's own branch stands and the box is ignored.
  if (m_orders->station.CanTradeAccounts()) {
    const std::string branch = TrimOptionOrderText(s.GetText(kBranch));
    if (auto refusal = CheckOptionChainBranch(branch))
      return Refuse(*refusal);
    m_branch = branch;
    s.SetText(kBranch, branch);
  }
  if (!Checked(kOpen) && !Checked(kClose))
    return Refuse({.text = option_chain_text::kMissingOpenClose,
                   .focus = OptionOrderFocus::kNone,
                   .box = OptionOrderBox::kTicket,
                   .title = {}});
  // Until an account has been chosen, the default customer for the symbol replaces whatever the
  // account box holds.
  if (!m_accountChosen)
    s.SetText(kAccount, m_orders->sends.DefaultCustomerForSymbol(m_subscribed));
  const std::string account = TrimOptionOrderText(s.GetText(kAccount));
  if (auto refusal = CheckOptionChainAccount(account))
    return Refuse(*refusal);
  m_account = account;
  // The order needs a full customer record, not just the account text, so an account that can be
  // neither found nor added is refused.
  const std::optional<KtwCustomer> customer = m_orders->sends.FindOrAddCustomer(account);
  if (!customer)
    return Refuse({.text = option_order_text::kCustomerNotAdded,
                   .focus = OptionOrderFocus::kNone,
                   .box = OptionOrderBox::kTicket,
                   .title = {}});
  m_customer = *customer;
  m_descr = TrimOptionOrderText(s.GetText(kDescr));
  // The description's validator shows its own message.
  if (!m_descr.empty() && !ValidateCustomerExtra(m_descr, true, GetSafeHwnd()))
    return Refuse({.text = {}, .focus = OptionOrderFocus::kDescription, .box = OptionOrderBox::kOwn, .title = {}});
  s.SetText(kDescr, m_descr);
  return true;
}

// Builds the request and sends it as a delta neutral trade, as a child of a master order, or as a
// new order. Returns false when no order went out, except when the trader declines the
// confirmation.
bool COptionPointNClick::SendOrder() {
  BugOutLog(3, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::SendOrder() called");
  if (!m_orders || !HasSurface())
    return false;
  plat::ControlSurface &s = Surface();
  const std::string tif = s.GetText(kTif);
  // GFT and GTT orders go out with a time in force of DAY, and their end time travels as the
  // expiry in the customer extra. Other values are passed on unchanged.
  const bool timed = tif == "GFT" || tif == "GTT";
  const OptionChainSeriesParts parts = ParseOptionChainSeries(m_series);
  const RequestSender sender = m_orders->station.Sender();
  const std::string route = m_route;
  const OptionChainExtraItems items{.description = m_descr,
                                    .z = Checked(kIgnoreAwayMkt) && s.IsVisible(kIgnoreAwayMkt) ? "GE" : "",
                                    .dir = IsInGlobalRouteTable(route) ? TrimOptionOrderText(s.GetText(kDir))
                                                                       : std::string(),
                                    .expiry = m_expiry,
                                    .maxShow = IsElectronicRoute(route) ? m_showReads.maxShow : std::nullopt,
                                    .minQuantity = m_showReads.minQuantity,
                                    .quantity = m_reads.quantity,
                                    .expiryDay = OptionExpiryDay(parts),
                                    .station = sender.station};
  NewOrderRequest request;
  const OptionOrderFill fill{.buy = m_side == "BUY",
                             .call = m_callPut == "CALL",
                             .open = Checked(kOpen),
                             .positionOpenClose =
                                 m_orders->sends.OpenCloseFor(m_account, m_side, m_reads.quantity, m_optionSymbol),
                             .optionKey = m_optionSymbol,
                             .account = m_account,
                             .quantity = m_reads.quantity,
                             .customer = m_customer,
                             .trader = sender.traderId,
                             .branch = m_branch,
                             .tif = timed ? std::string("DAY") : tif,
                             .destination = route,
                             .customerExtra = BuildOptionChainCustomerExtra(items),
                             .station = sender.station,
                             .covered = Checked(kCovered),
                             .uncovered = Checked(kUncovered),
                             .allOrNone = Checked(kAllOrNone) && s.IsVisible(kAllOrNone),
                             .ob = false};
  FillOptionOrderRequest(request, fill);
  // "CAB" is a price without a number, so it is sent as a flag; every other price goes as text.
  if (m_price == "CAB")
    request.SetFlag(kReqCAB, 1);
  else
    request.SetPriceText(m_price.c_str());
  // This path leaves before the confirmation prompt, the symbol history and the account list
  // below, and its own result is returned.
  if (Checked(kTradeDeltaNeutral) && m_deltaNeutral)
    return TradeDeltaNeutral(request);
  // A confirmation the trader declines sends nothing and is no failure.
  if (m_orders->station.TicketSettings().confirmTransmit && !m_orders->sends.ConfirmTransmit(request))
    return true;
  // The symbol is added to the history and the box only if the list does not hold it yet, which
  // avoids duplicate entries.
  bool listed = false;
  for (int i = 0; i < s.GetCount(kSymbol) && !listed; ++i)
    listed = s.GetItemText(kSymbol, i) == m_subscribed;
  if (!listed) {
    m_orders->sends.AddToSymbolHistory(m_subscribed);
    s.AddString(kSymbol, m_subscribed);
  }
  bool sent = false;
  if (!m_masterKey.empty()) {
    // A child of the master: the master's own terms with the expiry day.
    BugOutLog(2, kOptionPointNClickTicketSource, __LINE__,
              "COptionPointNClick::SendOrder() sending slave order: %s %i %s @ %s", m_masterSide.c_str(),
              m_reads.quantity, m_optionSymbol.c_str(), m_price.c_str());
    // The expiry day goes along as its own item: a series expiring on the 17th gives "OD-17".
    sent = SendMasterChild(request, m_price, !items.z.empty(), "", "OD-" + std::to_string(OptionExpiryDay(parts)));
    ApplyMasterQuantities();
  } else {
    BugOutLog(2, kOptionPointNClickTicketSource, __LINE__,
              "COptionPointNClick::SendOrder() sending new order: %s %i %s @ %s", m_side.c_str(), m_reads.quantity,
              m_optionSymbol.c_str(), m_price.c_str());
    sent = m_orders->sends.SendNewOrder(request, {.route = request.GetRoute(), .rateLimitFlag = 1});
  }
  BugOutLog(3, kOptionPointNClickTicketSource, __LINE__, "COptionPointNClick::SendOrder() order sent, retcode %i",
            sent ? 1 : 0);
  // An account joins the list of choices only after an order for it has been sent.
  if (sent)
    m_orders->sends.AddCustomerChoice(m_account);
  return sent;
}

} // namespace qel
