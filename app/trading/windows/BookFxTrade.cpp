/*
 * Drives the currency booking ticket from typed values to one order sent through the outlet.
 * Handlers for the boxes stamp a changed quantity or rate with New York time, and Recompute uses
 * the three stamps to pick the value it rewrites. Currency, terms and date changes lead to
 * SubscribeQuote, which builds the quote symbol and sets m_refreshPending; the timer then has
 * RefreshTerms look the quote up and show it. OnBookTrade reads the boxes afresh, has
 * CheckFxBooking pass or refuse them, and fills the order request. Much of the state lives in the
 * controls themselves, so the order of writing a box and reading it back through Rows or Terms
 * matters.
 */
#include "app/trading/windows/BookFxTrade.h"

#include <cmath>
#include <cstdio>

#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/trading/windows/BookFxTradeViews.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kBookFxSource = "BookFxTrade";
constexpr const char *kBookFxCaption = "QEL";

// A quantity with nine decimals, a rate with ten, as the window writes them.
std::string BookFxNumberText(int decimals, double value) {
  // The largest double has 309 digits before the point; with the point and ten decimals that is
  // 320 characters, so 400 hold any value without cutting it.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The value of a quantity or rate text; none for a text that is no number.
std::optional<double> BookFxValue(const std::string &text, const char *field) {
  // A blank box counts as 0 rather than as an error, while a text the reader rejects is logged and
  // gives no value. Callers that must tell the two apart test the optional; the others fold both
  // into 0 with value_or(0).
  const std::string trimmed = TrimmedCopy(text);
  if (trimmed.empty())
    return 0.0;
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(trimmed, field);
  if (!value) {
    BugOutLog(4, kBookFxSource, __LINE__, "%s", value.error().Describe().c_str());
    return std::nullopt;
  }
  return *value;
}

} // namespace

const plat::DialogTemplate &CBookFxTrade::Template() {
  // Built on the first call and kept for the life of the program, so the reference handed to the
  // base class stays valid. "BUY" and "SELL" are the unflipped labels; OnFlip rewrites them.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Book Foreign Exchange Trade";
    t.cx = 306;
    t.cy = 142;
    t.controls = {
        Ctl(kFirstLabel, ControlKind::kStatic, "BUY", 8, 10, 30, 10),
        Ctl(kFirstCurrency, ControlKind::kDropList, "", 40, 8, 50, 80, plat::kCsSorted | plat::kCsUpper),
        Ctl(kFirstQuantity, ControlKind::kEdit, "", 96, 8, 90, 12),
        Ctl(kSecondLabel, ControlKind::kStatic, "SELL", 8, 28, 30, 10),
        Ctl(kSecondCurrency, ControlKind::kDropList, "", 40, 26, 50, 80, plat::kCsSorted | plat::kCsUpper),
        Ctl(kSecondQuantity, ControlKind::kEdit, "", 96, 26, 90, 12),
        Ctl(2101, ControlKind::kStatic, "FX Rate", 8, 46, 30, 8),
        Ctl(kRate, ControlKind::kEdit, "", 40, 44, 70, 12),
        Ctl(kFlip, ControlKind::kCheck, "Flip", 116, 44, 30, 12),
        Ctl(2102, ControlKind::kStatic, "S&ettlement", 8, 64, 40, 8),
        Ctl(kSettlement, ControlKind::kDateTime, "", 50, 62, 70, 12),
        Ctl(2103, ControlKind::kStatic, "Contra", 8, 82, 40, 8),
        Ctl(kContra, ControlKind::kCombo, "", 50, 80, 80, 80, plat::kCsSorted | plat::kCsUpper),
        Ctl(kAmerican, ControlKind::kRadio, "American", 196, 8, 50, 10),
        Ctl(kEuropean, ControlKind::kRadio, "European", 250, 8, 50, 10),
        Ctl(kTerms, ControlKind::kStatic, "", 196, 24, 104, 10),
        Ctl(2104, ControlKind::kStatic, "Account", 196, 46, 40, 8),
        Ctl(kAccount, ControlKind::kDropList, "", 236, 44, 64, 60, plat::kCsSorted),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 196, 64, 40, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 236, 62, 40, 12, plat::kCsUpper),
        Ctl(kKeep, ControlKind::kCheck, "&Keep", 8, 120, 40, 12),
        Ctl(kBook, ControlKind::kButton, "Book Trade", 130, 120, 56, 16),
        Ctl(kReset, ControlKind::kButton, "Reset", 190, 120, 50, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 246, 120, 50, 16),
    };
    return t;
  }();
  return tmpl;
}

