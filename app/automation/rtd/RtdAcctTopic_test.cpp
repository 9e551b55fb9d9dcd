/*
 * Checks what a spreadsheet cell reads from the "Acct" topics, from money figures and help texts
 * to position slots, sides and orders by number. Each case sets up accounts, holdings or fills in
 * the fixture, then asks by path: Read gives the value and Leaf the topic a path ends at, so equal
 * Leaf results mean two paths share a topic. Expected values hang on creation order and on zeros
 * reading as empty text. The last cases go past single reads: one frees a slot and takes it again,
 * the other compares sequence numbers across timer passes.
 */
#include "app/automation/rtd/RtdAcctTopic.h"

#include <gtest/gtest.h>

#include "app/automation/rtd/RtdOrderTopics.h"
#include "app/automation/rtd/testing/RtdStationFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel::rtd {
namespace {

class AccountTopics : public RtdStationFixture {
protected:
  // A start-of-day holding marked at the price.
  void Holding(const std::string &account, const std::string &symbol, int64_t quantity, double mark) {
    // The starting money is minus the holding's value at the mark, so 100 at 125 is entered with
    // -12500 and begins the day with no profit or loss.
    positionsFixture.Security(symbol).mark = mark;
    positionsFixture.StartPosition(account, symbol, quantity, -static_cast<double>(quantity) * mark);
  }
  // Books an order filled in full at the given price and adds it to the positions. The mark is
  // left alone, so market values after a trade still follow the mark set before.
  DotOrder &Traded(int32_t sequence, const std::string &account, const std::string &side, const std::string &symbol,
                   int32_t quantity, double price) {
    DotOrder &order = Order(sequence, account, side, symbol, quantity);
    Fill(order, 100000, quantity, price);
    positionsFixture.positions.AddOrder(&order, nullptr, nullptr);
    return order;
  }
};

TEST_F(AccountTopics, MoneyFiguresAndTheirEmptyZeros) {
  Holding("ABC", "IBM", 100, 125);
  positionsFixture.Account("EMPTY");
  EXPECT_EQ(Read({"Acct", "ABC", "LMV"}), Dbl(12500));
  EXPECT_EQ(Read({"Acct", "ABC", "SMV"}), Text(""));
  EXPECT_EQ(Read({"Acct", "EMPTY", "LMV"}), Text(""));
  // No equity from the credit server: the start of the day's.
  EXPECT_EQ(Read({"Acct", "ABC", "BeginningEquity"}), Dbl(12500));
  EXPECT_EQ(Read({"Acct", "ABC", "CurrentEquity"}), Dbl(12500));
  EXPECT_EQ(Read({"Acct", "ABC", "TotalProfitLoss"}), Text(""));
  // No gross limit: nothing to start from; what is in use counts against.
  EXPECT_EQ(Read({"Acct", "ABC", "StartingBuyingPower"}), Text(""));
  EXPECT_EQ(Read({"Acct", "ABC", "RemainingBuyingPower"}), Dbl(-12500));
  EXPECT_EQ(Read({"Acct", "EMPTY", "RemainingBuyingPower"}), Text(""));
  positionsFixture.CreditLimit("ABC", 100000, 5000);
  positionsFixture.positions.SetBalances("ABC", 0, 20000, 0);
  EXPECT_EQ(Read({"Acct", "ABC", "BeginningEquity"}), Dbl(20000));
  // The start is now the 20000 from the balances while current equity is still 12500: 12500 -
  // 20000 = -7500.
  EXPECT_EQ(Read({"Acct", "ABC", "TotalProfitLoss"}), Dbl(-7500));
  EXPECT_EQ(Read({"Acct", "ABC", "StartingBuyingPower"}), Dbl(112500));
  // The 12500 in use comes off the starting figure: 112500 - 12500 = 100000.
  EXPECT_EQ(Read({"Acct", "ABC", "RemainingBuyingPower"}), Dbl(100000));
}

TEST_F(AccountTopics, WordsHintsAndHelp) {
  Holding("ABC", "IBM", 100, 125);
  EXPECT_EQ(Read({"Acct", "ABC", "Order"}), Text("must be followed by an Order-Name or Order index number"));
  EXPECT_EQ(Read({"Acct", "ABC", "SymbolSideSequence"}), Text("must be followed by a sequence number"));
  // A match at position 0 is a prefix check, so the rest of the help text can grow without
  // breaking this.
  EXPECT_EQ(Read({"Acct", "ABC", "?"}).text.rfind("valid values are: 'Account', 'IntradayGrossMoney'", 0), 0u);
  EXPECT_EQ(Read({"Acct", "ABC", "accountacronym"}), Text("ABC"));
  // A text after "Order" that is no number ends at the account.
  EXPECT_EQ(Leaf({"Acct", "ABC", "Order", "XYZ"}), Leaf({"Acct", "ABC"}));
  EXPECT_EQ(Read({"Acct", "ABC", "Order", "XYZ"}), Text(""));
  // Sequence numbers count from 1, and 99999999999 does not fit 32 bits; both paths end at the
  // account's own topic.
  EXPECT_EQ(Leaf({"Acct", "ABC", "SymbolSideSequence", "0"}), Leaf({"Acct", "ABC"}));
  EXPECT_EQ(Leaf({"Acct", "ABC", "SymbolSideSequence", "99999999999"}), Leaf({"Acct", "ABC"}));
  // An unknown account: empty figures, the help still there.
  EXPECT_EQ(Read({"Acct", "NOBODY", "LMV"}), Text(""));
  EXPECT_EQ(Read({"Acct", "NOBODY", "Account"}), Text("NOBODY"));
}

TEST_F(AccountTopics, NumbersPastTheirWidthAreRefusedWithALogLine) {
  Holding("ABC", "IBM", 100, 125);
  Pair("P1", "IBM", '1', "MSFT", '2');
  dov::ScopedTraceLines trace;
  RTD_Topic *account = Leaf({"Acct", "ABC"});
  EXPECT_EQ(Leaf({"Acct", "ABC", "SymbolSideSequence", "99999999999"}), account);
  EXPECT_EQ(Leaf({"Acct", "ABC", "Order", "99999999999"}), account);
  EXPECT_EQ(account->GetPropIndex("99999999999"), 0);
  EXPECT_EQ(Read({"Arb", "99999999999", "Symbol1"}), Text(""));
  // Each refused lookup above must log its own kind of number, so one line cannot stand in for
  // another.
  for (const char *field : {"side number", "order number", "position number", "pair number"})
    EXPECT_TRUE(trace.Has(std::string(field) + " \"99999999999\" refused")) << field;
  EXPECT_EQ(Read({"Arb", "P1", "Symbol1"}), Text("IBM"));
}

TEST_F(AccountTopics, AccountsByNumberAndInAnyCase) {
  Holding("ABC", "IBM", 100, 125);
  Holding("XYZ", "IBM", 10, 125);
  EXPECT_EQ(Read({"Acct", "2", "Account"}), Text("XYZ"));
  EXPECT_EQ(Leaf({"Acct", "XYZ"}), Leaf({"Acct", "2"})); // re-keyed under its acronym
  EXPECT_EQ(Read({"Acct", "abc", "LMV"}), Dbl(12500));
  EXPECT_EQ(Read({"Acct", "abc", "Account"}), Text("abc")); // the key stays as written
  EXPECT_EQ(Read({"Acct", "3", "Account"}), Text("#3"));    // past the accounts: free
}

TEST_F(AccountTopics, PositionSlotsFillInSymbolOrder) {
  Holding("ABC", "MSFT", 30, 10);
  Holding("ABC", "AAPL", 10, 10);
  Holding("ABC", "IBM", 20, 10);
  // By symbol the slots are AAPL 1, IBM 2 and MSFT 3, though MSFT was entered first.
  RTD_Topic *third = Leaf({"Acct", "ABC", "3", "Position"});
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Read({"Acct", "ABC", "3", "Position"}), Int(30));
  EXPECT_EQ(third->GetName(), "MSFT");
  EXPECT_EQ(Read({"Acct", "ABC", "1", "Symbol"}), Text("AAPL"));
  EXPECT_EQ(Read({"Acct", "ABC", "IBM", "Position"}), Int(20));
  auto *account = dynamic_cast<RTD_AcctTopic *>(Leaf({"Acct", "ABC"}));
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->GetPropIndex("IBM"), 2);
  EXPECT_EQ(account->GetPropName(2), "IBM");
}

