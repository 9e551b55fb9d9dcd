/*
 * Runs the stock and option cross tickets, windows that pair a buy and a sell leg at one price and
 * quantity and send them as one cross. CCrossTicket holds the shared controls, checks and send
 * steps; the two dialogs add their sides, symbols, routes and cross types. A press of Cross goes
 * through OnCross to the dialog's SendTicket, which validates, passes the credit gate, draws the
 * cross id, confirms, builds both requests and ends in SendWhole. Validation stores the values the
 * leg builders read, so it must come first. CrossTicketWindows remembers the current ticket of
 * each kind.
 */
#include "app/tools/windows/CrossTickets.h"

#include <algorithm>
#include <fmt/printf.h>
#include <memory>
#include <optional>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/CrossView.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCrossTicketSource = "CrossTicket";
constexpr uint32_t kTicketBox = plat::kMbOk;
constexpr uint32_t kTicketErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// The stock quote is blue on a positive net change, red on a negative one and black at 0.
constexpr plat::ColorRef kQuoteUp = plat::Rgb(0, 0, 0xFF);
constexpr plat::ColorRef kQuoteDown = plat::Rgb(0xFF, 0, 0);
constexpr plat::ColorRef kQuoteFlat = plat::Rgb(0, 0, 0);
// "MS Sans Serif" at 7 points, in the pixels of a 96 dpi screen.
const plat::FontSpec kQuoteFont{"MS Sans Serif", 7 * 96 / 72, true};

} // namespace

// ---- CrossTicketWindows

CrossTicketWindows::~CrossTicketWindows() { CloseAll(); }

// A ticket empties its own slot through Unregister as it is destroyed, so the call from the
// destructor finds nothing left after an earlier one.
void CrossTicketWindows::CloseAll() {
  // A ticket still open goes with its keeper, before the views it reads.
  for (CCrossTicket *ticket : m_current)
    if (ticket && ticket->HasSurface())
      ticket->DestroyWindow();
}

// The cast holds because each dialog registers under the kind its constructor passed on: kStock
// here, kOption below. Null means no ticket of that kind is open.
CStockCrossDlg *CrossTicketWindows::Stock() const { return static_cast<CStockCrossDlg *>(m_current[kStock]); }

COptionCrossDlg *CrossTicketWindows::Option() const { return static_cast<COptionCrossDlg *>(m_current[kOption]); }

// ---- CCrossTicket

CCrossTicket::CCrossTicket(plat::WindowServices &services, const plat::DialogTemplate &tmpl, CrossTicketView &view,
                           CrossTicketWindows &windows, CrossTicketWindows::Kind kind, const char *section)
    : CDialogModel(services, tmpl), m_view(view), m_windows(windows), m_kind(kind), m_section(section),
      m_quantity(services), m_quantitySpin(services), m_price(services), m_priceSpin(services) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_price.Attach(*this, kPrice);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_keep.Attach(*this, kKeep);
  m_quote.Attach(*this, kQuote);
  OnCommand(kSend, [this] { OnCross(); });
  // The handlers are reached through virtual calls, so a press runs the version of the dialog that
  // was built.
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(
      kRoute, [this] { OnRouteChange(); }, plat::kCbnSelChange);
  // The message carries an index into the document's list of securities, not a pointer; SecurityAt
  // turns it back and gives null when it is out of range.
  OnMessage(kMsgSecurityChanged, [this](plat::WParam index, plat::LParam) {
    OnPriceChange(static_cast<int64_t>(index));
    return plat::LResult{0};
  });
}

// Covers a ticket that goes without OnCancel or OnDestroy having stopped the watch.
CCrossTicket::~CCrossTicket() { Unwatch(); }

std::string CCrossTicket::Text(int id) const { return HasSurface() ? Surface().GetText(id) : std::string(); }

// Empty both without a window and without a selection. Text that was typed but not chosen from the
// list is not seen here.
std::string CCrossTicket::SelectedText(int id) const {
  if (!HasSurface())
    return {};
  const int chosen = Surface().GetCurSel(id);
  return chosen < 0 ? std::string() : Surface().GetItemText(id, chosen);
}

// Compares the whole text, with upper and lower case kept apart. Callers pass the -1 for not found
// straight to SetCurSel, which leaves the box without a selection.
int CCrossTicket::FindExact(int id, const std::string &text) const {
  const plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(id); ++i)
    if (s.GetItemText(id, i) == text)
      return i;
  return -1;
}

void CCrossTicket::SetChecked(int id, bool checked) {
  Surface().SetCheck(id, checked ? plat::kBstChecked : plat::kBstUnchecked);
}

bool CCrossTicket::IsChecked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CCrossTicket::EnableControls(std::initializer_list<int> ids, bool enable) {
  for (const int id : ids)
    Surface().Enable(id, enable);
}

// Puts the limit itself into the field and bounds the spin buttons by it: 300 shows 300 and spins
// from 0 to 300. m_quantityLimit is not set here; that is left to the caller.
void CCrossTicket::SetQuantityLimit(int32_t limit) {
  m_quantity.SetValue(limit);
  m_quantitySpin.SetRange(0, limit);
}

// Takes the first route whose name begins with the text, so "ABC" picks "ABC-1" if that comes
// first. An empty text is ruled out because it would match the first item; without a match the
// selection stays.
void CCrossTicket::SelectRouteStarting(const std::string &route) {
  plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(kRoute); ++i) {
    if (!route.empty() && s.GetItemText(kRoute, i).starts_with(route)) {
      s.SetCurSel(kRoute, i);
      return;
    }
  }
}

// Gives both boxes the same accounts. The default is set as text, so it shows even when the list
// does not hold it.
void CCrossTicket::FillAccounts(const std::string &defaultAccount) {
  plat::ControlSurface &s = Surface();
  for (const int id : {kBuyCustomer, kSellCustomer}) {
    s.ResetContent(id);
    for (const std::string &account : m_view.TicketStation().CustomerAccounts())
      s.AddString(id, account);
    s.SetText(id, defaultAccount);
  }
}

void CCrossTicket::SetUpCommon(const std::string &defaultAccount) {
  m_quantityLimit = 0;
  m_buyReferences.clear();
  m_sellReferences.clear();
  m_price.m_dStep = 0.01;
  Surface().SetFont(kQuote, kQuoteFont);
  FillAccounts(defaultAccount);
}

// Offers a route when its destination ends with one of the venues: with the venues "AA" and "BB",
// a destination "X-BB" puts the route's name in the list. Routes without a name are left out.
void CCrossTicket::FillVenueRoutes(const std::vector<CrossRoute> &routes, const std::vector<const char *> &venues,
                                   bool skipPingAndSpray, const char *selected) {
  // The list is sorted; the route of the selected venue is chosen (the last
  // one when there are several).
  std::vector<std::string> names;
  std::string chosen;
  for (const CrossRoute &route : routes) {
    if (route.name.empty() ||
        (skipPingAndSpray && (route.name.starts_with("Ping-") || route.name.starts_with("Spray-"))))
      continue;
    for (const char *venue : venues)
      if (route.destination.ends_with(venue))
        names.push_back(route.name);
    // Only the name is kept here, because its position is not known until the names are sorted.
    if (route.destination.ends_with(selected))
      chosen = route.name;
  }
  std::sort(names.begin(), names.end());
  plat::ControlSurface &s = Surface();
  s.ResetContent(kRoute);
  for (const std::string &name : names)
    s.AddString(kRoute, name);
  // With no route for the selected venue the name is empty. Nameless routes were skipped, so
  // FindExact gives -1 and nothing is preselected.
  s.SetCurSel(kRoute, FindExact(kRoute, chosen));
}

