/*
 * Runs the option order ticket, from the controls' events to a filled request handed to the
 * sender. Edits to symbol, strike, expiration or call/put lead to ResolveOptionSecurity, which
 * builds the option key and keeps one quote registration in step with it. Sending goes through
 * ValidateOrder, which fills m_reads, the price and the route, and then SendRequest, which relies
 * on them. The hot-key setters reuse the click handlers, so both ways of filling the ticket obey
 * the same rules. OnCancel undoes what opening set up.
 */
#include "app/trading/windows/OptionOrder.h"

#include <algorithm>
#include <ctime>

#include <fmt/printf.h>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/Validators.h"
#include "app/foundation/windows/OptionExpiryDates.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/windows/OptionTicketFocus.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {

namespace {

constexpr const char *kOptionOrderSource = "OptionOrder.cpp";
constexpr const char *kOptionOrderPlacementSection = "NewOrderInput";
constexpr const char *kOptionOrderTopKey = "NewOptionOrderTop";
constexpr const char *kOptionOrderLeftKey = "NewOptionOrderLeft";
constexpr uint32_t kOptionOrderErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

} // namespace

// The constructor only ties events to handlers. The control members are attached in OnInitDialog,
// once the window exists.
COptionOrder::COptionOrder(plat::WindowServices &services, const OptionOrderTicketRoles &view)
    : CDialogModel(services, Template()), HotKeyMixin(false), m_view(view), m_quantity(services),
      m_quantitySpin(services), m_strike(services), m_price(services), m_priceSpin(services), m_tif(kTifList) {
  OnCommand(kBuy, [this] { TakeSide(kBuy, kSell, 1); });
  OnCommand(kSell, [this] { TakeSide(kSell, kBuy, 2); });
  OnCommand(kCall, [this] { RefreshOptionSecurity(); });
  OnCommand(kPut, [this] { RefreshOptionSecurity(); });
  OnCommand(kCovered, [this] { OnCoverage(true); });
  OnCommand(kUncovered, [this] { OnCoverage(false); });
  OnCommand(kAllOrNone, [this] { m_request.SetAllOrNone(Checked(kAllOrNone) ? 1 : 0); });
  OnCommand(kOb, [this] { OnObClicked(); });
  OnCommand(kMarket, [this] { ApplyMarket(); });
  OnCommand(kCab, [this] { ApplyCab(); });
  OnCommand(kClear, [this] { ResetTicket(); });
  OnCommand(kSend, [this] { OnSend(); });
  // This event also fires when the program itself writes the price, which is why
  // m_bApplyingPriceRule exists.
  OnCommand(
      kPrice, [this] { OnPriceChanged(); }, plat::kEnChange);
  // The strike is resolved on leaving the box rather than at each keystroke, so a half-typed
  // strike does not ask for an option.
  OnCommand(
      kStrike, [this] { RefreshOptionSecurity(); }, plat::kEnKillFocus);
  OnCommand(
      kSymbol, [this] { RefreshOptionSecurity(); }, plat::kCbnKillFocus);
  OnCommand(
      kSymbol, [this] { RefreshOptionSecurity(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountLeft(); }, plat::kCbnKillFocus);
  OnCommand(
      kTif, [this] { OnTifChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kRoute, [this] { OnRouteChanged(); }, plat::kCbnSelChange);
  OnNotify(kExpiration, plat::kDtnDateTimeChange,
           [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
             const auto *change = reinterpret_cast<const plat::NmDateTimeChange *>(lparam);
             // The picker can also report that it holds no date, and then the value must not be
             // read.
             if (change && change->flags == plat::kGdtValid)
               OnExpirationChanged(change->value);
             return 0;
           });
  OnNotify(kExpiration, plat::kDtnCloseUp, [this](const plat::NotifyHeader &, plat::LParam) -> plat::LResult {
    OnExpirationClosed();
    return 0;
  });
  OnNotify(kStrikeSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnStrikeSpin(updown->delta);
    return 1; // the strike box holds the value, not the spin
  });
  // The shared hot-key commands load or send the key's stored order.
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
  // ResolveOptionSecurity is called directly, not through RefreshOptionSecurity, so a lookup that
  // fails during an update does not end the registration.
  OnMessage(kMsgSecurityChange, [this](plat::WParam, plat::LParam) -> plat::LResult {
    if (!m_strListening.empty())
      ResolveOptionSecurity();
    return 0;
  });
}

COptionOrder::~COptionOrder() = default;

bool COptionOrder::OnInitDialog() {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_strike.Attach(*this, kStrike);
  m_price.Attach(*this, kPrice);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_tif.Attach(*this, kTif);
  m_ob.Attach(*this, kOb);
  m_keepOpen.Attach(*this, kKeepOpen);
  m_send.Attach(*this, kSend);
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_strTitle = s.GetTitle();
  s.SetFont(kQuoteLine, plat::FontSpec{.face = "Small Fonts", .height = 7, .bold = true});
  // The order bar stays disabled while the ticket is open, and OnCancel enables it again. A new
  // way of closing the ticket must go through there.
  m_view.station.EnableOrderBar(false);
  // This only sets the button at opening. ReadEntry asks about the block again for each order.
  if (m_view.station.OptionTradingBlocked())
    s.Enable(kSend, false);

  m_strBranch = m_view.station.Branch();
  m_bCanTradeAccounts = m_view.station.CanTradeAccounts();
  // The branch is written even when its box is hidden, because ReadEntry reads it back from the
  // box.
  s.SetText(kBranch, m_strBranch);
  s.Show(kBranchLabel, m_bCanTradeAccounts);
  s.Show(kBranch, m_bCanTradeAccounts);

  m_quantity.SetMode(2);
  m_quantity.m_dStep = 10;
  m_strike.m_nDecimals = 3;
  m_strike.m_bAllowNegative = 0;

  const OptionOrderTicketSettings settings = m_view.station.TicketSettings();
  s.Show(kExtra, settings.showExtraField);
  for (const std::string &account : m_view.station.AccountChoices())
    s.AddString(kAccount, account);
  for (const std::string &symbol : m_view.station.RecentSymbols())
    s.AddString(kSymbol, symbol);
  for (const std::string &route : m_view.routes.OptionRouteNames())
    if (!route.empty())
      s.AddString(kRoute, route);
  // SelectString matches on the start of an entry, so it could settle on a longer name such as
  // "DEFAULT2". Comparing the text makes sure that the exact word is in the list.
  if (s.SelectString(kRoute, "DEFAULT") < 0 || s.GetText(kRoute) != "DEFAULT") {
    s.AddString(kRoute, "DEFAULT");
  }

  // The placement the last ticket left, kept only when it is on a screen.
  const int top = dov::GetIniInt(kOptionOrderPlacementSection, kOptionOrderTopKey, -1);
  // The fallback of -1 fails the test for values above 0, so a ticket with no stored corner stays
  // where it was created.
  const int left = dov::GetIniInt(kOptionOrderPlacementSection, kOptionOrderLeftKey, -1);
  plat::WindowPlacement placement;
  if (top > 0 && left > 0 && s.GetPlacement(placement)) {
    const int width = placement.normal.right - placement.normal.left;
    const int height = placement.normal.bottom - placement.normal.top;
    if (top + height > 0 && left + width > 0) {
      // Only the corner moves and the size is kept. A 400 by 300 ticket stored at left 200, top
      // 100 gets right 600 and bottom 400.
      placement.normal = {left, top, left + width, top + height};
      s.SetPlacement(placement);
    }
  }
  // This comes last because it selects from the lists filled above.
  ResetTicket();
  return true;
}

plat::SystemTime COptionOrder::NewYorkNow() const {
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  return now;
}

bool COptionOrder::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void COptionOrder::SetChecked(int id, bool on) { Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); }

