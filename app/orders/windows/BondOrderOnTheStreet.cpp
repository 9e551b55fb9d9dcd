#include "app/orders/windows/BondOrderOnTheStreet.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/TextUtil.h"
#include "app/orders/windows/TypedRouterText.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {

namespace {

constexpr const char *kBondSource = "OrderOnTheStreet.cpp";
constexpr plat::FileTime kFileTimePerDay = 24 * plat::kFileTimePerHour;

std::string WithoutCommas(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return text;
}

// A value above 0 read from a box (separators allowed, as the boxes show
// them); none for anything else, which the caller then writes as typed.
std::optional<double> PositiveBoxValue(std::string_view boxText, const char *field) {
  const std::string text = TrimmedCopy(WithoutCommas(std::string(boxText)));
  if (text.empty())
    return std::nullopt;
  const dov::NumberOr<double> value = dov::ReadPrice(text, field);
  if (!value || *value <= 0)
    return std::nullopt;
  return *value;
}

plat::SystemTime Midnight(const plat::SystemTime &date) {
  plat::SystemTime day;
  day.wYear = date.wYear;
  day.wMonth = date.wMonth;
  day.wDay = date.wDay;
  day.wDayOfWeek = static_cast<uint16_t>(plat::DayOfWeek(date.wYear, date.wMonth, date.wDay));
  return day;
}

bool IsCusipCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '*' || c == '@' || c == '#';
}

} // namespace

// ---- Places of settlement

const std::vector<BondSettlementPlace> &BondSettlementPlaces() {
  static const std::vector<BondSettlementPlace> places = {
      {"DTC", 4, "", "Please enter a valid DTC number."},
      {"Euroclear", 5, "ECLR", "Please enter a valid Euroclear number."},
      {"Clearstream", 5, "CEDE", "Please enter a valid Clearstream number."},
      {"FRB", 9, "USFW", "Please enter a valid FRB number."},
      {"Mexico", 9, "INDV", "Please enter a valid Mexico number."},
  };
  return places;
}

const BondSettlementPlace *FindBondSettlementPlace(std::string_view name) {
  for (const BondSettlementPlace &place : BondSettlementPlaces())
    if (name == place.name)
      return &place;
  return nullptr;
}

int BondSettlementNumberLimit(std::string_view place) {
  // Only the depositories' numbers are shorter; the rest (and the blank
  // entry) take nine.
  if (place == "DTC")
    return 4;
  if (place == "Euroclear" || place == "Clearstream")
    return 5;
  return 9;
}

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

plat::SystemTime AddCalendarDays(const plat::SystemTime &date, int days) {
  plat::FileTime at = 0;
  plat::SystemTime out = Midnight(date);
  if (!plat::SystemTimeToFileTime(out, at) || !plat::FileTimeToSystemTime(at + days * kFileTimePerDay, out))
    return Midnight(date);
  return Midnight(out);
}

plat::SystemTime DefaultBondSettlementDate(const plat::SystemTime &tradeDate) { return AddCalendarDays(tradeDate, 3); }

bool IsWeekendDate(const plat::SystemTime &date) {
  const int weekday = plat::DayOfWeek(date.wYear, date.wMonth, date.wDay);
  return weekday == 0 || weekday == 6;
}

std::string BondBookingDate(const plat::SystemTime &date) {
  return fmt::sprintf("%02d%02d%02d", date.wYear % 100, date.wMonth, date.wDay);
}

// ---- The booking text

std::string BondBookingMoneyValue(std::string_view boxText) {
  if (const std::optional<double> value = PositiveBoxValue(boxText, "accrued interest"))
    return WithoutCommas(dov::FormatMoney2(*value, false));
  return WithoutCommas(std::string(boxText));
}

std::string BondBookingPriceValue(std::string_view boxText) {
  if (const std::optional<double> value = PositiveBoxValue(boxText, "booking amount"))
    return WithoutCommas(dov::FormatPriceTrimmed6(*value));
  return WithoutCommas(std::string(boxText));
}