void CCrossTicket::FinishSetUp(const std::vector<CrossRoute> &routes, const std::vector<const char *> &venues,
                               bool skipPingAndSpray, const char *selected) {
  FillVenueRoutes(routes, venues, skipPingAndSpray, selected);
  // ReadBranches asks the same question at send time and takes the station's branch when the
  // answer is no, so boxes that stay hidden do not matter.
  if (m_view.TicketStation().CanTradeAccount({}))
    for (const int id : {kBuyBranchLabel, kBuyBranch, kSellBranchLabel, kSellBranch})
      Surface().Show(id, true);
  // Runs the dialog's own OnClear, which puts in the default customers, the branches and the
  // starting symbol.
  OnClear();
  RestoreDialogPosition(this, m_section);
  // Keep starts ticked, so the ticket stays open after a send until the trader unticks it. A later
  // clear does not touch it.
  SetChecked(kKeep, true);
}

// Resets what both dialogs share and opens the fields that LockPrefill may have disabled. The
// chosen route stays, so the next cross can go the same way.
void CCrossTicket::ClearCommon(const std::string &account) {
  plat::ControlSurface &s = Surface();
  m_quantityLimit = 0;
  // The leg extras are built from these references. Left over from earlier orders, they would
  // travel with a cross typed by hand.
  m_buyReferences.clear();
  m_sellReferences.clear();
  m_quantity.SetValue(0);
  m_quantitySpin.SetRange(-1, -1);
  s.SetText(kPrice, "");
  s.SetText(kBuyCustomer, account);
  s.SetText(kSellCustomer, account);
  const std::string branch = m_view.TicketStation().GetBranch();
  m_buyBranch = m_sellBranch = branch;
  s.SetText(kBuyBranch, branch);
  s.SetText(kSellBranch, branch);
  EnableControls({kQuantity, kQuantitySpin, kPrice, kPriceSpin, kBuyCustomer, kSellCustomer, kBuyBranch, kSellBranch},
                 true);
}

// The smaller leaves quantity bounds the cross: 300 and 500 left give a limit of 300. Only the
// first order is asked for its side, so the caller must pass one buy and one sell.
CCrossTicket::PrefillSides CCrossTicket::PrefillCommon(DotOrder &first, DotOrder &second) {
  m_quantityLimit = static_cast<int32_t>(std::min(first.GetLeavesQuantity(), second.GetLeavesQuantity()));
  SetQuantityLimit(m_quantityLimit);
  PrefillSides sides{.buy = first.IsBuy() ? &first : &second, .sell = first.IsSell() ? &first : &second};
  m_buyReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(sides.buy));
  m_sellReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(sides.sell));
  ShowSides(*sides.buy, *sides.sell);
  return sides;
}

void CCrossTicket::ShowSides(DotOrder &buy, DotOrder &sell) {
  plat::ControlSurface &s = Surface();
  s.SetText(kBuyBranch, buy.GetBranch());
  s.SetText(kBuyCustomer, buy.GetAccount());
  s.SetText(kSellBranch, sell.GetBranch());
  s.SetText(kSellCustomer, sell.GetAccount());
}

// Comes last in a pre-fill, because the stock ticket's symbol change blanks the price set here.
// Branches and customers belong to the orders and are locked. Quantity and price stay open when
// the settings say so, and a quantity raised above the limit is caught at send by
// CheckCrossQuantityLimit.
void CCrossTicket::LockPrefill(DotOrder &first) {
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  EnableControls({kQuantity, kQuantitySpin}, settings.leaveQuantityEnabled);
  EnableControls({kPrice, kPriceSpin}, settings.leavePriceEnabled);
  EnableControls({kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer}, false);
  Surface().SetText(kPrice, first.GetPriceText());
}

bool CCrossTicket::ReadQuantity() {
  const double quantity = m_quantity.GetValue();
  // Written as a negated test so that a value that is not a number is refused along with zero and
  // negatives.
  if (!(quantity > 0))
    return Box("Invalid Quantity.", kQuantity);
  // Larger values are cut to INT32_MAX, since converting a double outside the range of int32_t is
  // undefined.
  m_quantityRead = static_cast<int32_t>(std::min<double>(quantity, INT32_MAX));
  return true;
}

// Writes the trimmed text back before the check and the accepted form after it, so the box shows
// the text that is sent. A refusal leaves m_priceText at its former value.
bool CCrossTicket::ReadPrice(bool option) {
  plat::ControlSurface &s = Surface();
  const std::string typed = TrimmedCopy(s.GetText(kPrice));
  s.SetText(kPrice, typed);
  const CrossPriceRead price = ReadCrossPrice(typed, option, kPrice);
  if (price.refusal)
    return Refuse(*price.refusal);
  m_priceText = price.text;
  s.SetText(kPrice, m_priceText);
  return true;
}

// Reads m_symbol, so Validate must store the symbol first. Resolving again at each send makes the
// destination fit the symbol being sent, not the one present when the route was picked.
bool CCrossTicket::ResolveRoute(bool option) {
  m_destination =
      TrimmedCopy(m_view.TicketMarket().ResolveDestination(TrimmedCopy(SelectedText(kRoute)), m_symbol, option));
  return !m_destination.empty() || Box("No route selected");
}

// When the price text reads as 0 the credit check uses the last price of the watched security, for
// instance 25.10. With nothing watched the amount stays 0.
double CCrossTicket::CreditAmount() {
  const double amount = CrossPriceNumber(m_priceText);
  if (amount == 0 && m_watch.Get())
    return m_view.TicketMarket().QuoteOf(*m_watch.Get()).last;
  return amount;
}

// The order matters: a press that fails validation or the credit gate draws no id. The id must
// exist before Confirm and the refusal notices, which both carry it.
bool CCrossTicket::BeginSend() { return Validate() && PassesCreditGate() && DrawCrossId(); }

// Reads members that Validate and DrawCrossId filled, so it belongs after BeginSend. The stock
// ticket passes no crossType, because its type travels in the extras of the legs.
NewCrossFields CCrossTicket::CrossFields(std::optional<int32_t> crossType) {
  CrossTicketStation &station = m_view.TicketStation();
  return {.quantity = m_quantityRead,
          .priceText = m_priceText,
          .buyBranch = m_buyBranch,
          .sellBranch = m_sellBranch,
          .buyCustomer = m_buyCustomer,
          .sellCustomer = m_sellCustomer,
          .trader = station.TraderId(),
          .station = station.StationId(),
          .group = m_crossId,
          .timeInForce = "DAY",
          .symbol = m_symbol,
          .crossType = crossType};
}

// Both legs get the same crossId, which is also the group of the cross record and ties them
// together.
CrossLegCommon CCrossTicket::LegCommon() {
  CrossTicketStation &station = m_view.TicketStation();
  return {.quantity = m_quantityRead,
          .priceText = m_priceText,
          .destination = m_destination,
          .trader = station.TraderId(),
          .crossId = m_crossId,
          .station = station.StationId()};
}

// An account without a record is treated like one whose record names no firm.
std::string CCrossTicket::DeliverTo(const std::optional<CrossCustomer> &customer) {
  return customer && !customer->firm.empty() ? customer->firm : m_view.TicketStation().Settings().firm;
}

// Returns false in every case, so a check can end with "return Box(...)". HasSurface is asked
// after the box closes, because the window may be gone by then.
bool CCrossTicket::Box(const std::string &text, int control) {
  MessageBox(text, kCaption, kTicketBox);
  if (control != 0 && HasSurface())
    Surface().SetFocus(control);
  return false;
}

