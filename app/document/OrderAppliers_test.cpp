/*
 * Feeds router messages to the order appliers and checks the orders, positions, notices and popups
 * that result. Each test writes its messages as dialect text over one standard order, sends them
 * through ParseDovFix, and reads the main order collection and the recording fakes. The clock is
 * fixed and the collection is reset around each test, so results depend neither on the time of day
 * nor on earlier tests. Two table tests at the end cover the text classifier and the time-skew
 * wording.
 */
#include "app/document/OrderAppliers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/document/testing/RecordingApplierHooks.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

using Fields = std::initializer_list<std::pair<int, std::string>>;

class OrderAppliersTest : public ::testing::Test {
protected:
  OrderAppliersTest() {
    plat::SystemTime now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 14;
    now.wHour = 15;
    // 15:00 UTC in December is 10:00 in New York, the time the standard order carries in tag 60.
    clock.SetUtc(now);
    appliers.SetPorts(DocumentPorts{&notifier, &frame, nullptr});
    appliers.SetIdentity({"STA1", "AB", "TR1"});
    hooks.knownAccounts.insert("ACC1");
  }

  // A header sent minutesAgo minutes before the station's New York time.
  dov::RouterMessageHeader Header(int minutesAgo = 0) {
    plat::SystemTime ny{};
    // File times count 100-nanosecond units, so 600,000,000 make one minute; 30 minutes ago is
    // 09:30 here.
    plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime() - int64_t{minutesAgo} * 600'000'000, ny);
    dov::RouterMessageHeader h;
    h.queue_name = "ORDERS";
    // Every header gets a new number, so a repeated report in these tests arrives as a new message
    // and must be recognised by its contents.
    h.number = ++number;
    h.year = ny.wYear % 100;
    h.month = ny.wMonth;
    h.day = ny.wDay;
    h.hour = ny.wHour;
    h.minute = ny.wMinute;
    h.second = ny.wSecond;
    h.type = 'X';
    return h;
  }

  static std::string Id(int sequence) {
    return dov::EncodeDateLetters(2026, 12, 14) + "-AB-" + std::to_string(sequence);
  }

  // An order-dialect element of an order of 200 IBM at 20 (sequence 1)
  // with the fields given added or replaced.
  static std::string Fix(Fields fields) {
    std::vector<std::pair<int, std::string>> all = {
        {11, Id(1)}, {54, "1"}, {38, "200"},   {55, "IBM"},  {40, "2"},
        {44, "20"},  {59, "0"}, {115, "ACC1"}, {116, "TR1"}, {60, "20261214-10:00:00"}};
    // A tag already present is replaced in its place, otherwise it is added at the end; thus {55,
    // "MSFT"} changes the symbol and {35, "8"} is appended.
    for (const auto &[tag, value] : fields) {
      bool replaced = false;
      for (auto &field : all) {
        if (field.first == tag) {
          field.second = value;
          replaced = true;
        }
      }
      if (!replaced)
        all.emplace_back(tag, value);
    }
    std::string text = "<DOVFIX";
    for (const auto &[tag, value] : all) {
      // An empty value leaves the field out, which lets a test remove a standard one.
      if (!value.empty())
        text += " " + std::to_string(tag) + "=\"" + value + "\"";
    }
    return text + "/>";
  }

  void Apply(Fields fields, int minutesAgo = 30) { appliers.ParseDovFix(Fix(fields), Header(minutesAgo), 0); }

  void NewAckedOrder() {
    // The order copy (35=D) comes first, then the report that acknowledges it (35=8 with 150=0).
    Apply({{35, "D"}});
    Apply({{35, "8"}, {150, "0"}, {39, "0"}});
  }
  void Fill(int shares, const std::string &price, const std::string &execId, Fields more = {}) {
    std::vector<std::pair<int, std::string>> all = {{35, "8"},   {150, "1"},  {39, "1"}, {32, std::to_string(shares)},
                                                    {31, price}, {17, execId}};
    all.insert(all.end(), more.begin(), more.end());
    std::string text = Fix({});
    // Cuts off the closing "/>" so the fill's fields can be appended. Unlike Fix, this does not
    // replace: a standard tag passed in the extra fields would appear twice.
    text.resize(text.size() - 2);
    for (const auto &[tag, value] : all)
      text += " " + std::to_string(tag) + "=\"" + value + "\"";
    appliers.ParseDovFix(text + "/>", Header(30), 0);
  }

  DotOrder *Only() {
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(GetMainOrderCollection().GetOrderCount(), 1);
    return GetMainOrderCollection().GetOrderAt(0);
  }

  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  FakeOrderDocument document;
  RecordingApplierHooks hooks;
  FakeUserNotifier notifier;
  FakeMainFrameSink frame;
  // The main collection is shared by the whole process. Declared before the appliers, this member
  // resets it before they are built and again after they are destroyed.
  struct FreshCollections {
    FreshCollections() { ResetOrderCollections(); }
    ~FreshCollections() { ResetOrderCollections(); }
  } fresh;
  OrderAppliers appliers{GetMainOrderCollection(), hooks, nullptr};
  int32_t number = 0;
};

