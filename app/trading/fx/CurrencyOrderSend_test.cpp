/*
 * Takes entries through both sending steps and reads the results back. The first test looks at the
 * filled request: quantity, route, price and extra items. The second formats a filled request and
 * parses the text again with the same message class, so it checks the fields a reader of the
 * message would find, not the exact text.
 */
#include "app/trading/fx/CurrencyOrderSend.h"

#include <gtest/gtest.h>

#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"

namespace qel {
namespace {

// DEFAULT routing lets the quote's route show through in the request. Price and value date are not
// set here, because the filling step takes both from the quote.
CurrencyOrderEntry CurrencySendEntry(const char *pair, const char *side, const char *quantity, bool flipped) {
  CurrencyOrderEntry entry;
  entry.pair = pair;
  entry.sideText = side;
  entry.quantityText = quantity;
  entry.flipped = flipped;
  entry.account = "ACCT1";
  entry.routing = "DEFAULT";
  entry.branch = "AB12";
  return entry;
}

TEST(CurrencyOrderSend, RequestTakesTheSidesDealerAndTheNonDollarQuantity) {
  const CurrencySideQuote quote{110.5, "ABMOFX", 20260105, "9:30:15:0", "Q77"};
  CurrencyOrderEntry entry = CurrencySendEntry("USD/JPY", "BUY", "1000000", false);
  entry.price = quote.price;
  NewOrderRequest request;
  ASSERT_TRUE(FillCurrencyOrderRequest(entry, quote, true, {.trader = "TR1", .deliverTo = "DOV"}, request));
  EXPECT_EQ(request.GetSymbol(), "USD/JPY CURRENCY");
  // 1000000 dollars at 110.5 are 110500000 yen, while the FQ item below keeps the 1000000 as
  // typed.
  EXPECT_EQ(request.GetQuantity(), 110500000);
  EXPECT_EQ(request.GetRoute(), "ABMOFX");
  EXPECT_DOUBLE_EQ(request.GetLimitPrice(), 110.5);
  // The items are searched for one by one, so the test does not depend on their order in the text.
  const std::string extra = request.FormatCustomerExtra("");
  for (const char *item : {"SD-20260105", "FQ-1000000", "CN-ACCT1", "O-USD", "Z-W"})
    EXPECT_NE(extra.find(item), std::string::npos) << item << " in " << extra;
  // A routing other than DEFAULT goes where it says, whoever quoted.
  entry.routing = "RUZA";
  // The same request is filled a second time, which works because filling clears it first.
  ASSERT_TRUE(FillCurrencyOrderRequest(entry, quote, false, {}, request));
  EXPECT_EQ(request.GetRoute(), "RUZA");
  // The yen amount of 100 million dollars passes 32 bits: nothing is filled.
  entry.quantityText = "100000000";
  EXPECT_FALSE(FillCurrencyOrderRequest(entry, quote, false, {}, request));
}

TEST(CurrencyOrderSend, MessageIsAFillOrKillForeignExchangeLimitWithTheQuoteId) {
  const CurrencySideQuote quote{1.2345, "ANATFX", 20260105, "", "QID1"};
  CurrencyOrderEntry entry = CurrencySendEntry("EUR/USD", "SL", "1000000", false);
  NewOrderRequest request;
  ASSERT_TRUE(FillCurrencyOrderRequest(entry, quote, true, {.trader = "TR1", .deliverTo = "DOV"}, request));
  const std::string text = FormatCurrencyOrderMessage(request, "AB12", true, quote.quoteId);
  ASSERT_FALSE(text.empty());
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  ASSERT_GT(message.Parse(text, false), 0) << text;
  EXPECT_STREQ(message.GetFieldText(dov::tag::kMsgType), "D");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kOrdType), "F");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kSecurityType), "FOR");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kHandlInst), "1");
  // The request was filled with DAY; the 4 shows that the formatting step replaced it.
  EXPECT_STREQ(message.GetFieldText(dov::tag::kTimeInForce), "4");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kText), "Pending");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kSettlementText), "T+3");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kQuoteID), "QID1");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kSymbol), "EUR/USD CURRENCY");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kOrderQty), "1000000");
  const std::string id = message.GetFieldText(dov::tag::kClOrdID);
  // The date at the front changes daily, so just the last 11 characters are compared, the length
  // of -AB12-!SEQ!.
  EXPECT_EQ(id.substr(id.size() - 11), "-AB12-!SEQ!") << id;
  // Without T+3 and without a quote id neither field is there.
  const std::string plain = FormatCurrencyOrderMessage(request, "AB12", false, "");
  dov::CZovevFIX second(dov::CZovevFIX::kOrder);
  ASSERT_GT(second.Parse(plain, false), 0) << plain;
  EXPECT_STREQ(second.GetFieldText(dov::tag::kQuoteID), "");
  EXPECT_STREQ(second.GetFieldText(dov::tag::kSettlementText), "");
}

} // namespace
} // namespace qel