bool CCrossTicket::Refuse(const CrossRefusal &refusal) {
  MessageBox(refusal.text, kCaption, refusal.errorBox ? kTicketErrorBox : kTicketBox);
  if (refusal.control != 0 && HasSurface())
    Surface().SetFocus(refusal.control);
  return false;
}

// Reads the field again. With a limit of 300 a quantity of 500 is refused and the field set to
// 300, but m_quantityRead still holds 500, so the send must stop and the trader press again.
bool CCrossTicket::CheckCrossQuantityLimit(int32_t limit) {
  const double quantity = m_quantity.GetValue();
  if (quantity <= limit)
    return true;
  MessageBox(fmt::sprintf("%s %d", "Your quantity exceeds the quantity of the Parent Order: ", limit), kCaption,
             kTicketBox);
  Surface().SetFocus(kQuantity);
  m_quantity.SetValue(limit);
  return false;
}

bool CCrossTicket::ReadBranches() {
  CrossTicketStation &station = m_view.TicketStation();
  // A trader who may not pick branches crosses both sides under the station's own branch, whatever
  // the boxes hold.
  if (!station.CanTradeAccount({})) {
    m_buyBranch = m_sellBranch = station.GetBranch();
    return true;
  }
  plat::ControlSurface &s = Surface();
  const std::string buy = TrimmedCopy(s.GetText(kBuyBranch));
  const std::string sell = TrimmedCopy(s.GetText(kSellBranch));
  s.SetText(kBuyBranch, buy);
  s.SetText(kSellBranch, sell);
  // Both emptiness checks come before the length and letter checks.
  if (buy.empty())
    return Box("No Branch.", kBuyBranch);
  if (sell.empty())
    return Box("No Branch.", kSellBranch);
  if (auto refused = CheckCrossBranch(buy, kBuyBranch))
    return Refuse(*refused);
  if (auto refused = CheckCrossBranch(sell, kSellBranch))
    return Refuse(*refused);
  // Stored only after both have passed, so a refusal never leaves a new buy branch beside an old
  // sell branch.
  m_buyBranch = buy;
  m_sellBranch = sell;
  return true;
}

bool CCrossTicket::ReadCustomers() {
  const std::string buy = TrimmedCopy(Text(kBuyCustomer));
  const std::string sell = TrimmedCopy(Text(kSellCustomer));
  if (buy.empty())
    return Box("Missing Buy Customer", kBuyCustomer);
  if (sell.empty())
    return Box("Missing Sell Customer", kSellCustomer);
  if (auto refused = CheckCrossCustomer(buy, "Missing Buy Customer", kBuyCustomer))
    return Refuse(*refused);
  if (auto refused = CheckCrossCustomer(sell, "Missing Sell Customer", kSellCustomer))
    return Refuse(*refused);
  m_buyCustomer = buy;
  m_sellCustomer = sell;
  CrossTicketAccounts &accounts = m_view.TicketAccounts();
  // A stopped buy account ends the check before the sell account is asked. The document reports
  // the stop itself, so no box follows here.
  return !accounts.CheckAccountStopped(m_buyCustomer) && !accounts.CheckAccountStopped(m_sellCustomer);
}

// A customer who stands on both sides passes without a check. Otherwise the verdict's text and its
// go are separate: a text can be shown while the cross still goes on.
bool CCrossTicket::CheckCredit(const std::string &symbol, double amount) {
  if (m_buyCustomer == m_sellCustomer)
    return true;
  const CrossCreditVerdict verdict = CheckCrossCredit({.quantity = m_quantityRead,
                                                       .symbol = symbol,
                                                       .amount = amount,
                                                       .buy = {.side = "Buy", .customer = m_buyCustomer},
                                                       .sell = {.side = "Sell", .customer = m_sellCustomer}},
                                                      m_view.TicketAccounts().LocalCredit());
  if (!verdict.box.empty())
    MessageBox(verdict.box, kCaption, kTicketBox);
  return verdict.go;
}

bool CCrossTicket::PassesCreditGate() {
  CrossTicketSends &sends = m_view.TicketSends();
  if (sends.IsTarv6Available())
    return true;
  sends.ReportTarv6Down();
  return false;
}

bool CCrossTicket::DrawCrossId() {
  m_crossId = m_view.TicketCrosses().MakeCrossID();
  if (!m_crossId.empty())
    return true;
  BugOutLog(1, kCrossTicketSource, __LINE__, "%s: no cross id is free today; nothing sent", m_section);
  MessageBox(kNoCrossIdText, kCaption, kTicketErrorBox);
  return false;
}

