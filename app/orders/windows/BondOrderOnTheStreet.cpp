/*
 * Turns the boxes of a bond ticket into a booking message for the router. Leaving the CUSIP box
 * sends a security info request. Send runs UpdateData, then ValidateOrder, which puts cleaned-up
 * values into members and builds the booking items, then SendOrder, which carries those members
 * through a record, a request, a confirmation and a message text to the router. SendOrder reads
 * the members and not the boxes, so it needs a ValidateOrder that has just succeeded. The free
 * functions hold the rules for numbers, dates and text and touch no window. Settlement place and
 * contra broker are two ways to fill one contra code, and picking either clears the other.
 */
#include "app/orders/windows/BondOrderOnTheStreet.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/orders/windows/StreetBookingWindows.h"
#include "app/orders/windows/TypedRouterText.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The log calls pass this name, which differs from the path of the source itself.
constexpr const char *kBondSource = "OrderOnTheStreet.cpp";
constexpr plat::FileTime kFileTimePerDay = 24 * plat::kFileTimePerHour;

std::string WithoutCommas(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

// A value above 0 read from a box (separators allowed, as the boxes show
// them); none for anything else, which the caller then writes as typed.
std::optional<double> PositiveBoxValue(std::string_view boxText, const char *field) {
  // Commas go before the blanks at the ends, so "1,234.5 " is read as "1234.5". Empty text returns
  // early and is not handed to the number reader.
  const std::string text = TrimmedCopy(WithoutCommas(std::string(boxText)));
  if (text.empty())
    return std::nullopt;
  const dov::NumberOr<double> value = dov::ReadPrice(text, field);
  if (!value || *value <= 0)
    return std::nullopt;
  return *value;
}

// Keeps the date alone, so that two moments of one day give the same value. The weekday is worked
// out again from the date, because AddCalendarDays and its callers may pass one that no longer
// fits.
plat::SystemTime Midnight(const plat::SystemTime &date) {
  plat::SystemTime day;
  day.wYear = date.wYear;
  day.wMonth = date.wMonth;
  day.wDay = date.wDay;
  day.wDayOfWeek = static_cast<uint16_t>(plat::DayOfWeek(date.wYear, date.wMonth, date.wDay));
  return day;
}

} // namespace

// ---- Places of settlement

const std::vector<BondSettlementPlace> &BondSettlementPlaces() {
  // Each row holds the name, the exact digit count, the prefix and the refusal text. The name is
  // also the drop list's entry and the key for lookups, so a changed name or digit count must be
  // matched in BondSettlementNumberLimit.
  static const std::vector<BondSettlementPlace> places = {
      {"DTC", 4, "", "Please enter a valid DTC number."},
      {"Euroclear", 5, "ECLR", "Please enter a valid Euroclear number."},
      {"Clearstream", 5, "CEDE", "Please enter a valid Clearstream number."},
      {"FRB", 9, "USFW", "Please enter a valid FRB number."},
      {"Mexico", 9, "INDV", "Please enter a valid Mexico number."},
  };
  return places;
}

// The match is exact, so the list's blank " " entry gives null, which ValidateOrder takes as "no
// place chosen, use the contra list". The table is static, so the pointer stays good after the
// call.
const BondSettlementPlace *FindBondSettlementPlace(std::string_view name) {
  for (const BondSettlementPlace &place : BondSettlementPlaces())
    if (name == place.name)
      return &place;
  return nullptr;
}

// Limits typing only; BondSettlementCode checks the exact length. A limit below a place's
// numberLength would make its number impossible to type in full.
int BondSettlementNumberLimit(std::string_view place) {
  // Only the depositories' numbers are shorter; the rest (and the blank
  // entry) take nine.
  if (place == "DTC")
    return 4;
  if (place == "Euroclear" || place == "Clearstream")
    return 5;
  return 9;
}

// "12345" for Euroclear gives "ECLR12345", while DTC has no prefix and "1234" stays "1234". A
// number that is too short, too long or empty gives none, since the length must match exactly.
std::optional<std::string> BondSettlementCode(const BondSettlementPlace &place, std::string_view number) {
  // The box takes digits only, but what reaches the router must be digits
  // whatever put the text there.
  if (static_cast<int>(number.size()) != place.numberLength ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::string(place.codePrefix) + std::string(number);
}

// ---- Dates

plat::SystemTime BondNewYorkToday() {
  plat::SystemTime now;
  if (!plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), now))
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: the clock gave no New York date");
  return Midnight(now);
}

// Adds whole days to midnight through a file time, so month and year ends carry over: January 30
// plus 3 gives February 2. If either conversion fails, the start date comes back unchanged.
plat::SystemTime AddCalendarDays(const plat::SystemTime &date, int days) {
  plat::FileTime at = 0;
  plat::SystemTime out = Midnight(date);
  if (!plat::SystemTimeToFileTime(out, at) || !plat::FileTimeToSystemTime(at + days * kFileTimePerDay, out))
    return Midnight(date);
  return Midnight(out);
}

