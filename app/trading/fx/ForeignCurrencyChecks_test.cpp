#include "app/trading/fx/ForeignCurrencyChecks.h"

#include <functional>
#include <gtest/gtest.h>

namespace qel {
namespace {

class ForeignChecksStation : public ForeignOrderStation {
public:
  // NOWHERE gives an empty destination, which the check reports as an invalid route. DEFAULT is
  // turned into another name, so the passing test can tell the resolved destination from the typed
  // route.
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    if (route == "NOWHERE")
      return {};
    return route == "DEFAULT" ? "NSDQ" : route;
  }
  bool IsOffFloorOptionsOnly(const std::string &customer) override { return customer == "OFFFLOOR"; }
};

// Tells the conversion which currencies are quoted in dollars, as in EUR/USD. For these a price in
// the currency is multiplied by the rate to get dollars.
bool ForeignChecksUsdQuoted(const std::string &currency) { return currency == "EUR" || currency == "GBP"; }

// Valid as it stands when combined with a dollar stock, a euro limit and a pair quote, so a row's
// refusal comes from its own change.
ForeignOrderEntry ForeignChecksEntry() {
  ForeignOrderEntry entry;
  entry.instruction = "Buy";
  entry.quantityText = "100";
  entry.symbol = "IBM";
  entry.priceText = "20";
  entry.customer = "ACCT1";
  entry.route = "DEFAULT";
  return entry;
}

TEST(ForeignCurrencyChecks, ABuyOfAUsStockInEurosConvertsWithTheBid) {
  const ForeignCurrencyConversion conversion({"USD", "EUR", "Buy"}, ForeignPairQuote{1.2, 1.25},
                                             ForeignChecksUsdQuoted);
  ForeignOrderEntry entry = ForeignChecksEntry();
  ForeignChecksStation station;
  ForeignOrderChecked checked;
  EXPECT_FALSE(CheckForeignCurrencyOrder(entry, conversion, station, checked));
  EXPECT_EQ(checked.sideText, "BUY");
  // Buying a dollar stock with euros means selling euros, which deals at the bid: 20 * 1.2 = 24.
  // The ask would have given 25.
  EXPECT_EQ(checked.convertedPrice, "24");
  EXPECT_EQ(checked.destination, "NSDQ");
  // 100 shares at 20 euros are 2000 euros. The limit is already in the foreign currency, so no
  // rate enters this figure.
  EXPECT_EQ(checked.hedgeQuantity, 2000);
}

TEST(ForeignCurrencyChecks, RefusalsInOrder) {
  struct Case {
    std::function<void(ForeignOrderEntry &)> change;
    const char *trade;
    const char *limit;
    const char *text;
  };
  // The middle columns are the stock's currency and the limit's. A missing stock currency is
  // reported as a failed conversion, because the conversion is tried before the currencies are
  // looked at. USD with USD converts at a factor of 1, gets past that step and is refused for
  // being the same.
  const Case cases[] = {
      {[](ForeignOrderEntry &e) { e.instruction = " "; }, "USD", "EUR", "Specify an instruction."},
      {[](ForeignOrderEntry &e) { e.quantityText = "0"; }, "USD", "EUR", "Specify a quantity."},
      {[](ForeignOrderEntry &e) { e.quantityText = "1e3"; }, "USD", "EUR", "Specify a quantity."},
      {[](ForeignOrderEntry &e) { e.symbol.clear(); }, "USD", "EUR", "Missing Symbol"},
      {[](ForeignOrderEntry &e) { e.symbol = "ABCDEFGHIJKLMNOPQRST"; }, "USD", "EUR",
       "Maximum Symbol length exceeded."},
      {[](ForeignOrderEntry &e) { e.symbol = "BRK.B"; }, "USD", "EUR",
       "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces."},
      {[](ForeignOrderEntry &e) { e.symbol = "BRK B"; }, "USD", "EUR", "Symbol may not contain spaces"},
      {[](ForeignOrderEntry &e) { e.priceText = " "; }, "USD", "EUR", "Missing Price."},
      {[](ForeignOrderEntry &e) { e.priceText = "MKT"; }, "USD", "EUR", "Please enter a limit price."},
      {[](ForeignOrderEntry &) {}, "GBP", "EUR", "Cannot convert limit price to currency of stock."},
      {[](ForeignOrderEntry &) {}, "", "EUR", "Cannot convert limit price to currency of stock."},
      {[](ForeignOrderEntry &) {}, "USD", "USD",
       "The currency specified and the securitiy's currency of trade "
       "cannot be the same."},
      {[](ForeignOrderEntry &e) { e.customer.clear(); }, "USD", "EUR", "Specify a customer."},
      {[](ForeignOrderEntry &e) { e.route = "NOWHERE"; }, "USD", "EUR", "Invalid route."},
      {[](ForeignOrderEntry &e) { e.route = "XMASTER"; }, "USD", "EUR",
       "Trade in Foreign Currency not allowed for MASTER orders"},
      {[](ForeignOrderEntry &e) { e.branchInUse = true, e.branch = "ABCDE"; }, "USD", "EUR",
       "Maximum Branch length exceeded."},
      {[](ForeignOrderEntry &e) { e.customer = "OFFFLOOR"; }, "USD", "EUR",
       "This customer account is only authorized\nto send Options orders in the off-floor account."},
      // 100,000,000 shares at 30 euros: a hedge past 32 bits.
      {[](ForeignOrderEntry &e) { e.quantityText = "100000000", e.priceText = "30"; }, "USD", "EUR",
       "Quantity exceeds maximum allowed value."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // No pair quote for EUR/GBP: no rate, no converted price.
    const bool quoted = std::string(c.trade) == "USD" || std::string(c.limit) == "USD";
    const ForeignCurrencyConversion conversion({c.trade, c.limit, "Buy"},
                                               quoted ? std::optional<ForeignPairQuote>({1.2, 1.25}) : std::nullopt,
                                               ForeignChecksUsdQuoted);
    ForeignOrderEntry entry = ForeignChecksEntry();
    c.change(entry);
    ForeignChecksStation station;
    ForeignOrderChecked checked;
    const std::optional<ForeignOrderRefusal> refusal = CheckForeignCurrencyOrder(entry, conversion, station, checked);
    // ASSERT ends the test here when nothing was refused; the next line dereferences the optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, c.text);
  }
}

} // namespace
} // namespace qel
