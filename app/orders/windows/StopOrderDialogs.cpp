/*
 * Runs two modal dialogs that set up a stop on a position, one trailing and one with a stop price,
 * and turns accepted settings into an order request. RunStopDialog copies the opener's fill into
 * m_fill, OnInitDialog loads it into the controls, and OnOK saves the controls back through
 * DoDataExchange, which gathers a StopEntries and lets the dialog's Check accept it or return the
 * first refusal. The checks, confirmation lines and request builder are free functions that work
 * on plain values without a window. The shared base class owns the exchange and the price watch;
 * the two subclasses supply template, checks, route table and wording.
 */
#include "app/orders/windows/StopOrderDialogs.h"

#include <algorithm>
#include <cmath>

#include <fmt/printf.h>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/windows/TypedRouterText.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ControlKitView.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kStopDlgSource = "StopOrderDialogs.cpp";
constexpr const char *kStopDlgCaption = "QEL";

std::string StopDlgTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  // Once a first non-blank exists, the search from the end must find one too, so the length cannot
  // underflow. For "  40 " the first is 2 and the last is 3, which gives 2 characters.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An option in either form: the display form ("IBM CALL 19JAN18 150") or the
// quote form with underscores.
bool StopDlgIsOption(const std::string &symbol) {
  // IsOptionSymbol is asked first; the two searches catch the quote form, such as
  // "IBM_CALL_19JAN18_150". They are case-sensitive and need an underscore on both sides of the
  // word.
  return IsOptionSymbol(symbol.c_str()) || symbol.find("_CALL_") != std::string::npos ||
         symbol.find("_PUT_") != std::string::npos;
}

