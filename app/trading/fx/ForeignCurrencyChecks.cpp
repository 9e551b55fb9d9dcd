/*
 * Checks a stock order whose limit is in another currency than the stock's, and collects what is
 * needed to send it. The steps run in a fixed order and the first failure returns its message, the
 * field to focus and the kind of box. Later steps build on earlier ones: the price is normalised
 * before it is converted, and the hedge is worked out from the quantity and price already
 * accepted. The conversion arrives ready made with its own copy of the instruction, and that copy
 * decides the rate.
 */
#include "app/trading/fx/ForeignCurrencyChecks.h"

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kForeignChecksSource = "TradeInForeignCurrencyDisplay";

} // namespace

// The caller's text is replaced on success alone, so after a refusal it still holds what was
// typed. Blank input is caught first to get its own message; otherwise it would share the one for
// unreadable prices. A market price normalises to MKT and is refused, as there would be no number
// to convert.
std::optional<ForeignOrderRefusal> CheckForeignLimitPrice(std::string &priceText) {
  const auto refuse = [](const char *text) {
    return std::optional<ForeignOrderRefusal>(ForeignOrderRefusal{text, ForeignOrderField::kPrice});
  };
  if (TrimmedCopy(priceText).empty())
    return refuse("Missing Price.");
  const std::string price = NormalizePriceText(priceText, false, false);
  if (price.empty())
    return refuse("Invalid Price.");
  if (price == "MKT")
    return refuse("Please enter a limit price.");
  priceText = price;
  return std::nullopt;
}

// Fields of checked are filled as the steps pass, so after a refusal some may already be set; use
// them when the result is empty. The entry changes too: its price is normalised and a branch in
// use is trimmed.
std::optional<ForeignOrderRefusal> CheckForeignCurrencyOrder(ForeignOrderEntry &entry,
                                                             const ForeignCurrencyConversion &conversion,
                                                             ForeignOrderStation &station,
                                                             ForeignOrderChecked &checked) {
  using F = ForeignOrderField;
  const auto refuse = [](std::string text, F focus, ForeignOrderBox box = ForeignOrderBox::kPlain) {
    return std::optional<ForeignOrderRefusal>(ForeignOrderRefusal{std::move(text), focus, box});
  };
  const std::string instruction = TrimmedCopy(entry.instruction);
  if (instruction == "Buy")
    checked.sideText = "BUY";
  else if (instruction == "Sell")
    checked.sideText = "SL";
  else if (instruction == "Sell Short")
    checked.sideText = "SSHRT";
  else
    return refuse("Specify an instruction.", F::kInstruction);
  const dov::NumberOr<int32_t> quantity =
      dov::ReadQuantity32(TrimmedCopy(entry.quantityText), "foreign order quantity");
  // Unreadable text and a number of zero or less get the same message, but the reader's error is
  // logged just for the first, since a readable number has no error to describe.
  if (!quantity || *quantity <= 0) {
    if (!quantity)
      BugOutLog(4, kForeignChecksSource, __LINE__, "%s", quantity.error().Describe().c_str());
    return refuse("Specify a quantity.", F::kQuantity);
  }
  checked.quantity = *quantity;
  if (entry.symbol.empty())
    return refuse("Missing Symbol", F::kSymbol);
  if (const std::optional<std::string> refusal = SymbolRefusal(entry.symbol, false))
    return refuse(*refusal, F::kSymbol, ForeignOrderBox::kError);
  if (entry.symbol.find(' ') != std::string::npos)
    return refuse("Symbol may not contain spaces", F::kSymbol);
  if (std::optional<ForeignOrderRefusal> refusal = CheckForeignLimitPrice(entry.priceText))
    return refusal;
  // This refers to the normalised text the check above has just written, so the conversion and the
  // hedge below work from the same price.
  const std::string &price = entry.priceText;
  checked.convertedPrice = conversion.ConvertedPrice(price);
  if (checked.convertedPrice.empty())
    return refuse("Cannot convert limit price to currency of stock.", F::kPrice);
  const ForeignCurrencyTerms &terms = conversion.Terms();
  if (terms.limitCurrency.empty())
    return refuse("Missing Currency of Limit Price.", F::kCurrency);
  if (terms.tradeCurrency.empty())
    return refuse("Missing Currency of Trade.", F::kNone);
  // One side has to be the dollar and, by the next check, the other must not be. That leaves one
  // foreign currency, the one the hedge is dealt in.
  if (terms.limitCurrency != "USD" && terms.tradeCurrency != "USD")
    return refuse("The currency specified or the securitiy's currency of trade must be USD.", F::kNone);
  if (terms.limitCurrency == terms.tradeCurrency)
    return refuse("The currency specified and the securitiy's currency of trade cannot be the same.", F::kNone);
  if (entry.customer.empty())
    return refuse("Specify a customer.", F::kCustomer);
  if (const std::optional<std::string> refusal = CustomerRefusal(entry.customer, false))
    return refuse(*refusal, F::kCustomer, ForeignOrderBox::kError);
  if (TrimmedCopy(entry.route).empty())
    return refuse("Missing route.", F::kRoute);
  checked.destination = TrimmedCopy(station.ResolveDestination(TrimmedCopy(entry.route), entry.symbol));
  if (checked.destination.empty())
    return refuse("Invalid route.", F::kRoute);
  // The size test comes first because size() is unsigned and size() - 6 would wrap on a shorter
  // name. The ending is tested on the resolved destination, so a route that resolves to a MASTER
  // name is refused as well.
  if (checked.destination.size() >= 6 && checked.destination.compare(checked.destination.size() - 6, 6, "MASTER") == 0)
    return refuse("Trade in Foreign Currency not allowed for MASTER orders", F::kNone);
  if (entry.branchInUse) {
    entry.branch = TrimmedCopy(entry.branch);
    if (entry.branch.empty())
      return refuse("No Branch.", F::kBranch);
    if (const std::optional<std::string> refusal = BranchRefusal(entry.branch, false))
      return refuse(*refusal, F::kBranch, ForeignOrderBox::kError);
  }
  if (station.IsOffFloorOptionsOnly(entry.customer))
    return refuse("This customer account is only authorized\nto send Options orders in the off-floor account.",
                  F::kNone);
  // The hedge's quantity in the foreign currency must fit an order.
  const std::optional<int32_t> hedge = ForeignHedgeQuantity(conversion.Amount(*quantity, price, entry.symbol));
  if (!hedge)
    return refuse("Quantity exceeds maximum allowed value.", F::kQuantity);
  checked.hedgeQuantity = *hedge;
  return std::nullopt;
}

} // namespace qel