TEST_F(OrderAppliersTest, OrderCopyAndRepeatedAcknowledgementMakeOneConfirmedOrder) {
  NewAckedOrder();
  // The repeated acknowledgement must find the existing order and not add a second.
  Apply({{35, "8"}, {150, "0"}, {39, "0"}});
  DotOrder *order = Only();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetBranch(), "AB");
  EXPECT_EQ(order->GetSequence(), 1);
  EXPECT_EQ(order->GetQuantity(), 200);
  EXPECT_EQ(order->GetAccount(), "ACC1");
  EXPECT_TRUE(order->IsFromReport());
  EXPECT_TRUE(order->IsFromOrderMessage());
  EXPECT_NE(appliers.FindKtwCustomer("ACC1"), nullptr);
}

TEST_F(OrderAppliersTest, FillsMoveExecutedAveragePriceAndPositionsOnce) {
  NewAckedOrder();
  Fill(100, "10", "E1");
  Fill(100, "10", "E1");              // the same execution again
  Fill(100, "10", "E9", {{43, "1"}}); // possible duplicate of the first
  Fill(100, "10.5", "E2");
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 200);
  // 100 at 10 and 100 at 10.5 make 2050 over 200 shares, or 10.25; counting either repeat would
  // move both the average and the position.
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 10.25);
  EXPECT_EQ(hooks.PositionShares(), 200);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  EXPECT_EQ(order->GetFillCount(), 4); // repeats are filed, not counted
}

TEST_F(OrderAppliersTest, UnknownOrderFillMakesRenegadeButPossibleDuplicateOnlyANotice) {
  Fill(100, "10", "E1", {{43, "1"}});
  EXPECT_EQ(GetMainOrderCollection().GetOrderCount(), 0);
  ASSERT_EQ(frame.notices.size(), 1u);
  EXPECT_NE(frame.notices[0].find("POSS DUPE"), std::string::npos);

  // The same execution without the duplicate mark now makes the order, so the notice above did not
  // record E1 as already applied.
  Fill(100, "10", "E1");
  DotOrder *order = Only();
  EXPECT_TRUE(order->IsFromReport());
  EXPECT_EQ(order->GetExecutedQuantity(), 100);
}

TEST_F(OrderAppliersTest, OutCancelsWhatIsLeft) {
  NewAckedOrder();
  Fill(50, "20", "E1");
  Apply({{35, "8"}, {150, "4"}, {39, "4"}, {10043, "1024"}});
  DotOrder *order = Only();
  // Of 200 shares 50 were filled, so the out cancels the remaining 150.
  EXPECT_EQ(order->GetCancelledQuantity(), 150);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
}