// The securities file options under their quote form.
std::string StopDlgSecurityKey(const std::string &symbol) {
  std::string key = symbol;
  // Spaces are replaced for options only, so a stock symbol is looked up exactly as given. "IBM
  // CALL 19JAN18 150" becomes "IBM_CALL_19JAN18_150"; a symbol already in quote form has no spaces
  // to change.
  if (StopDlgIsOption(symbol))
    std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

// The whole text as a price; 0 for a text that holds none, with the
// reader's line in the trace.
double StopDlgPriceValue(const std::string &text, const char *field) {
  const std::string trimmed = StopDlgTrim(text);
  const dov::NumberOr<double> read = dov::ReadPrice(trimmed, field);
  // A blank text is an ordinary omission and stays out of the trace; only text that fails to read
  // is logged. Both cases return 0, which the callers refuse with their "greater than zero"
  // message.
  if (!read) {
    if (!trimmed.empty())
      BugOutLog(3, kStopDlgSource, __LINE__, "%s", read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

// The quantity edit's number rounded to a whole order quantity; 0 when it
// cannot be one.
int32_t StopDlgQuantity(double value) {
  // Halves round up: 99.5 gives 100, 0.5 gives 1 and 0.49 gives 0. The limits are tested on the
  // double, before the cast, because converting a NaN or an out-of-range double to int32_t is
  // undefined.
  const double rounded = std::floor(value + 0.5);
  if (!std::isfinite(rounded) || rounded < 1 || rounded > kMaxQuantity)
    return 0;
  return static_cast<int32_t>(rounded);
}

// The quantity, the open/close choice of an option and the typed texts that
// go into the order: the checks both dialogs share, each in its place.
std::optional<StopEntryRefusal> StopDlgQuantityRefusal(const StopEntries &entries, int32_t &quantity) {
  // The rounded number is written to the caller's variable even when a refusal follows. Rounding
  // comes before the comparison with the position: with a position of 300, 300.4 becomes 300 and
  // passes, while 300.5 becomes 301 and is refused. A position of 0 refuses every quantity.
  quantity = StopDlgQuantity(entries.quantity);
  if (quantity <= 0)
    return StopEntryRefusal{"Quantity must be greater than zero", StopInputDialog::kQuantity};
  if (quantity > entries.position)
    return StopEntryRefusal{fmt::sprintf("Quantity must not be greater than the position of %i", entries.position),
                            StopInputDialog::kQuantity};
  return std::nullopt;
}

std::optional<StopEntryRefusal> StopDlgOpenCloseRefusal(const StopEntries &entries) {
  // Only options need the choice, since the list is hidden for a stock and the user could not
  // answer the refusal there.
  if (entries.option && StopDlgTrim(entries.openClose).empty())
    return StopEntryRefusal{"You must select Open or Close", StopInputDialog::kOpenClose};
  return std::nullopt;
}

// The branch and route travel in the order and in the stop's echo: refused
// whole when they could split or forge a router text.
std::optional<StopEntryRefusal> StopDlgRouterTextRefusal(const StopEntries &entries) {
  // The texts are tested untrimmed, because DoDataExchange stores these same strings in m_fill;
  // trimming here would test something other than what the order carries.
  if (!IsSafeTypedRouterText(entries.branch))
    return StopEntryRefusal{TypedRouterTextRefusal("Branch"), StopInputDialog::kBranch};
  if (!IsSafeTypedRouterText(entries.route))
    return StopEntryRefusal{TypedRouterTextRefusal("Route"), StopInputDialog::kRoute};
  return std::nullopt;
}

// The index of the item whose text is exactly the text; -1 for none.
int StopDlgFindExact(const plat::ControlSurface &s, int id, const std::string &text) {
  // Compares whole strings with case, and the first of several equal items wins. Callers hand the
  // result straight to SetCurSel, so a text missing from the list ends as -1, no selection.
  for (int i = 0, n = s.GetCount(id); i < n; ++i)
    if (s.GetItemText(id, i) == text)
      return i;
  return -1;
}

std::string StopDlgSelectedText(const plat::ControlSurface &s, int id) {
  // No selection becomes an empty string, which the open/close check treats as nothing chosen.
  const int picked = s.GetCurSel(id);
  return picked < 0 ? std::string() : s.GetItemText(id, picked);
}

// The rows both templates share; the stop order's own rows and the type
// buttons are added by each.
std::vector<plat::ControlTemplate> StopDlgCommonRows(const char *priceLabel, const char *note) {
  // The left column between the price row and the note is kept free here: the trailing stop puts
  // its "$" and "%" buttons there, the stop order its order price. The symbol box is disabled, so
  // the symbol changes only through SetSymbol. The "O/C" label has its own id, unlike the other
  // labels with -1, because ShowOpenClose has to show and hide it.
  const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
  return {
      Ctl(-1, ControlKind::kStatic, "Instruction", 7, 8, 44, 8),
      Ctl(StopInputDialog::kSide, ControlKind::kEdit, "", 54, 6, 50, 12, edit | plat::kCsReadOnly),
      Ctl(-1, ControlKind::kStatic, "Quantity", 7, 24, 44, 8),
      Ctl(StopInputDialog::kQuantity, ControlKind::kEdit, "", 54, 22, 50, 12, edit | plat::kCsRight),
      plat::UpDownCtl(StopInputDialog::kQuantitySpin, StopInputDialog::kQuantity, 104, 22, 10, 12),
      Ctl(-1, ControlKind::kStatic, "Symbol", 122, 8, 30, 8),
      Ctl(StopInputDialog::kSymbol, ControlKind::kCombo, "", 154, 6, 110, 80,
          plat::kCsUpper | plat::kCsDisabled | plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, priceLabel, 7, 40, 44, 8),
      Ctl(StopInputDialog::kPriceValue, ControlKind::kEdit, "", 54, 38, 50, 12, edit),
      plat::UpDownCtl(StopInputDialog::kPriceSpin, StopInputDialog::kPriceValue, 104, 38, 10, 12),
      Ctl(-1, ControlKind::kStatic, "Route", 122, 24, 30, 8),
      Ctl(StopInputDialog::kRoute, ControlKind::kDropList, "", 154, 22, 110, 100, plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, "TIF", 122, 40, 30, 8),
      Ctl(StopInputDialog::kTif, ControlKind::kDropList, "", 154, 38, 50, 100, plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, "Branch", 122, 56, 30, 8),
      Ctl(StopInputDialog::kBranch, ControlKind::kEdit, "", 154, 54, 50, 12, edit | plat::kCsUpper, 6),
      Ctl(StopInputDialog::kOpenCloseLabel, ControlKind::kStatic, "O/C", 210, 40, 16, 8, plat::kCsHidden),
      Ctl(StopInputDialog::kOpenClose, ControlKind::kDropList, "", 228, 38, 36, 60, plat::kCsHidden | plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, "Last Price", 122, 72, 36, 8),
      Ctl(StopInputDialog::kLastPrice, ControlKind::kStatic, "", 160, 72, 60, 8),
      Ctl(StopInputDialog::kNote, ControlKind::kStatic, note, 7, 88, 257, 18),
      Ctl(plat::kIdOk, ControlKind::kButton, "&Send", 70, 112, 60, 16, plat::kCsDefault),
      Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 140, 112, 60, 16),
  };
}

} // namespace

// ---- the checks and texts

StopEntriesChecked CheckTrailingStopEntries(const StopEntries &entries) {
  // The checks run in a fixed order and stop at the first refusal, so the user sees one message at
  // a time and the focus goes to that control.
  StopEntriesChecked checked;
  if (entries.type != kStopTrailFixed && entries.type != kStopTrailPercent) {
    checked.refusal = StopEntryRefusal{"You must select a trailing stop type", StopInputDialog::kFixed};
    return checked;
  }
  // Recorded before the remaining checks, because DoDataExchange copies the type into m_fill even
  // when a later check refuses.
  checked.type = entries.type;
  // The assignment is also the test: an optional that holds a refusal converts to true. The same
  // pattern is used for the other shared checks.
  if ((checked.refusal = StopDlgQuantityRefusal(entries, checked.quantity)))
    return checked;
  checked.priceValue = StopDlgPriceValue(entries.priceValue, "trail amount");
  // Written as a negated comparison so that a NaN is refused along with zero and negative numbers.
  if (!(checked.priceValue > 0)) {
    checked.refusal = StopEntryRefusal{"Trigger value must be greater than zero", StopInputDialog::kPriceValue};
    return checked;
  }
  // A sell stop trailing by 100 percent or more waits for a price of zero
  // or less: it would never fire, and the position stay unprotected.
  if (checked.type == kStopTrailPercent && entries.sell && checked.priceValue >= 100) {
    // A sell trailing a price of 50 by 100 percent would trigger at 50 - 50 = 0. An entry of 99.99
    // passes, and a buy has no upper limit here, since its trigger lies above the price.
    checked.refusal = StopEntryRefusal{kTrailPercentTooLarge, StopInputDialog::kPriceValue};
    return checked;
  }
  if ((checked.refusal = StopDlgOpenCloseRefusal(entries)))
    return checked;
  // The last check needs no test of its own: an empty optional is the accepted result.
  checked.refusal = StopDlgRouterTextRefusal(entries);
  return checked;
}

// Follows the same first-refusal pattern as the trailing check, with the order price tested after
// open/close. The type stays kStopTrailNone, as this dialog has no type buttons.
StopEntriesChecked CheckStopOrderEntries(const StopEntries &entries) {
  StopEntriesChecked checked;
  if ((checked.refusal = StopDlgQuantityRefusal(entries, checked.quantity)))
    return checked;
  checked.priceValue = StopDlgPriceValue(entries.priceValue, "stop price");
  if (!(checked.priceValue > 0)) {
    checked.refusal = StopEntryRefusal{"Stop price must be greater than zero", StopInputDialog::kPriceValue};
    return checked;
  }
  if ((checked.refusal = StopDlgOpenCloseRefusal(entries)))
    return checked;
  // Trimmed before both the "MKT" comparison and the number reading, so " MKT " is accepted. The
  // comparison is case-sensitive: "mkt" goes on to the number reader.
  const std::string orderPrice = StopDlgTrim(entries.orderPrice);
  if (orderPrice.empty()) {
    checked.refusal = StopEntryRefusal{"You must enter an order price", StopInputDialog::kOrderPrice};
    return checked;
  }
  // "MKT" as written, or a plain limit above zero: a modifier word, a
  // second number or a sign would reach the order as a different price.
  if (orderPrice != "MKT") {
    const dov::NumberOr<double> limit = dov::ReadNonNegativePrice(orderPrice, "order price");
    // The missing-value test has to come first, because the second half dereferences the result.
    // The second half is needed as well, since the reader accepts 0 and an order price of 0 is
    // refused.
    if (!limit || !(*limit > 0)) {
      checked.refusal = StopEntryRefusal{"Modifiers not accepts on Order Price", StopInputDialog::kOrderPrice};
      return checked;
    }
  }
  // The trimmed text is kept rather than the number read from it, so "40.50" reaches the request
  // with its digits as typed. On an earlier refusal the field stays empty.
  checked.orderPrice = orderPrice;
  checked.refusal = StopDlgRouterTextRefusal(entries);
  return checked;
}

std::string TrailingStopConfirmText(const std::string &side, int32_t quantity, const std::string &symbol, int type,
                                    double trailAmount) {
  // The unit stands on one side only: "$" before a fixed amount, "%" after a percentage, as in
  // "Sell 100 IBM Trailing Stop @ 5%?". The percent sign is passed as an argument, so the
  // formatter does not take it for a conversion.
  return fmt::sprintf("%s %i %s Trailing Stop @ %s%s%s?", side, quantity, symbol, type == kStopTrailFixed ? "$" : "",
                      dov::FormatPriceTrimmed4(trailAmount), type == kStopTrailPercent ? "%" : "");
}

std::string StopOrderConfirmText(const std::string &side, int32_t quantity, const std::string &symbol, double stopPrice,
                                 const std::string &orderPrice) {
  // Only the stop price gets a "$"; the order price is inserted as text because it may be "MKT". A
  // limit of 39.5 reads "Sell 100 IBM Stop Order @ $40 STP 39.5?".
  return fmt::sprintf("%s %i %s Stop Order @ $%s STP %s?", side, quantity, symbol, dov::FormatPriceTrimmed4(stopPrice),
                      orderPrice);
}

std::vector<std::string> StopDialogRouteNames(const std::vector<std::string> &table) {
  std::vector<std::string> names;
  // The prefixes are matched with case and with their dash, so a route named just "Ping" stays.
  // Table order and duplicates are kept.
  for (const std::string &name : table)
    if (!name.empty() && !name.starts_with("Ping-") && !name.starts_with("Spray-"))
      names.push_back(name);
  return names;
}

NewOrderRequest BuildStopDialogRequest(const StopDialogFill &fill, bool stopOrder) {
  NewOrderRequest request;
  // Cleared before the first setter, so that the fields not set below hold their cleared values.
  request.Clear();
  request.SetCustomer(fill.account);
  request.SetBranch(fill.branch);
  // An option's series comes from its symbol; the stop keeps its expiry day,
  // "OD-0" for a date without one, so every option stop carries the item.
  if (!(StopDlgIsOption(fill.symbol) && ParseOptionSymbolText(fill.symbol, &request)))
    request.SetSymbol(fill.symbol);
  else
    request.SetOtherItems(fmt::sprintf("OD-%i", request.GetMaturityDay()));
  // Matches the exact list texts that OnInitDialog adds; changing them there requires the same
  // change here. Any other text leaves the letter as it was.
  if (fill.openClose == "OPEN")
    request.SetOpenClose('O');
  else if (fill.openClose == "CLOSE")
    request.SetOpenClose('C');
  // Only the first letter decides, and everything that does not begin with 'B' counts as a sell.
  // OnInitDialog and the saved entries use the same rule, so these places must change together.
  request.SetSideText(fill.side.starts_with('B') ? "BUY" : "SL");
  request.SetQuantity(fill.quantity);
  request.SetTimeInForce(fill.timeInForce);
  // The trailing stop sets no price text. For both kinds, priceValue and type stay out of the
  // request, so the opener has to take them from the fill.
  if (stopOrder)
    request.SetPriceText(fill.orderPrice.c_str());
  return request;
}

// ---- StopInputDialog

StopInputDialog::StopInputDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl,
                                 StopOrderDialogView &view, bool stopOrder)
    : CDialogModel(services, tmpl), m_view(view), m_stopOrder(stopOrder), m_quantity(services),
      m_quantitySpin(services), m_symbol(true, false, view.ControlKit()), m_priceValue(services), m_priceSpin(services),
      m_orderPrice(services), m_orderPriceSpin(services), m_tif(kTifKind) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_symbol.Attach(*this, kSymbol);
  m_priceValue.Attach(*this, kPriceValue);
  m_priceSpin.Attach(*this, kPriceSpin);
  // Only the stop order's template holds the order price controls, so the flag given by the
  // subclass must agree with the template it passes.
  if (m_stopOrder) {
    m_orderPrice.Attach(*this, kOrderPrice);
    m_orderPriceSpin.Attach(*this, kOrderPriceSpin);
  }
  m_tif.Attach(*this, kTif);
  m_send.Attach(*this, plat::kIdOk);
  // The watch is given this window's handle, and a change of the security arrives here as a
  // message.
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) {
    OnPriceChange();
    return plat::LResult{0};
  });
}

