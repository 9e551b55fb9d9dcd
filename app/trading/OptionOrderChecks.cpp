/*
 * Turns the text typed into an option ticket into either the first refusal or checked values, and
 * then into an order request. CheckOptionOrderEntry fills an OptionOrderReads as it goes; its
 * expiry feeds BuildOptionCustomerExtra, whose text reaches FillOptionOrderRequest through the
 * OptionOrderFill. CheckOptionOrderPrice comes between them, once the caller has normalised the
 * price. An empty optional means that a check passed, and a filled one carries the message, the
 * control to focus and the box to use. Nothing is kept here between calls, so the caller carries
 * the results from step to step.
 */
#include "app/trading/OptionOrderChecks.h"

#include <cctype>
#include <ostream>
#include <string_view>
#include <tuple>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kOptionOrderChecksSource = "OptionOrderChecks.cpp";
// 86399, the second of the day at 23:59:59.
constexpr int kOptionOrderLastSecond = 23 * 3600 + 59 * 60 + 59;

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool OptionOrderIsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

OptionOrderRefusal OptionOrderRefuse(const char *text, OptionOrderFocus focus,
                                     OptionOrderBox box = OptionOrderBox::kError) {
  return {.text = text, .focus = focus, .box = box};
}

std::optional<OptionOrderRefusal> OptionOrderCheckBranch(const std::string &branch) {
  using namespace option_order_text;
  switch (OptionBranchFault(branch)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return OptionOrderRefuse(kNoBranch, OptionOrderFocus::kBranch);
  case OptionTextFault::kTooLong:
    return OptionOrderRefuse(kBranchTooLong, OptionOrderFocus::kBranch);
  // kInvalid leaves the switch for the return below it, so the function returns a refusal even for
  // a value outside the listed cases.
  case OptionTextFault::kInvalid:
    break;
  }
  return OptionOrderRefuse(kInvalidBranch, OptionOrderFocus::kBranch);
}

// A symbol holding a dash is a foreign one and may hold a few marks more.
std::optional<OptionOrderRefusal> OptionOrderCheckSymbol(const std::string &symbol) {
  using namespace option_order_text;
  // The symbol is checked as typed, without the trimming that the branch, account and number
  // fields get, so "ABC " is refused for its space.
  if (symbol.empty())
    return OptionOrderRefuse(kMissingSymbol, OptionOrderFocus::kSymbol);
  if (symbol.size() > 19)
    return OptionOrderRefuse(kSymbolTooLong, OptionOrderFocus::kSymbol);
  // Decided on the whole text before the loop, because the dash may come after the mark it
  // permits: "A.B-C" passes while "A.B" is refused at the dot.
  const bool foreign = symbol.find('-') != std::string::npos;
  for (char c : symbol) {
    // A space is let through here so that "AB C" gets the message about spaces after the loop and
    // not the general one about invalid characters.
    if (OptionOrderIsAlnum(c) || std::isspace(static_cast<unsigned char>(c)))
      continue;
    if (foreign && std::string_view("&*-./").find(c) != std::string_view::npos)
      continue;
    OptionOrderRefusal refusal = OptionOrderRefuse(kInvalidSymbol, OptionOrderFocus::kSymbol);
    if (foreign)
      refusal.text += kForeignSymbol;
    return refusal;
  }
  if (symbol.find(' ') != std::string::npos)
    return OptionOrderRefuse(kSymbolSpaces, OptionOrderFocus::kSymbol);
  return std::nullopt;
}

std::optional<OptionOrderRefusal> OptionOrderCheckAccount(const std::string &account) {
  using namespace option_order_text;
  switch (OptionAccountFault(account)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return OptionOrderRefuse(kMissingCustomer, OptionOrderFocus::kAccount);
  case OptionTextFault::kTooLong:
    return OptionOrderRefuse(kCustomerTooLong, OptionOrderFocus::kAccount);
  case OptionTextFault::kInvalid:
    break;
  }
  return OptionOrderRefuse(kInvalidCustomer, OptionOrderFocus::kAccount);
}

// Hands over reads.expiry by reference; it is written only when the check passes.
std::optional<OptionOrderRefusal> OptionOrderCheckGoodFor(const OptionOrderEntry &entry, OptionOrderReads &reads) {
  return CheckOptionGoodFor(entry.gftMinutes, entry.gftSeconds, entry.newYorkNow, reads.expiry);
}

std::optional<OptionOrderRefusal> OptionOrderCheckGoodTill(const OptionOrderEntry &entry, OptionOrderReads &reads) {
  return CheckOptionGoodTill(entry.gttTime, entry.newYorkNow, reads.expiry);
}

} // namespace

