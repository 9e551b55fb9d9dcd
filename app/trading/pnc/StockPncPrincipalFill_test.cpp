// The principal fill's booking, its customer-extra items and the customer's
// fill report.
#include "app/trading/pnc/StockPncPrincipalFill.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// The firm stands opposite the customer: on a buy order CUST1 buys and FIRM1 sells, and on a sell
// order they swap. The order account is CUST1 either way.
StockPncPrincipalFill StockPncPrincipalFillOf(bool buy) {
  StockPncPrincipalFill fill;
  fill.firm = "KTW";
  fill.orderBuy = buy;
  fill.buyBranch = "BB1";
  fill.sellBranch = "SB1";
  fill.buyCustomer = buy ? "CUST1" : "FIRM1";
  fill.sellCustomer = buy ? "FIRM1" : "CUST1";
  fill.orderAccount = "CUST1";
  fill.quantity = 300;
  fill.symbol = "IBM";
  fill.ticketPriceText = "10.05";
  fill.trader = "JOE";
  return fill;
}

TEST(StockPncPrincipalFillTest, BookingTakesThePrincipalSide) {
  // The expected side is the firm's, the reverse of the customer's. The short flag changes only
  // the buy orders, where the firm sells and "SL" becomes "SSHRT"; where the firm buys it has no
  // effect.
  struct Case {
    const char *name;
    bool buy, shortSale;
    std::string side, account, branch;
  } cases[] = {
      {"buy order", true, false, "SL", "FIRM1", "SB1"},
      {"buy order, Short", true, true, "SSHRT", "FIRM1", "SB1"},
      {"sell order", false, false, "BUY", "FIRM1", "BB1"},
      {"sell order, Short", false, true, "BUY", "FIRM1", "BB1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockPncPrincipalFill fill = StockPncPrincipalFillOf(c.buy);
    fill.crossShort = c.shortSale;
    const StockPncPrincipalText text = BuildActFillOrderText(fill);
    EXPECT_EQ(text.side, c.side);
    EXPECT_EQ(text.principalAccount, c.account);
    EXPECT_EQ(text.text,
              "KTW\n" + c.branch + " !SEQ!\nFILL_ORDER CUST1\n" + c.side + "\n300 IBM 10.05\nDAY P\n\nFIRM1.JOE\n");
  }

  StockPncPrincipalFill settled = StockPncPrincipalFillOf(true);
  settled.cashSettlement = true;
  settled.sellerDays = 3;
  // The extra items have to be in the fill before the text is built, as they end its last line,
  // after the account and trader.
  settled.customerExtra = ActFillCustomerExtra("ST1_B0042", "X0001", "Riskless", "LOC9");
  EXPECT_EQ(BuildActFillOrderText(settled).text, "KTW\nSB1 !SEQ!\nFILL_ORDER CUST1\nSL\n300 IBM 10.05\n"
                                                 "DAY CASH SELLER 3 P\n\nFIRM1.JOE X-ST1_B0042 G-X0001 AY-R AX-LOC9\n");
  settled.nextDaySettlement = true;
  // Cash and seller days are cleared so that "ND" stands alone between "DAY" and "P".
  settled.cashSettlement = false;
  settled.sellerDays = 0;
  EXPECT_NE(BuildActFillOrderText(settled).text.find("\nDAY ND P\n"), std::string::npos);
  EXPECT_EQ(ActFillCustomerExtra("K1", "X2", "Principal", ""), "X-K1 G-X2 AY-P");
}

TEST(StockPncPrincipalFillTest, CustomerFillReport) {
  StockPncFillReport report;
  // The stamp brings its own line end, and the branch and sequence follow on the next line.
  report.stamp = "KTW MAN xxxx R 031825 0930\n";
  report.branch = "ABC";
  report.sequence = 42;
  report.sideWord = "BOT";
  report.quantity = 300;
  report.symbol = "IBM";
  report.ticketPriceText = "10.05";
  report.orderPriceText = "10.10";
  report.timeInForce = "DAY";
  report.mmid = "ARCA";
  report.hour = 9;
  report.minute = 30;
  report.second = 5;
  // The time 9, 30, 5 is padded to "093005". The numeric order price gets "LMT" after it, while
  // the fill price stands on the quantity line.
  EXPECT_EQ(BuildActFillReportText(report), "KTW MAN xxxx R 031825 0930\nABC 42\nBOT\n300 IBM 10.05\n"
                                            "ON 10.10 LMT\nFILLS DAY\n\n000 ARCA0 /0 093005\n");
  // Order prices of "0" and "MKT" are printed as given, with no "LMT" before the line end.
  for (const char *price : {"0", "MKT"}) {
    report.orderPriceText = price;
    EXPECT_NE(BuildActFillReportText(report).find(std::string("\nON ") + price + "\nFILLS"), std::string::npos)
        << price;
  }
}

} // namespace
} // namespace qel
