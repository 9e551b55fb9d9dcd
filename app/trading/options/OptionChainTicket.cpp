/*
 * Vets an option chain order in stages, splits a series text into its parts and builds the order's
 * customer-extra text. Each check returns nullopt to accept, or a refusal that carries the
 * message, the field to focus and the kind of box; values it reads go out through a reference
 * parameter. Nothing is kept between calls, so the caller passes results on itself, such as the
 * quantity that both the max-show check and the extra items compare against.
 */
#include "app/trading/options/OptionChainTicket.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "libdov/dialect/CustomerExtra.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kOptionChainTicketSource = "app\\trading\\options\\OptionChainTicket";

OptionOrderRefusal OptionChainTicketBox(const char *text, OptionOrderFocus focus = OptionOrderFocus::kNone) {
  return {.text = text, .focus = focus, .box = OptionOrderBox::kTicket};
}

OptionOrderRefusal OptionChainTicketError(const char *text, OptionOrderFocus focus) {
  return {.text = text, .focus = focus, .box = OptionOrderBox::kError};
}

// An edit's whole number; empty text is none. A text that is no number, or
// one out of range, is refused and logged.
bool OptionChainTicketReadWhole(const std::string &typed, const char *field, std::optional<int32_t> &value) {
  const std::string text = TrimOptionOrderText(typed);
  // Reset before the first return, so empty or refused text cannot leave an earlier number in the
  // caller's variable.
  value.reset();
  if (text.empty())
    return true;
  const dov::NumberOr<int32_t> number = dov::ReadQuantity32(text, field);
  if (!number) {
    BugOutLog(2, kOptionChainTicketSource, __LINE__, "COptionPointNClick %s refused: %s", field,
              number.error().Describe().c_str());
    return false;
  }
  // A zero is no limit.
  if (*number > 0)
    value = *number;
  return true;
}

} // namespace

std::optional<OptionOrderRefusal> CheckOptionChainEntry(const OptionChainTicketEntry &entry,
                                                        OptionChainTicketReads &reads) {
  using namespace option_chain_text;
  using F = OptionOrderFocus;
  // Clears what an earlier call left. A later refusal can still leave the quantity or price filled
  // in, so reads counts only when nullopt comes back.
  reads = {};
  if (entry.optionTradingBlocked)
    return OptionChainTicketBox(option_order_text::kNotPermissioned);
  if (entry.side != "BUY" && entry.side != "SL")
    return OptionChainTicketBox(kMissingInstruction);
  if (entry.callPut != "CALL" && entry.callPut != "PUT")
    return OptionChainTicketBox(kMissingCallPut);
  if (entry.selectedRow < 0 || entry.selectedRow >= entry.rowCount)
    return OptionChainTicketBox(kMissingSeriesInList);
  // Must stay ahead of the comparison below, which dereferences rowSeries.
  if (!entry.rowSeries)
    return OptionChainTicketBox(kMissingSeries);
  // The texts are compared character by character, so "150" and "150.00" count as different
  // series.
  if (*entry.rowSeries != entry.series)
    return OptionChainTicketBox(kSeriesMismatch);
  const std::string quantityText = TrimOptionOrderText(entry.quantity);
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(quantityText, "option chain quantity");
  if (!quantity || *quantity < 1) {
    // Only text that was typed but could not be read is logged; an empty field or a 0 is refused
    // without a log line. The !quantity test also guards the error() call.
    if (!quantity && !quantityText.empty())
      BugOutLog(2, kOptionChainTicketSource, __LINE__, "COptionPointNClick quantity refused: %s",
                quantity.error().Describe().c_str());
    return OptionChainTicketBox(kBadQuantity, F::kQuantity);
  }
  reads.quantity = *quantity;
  // The clamp turns a negative free quantity into 0, which any quantity from 1 up exceeds. An
  // equal quantity passes: 10 against 10 free is accepted, 10 against 9 is not.
  if (entry.masterFree && *quantity > std::max<int64_t>(*entry.masterFree, 0))
    return OptionChainTicketBox(kOverMaster, F::kQuantity);
  reads.price = TrimOptionOrderText(entry.price);
  if (reads.price.empty())
    return OptionChainTicketBox(kMissingPrice, F::kPrice);
  // Finds "CAB" anywhere in the trimmed text, so "CAB 1.00" is refused while exactly "CAB" goes
  // through.
  if (reads.price.find("CAB") != std::string::npos && reads.price != "CAB")
    return OptionChainTicketBox(option_order_text::kNothingWithCab, F::kPrice);
  return std::nullopt;
}

