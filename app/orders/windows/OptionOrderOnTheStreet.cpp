/*
 * Builds and runs the ticket that books an option order, on top of the shared behaviour of
 * CStreetBookingTicket. The series comes from the user's choices in the boxes or, through
 * LoadSeries, from one line of text. ValidateOrder reads the boxes into members such as
 * m_strikeValue, m_strPrice and m_cRule80A, and SendOrder fills the order record from those
 * members, so validation has to pass before sending. The live price lookup, the security lookup
 * and the open-or-close question all use the one key that SeriesKey builds.
 */
#include "app/orders/windows/OptionOrderOnTheStreet.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/Validators.h"
#include "app/foundation/windows/OptionExpiryDates.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "app/orders/windows/TypedRouterText.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kOptionStreetSource = "OptionOrderOnTheStreet.cpp";

} // namespace

// The template is built on the first call and kept in a function static, so the reference returned
// stays valid for the constructor and any later ticket.
const plat::DialogTemplate &COptionOrderOnTheStreet::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 372;
    t.cy = 236;
    // kCsGroup marks where a group begins, and the group runs on to the next control that has it.
    // That makes Buy/Sell, Call/Put and Open/Close separate exclusive pairs; the mark on Covered
    // ends the Open/Close group.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Instruction", 6, 4, 60, 40),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 12, 16, 40, 10, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Sell", 12, 28, 40, 10),
        Ctl(kCall, ControlKind::kRadio, "Call", 72, 8, 40, 10, plat::kCsGroup),
        Ctl(kPut, ControlKind::kRadio, "Put", 72, 20, 40, 10),
        Ctl(kOpen, ControlKind::kRadio, "Open", 72, 36, 40, 10, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 72, 48, 40, 10),
        Ctl(kCovered, ControlKind::kCheck, "Covered", 116, 8, 50, 10, plat::kCsGroup),
        Ctl(kUncovered, ControlKind::kCheck, "Uncovered", 116, 20, 50, 10),
        Ctl(-1, ControlKind::kGroup, "Quantity", 6, 60, 80, 30),
        Ctl(kQuantity, ControlKind::kEdit, "", 12, 72, 58, 12, kEditStyle | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 70, 72, 10, 12),
        Ctl(-1, ControlKind::kGroup, "Option Symbol", 92, 36, 80, 72),
        Ctl(kUnderlying, ControlKind::kEdit, "", 98, 48, 68, 12, kEditStyle | plat::kCsUpper),
        Ctl(kRecentSymbols, ControlKind::kListBox, "", 98, 62, 68, 42, plat::kCsBorder | plat::kCsVScroll),
        Ctl(-1, ControlKind::kGroup, "Expiration", 6, 94, 80, 30),
        Ctl(kExpiration, ControlKind::kDateTime, "", 12, 106, 68, 13),
        Ctl(-1, ControlKind::kGroup, "Strike", 6, 128, 80, 30),
        Ctl(kStrike, ControlKind::kEdit, "", 12, 140, 58, 12, kEditStyle | plat::kCsRight),
        plat::UpDownCtl(kStrikeSpin, kStrike, 70, 140, 10, 12),
        Ctl(-1, ControlKind::kGroup, "Price", 178, 4, 188, 104),
        Ctl(kPrice, ControlKind::kEdit, "", 184, 16, 70, 12, kEditStyle | plat::kCsRight, 15),
        plat::UpDownCtl(kPriceSpin, kPrice, 254, 16, 10, 12),
        Ctl(kMarket, ControlKind::kButton, "Market", 300, 16, 50, 12),
        Ctl(kCab, ControlKind::kButton, "CAB", 300, 30, 50, 12),
        Ctl(kOb, ControlKind::kCheck, "OB", 300, 46, 50, 10),
    };
    AddPriceKeys(t.controls, 184, 32,
                 {{kStep005, "0.05"},
                  {kStep010, "0.10"},
                  {kStep015, "0.15"},
                  {kStep020, "0.20"},
                  {kStep025, "0.25"},
                  {kStep050, "0.50"},
                  {kStep075, "0.75"}});
    AddRouting(t.controls, 92, 112, 58, 122, kBranchLabel);
    t.controls.insert(t.controls.end(),
                      {
                          Ctl(-1, ControlKind::kStatic, "Account", 280, 112, 40, 8),
                          Ctl(kAccount, ControlKind::kCombo, "", 280, 122, 80, 80,
                              kEditStyle | plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll),
                          Ctl(kExtraLabel, ControlKind::kStatic, "Descr", 280, 138, 40, 8),
                          Ctl(kExtra, ControlKind::kEdit, "", 280, 148, 80, 12, kEditStyle | plat::kCsUpper, 32),
                          Ctl(-1, ControlKind::kGroup, " TIF ", 6, 162, 80, 40),
                          Ctl(kTif, ControlKind::kDropList, "", 12, 174, 40, 80, plat::kCsVScroll),
                          Ctl(kTifDescription, ControlKind::kStatic, "", 12, 190, 70, 8),
                      });
    AddSendButtons(t.controls, 92, 176, 214);
    return t;
  }();
  return tmpl;
}