void COptionOrder::ResetTicket() {
  plat::ControlSurface &s = Surface();
  // A fresh request keeps flags set for the previous order out of the next one.
  m_request = NewOrderRequest();
  for (int id : {kBuy, kSell, kCall, kPut, kCovered, kUncovered, kAllOrNone, kOb, kKeepOpen})
    SetChecked(id, false);
  m_send.SetSide(0);
  const OptionOrderTicketSettings settings = m_view.station.TicketSettings();
  SetChecked(kOpen, settings.openClose.starts_with('O'));
  SetChecked(kClose, settings.openClose.starts_with('C'));
  s.Enable(kOpen, true);
  s.Enable(kOb, true);
  s.Enable(kTif, true);
  s.SetText(kQuantity, "0");
  s.SetText(kStrike, "0.000");
  // Clearing the price box raises its change event, and the guard keeps OnPriceChanged from acting
  // on it.
  m_bApplyingPriceRule = true;
  s.SetText(kPrice, "");
  m_bApplyingPriceRule = false;
  m_strPrice.clear();

  s.SetText(kSymbol, settings.defaultStockSymbol);
  m_strSymbol = settings.defaultStockSymbol;
  s.SetText(kQuoteLine, "");

  // The trading day's month: this month's expiration, or next month's once
  // it has passed.
  const plat::SystemTime expiration = DefaultOptionExpiration(NewYorkNow());
  s.SetDateTime(kExpiration, &expiration);
  // Remembering the month and year lets OnExpirationChanged tell a change of day from a change of
  // month.
  m_nExpirationMonth = expiration.wMonth;
  m_nExpirationYear = expiration.wYear;

  m_bAccountChosen = false;
  // A reset while the ticket already holds the default account empties the box, and the next reset
  // fills the default in again.
  if (m_strAccount != settings.defaultOptionCustomer) {
    m_strAccount = settings.defaultOptionCustomer;
    s.SetText(kAccount, m_strAccount);
  } else {
    m_strAccount.clear();
    s.SetCurSel(kAccount, -1);
    s.SetText(kAccount, "");
  }
  m_strExtra.clear();
  s.SetText(kExtra, "");

  s.SelectString(kRoute, "DEFAULT");
  // The box shows DEFAULT while the resolved destination is empty; OnRouteChanged or ValidateOrder
  // fills it. Selecting from code raises no selection event, so the all-or-none rule is run by
  // hand.
  m_strRoute.clear();
  ApplyAllOrNoneRule();

  // A negative result means that the stored time in force is not in the list, and DAY is taken
  // instead.
  if (s.SelectString(kTif, settings.tif) < 0)
    s.SelectString(kTif, "DAY");
  s.SetText(kMinutes, "");
  s.SetText(kSeconds, "");
  // Called by hand, since the selection above raises no event. It brings the dependent fields into
  // line.
  OnTifChanged();

  // The old registration and key go before the refresh, so a reset ticket that names no complete
  // option is not left holding the previous one.
  StopListening();
  m_strOptionKey.clear();
  RefreshOptionSecurity();
  SavePlacement();
}

