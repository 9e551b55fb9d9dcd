#pragma once
// The option order ticket without its window: the checks of what the trader
// typed, in the order the ticket runs them, the customer-extra text the
// order carries (expiry, option day and route items before the typed
// items) and the filling of the order request. The ticket reads its
// controls into an OptionOrderEntry and asks the station for the live price
// and the destination between the checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/KtwCustomer.h"
#include "platform/core/Types.h"

namespace qel {

class NewOrderRequest;

namespace option_order_text {
inline constexpr const char *kNotPermissioned = "You are not permissioned to trade options.";
inline constexpr const char *kNoBranch = "No Branch";
inline constexpr const char *kBranchTooLong = "Maximum Branch length exceeded.";
inline constexpr const char *kInvalidBranch =
    "Invalid Branch is entered.  Branch may only contain letters and numbers.";
inline constexpr const char *kMissingInstruction = "Missing Instruction";
inline constexpr const char *kPutOrCall = "You MUST specify either a Put or a Call";
inline constexpr const char *kOpenOrClose = "You MUST specify either OPEN or CLOSE";
inline constexpr const char *kBadQuantity = "Bad Quantity";
inline constexpr const char *kMissingSymbol = "Missing Symbol";
inline constexpr const char *kSymbolTooLong = "Maximum Symbol length exceeded.";
inline constexpr const char *kInvalidSymbol =
    "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
inline constexpr const char *kForeignSymbol = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
inline constexpr const char *kSymbolSpaces = "Symbol may not contain spaces";
inline constexpr const char *kMissingStrike = "Missing Strike";
inline constexpr const char *kMissingCustomer = "Missing Customer";
inline constexpr const char *kCustomerTooLong = "Maximum Customer length exceeded.";
inline constexpr const char *kInvalidCustomer =
    "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
inline constexpr const char *kTimedOnOwnBranch = "GFT and GTT orders may only be entered on your Branch.";
inline constexpr const char *kSpecifyGft = "Specify a 'Good For Time'.";
inline constexpr const char *kSpecifyGtt = "Specify a 'Good Till Time'.";
inline constexpr const char *kGttPassed = "'Good Till Time' must be AFTER current time.";
inline constexpr const char *kGttAfterSix = "Specify a 'Good Till Time' before 6PM NYC time.";
inline constexpr const char *kMissingPrice = "Missing Price";
inline constexpr const char *kNothingWithCab = "Nothing else is allowed with CAB";
inline constexpr const char *kPriceError = "Error in Price Field";
inline constexpr const char *kTwoDecimals = "Please limit price to 2 decimal places.";
inline constexpr const char *kNoRoute = "No route selected.";
inline constexpr const char *kCustomerNotAdded = "Customer not added.";
inline constexpr const char *kPastExpiration = "Warning! You selected a date that has already past!";
} // namespace option_order_text

// Blanks, tabs and line ends off both ends.
std::string TrimOptionOrderText(std::string_view text);

// The control a refusal puts the focus on.
enum class OptionOrderFocus {
  kNone,
  kBranch,
  kQuantity,
  kSymbol,
  kStrike,
  kAccount,
  kExtra,
  kTif,
  kMinutes,
  kTime,
  kPrice,
  kMaxShow,
  kMinQuantity,
  kDescription
};

// Where a refusal is shown: the application's error box, a box owned by the
// ticket, or nowhere here (the extra-text check shows its own).
enum class OptionOrderBox { kError, kTicket, kOwn };

struct OptionOrderRefusal {
  std::string text{};
  OptionOrderFocus focus = OptionOrderFocus::kNone;
  OptionOrderBox box = OptionOrderBox::kError;
  // The box's title; empty: the application's name.
  std::string title{};
  bool operator==(const OptionOrderRefusal &) const = default;
};
void PrintTo(const OptionOrderRefusal &refusal, std::ostream *os);

// What is wrong with a typed account or branch, by the rules every option
// ticket shares: accounts of letters, digits, "_" and "-" up to 20
// characters, branches of letters and digits up to 4. The text is checked as
// given: the caller trims.
enum class OptionTextFault { kNone, kEmpty, kTooLong, kInvalid };
OptionTextFault OptionAccountFault(std::string_view account);
OptionTextFault OptionBranchFault(std::string_view branch);

// The timed orders' checks every option ticket shares. A good-for time is
// minutes and seconds after now (one may be empty), read through the
// range-checked readers; a time that would pass 23:59:59 New York is
// refused, never wrapped. A good-till time must be set, not before now and
// before 18:00. Either gives the E- item's time, hhmmss in New York.
std::optional<OptionOrderRefusal> CheckOptionGoodFor(const std::string &gftMinutes, const std::string &gftSeconds,
                                                     const plat::SystemTime &newYorkNow,
                                                     std::optional<int32_t> &expiry);
std::optional<OptionOrderRefusal> CheckOptionGoodTill(const std::optional<plat::SystemTime> &gttTime,
                                                      const plat::SystemTime &newYorkNow,
                                                      std::optional<int32_t> &expiry);

// What the ticket shows when the trader presses Send, as typed.
struct OptionOrderEntry {
  bool optionTradingBlocked = false;
  // The trader may choose accounts, so the branch is the trader's to type.
  bool canTradeAccounts = false;
  std::string branch{};
  std::string documentBranch{};
  bool buy = false;
  bool sell = false;
  bool call = false;
  bool put = false;
  bool open = false;
  bool close = false;
  std::string quantity{};
  std::string symbol{};
  std::string strike{};
  std::string account{};
  std::string extra{};
  std::string tif{};
  std::string gftMinutes{};
  std::string gftSeconds{};
  // The good-till picker's date and time (New York); none when it holds none.
  std::optional<plat::SystemTime> gttTime{};
  plat::SystemTime newYorkNow{};
  std::string price{};
};

// What the checks read out of the entry for the request.
struct OptionOrderReads {
  int32_t quantity = 0;
  double strike = 0;
  std::string branch{};
  std::string account{};
  std::string extra{};
  std::string price{};
  // The E- item's time, hhmmss in New York, for a GTT or GFT order.
  std::optional<int32_t> expiry{};
};

// Runs the checks up to the price's own words (the live price and the
// destination are the station's and follow in the ticket); the first that
// fails is the answer. extraAllowed is the customer-extra validator's word
// on the trimmed extra text (asked only when it is not empty).
std::optional<OptionOrderRefusal> CheckOptionOrderEntry(const OptionOrderEntry &entry, bool extraAllowed,
                                                        OptionOrderReads &reads);

// The price after the live price and normalising: empty is an error, " OB"
// is appended when OB is checked and at most two decimals are allowed.
std::optional<OptionOrderRefusal> CheckOptionOrderPrice(const std::string &normalized, bool ob, std::string &price);

// The customer-extra text of an order: the E- item (when the order has an
// expiry time, which then replaces the typed E- items), the OD- item of the
// option's expiration day (replacing the typed ones), the D- item of the
// route's value when it has one, then the typed items; at most 95
// characters.
std::string BuildOptionCustomerExtra(const std::optional<int32_t> &expiry, int expirationDay,
                                     const std::string &routeValue, const std::string &extra);

// What fills the request besides the price and the boxes' flags.
struct OptionOrderFill {
  bool buy = false;
  bool call = false;
  bool open = false;
  // The position's answer for open or close: 'O' or 'C' replace the box's.
  char positionOpenClose = 0;
  std::string optionKey{};
  std::string account{};
  int32_t quantity = 0;
  KtwCustomer customer{};
  std::string trader{};
  std::string branch{};
  std::string tif{};
  std::string destination{};
  std::string customerExtra{};
  std::string station{};
  // The boxes as shown when the request is filled.
  bool covered = false;
  bool uncovered = false;
  bool allOrNone = false;
  bool ob = false;
};
void FillOptionOrderRequest(NewOrderRequest &request, const OptionOrderFill &fill);

// The day the expiration picker opens on and the warning for a day that has
// passed: true when the chosen date is before today in New York.
bool IsOptionExpirationPast(const plat::SystemTime &chosen, const plat::SystemTime &newYorkToday);

} // namespace qel