COptionOrderOnTheStreet::COptionOrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view)
    : CStreetBookingTicket(services, Template(), view, kTifList, "COptionOrderOnTheStreet"), m_strike(services),
      m_priceSpin(services) {
  OnCommand(kBuy, [this] { TakeSide(kBuy, "BUY"); });
  OnCommand(kSell, [this] { TakeSide(kSell, "SL"); });
  OnCommand(kCovered, [this] { OnCoverage(kCovered, kUncovered); });
  OnCommand(kUncovered, [this] { OnCoverage(kUncovered, kCovered); });
  // The Market and CAB buttons write to the box alone. ValidateOrder reads the box afresh, so
  // m_strPrice need not be set here.
  OnCommand(kMarket, [this] { Surface().SetText(kPrice, "MKT"); });
  OnCommand(kCab, [this] { Surface().SetText(kPrice, "CAB"); });
  OnCommand(kClear, [this] {
    m_strPrice.clear();
    Surface().SetText(kPrice, "");
  });
  // In Win32 a list box and a combo box report a selection change with the same code, 1, so the
  // combo box constant also serves this list box.
  OnCommand(
      kRecentSymbols, [this] { OnRecentSymbol(); }, plat::kCbnSelChange);
  OnCommand(
      kUnderlying, [this] { OnUnderlyingLeft(); }, plat::kEnKillFocus);
  // Picking from the list counts as the user's own choice whatever was picked, while typing goes
  // through OnAccountEdited, which first compares the text with the default. No handler in this
  // class sets the flag back to false.
  OnCommand(
      kAccount, [this] { m_bAccountSetByUser = true; }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountEdited(); }, plat::kCbnEditChange);
  OnCommand(
      kTif, [this] { OnTifChanged(); }, plat::kCbnSelChange);
  OnCommand(kSend, [this] { OnButtonSend(); });
  OnNotify(kExpiration, plat::kDtnDateTimeChange,
           [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
             // The picker passes its data through lparam. A change that is not flagged kGdtValid
             // carries no usable date and is ignored, so the remembered month and year stay as
             // they were.
             const auto *change = reinterpret_cast<const plat::NmDateTimeChange *>(lparam);
             if (change && change->flags == plat::kGdtValid)
               OnExpirationChanged(change->value);
             return 0;
           });
  OnNotify(kStrikeSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnStrikeSpin(updown->delta);
    return 1; // the spin's own position stays: the strike box is the value
  });
}

COptionOrderOnTheStreet::~COptionOrderOnTheStreet() = default;

bool COptionOrderOnTheStreet::OnInitDialog() {
  m_strike.Attach(*this, kStrike);
  m_priceSpin.Attach(*this, kPriceSpin);
  AttachSharedControls({kStep005, kStep010, kStep015, kStep020, kStep025, kStep050, kStep075});
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_strTitle = s.GetTitle();
  // The ticket opens with no side. ValidateOrder refuses an empty side, so the user has to press
  // Buy or Sell and cannot send on a preset one.
  m_strSide.clear();

  // Contracts step by ten.
  m_quantity.SetMode(2);
  m_quantity.m_dStep = 10;
  // Close is the preset, but it is a fallback: SendOrder takes the radio's answer when the
  // account's position does not decide. Call and Put get no preset here, and validation insists on
  // one of them.
  s.SetCheck(kOpen, plat::kBstUnchecked);
  s.SetCheck(kClose, plat::kBstChecked);

  ShowExtraAndBranch(kBranchLabel);

  // The time in force of the setting, when the list has it.
  const std::string tif = m_view.settings.OptionTif();
  if (s.SelectString(kTif, tif) < 0)
    s.SelectString(kTif, "DAY");
  // Read back from the box rather than copied from the setting, because the fallback above may
  // have selected DAY instead.
  m_strTif = s.GetText(kTif);
  s.SetText(kTifDescription, GetTifEntryDescription(m_strTif.c_str()));

  FillRecentSymbolsAndAccounts();
  m_strUnderlying = m_view.settings.DefaultOptionSymbol();
  s.SetText(kUnderlying, m_strUnderlying);
  m_strAccount = m_view.trader.DefaultOptionCustomer();
  s.SetText(kAccount, m_strAccount);

  s.Enable(kSend, m_view.trader.MayTradeOptions());

  // The trading day is New York's whatever the computer's zone.
  plat::SystemTime today{};
  if (dov::GetNewYorkSystemTime(today)) {
    const plat::SystemTime start = DefaultOptionExpiration(today);
    s.SetDateTime(kExpiration, &start);
    // The month and year on show are remembered so that OnExpirationChanged can tell a new month
    // from a new day within the same month.
    m_nExpirationMonth = start.wMonth;
    m_nExpirationYear = start.wYear;
  }

  m_strike.m_nDecimals = 3;
  m_strike.m_bAllowNegative = 0;
  m_strike.SetValue(m_strike.GetValue());

  FillCaptionAndBrokers(kCaption);
  return true;
}