// Shows the values as they were read for the send, so it must run after BeginSend. With the
// setting off it counts as a yes; otherwise any answer but Yes stops the send.
bool CCrossTicket::Confirm(const std::string &symbol) {
  if (!m_view.TicketStation().Settings().confirmOrderTransmit)
    return true;
  return MessageBox(CrossConfirmText(m_quantityRead, symbol, m_priceText, m_crossId), kCaption,
                    plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

bool CCrossTicket::OnCross() {
  // The boxes of a send run their own loops: a second press while one is
  // open would send the cross twice.
  if (m_sending) {
    BugOutLog(3, kCrossTicketSource, __LINE__, "%s: Cross pressed while a send is open; ignored", m_section);
    return false;
  }
  m_sending = true;
  // The former state is put back afterwards instead of simply enabling the button, because the
  // option ticket disables Send for a trader without option rights.
  const bool wasEnabled = HasSurface() && Surface().IsEnabled(kSend);
  if (HasSurface())
    Surface().Enable(kSend, false);
  const bool sent = SendTicket();
  m_sending = false;
  if (HasSurface())
    Surface().Enable(kSend, wasEnabled);
  // Closing deletes the ticket: nothing of it is touched afterwards.
  if (sent && HasSurface() && !IsChecked(kKeep))
    OnCancel();
  return sent;
}

// Any outcome but kSent counts as not sent, so OnCross leaves the ticket open even when Keep is
// unticked.
bool CCrossTicket::SendWhole(const WholeCross &cross) {
  const CrossSendOutcome outcome = m_view.TicketCrosses().SendWholeCross(cross);
  return outcome == CrossSendOutcome::kSent;
}

// The change messages go to this window and reach OnPriceChange through the handler set in the
// constructor.
void CCrossTicket::Watch(Security *security) { m_watch.Watch(security, GetSafeHwnd()); }

void CCrossTicket::Unwatch() { m_watch.Stop(); }

void CCrossTicket::Load(DotOrder *first, DotOrder *second) {
  OnClear();
  FillFromOrders(first, second);
}

// Must be the first step of a dialog's OnInitDialog. From here on the ticket is the current one of
// its kind, and a later open request reuses it.
void CCrossTicket::BeginSetUp() {
  CDialogModel::OnInitDialog();
  m_windows.m_current[m_kind] = this;
}

// The comparison keeps a closing ticket from emptying the slot when another ticket of its kind has
// taken it.
void CCrossTicket::Unregister() {
  if (m_windows.m_current[m_kind] == this)
    m_windows.m_current[m_kind] = nullptr;
}

void CCrossTicket::OnCancel() {
  if (!HasSurface())
    return;
  // The placement is read from the window, so it is saved while the window still exists.
  SaveDialogPosition(this, m_section);
  Unregister();
  Unwatch();
  m_registration.Stop();
  m_view.TicketStation().EnableOrderBar(true);
  // Comes last: a ticket set to delete itself is gone after this call, and no member may be
  // touched.
  DestroyWindow();
}

void CCrossTicket::OnDestroy() {
  // A window destroyed by its keeper or the frame closes like Escape,
  // without saving the placement.
  Unregister();
  Unwatch();
  m_registration.Stop();
}

// ---- CStockCrossDlg

CStockCrossDlg::CStockCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows)
    : CCrossTicket(services, Template(), view, windows, CrossTicketWindows::kStock, kSection),
      m_symbolBox(true, false, view.TicketStation().ControlKit()) {
  m_symbolBox.Attach(*this, kSymbol);
  m_settlement.Attach(*this, kSettlement);
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    OnCommand(id, [this] { OnSideChange(); });
  // A selection message arrives before the edit text has changed, so this handler reads the chosen
  // list item, while the next one, for typing, reads the edit text.
  OnCommand(
      kSellCustomer, [this] { UpdateLocated(true); }, plat::kCbnSelChange);
  OnCommand(
      kSellCustomer, [this] { UpdateLocated(false); }, plat::kCbnEditChange);
  // Typing alone subscribes nothing; the symbol is taken when it is chosen from the list or when
  // the box loses the focus.
  for (const int code : {plat::kCbnSelChange, plat::kCbnKillFocus})
    OnCommand(
        kSymbol, [this] { OnSymbolChange(); }, code);
  OnCommand(
      kCrossType, [this] { OnCrossTypeChange(); }, plat::kCbnSelChange);
}

bool CStockCrossDlg::OnInitDialog() {
  BeginSetUp();
  m_prefilled = false;
  m_quantity.m_dStep = 100;
  SetUpCommon(m_view.TicketStation().Settings().defaultCustomer);
  plat::ControlSurface &s = Surface();
  s.ResetContent(kSettlement);
  for (const char *item : {"", "CASH", "NEXT DAY", "T PLUS 2"})
    s.AddString(kSettlement, item);
  // Leaves out the Ping- and Spray- routes and preselects a route whose destination ends with
  // CBSX.
  FinishSetUp(m_view.TicketMarket().StockRoutes(), {std::begin(kStockCrossVenues), std::end(kStockCrossVenues)}, true,
              "CBSX");
  s.SetFocus(kSideCross);
  // FinishSetUp selects a route without running this handler, so the cross types, capacity boxes
  // and give-up fields are set up by this call.
  OnRouteChange();
  // False tells the dialog that the focus has already been placed.
  return false;
}

void CStockCrossDlg::OnClear() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_prefilled = false;
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    SetChecked(id, false);
  // With no side ticked this empties both instructions and hides the located box, so Validate
  // refuses a send until a side is chosen.
  OnSideChange();
  ClearCommon(m_view.TicketStation().Settings().defaultCustomer);
  m_symbolBox.SetOptionMode(true);
  s.SetText(kSymbol, m_symbolBox.DefaultSymbol());
  // The text was set by code, so the handler is called by hand; it subscribes the default symbol
  // and blanks the price.
  OnSymbolChange();
  EnableControls({kSymbol, kSideCross, kSideShort, kSideShortExempt}, true);
  s.SetCurSel(kCrossType, FindExact(kCrossType, "Inside NBBO"));
  // The parents belong to one pre-fill. If they stayed, the next cross typed by hand would go out
  // as child orders.
  m_buyParent = m_sellParent = nullptr;
}

void CStockCrossDlg::OnRouteChange() {
  if (!HasSurface())
    return;
  const std::string route = SelectedText(kRoute);
  if (route.empty())
    return;
  plat::ControlSurface &s = Surface();
  m_destination = m_view.TicketMarket().ResolveDestination(TrimmedCopy(route), m_symbol, false);
  s.Enable(kSettlement, true);
  s.ResetContent(kCrossType);
  // Sides that came from orders stay locked. Otherwise the short sides are opened again, because
  // the venue chosen before may have closed them.
  if (m_prefilled)
    EnableControls({kSideCross, kSideShort, kSideShortExempt}, false);
  else
    EnableControls({kSideShort, kSideShortExempt}, true);
  // The rules follow the destination, not the route's name, so two routes to one destination
  // behave alike.
  const StockCrossVenue venue = StockCrossVenueOf(m_destination);
  std::vector<std::string> types = venue.types;
  std::sort(types.begin(), types.end());
  for (const std::string &type : types)
    s.AddString(kCrossType, type);
  // A venue without a preset type leaves the box unselected.
  s.SetCurSel(kCrossType, venue.selected.empty() ? -1 : FindExact(kCrossType, venue.selected));
  // SetChecked changes only the boxes, so OnSideChange has to follow to bring the two instructions
  // in line with the forced side.
  if (venue.forcesCross && !m_prefilled) {
    for (const int id : {kSideCross, kSideShort, kSideShortExempt})
      SetChecked(id, id == kSideCross);
    EnableControls({kSideShort, kSideShortExempt}, false);
    OnSideChange();
  }
  const std::initializer_list<int> capacity{kBuyAgency, kBuyPrincipal, kSellAgency, kSellPrincipal};
  // The ticks are removed as well as disabled: LegOf reads them whatever the state of the boxes,
  // and one left over would change the capacity of the leg.
  if (!venue.capacity)
    for (const int id : capacity)
      SetChecked(id, false);
  EnableControls(capacity, venue.capacity);
  // "CBSXGiveup" is read, and written back, each time a CBSX route is chosen.
  CrossTicketStation &station = m_view.TicketStation();
  const bool giveUp = venue.giveUpWhenSet && station.Settings().cbsxGiveUp != 0;
  if (venue.giveUpWhenSet)
    station.WriteBackCbsxGiveUp();
  // The fields are emptied when they are hidden, since LegOf reads their text even then.
  if (!giveUp) {
    s.SetText(kBuyGiveUp, "");
    s.SetText(kSellGiveUp, "");
  }
  for (const int id : {kBuyGiveUpLabel, kBuyGiveUp, kSellGiveUpLabel, kSellGiveUp})
    s.Show(id, giveUp);
  // With no types to choose from the selection is empty, and Validate's rule about a numeric price
  // for a cross type does not apply.
  s.Enable(kCrossType, s.GetCount(kCrossType) > 0);
}

// Derives both instructions from the ticks: Short gives "BUY CROSS" and "SSHRT CROSS". Code that
// changes the ticks must call this afterwards, because the legs use the instructions and not the
// boxes.
void CStockCrossDlg::OnSideChange() {
  if (!HasSurface())
    return;
  m_price.m_cSide = 'C';
  m_buyInstruction = "BUY CROSS";
  if (IsChecked(kSideCross)) {
    m_sellInstruction = "SL CROSS";
  } else if (IsChecked(kSideShort)) {
    m_sellInstruction = "SSHRT CROSS";
  } else if (IsChecked(kSideShortExempt)) {
    m_sellInstruction = "SSHRT EXEMPT CROSS";
  } else {
    m_buyInstruction.clear();
    m_sellInstruction.clear();
  }
  // The focus moves only once a side is chosen, so clearing the ticket does not pull it to the
  // quantity.
  if (!m_sellInstruction.empty())
    Surface().SetFocus(kQuantity);
  UpdateLocated(false);
}

