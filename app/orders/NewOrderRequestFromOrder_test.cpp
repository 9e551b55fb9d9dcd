/*
 * Checks how an order's record is turned into a new request, reading the result through the
 * request's getters, flags and fields. Each test fills a DayOrder record, runs FromOrder with the
 * same sender and compares what was kept, replaced or dropped. The cases cover the customer-extra
 * items, the choice of branch, the instructions a parent order holds back, and the option fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"

namespace qel {

namespace {

// An order of the day over its own record.
struct DayOrder {
  // The order works on the record through a bare pointer, so a test may change the record after
  // construction and FromOrder sees the change.
  DayOrder() : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = "BR2";
    record->sequence = 42;
    record->sideWord = "SL";
    record->symbol = "IBM";
    record->priceText = "25.5";
    record->timeInForce = "DAY";
    record->quantity = 1000;
    record->account = "ACC";
    record->capacityLetter = 'A';
    record->destinationFirm = "DF";
    record->targetLocation = "EDGX";
    record->customerExtra = "ACC.TR A-SELFLOC Q-1 WORD S-ST1";
    record->itemS = "ST1";
  }
  // Declared before the order, so it is built first and destroyed last; the order's pointer needs
  // both.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

// The station and branch differ from the record's "ST1" and "BR2", so each check shows which side
// a value came from.
const RequestSender kSender{.traderId = "TRADER", .station = "ST9", .branch = "NOW", .branches = {"BR1", "BR2"}};

TEST(NewOrderRequestFromOrderTest, KeepsTheItemsItHasNoFieldFor) {
  DayOrder day;
  NewOrderRequest request;
  request.SetSequence(7);
  request.FromOrder(day.order, kSender);

  EXPECT_EQ(request.Fields().sequence, 0); // the send path numbers it
  EXPECT_STREQ(request.Fields().itemA, "SELFLOC");
  // The account and trader word, the A item and the S item have fields of their own; what is left
  // keeps its order.
  EXPECT_EQ(request.GetOtherItems(), "Q-1 WORD");
  EXPECT_EQ(request.GetCustomer(), "ACC");
  EXPECT_STREQ(request.Fields().trader, "TRADER");
  EXPECT_EQ(request.GetRoute(), "EDGX");
  EXPECT_EQ(request.GetSideText(), "SL");
  EXPECT_EQ(request.GetQuantity(), 1000);
  EXPECT_DOUBLE_EQ(request.GetLimitPrice(), 25.5);
  EXPECT_EQ(request.GetStation(), "ST1");
  // The leading word is made anew from the customer and the sender's trader, so "ACC.TR" becomes
  // "ACC.TRADER". The order's own station "ST1" wins over the "ST9" passed in.
  EXPECT_EQ(request.FormatCustomerExtra("ST9"), "ACC.TRADER A-SELFLOC Q-1 WORD S-ST1");
}

TEST(NewOrderRequestFromOrderTest, BranchIsTheUsersCurrentOneForHisOwnOrders) {
  struct Case {
    const char *orderBranch;
    // A branch in the sender's list gives way to "NOW"; "br1" is kept because the comparison is
    // case-sensitive.
    const char *expected;
  } const kCases[] = {{"BR2", "NOW"}, {"BR1", "NOW"}, {"OTHER", "OTHER"}, {"br1", "br1"}};
  for (const auto &c : kCases) {
    DayOrder day;
    day.record->branch = c.orderBranch;
    NewOrderRequest request;
    request.FromOrder(day.order, kSender);
    EXPECT_EQ(request.GetBranch(), c.expected) << c.orderBranch;
  }
}

TEST(NewOrderRequestFromOrderTest, AParentOrderGivesNoInstructionsOrSettlement) {
  constexpr uint32_t kInstructions = kReqAllOrNone | kReqNotHeld | kReqDoNotIncrease | kReqDoNotReduce | kReqTryToStop |
                                     kReqNextDaySettlement | kReqCashSettlement | kReqBDMarker;
  for (const bool parent : {false, true}) {
    DayOrder day;
    OrderData &r = *day.record;
    r.allOrNone = r.notHeld = r.doNotIncrease = r.doNotReduce = r.tryToScale = true;
    r.nextDaySettlement = r.cashSettlement = r.brokerDealer = true;
    r.sellerDays = 5;
    r.covered = true;
    MasterOrder master("P1", "IBM", "BUY");
    if (parent)
      r.masterOrder = &master;
    NewOrderRequest request;
    request.FromOrder(day.order, kSender);
    // The parent was declared after the day order and is destroyed first, so the link is cleared
    // before the record could outlive it.
    r.masterOrder = nullptr;
    EXPECT_EQ(request.GetFlags() & kInstructions, parent ? 0u : kInstructions) << parent;
    EXPECT_EQ(request.Fields().sellerDays, parent ? 0 : 5) << parent;
    EXPECT_EQ(request.HasFlag(kReqCovered), !parent) << parent;
  }
}

TEST(NewOrderRequestFromOrderTest, OptionSeriesAndOrderFields) {
  DayOrder day;
  OrderData &r = *day.record;
  r.instrument = 'P';
  r.openClose = 'C';
  r.maturityDay = 17;
  r.maturityMonth = 1;
  r.maturityYear = 27;
  r.strike = 150;
  r.customer = true;
  r.listingLetters = "-";
  r.routingCode = "OVR";
  r.boothCode = "B7";
  r.itemT = "SUB";
  r.senderSubId = "TAX";
  r.customerExtra = "ACC.TR W-WV";
  r.priceText = "";
  NewOrderRequest request;
  request.FromOrder(day.order, kSender);
  EXPECT_TRUE(request.HasFlag(kReqPut));
  EXPECT_FALSE(request.HasFlag(kReqCall));
  EXPECT_EQ(request.GetOpenClose(), 'C');
  // The instrument letter 'P' gives the put, and day 17, month 1 and year 27 read "17JAN27". The
  // 'C' of openClose is a separate field and makes no call.
  EXPECT_EQ(request.GetSecurityKey(nullptr), "IBM_PUT_17JAN27_150");
  EXPECT_TRUE(request.HasFlag(kReqCustomer));
  EXPECT_STREQ(request.Fields().primaryExchange, ""); // "-" is no exchange
  EXPECT_STREQ(request.Fields().routingCode, "OVR");
  EXPECT_STREQ(request.Fields().boothId, "B7");
  EXPECT_STREQ(request.Fields().itemT, "SUB");
  EXPECT_STREQ(request.Fields().itemW, "WV");
  EXPECT_EQ(request.GetTextMember(), "TAX");
  EXPECT_EQ(request.GetFlags() & kReqPriceFlags, 0u); // no price text, no price flags
}

} // namespace

} // namespace qel