// Counts calendar days, not business days: a Monday trade gives Thursday, a Thursday trade gives
// Sunday. ValidateOrder refuses a weekend, so in the second case the user has to pick another date
// before sending.
plat::SystemTime DefaultBondSettlementDate(const plat::SystemTime &tradeDate) { return AddCalendarDays(tradeDate, 3); }

// Weekdays count from Sunday as 0 to Saturday as 6. Holidays are not looked at.
bool IsWeekendDate(const plat::SystemTime &date) {
  const int weekday = plat::DayOfWeek(date.wYear, date.wMonth, date.wDay);
  return weekday == 0 || weekday == 6;
}

// Two digits each for year, month and day, in that order: March 5, 2024 becomes "240305".
std::string BondBookingDate(const plat::SystemTime &date) {
  return fmt::sprintf("%02d%02d%02d", date.wYear % 100, date.wMonth, date.wDay);
}

// ---- The booking text

std::string BondBookingMoneyValue(std::string_view boxText) {
  // Only a readable value above zero is reformatted. Anything else goes out as typed less its
  // commas, so "0" stays "0" and a word stays that word; ValidateOrder has by then refused text
  // with blanks or unsafe characters.
  if (const std::optional<double> value = PositiveBoxValue(boxText, "accrued interest"))
    return WithoutCommas(dov::FormatMoney2(*value, false));
  return WithoutCommas(std::string(boxText));
}

// Serves both the yield and the markup. It follows the same rule as the money value but with the
// price format, so a markup that is zero or below keeps the form the user typed.
std::string BondBookingPriceValue(std::string_view boxText) {
  if (const std::optional<double> value = PositiveBoxValue(boxText, "booking amount"))
    return WithoutCommas(dov::FormatPriceTrimmed6(*value));
  return WithoutCommas(std::string(boxText));
}

std::string BondBookingText(const BondBookingFacts &facts) {
  // Items are parted by single blanks, and BondBookingItemsLost splits on them again, so no value
  // may hold a blank. A face value of 5000 with "0" for interest and yield, traded March 5 and
  // settling March 8, 2024, gives "FQ-5000.00 AI-0 SD-240308 TD-240305 YL-0".
  std::string text = fmt::sprintf("FQ-%.02f AI-%s SD-%s TD-%s YL-%s", facts.faceValue,
                                  BondBookingMoneyValue(facts.accruedInterest), BondBookingDate(facts.settlementDate),
                                  BondBookingDate(facts.tradeDate), BondBookingPriceValue(facts.yield));
  // Markup and currency are optional and leave no empty item behind. With a markup of "0" and USD
  // the text ends in " MU-0 O-USD".
  if (facts.markup && !facts.markup->empty())
    text += " MU-" + BondBookingPriceValue(*facts.markup);
  if (!facts.currency.empty())
    text += " O-" + facts.currency;
  return text;
}

// Returns an empty string when the value may go out. The blank is refused separately because it
// would split one booking item into two.
std::string BondBookingValueRefusal(std::string_view label, std::string_view value) {
  if (!IsSafeTypedRouterText(value))
    return TypedRouterTextRefusal(label);
  if (value.find(' ') != std::string_view::npos)
    return "The " + std::string(label) + " may not hold a blank.";
  return {};
}

// ---- Reading the boxes

std::optional<double> ReadBondFaceValue(std::string_view boxText) {
  const std::string text = TrimmedCopy(WithoutCommas(std::string(boxText)));
  // Unreadable text is logged with the reader's own reason; the caller sees only "none" and shows
  // its general quantity message.
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(text, "face value");
  if (!value) {
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: %s", value.error().Describe().c_str());
    return std::nullopt;
  }
  // The whole part becomes the order's quantity: one it cannot carry is
  // refused, never wrapped.
  if (*value <= 0)
    return std::nullopt;
  // This test has to come before the cast below, because converting a double that is out of range
  // to an integer is undefined in C++. 2147483647.5 still passes and is cut to 2147483647;
  // 2147483648 is refused.
  if (*value >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1) {
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: face value \"%s\" refused: past an order's quantity",
              text.c_str());
    return std::nullopt;
  }
  // A fraction below one, such as 0.75, is above zero but would be cut to a quantity of 0.
  if (static_cast<int32_t>(*value) <= 0)
    return std::nullopt;
  return *value;
}

// Gives either a refusal or a price, and callers must look at refusal first. An empty box and a
// bad number get different messages, so the empty case is settled before the reader runs.
BondPriceRead ReadBondPrice(std::string_view boxText) {
  BondPriceRead read;
  const std::string text = TrimmedCopy(std::string(boxText));
  if (text.empty()) {
    read.refusal = "Missing Price.";
    return read;
  }
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(WithoutCommas(text), "price");
  if (!value)
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: %s", value.error().Describe().c_str());
  // A bond is never booked without a price: zero would leave as no price.
  if (!value || *value <= 0) {
    read.refusal = "Error in Price Field.";
    return read;
  }
  // The text goes into the order and the number back into the price box, both from the one value
  // read. Commas are taken out of the formatted text too.
  read.priceText = WithoutCommas(dov::FormatDecimal(*value, 7, true, false));
  read.price = *value;
  return read;
}