void CStockCrossDlg::UpdateLocated(bool fromSelection) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Hiding also unticks, because LegOf reads the tick without asking whether the box is visible.
  const auto hide = [&] {
    s.Show(kLocated, false);
    SetChecked(kLocated, false);
  };
  // Both short instructions contain "SSHRT", so the exempt one is asked for a locate too.
  if (m_sellInstruction.find("SSHRT") == std::string::npos)
    return hide();
  const std::string customer = TrimmedCopy(fromSelection ? SelectedText(kSellCustomer) : s.GetText(kSellCustomer));
  const auto record = customer.empty() ? std::nullopt : m_view.TicketAccounts().FindOrAddCustomer(customer);
  if (!record || !record->selfLocate)
    return hide();
  // A box that already shows keeps the trader's tick; the default is applied only at the moment
  // the box appears.
  if (s.IsVisible(kLocated))
    return;
  s.Show(kLocated, true);
  SetChecked(kLocated, m_view.TicketStation().Settings().defaultToLocated);
}

void CStockCrossDlg::OnSymbolChange() {
  if (!HasSurface())
    return;
  Unwatch();
  const std::string chosen = SelectedText(kSymbol);
  // The list choice goes before the edit text, which still holds the old symbol while a selection
  // message is handled.
  const std::string symbol = TrimmedCopy(chosen.empty() ? Surface().GetText(kSymbol) : chosen);
  CrossTicketMarket &market = m_view.TicketMarket();
  Security *security = symbol.empty() ? nullptr : market.FindOrAddSecurity(symbol, false, kTitle);
  Watch(security);
  ShowSecurity(security);
  // A price entered for the former symbol must not stay. Pre-fills therefore set their price after
  // the symbol.
  Surface().SetText(kPrice, "");
  if (!symbol.empty())
    market.SetCurrentSecurity(symbol);
}

void CStockCrossDlg::OnPriceChange(int64_t index) { ShowSecurity(m_view.TicketMarket().SecurityAt(index)); }

void CStockCrossDlg::ShowSecurity(Security *security) {
  if (!HasSurface())
    return;
  // Set before the null test, so the price field also lets go of the former security when there is
  // no new one.
  m_price.m_pSecurity = security;
  if (!security) {
    m_quote.SetText("");
    Surface().SetImage(kTick, 0);
    return;
  }
  const CrossQuote quote = m_view.TicketMarket().QuoteOf(*security);
  // Direction 0 takes picture 0, direction 1 takes picture 1 and any other value, such as -1,
  // takes picture 2.
  Surface().SetImage(kTick, kTickPictures[quote.tickDirection == 0 ? 0 : quote.tickDirection == 1 ? 1 : 2]);
  m_quote.m_crText = quote.netChange > 0 ? kQuoteUp : quote.netChange < 0 ? kQuoteDown : kQuoteFlat;
  m_quote.SetText(quote.quoteText);
}

// Replaces whatever price was entered; the other types leave it alone.
void CStockCrossDlg::OnCrossTypeChange() {
  if (SelectedText(kCrossType) == "VWAP Exception")
    Surface().SetText(kPrice, "MKT");
}

void CStockCrossDlg::ShowOrderSymbol(DotOrder &order) {
  plat::ControlSurface &s = Surface();
  const std::string symbol = order.GetSymbol();
  // A missing symbol is added so that it can be selected: OnSymbolChange looks at the selection
  // before the text.
  if (FindExact(kSymbol, symbol) < 0)
    s.AddString(kSymbol, symbol);
  s.SetCurSel(kSymbol, FindExact(kSymbol, symbol));
  s.SetText(kSymbol, symbol);
  OnSymbolChange();
}

void CStockCrossDlg::FillFromOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  OnClear();
  // Set after OnClear, which resets it. OnRouteChange below needs it to leave the sides as the
  // orders give them.
  m_prefilled = true;
  ShowOrderSymbol(*first);
  const PrefillSides sides = PrefillCommon(*first, *second);
  const std::string side = sides.sell->GetSide();
  if (side.find("SSHRT ") != std::string::npos && CrossExtraItem(sides.sell->GetCustomerExtra(), "A") == "SELFLOC")
    SetChecked(kLocated, true);
  // Exempt is tested first, because "SSHRT EXEMPT" contains "SSHRT" as well and would otherwise be
  // taken for a plain short.
  const int radio = side.find("SSHRT EXEMPT") != std::string::npos ? kSideShortExempt
                    : side.find("SSHRT") != std::string::npos      ? kSideShort
                                                                   : kSideCross;
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    SetChecked(id, id == radio);
  OnSideChange();
  const std::string settlement = first->GetSettlementText();
  // Translates the order's settlement into the wording of the list: "T+1" selects "NEXT DAY". Any
  // text not named here selects the blank first item.
  s.SetCurSel(kSettlement, FindExact(kSettlement, settlement == "Cash"            ? "CASH"
                                                  : settlement == "T+1"           ? "NEXT DAY"
                                                  : settlement == "SellersOption" ? "T PLUS 2"
                                                                                  : ""));
  SelectRouteStarting(first->GetRoute());
  // Rebuilds the cross types for the venue, so the order's own type can only be selected after it.
  OnRouteChange();
  // The type comes from the second order's CB item. When the item yields none, the venue's preset
  // stays.
  const std::string type = StockCrossTypeOfItem(CrossExtraItem(second->GetCustomerExtra(), "CB"));
  if (!type.empty())
    s.SetCurSel(kCrossType, FindExact(kCrossType, type));
  EnableControls({kSideCross, kSideShort, kSideShortExempt, kSymbol}, false);
  LockPrefill(*first);
}

void CStockCrossDlg::Load(DotOrder *first, DotOrder *second) {
  // The blotter hands parent orders, the desk book its own orders.
  if (first && first->GetMasterOrder()) {
    // FillFromMasterOrders does not clear by itself, so it is done here. If the second order has
    // no parent, the ticket is left cleared.
    OnClear();
    FillFromMasterOrders(first, second);
    return;
  }
  CCrossTicket::Load(first, second);
}

// Takes off what the parent has open on the close and on the open: 1000 available less 200 and 100
// leaves 700. Without an order or a parent the answer is 0, so nothing can be crossed against it.
int32_t CStockCrossDlg::FreeQuantity(DotOrder *order) {
  MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
  if (!parent)
    return 0;
  return parent->GetAvailableQuantity() - parent->GetOpenQuantityOnClose() - parent->GetOpenQuantityOnOpen();
}

// Leaves m_prefilled false and m_quantityLimit at 0, unlike FillFromOrders: the trader still picks
// the side, and Validate measures the quantity against the parents at send time instead of a
// stored limit.
void CStockCrossDlg::FillFromMasterOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !first->GetMasterOrder() || !second->GetMasterOrder() || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  SetQuantityLimit(std::min(FreeQuantity(first), FreeQuantity(second)));
  ShowOrderSymbol(*first);
  s.Enable(kSymbol, false);
  // The first order decides, and the other one takes the opposite side, so the two boxes never
  // show the same order.
  DotOrder *buy = first->IsBuy() ? first : second;
  DotOrder *sell = buy == first ? second : first;
  ShowSides(*buy, *sell);
  EnableControls({kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer}, false);
  s.SetText(kPrice, first->GetPriceText());
  // Set as a pair; Validate treats the ticket as a parent cross only when both are there.
  m_buyParent = buy;
  m_sellParent = sell;
}