// The window keeps references to desk and outlet, so both must outlive it. Quantities and rate are
// handled when their box loses the focus, not at each keystroke, so a half-typed number never
// reaches Recompute.
CBookFxTrade::CBookFxTrade(plat::WindowServices &services, FxBookingDesk &desk, FxBookingOutlet &outlet)
    : CDialogModel(services, Template()), m_desk(desk), m_outlet(outlet) {
  OnCommand(
      kFirstQuantity, [this] { OnQuantityChanged(true); }, plat::kEnKillFocus);
  OnCommand(
      kSecondQuantity, [this] { OnQuantityChanged(false); }, plat::kEnKillFocus);
  OnCommand(
      kRate, [this] { OnRateChanged(); }, plat::kEnKillFocus);
  // Both lists share one handler, which reads the two currencies together through Rows and so need
  // not know which list changed. Leaving a list runs the same steps as picking from it.
  for (const int id : {int(kFirstCurrency), int(kSecondCurrency)}) {
    OnCommand(
        id, [this] { OnCurrencyChanged(); }, plat::kCbnSelChange);
    OnCommand(
        id, [this] { OnCurrencyChanged(); }, plat::kCbnKillFocus);
  }
  OnCommand(kAmerican, [this] { OnTermsChanged(); });
  OnCommand(kEuropean, [this] { OnTermsChanged(); });
  OnCommand(kFlip, [this] { OnFlip(); });
  OnCommand(kBook, [this] { OnBookTrade(); });
  OnCommand(kReset, [this] { OnReset(); });
}

// Fills the lists before OnReset, because OnReset selects entries by index. The order bar goes off
// here and comes back on in OnCancel.
bool CBookFxTrade::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  for (const int id : {int(kFirstCurrency), int(kSecondCurrency)}) {
    // The empty entry sorts ahead of the currency names, so index 0, which OnReset selects, means
    // no currency chosen.
    s.AddString(id, "");
    bool usd = false;
    for (const std::string &currency : m_desk.CurrencyList()) {
      s.AddString(id, currency);
      usd = usd || currency == "USD";
    }
    // USD is added when the desk's list lacks it: EUR, JPY and GBP become five entries, the empty
    // one and USD included. Adding it unasked would show it twice for a desk that does list it.
    if (!usd)
      s.AddString(id, "USD");
  }
  const std::vector<std::string> dealers = m_desk.DealerAccounts();
  for (const std::string &dealer : dealers)
    s.AddString(kAccount, dealer);
  // The first dealer account is the default. OnReset does not touch this list, so a later pick
  // survives a reset.
  if (!dealers.empty())
    s.SelectString(kAccount, dealers.front());
  for (const std::string &contra : m_desk.ContraChoices())
    s.AddString(kContra, contra);
  s.SetLimitText(kContra, 15);
  // The branch row shows under the same condition by which OnBookTrade chooses between the typed
  // branch and the desk's own; the two must stay in step, or a hidden box would decide the branch.
  const bool branchInUse = m_desk.CanTradeEmptyAccount();
  s.Show(kBranchLabel, branchInUse);
  s.Show(kBranch, branchInUse);
  OnReset();
  SetTimer(kTimerId, 3000);
  m_desk.EnableOrderBar(false);
  return true;
}

// Looks the quote up at most once per tick of 3000 ms, and only after something set
// m_refreshPending. A burst of changes between two ticks therefore costs one lookup.
void CBookFxTrade::OnTimer(uintptr_t timerId) {
  if (timerId != kTimerId)
    return;
  if (m_refreshPending)
    RefreshTerms();
  m_refreshPending = false;
}

// Also the way out after a booking without Keep, so the timer and the order bar are put back in
// this one place before the base class closes the window.
void CBookFxTrade::OnCancel() {
  KillTimer(kTimerId);
  m_desk.EnableOrderBar(true);
  CDialogModel::OnCancel();
}