// The price is written only on acceptance; after a refusal it still holds whatever the caller had
// in it.
std::optional<OptionOrderRefusal> CheckOptionChainPrice(const std::string &typed, const std::string &normalized,
                                                        std::string &price) {
  if (normalized.empty()) {
    // An exact match, so typed has to arrive trimmed, as CheckOptionChainEntry leaves it in
    // reads.price.
    if (typed == "CAB") {
      price = typed;
      return std::nullopt;
    }
    return OptionChainTicketBox(option_chain_text::kPriceError, OptionOrderFocus::kPrice);
  }
  if (!HasAtMostTwoDecimals(normalized))
    return OptionChainTicketError(option_order_text::kTwoDecimals, OptionOrderFocus::kNone);
  price = normalized;
  return std::nullopt;
}

std::optional<OptionOrderRefusal> CheckOptionChainBranch(const std::string &branch) {
  using F = OptionOrderFocus;
  switch (OptionBranchFault(branch)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return OptionChainTicketBox(option_chain_text::kNoBranch, F::kBranch);
  case OptionTextFault::kTooLong:
    return OptionChainTicketError(option_order_text::kBranchTooLong, F::kBranch);
  // Breaks out to the return after the switch, which gives every path a result.
  case OptionTextFault::kInvalid:
    break;
  }
  return OptionChainTicketError(option_order_text::kInvalidBranch, F::kBranch);
}

std::optional<OptionOrderRefusal> CheckOptionChainAccount(const std::string &account) {
  using F = OptionOrderFocus;
  // As with the branch, an empty text gets the ticket box, while a text that is too long or
  // invalid gets the error box.
  switch (OptionAccountFault(account)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return OptionChainTicketBox(option_chain_text::kMissingCustomer, F::kAccount);
  case OptionTextFault::kTooLong:
    return OptionChainTicketError(option_order_text::kCustomerTooLong, F::kAccount);
  case OptionTextFault::kInvalid:
    break;
  }
  return OptionChainTicketError(option_order_text::kInvalidCustomer, F::kAccount);
}

std::optional<OptionOrderRefusal> CheckOptionChainTimeInForce(const OptionChainTimeEntry &entry,
                                                              std::optional<int32_t> &expiry) {
  // An order that is neither GFT nor GTT leaves here with no expiry, even if the variable held one
  // from an earlier try.
  expiry.reset();
  const bool gft = entry.tif == "GFT";
  const bool gtt = entry.tif == "GTT";
  if (!gft && !gtt)
    return std::nullopt;
  // Reached only by timed orders; a DAY order for another branch has already passed.
  if (entry.branch != entry.documentBranch)
    return OptionChainTicketBox(option_order_text::kTimedOnOwnBranch, OptionOrderFocus::kTif);
  if (gft)
    return CheckOptionGoodFor(entry.gftMinutes, entry.gftSeconds, entry.newYorkNow, expiry);
  return CheckOptionGoodTill(entry.gttTime, entry.newYorkNow, expiry);
}

std::optional<OptionOrderRefusal> CheckOptionChainShow(const OptionChainShowEntry &entry, OptionChainShowReads &reads) {
  using namespace option_chain_text;
  using F = OptionOrderFocus;
  reads = {};
  if (!OptionChainTicketReadWhole(entry.maxShow, "max show", reads.maxShow))
    return OptionChainTicketBox(kBadQuantity, F::kMaxShow);
  // Both numbers are read before the route rules, so an unreadable minimum is reported ahead of a
  // max show that the route forbids.
  if (!OptionChainTicketReadWhole(entry.minQuantity, "minimum quantity", reads.minQuantity))
    return OptionChainTicketBox(kBadQuantity, F::kMinQuantity);
  if (reads.maxShow && entry.tif != "OPG" && entry.price != "MKT CLO" && entry.route.ends_with("MASTER"))
    return OptionChainTicketBox(kMaxShowMaster, F::kMaxShow);
  // A minimum equal to the quantity is refused too: 10 of 10 fails, 9 of 10 passes.
  if (reads.minQuantity && entry.tif == "IOC" && entry.routeTakesMinQuantity && *reads.minQuantity >= entry.quantity)
    return OptionChainTicketBox(kMinQuantity, F::kMinQuantity);
  return std::nullopt;
}