bool CStockCrossDlg::Validate() {
  if (!HasSurface())
    return false;
  if (m_buyInstruction.empty() || m_sellInstruction.empty())
    return Box("Missing Instruction.");
  if (!ReadBranches() || !ReadQuantity())
    return false;
  const bool parents = m_buyParent && m_sellParent;
  // Asked again at send time, because the free quantity may have shrunk since the pre-fill. A
  // parent that is gone counts as 0 and refuses every quantity from 1 up.
  if (parents && (m_quantityRead > FreeQuantity(m_buyParent) || m_quantityRead > FreeQuantity(m_sellParent)))
    return Box("Quantity exceeds remaining open quantity of one of the selected Master Orders.", kQuantity);
  // Stored here because the route, the credit check and the legs all read m_symbol.
  m_symbol = TrimmedCopy(Surface().GetText(kSymbol));
  if (auto refused = CheckCrossSymbol(m_symbol, kSymbol))
    return Refuse(*refused);
  if (!ReadPrice(false))
    return false;
  for (DotOrder *order : {m_buyParent, m_sellParent}) {
    // Without a parent pair an order may be null, so it is only followed when parents is true.
    MasterOrder *parent = parents ? order->GetMasterOrder() : nullptr;
    if (parent && parent->IsPriceOutsideLimit(m_priceText, order->GetDiscretionOffsetText()))
      return Box(fmt::sprintf("Your price is outside the Master Order (%s) price, cross order not sent.",
                              order->GetBranch() + "-" + std::to_string(order->GetSequence())));
  }
  if (!ResolveRoute(false))
    return false;
  // Once a cross type is chosen the price must read as a number above 0, except for destinations
  // ending with MLMEX.
  if (!m_destination.ends_with("MLMEX") && !SelectedText(kCrossType).empty() && !(CrossPriceNumber(m_priceText) > 0))
    return Box("Cross type requires numeric price.", kPrice);
  // Credit comes last, because it needs the quantity, the price and the customers stored by the
  // steps before it.
  return ReadCustomers() && CheckCredit(m_symbol, CreditAmount());
}

// Used after BeginSend, so the notice carries the id, symbol and price of the cross that was held
// back. Like Box it returns false.
bool CStockCrossDlg::RefuseWithNotice(const std::string &text) {
  m_view.TicketSends().SendNotice({.text = text,
                                   .errorLevel = 4,
                                   .branch = m_view.TicketStation().GetBranch(),
                                   .station = m_view.TicketStation().StationId(),
                                   .groupId = m_crossId,
                                   .symbol = m_symbol,
                                   .price = m_priceText});
  return Box(text);
}

StockCrossLeg CStockCrossDlg::LegOf(bool buy, const std::string &extra) {
  const std::string &customer = buy ? m_buyCustomer : m_sellCustomer;
  const auto record = m_view.TicketAccounts().FindOrAddCustomer(customer);
  // The capacity starts as the account's rule80a, or a zero character without a record; a tick
  // below replaces it, Agency winning when both are ticked. Only a sell leg can be located.
  StockCrossLeg leg{.common = LegCommon(),
                    .symbol = m_symbol,
                    .settlement = SelectedText(kSettlement),
                    .side = buy ? m_buyInstruction : m_sellInstruction,
                    .branch = buy ? m_buyBranch : m_sellBranch,
                    .customer = customer,
                    .capacity = record ? record->rule80a : '\0',
                    .deliverTo = DeliverTo(record),
                    .located = !buy && IsChecked(kLocated),
                    .extra = extra};
  // The buy leg gives up only when its box holds a code; the sell leg's
  // box is always handed on.
  const std::string giveUp = Surface().GetText(buy ? kBuyGiveUp : kSellGiveUp);
  if (!buy || !TrimmedCopy(giveUp).empty())
    leg.giveUp = giveUp;
  if (IsChecked(buy ? kBuyAgency : kSellAgency))
    leg.capacity = 'A';
  else if (IsChecked(buy ? kBuyPrincipal : kSellPrincipal))
    leg.capacity = 'P';
  return leg;
}

// Both functions share one request, so what the QVR question changes in it is what the leg sends.
// The destination is copied and the parent looked up now, and neither function reads the ticket's
// members later.
CrossLegSender CStockCrossDlg::LegSender(std::shared_ptr<NewOrderRequest> request, DotOrder *parentOrder) {
  CrossTicketSends &sends = m_view.TicketSends();
  CrossLegSender sender;
  sender.askQvr = [&sends, request]() -> std::optional<QvrTexts> {
    QvrTexts texts;
    if (!sends.AskQvrInformation(*request, texts.source, texts.time))
      return std::nullopt;
    return texts;
  };
  // A parent order whose record went is a failed leg: the whole-cross send
  // then takes the cross back.
  MasterOrder *parent = parentOrder ? parentOrder->GetMasterOrder() : nullptr;
  // Tells a lost parent from a leg that never had one. A null parent alone would send the leg as a
  // plain new order.
  const bool parentGone = parentOrder && !parent;
  sender.send = [&sends, request, parent, parentGone, destination = m_destination](const QvrTexts &qvr) {
    return !parentGone &&
           sends.SendLeg(
               *request,
               {.destination = destination, .infoTime = qvr.time, .infoSource = qvr.source, .parent = parent});
  };
  return sender;
}

bool CStockCrossDlg::SendTicket() {
  if (!BeginSend())
    return false;
  const std::string type = SelectedText(kCrossType);
  CrossTicketMarket &market = m_view.TicketMarket();
  // One reading serves all the checks below, so they judge the same bid and ask even if the market
  // moves while the confirmation is open.
  const std::optional<CrossQuote> quote =
      m_watch.Get() ? std::optional<CrossQuote>(market.QuoteOf(*m_watch.Get())) : std::nullopt;
  const bool insideNbbo = type == "Inside NBBO";
  // An Inside NBBO cross needs a connected feed and both sides of the quote; a bid or ask of 0
  // counts as missing.
  if (insideNbbo && (!market.IsStockFeedConnected() || !quote || quote->bid == 0 || quote->ask == 0))
    return Box("No quote available for selected Security.");
  const double price = CrossPriceNumber(m_priceText);
  const CrossTypeCodes codes = StockCrossTypeCodes(m_destination, type, quote ? quote->midpoint : 0, price);
  // Only the plain short is held to these rules; a plain cross and an exempt short skip them.
  // Under the restriction, with a bid of 10.00, a price of 10.00 is refused and 10.01 passes.
  if (IsChecked(kSideShort) && quote && quote->stock) {
    if (quote->shortSaleRestricted && price <= quote->bid)
      return RefuseWithNotice(
          "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid.");
    if (quote->paused)
      return RefuseWithNotice("Stock is Paused due to ciruit breaker.  Order cancelled.");
  }
  // Applies to a ticket filled from orders; a cross of parent orders was measured in Validate.
  if (m_prefilled && !CheckCrossQuantityLimit(m_quantityLimit))
    return false;
  if (!Confirm(m_symbol))
    return false;
  // A symbol new to the list joins both the list and the history; one already listed skips both.
  if (FindExact(kSymbol, m_symbol) < 0) {
    Surface().AddString(kSymbol, m_symbol);
    market.AddToSymbolHistory(m_symbol);
  }
  // Both ends are allowed: with 10.00 bid and 10.05 asked, 10.00 and 10.05 pass and 10.06 is
  // refused.
  if (insideNbbo && quote && quote->stock && (price < quote->bid || price > quote->ask))
    return RefuseWithNotice("Price is outside of NBBO. Order not sent.");

  const CrossLegExtras extras = StockCrossLegExtras(codes, m_buyReferences, m_sellReferences);
  // Both requests are built before anything leaves; each leg's QVR question
  // is asked on its own request.
  auto buyRequest = std::make_shared<NewOrderRequest>();
  auto sellRequest = std::make_shared<NewOrderRequest>();
  FillStockCrossLeg(*buyRequest, LegOf(true, extras.buy));
  FillStockCrossLeg(*sellRequest, LegOf(false, extras.sell));
  return SendWhole({.destination = m_destination,
                    .fields = CrossFields(std::nullopt),
                    .buy = LegSender(buyRequest, m_buyParent),
                    .sell = LegSender(sellRequest, m_sellParent)});
}