// Takes a snapshot of the boxes. An unreadable quantity becomes 0 here, the same as a blank one,
// so the booking rules see it as no quantity.
FxBookingRows CBookFxTrade::Rows() const {
  const plat::ControlSurface &s = Surface();
  FxBookingRows rows;
  rows.firstCurrency = TrimmedCopy(s.GetText(kFirstCurrency));
  rows.secondCurrency = TrimmedCopy(s.GetText(kSecondCurrency));
  rows.firstQuantity = BookFxValue(s.GetText(kFirstQuantity), "first booking quantity").value_or(0);
  rows.secondQuantity = BookFxValue(s.GetText(kSecondQuantity), "second booking quantity").value_or(0);
  return rows;
}

// Neither button is checked after a reset, which gives kNone; the callers have to cope with that
// third case.
FxBookingTerms CBookFxTrade::Terms() const {
  if (Surface().GetCheck(kAmerican) == plat::kBstChecked)
    return FxBookingTerms::kAmerican;
  if (Surface().GetCheck(kEuropean) == plat::kBstChecked)
    return FxBookingTerms::kEuropean;
  return FxBookingTerms::kNone;
}

// Packs the date as yyyymmdd: 7 January 2026 is 2026 * 10000 + 1 * 100 + 7 = 20260107. Without a
// date in the control, today in New York stands in.
int32_t CBookFxTrade::SettlementDate() const {
  plat::SystemTime date;
  if (!Surface().GetDateTime(kSettlement, date))
    return m_desk.NewYorkToday();
  return date.wYear * 10000 + date.wMonth * 100 + date.wDay;
}

// Takes yyyymmdd apart again: 20260107 / 10000 is 2026, 202601 % 100 is 1 and 20260107 % 100 is 7.
// It leaves m_dateChosen alone, so a date set by the program does not count as the user's choice.
void CBookFxTrade::SetSettlementDate(int32_t date) {
  plat::SystemTime value;
  value.wYear = static_cast<uint16_t>(date / 10000);
  value.wMonth = static_cast<uint16_t>(date / 100 % 100);
  value.wDay = static_cast<uint16_t>(date % 100);
  Surface().SetDateTime(kSettlement, &value);
}

void CBookFxTrade::OnQuantityChanged(bool first) {
  const int id = first ? kFirstQuantity : kSecondQuantity;
  const std::optional<double> value = BookFxValue(Surface().GetText(id), "booking quantity");
  // A blank, zero or unreadable quantity gets no stamp, so it cannot push another value into being
  // worked out.
  if (!value || *value == 0)
    return;
  std::string &previous = first ? m_firstPrevious : m_secondPrevious;
  const std::optional<double> old = BookFxValue(previous, "booking quantity");
  // Compares numbers, not texts, so "1000" and "1000.0" are the same quantity. Without this test,
  // just tabbing through a box would stamp it and change which value Recompute replaces.
  const bool changed = previous.empty() || !old || std::fabs(*old - *value) >= 0.0000001;
  previous = dov::FormatPriceText(*value);
  if (!changed)
    return;
  (first ? m_firstStamp : m_secondStamp) = m_desk.NewYorkStamp();
  // The stamp has to be set before this call, since Recompute chooses its target from the stamps.
  // SubscribeQuote follows because it reads the quantities Recompute may have rewritten.
  Recompute();
  SubscribeQuote();
}

void CBookFxTrade::OnRateChanged() {
  const std::string text = TrimmedCopy(Surface().GetText(kRate));
  const std::optional<double> value = BookFxValue(text, "booking rate");
  if (!value || *value == 0)
    return;
  // The rate is compared as text, unlike the quantities: going from "1.2" to "1.20" counts as a
  // change and gets a new stamp.
  const bool changed = text != m_ratePrevious;
  m_ratePrevious = text;
  if (!changed)
    return;
  m_rateStamp = m_desk.NewYorkStamp();
  Recompute();
  SubscribeQuote();
}