// Both boxes are set here, so a click and a hot key end in the same state and clicking a ticked
// side leaves it ticked. The side code is 1 for buy and 2 for sell.
void COptionOrder::TakeSide(int id, int other, int32_t side) {
  SetChecked(id, true);
  SetChecked(other, false);
  m_send.SetSide(side);
}

// Either box may be off; turning one on turns the other off.
void COptionOrder::OnCoverage(bool covered) {
  const int id = covered ? kCovered : kUncovered;
  const int other = covered ? kUncovered : kCovered;
  if (Checked(id))
    SetChecked(other, false);
  // Both flags are copied from the boxes after the exclusion, so the request can hold either one
  // or neither, but not both.
  m_request.SetCovered(Checked(kCovered) ? 1 : 0);
  m_request.SetUncovered(Checked(kUncovered) ? 1 : 0);
}

void COptionOrder::OnObClicked() {
  const bool on = Checked(kOb);
  m_request.SetFlag(kReqOB, on ? 1 : 0);
  // Choosing OB takes the market flag off the request.
  if (on)
    m_request.SetFlag(kReqMarket, 0);
}

void COptionOrder::OnPriceChanged() {
  // The price rules write to this box themselves. Without this return their own write would start
  // them again.
  if (m_bApplyingPriceRule)
    return;
  const std::string text = Surface().GetText(kPrice);
  if (text == "MKT")
    return ApplyMarket();
  if (text == "CAB")
    return ApplyCab();
  plat::ControlSurface &s = Surface();
  // Any text other than the two words lifts the locks that ApplyMarket or ApplyCab put on these
  // controls.
  s.Enable(kOpen, true);
  s.Enable(kOb, true);
  s.Enable(kTif, true);
}

// The rules write the word into the field whose change runs them: written
// only when it differs, and never re-entered.
void COptionOrder::ApplyMarket() {
  plat::ControlSurface &s = Surface();
  m_bApplyingPriceRule = true;
  // An earlier CAB price may have disabled these two, so switching straight to MKT has to enable
  // them.
  s.Enable(kOpen, true);
  s.Enable(kTif, true);
  if (s.GetText(kPrice) != "MKT")
    s.SetText(kPrice, "MKT");
  m_strPrice = "MKT";
  SetChecked(kOb, false);
  s.Enable(kOb, false);
  m_request.SetFlag(kReqOB, 0);
  m_bApplyingPriceRule = false;
}

