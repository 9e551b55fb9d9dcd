/*
 * Checks the request that FillImportOrderRequest builds from hand-made rows for stock, cover,
 * short and option orders. Results are read back through the request's getters, flags and
 * formatted customer extra, since several row values end up as items of that text.
 */
#include "app/trading/fx/OrderImportSend.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// Sets orderSymbol directly because no row check runs here and the request takes its symbol from
// that member.
ImportOrderRow OrderImportSendRow(const char *instruction, const char *symbol) {
  ImportOrderRow row;
  row.instruction = instruction;
  row.quantity = 100;
  row.quantityValue = 100;
  row.symbol = symbol;
  row.orderSymbol = symbol;
  row.priceText = "10.5";
  row.customer = "ACCT1";
  row.route = "NSDQ";
  return row;
}

TEST(OrderImportSend, StockRowTakesItsOwnTifAndTheDialogsBranch) {
  ImportOrderRow row = OrderImportSendRow("S", "IBM");
  row.tif = "GTC";
  row.customerExtra = "Z-G";
  row.settlement = 2;
  NewOrderRequest request;
  // The customer has no deliver-to code, so the firm's DOVX is used and cut to its first three
  // characters, DOV.
  FillImportOrderRequest(row, {.tif = "DAY", .branch = "AB12"}, {.trader = "TRADER123", .firm = "DOVX"},
                         {.typeLetter = 'P'}, "NSDQ", request);
  EXPECT_EQ(request.GetTimeInForce(), "GTC");
  EXPECT_EQ(request.GetBranch(), "AB12");
  EXPECT_EQ(request.GetSideText(), "SL");
  EXPECT_EQ(request.GetQuantity(), 100);
  EXPECT_EQ(request.GetRoute(), "NSDQ");
  EXPECT_EQ(request.GetCapacity(), 'P');
  EXPECT_EQ(std::string(request.Fields().deliverTo), "DOV");
  // A GTC sell carries no DNR/DNI flag.
  EXPECT_FALSE(request.HasFlag(kReqDoNotReduce));
  EXPECT_FALSE(request.HasFlag(kReqDoNotIncrease));
  EXPECT_DOUBLE_EQ(request.GetLimitPrice(), 10.5);
  EXPECT_EQ(request.Fields().sellerDays, 2);
  // The added blanks make the search match a whole item, even when it is the first or last in the
  // text.
  EXPECT_NE((" " + request.FormatCustomerExtra("") + " ").find(" Z-MG "), std::string::npos)
      << request.FormatCustomerExtra("");
}

// One request is filled three times, so each part also depends on the previous order being cleared
// away.
TEST(OrderImportSend, BuyToCoverGtcDriverAndLocated) {
  ImportOrderRow row = OrderImportSendRow("C", "IBM");
  row.tif = "GTC";
  NewOrderRequest request;
  FillImportOrderRequest(row, {.tif = "DAY", .branch = "AB12"}, {}, {}, "NSDQ", request);
  EXPECT_TRUE(request.HasFlag(kReqMark3));
  EXPECT_TRUE(request.HasFlag(kReqDoNotReduce));
  // Driver on a MASTER route puts Z after the import's M.
  ImportOrderRow master = OrderImportSendRow("B", "IBM");
  master.route = "XMASTER";
  master.customerExtra = "Z-G";
  FillImportOrderRequest(master, {.tif = "DAY", .branch = "AB12", .driver = true}, {}, {}, "XMASTER", request);
  EXPECT_NE((" " + request.FormatCustomerExtra("") + " ").find(" Z-MZG "), std::string::npos)
      << request.FormatCustomerExtra("");
  ImportOrderRow shortSale = OrderImportSendRow("T", "IBM");
  // Three things must agree for the locate item: the dialog's choice, a short side, which T gives,
  // and the customer's selfLocate.
  FillImportOrderRequest(shortSale, {.tif = "DAY", .located = true}, {}, {.selfLocate = true}, "NSDQ", request);
  EXPECT_NE(request.FormatCustomerExtra("").find("A-SELFLOC"), std::string::npos) << request.FormatCustomerExtra("");
}

TEST(OrderImportSend, OptionRowCarriesItsSeriesAndDay) {
  ImportOrderRow row = OrderImportSendRow("B", "IBM CALL 19JAN18 150 OPEN");
  row.orderSymbol = "IBM";
  row.type = 'C';
  row.expirationDay = 19;
  row.expirationMonth = 1;
  row.expirationYear = 18;
  row.strike = 150;
  row.openClose = 'O';
  NewOrderRequest request;
  FillImportOrderRequest(row, {.tif = "DAY"}, {}, {.typeLetter = 'C'}, "NSDQ", request);
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_TRUE(request.HasFlag(kReqCall));
  EXPECT_TRUE(request.HasFlag(kReqCustomer));
  EXPECT_EQ(request.GetMaturityDay(), 19);
  EXPECT_DOUBLE_EQ(request.GetStrike(), 150);
  EXPECT_EQ(request.GetOpenClose(), 'O');
  // The expiration day travels twice, in the maturity and as an OD- item in the customer extra.
  EXPECT_NE(request.FormatCustomerExtra("").find("OD-19"), std::string::npos) << request.FormatCustomerExtra("");
  const NewOrderArgs args = ImportOrderArgs(row);
  EXPECT_EQ(args.route, "NSDQ");
  EXPECT_EQ(args.rateLimitFlag, 0);
}

} // namespace
} // namespace qel