// Either box may be off; checking one clears the other.
void COptionOrderOnTheStreet::OnCoverage(int id, int other) {
  if (Checked(id))
    Surface().SetCheck(other, plat::kBstUnchecked);
}

// A pick from the list does the same as typing a symbol and leaving the box: the member is updated
// and the default account for that symbol is applied.
void COptionOrderOnTheStreet::OnRecentSymbol() {
  const std::optional<std::string> symbol = ChosenRecentSymbol();
  if (!symbol)
    return;
  m_strUnderlying = *symbol;
  Surface().SetText(kUnderlying, *symbol);
  ApplyDefaultAccount(m_strUnderlying, true);
}

void COptionOrderOnTheStreet::OnUnderlyingLeft() {
  m_strUnderlying = TrimStreetText(Surface().GetText(kUnderlying));
  ApplyDefaultAccount(m_strUnderlying, true);
}

void COptionOrderOnTheStreet::OnAccountEdited() {
  if (Surface().GetText(kAccount) != m_view.trader.DefaultOptionCustomer())
    m_bAccountSetByUser = true;
}

// A new month or year moves the day onto that month's expiration; a new
// day alone stays as chosen.
void COptionOrderOnTheStreet::OnExpirationChanged(const plat::SystemTime &chosen) {
  // With January remembered, going from the 19th to the 26th returns here and the 26th stands.
  // Choosing 26 February goes on and is moved to that month's expiration.
  if (chosen.wMonth == m_nExpirationMonth && chosen.wYear == m_nExpirationYear)
    return;
  const std::optional<plat::SystemTime> moved = MoveToMonthlyExpiration(chosen);
  // When no moved date is found, the remembered month and year stay old, so the next change inside
  // the newly shown month is tried again.
  if (!moved)
    return;
  Surface().SetDateTime(kExpiration, &*moved);
  m_nExpirationMonth = moved->wMonth;
  m_nExpirationYear = moved->wYear;
}

// An up-down control reports its up arrow as a negative delta, hence the reversed sign. The strike
// moves by one whole unit and stops at zero: from 0.5, a step down gives -0.5, which becomes 0.
void COptionOrderOnTheStreet::OnStrikeSpin(int delta) {
  double value = m_strike.GetValue() + (delta < 0 ? 1 : -1);
  if (value < 0)
    value = 0;
  m_strike.SetValueChecked(value);
}

// Read from the picker each time, since the members remember the month and year but not the day.
plat::SystemTime COptionOrderOnTheStreet::Expiration() const {
  plat::SystemTime date{};
  Surface().GetDateTime(kExpiration, date);
  return date;
}

// Expects a two-digit day, a three-letter month, a two-digit year, a blank and the strike.
// "19JAN24 150" has its blank at index 7 and gives strike 150 and 19 January 2024. Text of another
// shape changes nothing. Strike and date are taken separately: a bad strike is logged and the date
// still set, and a bad date leaves the new strike in place.
void COptionOrderOnTheStreet::SetSeriesFromText(const std::string &text) {
  if (text.size() < 8 || text[7] != ' ')
    return;
  const dov::NumberOr<double> strike = dov::ReadPrice(text.substr(8), "series strike", dov::ReadMode::kPrefix);
  if (strike)
    m_strike.SetValue(*strike);
  else
    BugOutLog(2, kOptionStreetSource, __LINE__, "COptionOrderOnTheStreet::SetSeriesFromText %s",
              strike.error().Describe().c_str());
  const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(text.substr(0, 2), "series day", 1, 31);
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(text.substr(5, 2), "series year", 0, 99);
  static constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  int month = 0;
  // The comparison is case-sensitive, so "JAN" gives 1, while "Jan" or an unknown name leaves
  // month at 0.
  for (int i = 0; i < 12; ++i)
    if (text.compare(2, 3, kMonths[i]) == 0)
      month = i + 1;
  if (!day || !year)
    return;
  const std::optional<plat::SystemTime> date = OptionCalendarDate(*year + 2000, month, *day);
  if (!date)
    return;
  Surface().SetDateTime(kExpiration, &*date);
  // The day from the text is kept as given, not moved to the monthly expiration. Remembering its
  // month here lets the user later pick another day of that month without it being moved either.
  m_nExpirationMonth = month;
  m_nExpirationYear = *year + 2000;
}