// Stricter than the market rule: opening is unticked and locked as well as OB, and the time in
// force is held at DAY.
void COptionOrder::ApplyCab() {
  plat::ControlSurface &s = Surface();
  m_bApplyingPriceRule = true;
  if (s.GetText(kPrice) != "CAB")
    s.SetText(kPrice, "CAB");
  m_strPrice = "CAB";
  SetChecked(kOpen, false);
  s.Enable(kOpen, false);
  SetChecked(kOb, false);
  s.Enable(kOb, false);
  m_request.SetFlag(kReqOB, 0);
  s.SelectString(kTif, "DAY");
  // The selection from code raises no event, so the time-in-force fields are updated here before
  // the box is locked.
  OnTifChanged();
  s.Enable(kTif, false);
  m_bApplyingPriceRule = false;
}

void COptionOrder::OnTifChanged() {
  plat::ControlSurface &s = Surface();
  m_strTif = s.GetText(kTif);
  s.SetText(kTifDescription, GetTifEntryDescription(m_strTif.c_str()));
  // GTT shows the time picker and GFT the minutes and seconds, the latter filled from the
  // settings. Other values hide both sets.
  const bool gtt = m_strTif == "GTT";
  const bool gft = m_strTif == "GFT";
  s.Show(kGoodTill, gtt);
  s.Show(kNycTime, gtt);
  for (int id : {kMinutes, kSeconds, kMinutesLabel, kSecondsLabel})
    s.Show(id, gft);
  if (gft) {
    const OptionOrderTicketSettings settings = m_view.station.TicketSettings();
    s.SetText(kMinutes, settings.gftMinutes);
    s.SetText(kSeconds, settings.gftSeconds);
  } else {
    s.SetText(kMinutes, "");
    s.SetText(kSeconds, "");
  }
  s.SetDateTimeFormat(kGoodTill, "h:mm:ss tt");
  // The picker goes back to the current New York time on every run, so a time entered earlier does
  // not survive a change of time in force.
  const plat::SystemTime now = NewYorkNow();
  s.SetDateTime(kGoodTill, &now);
}

void COptionOrder::OnRouteChanged() {
  // m_strRoute holds the resolved destination, not the name in the box. It depends on the symbol
  // too, so ValidateOrder resolves it again before sending.
  m_strRoute = m_view.routes.ResolveOptionDestination(Surface().GetText(kRoute), m_strSymbol);
  ApplyAllOrNoneRule();
}

// The class is tested on the route's name as the box shows it.
void COptionOrder::ApplyAllOrNoneRule() {
  plat::ControlSurface &s = Surface();
  if (m_view.routes.IsAllOrNoneRoute(s.GetText(kRoute))) {
    s.Enable(kAllOrNone, true);
    s.Show(kAllOrNone, true);
    return;
  }
  // The request and the box are both cleared, so a tick made on an earlier route cannot travel
  // with an order on this one.
  m_request.SetAllOrNone(0);
  SetChecked(kAllOrNone, false);
  s.Enable(kAllOrNone, false);
  s.Show(kAllOrNone, false);
}

void COptionOrder::OnAccountLeft() {
  plat::ControlSurface &s = Surface();
  // The cut to 20 characters comes before the trim, so whatever the trim removes has already
  // counted towards the 20.
  std::string account = s.GetText(kAccount).substr(0, 20);
  account = TrimOptionOrderText(account);
  s.SetText(kAccount, account);
  m_strAccount = account;
  m_view.sends.AddCustomerToLists(account);
  // Leaving the box with the default account in it does not count as a choice, and OnSend tests
  // this flag.
  if (account != m_view.station.TicketSettings().defaultOptionCustomer)
    m_bAccountChosen = true;
}

// A new month or year moves the day onto that month's expiration; a new day
// alone stays as chosen.
void COptionOrder::OnExpirationChanged(const plat::SystemTime &chosen) {
  // With March stored, picking another day in March returns here, while picking a day in April
  // goes on to that month's expiration.
  if (chosen.wMonth == m_nExpirationMonth && chosen.wYear == m_nExpirationYear)
    return;
  const std::optional<plat::SystemTime> moved = MoveToMonthlyExpiration(chosen);
  if (!moved)
    return;
  Surface().SetDateTime(kExpiration, &*moved);
  // The stored values come from the moved date, so the next comparison is with what the picker now
  // shows.
  m_nExpirationMonth = moved->wMonth;
  m_nExpirationYear = moved->wYear;
}

void COptionOrder::OnExpirationClosed() {
  plat::SystemTime chosen{};
  // A past expiration only brings up a message. The date stays in the picker and the option is
  // still resolved.
  if (Surface().GetDateTime(kExpiration, chosen) && IsOptionExpirationPast(chosen, NewYorkNow()))
    MessageBox(option_order_text::kPastExpiration, "QEL", kOptionOrderErrorBox);
  RefreshOptionSecurity();
}