// ---- The booking message

dov::ZovevOrder BondBookingRecord(const BondBookingEntry &entry) {
  dov::ZovevOrder record;
  // The cast drops any fraction: 5000.75 is a quantity of 5000, while the FQ item still says
  // 5000.75. ReadBondFaceValue has already made sure that the whole part fits and is at least 1.
  FillStreetBookingRecord(record, {.branch = entry.branch,
                                   .side = entry.side,
                                   .quantity = static_cast<int32_t>(entry.faceValue),
                                   .symbol = entry.cusip,
                                   .priceText = entry.priceText,
                                   .tif = "DAY",
                                   .account = entry.account,
                                   // The bond desk clears every booking itself.
                                   .deliverTo = "DOV",
                                   .contra = entry.contraCode,
                                   .customerExtra = entry.customerExtra});
  record.capacity = entry.capacity;
  // The trader id is cut to its first nine characters; a shorter one is taken whole.
  record.onBehalfOfSubId = entry.trader.substr(0, 9);
  return record;
}

// Compares what was meant to be sent with what the request kept after it was filled from the
// record. Returns an empty string when nothing is missing, otherwise a message for the user.
std::string BondBookingItemsLost(const NewOrderRequest &request, const std::string &bookingText) {
  const std::vector<std::string> kept = SplitText(request.GetOtherItems(), " ", true);
  for (const std::string &item : SplitText(bookingText, " ", true)) {
    // The request keeps these in fields of its own.
    if (item.starts_with("FQ-") || item.starts_with("SD-") || item.starts_with("O-"))
      continue;
    // Items must match whole, so one that was cut counts as lost: "YL-4.2" does not stand in for
    // "YL-4.25". The accrued interest, trade date, yield and markup items are checked here.
    if (std::find(kept.begin(), kept.end(), item) == kept.end()) {
      BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: booking item '%s' does not fit the order",
                item.c_str());
      return "The booking's items do not fit in the order.  Shorten the Descr. text.";
    }
  }
  return {};
}

// Writes the request as text, parses that text into a message and formats the message again. The
// result holds either a refusal or a text, and the caller must test refusal before sending.
BondBookingMessage FormatBondBookingMessage(NewOrderRequest &request, const std::string &contraCode,
                                            const std::string &station) {
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  // A nonzero result from the parser means failure, so the order stops here rather than going out
  // with fields missing.
  if (dov::ParseZovevText(message, request.ToText(station)) != 0)
    return {.refusal = "Cannot create DovFIX message.  Order discarded."};
  // The contra code is stored after the parse, so the field holds this code whatever the text
  // carried. An empty code leaves the field as parsed.
  if (!contraCode.empty())
    message.StoreField(dov::tag::kFirmCode, contraCode.c_str());
  std::string text;
  if (message.Format(text, false) <= 0 || text.empty())
    return {.refusal = "Cannot create text from DovFIX.  Bond booking not sent."};
  return {.text = std::move(text)};
}

SendRequest BondBookingSendRequest(NewOrderRequest &request, std::string messageText) {
  SendRequest send;
  // The message text travels beside the separate order fields read from the same request, so a
  // request changed after formatting would no longer agree with its text.
  send.orderText = std::move(messageText);
  send.side = request.GetSideText();
  send.quantity = request.GetQuantity();
  send.symbol = request.GetSecurityKey(nullptr);
  send.priceText = request.GetPriceText();
  send.customer = request.GetCustomer();
  send.route = request.GetRoute();
  send.timeInForce = request.GetTimeInForce();
  send.branch = request.GetBranch();
  send.rateLimitFlag = 1;
  send.priceNumber = request.GetLimitPrice();
  // Bookings ask for the limit check but not for the credit or side checks, and are not marked as
  // a modification.
  send.creditCheck = false;
  send.limitCheck = true;
  send.sideCheck = false;
  send.modification = false;
  return send;
}

// ---- The ticket

namespace {

using plat::ControlKind;
using plat::Ctl;

// The longest number among the settlement places; it caps the box until a place is picked.
constexpr int kBondSettlementNumberLength = 9;

bool BondIsChecked(plat::ControlSurface &s, int id) { return s.GetCheck(id) == plat::kBstChecked; }

} // namespace