std::string TrimOptionOrderText(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  // Only the view shrinks; the one copy is made at the return. The empty test must come first,
  // since front() on an empty view is undefined, and it also ends the loop for text made up of
  // blanks.
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// A good-for time: minutes and seconds after now, whole numbers, one of
// them may be empty. A time that would run past the day's last second is
// refused: a wrapped time would expire the order at once the next morning.
std::optional<OptionOrderRefusal> CheckOptionGoodFor(const std::string &gftMinutes, const std::string &gftSeconds,
                                                     const plat::SystemTime &newYorkNow,
                                                     std::optional<int32_t> &expiry) {
  // One refusal serves every failure in this function, with the focus on the minutes; the log
  // lines tell the causes apart.
  const OptionOrderRefusal refusal =
      OptionOrderRefuse(option_order_text::kSpecifyGft, OptionOrderFocus::kMinutes, OptionOrderBox::kTicket);
  const std::string minutesText = TrimOptionOrderText(gftMinutes);
  const std::string secondsText = TrimOptionOrderText(gftSeconds);
  if (minutesText.empty() && secondsText.empty())
    return refusal;
  int32_t seconds = 0;
  if (!minutesText.empty()) {
    // The ranges also keep the sums small: at most 1440 * 60 + 86400 = 172800 seconds are added to
    // the time of day, far inside an int32_t.
    const dov::NumberOr<int32_t> minutes = dov::ReadInt32InRange(minutesText, "GFT minutes", 0, 24 * 60);
    if (!minutes) {
      BugOutLog(2, kOptionOrderChecksSource, __LINE__, "COptionOrder GFT minutes refused: %s",
                minutes.error().Describe().c_str());
      return refusal;
    }
    seconds += *minutes * 60;
  }
  if (!secondsText.empty()) {
    const dov::NumberOr<int32_t> more = dov::ReadInt32InRange(secondsText, "GFT seconds", 0, 24 * 3600);
    if (!more) {
      BugOutLog(2, kOptionOrderChecksSource, __LINE__, "COptionOrder GFT seconds refused: %s",
                more.error().Describe().c_str());
      return refusal;
    }
    seconds += *more;
  }
  const plat::SystemTime &now = newYorkNow;
  // Works on the time of day alone; the date in newYorkNow plays no part.
  const int32_t end = now.wHour * 3600 + now.wMinute * 60 + now.wSecond + seconds;
  // An end at exactly 23:59:59 still passes; one second more is refused.
  if (end > kOptionOrderLastSecond) {
    BugOutLog(2, kOptionOrderChecksSource, __LINE__, "COptionOrder GFT of %d s passes the end of the day", seconds);
    return refusal;
  }
  // Packs the time as decimal hhmmss. At 14:50:30 with 15 minutes, end is 53430 + 900 = 54330,
  // which gives 15 hours, 5 minutes and 30 seconds, so 150530.
  expiry = (end / 3600) * 10000 + (end / 60 % 60) * 100 + end % 60;
  return std::nullopt;
}

std::optional<OptionOrderRefusal> CheckOptionGoodTill(const std::optional<plat::SystemTime> &gttTime,
                                                      const plat::SystemTime &newYorkNow,
                                                      std::optional<int32_t> &expiry) {
  using namespace option_order_text;
  if (!gttTime)
    return OptionOrderRefuse(kSpecifyGtt, OptionOrderFocus::kTime, OptionOrderBox::kTicket);
  const plat::SystemTime &t = *gttTime;
  const plat::SystemTime &now = newYorkNow;
  // Tuples compare from the year down to the second, so a later day wins whatever its hour.
  // Milliseconds are left out, so a time within the current second does not count as passed.
  const auto key = [](const plat::SystemTime &s) {
    return std::make_tuple(s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond);
  };
  if (key(t) < key(now))
    return OptionOrderRefuse(kGttPassed, OptionOrderFocus::kTime, OptionOrderBox::kTicket);
  // The hour alone decides: 17:59:59 passes and 18:00:00 does not.
  if (t.wHour >= 18)
    return OptionOrderRefuse(kGttAfterSix, OptionOrderFocus::kTime, OptionOrderBox::kTicket);
  // The date served only the comparison above and is not stored. 09:05:07 becomes 90507, and the
  // leading zero returns when BuildOptionCustomerExtra prints six digits.
  expiry = t.wHour * 10000 + t.wMinute * 100 + t.wSecond;
  return std::nullopt;
}

// The length is tested before the characters, so text that is both too long and badly spelled is
// reported as kTooLong.
OptionTextFault OptionAccountFault(std::string_view account) {
  if (account.empty())
    return OptionTextFault::kEmpty;
  if (account.size() > 20)
    return OptionTextFault::kTooLong;
  for (char c : account)
    if (!OptionOrderIsAlnum(c) && c != '_' && c != '-')
      return OptionTextFault::kInvalid;
  return OptionTextFault::kNone;
}

// Stricter than the account rule: "_" and "-" are invalid here.
OptionTextFault OptionBranchFault(std::string_view branch) {
  if (branch.empty())
    return OptionTextFault::kEmpty;
  if (branch.size() > 4)
    return OptionTextFault::kTooLong;
  for (char c : branch)
    if (!OptionOrderIsAlnum(c))
      return OptionTextFault::kInvalid;
  return OptionTextFault::kNone;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print a refusal in a failed
// comparison. The enums appear as their numbers.
void PrintTo(const OptionOrderRefusal &refusal, std::ostream *os) {
  *os << "{\"" << refusal.text << "\", focus " << static_cast<int>(refusal.focus) << ", box "
      << static_cast<int>(refusal.box) << ", title \"" << refusal.title << "\"}";
}

// The order of the checks decides which message a trader with several mistakes sees first. After a
// refusal, reads holds just what was read up to that point: a bad strike leaves the quantity set
// and the strike at 0. Use it only when the result is empty.
std::optional<OptionOrderRefusal> CheckOptionOrderEntry(const OptionOrderEntry &entry, bool extraAllowed,
                                                        OptionOrderReads &reads) {
  using namespace option_order_text;
  using F = OptionOrderFocus;
  // Starts from nothing, so an expiry read for an earlier timed order cannot reach one that has
  // none.
  reads = {};
  if (entry.optionTradingBlocked)
    return OptionOrderRefuse(kNotPermissioned, F::kNone);
  // Stored even when the branch is not checked, because the GFT and GTT test below compares it
  // with the document's branch.
  reads.branch = TrimOptionOrderText(entry.branch);
  if (entry.canTradeAccounts)
    if (auto refusal = OptionOrderCheckBranch(reads.branch))
      return refusal;
  // Equal flags mean neither box or both, so one comparison catches the two mistakes. The put/call
  // and open/close tests work the same way.
  if (entry.buy == entry.sell)
    return OptionOrderRefuse(kMissingInstruction, F::kNone);
  if (entry.call == entry.put)
    return OptionOrderRefuse(kPutOrCall, F::kNone);
  if (entry.open == entry.close)
    return OptionOrderRefuse(kOpenOrClose, F::kNone);

  const std::string quantityText = TrimOptionOrderText(entry.quantity);
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(quantityText, "option quantity");
  // Covers text that cannot be read as well as a number below 1. An empty field is refused without
  // a log line, since nothing was typed that could explain the failure.
  if (!quantity || *quantity < 1) {
    if (!quantity && !quantityText.empty())
      BugOutLog(2, kOptionOrderChecksSource, __LINE__, "COptionOrder quantity refused: %s",
                quantity.error().Describe().c_str());
    return OptionOrderRefuse(kBadQuantity, F::kQuantity);
  }
  reads.quantity = *quantity;

  if (auto refusal = OptionOrderCheckSymbol(entry.symbol))
    return refusal;

  const std::string strikeText = TrimOptionOrderText(entry.strike);
  const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(strikeText, "option strike");
  // Written as !(x > 0) so that a NaN would be refused along with zero.
  if (!strike || !(*strike > 0)) {
    if (!strike && !strikeText.empty())
      BugOutLog(2, kOptionOrderChecksSource, __LINE__, "COptionOrder strike refused: %s",
                strike.error().Describe().c_str());
    return OptionOrderRefuse(kMissingStrike, F::kStrike);
  }
  reads.strike = *strike;

  reads.account = TrimOptionOrderText(entry.account);
  if (auto refusal = OptionOrderCheckAccount(reads.account))
    return refusal;

  reads.extra = TrimOptionOrderText(entry.extra);
  // extraAllowed counts only when there is text; an empty field passes whatever it says. The
  // refusal has no message because kOwn means that the text was already dealt with elsewhere.
  if (!reads.extra.empty() && !extraAllowed)
    return OptionOrderRefuse("", F::kExtra, OptionOrderBox::kOwn);

  const bool gft = entry.tif == "GFT";
  const bool gtt = entry.tif == "GTT";
  // Comes before the times are read, so a timed order on another branch is refused for its branch
  // even if its time is wrong too.
  if ((gft || gtt) && reads.branch != entry.documentBranch)
    return OptionOrderRefuse(kTimedOnOwnBranch, F::kTif, OptionOrderBox::kTicket);
  // Any other time in force leaves reads.expiry empty, and the order then gets no generated E-
  // item.
  if (gft)
    if (auto refusal = OptionOrderCheckGoodFor(entry, reads))
      return refusal;
  if (gtt)
    if (auto refusal = OptionOrderCheckGoodTill(entry, reads))
      return refusal;

  if (entry.price.empty())
    return OptionOrderRefuse(kMissingPrice, F::kPrice);
  reads.price = TrimOptionOrderText(entry.price);
  // CAB must stand alone: "CAB" passes and "CAB 1" is refused. The comparison is case-sensitive.
  if (reads.price.find("CAB") != std::string::npos && reads.price != "CAB")
    return OptionOrderRefuse(kNothingWithCab, F::kPrice);
  return std::nullopt;
}

std::optional<OptionOrderRefusal> CheckOptionOrderPrice(const std::string &normalized, bool ob, std::string &price) {
  using namespace option_order_text;
  if (normalized.empty())
    return OptionOrderRefuse(kPriceError, OptionOrderFocus::kPrice);
  // price is written before the decimals are checked, so it may have changed even when the answer
  // is a refusal. With ob set, "1.25" becomes "1.25 OB".
  price = ob ? normalized + " OB" : normalized;
  if (!HasAtMostTwoDecimals(price))
    return OptionOrderRefuse(kTwoDecimals, OptionOrderFocus::kNone);
  return std::nullopt;
}

// With expiry 90507, day 19, route value "X" and nothing typed, the result is "E-090507 OD-19
// D-X".
std::string BuildOptionCustomerExtra(const std::optional<int32_t> &expiry, int expirationDay,
                                     const std::string &routeValue, const std::string &extra) {
  std::string typed = extra;
  std::string text;
  // Typed E- items are removed only when the order has its own expiry; without one they stay as
  // typed.
  if (expiry) {
    text = fmt::sprintf("E-%06d ", *expiry);
    typed = RemoveTokenValue(typed, "E");
  }
  text += fmt::sprintf("OD-%i ", expirationDay);
  typed = RemoveTokenValue(typed, "OD");
  if (!routeValue.empty())
    text += "D-" + routeValue + " ";
  // Each generated item ends in a blank, which separates it from the next; trimming drops the last
  // one when nothing typed follows. The generated items lead, so the cut to 95 characters takes
  // the end of the typed text first.
  text = TrimOptionOrderText(text + typed);
  return text.substr(0, 95);
}

void FillOptionOrderRequest(NewOrderRequest &request, const OptionOrderFill &fill) {
  // The items first: a whole customer-extra text also fills the account
  // and trader fields, which the ticket's own values then replace.
  request.SetOtherItems(TrimOptionOrderText(ApplyCustomerExtraText(request, fill.customerExtra, fill.station)));
  ParseOptionSymbolText(fill.optionKey, &request);
  request.SetSideText(fill.buy ? "BUY" : "SL");
  if (fill.call)
    request.SetCall(1);
  else
    request.SetPut(1);
  // The box gives the default, and the position's answer wins when it is 'O' or 'C': with open
  // ticked and 'C' from the position, the order closes. Any other value, such as the default 0,
  // leaves the box's choice.
  char openClose = fill.open ? 'O' : 'C';
  if (fill.positionOpenClose == 'O' || fill.positionOpenClose == 'C')
    openClose = fill.positionOpenClose;
  request.SetOpenClose(openClose);
  request.SetCustomer(fill.account);
  request.SetQuantity(fill.quantity);
  request.SetDeliverTo(fill.customer.clearingFirm);
  request.SetTrader(fill.trader);
  request.SetBranch(fill.branch);
  // Either the firm or the customer flag is set here, not both. Capacities 'W' and '*' count as
  // customer and get the BD marker on top.
  if (fill.customer.capacity == 'P') {
    request.SetFlag(kReqFirm, 1);
  } else {
    request.SetFlag(kReqCustomer, 1);
    if (fill.customer.capacity == 'W' || fill.customer.capacity == '*')
      request.SetFlag(kReqBDMarker, 1);
  }
  request.SetTimeInForce(GetTifEntryName(fill.tif.c_str()));
  request.SetRoute(fill.destination);
  // The boxes as shown now: a ticket kept open never sends less than it shows.
  request.SetCovered(fill.covered ? 1 : 0);
  // With covered ticked, the uncovered field is left alone. Otherwise both are written, zeros
  // included, so an unticked box replaces an earlier value.
  if (!fill.covered)
    request.SetUncovered(fill.uncovered ? 1 : 0);
  request.SetAllOrNone(fill.allOrNone ? 1 : 0);
  // Sets the flag only; the " OB" in the price text comes from CheckOptionOrderPrice, so both
  // steps need the same ob value.
  if (fill.ob)
    request.SetFlag(kReqOB, 1);
}

bool IsOptionExpirationPast(const plat::SystemTime &chosen, const plat::SystemTime &newYorkToday) {
  // Packs the date as yyyymmdd, so 19 January 2018 is 20180119 and a plain integer comparison
  // follows the calendar. The time of day is ignored, and today itself is not past.
  const int picked = chosen.wYear * 10000 + chosen.wMonth * 100 + chosen.wDay;
  const int today = newYorkToday.wYear * 10000 + newYorkToday.wMonth * 100 + newYorkToday.wDay;
  return picked < today;
}

} // namespace qel