std::string BondBookingText(const BondBookingFacts &facts) {
  std::string text = fmt::sprintf("FQ-%.02f AI-%s SD-%s TD-%s YL-%s", facts.faceValue,
                                  BondBookingMoneyValue(facts.accruedInterest), BondBookingDate(facts.settlementDate),
                                  BondBookingDate(facts.tradeDate), BondBookingPriceValue(facts.yield));
  if (facts.markup && !facts.markup->empty())
    text += " MU-" + BondBookingPriceValue(*facts.markup);
  if (!facts.currency.empty())
    text += " O-" + facts.currency;
  return text;
}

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
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(text, "face value");
  if (!value) {
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: %s", value.error().Describe().c_str());
    return std::nullopt;
  }
  // The whole part becomes the order's quantity: one it cannot carry is
  // refused, never wrapped.
  if (*value <= 0)
    return std::nullopt;
  if (*value >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1) {
    BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: face value \"%s\" refused: past an order's quantity",
              text.c_str());
    return std::nullopt;
  }
  if (static_cast<int32_t>(*value) <= 0)
    return std::nullopt;
  return *value;
}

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
  read.priceText = WithoutCommas(dov::FormatDecimal(*value, 7, true, false));
  read.price = *value;
  return read;
}

// ---- The security-information request

std::optional<RouterTextMessage> SecurityInfoRequest(std::string_view cusip) {
  if (!std::all_of(cusip.begin(), cusip.end(), IsCusipCharacter))
    return std::nullopt;
  return RouterTextMessage{.destination = kSecurityInfoDestination,
                           .kind = 'X',
                           .text = fmt::sprintf("<SecurityInfoReq Cusip=\"%s\"/>", std::string(cusip))};
}

// ---- The booking message

dov::ZovevOrder BondBookingRecord(const BondBookingEntry &entry) {
  dov::ZovevOrder record;
  record.destination = "DOV";
  record.branch = entry.branch.substr(0, 7);
  record.side = entry.side.substr(0, 23);
  record.quantity = static_cast<int32_t>(entry.faceValue);
  record.symbol = entry.cusip.substr(0, 19);
  dov::ParseOrderTypeWords(record.priceType, entry.priceText.c_str());
  record.tif = "DAY";
  record.capacity = entry.capacity;
  record.account = entry.account.substr(0, 19);
  record.onBehalfOfCompId = entry.account.substr(0, 20);
  record.onBehalfOfSubId = entry.trader.substr(0, 9);
  record.targetLocation = "MAN";
  record.marketMakerId = entry.contraCode.substr(0, 4);
  record.customerExtra = entry.customerExtra;
  return record;
}

std::string BondBookingItemsLost(const NewOrderRequest &request, const std::string &bookingText) {
  const std::vector<std::string> kept = SplitText(request.GetOtherItems(), " ", true);
  for (const std::string &item : SplitText(bookingText, " ", true)) {
    // The request keeps these in fields of its own.
    if (item.starts_with("FQ-") || item.starts_with("SD-") || item.starts_with("O-"))
      continue;
    if (std::find(kept.begin(), kept.end(), item) == kept.end()) {
      BugOutLog(1, kBondSource, __LINE__, "CBondOrderOnTheStreet: booking item '%s' does not fit the order",
                item.c_str());
      return "The booking's items do not fit in the order.  Shorten the Descr. text.";
    }
  }
  return {};
}

BondBookingMessage FormatBondBookingMessage(NewOrderRequest &request, const std::string &contraCode,
                                            const std::string &station) {
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  if (dov::ParseZovevText(message, request.ToText(station)) != 0)
    return {.refusal = "Cannot create DovFIX message.  Order discarded."};
  if (!contraCode.empty())
    message.StoreField(dov::tag::kFirmCode, contraCode.c_str());
  std::string text;
  if (message.Format(text, false) <= 0 || text.empty())
    return {.refusal = "Cannot create text from DovFIX.  Bond booking not sent."};
  return {.text = std::move(text)};
}

SendRequest BondBookingSendRequest(NewOrderRequest &request, std::string messageText) {
  SendRequest send;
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
  send.creditCheck = false;
  send.limitCheck = true;
  send.sideCheck = false;
  send.modification = false;
  return send;
}

} // namespace qel