void COptionOrder::OnStrikeSpin(int delta) {
  // A negative delta raises the strike by 1 and any other lowers it by 1, whatever its size. From
  // 0.5, one step down gives -0.5, which is then held at 0.
  double value = m_strike.GetValue() + (delta < 0 ? 1 : -1);
  if (value < 0)
    value = 0;
  m_strike.SetValueChecked(value);
  RefreshOptionSecurity();
}

// Turns the ticket's fields into an option key, or returns an empty string when they do not yet
// describe one option. On success it also updates the quote line, the registration and the current
// security.
std::string COptionOrder::ResolveOptionSecurity() {
  plat::ControlSurface &s = Surface();
  const double strike = m_strike.GetValue();
  plat::SystemTime expiration{};
  s.GetDateTime(kExpiration, expiration);
  m_strSymbol = s.GetText(kSymbol);
  const bool call = Checked(kCall);
  const bool put = Checked(kPut);
  // call == put refuses both the case where neither is ticked and the case where both are. The
  // month test also catches a date that could not be read, since the struct starts at zero.
  if (m_strSymbol.empty() || call == put || expiration.wMonth < 1 || expiration.wMonth > 12 || !(strike > 0))
    return {};
  std::string key =
      m_strSymbol + " " +
      FormatOptionDescription(put ? 'P' : 'C', expiration.wMonth, strike, expiration.wYear, expiration.wDay);
  // The key has no spaces: the one after the symbol and those inside the description all become
  // underscores, so it starts like "XYZ_".
  std::replace(key.begin(), key.end(), ' ', '_');
  const std::optional<std::string> quoteLine = m_view.quotes.FindOrAddOption(key, m_strTitle);
  if (!quoteLine)
    return {};
  // Each security change comes back through here, so the registration is touched only when the key
  // differs. The old one is withdrawn first, which keeps the ticket to one at a time.
  if (m_strListening != key) {
    StopListening();
    m_view.quotes.AdviseOption(key, GetSafeHwnd());
    m_strListening = key;
  }
  s.SetText(kQuoteLine, *quoteLine);
  // Recorded only after the lookup succeeded, so a key that the quotes could not supply does not
  // get here.
  m_strOptionKey = key;
  m_view.quotes.SetCurrentSecurity(key);
  return key;
}

void COptionOrder::RefreshOptionSecurity() {
  // An incomplete or unknown option ends the registration, so the ticket gets no more updates for
  // the option it showed before.
  if (ResolveOptionSecurity().empty())
    StopListening();
}

void COptionOrder::StopListening() {
  // m_strListening is the record of the current registration, and empty means none. Repeated calls
  // therefore do nothing.
  if (m_strListening.empty())
    return;
  m_view.quotes.UnadviseOption(m_strListening, GetSafeHwnd());
  m_strListening.clear();
}

// Takes one snapshot of the controls for the checks to work on. The texts are passed on as typed,
// apart from the commas removed from the quantity.
OptionOrderEntry COptionOrder::ReadEntry() {
  const plat::ControlSurface &s = Surface();
  OptionOrderEntry entry{.optionTradingBlocked = m_view.station.OptionTradingBlocked(),
                         .canTradeAccounts = m_bCanTradeAccounts,
                         .branch = s.GetText(kBranch),
                         .documentBranch = m_view.station.Branch(),
                         .buy = Checked(kBuy),
                         .sell = Checked(kSell),
                         .call = Checked(kCall),
                         .put = Checked(kPut),
                         .open = Checked(kOpen),
                         .close = Checked(kClose),
                         .quantity = s.GetText(kQuantity),
                         .symbol = s.GetText(kSymbol),
                         .strike = s.GetText(kStrike),
                         .account = s.GetText(kAccount),
                         .extra = s.GetText(kExtra),
                         .tif = s.GetText(kTif),
                         .gftMinutes = s.GetText(kMinutes),
                         .gftSeconds = s.GetText(kSeconds),
                         .newYorkNow = NewYorkNow(),
                         .price = s.GetText(kPrice)};
  // Quantities are shown with thousands separators.
  entry.quantity.erase(std::remove(entry.quantity.begin(), entry.quantity.end(), ','), entry.quantity.end());
  plat::SystemTime till{};
  // If the picker gives no time, gttTime is left unset.
  if (s.GetDateTime(kGoodTill, till)) {
    // The picker holds a time of day; the order is for today in New York.
    const plat::SystemTime today = entry.newYorkNow;
    till.wYear = today.wYear;
    till.wMonth = today.wMonth;
    till.wDay = today.wDay;
    entry.gttTime = till;
  }
  return entry;
}

