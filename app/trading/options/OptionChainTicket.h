#pragma once
// The option chain window's order ticket without its window: the checks of
// Send in the order the window runs them (the station's answers, the live
// price, the customer record and the destination, come between them), the
// series text's parts, and the customer-extra items the order carries. The
// refusals are the option tickets' own (OptionOrderChecks.h); the texts that
// differ from the option order ticket's are the chain's.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/OptionOrderChecks.h"

namespace qel {

namespace option_chain_text {
inline constexpr const char *kMissingInstruction = "Missing Instruction.";
inline constexpr const char *kMissingCallPut = "Missing Call/Put Indicator.";
inline constexpr const char *kMissingSeriesInList = "Missing Series in List.";
inline constexpr const char *kMissingSeries = "Missing Series.";
inline constexpr const char *kSeriesMismatch = "Series mismatch.  Please reselect series.";
inline constexpr const char *kBadQuantity = "Bad Quantity.";
inline constexpr const char *kOverMaster = "Order quantity exceeds outstanding master order quantity.";
inline constexpr const char *kMissingPrice = "Missing Price.";
inline constexpr const char *kPriceError = "Error in Price Field.";
inline constexpr const char *kNoBranch = "No Branch.";
inline constexpr const char *kMissingOpenClose = "Missing Open/Close.";
inline constexpr const char *kMissingCustomer = "Missing Customer.";
inline constexpr const char *kMaxShowMaster = "MaxShow not allowed for MASTER orders";
inline constexpr const char *kMinQuantity = "Minimum Quantity must be less than Quantity";
} // namespace option_chain_text

// What the ticket shows when Send is pressed, up to the price's words.
struct OptionChainTicketEntry {
  bool optionTradingBlocked = false;
  std::string side{};    // "BUY" or "SL"
  std::string callPut{}; // "CALL" or "PUT"
  // The chain's selected row: its index, the rows the list holds, and the
  // series text of the row at that index (none: no row there).
  int64_t selectedRow = -1;
  int64_t rowCount = 0;
  std::optional<std::string> rowSeries{};
  std::string series{}; // the ticket's series
  std::string quantity{};
  // The linked master's free quantity; none when not linked.
  std::optional<int64_t> masterFree{};
  std::string price{};
};

// What the checks read out of the entry.
struct OptionChainTicketReads {
  int32_t quantity = 0;
  std::string price{}; // trimmed
};

// Checks the permission, side, call/put, the selected row against the
// ticket's series, the quantity (a whole number from 1, through the
// range-checked reader) and the master's free quantity, then the price's
// words ("CAB" stands alone). A row index at or past the row count is no
// row.
std::optional<OptionOrderRefusal> CheckOptionChainEntry(const OptionChainTicketEntry &entry,
                                                        OptionChainTicketReads &reads);

// The price after the live price and normalising: empty is an error unless
// the price is "CAB"; more than two decimals is refused. The price to send
// is written to price.
std::optional<OptionOrderRefusal> CheckOptionChainPrice(const std::string &typed, const std::string &normalized,
                                                        std::string &price);

// The branch typed by a trader who chooses accounts, and the account, both
// trimmed by the caller.
std::optional<OptionOrderRefusal> CheckOptionChainBranch(const std::string &branch);
std::optional<OptionOrderRefusal> CheckOptionChainAccount(const std::string &account);

// The time in force: a timed order only on the trader's own branch; a
// good-for or good-till time as every option ticket checks it. The E-
// item's time is written to expiry.
struct OptionChainTimeEntry {
  std::string tif{};
  std::string branch{};
  std::string documentBranch{};
  std::string gftMinutes{};
  std::string gftSeconds{};
  std::optional<plat::SystemTime> gttTime{};
  plat::SystemTime newYorkNow{};
};
std::optional<OptionOrderRefusal> CheckOptionChainTimeInForce(const OptionChainTimeEntry &entry,
                                                              std::optional<int32_t> &expiry);

// Max Show and Min Qty against the route and the quantity. A max show on a
// route that ends with "MASTER" is refused (unless the order is "OPG" or
// "MKT CLO"); a minimum quantity not below the quantity is refused for IOC
// on a route that takes minimum quantities. The numbers are read through
// the range-checked readers; a text that is no number is refused.
struct OptionChainShowEntry {
  std::string maxShow{};
  std::string minQuantity{};
  std::string tif{};
  std::string price{};
  std::string route{};
  bool routeTakesMinQuantity = false;
  int32_t quantity = 0;
};
struct OptionChainShowReads {
  std::optional<int32_t> maxShow{};
  std::optional<int32_t> minQuantity{};
};
std::optional<OptionOrderRefusal> CheckOptionChainShow(const OptionChainShowEntry &entry, OptionChainShowReads &reads);

// A series text's parts: "IBM 17JAN18 150.00" (with the day) or
// "IBM JAN18 150.00" (day 0). An unknown month is 0.
struct OptionChainSeriesParts {
  std::string root{};
  int day = 0;
  int month = 0;
  int year = 0;
  double strike = 0;
};
OptionChainSeriesParts ParseOptionChainSeries(const std::string &series);

// The customer-extra text of a chain order: the description, then the
// items in the order "Z", "D", "E", "M", "MQ", "OD", "G", "S", each
// replacing an item of the same key; an "OD" item the description already
// holds is kept.
struct OptionChainExtraItems {
  std::string description{};
  std::string z{};   // "GE" ignores away markets; a sweep's "I" or "IGE"
  std::string dir{}; // the route's D- value; empty: none
  std::optional<int32_t> expiry{};
  std::optional<int32_t> maxShow{}; // sent only below the quantity
  std::optional<int32_t> minQuantity{};
  int32_t quantity = 0;
  int expiryDay = 0;
  std::string groupId{}; // a sweep's id
  std::string station{};
};
std::string BuildOptionChainCustomerExtra(const OptionChainExtraItems &items);

} // namespace qel