// Rewrites one of the three values from the other two. The rewritten value keeps its old stamp:
// with first at 1, rate at 2 and second at 0, the second quantity is worked out, and it stays the
// target when the rate is typed again.
void CBookFxTrade::Recompute() {
  plat::ControlSurface &s = Surface();
  const FxBookingRows rows = Rows();
  const FxBookingTerms terms = Terms();
  const double rate = BookFxValue(s.GetText(kRate), "booking rate").value_or(0);
  switch (ChooseFxBookingTarget(m_firstStamp, m_secondStamp, m_rateStamp)) {
  case FxBookingTarget::kFirstQuantity:
  case FxBookingTarget::kSecondQuantity: {
    const bool first =
        ChooseFxBookingTarget(m_firstStamp, m_secondStamp, m_rateStamp) == FxBookingTarget::kFirstQuantity;
    // With no result the box keeps its text. A result is also stored as the previous value, so
    // leaving the rewritten box is compared with the computed number and not taken for typing.
    if (const std::optional<double> quantity = RecomputeFxBookingQuantity(rows, rate, terms, first)) {
      const std::string text = BookFxNumberText(9, *quantity);
      s.SetText(first ? kFirstQuantity : kSecondQuantity, text);
      (first ? m_firstPrevious : m_secondPrevious) = dov::FormatPriceText(*quantity);
    }
    break;
  }
  case FxBookingTarget::kRate:
    if (const std::optional<double> recomputed = RecomputeFxBookingRate(rows, terms)) {
      // Stores exactly the text put in the box, because OnRateChanged compares texts; a
      // differently formatted copy would look like a new rate as soon as the box lost the focus.
      m_ratePrevious = BookFxNumberText(10, *recomputed);
      s.SetText(kRate, m_ratePrevious);
    }
    break;
  }
}

// Clears the chosen date before SubscribeQuote, which would otherwise put the old pair's date in
// the new symbol, and sets the terms before Recompute, which calculates with them. No stamp is
// set, since no number was typed.
void CBookFxTrade::OnCurrencyChanged() {
  m_refreshPending = true;
  m_dateChosen = false;
  ApplyDefaultTerms();
  SubscribeQuote();
  Recompute();
}

void CBookFxTrade::ApplyDefaultTerms() {
  const FxBookingRows rows = Rows();
  const FxBookingTerms terms = FxBookingDefaultTerms(rows.firstCurrency, rows.secondCurrency);
  // For a pair without default terms the buttons stay as they are.
  if (terms == FxBookingTerms::kNone)
    return;
  Surface().SetCheck(kAmerican, terms == FxBookingTerms::kAmerican ? plat::kBstChecked : plat::kBstUnchecked);
  Surface().SetCheck(kEuropean, terms == FxBookingTerms::kEuropean ? plat::kBstChecked : plat::kBstUnchecked);
}

// Works the rate out from the quantities whatever the stamps say, because the same trade has
// another rate in other terms: 1000000 USD against 110500000 JPY is 110.5 in European terms and
// about 0.00905 in American. RefreshTerms runs at once, as the terms decide which quote text is
// shown.
void CBookFxTrade::OnTermsChanged() {
  SubscribeQuote();
  if (const std::optional<double> rate = RecomputeFxBookingRate(Rows(), Terms())) {
    m_ratePrevious = BookFxNumberText(10, *rate);
    Surface().SetText(kRate, m_ratePrevious);
  }
  RefreshTerms();
}

// Changes the labels only. The direction itself is read from the check box each time a side is
// computed.
void CBookFxTrade::OnFlip() {
  const bool flipped = Surface().GetCheck(kFlip) == plat::kBstChecked;
  Surface().SetText(kFirstLabel, flipped ? "SELL" : "BUY");
  Surface().SetText(kSecondLabel, flipped ? "BUY" : "SELL");
}

void CBookFxTrade::OnSettlementDateChanged() {
  // From here on the symbol carries the date, and RefreshTerms stops moving the date control to
  // the quote's value date.
  m_dateChosen = true;
  SubscribeQuote();
}

void CBookFxTrade::SubscribeQuote() {
  // Symbol and shown quote are dropped first, so each early return below leaves the window without
  // a quote instead of with the previous pair's.
  m_quoteSymbol.clear();
  Surface().SetText(kTerms, "");
  const FxBookingRows rows = Rows();
  if (rows.firstCurrency.empty() || rows.secondCurrency.empty() || rows.firstCurrency == rows.secondCurrency)
    return;
  const std::optional<FxBookingSide> side = ComputeFxBookingSide(rows, Surface().GetCheck(kFlip) == plat::kBstChecked);
  if (!side)
    return;
  // Date 0 asks for the undated quote, as for "EUR/USD_Q5". The desk is not asked here; that waits
  // for RefreshTerms.
  m_quoteSymbol =
      FxBookingQuoteSymbol(side->currency, m_desk.IsUsdQuoted(side->currency), m_dateChosen ? SettlementDate() : 0);
  m_refreshPending = true;
}

