#include "app/automation/rtd/RtdPositionTopics.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/RtdOrderTopics.h"
#include "app/automation/rtd/testing/RtdStationFixture.h"

namespace qel::rtd {
namespace {

// An account's stand-in: the positions below it and the account they read.
class TestAccountTopic : public RTD_Topic, public PositionOwner {
public:
  // positions is declared before m_account and so is built first; until that is done GetAccount()
  // has no account to give.
  TestAccountTopic(RTD_Topic &root, CustomerPosition *account)
      : RTD_Topic("ABC", &root, 0), positions(*this, "m_Positions", TopicFactory<RTD_PositionTopic>()),
        m_account(account) {}
  CustomerPosition *GetAccount() override { return m_account; }
  void OnPositionChanged(int seq) override { changedAt = seq; }
  std::string GetPropName(int) override { return ""; }
  int GetPropIndex(const std::string &) override { return 0; }
  void GetPropData(int, RtdValue &value) override { value = RtdValue::Text(""); }
  int GetPropSeqNum(int) override { return m_SeqNum; }
  std::string GetTypeName() const override { return "TestAccountTopic"; }

  RTD_TopicCollection positions;
  CustomerPosition *m_account;
  int changedAt = 0;
};

class PositionTopics : public RtdStationFixture {
protected:
  PositionTopics() { account = std::make_unique<TestAccountTopic>(feed->Root(), &positionsFixture.Account("ABC")); }

  // An order of account ABC with its executions, in the account's positions.
  DotOrder &Traded(int32_t sequence, const std::string &side, const std::string &symbol, int32_t executed, double price,
                   int32_t time = 100000) {
    DotOrder &order = Order(sequence, "ABC", side, symbol, executed);
    // With executed 0 the order joins the positions without an execution, and a test can fill it
    // later at times it chooses.
    if (executed > 0)
      Fill(order, time, executed, price);
    positionsFixture.positions.AddOrder(&order, nullptr, nullptr);
    return order;
  }
  RTD_PositionTopic &Position(const std::string &key) {
    return dynamic_cast<RTD_PositionTopic &>(*account->positions.FindOrAddTopic(key));
  }
  // What a client sees of the texts below the account.
  RtdValue Value(const std::vector<std::string> &texts) {
    RTD_Topic *leaf = account->positions.FindOrAddLeafTopic(texts, 0);
    EXPECT_NE(leaf, nullptr);
    if (!leaf)
      return {};
    RtdValue value;
    leaf->GetPropData(leaf->GetPropIndex(texts.back()), value);
    return ApplyZeroRule(value, leaf->ReturnZeros());
  }