// ---- COptionCrossDlg

COptionCrossDlg::COptionCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows)
    : CCrossTicket(services, Template(), view, windows, CrossTicketWindows::kOption, kSection) {
  OnCommand(kSymbolButton, [this] { OnSymbolButton(); });
  OnCommand(kBuyOriginator, [this] { OnBuyOriginator(); });
  OnCommand(kSellOriginator, [this] { OnSellOriginator(); });
}

bool COptionCrossDlg::OnInitDialog() {
  BeginSetUp();
  m_quantity.SetMode(2);
  m_quantity.m_dStep = 10;
  m_price.m_cSide = 'C';
  // No account is passed, because OnClear, run by FinishSetUp, puts in the default option
  // customer.
  SetUpCommon({});
  FinishSetUp(m_view.TicketMarket().OptionRoutes(), {std::begin(kOptionCrossVenues), std::end(kOptionCrossVenues)},
              false, "ISP");
  plat::ControlSurface &s = Surface();
  // Validate asks for the same right again, so the disabled button is not the only guard.
  if (!m_view.TicketStation().MayTradeOptions())
    s.Enable(kSend, false);
  // Disabled first, so that OnRouteChange treats the list as newly enabled and can choose its
  // first type.
  s.Enable(kCrossType, false);
  OnRouteChange();
  OnBuyOriginator();
  return true;
}

void COptionCrossDlg::OnClear() {
  if (!HasSurface())
    return;
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  ClearCommon(settings.defaultOptionCustomer.empty() ? settings.defaultCustomer : settings.defaultOptionCustomer);
  // The empty symbol drops the watch, the quote and m_symbol through SubscribeSymbol, but leaves
  // the station's current security alone.
  SetSymbolText({});
  OnBuyOriginator();
  EnableControls({kSymbolButton, kBuyOpen, kBuyClose, kSellOpen, kSellClose, kBuyOriginator, kSellOriginator}, true);
  // Only the first letter counts, as a capital: "O" ticks both Open boxes and "C" both Close
  // boxes. Anything else ticks neither, and Validate then asks for a choice.
  const char preset = settings.optionOpenClose.empty() ? '\0' : settings.optionOpenClose[0];
  for (const int id : {kBuyOpen, kSellOpen})
    SetChecked(id, preset == 'O');
  for (const int id : {kBuyClose, kSellClose})
    SetChecked(id, preset == 'C');
}

void COptionCrossDlg::OnRouteChange() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const std::string route = SelectedText(kRoute);
  if (route.empty()) {
    m_destination.clear();
    return;
  }
  m_destination = m_view.TicketMarket().ResolveDestination(TrimmedCopy(route), m_symbol, true);
  const std::vector<std::string> types = OptionCrossTypesOf(m_destination);
  if (types.empty()) {
    s.Enable(kCrossType, false);
    s.SetCurSel(kCrossType, -1);
    return;
  }
  // After a venue without types the list is enabled and its first item chosen. That choice lasts
  // only if the list already fits the new venue; a rebuilt list starts without one.
  if (!s.IsEnabled(kCrossType)) {
    s.Enable(kCrossType, true);
    if (s.GetCount(kCrossType) > 0)
      s.SetCurSel(kCrossType, 0);
  }
  // A list that is already the venue's keeps its choice.
  if (s.GetCount(kCrossType) > 0 && s.GetItemText(kCrossType, 0) == types.front())
    return;
  s.ResetContent(kCrossType);
  for (const std::string &type : types)
    s.AddString(kCrossType, type);
  // Nothing is preselected in a new list, so Validate can insist on a choice where the destination
  // requires a type.
  s.SetCurSel(kCrossType, -1);
}

// Symbol changes go through here, so the label, m_symbol and the subscription stay in step.
void COptionCrossDlg::SetSymbolText(const std::string &symbol) {
  if (!HasSurface())
    return;
  Surface().SetText(kSymbolLabel, symbol);
  SubscribeSymbol();
}

void COptionCrossDlg::SubscribeSymbol() {
  Unwatch();
  std::string symbol = Surface().GetText(kSymbolLabel);
  // Securities are looked up with underscores in place of the label's spaces: "AB 20 C" becomes
  // "AB_20_C". Validate makes the same change, so the sent symbol matches the subscribed one.
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  m_symbol = symbol;
  CrossTicketMarket &market = m_view.TicketMarket();
  Security *security = symbol.empty() ? nullptr : market.FindOrAddSecurity(symbol, true, kTitle);
  Watch(security);
  m_quantity.SetSecurity(security);
  ShowOptionQuote(security);
  if (!symbol.empty())
    market.SetCurrentSecurity(symbol);
}

// A cancelled entry leaves the symbol and its watch as they were.
void COptionCrossDlg::OnSymbolButton() {
  const std::optional<std::string> symbol = m_view.TicketSends().AskOptionSymbol(GetSafeHwnd());
  if (!symbol)
    return;
  SetSymbolText(*symbol);
  // The same security under the button's requester, in the symbol's quote
  // form, so the two registrations never name two securities.
  m_registration.Watch(m_symbol.empty() ? nullptr : m_view.TicketMarket().FindOrAddSecurity(m_symbol, true, "Cross"),
                       GetSafeHwnd());
}

void COptionCrossDlg::OnPriceChange(int64_t index) { ShowOptionQuote(m_view.TicketMarket().SecurityAt(index)); }

// The price field follows the security even without a window; only the quote text needs one.
void COptionCrossDlg::ShowOptionQuote(Security *security) {
  m_price.m_pSecurity = security;
  if (HasSurface())
    m_quote.SetText(security ? m_view.TicketMarket().QuoteOf(*security).quoteText : std::string());
}

// The two boxes act as a pair: a click ticks its own box, even one that was ticked before, and
// clears the other, so exactly one is ticked afterwards.
void COptionCrossDlg::OnBuyOriginator() {
  SetChecked(kBuyOriginator, true);
  SetChecked(kSellOriginator, false);
}

void COptionCrossDlg::OnSellOriginator() {
  SetChecked(kSellOriginator, true);
  SetChecked(kBuyOriginator, false);
}

void COptionCrossDlg::FillFromOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !HasSurface())
    return;
  OnClear();
  std::string symbol = first->GetDisplaySymbol();
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  // The symbol goes in before the route, because OnRouteChange resolves the destination with
  // m_symbol.
  SetSymbolText(symbol);
  const PrefillSides sides = PrefillCommon(*first, *second);
  // Anything but 'O' counts as a close, so each side ends with one of its two boxes ticked, as
  // Validate demands.
  for (const bool buy : {true, false}) {
    const bool open = (buy ? sides.buy : sides.sell)->GetOpenClose() == 'O';
    SetChecked(buy ? kBuyOpen : kSellOpen, open);
    SetChecked(buy ? kBuyClose : kSellClose, !open);
  }
  // The buy order is asked first. When neither order carries "1A", the buy side stays the
  // originator, as OnClear left it.
  if (CrossExtraItem(sides.buy->GetCustomerExtra(), "SC") == "1A")
    OnBuyOriginator();
  else if (CrossExtraItem(sides.sell->GetCustomerExtra(), "SC") == "1A")
    OnSellOriginator();
  EnableControls({kBuyOpen, kBuyClose, kSellOpen, kSellClose, kBuyOriginator, kSellOriginator, kSymbolButton}, false);
  SelectRouteStarting(first->GetRoute());
  OnRouteChange();
  LockPrefill(*first);
}