// Splits at the first blank: "XYZ 19JAN24 150" gives the underlying "XYZ" and passes "19JAN24 150"
// to SetSeriesFromText. False means there was no blank and nothing was changed; true says no more
// than that the split was made. A putCall other than "PUT" or "CALL" leaves both radios as they
// are.
bool COptionOrderOnTheStreet::LoadSeries(const std::string &series, const std::string &putCall) {
  const size_t blank = series.find(' ');
  if (blank == std::string::npos)
    return false;
  plat::ControlSurface &s = Surface();
  m_strUnderlying = series.substr(0, blank);
  s.SetText(kUnderlying, m_strUnderlying);
  SetSeriesFromText(series.substr(blank + 1));
  if (putCall == "PUT" || putCall == "CALL") {
    s.SetCheck(kPut, putCall == "PUT" ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kCall, putCall == "CALL" ? plat::kBstChecked : plat::kBstUnchecked);
  }
  return true;
}

// Uses m_strikeValue, not the strike box, so it is right only after ValidateOrder has read the
// strike. Whatever is not Call counts as a put, which relies on the check that exactly one of the
// two is set.
std::string COptionOrderOnTheStreet::SeriesKey() const {
  const plat::SystemTime date = Expiration();
  const char kind = Checked(kCall) ? 'C' : 'P';
  std::string key =
      m_strUnderlying + " " + FormatOptionDescription(kind, date.wMonth, m_strikeValue, date.wYear, date.wDay);
  std::replace(key.begin(), key.end(), ' ', '_');
  return key;
}

// The series is put to the securities collection before the price is asked for under the same key.
// The answer replaces m_strPrice, which on entry holds the trimmed text of the price box.
void COptionOrderOnTheStreet::ResolveRealtimePrice() {
  const std::string key = SeriesKey();
  m_view.securities.FindOrAddSecurity(key, m_strTitle, true);
  m_strPrice = m_view.sends.CheckRealtimePrice(m_strPrice, m_strSide, key);
}