TEST_F(OrderAppliersTest, BustOfMoreThanExecutedLeavesNothingExecuted) {
  NewAckedOrder();
  Fill(100, "20", "E1");
  Apply({{35, "8"}, {150, "H"}, {39, "2"}, {10043, "8192"}, {32, "150"}, {31, "20"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 0);
  EXPECT_DOUBLE_EQ(order->GetAveragePrice(), 0);
  // The bust takes off 150 though only 100 were executed; the 50 too many are given back, so the
  // position ends at 0 and not at -50.
  EXPECT_EQ(hooks.PositionShares(), 100 - 150 + 50);
}

TEST_F(OrderAppliersTest, TradeCorrectionRepricesTheSharesWithoutCountingThemAgain) {
  NewAckedOrder();
  Fill(200, "20", "E1");
  Apply({{35, "8"}, {150, "G"}, {39, "2"}, {32, "200"}, {31, "20.10"}, {10046, "20.10"}, {10006, "20"}});
  DotOrder *order = Only();
  EXPECT_EQ(order->GetExecutedQuantity(), 200);
  EXPECT_NEAR(order->GetAveragePrice(), 20.10, 1e-9);
  // The position stays at 200; a correction handled as a new fill would make it 400.
  EXPECT_EQ(hooks.PositionShares(), 200);
}

TEST_F(OrderAppliersTest, RestatementRenamesTheSymbolOnlyForReason101) {
  NewAckedOrder();
  Apply({{35, "8"}, {150, "D"}, {39, "0"}, {378, "100"}, {55, "IBM"}, {65, "WI"}});
  EXPECT_EQ(Only()->GetSymbol(), "IBM");
  Apply({{35, "8"}, {150, "D"}, {39, "0"}, {378, "101"}, {55, "IBM"}, {65, "WI"}});
  // Reason 101 joins tags 55 and 65 into the new symbol, while the same fields under reason 100
  // left it alone.
  EXPECT_EQ(Only()->GetSymbol(), "IBM WI");
}

TEST_F(OrderAppliersTest, UnreadableDialectMessageIsListedNotLost) {
  // The text breaks off inside a quoted value, so no field can be read from it; the notice must
  // still carry the raw text.
  appliers.ParseDovFix("<DOVFIX 11=\"broken", Header(), 0);
  ASSERT_EQ(frame.notices.size(), 1u);
  EXPECT_NE(frame.notices[0].find("<DOVFIX 11=\"broken"), std::string::npos);
}

TEST_F(OrderAppliersTest, RejectKillsUnacknowledgedOrderAndShowsPopup) {
  Apply({{35, "D"}});
  Apply({{35, "8"}, {150, "8"}, {39, "8"}, {58, "REJ-STOCK NOT EASY TO BORROW"}});
  DotOrder *order = Only();
  EXPECT_TRUE(order->GetFlagC());
  // The order was never acknowledged or filled, so the reject cancels all 200 shares.
  EXPECT_EQ(order->GetCancelledQuantity(), 200);
  ASSERT_EQ(hooks.rejectPopups.size(), 1u);
  EXPECT_TRUE(hooks.rejectPopups[0].easyToBorrow);
}

TEST(ClassifyRouterTextTest, KindsByTextAndType) {
  struct Case {
    const char *text;
    char type;
    char kind;
  };
  // Both the text and the type letter count: ADMIN ACK gives K under type S but A under type A.
  // The type L cases differ by their marker, which may stand after other text.
  const Case cases[] = {
      {"NYSE RTR 1 S 121426 1000\nREJECT-ORDER TIMED OUT", 'S', 'E'},
      {"ORDER ACK ... ADMIN ACK", 'S', 'K'},
      {"OUTQ_LCL_MSG X", 'L', 'u'},
      {"TC_LCL_MSG X", 'L', 't'},
      {"xx CC_LCL_MSG", 'L', 'c'},
      {"xx LCL_MSG_ALOC_CS", 'L', 'a'},
      {"xx ADMIN ACK", 'A', 'A'},
      {"REPORT", 'R', 'R'},
  };
  for (const Case &c : cases)
    EXPECT_EQ(OrderAppliers::ClassifyRouterText(c.text, c.type), c.kind) << c.text;
}

TEST(DescribeTimeSkewTest, Texts) {
  // One second in 100-nanosecond units. The sign chooses Ahead or Behind and parts that are zero
  // are left out, so -7200 seconds reads as 2 hours with no minutes.
  constexpr int64_t kSecond = 10'000'000;
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(0), "None");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(90 * kSecond), "Ahead 1 minutes, 30 seconds");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(-7200 * kSecond), "Behind 2 hours");
  EXPECT_EQ(OrderAppliers::DescribeTimeSkew(kSecond / 2), "Ahead Less than 1 Second");
}

} // namespace
} // namespace qel