  // As a member of the derived class it is destroyed before the base's feed, manager and orders,
  // so the topics go while those still exist.
  std::unique_ptr<TestAccountTopic> account;
};

TEST_F(PositionTopics, StartOfDayAndTodaysTradingMakeThePosition) {
  positionsFixture.StartPosition("ABC", "IBM", 1000, -10000);
  Traded(1, "BUY", "IBM", 300, 10);
  Traded(2, "SL", "IBM", 500, 11);
  EXPECT_EQ(Value({"IBM", "Position"}), Int(800));
  EXPECT_EQ(Value({"IBM", "quan"}), Int(800));
  EXPECT_EQ(Value({"IBM", "IntraDayPosition"}), Int(-200));
  EXPECT_EQ(Value({"IBM", "StartingPosition"}), Int(1000));
  // Today's cash only: 500 * 11 received less 300 * 10 paid is 2500. The -10000 of the starting
  // position stays out.
  EXPECT_EQ(Value({"IBM", "Money"}), Dbl(2500));
  EXPECT_EQ(Value({"IBM", "Account"}), Text("ABC"));
  EXPECT_EQ(Value({"IBM", "Symbol"}), Text("IBM"));
  EXPECT_EQ(Value({"IBM", "?"}).text.rfind("choose from: Position, IntraDayPosition", 0), 0u);
  // Two digits name no side: the position itself, property 0.
  EXPECT_EQ(account->positions.FindOrAddLeafTopic({"IBM", "12"}, 0), &Position("IBM"));
  EXPECT_EQ(Value({"IBM", "12"}), Text(""));
}

TEST_F(PositionTopics, AFlatPositionIsEmptyUnlessZerosAreAsked) {
  positionsFixture.StartPosition("ABC", "IBM", 100, -1000);
  Traded(1, "SL", "IBM", 100, 10);
  EXPECT_EQ(Value({"IBM", "Position"}), Text(""));
  EXPECT_EQ(Value({"MSFT", "Position"}), Text("")); // not held
  // The root topic copies this flag when it is built, so it is set first and a second feed made;
  // the fixture's own feed keeps the value it read.
  host.returnZeros = true;
  CExcelFeed zeros(host);
  TestAccountTopic withZeros(zeros.Root(), &positionsFixture.Account("ABC"));
  RTD_Topic *flat = withZeros.positions.FindOrAddLeafTopic({"IBM", "Position"}, 0);
  RTD_Topic *missing = withZeros.positions.FindOrAddLeafTopic({"MSFT", "Position"}, 0);
  // The flat position is 100 - 100 = 0 overall but -100 today. A symbol not held still gives a
  // typed zero, Int for a position and Dbl for money.
  for (auto [topic, index, expected] : {std::tuple{flat, -2, Int(0)}, std::tuple{flat, -3, Int(-100)},
                                        std::tuple{missing, -2, Int(0)}, std::tuple{missing, -4, Dbl(0)}}) {
    RtdValue value;
    topic->GetPropData(index, value);
    EXPECT_EQ(ApplyZeroRule(value, true), expected) << topic->GetName() << " " << index;
  }
}

TEST_F(PositionTopics, SidesAreMadeInTheirOrderAndCountTheirExecutions) {
  Traded(1, "BUY", "IBM", 300, 10);
  Traded(2, "SSHRT", "IBM", 200, 11);
  DotOrder &cover = Order(3, "ABC", "BUY", "IBM", 50);
  cover.SetToCover(true);
  Fill(cover, 100000, 50, 9);
  positionsFixture.positions.AddOrder(&cover, nullptr, nullptr);
  Traded(4, "SSHRT EXEMPT", "IBM", 40, 12);
  RTD_PositionTopic &ibm = Position("IBM");
  ASSERT_NE(ibm.GetCustomerPositionItem(), nullptr);
  ASSERT_EQ(ibm.CountSides(), 4);
  const char *names[] = {"Buy", "Sell", "SellShort", "BuyToCover"};
  // The executions came as buy, short sale, cover, sale, yet the slots follow the fixed order of
  // names.
  for (int p = 1; p <= 4; ++p)
    EXPECT_EQ(ibm.Sides().At(p)->GetName(), names[p - 1]) << p;
  EXPECT_EQ(Value({"IBM", "3", "Quantity"}), Int(-200));
  EXPECT_EQ(Value({"IBM", "2", "Quantity"}), Int(-40)); // the exempt short sale sells
  EXPECT_EQ(Value({"IBM", "buytocover", "AvgPrice"}), Dbl(9));
  EXPECT_EQ(Value({"IBM", "1", "Side"}), Text("Buy"));
  EXPECT_EQ(Value({"IBM", "1", "Symbol"}), Text("IBM"));
}

TEST_F(PositionTopics, ChangesTakeOneNumberAndTellTheAccount) {
  Traded(1, "BUY", "IBM", 100, 10);
  RTD_PositionTopic &ibm = Position("IBM");
  ibm.OnTimer();
  const int quiet = manager->GetSeqNum();
  ibm.OnTimer();
  EXPECT_EQ(manager->GetSeqNum(), quiet);
  Traded(2, "BUY", "IBM", 100, 12);
  // Buying 100 more at 12 moves the position from 100 to 200 and the average from 10 to 11. Both
  // carry the one number of this pass, while the untouched starting position keeps an older one.
  ibm.CheckChanges();
  const int seq = ibm.GetPropSeqNum(RTD_PositionTopic::kPosition);
  EXPECT_GT(seq, quiet);
  EXPECT_EQ(ibm.GetPropSeqNum(RTD_PositionTopic::kIntraDayAvgPrice), seq);
  EXPECT_LT(ibm.GetPropSeqNum(RTD_PositionTopic::kStartingPosition), seq);
  EXPECT_EQ(account->changedAt, seq);
}

TEST_F(PositionTopics, OrdersAndReportsOfThePositionFillTheirSlots) {
  DotOrder &a = Traded(1, "BUY", "IBM", 0, 0);
  DotOrder &b = Traded(2, "BUY", "IBM", 0, 0);
  Fill(a, 100005, 100, 10);
  Fill(b, 95000, 50, 9);
  Fill(b, 95900, 60, 9.5);
  Fill(b, 96000, 10, 0, kFillOut); // an unreported out is no report
  RTD_Topic *second = account->positions.FindOrAddLeafTopic({"IBM", "Order", "2", "ExQuan"}, 0);
  ASSERT_NE(second, nullptr);
  account->positions.FindOrAddLeafTopic({"IBM", "Report", "4", "ExQuan"}, 0);
  RTD_PositionTopic &ibm = Position("IBM");
  EXPECT_EQ(ibm.Reports().GetSize(), 4);
  ibm.OnTimer();
  EXPECT_EQ(dynamic_cast<RTD_OrderTopic &>(*second).GetOrder(), &b);
  EXPECT_EQ(Value({"IBM", "Order", "2", "ExQuan"}), Int(110));
  // Reports run by time across both orders: 95000 and 95900 from b, then 100005 from a. The fourth
  // slot finds no report and stays empty.
  EXPECT_EQ(Value({"IBM", "Report", "1", "ReportName"}), Text(b.GetOrderKey() + ".1"));
  EXPECT_EQ(Value({"IBM", "Report", "2", "ReportName"}), Text(b.GetOrderKey() + ".2"));
  EXPECT_EQ(Value({"IBM", "Report", "3", "ReportName"}), Text(a.GetOrderKey() + ".1"));
  EXPECT_EQ(Value({"IBM", "Report", "4", "ExQuan"}), Text(""));
  // Bound again only after three seconds.
  Fill(a, 90000, 1, 10);
  AdvanceMs(2000);
  ibm.OnTimer();
  EXPECT_EQ(Value({"IBM", "Report", "1", "ReportName"}), Text(b.GetOrderKey() + ".1"));
  AdvanceMs(1500);
  ibm.OnTimer();
  // 2000 + 1500 ms is past the interval. The report at 90000 is now the earliest and takes slot 1,
  // but it was the second to reach its order, hence ".2".
  EXPECT_EQ(Value({"IBM", "Report", "1", "ReportName"}), Text(a.GetOrderKey() + ".2"));
}

TEST_F(PositionTopics, APositionTheAccountDoesNotHoldYetIsFoundLater) {
  EXPECT_EQ(Value({"MSFT", "Position"}), Text(""));
  // The topic made by the first question is kept, so it has to look for the item again and not
  // remember that there was none.
  Traded(1, "BUY", "MSFT", 100, 10);
  EXPECT_EQ(Value({"MSFT", "Position"}), Int(100));
  // "#n" reads the account's n-th position in symbol order.
  Traded(2, "BUY", "AAPL", 5, 10);
  EXPECT_EQ(Value({"#1", "Position"}), Int(5));
}

TEST_F(PositionTopics, ClearingLetsEverythingGoAndDestroyingDetaches) {
  DotOrder &working = Order(1, "ABC", "BUY", "IBM", 500);
  positionsFixture.positions.AddOrder(&working, nullptr, nullptr);
  RTD_Topic *order = account->positions.FindOrAddLeafTopic({"IBM", "Order", "1", "ExQuan"}, 0);
  RTD_PositionTopic &ibm = Position("IBM");
  ibm.OnTimer();
  auto &orderTopic = dynamic_cast<RTD_OrderTopic &>(*order);
  ASSERT_TRUE(orderTopic.IsAttached());
  // The order slot outlives Clear(): orderTopic is read again below, so it must be emptied and not
  // destroyed.
  ibm.Clear();
  EXPECT_FALSE(orderTopic.IsAttached());
  EXPECT_TRUE(orderTopic.IsFree());
  EXPECT_EQ(ibm.CountSides(), 0);
  // Attached again, then the tree goes while a notice of the order waits.
  RTD_PositionTopic &again = Position("IBM");
  again.OnTimer();
  // Longer than the bind interval, so the second pass can bind the orders whatever the first one
  // did.
  AdvanceMs(3100);
  again.OnTimer();
  orders.NotifyOrderChange(orders.GetOrderAt(0)->GetOrderData());
  account.reset();
  // Delivers the notice after its topics are gone; nothing may reach for them now.
  loop.RunPending();
  SUCCEED();
}

} // namespace
} // namespace qel::rtd