TEST_F(AccountTopics, SidesCountAcrossPositions) {
  Traded(1, "ABC", "BUY", "AAPL", 10, 10);
  Traded(2, "ABC", "SSHRT", "IBM", 20, 10);
  Traded(3, "ABC", "SL", "IBM", 5, 10);
  Leaf({"Acct", "ABC", "1"});
  Leaf({"Acct", "ABC", "2"});
  // Sides are numbered through the positions in symbol order: AAPL's Buy is 1, IBM's Sell 2 and
  // its SellShort 3, although the short sale was traded before the sale. Number 4 is past the end.
  EXPECT_EQ(Read({"Acct", "ABC", "SymbolSideSequence", "2", "Side"}), Text("Sell"));
  EXPECT_EQ(Read({"Acct", "ABC", "SymbolSideSequence", "2", "Symbol"}), Text("IBM"));
  EXPECT_EQ(Read({"Acct", "ABC", "SymbolSideSequence", "3", "Side"}), Text("SellShort"));
  EXPECT_EQ(Read({"Acct", "ABC", "SymbolSideSequence", "4", "Side"}), Text(""));
}

TEST_F(AccountTopics, OrdersOfTheAccountByNumber) {
  Traded(1, "OTHER", "BUY", "IBM", 10, 10);
  DotOrder &mine = Traded(2, "ABC", "BUY", "IBM", 10, 10);
  // The number counts the account's own orders, so the second order traded is number 1 here.
  EXPECT_EQ(Read({"Acct", "ABC", "Order", "1", "OrderName"}), Text(mine.GetOrderKey()));
  EXPECT_EQ(Read({"Acct", "ABC", "Order", "2", "OrderName"}), Text(""));
}