// OnDestroy also stops the watch, so a dialog that was shown stops it twice; the call here covers
// one that never had a window.
StopInputDialog::~StopInputDialog() { Unwatch(); }

// Reads m_fill and not the symbol box, so m_fill.symbol must be set before the routes or the
// open/close choice are refreshed.
bool StopInputDialog::IsOption() const { return StopDlgIsOption(m_fill.symbol); }

void StopInputDialog::FillRoutes(const std::string &route) {
  plat::ControlSurface &s = Surface();
  // Emptied first because SetSymbol fills the list again for another symbol. The opener's route is
  // added unfiltered, so even a "Ping-" route that the table filter drops stays selectable when
  // the opener chose it.
  s.ResetContent(kRoute);
  for (const std::string &name : StopDialogRouteNames(RouteTable()))
    s.AddString(kRoute, name);
  // The opener's route stays choosable even when the table lacks it.
  if (!route.empty() && StopDlgFindExact(s, kRoute, route) < 0)
    s.AddString(kRoute, route);
  s.SetCurSel(kRoute, StopDlgFindExact(s, kRoute, route));
}

void StopInputDialog::ShowOpenClose() {
  const bool option = IsOption();
  Surface().Show(kOpenClose, option);
  Surface().Show(kOpenCloseLabel, option);
}

