/*
 * Turns dialog text and order figures into the results the dialogs show, keeping no state between
 * calls. The price step and the bust check both read typed text through the dov readers, whose
 * failures come back as values: the step then starts from 0, while the check logs the error and
 * refuses. The status text is chosen by a chain of early returns, so the order of its tests
 * decides which state wins.
 */
#include "app/tools/deskbook/BookDialogRules.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kBookDialogRulesSource = "BookDialogRules.cpp";

// Matches case-sensitively and anywhere in the text, even inside a longer word.
bool BookHasWord(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

} // namespace

std::string BookFillQuoteLine(const BookFillQuote &quote) {
  return fmt::format("{}-{}  {}x{}", dov::FormatPriceText(quote.bid), dov::FormatPriceText(quote.ask), quote.bidSize,
                     quote.askSize);
}

std::string BookFillPriceStep(const std::string &text, bool buy, int delta, const BookFillQuote &quote) {
  // The typed number before any order-type word; "MKT" and the quote words
  // carry none.
  const dov::NumberOr<double> typed = dov::ReadPrice(text, "fill price", dov::ReadMode::kPrefix);
  double price = typed ? *typed : 0;
  const double mid = (quote.bid + quote.ask) / 2;
  bool keyword = true;
  if (BookHasWord(text, "MKT")) {
    price = buy ? quote.ask : mid;
  } else if (BookHasWord(text, "BID") || BookHasWord(text, "ASK") || BookHasWord(text, "LAST") ||
             BookHasWord(text, "MID")) {
    // Each match overwrites the one before, so precedence follows these tests and not the typed
    // order: "MID BID" gives the mid-point.
    if (BookHasWord(text, "BID"))
      price = quote.bid;
    if (BookHasWord(text, "ASK"))
      price = quote.ask;
    if (BookHasWord(text, "LAST"))
      price = quote.last;
    if (BookHasWord(text, "MID"))
      price = mid;
  } else {
    keyword = false;
    price += delta < 0 ? quote.tick : -quote.tick;
  }
  if (price < 0)
    price = 0;
  // Four decimals are kept only for a typed number with a tick below 0.01; with two, 10.25 plus
  // 0.0001 would print as 10.25 and the step would be lost.
  std::string stepped = fmt::sprintf(keyword || quote.tick >= 0.01 ? "%.2f" : "%.4f", price);
  // MKT and the quote words are not put back, so "MKT CLO" becomes "10.50 CLO" and the next step
  // moves that number by a tick.
  for (const char *word : {"STP", "OB", "CLO", "WOW"})
    if (BookHasWord(text, word))
      stepped += std::string(" ") + word;
  return stepped;
}

BookBustChoice CheckBookBustChoice(const std::vector<BookActionExecution> &executions, int32_t executedTotal,
                                   const std::string &quantityText, const std::string &priceText) {
  const dov::NumberOr<double> price = dov::ReadPrice(priceText, "bust price");
  // Written as a negated comparison so that NaN is refused too. Only an unreadable price is
  // logged; a readable 0 is just refused.
  if (!price || !(*price > 0)) {
    if (!price)
      BugOutLog(1, kBookDialogRulesSource, __LINE__, "%s", price.error().Describe().c_str());
    return {{}, 0, "Missing Price.", 0, true};
  }
  // Commas are dropped from a copy, so "1,000" reads as 1000 while a refusal can still quote the
  // text as typed.
  std::string digits = quantityText;
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(digits, "bust quantity");
  if (!quantity || *quantity <= 0) {
    if (!quantity)
      BugOutLog(1, kBookDialogRulesSource, __LINE__, "%s", quantity.error().Describe().c_str());
    return {{}, 0, "Missing Quantity.", 1, true};
  }
  if (*quantity > executedTotal)
    return {{}, 0, "You have entered too many shares to bust.", 1, true};
  const std::optional<std::string> found = BookFindExecution(executions, *price, *quantity);
  if (!found)
    return {{}, 0, "You have no trade which matches " + quantityText + " shares at a price of " + priceText, -1, false};
  // The quantity returned is the one asked for, which may be less than the execution's own.
  return {*found, *quantity, {}, -1, false};
}

std::string RelatedOrderStatusText(const RelatedOrderFacts *order) {
  if (!order)
    return {};
  if (order->rejected)
    return "Rejected";
  if (order->executed > 0) {
    if (order->open <= 0)
      return "Filled";
    std::string text = "Partially Filled";
    if (order->pendingCancel > 0)
      text += order->hasReplacing ? " & Pending Change" : " & Pending Cancel";
    return text;
  }
  // The test against 0 keeps an order whose counts are all zero from reading as canceled; it ends
  // as "Unknown".
  if (order->cancelled > 0 && order->cancelled >= order->total)
    return "Canceled";
  if (order->open <= 0 || order->pendingCancel <= 0) {
    if (order->open > 0)
      return order->acknowledgedOpen ? "Open" : "Pending";
    return "Unknown";
  }
  // From here both open and pendingCancel are above 0, so only the kind of request is left to
  // tell.
  if (order->hasReplacing) {
    // The prices are compared as text, so "10" and "10.00" would count as a price change.
    if (order->priceText != order->replacingPriceText)
      return "Pending Change Price  from " + order->priceText + " to " + order->replacingPriceText;
    return "Pending Change Quantity";
  }
  return "Pending Cancel";
}

} // namespace qel