OptionChainSeriesParts ParseOptionChainSeries(const std::string &series) {
  // Three letters a month with no separators, so a month's offset divided by 3 is its index from
  // 0.
  static constexpr const char *kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  OptionChainSeriesParts parts;
  const size_t blank = series.find(' ');
  // With no blank, find gives npos and the min picks 19, so the root is at most 19 characters
  // either way.
  parts.root = series.substr(0, std::min<size_t>(blank, 19));
  if (blank == std::string::npos)
    return parts;
  std::string rest = series.substr(blank + 1);
  const size_t next = rest.find(' ');
  const std::string expiry = rest.substr(0, next);
  std::string monthYear = expiry;
  // Anything but a leading letter means a two-character day: "17JAN18" gives day 17 and leaves
  // "JAN18". The cast is needed because isalpha is undefined for negative char values.
  if (!monthYear.empty() && !std::isalpha(static_cast<unsigned char>(monthYear[0]))) {
    const std::string day = monthYear.substr(0, 2);
    if (const dov::NumberOr<int32_t> d = dov::ReadInt32InRange(day, "series day", 1, 31))
      parts.day = *d;
    // substr(2) would throw on a single character, hence the size test.
    monthYear = monthYear.size() > 2 ? monthYear.substr(2) : std::string();
  }
  if (monthYear.size() >= 3) {
    const std::string month = monthYear.substr(0, 3);
    const char *found = std::strstr(kMonths, month.c_str());
    // A match across two months, such as "ANF" at offset 1, is dropped by the remainder test.
    // "MAR" at offset 6 gives 6 / 3 + 1 = 3.
    if (found && (found - kMonths) % 3 == 0)
      parts.month = static_cast<int>((found - kMonths) / 3) + 1;
    // The year stays two digits, 18 for "JAN18". The size test above keeps substr(3, 2) from
    // throwing; a bare "JAN" just yields empty text.
    if (const dov::NumberOr<int32_t> y = dov::ReadInt32InRange(monthYear.substr(3, 2), "series year", 0, 99))
      parts.year = *y;
  }
  // A part that cannot be read keeps its 0 and the caller gets no error, so a zero has to be
  // treated as unknown.
  if (next != std::string::npos)
    if (const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(rest.substr(next + 1), "series strike"))
      parts.strike = *strike;
  return parts;
}

std::string BuildOptionChainCustomerExtra(const OptionChainExtraItems &items) {
  namespace ce = dov::customer_extra;
  const ce::Limits &limits = ce::kRecordWrite;
  std::string text = TrimOptionOrderText(items.description);
  // Each call rewrites the whole text, and a replaced item moves to the end, so the order of the
  // calls below is the order of the items.
  const auto set = [&](const char *key, const std::string &value) { text = ce::Replace(text, key, value, limits); };
  if (!items.z.empty())
    set("Z", items.z);
  if (!items.dir.empty())
    set("D", items.dir);
  // Padded to six digits so that a morning time keeps its leading zero: 93005 becomes "093005".
  if (items.expiry)
    set("E", fmt::sprintf("%06d", *items.expiry));
  if (items.maxShow && *items.maxShow < items.quantity)
    set("M", std::to_string(*items.maxShow));
  if (items.minQuantity)
    set("MQ", std::to_string(*items.minQuantity));
  // Unlike the other keys, an item already in the text wins over the ticket's own value.
  if (ce::FindValue(text, "OD", ce::kRecordRead).empty())
    set("OD", fmt::sprintf("%i", items.expiryDay));
  if (!items.groupId.empty())
    set("G", items.groupId);
  if (!items.station.empty())
    set("S", items.station);
  return TrimOptionOrderText(text);
}

} // namespace qel