int COptionOrder::FocusId(OptionOrderFocus focus) const {
  // The ticket has no max-show, minimum quantity or description box.
  static constexpr OptionTicketFocusIds kIds{.branch = kBranch,
                                             .quantity = kQuantity,
                                             .symbol = kSymbol,
                                             .strike = kStrike,
                                             .account = kAccount,
                                             .extra = kExtra,
                                             .tif = kTif,
                                             .minutes = kMinutes,
                                             .time = kGoodTill,
                                             .price = kPrice};
  // An answer of 0 means that the ticket has no such box, and Refuse then leaves the focus alone.
  return OptionTicketFocusId(kIds, focus);
}

// Always returns false, so that ValidateOrder can show, log and return a refusal in one statement.
// A refusal whose box is neither kError nor kTicket shows no message but still moves the focus and
// is logged.
bool COptionOrder::Refuse(const OptionOrderRefusal &refusal) {
  if (refusal.box == OptionOrderBox::kError)
    MessageBox(refusal.text, "QEL", kOptionOrderErrorBox);
  else if (refusal.box == OptionOrderBox::kTicket)
    MessageBox(refusal.text, "QEL", plat::kMbOk);
  if (const int focus = FocusId(refusal.focus); focus != 0)
    Surface().SetFocus(focus);
  BugOutLog(3, kOptionOrderSource, __LINE__, "COptionOrder::ValidateOrder refused: %s", refusal.text.c_str());
  return false;
}

// Checks the fields first, then the price, then the route, and stops at the first refusal. On
// success m_reads, m_strPrice and m_strRoute hold what SendRequest needs.
bool COptionOrder::ValidateOrder() {
  plat::ControlSurface &s = Surface();
  const OptionOrderEntry entry = ReadEntry();
  const std::string extra = TrimOptionOrderText(entry.extra);
  // The extra-text validator shows its own message when it refuses.
  const bool extraAllowed = extra.empty() || ValidateCustomerExtra(extra, true, GetSafeHwnd());
  if (const std::optional<OptionOrderRefusal> refusal = CheckOptionOrderEntry(entry, extraAllowed, m_reads))
    return Refuse(*refusal);
  // The values as the check read them replace what was typed, so the ticket shows what will be
  // sent.
  if (m_bCanTradeAccounts)
    s.SetText(kBranch, m_reads.branch);
  s.SetText(kAccount, m_reads.account);
  m_strAccount = m_reads.account;
  m_strExtra = m_reads.extra;
  m_strSymbol = entry.symbol;

  std::string price = m_reads.price;
  if (price == "CAB") {
    m_request.SetFlag(kReqCAB, 1);
  } else if (price.find("MKT") != std::string::npos) {
    m_request.SetPriceText(nullptr);
    m_request.SetFlag(kReqPriceFlags, 0);
    m_request.SetFlag(kReqMarket, 1);
  }
  const std::string side = entry.buy ? "BUY" : "SL";
  price = m_view.sends.CheckRealtimePrice(price, side, m_strOptionKey);
  // An empty price skips the normalizing and goes on to CheckOptionOrderPrice, which decides
  // whether it is refused.
  if (!price.empty())
    price = m_view.sends.NormalizePriceText(price);
  if (const std::optional<OptionOrderRefusal> refusal = CheckOptionOrderPrice(price, Checked(kOb), m_strPrice))
    return Refuse(*refusal);
  m_request.SetPriceText(m_strPrice.c_str());
  // The guard keeps this write from running the price rules in the middle of validation.
  m_bApplyingPriceRule = true;
  s.SetText(kPrice, m_strPrice);
  m_bApplyingPriceRule = false;

  m_strRoute = m_view.routes.ResolveOptionDestination(s.GetText(kRoute), m_strSymbol);
  // No order leaves without a destination: an empty answer for the chosen route is a refusal.
  if (m_strRoute.empty())
    return Refuse({.text = option_order_text::kNoRoute});
  return true;
}