bool StopInputDialog::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  // The lists first, so the first exchange selects the opener's choices.
  FillRoutes(m_fill.route);
  s.ResetContent(kOpenClose);
  s.AddString(kOpenClose, "OPEN");
  s.AddString(kOpenClose, "CLOSE");
  // The base class's part runs after the lists are filled, and the code below may then overwrite
  // what the exchange put into the controls.
  CDialogModel::OnInitDialog();
  s.SetIcon(kAppIcon);
  // Spinning never goes above the position.
  m_position = m_fill.quantity;
  // The range binds the spin only; a larger typed number is caught by the quantity check on
  // saving. The spin can reach 0, which that check refuses.
  m_quantitySpin.SetRange(0, m_position);
  m_priceValue.m_dStep = 0.01;
  m_orderPrice.m_dStep = 0.01;
  m_send.SetSide(m_fill.side.starts_with('B') ? '1' : '2');
  ShowOpenClose();
  SetToolTips();
  // Hiding the edit does not take it out of the exchange: its text, at first the opener's branch,
  // is still read, checked and saved.
  if (!m_view.CanTradeAccount(""))
    s.Show(kBranch, false);
  Watch(m_view.FindOrAddSecurity(StopDlgSecurityKey(m_fill.symbol)));
  // With a security found, the stop order starts from its last price and "MKT", replacing on
  // screen the fill's prices that the exchange loaded. Without one, the fill's own prices stay.
  // The watch has to be set first, because the security is read back from it.
  if (m_stopOrder && m_watch.Get()) {
    s.SetText(kPriceValue, dov::FormatPriceText(m_watch.Get()->GetLast()));
    s.SetText(kOrderPrice, "MKT");
    m_priceValue.m_pSecurity = m_watch.Get();
    m_orderPrice.m_pSecurity = m_watch.Get();
    m_quantity.SetSecurity(m_watch.Get());
  }
  ShowLastPrice();
  return true;
}