const plat::DialogTemplate &CBondOrderOnTheStreet::Template() {
  // Built once on first use and then shared by every ticket, so nothing that depends on a trader
  // or a setting belongs here; OnInitDialog adds that.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Bond Order on the Street";
    t.cx = 300;
    t.cy = 236;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    // Order matters for the radio buttons: Buy opens a group and the next control marked kCsGroup
    // ends it, so a control put between them could join the Buy and Sell pair.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Instruction ", 6, 4, 96, 30),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 14, 16, 36, 10, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Sell", 56, 16, 36, 10),
        Ctl(-1, ControlKind::kGroup, "Principal/Face Value", 108, 4, 90, 30, plat::kCsGroup),
        Ctl(kFaceValue, ControlKind::kEdit, "", 114, 16, 66, 12, edit | plat::kCsRight),
        plat::UpDownCtl(kFaceValueSpin, kFaceValue, 180, 16, 10, 12),
        Ctl(-1, ControlKind::kGroup, "CUSIP/ISIN", 204, 4, 90, 30),
        Ctl(kCusip, ControlKind::kEdit, "", 210, 16, 78, 12, edit | plat::kCsUpper),
        Ctl(-1, ControlKind::kGroup, "Price", 6, 38, 96, 30),
        Ctl(kPrice, ControlKind::kEdit, "", 14, 50, 70, 12, edit | plat::kCsRight),
        plat::UpDownCtl(kPriceSpin, kPrice, 84, 50, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Trade Date", 108, 40, 60, 8),
        Ctl(kTradeDate, ControlKind::kDateTime, "", 108, 50, 86, 13, plat::kCsDisabled),
        Ctl(-1, ControlKind::kStatic, "Settlement Date", 204, 40, 60, 8),
        Ctl(kSettlementDate, ControlKind::kDateTime, "", 204, 50, 86, 13),
        Ctl(kAccruedLabel, ControlKind::kStatic, "Accrued Int", 6, 76, 60, 8),
        Ctl(kAccrued, ControlKind::kEdit, "", 6, 86, 78, 12, edit | plat::kCsRight | plat::kCsUpper),
        plat::UpDownCtl(kAccruedSpin, kAccrued, 84, 86, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Contra", 108, 76, 60, 8),
        Ctl(kContra, ControlKind::kDropList, "", 108, 86, 86, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Yield To Maturity", 204, 76, 80, 8),
        Ctl(kYield, ControlKind::kEdit, "", 204, 86, 76, 12, edit | plat::kCsRight | plat::kCsUpper),
        plat::UpDownCtl(kYieldSpin, kYield, 280, 86, 10, 12),
        Ctl(-1, ControlKind::kStatic, "Mark up / Mark down", 6, 106, 80, 8),
        Ctl(kMarkup, ControlKind::kEdit, "", 6, 116, 78, 12, edit | plat::kCsRight | plat::kCsUpper),
        plat::UpDownCtl(kMarkupSpin, kMarkup, 84, 116, 10, 12),
        Ctl(kPlaceLabel, ControlKind::kStatic, "Place of Settlement", 108, 106, 80, 8),
        Ctl(kPlace, ControlKind::kDropList, "", 108, 116, 86, 80, plat::kCsVScroll),
        Ctl(kSettlementNumberLabel, ControlKind::kStatic, "Settlement #", 204, 106, 60, 8),
        Ctl(kSettlementNumber, ControlKind::kEdit, "", 204, 116, 86, 12, edit, kBondSettlementNumberLength),
        Ctl(-1, ControlKind::kStatic, "Account", 6, 136, 60, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 6, 146, 88, 80, plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll, 20),
        Ctl(kExtraLabel, ControlKind::kStatic, "Descr.", 108, 136, 60, 8),
        Ctl(kExtra, ControlKind::kEdit, "", 108, 146, 86, 12, edit, 32),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 204, 136, 60, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 204, 146, 40, 12, edit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Currency", 6, 166, 60, 8),
        Ctl(kCurrency, ControlKind::kCombo, "", 6, 176, 88, 80, plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll),
        Ctl(kRisklessPrincipal, ControlKind::kCheck, "Riskless Principal", 108, 176, 86, 10),
        Ctl(kKeepOpen, ControlKind::kCheck, "", 6, 212, 20, 16),
        Ctl(kSend, ControlKind::kButton, "&Send", 176, 214, 54, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 238, 214, 54, 14),
    };
    return t;
  }();
  return tmpl;
}

CBondOrderOnTheStreet::CBondOrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view,
                                             BondBookingView &bond)
    : CDialogModel(services, Template()), m_view(view), m_bond(bond), m_faceValue(services), m_price(services),
      m_accrued(services), m_yield(services), m_markup(services), m_faceValueSpin(services), m_priceSpin(services),
      m_accruedSpin(services), m_yieldSpin(services), m_markupSpin(services) {
  // The side texts given here are what the order carries; a sale goes out as "SL".
  OnCommand(kBuy, [this] { OnSide(kBuy, "BUY"); });
  OnCommand(kSell, [this] { OnSide(kSell, "SL"); });
  OnCommand(
      kCusip, [this] { RequestSecurityInfo(); }, plat::kEnKillFocus);
  OnCommand(
      kPlace, [this] { OnPlaceChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kContra, [this] { OnContraChanged(); }, plat::kCbnSelChange);
  // Picking from the list and typing are told apart, because a pick counts as the user's choice
  // even when it is the default account.
  OnCommand(
      kAccount, [this] { OnAccountChanged(true); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountChanged(false); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountLeft(); }, plat::kCbnKillFocus);
  OnCommand(kRisklessPrincipal, [this] { OnRisklessPrincipal(); });
  OnCommand(kSend, [this] { OnButtonSend(); });
}

bool CBondOrderOnTheStreet::OnInitDialog() {
  // The number boxes are attached first, since the decimals, signs and steps set below and the
  // SetValue calls further on work through them.
  m_faceValue.Attach(*this, kFaceValue);
  m_price.Attach(*this, kPrice);
  m_accrued.Attach(*this, kAccrued);
  m_yield.Attach(*this, kYield);
  m_markup.Attach(*this, kMarkup);
  m_faceValueSpin.Attach(*this, kFaceValueSpin);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_accruedSpin.Attach(*this, kAccruedSpin);
  m_yieldSpin.Attach(*this, kYieldSpin);
  m_markupSpin.Attach(*this, kMarkupSpin);
  m_keepOpen.Attach(*this, kKeepOpen);
  m_faceValue.m_nDecimals = 0;
  m_faceValue.m_bAllowNegative = 0;
  m_price.m_nDecimals = 6;
  m_price.m_bAllowNegative = 0;
  // These three boxes step by a hundredth. Unlike face value and price, they are not told to
  // refuse negative values, and a markdown may need one.
  for (CPriceEdit *box : {&m_accrued, &m_yield, &m_markup})
    box->m_dStep = 0.01;
  m_strSide.clear();
  m_strBranch = m_view.trader.Branch();
  m_strAccount = m_view.trader.DefaultCustomer();
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();

  const bool showExtra = m_view.settings.ShowExtraCustomerField();
  if (showExtra)
    s.SetText(kExtraLabel, m_view.settings.ExtraCustomerLabel());
  s.Show(kExtraLabel, showExtra);
  s.Show(kExtra, showExtra);
  // Kept for ValidateOrder, which reads the branch box only when this is true and otherwise uses
  // the trader's own branch, whatever the hidden box holds.
  m_canTradeAccounts = m_view.trader.CanTradeAccounts();
  s.Show(kBranchLabel, m_canTradeAccounts);
  s.Show(kBranch, m_canTradeAccounts);
  s.SetText(kBranch, m_strBranch);

  m_faceValue.SetValue(0);
  m_price.SetValue(m_price.GetValue());

  s.ResetContent(kAccount);
  for (const std::string &account : m_view.customers.CustomerChoices())
    s.AddString(kAccount, account);
  // Set after the list is refilled, so the default customer shows whatever the refill did to the
  // text.
  s.SetText(kAccount, m_strAccount);
  // The handler is run once by hand so that the markup box and its spin start in step with the
  // check box.
  OnRisklessPrincipal();

  s.ResetContent(kContra);
  // The blank entry must stay at index 0, because that index is used to mean "no contra". The list
  // is sorted, and an empty string sorts first.
  s.AddString(kContra, "");
  for (const std::string &broker : ParseStreetBrokerList(m_view.settings.ContraBrokerList()))
    s.AddString(kContra, broker);
  s.SetCurSel(kContra, 0);

  s.ResetContent(kCurrency);
  s.AddString(kCurrency, "");
  std::vector<std::string> currencies;
  for (const std::string &piece : SplitText(m_view.settings.CurrencyList(), "|", true))
    currencies.push_back(piece);
  // USD and GBX are offered even when the settings leave them out, and are not added twice: a list
  // of "USD|EUR" gives USD, EUR and GBX.
  for (const char *always : {"USD", "GBX"})
    if (std::find(currencies.begin(), currencies.end(), always) == currencies.end())
      currencies.push_back(always);
  for (const std::string &currency : currencies)
    s.AddString(kCurrency, currency);

  s.ResetContent(kPlace);
  // This list is not sorted, so the blank entry stays at index 0, where OnContraChanged expects
  // it, and the places follow in table order.
  s.AddString(kPlace, " ");
  for (const BondSettlementPlace &place : BondSettlementPlaces())
    s.AddString(kPlace, place.name);
  s.SetLimitText(kSettlementNumber, kBondSettlementNumberLength);

  const plat::SystemTime today = BondNewYorkToday();
  const plat::SystemTime settles = DefaultBondSettlementDate(today);
  s.SetDateTime(kTradeDate, &today);
  s.SetDateTime(kSettlementDate, &settles);
  // The user cannot change the trade date, but ValidateOrder reads it back from this box, so a
  // booking carries the date set when the ticket opened.
  s.Enable(kTradeDate, false);
  return true;
}

void CBondOrderOnTheStreet::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kCusip, m_strCusip);
  plat::DDX_Text(dx, kExtra, m_strCustomerExtra);
  // Each length check follows the exchange of its own box, as MFC-style validation expects. The 32
  // characters bound only what the user types; ValidateOrder appends the booking items to the same
  // member later.
  plat::DDV_MaxChars(dx, kExtra, 32);
  plat::DDX_Text(dx, kAccount, m_strAccount);
  plat::DDV_MaxChars(dx, kAccount, 20);
  plat::DDX_Text(dx, kPrice, m_strPrice);
  plat::DDV_MaxChars(dx, kPrice, 15);
  plat::DDX_Text(dx, kAccrued, m_strAccruedInterest);
  plat::DDX_Text(dx, kYield, m_strYield);
  plat::DDX_Text(dx, kMarkup, m_strMarkup);
  plat::DDX_Text(dx, kCurrency, m_strCurrency);
  plat::DDX_Text(dx, kSettlementNumber, m_strSettlementNumber);
}