TEST_F(AccountTopics, ASlotTakenByAnotherAccountShowsNothingOfTheFirst) {
  Traded(1, "ABC", "BUY", "IBM", 10, 10);
  Traded(2, "ABC", "BUY", "MSFT", 10, 10);
  positionsFixture.Account("XYZ");
  RtdValue value;
  bool getNew = true;
  // Slot 2 asked for: slot 1 is made and bound too, though no client holds it.
  ASSERT_TRUE(feed->ConnectData(700, {"Acct", "ABC", "Order", "2", "Symbol"}, getNew, value).ok());
  EXPECT_EQ(value, Text("MSFT"));
  ASSERT_TRUE(feed->DisconnectData(700).ok()); // the account's slot is free again
  RTD_Topic *xyz = Leaf({"Acct", "XYZ"});
  // XYZ must land in the slot ABC gave back; in a fresh slot the empty reads below would prove
  // nothing.
  EXPECT_EQ(xyz->GetIndex(), 1);
  EXPECT_EQ(Read({"Acct", "XYZ", "Order", "1", "Symbol"}), Text(""));
  EXPECT_EQ(Read({"Acct", "XYZ", "1", "Position"}), Text(""));
}

TEST_F(AccountTopics, FiguresChangeWithThePositionsCashBalanceToo) {
  Holding("ABC", "IBM", 100, 125);
  Read({"Acct", "ABC", "CashBalance"});
  auto *account = dynamic_cast<RTD_AcctTopic *>(Leaf({"Acct", "ABC"}));
  ASSERT_NE(account, nullptr);
  // The first pass takes in the figures as they stand, so what the second finds changed comes from
  // the trade.
  feed->Root().OnTimer();
  const int before = account->GetPropSeqNum(RTD_AcctTopic::kCashBalance);
  Traded(1, "ABC", "SL", "IBM", 50, 130);
  AdvanceMs(100);
  feed->Root().OnTimer();
  const int after = account->GetPropSeqNum(RTD_AcctTopic::kCashBalance);
  EXPECT_GT(after, before);
  // Figures found changed in one pass share one number, while the name, which the trade does not
  // touch, keeps an older one.
  EXPECT_EQ(account->GetPropSeqNum(RTD_AcctTopic::kLMV), after);
  EXPECT_EQ(account->GetPropSeqNum(RTD_AcctTopic::kTotalProfitLoss), after);
  EXPECT_LT(account->GetPropSeqNum(RTD_AcctTopic::kName), after);
  // The 50 left are valued at the mark of 125, not at the trade's 130.
  EXPECT_EQ(Read({"Acct", "ABC", "LMV"}), Dbl(50 * 125));
}

} // namespace
} // namespace qel::rtd