void StopInputDialog::DoDataExchange(plat::DataExchange &dx) {
  plat::ControlSurface &s = dx.surface();
  // One function serves both directions: loading copies m_fill to the controls and returns, saving
  // continues below.
  if (!dx.saving()) {
    s.SetText(kSide, m_fill.side);
    s.SetText(kSymbol, m_fill.symbol);
    m_quantity.SetValue(m_fill.quantity);
    s.SetText(kPriceValue, dov::FormatPriceText(m_fill.priceValue));
    if (m_stopOrder)
      s.SetText(kOrderPrice, m_fill.orderPrice);
    else {
      s.SetCheck(kFixed, m_fill.type == kStopTrailFixed ? plat::kBstChecked : plat::kBstUnchecked);
      s.SetCheck(kPercent, m_fill.type == kStopTrailPercent ? plat::kBstChecked : plat::kBstUnchecked);
    }
    s.SetCurSel(kRoute, StopDlgFindExact(s, kRoute, m_fill.route));
    s.SetCurSel(kTif, StopDlgFindExact(s, kTif, m_fill.timeInForce));
    s.SetCurSel(kOpenClose, StopDlgFindExact(s, kOpenClose, m_fill.openClose));
    s.SetText(kBranch, m_fill.branch);
    return;
  }
  // All entries are collected and checked before m_fill takes them, so a refusal leaves the fill
  // unchanged except for the type.
  StopEntries entries;
  if (!m_stopOrder)
    entries.type = s.GetCheck(kFixed) == plat::kBstChecked     ? kStopTrailFixed
                   : s.GetCheck(kPercent) == plat::kBstChecked ? kStopTrailPercent
                                                               : kStopTrailNone;
  entries.quantity = m_quantity.GetValue();
  // The ceiling is the quantity at opening, not m_fill.quantity, which each successful save
  // overwrites. If a position of 300 is saved as 100 and the user then answers no, 200 can still
  // be entered.
  entries.position = m_position;
  entries.priceValue = s.GetText(kPriceValue);
  if (m_stopOrder)
    entries.orderPrice = s.GetText(kOrderPrice);
  entries.option = IsOption();
  entries.sell = !m_fill.side.starts_with('B');
  entries.openClose = StopDlgSelectedText(s, kOpenClose);
  entries.branch = s.GetText(kBranch);
  entries.route = StopDlgSelectedText(s, kRoute);
  const StopEntriesChecked checked = Check(entries);
  if (checked.refusal) {
    if (!m_stopOrder)
      m_fill.type = checked.type;
    // The message is shown first; Fail then names the control to return to and marks the exchange
    // as failed, which keeps OnOK from going on.
    MessageBox(checked.refusal->message, kStopDlgCaption, plat::kMbOk);
    dx.Fail(checked.refusal->control);
    return;
  }
  if (!m_stopOrder)
    m_fill.type = checked.type;
  m_fill.quantity = checked.quantity;
  m_fill.priceValue = checked.priceValue;
  if (m_stopOrder)
    m_fill.orderPrice = checked.orderPrice;
  m_fill.route = entries.route;
  m_fill.timeInForce = StopDlgSelectedText(s, kTif);
  m_fill.branch = entries.branch;
  m_fill.openClose = entries.openClose;
}

