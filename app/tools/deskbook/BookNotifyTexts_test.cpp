/*
 * Builds two orders by hand, wraps each in a book record and checks the texts read from it. The
 * first is a stock order that came in the order dialect, the second a put option that is one side
 * of a cross.
 */
#include "app/tools/deskbook/BookNotifyTexts.h"

#include <gtest/gtest.h>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/deskbook/BookOrder.h"

namespace qel {
namespace {

TEST(BookNotifyTexts, AStockOrderAndAnOptionCrossSide) {
  OrderData stockRecord;
  DotOrderImpl stock(&stockRecord);
  stock.SetSide("BUY");
  stock.SetSymbol("IBM");
  stock.SetInstrumentLetter('S');
  stock.SetPriceText("25.5");
  stock.SetAccount("ACC1");
  stock.SetTimeNumber(93512);
  stock.SetFromOrderMessage(true);
  // The record holds a reference to the order, so the order is declared first and outlives it.
  BookOrder stockBook(stock);
  const BookNotifyOrderTexts s = BookNotifyTextsOf(stockBook);
  EXPECT_EQ(s.sideDisplay, "BUY");
  EXPECT_EQ(s.sideText, "BUY");
  EXPECT_EQ(s.symbol, "IBM");
  EXPECT_EQ(s.symbolText, "IBM");
  EXPECT_EQ(s.priceText, "25.5");
  EXPECT_EQ(s.account, "ACC1");
  EXPECT_EQ(s.timeHhmmss, 93512);
  EXPECT_TRUE(s.fromDovFix);
  EXPECT_FALSE(s.option);
  EXPECT_FALSE(s.optionCurrencyOrMultileg);
  EXPECT_FALSE(s.crossSide);

  OrderData optionRecord;
  DotOrderImpl option(&optionRecord);
  option.SetSide("SL");
  option.SetSymbol("IBM");
  // This one letter has to answer both checks below, that the order is an option and that it is a
  // put.
  option.SetInstrumentLetter('P');
  option.SetExpiryMonth(3);
  option.SetExpiryYear(2027);
  option.SetStrike(120);
  // The two extra items are what sets this order apart as a cross side; the stock order has
  // neither and expects none.
  option.SetExtraItemG("CAAB");
  option.SetExtraItemS("DEMO");
  BookOrder optionBook(option);
  const BookNotifyOrderTexts o = BookNotifyTextsOf(optionBook);
  EXPECT_TRUE(o.option);
  EXPECT_TRUE(o.optionCurrencyOrMultileg);
  EXPECT_TRUE(o.put);
  EXPECT_EQ(o.expiryMonth, 3);
  EXPECT_EQ(o.expiryYear, 2027);
  EXPECT_DOUBLE_EQ(o.strike, 120);
  EXPECT_FALSE(o.fromDovFix);
  EXPECT_TRUE(o.crossSide);
  EXPECT_FALSE(o.crossKey.empty());
}

} // namespace
} // namespace qel