bool CBondOrderOnTheStreet::IsChecked(int id) { return BondIsChecked(Surface(), id); }

void CBondOrderOnTheStreet::OnSide(int id, const char *side) {
  plat::ControlSurface &s = Surface();
  // A click notice for a button that did not end up checked must not change the side. m_strSide is
  // what ValidateOrder tests, so it stays empty until a side is truly chosen.
  if (!IsChecked(id))
    return;
  m_strSide = side;
  s.SetFocus(kFaceValue);
  // With an amount already in the box the caret goes to its end, so typing adds to it instead of
  // replacing it.
  if (m_faceValue.GetValue() > 0) {
    const int end = static_cast<int>(s.GetText(kFaceValue).size());
    s.SetSel(kFaceValue, end, end);
  }
}

void CBondOrderOnTheStreet::OnPlaceChanged() {
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kPlace);
  const std::string place = selected < 0 ? std::string() : s.GetItemText(kPlace, selected);
  // The old number belongs to the previous place and is cleared before the limit changes, since in
  // Win32 a new limit does not shorten text already there.
  s.SetText(kSettlementNumber, "");
  s.SetLimitText(kSettlementNumber, BondSettlementNumberLimit(place));
  // Place and contra exclude each other. In Win32, setting a selection from code raises no change
  // notice, so this does not set off OnContraChanged, which would blank the place just picked.
  s.SetCurSel(kContra, 0);
}