// Call this only after ValidateOrder has returned true, since it reads m_reads, m_strPrice's
// effect on the request and m_strRoute without checking them again.
bool COptionOrder::SendRequest() {
  const std::optional<KtwCustomer> customer = m_view.sends.FindOrAddCustomer(m_strAccount);
  if (!customer) {
    MessageBox(option_order_text::kCustomerNotAdded, "QEL", kOptionOrderErrorBox);
    return false;
  }
  // The request is parsed first so the OD- item has the option's day.
  NewOrderRequest parsed;
  ParseOptionSymbolText(m_strOptionKey, &parsed);
  const RequestSender sender = m_view.station.Sender();
  const std::string side = Checked(kBuy) ? "BUY" : "SL";
  // All-or-none counts only when its box is visible as well as ticked, so a hidden box cannot add
  // it.
  const OptionOrderFill fill{
      .buy = Checked(kBuy),
      .call = Checked(kCall),
      .open = Checked(kOpen),
      .positionOpenClose = m_view.sends.OpenCloseFor(m_strAccount, side, m_reads.quantity, m_strOptionKey),
      .optionKey = m_strOptionKey,
      .account = m_strAccount,
      .quantity = m_reads.quantity,
      .customer = *customer,
      .trader = sender.traderId,
      .branch = m_reads.branch,
      .tif = m_strTif,
      .destination = m_strRoute,
      .customerExtra = BuildOptionCustomerExtra(m_reads.expiry, parsed.GetMaturityDay(),
                                                m_view.routes.RouteValue(m_strRoute), m_strExtra),
      .station = sender.station,
      .covered = Checked(kCovered),
      .uncovered = Checked(kUncovered),
      .allOrNone = Checked(kAllOrNone) && Surface().IsVisible(kAllOrNone),
      .ob = Checked(kOb)};
  FillOptionOrderRequest(m_request, fill);
  // The question comes after the request is filled, so the user confirms the complete order.
  // Declining returns false and leaves the ticket open with its entries.
  if (m_view.station.TicketSettings().confirmTransmit && !m_view.sends.ConfirmTransmit(m_request))
    return false;
  plat::ControlSurface &s = Surface();
  bool listed = false;
  // The loop stops at the first match, so a symbol is added to the list and the history only once.
  for (int i = 0; i < s.GetCount(kSymbol) && !listed; ++i)
    listed = s.GetItemText(kSymbol, i) == m_strSymbol;
  if (!listed) {
    s.AddString(kSymbol, m_strSymbol);
    m_view.sends.AddToSymbolHistory(m_strSymbol);
  }
  const bool sent = m_view.sends.SendNewOrder(m_request, {.route = m_request.GetRoute(), .rateLimitFlag = 1});
  // The customer joins the choices only after a successful send, whereas the symbol above is added
  // before the result is known.
  if (sent)
    m_view.sends.AddCustomerChoice(m_request.GetCustomer());
  return sent;
}

void COptionOrder::OnSend() {
  if (!ValidateOrder())
    return;
  if (!m_bAccountChosen) {
    std::string underlying = m_view.quotes.UnderlyingOf(m_strOptionKey);
    underlying = TrimOptionOrderText(underlying);
    // When the quotes name no underlying, the symbol on the ticket stands in for it.
    if (underlying.empty())
      underlying = m_strSymbol;
    Surface().SetText(kAccount, m_view.sends.DefaultCustomerForSymbol(underlying));
  }
  if (!SendRequest())
    return;
  // With the ticket kept open its fields stay for the next order, but that order starts from an
  // empty request.
  m_request = NewOrderRequest();
  if (Checked(kKeepOpen))
    return;
  ResetTicket();
  // This destroys the window, and a ticket set to delete itself may be gone afterwards, so nothing
  // may follow it.
  OnCancel();
}

void COptionOrder::SavePlacement() {
  // Without a window there is no placement to read, and the stored one is left as it is.
  if (!HasSurface())
    return;
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  dov::WriteIniInt(kOptionOrderPlacementSection, kOptionOrderTopKey, placement.normal.top);
  dov::WriteIniInt(kOptionOrderPlacementSection, kOptionOrderLeftKey, placement.normal.left);
}

// The order matters: the placement and the quote withdrawal both need the window, so DestroyWindow
// comes last.
void COptionOrder::OnCancel() {
  SavePlacement();
  StopListening();
  m_view.station.EnableOrderBar(true);
  DestroyWindow();
}

// Hot keys count 0 as buy and 1 as sell, while TakeSide passes on 1 and 2. Other values leave the
// side unchanged.
void COptionOrder::SetHotKeySide(int side) {
  if (side == 0)
    TakeSide(kBuy, kSell, 1);
  else if (side == 1)
    TakeSide(kSell, kBuy, 2);
}

void COptionOrder::SetHotKeyQuantity(int quantity) { Surface().SetText(kQuantity, std::to_string(quantity)); }