void StopInputDialog::OnOK() {
  // Saving must come before ConfirmText, which builds its line from m_fill and so shows the
  // checked values rather than the raw text.
  if (!UpdateData(true))
    return;
  const std::string text = ConfirmText();
  BugOutLog(3, kStopDlgSource, __LINE__, "%s::OnBnClickedOk(): Confirm Text=%s", ClassLabel(), text.c_str());
  // Any answer but yes leaves the dialog open for further editing. m_fill already holds the saved
  // entries then, but RunStopDialog hands them out only after an OK.
  if (MessageBox(text, kStopDlgCaption, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes) {
    BugOutLog(3, kStopDlgSource, __LINE__, "%s::OnBnClickedOk(): User said no", ClassLabel());
    return;
  }
  BugOutLog(3, kStopDlgSource, __LINE__, "%s::OnBnClickedOk(): User said yes", ClassLabel());
  EndDialog(plat::kIdOk);
}

// Stops the watch as the window goes, without waiting for the dialog object's destructor.
void StopInputDialog::OnDestroy() { Unwatch(); }

void StopInputDialog::SetSymbol(const std::string &symbol) {
  // Stored first, because the route table and the open/close display both depend on it. Before the
  // window exists this is all that happens, and OnInitDialog picks the symbol up later. Otherwise
  // the selected route is read before the list is emptied and is selected again afterwards.
  m_fill.symbol = symbol;
  if (!HasSurface())
    return;
  // A stock and an option differ in their routes and the open/close choice.
  FillRoutes(StopDlgSelectedText(Surface(), kRoute));
  ShowOpenClose();
  Surface().SetText(kSymbol, symbol);
  Watch(m_view.FindOrAddSecurity(StopDlgSecurityKey(symbol)));
  ShowLastPrice();
}

// The security may be null, as FindOrAddSecurity returns when it has none; users of m_watch
// therefore test Get() first.
void StopInputDialog::Watch(Security *security) { m_watch.Watch(security, GetSafeHwnd()); }

void StopInputDialog::Unwatch() { m_watch.Stop(); }

void StopInputDialog::OnPriceChange() {
  // A change posted before the dialog moved to another security, or before
  // it closed, finds nothing to show.
  if (m_watch.Get())
    ShowLastPrice();
}

void StopInputDialog::ShowLastPrice() {
  if (!HasSurface())
    return;
  // Without a security the text is cleared, so the previous symbol's price does not stay beside
  // the new symbol.
  Surface().SetText(kLastPrice, m_watch.Get() ? dov::FormatPriceText(m_watch.Get()->GetLastTrade()) : std::string());
}

// ---- CTrailingStopInput

const plat::DialogTemplate &CTrailingStopInput::Template() {
  // Built once, on the first call, and shared by all later dialogs. Being static, Template() can
  // be called in the constructor's initializer list before the base class exists.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Trailing Stop";
    t.cx = 272;
    t.cy = 134;
    t.icon = kAppIcon;
    t.controls = StopDlgCommonRows("Trail", kNoteText);
    // The group style on the first button starts the radio group that "%" joins, so that choosing
    // one clears the other.
    t.controls.push_back(Ctl(kFixed, ControlKind::kRadio, "&$", 54, 56, 24, 10, plat::kCsGroup));
    t.controls.push_back(Ctl(kPercent, ControlKind::kRadio, "&%", 80, 56, 24, 10));
    return t;
  }();
  return tmpl;
}