void CBondOrderOnTheStreet::OnContraChanged() {
  plat::ControlSurface &s = Surface();
  // The mirror of OnPlaceChanged. It clears the number too, and the blank place brings the limit
  // back to nine.
  s.SetCurSel(kPlace, 0);
  s.SetText(kSettlementNumber, "");
  s.SetLimitText(kSettlementNumber, BondSettlementNumberLimit(" "));
}

void CBondOrderOnTheStreet::OnAccountChanged(bool fromList) {
  plat::ControlSurface &s = Surface();
  if (fromList) {
    m_bAccountSetByUser = true;
    return;
  }
  // Typing the default account does not count as a choice, so the account may still follow the
  // symbol.
  if (s.GetText(kAccount) != m_view.trader.DefaultCustomer())
    m_bAccountSetByUser = true;
}

void CBondOrderOnTheStreet::OnAccountLeft() {
  plat::ControlSurface &s = Surface();
  // Cut to 20 characters first and trimmed afterwards, so a cut that ends on a blank leaves none
  // behind.
  const std::string account = TrimStreetText(s.GetText(kAccount).substr(0, 20));
  s.SetText(kAccount, account);
  if (!account.empty())
    m_view.customers.AddCustomerToLists(account);
}

void CBondOrderOnTheStreet::OnRisklessPrincipal() {
  plat::ControlSurface &s = Surface();
  const bool riskless = IsChecked(kRisklessPrincipal);
  // Checking the box puts in "0", because ValidateOrder then demands a markup. Unchecking blanks
  // and disables it, and the booking leaves the MU item out.
  s.SetText(kMarkup, riskless ? "0" : "");
  s.Enable(kMarkup, riskless);
  s.Enable(kMarkupSpin, riskless);
}

void CBondOrderOnTheStreet::ApplyDefaultAccount(const std::string &symbol) {
  // A chosen account wins over the symbol's default, so changing the CUSIP afterwards does not
  // replace it.
  if (m_bAccountSetByUser)
    return;
  m_strAccount = m_view.customers.DefaultAccountFor(symbol, false);
  Surface().SetText(kAccount, m_strAccount);
}

void CBondOrderOnTheStreet::RequestSecurityInfo() {
  m_strCusip = TrimStreetText(Surface().GetText(kCusip));
  ApplyDefaultAccount(m_strCusip);
  // Only the length is logged on refusal, so the text typed into the box stays out of the log. The
  // user is not told here; ValidateOrder checks the symbol on sending.
  if (m_bond.SendSecurityInfoRequest({.cusip = m_strCusip}) == RouterOutbox::kRefused)
    BugOutLog(3, kBondSource, __LINE__,
              "CBondOrderOnTheStreet::RequestSecurityInfo: a CUSIP/ISIN of %zu characters that is no CUSIP not asked "
              "for",
              m_strCusip.size());
}

// Returns false so that a check can show its message and fail in one statement. A focus of 0
// leaves the focus where it is.
bool CBondOrderOnTheStreet::Refuse(const std::string &text, int focus) {
  MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  if (focus != 0)
    Surface().SetFocus(focus);
  return false;
}