void CBookFxTrade::RefreshTerms() {
  plat::ControlSurface &s = Surface();
  const FxBookingRows rows = Rows();
  const std::optional<FxBookingSide> side = ComputeFxBookingSide(rows, s.GetCheck(kFlip) == plat::kBstChecked);
  std::string text;
  // A quote is looked up only when there is a side, so the code below may use side once quote is
  // set.
  const std::optional<FxBookingQuote> quote =
      side && !m_quoteSymbol.empty() ? m_desk.FindQuote(m_quoteSymbol) : std::nullopt;
  // A quote for another day than the one the user chose is not shown; the text then ends up empty.
  if (quote && !(m_dateChosen && quote->valueDate != SettlementDate())) {
    const bool usdQuoted = m_desk.IsUsdQuoted(side->currency);
    const FxBookingTerms terms = Terms();
    // The plain text is in American terms for a currency quoted in dollars and in European terms
    // for the others. EUR with European terms or JPY with American terms therefore takes the
    // inverted text; with no terms chosen the plain one is used.
    const bool inverted =
        (terms == FxBookingTerms::kAmerican && !usdQuoted) || (terms == FxBookingTerms::kEuropean && usdQuoted);
    text = inverted ? quote->invertedText : quote->plainText;
    // Until the user chooses a date, the control follows the quote: with today 20260105 and a
    // value date of 20260107 it moves to the 7th, and a booking then carries that date.
    if (!m_dateChosen && quote->valueDate > 0 && quote->valueDate != SettlementDate())
      SetSettlementDate(quote->valueDate);
  }
  if (s.GetText(kTerms) != text)
    s.SetText(kTerms, text);
}

// Returns to an empty ticket but keeps the account and the Keep box. Clearing the previous texts
// makes the next typed value count as a change, even when it equals the one before the reset.
void CBookFxTrade::OnReset() {
  plat::ControlSurface &s = Surface();
  s.SetCurSel(kFirstCurrency, 0);
  s.SetCurSel(kSecondCurrency, 0);
  s.SetText(kRate, "0");
  s.SetCheck(kAmerican, plat::kBstUnchecked);
  s.SetCheck(kEuropean, plat::kBstUnchecked);
  m_firstPrevious.clear();
  m_secondPrevious.clear();
  m_ratePrevious.clear();
  m_firstStamp = m_secondStamp = m_rateStamp = 0;
  s.SetCheck(kFlip, plat::kBstUnchecked);
  // Setting the check box does not run its handler, so the labels are put right by hand.
  OnFlip();
  s.SetText(kFirstQuantity, "0");
  s.SetText(kSecondQuantity, "0");
  // Both currencies are empty by now, so this call only drops the old symbol and its text.
  SubscribeQuote();
  s.SetText(kContra, "");
  s.SetText(kBranch, m_desk.GetBranch());
  SetSettlementDate(m_desk.NewYorkToday());
  m_dateChosen = false;
  m_refreshPending = true;
}