bool COptionCrossDlg::Validate() {
  if (!HasSurface())
    return false;
  if (!m_view.TicketStation().MayTradeOptions())
    return Box("You are not permissioned to trade options.");
  if (!ReadBranches() || !ReadQuantity())
    return false;
  m_symbol = Surface().GetText(kSymbolLabel);
  std::replace(m_symbol.begin(), m_symbol.end(), ' ', '_');
  if (m_symbol.empty())
    return Box("Missing Symbol.");
  if (!ReadPrice(true) || !ReadCustomers())
    return false;
  for (const bool buy : {true, false}) {
    // The two boxes of a side must differ. Equal means both or neither is ticked, and either case
    // is refused.
    if (IsChecked(buy ? kBuyOpen : kSellOpen) != IsChecked(buy ? kBuyClose : kSellClose))
      continue;
    MessageBox(buy ? "You MUST specify either OPEN or CLOSE for the Buy Order"
                   : "You MUST specify either OPEN or CLOSE for the Sell Order",
               kCaption, kTicketErrorBox);
    return false;
  }
  // The route is resolved before the cross type is looked at, because the destination decides
  // whether a type is required.
  if (!CheckCredit(m_symbol, CreditAmount()) || !ResolveRoute(true))
    return false;
  if (OptionCrossTypeRequired(m_destination) && Surface().GetCurSel(kCrossType) < 0)
    return Box("Cross type required");
  return true;
}

OptionCrossLeg COptionCrossDlg::LegOf(bool buy, const std::string &extra) {
  const std::string &account = buy ? m_buyCustomer : m_sellCustomer;
  const auto customer = m_view.TicketAccounts().FindOrAddCustomer(account);
  // The positions are asked with the plain side, BUY or SL, while the leg itself carries the side
  // with CROSS. The answer and the trader's ticks both go into CrossOpenClose.
  const char positions =
      m_view.TicketAccounts().CheckClientCreditLimit(account, buy ? "BUY" : "SL", m_quantityRead, m_symbol);
  return {.common = LegCommon(),
          .symbol = m_symbol,
          .side = buy ? "BUY CROSS" : "SL CROSS",
          .branch = buy ? m_buyBranch : m_sellBranch,
          .account = account,
          .rule80a = customer ? customer->rule80a : 'A',
          .deliverTo = DeliverTo(customer),
          .openClose =
              CrossOpenClose(positions, IsChecked(buy ? kBuyOpen : kSellOpen), IsChecked(buy ? kBuyClose : kSellClose)),
          .extra = extra};
}

bool COptionCrossDlg::SendTicket() {
  if (!BeginSend())
    return false;
  // A limit of 0 means the ticket holds no orders' quantity, and the check is skipped.
  if (m_quantityLimit >= 1 && !CheckCrossQuantityLimit(m_quantityLimit))
    return false;
  if (!Confirm(m_symbol))
    return false;
  CrossTicketMarket &market = m_view.TicketMarket();
  const std::string underlying = OptionCrossUnderlying(m_symbol);
  if (!underlying.empty())
    market.AddToSymbolHistory(underlying);
  // Without a selection the cross record gets no type at all, which differs from index 0, the
  // first type in the list.
  const int chosen = Surface().GetCurSel(kCrossType);
  const std::optional<int32_t> crossType =
      chosen >= 0 ? std::optional<int32_t>(OptionCrossTypeValue(chosen)) : std::nullopt;
  // Found again for its expiry day, which the leg extras need; 0 stands for unknown when the
  // option cannot be had.
  Security *option = market.FindOrAddSecurity(m_symbol, true, kTitle);
  const CrossLegExtras extras =
      OptionCrossLegExtras(option ? market.QuoteOf(*option).expiryDay : 0, IsChecked(kBuyOriginator),
                           IsChecked(kSellOriginator), m_buyReferences, m_sellReferences);
  auto buyRequest = std::make_shared<NewOrderRequest>();
  auto sellRequest = std::make_shared<NewOrderRequest>();
  FillOptionCrossLeg(*buyRequest, LegOf(true, extras.buy));
  FillOptionCrossLeg(*sellRequest, LegOf(false, extras.sell));
  CrossTicketSends &sends = m_view.TicketSends();
  // The option ticket asks no QVR question.
  const auto legSender = [&sends, destination = m_destination](std::shared_ptr<NewOrderRequest> request) {
    // The function holds the request through its shared pointer, so the request lives as long as
    // the sender does. No parent is named, so SendLeg makes it a plain new order.
    return CrossLegSender{.askQvr = {}, .send = [&sends, request, destination](const QvrTexts &) {
                            return sends.SendLeg(*request, {.destination = destination});
                          }};
  };
  return SendWhole({.destination = m_destination,
                    .fields = CrossFields(crossType),
                    .buy = legSender(buyRequest),
                    .sell = legSender(sellRequest)});
}

// ---- The kinds

namespace {

// Opens the current ticket of the kind or makes one; a request with two
// orders pre-fills it, one with an argument (an option's symbol) shows it.
template <class Ticket>
WindowAnswer<> OpenCrossTicket(WindowContext &context, const std::variant<std::string, CrossTicketOrders> &request) {
  // Both must be found in the context; otherwise the empty answer says that no ticket was opened.
  auto *view = context.Find<CrossTicketView>();
  auto *windows = context.Find<CrossTicketWindows>();
  if (!view || !windows)
    return {};
  // An open ticket of the kind is reused, and new orders or a new symbol replace what it holds.
  Ticket *ticket = Ticket::CurrentOf(*windows);
  if (!ticket) {
    // The ticket is set to delete itself as it closes, so no owner is kept here;
    // CrossTicketWindows only points to it while it is open.
    ticket = new Ticket(context.services, *view, *windows);
    ticket->SetAutoDelete(true);
    if (!ticket->Create(0)) {
      BugOutLog(1, kCrossTicketSource, __LINE__, "%s: the window could not be made", Ticket::kTitle);
      return {};
    }
    // The order bar stays off while a ticket is open; the ticket turns it
    // back on as it closes.
    view->TicketStation().EnableOrderBar(false);
  }
  ticket->ShowWindow(plat::kSwShowNormal);
  ticket->Surface().BringToTop();
  // Orders go through the virtual Load, where the stock ticket tells parent orders from the rest.
  // An empty argument only brings the ticket to the front and keeps its entries.
  if (const auto *orders = std::get_if<CrossTicketOrders>(&request))
    ticket->Load(orders->first, orders->second);
  else if (const std::string &argument = std::get<std::string>(request); !argument.empty())
    ticket->LoadArgument(argument);
  return {.opened = true};
}

} // namespace

// Ties each kind to the opener of its dialog class and names the two views that OpenCrossTicket
// looks up.
void RegisterCrossTicketWindows(WindowKinds &kinds) {
  kinds.Add(kStockCrossOrderKind,
            {.open = &OpenCrossTicket<CStockCrossDlg>, .needs = NeedsViews<CrossTicketView, CrossTicketWindows>()});
  kinds.Add(kOptionCrossOrderKind,
            {.open = &OpenCrossTicket<COptionCrossDlg>, .needs = NeedsViews<CrossTicketView, CrossTicketWindows>()});
}

} // namespace qel