// Stops at the first failure, with one message and, for most boxes, the focus on the culprit.
// Members set before that point keep their new values, so they are fit for SendOrder only after a
// true result.
bool CBondOrderOnTheStreet::ValidateOrder() {
  plat::ControlSurface &s = Surface();
  if (m_strSide.empty())
    return Refuse(street_text::kMissingInstruction, 0);
  if (m_canTradeAccounts) {
    m_strBranch = TrimStreetText(s.GetText(kBranch));
    if (const std::optional<std::string> refusal = CheckStreetBranch(m_strBranch))
      return Refuse(*refusal, kBranch);
    s.SetText(kBranch, m_strBranch);
  } else {
    m_strBranch = m_view.trader.Branch();
  }

  const std::optional<double> faceValue = ReadBondFaceValue(s.GetText(kFaceValue));
  if (!faceValue)
    return Refuse(street_text::kBadQuantity, kFaceValue);
  m_dFaceValue = *faceValue;

  m_strCusip = TrimStreetText(s.GetText(kCusip));
  if (const std::optional<std::string> refusal = CheckStreetSymbol(m_strCusip))
    return Refuse(*refusal, kCusip);

  const BondPriceRead price = ReadBondPrice(s.GetText(kPrice));
  if (!price.refusal.empty())
    return Refuse(price.refusal, kPrice);
  m_strPrice = price.priceText;
  m_price.SetValue(price.price);

  // Enter can press the default Send button while the focus is still in the CUSIP box, so
  // RequestSecurityInfo may not have run for this symbol. This must come before the account is
  // read, because it may rewrite that box.
  ApplyDefaultAccount(m_strCusip);
  m_strAccount = TrimStreetText(s.GetText(kAccount));
  if (const std::optional<std::string> refusal = CheckStreetAccount(m_strAccount))
    return Refuse(*refusal, kAccount);
  const std::optional<KtwCustomer> customer = m_view.customers.FindOrAddCustomer(m_strAccount);
  if (!customer)
    return Refuse(street_text::kCustomerNotAdded, 0);
  // Capacity depends on both customer and side, so it is worked out after both are known.
  m_cCapacity = m_view.customers.CapacityFor(*customer, m_strSide);

  m_strCustomerExtra = TrimStreetText(s.GetText(kExtra));
  if (!m_strCustomerExtra.empty() && !ValidateCustomerExtra(m_strCustomerExtra, true, GetSafeHwnd())) {
    s.SetFocus(kExtra);
    return false;
  }
  s.SetText(kExtra, m_strCustomerExtra);

  struct Amount {
    int id;
    const char *label;
    const char *missing;
    std::string *text;
  };
  const bool riskless = IsChecked(kRisklessPrincipal);
  const Amount amounts[] = {
      {kAccrued, "Accrued Int", "Please enter Accrued Interest.", &m_strAccruedInterest},
      {kYield, "Yield To Maturity", "Please enter Yield to Maturity.", &m_strYield},
      {kMarkup, "Mark up / Mark down", "Please enter markup-markdown .", &m_strMarkup},
  };
  // Each amount is trimmed, written back to its box and stored through the pointer in its row. All
  // that apply are required, so "0" has to be typed where there is none.
  for (const Amount &amount : amounts) {
    if (amount.id == kMarkup && !riskless)
      continue;
    *amount.text = TrimStreetText(s.GetText(amount.id));
    s.SetText(amount.id, *amount.text);
    if (amount.text->empty())
      return Refuse(amount.missing, amount.id);
    if (const std::string refusal = BondBookingValueRefusal(amount.label, *amount.text); !refusal.empty())
      return Refuse(refusal, amount.id);
  }

  // The currency rides as the "O-" item: a code of three letters or none.
  m_strCurrency = TrimStreetText(s.GetText(kCurrency));
  if (!m_strCurrency.empty() && !ValidateCurrency(m_strCurrency)) {
    s.SetFocus(kCurrency);
    return false;
  }

  plat::SystemTime tradeDate;
  plat::SystemTime settlementDate;
  // If the box gives no trade date, today's date in New York stands in.
  if (!s.GetDateTime(kTradeDate, tradeDate))
    tradeDate = BondNewYorkToday();
  // A settlement date that cannot be read is refused with the same message as a Saturday or
  // Sunday.
  if (!s.GetDateTime(kSettlementDate, settlementDate) || IsWeekendDate(settlementDate)) {
    MessageBox(kWeekendSettlement, "QEL", plat::kMbOk);
    return false;
  }

  // An unchecked riskless box passes no markup at all, so an old value left in m_strMarkup cannot
  // reach the booking.
  m_strBookingText = BondBookingText({.faceValue = m_dFaceValue,
                                      .accruedInterest = m_strAccruedInterest,
                                      .yield = m_strYield,
                                      .markup = riskless ? std::optional<std::string>(m_strMarkup) : std::nullopt,
                                      .currency = m_strCurrency,
                                      .settlementDate = settlementDate,
                                      .tradeDate = tradeDate});
  // The user's text comes first and the items follow after a blank: "REF7" becomes "REF7
  // FQ-5000.00 AI-...". A long text can therefore crowd out the items, which is why SendOrder
  // looks for lost ones.
  if (!m_strCustomerExtra.empty())
    m_strCustomerExtra += " ";
  m_strCustomerExtra += m_strBookingText;

  // Cleared first, because a ticket kept open still holds the code of the booking before.
  m_strContraCode.clear();
  const int placeIndex = s.GetCurSel(kPlace);
  // A known place decides the code and the contra list is then not read. A wrong number is refused
  // outright and does not fall back to the contra.
  if (const BondSettlementPlace *place =
          placeIndex < 0 ? nullptr : FindBondSettlementPlace(s.GetItemText(kPlace, placeIndex))) {
    m_strSettlementNumber = TrimStreetText(s.GetText(kSettlementNumber));
    const std::optional<std::string> code = BondSettlementCode(*place, m_strSettlementNumber);
    if (!code)
      return Refuse(place->refusal, kSettlementNumber);
    m_strContraCode = *code;
  }
  if (m_strContraCode.empty()) {
    const int contraIndex = s.GetCurSel(kContra);
    const std::string contra = TrimStreetText(contraIndex < 0 ? std::string() : s.GetItemText(kContra, contraIndex));
    // A contra has exactly four characters, so the blank entry is refused here too: without a
    // place, a broker must be chosen.
    if (contra.size() != 4)
      return Refuse(street_text::kContraBroker, kContra);
    // The list comes from the settings file, which anyone can edit.
    if (!IsSafeTypedRouterText(contra))
      return Refuse(TypedRouterTextRefusal("Contra"), kContra);
    m_strContraCode = contra;
  }
  return true;
}