// A negative number means that the item is not wanted. 100 and 50 give "M-100 MQ-50", and -1 and
// 50 give "MQ-50". The flag set at the end tells SetHotKeyCustomerExtra to append to these items,
// so this has to run before it.
void COptionOrder::SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) {
  std::string items;
  if (maxShow >= 0)
    items = fmt::sprintf("M-%ld", static_cast<long>(maxShow));
  if (minQuantity >= 0)
    items += (items.empty() ? "" : " ") + fmt::sprintf("MQ-%ld", static_cast<long>(minQuantity));
  m_strExtra = items;
  m_bHotKeyItemsSet = !items.empty();
}

const Security *COptionOrder::GetHotKeySecurity() {
  return m_strOptionKey.empty() ? nullptr : m_view.quotes.FindOption(m_strOptionKey);
}

void COptionOrder::SetHotKeyPrice(const std::string &price) {
  if (price == "MKT")
    return ApplyMarket();
  Surface().SetText(kPrice, price);
  // A CAB price is recognized in here, so it gets the same locks as when it is typed.
  OnPriceChanged();
}

void COptionOrder::SetHotKeyOB(bool on) {
  // The box is set first because OnObClicked reads its state from there.
  SetChecked(kOb, on);
  if (on)
    OnObClicked();
  else
    m_request.SetFlag(kReqOB, 0);
}

void COptionOrder::SetHotKeyRoute(const std::string &route) {
  if (SelectHotKeyRoute(Surface(), kRoute, route))
    OnRouteChanged();
}

void COptionOrder::SetHotKeyAccount(const std::string &account) {
  plat::ControlSurface &s = Surface();
  int found = -1;
  // This looks for the whole account, not just its beginning. One that is not listed is added,
  // unless it is empty, which changes nothing.
  for (int i = 0; i < s.GetCount(kAccount) && found < 0; ++i)
    if (s.GetItemText(kAccount, i) == account)
      found = i;
  if (found < 0) {
    if (account.empty())
      return;
    s.AddString(kAccount, account);
  }
  s.SetText(kAccount, account);
  // Writing the text does not raise the focus event, so the handler is called to trim and record
  // the account.
  OnAccountLeft();
}

void COptionOrder::SetHotKeyTimeInForce(const std::string &tif) {
  if (tif.empty())
    return;
  // A time in force that the list does not have leaves the current one standing.
  if (Surface().SelectString(kTif, tif) >= 0)
    OnTifChanged();
}

void COptionOrder::SetHotKeyCustomerExtra(const std::string &extra) {
  if (extra.empty())
    return;
  // After "M-100 MQ-50" the extra text is joined on with a space; otherwise it replaces what was
  // there. The flag is then cleared, so the items are used for one key only.
  m_strExtra = m_bHotKeyItemsSet ? m_strExtra + " " + extra : extra;
  m_bHotKeyItemsSet = false;
  m_strExtra = TrimOptionOrderText(m_strExtra);
  Surface().SetText(kExtra, m_strExtra);
}

void COptionOrder::SetHotKeyOpenClose(char letter) {
  // Any other letter leaves both boxes as they were.
  if (letter != 'O' && letter != 'C')
    return;
  SetChecked(kOpen, letter == 'O');
  SetChecked(kClose, letter == 'C');
}

bool COptionOrder::SendHotKeyOrder(const std::string &key) { return m_view.sends.SendHotKeyOrder(key, m_strOptionKey); }

bool TakeOptionHotKeystroke(HotKeyMixin &window, OptionOrderTicketSends &view, const plat::KeyMessage &message,
                            const plat::CWndModel &model) {
  return window.TakeHotKeystroke(message, model, [&view](const std::string &name) { return view.HotKeyKind(name); });
}

bool COptionOrder::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window may be gone once the keystroke ran: nothing of it after.
  if (TakeOptionHotKeystroke(*this, m_view.sends, message, *this))
    return true;
  return plat::CDialogModel::PreTranslateMessage(message);
}

void COptionOrder::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, kOptionOrderErrorBox);
}

void RegisterOptionOrderWindows(WindowKinds &kinds) {
  // The open function uses the ticket view without a null test, so that view has to stay listed
  // under needs.
  kinds.Add(kOptionOrderKind, {.open =
                                   [](WindowContext &context, const NoWindowRecord &) {
                                     // Owned by its window once made; the runner deletes one
                                     // whose window cannot be made.
                                     auto *ticket = new COptionOrder(context.services,
                                                                     RolesOf(*context.Find<OptionOrderTicketView>()));
                                     ticket->SetAutoDelete(true);
                                     if (!ticket->Create(0))
                                       return WindowAnswer<>{};
                                     ticket->ShowWindow(plat::kSwShowNormal);
                                     return WindowAnswer<>{.opened = true};
                                   },
                               .needs = NeedsViews<OptionOrderTicketView>()});
}

} // namespace qel