// The false says that there is no order price: the base class then uses the "$" and "%" buttons,
// which only this template has.
CTrailingStopInput::CTrailingStopInput(plat::WindowServices &services, StopOrderDialogView &view)
    : StopInputDialog(services, Template(), view, false) {}

std::string CTrailingStopInput::ConfirmText() const {
  return TrailingStopConfirmText(m_fill.side, m_fill.quantity, m_fill.symbol, m_fill.type, m_fill.priceValue);
}

std::vector<std::string> CTrailingStopInput::RouteTable() {
  // Evaluated at each refill of the route list, so moving from a stock to an option switches
  // tables.
  return IsOption() ? m_view.OptionRouteNames() : m_view.StockRouteNames();
}

void CTrailingStopInput::SetToolTips() {
  plat::ControlSurface &s = Surface();
  s.SetToolTip(kSide, "Instruction");
  s.SetToolTip(kQuantity, "Quantity");
  s.SetToolTip(kSymbol, "Symbol");
  s.SetToolTip(kPriceValue, "Trigger Amount");
  s.SetToolTip(kRoute, "Route");
  s.SetToolTip(kTif, "TIF");
  s.SetToolTip(kBranch, "Branch");
  s.SetToolTip(kFixed, "Trailing Stop Loss Order");
  s.SetToolTip(kPercent, "Trailing Percentage Stop Order");
  s.SetToolTip(kOpenClose, "Open or Close");
}