// Checks run in a fixed order and the first refusal ends them. The second argument of Refuse is
// the box at fault, or 0 when no single box is. Later steps need earlier ones: the live price
// needs the side, underlying, strike and put or call.
bool COptionOrderOnTheStreet::ValidateOrder() {
  plat::ControlSurface &s = Surface();
  // 1: the trader's option permission may have gone since the ticket opened.
  if (!m_view.trader.MayTradeOptions())
    return Refuse("You are not permissioned to trade options.", 0);
  if (m_strSide.empty())
    return Refuse(street_text::kMissingInstruction, 0);

  // 3: the branch.
  if (!ValidateBranch())
    return false;

  // 4: contracts.
  if (!ValidateQuantity())
    return false;

  // 5: the underlying.
  m_strUnderlying = TrimStreetText(s.GetText(kUnderlying));
  if (const auto refusal = CheckStreetSymbol(m_strUnderlying))
    return Refuse(*refusal, kUnderlying);
  // SeriesKey joins the symbol to the description with a blank and then turns every blank into an
  // underscore, so a blank inside the symbol would blur where it ends.
  if (m_strUnderlying.find(' ') != std::string::npos)
    return Refuse("Symbol may not contain spaces", kUnderlying);

  // 6-8: the series.
  m_strikeValue = m_strike.GetValue();
  // Written as a negated comparison so that a value that is not a number is refused along with
  // zero and negatives.
  if (!(m_strikeValue > 0))
    return Refuse("You MUST specify a strike", kStrike);
  // Equal states mean neither or both are checked, so one comparison catches both cases. The open
  // and close test below works the same way.
  if (Checked(kCall) == Checked(kPut))
    return Refuse("You MUST specify either a Put or a Call", 0);
  if (Checked(kOpen) == Checked(kClose))
    return Refuse("You MUST specify either OPEN or CLOSE", 0);

  // 9: the price words and "OB".
  m_strPrice = TrimStreetText(s.GetText(kPrice));
  if (m_strPrice.empty())
    return Refuse(street_text::kMissingPrice, kPrice);
  if (m_strPrice.find("CAB") != std::string::npos) {
    if (m_strPrice != "CAB")
      return Refuse("Nothing else is allowed with CAB", kPrice);
    if (Checked(kOb))
      return Refuse("Not allowed to have OB checked with CAB", kPrice);
  }
  if (m_strPrice.find("MKT") != std::string::npos && Checked(kOb))
    return Refuse("Not allowed to have OB checked with MKT", kPrice);

  // 10-11: the live price, then the option form of the price.
  ResolveRealtimePrice();
  m_strPrice = COrderOnTheStreet::NormalizePriceText(m_strPrice, true);
  if (m_strPrice.empty())
    return Refuse(street_text::kPriceError, kPrice);
  // The normalized price goes back into the box, so the user sees the text that the next check
  // judges and that is kept for the order.
  s.SetText(kPrice, m_strPrice);
  if (!HasAtMostTwoDecimals(m_strPrice))
    return Refuse("Please limit price to 2 decimal places.", kPrice);

  // 12-13: the account and its customer-or-firm letter.
  ApplyDefaultAccount(m_strUnderlying, true);
  if (!ReadAccount())
    return false;
  // Looked up after ReadAccount because it depends on the final account. SendOrder turns the
  // letter into the firm or customer flags.
  m_cRule80A = m_view.customers.Rule80ALetter(m_strAccount);

  // 14: the customer extra as typed.
  const std::optional<std::string> extra = ReadCustomerExtra();
  if (!extra)
    return false;
  m_strCustomerExtra = *extra;

  // 15: the brokers.
  if (!ValidateBrokers())
    return false;
  const std::string typed =
      FirstTypedRouterTextRefusal({{"Contra Broker", m_strContraBroker}, {"Prime Broker", m_strClearingBroker}});
  if (!typed.empty())
    return Refuse(typed, 0);
  return true;
}

// Runs on what ValidateOrder stored. The shared fields are filled first and the option flags are
// then added with |=, so filling the record later could lose them.
int COptionOrderOnTheStreet::SendOrder() {
  dov::ZovevOrder &record = *m_record;
  FillStreetBookingRecord(record, BookingFields(m_strUnderlying, m_strCustomerExtra));
  const bool call = Checked(kCall);
  record.flags |= call ? dov::kOrdCall : dov::kOrdPut;
  if (Checked(kCovered))
    record.flags |= dov::kOrdCvrd;
  else if (Checked(kUncovered))
    record.flags |= dov::kOrdUncvrd;
  // 'P' marks the order as firm. Any other letter marks it as customer, and 'W' or '*' adds kOrdBd
  // to that: '*' ends with kOrdCust and kOrdBd both set.
  if (m_cRule80A == 'P') {
    record.flags |= dov::kOrdFirm;
  } else {
    record.flags |= dov::kOrdCust;
    if (m_cRule80A == 'W' || m_cRule80A == '*')
      record.flags |= dov::kOrdBd;
  }
  const plat::SystemTime expiration = Expiration();
  record.maturityDay = static_cast<int8_t>(expiration.wDay);
  record.maturityMonth = expiration.wMonth;
  record.maturityYear = expiration.wYear;
  record.strike = m_strikeValue;

  // The quote record's day of the series, when the collection knows it as
  // an option.
  const std::string key = SeriesKey();
  const std::optional<StreetSecurity> security = m_view.securities.FindOrAddSecurity(key, m_strTitle, false);
  if (security && security->isOption)
    dov::SetCustomerExtraValue("OD", std::to_string(security->expirationDay).c_str(), record);

  // The account's position decides open or close when it can tell.
  char openClose = m_view.securities.OpenCloseFor(m_strAccount, m_strSide, m_quantityValue, key);
  // Any answer but 'O' or 'C' means the position could not tell, and the radios decide. Validation
  // made sure exactly one is checked, so not Open means Close.
  if (openClose != 'O' && openClose != 'C')
    openClose = Checked(kOpen) ? 'O' : 'C';
  record.flags |= openClose == 'O' ? dov::kOrdOpen : dov::kOrdClose;

  std::optional<NewOrderRequest> request = ConfirmedRequest();
  // No request means the order was not confirmed. It is reported as a cancel, and the symbol is
  // not added to the history.
  if (!request)
    return plat::kIdCancel;
  m_view.securities.AddToSymbolHistory(m_strUnderlying);
  return SendConfirmed(*request);
}

} // namespace qel