// Returns 1 when the router took the booking, 0 when it was not sent, and kIdCancel when the user
// declined the confirmation.
int CBondOrderOnTheStreet::SendOrder() {
  const RequestSender sender = m_view.trader.Sender();
  const dov::ZovevOrder record = BondBookingRecord({.side = m_strSide,
                                                    .branch = m_strBranch,
                                                    .cusip = m_strCusip,
                                                    .faceValue = m_dFaceValue,
                                                    .priceText = m_strPrice,
                                                    .account = m_strAccount,
                                                    .capacity = m_cCapacity,
                                                    .trader = m_view.trader.TraderId(),
                                                    .customerExtra = m_strCustomerExtra,
                                                    .contraCode = m_strContraCode});
  NewOrderRequest request;
  request.FromZovevOrder(record, sender);
  // Checked before the confirmation, so the user is not asked to confirm a booking whose items are
  // already incomplete.
  if (const std::string lost = BondBookingItemsLost(request, m_strBookingText); !lost.empty()) {
    Refuse(lost, kExtra);
    return 0;
  }
  if (!ConfirmStreetBooking(m_view, request))
    return plat::kIdCancel;
  // Formatted from the request only after the confirmation, so the message carries the request as
  // it stands at that point.
  const BondBookingMessage message = FormatBondBookingMessage(request, m_strContraCode, sender.station);
  if (!message.refusal.empty()) {
    m_bond.ErrBox(message.refusal, "QEL");
    return 0;
  }
  // Only an answer of 1 counts as sent, and only then does the account join the choices; any other
  // answer is returned as 0.
  const int sent = m_bond.SendMessageToRouter(BondBookingSendRequest(request, message.text));
  if (sent == 1)
    m_view.customers.AddCustomerChoice(m_strAccount);
  return sent == 1 ? 1 : 0;
}

void CBondOrderOnTheStreet::OnButtonSend() {
  // The length checks in the data exchange run before the order checks, and a failure in either
  // leaves the ticket open for correction.
  if (!UpdateData(true) || !ValidateOrder())
    return;
  // A declined confirmation comes back as kIdCancel, not 0, so it is not logged as an order that
  // failed to go out.
  if (SendOrder() == 0)
    BugOutLog(4, kBondSource, __LINE__, "CBondOrderOnTheStreet::OnButtonSend() Did not send order");
  if (IsChecked(kKeepOpen))
    return;
  EndDialog(plat::kIdOk);
}

void RegisterBondBookingWindows(WindowKinds &kinds) {
  // The callback uses both views without testing for null, which holds only while .needs names
  // each view it looks up.
  kinds.Add(kBondOrderOnTheStreetKind, {.open =
                                            [](WindowContext &context, const NoWindowRecord &) {
                                              // Owned by its window once made; a window that cannot be
                                              // made deletes it.
                                              auto *ticket = new CBondOrderOnTheStreet(
                                                  context.services, RolesOf(*context.Find<StreetBookingView>()),
                                                  *context.Find<BondBookingView>());
                                              // Must be set before Create, so that ownership is
                                              // settled even if creation fails. After a failed
                                              // Create the pointer must not be touched again.
                                              ticket->SetAutoDelete(true);
                                              if (!ticket->Create(0))
                                                return WindowAnswer<>{};
                                              ticket->ShowWindow(plat::kSwShowNormal);
                                              return WindowAnswer<>{.opened = true};
                                            },
                                        .needs = NeedsViews<StreetBookingView, BondBookingView>()});
}

} // namespace qel