// Shows the refusal in the box its kind asks for, or in none, and then moves the focus. A focus
// value missing from the table leaves the focus where it is.
void CBookFxTrade::Refuse(const FxBookingRefusal &refusal) {
  static constexpr std::pair<FxBookingField, int> kFocus[] = {
      {FxBookingField::kFirstCurrency, kFirstCurrency},
      {FxBookingField::kSecondCurrency, kSecondCurrency},
      {FxBookingField::kFirstQuantity, kFirstQuantity},
      {FxBookingField::kSecondQuantity, kSecondQuantity},
      {FxBookingField::kAccount, kAccount},
      {FxBookingField::kContra, kContra},
      {FxBookingField::kRate, kRate},
      {FxBookingField::kBranch, kBranch},
  };
  if (refusal.box == FxBookingBox::kWindow)
    MessageBox(refusal.text, kBookFxCaption, plat::kMbOk);
  else if (refusal.box == FxBookingBox::kError)
    MessageBox(refusal.text, kBookFxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  for (const auto &[field, id] : kFocus) {
    if (field == refusal.focus)
      Surface().SetFocus(id);
  }
}

// Books what the boxes hold at the click, without recomputing anything. Each early return leaves
// the window open with its entries, so the user can correct them and try again.
void CBookFxTrade::OnBookTrade() {
  plat::ControlSurface &s = Surface();
  FxBookingEntry entry;
  entry.rows = Rows();
  // A quantity that is no number is refused as none.
  if (!BookFxValue(s.GetText(kFirstQuantity), "first booking quantity"))
    entry.rows.firstQuantity = 0;
  entry.flipped = s.GetCheck(kFlip) == plat::kBstChecked;
  entry.account = TrimmedCopy(s.GetText(kAccount));
  entry.contra = UpperCopy(TrimmedCopy(s.GetText(kContra)));
  // The rate goes to the check as text, so that an entry such as "1,2" or "1.2.3" can be refused
  // with its own message.
  entry.rateText = TrimmedCopy(s.GetText(kRate));
  entry.branchInUse = m_desk.CanTradeEmptyAccount();
  entry.branch = entry.branchInUse ? s.GetText(kBranch) : m_desk.GetBranch();
  FxBookingChecked checked;
  if (const std::optional<FxBookingRefusal> refusal = CheckFxBooking(entry, m_outlet, checked)) {
    Refuse(*refusal);
    return;
  }
  if (entry.branchInUse)
    s.SetText(kBranch, entry.branch);
  const bool usdQuoted = m_desk.IsUsdQuoted(checked.side.currency);
  NewOrderRequest request;
  request.Clear();
  // The extra text carries the settlement date, the full quantity and the dealer account, for
  // example "SD-20260105" and "FQ-110500000.000000000".
  const std::string extra = FxBookingExtra(SettlementDate(), checked.side.quantity, entry.account);
  request.SetOtherItems(TrimmedCopy(ApplyCustomerExtraText(request, extra, "")));
  request.SetBranch(entry.branch);
  request.SetSideText(checked.side.side);
  request.SetSymbol(FxBookingSymbol(checked.side.currency, usdQuoted));
  // The order quantity is a whole 32-bit number: 1000000.75 goes out as 1000000, and the fraction
  // survives only in the extra text. The cast relies on CheckFxBooking having refused larger
  // amounts such as 3000000000.
  request.SetQuantity(static_cast<int32_t>(std::trunc(checked.side.quantity)));
  request.SetCustomer(entry.contra);
  request.SetTrader(m_outlet.TraderId());
  request.SetTimeInForce("DAY");
  // Brings the rate to the direction of the order's symbol: 0.00905 in American terms for JPY
  // becomes 1 / 0.00905, about 110.497, for USD/JPY.
  const double price = FxBookingPrice(checked.rate, usdQuoted, Terms());
  request.SetPriceText(dov::FormatPriceText(price).c_str());
  const std::optional<KtwCustomer> record = m_outlet.FindOrAddCustomer(entry.contra);
  // Without a customer record, or with one that names no clearing firm, the order is delivered to
  // the own firm with capacity 'A'. The same letter fills in when a record yields no capacity
  // code.
  if (record && !record->clearingFirm.empty()) {
    request.SetDeliverTo(record->clearingFirm);
    const std::string capacity = GetOrderCapacityCode(&*record, checked.side.side, 0, "");
    request.SetCapacity(capacity.empty() ? 'A' : capacity[0]);
  } else {
    request.SetDeliverTo(m_outlet.FirmCode());
    request.SetCapacity('A');
  }
  request.SetRoute("FXECHO");
  // Asked before the confirmation, so the user is not made to confirm an order that cannot leave.
  if (!m_outlet.MayBook()) {
    m_outlet.ReportTarv6Down("");
    return;
  }
  if (m_outlet.ConfirmOrderTransmit() && !m_outlet.ConfirmTransmit(request))
    return;
  m_outlet.SendNewOrder(request, {.route = "FXECHO", .rateLimitFlag = 1, .creditCheck = false, .limitCheck = false});
  // Keep leaves the ticket and its values in place for another booking; otherwise closing through
  // OnCancel also turns the order bar back on.
  if (s.GetCheck(kKeep) != plat::kBstChecked)
    OnCancel();
}

namespace {

// One view fills both constructor roles. Both lookups are dereferenced directly, so FxBookingView
// has to be in the context; the registration below names it under needs.
WindowAnswer<> OpenBookFxTrade(WindowContext &context, const NoWindowRecord &) {
  return {.opened = CreateModelessWindow(
              new CBookFxTrade(context.services, *context.Find<FxBookingView>(), *context.Find<FxBookingView>()))};
}

} // namespace

void RegisterBookFxTradeWindow(WindowKinds &kinds) {
  kinds.Add(kBookFxTradeKind, {.open = &OpenBookFxTrade, .needs = NeedsViews<FxBookingView>()});
}

} // namespace qel