// ---- CStopOrderInput

const plat::DialogTemplate &CStopOrderInput::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Stop Order";
    t.cx = 272;
    t.cy = 134;
    t.icon = kAppIcon;
    t.controls = StopDlgCommonRows("Stop Price", kNoteText);
    t.controls.push_back(Ctl(kOrderPriceLabel, ControlKind::kStatic, "Order Price", 7, 56, 44, 8, plat::kCsHidden));
    t.controls.push_back(
        Ctl(kOrderPrice, ControlKind::kEdit, "", 54, 54, 50, 12, plat::kCsBorder | plat::kCsAutoScroll));
    // The spin names the edit it drives, so both ids must match the ones the base class attaches.
    t.controls.push_back(plat::UpDownCtl(kOrderPriceSpin, kOrderPrice, 104, 54, 10, 12));
    return t;
  }();
  return tmpl;
}

CStopOrderInput::CStopOrderInput(plat::WindowServices &services, StopOrderDialogView &view)
    : StopInputDialog(services, Template(), view, true) {}

std::string CStopOrderInput::ConfirmText() const {
  return StopOrderConfirmText(m_fill.side, m_fill.quantity, m_fill.symbol, m_fill.priceValue, m_fill.orderPrice);
}

void CStopOrderInput::SetToolTips() {
  plat::ControlSurface &s = Surface();
  s.SetToolTip(kSide, "Instruction");
  s.SetToolTip(kQuantity, "Quantity");
  s.SetToolTip(kSymbol, "Symbol");
  s.SetToolTip(kPriceValue, "Stop Price");
  s.SetToolTip(kOrderPrice, "Order Price");
  s.SetToolTip(kRoute, "Route");
  s.SetToolTip(kTif, "TIF");
  s.SetToolTip(kBranch, "Branch");
  s.SetToolTip(kOpenClose, "Open or Close");
}

// ---- the kinds

namespace {

template <class Dialog>
WindowAnswer<std::optional<StopDialogFill>> RunStopDialog(WindowContext &context, const StopDialogFill &fill) {
  // The view is dereferenced without a test; the needs entry in RegisterStopOrderWindows declares
  // it as required for both kinds.
  Dialog dialog(context.services, *context.Find<StopOrderDialogView>());
  // Must be set before DoModal, since OnInitDialog reads the symbol, side, quantity and route from
  // it.
  dialog.m_fill = fill;
  const int code = dialog.DoModal(context.owner);
  WindowAnswer<std::optional<StopDialogFill>> result{.opened = true, .code = code};
  // After a cancel the output stays empty while opened and code are still filled in, so the caller
  // can tell a cancelled dialog from an accepted one.
  if (code == plat::kIdOk)
    result.output = dialog.m_fill;
  return result;
}

} // namespace

void RegisterStopOrderWindows(WindowKinds &kinds) {
  // Each kind gets its own instance of the same runner, so a dialog added here needs the same
  // constructor arguments and a public m_fill.
  kinds.Add(kTrailingStopInputKind,
            {.open = &RunStopDialog<CTrailingStopInput>, .needs = NeedsViews<StopOrderDialogView>()});
  kinds.Add(kStopOrderInputKind, {.open = &RunStopDialog<CStopOrderInput>, .needs = NeedsViews<StopOrderDialogView>()});
}

} // namespace qel
