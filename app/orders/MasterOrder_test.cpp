/*
 * Checks parent orders and their children against in-memory orders and a fake document: price
 * limits, the text items that carry child names and strategy keys, and the family's numbering,
 * quantities, re-prices and strategies. The family tests lay an order over its own record, file it
 * with a parent through FindOrAddSlave or FindSlave, and then read the parent's answers. Parents
 * are handed plain pointers and references to their document, orders, manager and strategies, so
 * each test declares those before the parent and they outlive it.
 */
#include "app/orders/MasterOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"

namespace qel {

namespace {

// Both parents have a limit of 10.00 inside a quote of 9.95 to 10.02, so a market child lies
// beyond the limit on either side: a buy is priced at the 10.02 ask, a sell at the 9.95 bid.
class MasterOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto securities = std::make_unique<FakeSecurities>();
    FakeSecurity &ibm = securities->Add("IBM");
    ibm.bid = 9.95;
    ibm.ask = 10.02;
    // The quote is filled in before this line, because ownership of the securities passes to the
    // document here.
    m_doc.SetSecurities(std::move(securities));
    m_buy.SetPriceText("10.00");
    m_sell.SetPriceText("10.00");
  }
  // Declared ahead of the parents, which take its address in their initializers: members are built
  // in this order and destroyed in reverse.
  FakeOrderHost m_doc;
  MasterOrder m_buy{"S1Q-BR-1", "IBM", "BUY", &m_doc};
  MasterOrder m_sell{"S1Q-BR-2", "IBM", "SL", &m_doc};
};

TEST_F(MasterOrderTest, LimitPriceOfThePriceText) {
  EXPECT_DOUBLE_EQ(m_buy.GetLimitPrice(), 10);
  // No order is bound to this parent, so its limit comes from the text set on it; without a text
  // it reads as 0.
  MasterOrder other("N", "IBM", "BUY", &m_doc);
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0);
  other.SetPriceText("MKT");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0);
  // Of the two numbers, the one after STP is the limit; the 10 before it is the stop price.
  other.SetPriceText("10 STP 10.5");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 10.5);
  other.SetPriceText("10 XYZ");
  EXPECT_DOUBLE_EQ(other.GetLimitPrice(), 0); // does not parse
}

// A buy child is outside when its price plus the offset is above 10.00, so 10.00 itself is still
// inside. With I-5Q, 9.98 counts as 10.03 and falls outside. With I-Q5 it stays inside, so a
// number after the Q is not read as five cents. The 9.90 with I-5 is inside whether or not five
// cents are added.
TEST_F(MasterOrderTest, ChildPricesAgainstABuyParent) {
  struct Case {
    const char *price;
    const char *item;
    bool outside;
  } cases[] = {
      {"10.05", "", true},    {"9.98", "I-5Q", true},  {"9.90", "", false},
      {"9.90", "I-5", false}, {"10.00", "", false},    {"0", "", true},
      {"MKT", "", true},      {"9.98", "I-Q5", false}, {"9.98", "I-", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(m_buy.IsPriceOutsideLimit(c.price, c.item), c.outside) << c.price << c.item;
}

// The mirror of the buy parent: the offset is taken off the price, and what ends below 10.00 is
// outside. The side text here is SL, not SELL, so the answer has to rest on the first letter.
TEST_F(MasterOrderTest, ChildPricesAgainstASellParent) {
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("9.95", ""));
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("10.02", "I-5Q")); // 10.02 - 0.05 is below the limit
  EXPECT_FALSE(m_sell.IsPriceOutsideLimit("10.10", ""));
  EXPECT_TRUE(m_sell.IsPriceOutsideLimit("MKT", "")); // the bid, 9.95
}

TEST_F(MasterOrderTest, MarketAndStopParentsAndOddSides) {
  MasterOrder market("M", "IBM", "BUY", &m_doc);
  market.SetPriceText("MKT");
  // A buy at 99 would be through a limit of 9 or 10, so it is the form of the parent's price, not
  // the number, that keeps the child inside.
  EXPECT_FALSE(market.IsPriceOutsideLimit("99", ""));
  market.SetPriceText("9 STP");
  EXPECT_FALSE(market.IsPriceOutsideLimit("99", ""));

  // The side begins with neither B nor S, so there is no direction to compare in: a market child
  // counts as outside, while the number 11 does not, although it is above 10.
  MasterOrder cross("X", "IBM", "CROSS", &m_doc);
  cross.SetPriceText("10");
  EXPECT_TRUE(cross.IsPriceOutsideLimit("MKT", ""));
  EXPECT_FALSE(cross.IsPriceOutsideLimit("11", ""));

  MasterOrder unquoted("U", "XYZ", "BUY", &m_doc);
  unquoted.SetPriceText("10");
  EXPECT_TRUE(unquoted.IsPriceOutsideLimit("MKT", "")); // no quote: a zero price

  // Without a document there is no price to compare.
  MasterOrder alone("S1Q-BR-1", "IBM", "BUY");
  alone.SetPriceText("10.00");
  // The same 9.90 is inside for the fixture's buy parent; only the missing document turns the
  // answer.
  EXPECT_TRUE(alone.IsPriceOutsideLimit("9.90", ""));
}

// A parent-queue order by its destination, a child by its "Y-" item at the
// start of the customer extra or after a blank.
TEST(ParentChildOrderTest, DestinationAndCustomerExtraTellParentAndChildOrders) {
  struct Case {
    const char *destination;
    const char *extra;
    bool parentQueue;
    bool child;
  };
  // The destination must end in exactly MASTER: lower case, a trailing blank or a shorter text
  // fails, and what stands before it does not matter. The two answers are independent, so the
  // second row is both parent-queue order and child. A bare Y- still makes a child, but G-Y-1 does
  // not, since its Y- follows a dash and not a blank.
  const Case cases[] = {
      {"NYMASTER", "", true, false},
      {"MASTER", "Y-P1", true, true},
      {"MASTERNY", "XY-P1", false, false},
      {"master", "G-AAAB Y-P1", false, true},
      {"", "Y-", false, true},
      {"NYS", "G-Y-1", false, false},
      {"ASTER", "", false, false},
      {"MASTE", "", false, false},
      {"NYMASTER ", "", false, false},
      {"XXXXXXXXXMASTER", "", true, false},
      {"NYMASTEr", "", false, false},
  };
  for (const Case &c : cases) {
    // The order works on this record by pointer, so fields written straight into the record are
    // what the order reads, and the record has to live as long as the order.
    OrderData record;
    record.targetLocation = c.destination;
    record.customerExtra = c.extra;
    DotOrderImpl order(&record);
    EXPECT_EQ(IsMasterQueueOrder(order), c.parentQueue) << c.destination;
    // The destination read in place answers as the route the order gives.
    EXPECT_EQ(IsMasterQueueOrder(order), order.GetRoute().ends_with("MASTER")) << c.destination;
    EXPECT_EQ(IsSlaveOrder(order), c.child) << c.extra;
  }
  // A route set through the order (cut to the destination's width) is read
  // the same way.
  for (const char *route : {"NYMASTER", "ABCDEFGHIJKLMASTER", "ABCDEFGHIMASTER", "NYSE", ""}) {
    // The expected answer is taken from GetRoute after the cut, so no width is written down here.
    // A long route whose ending is cut off must no longer read as a parent queue.
    OrderData record;
    DotOrderImpl order(&record);
    order.SetRoute(route);
    EXPECT_EQ(IsMasterQueueOrder(order), order.GetRoute().ends_with("MASTER")) << route;
  }
}

// The "Y-" and "SI" items as orders carry them back from the router.
TEST(ParentChildItemsTest, ChildNameParentNameAndNumberOfTheYItem) {
  struct Case {
    const char *extra;
    std::optional<std::string> childName;
    std::optional<std::string> parentName;
    int32_t number;
  };
  // The child name stops at 19 characters and the parent name at 23, so the long row yields two
  // different lengths from one value. A missing item gives nullopt, while a bare Y- gives an empty
  // name; callers can tell the two apart. A number of 0 means no usable number, which is why P.0
  // reads like P.x.
  const Case cases[] = {
      {"Y-S1Q-BR-1.3", "S1Q-BR-1.3", "S1Q-BR-1", 3},
      {"AC.TR G-X Y-S1Q-BR-1.12 SI-B", "S1Q-BR-1.12", "S1Q-BR-1", 12},
      {"G-X Y-NODOT M-5", "NODOT", "NODOT", 0},
      // The whole value up to 19 characters: a long branch still finds its child.
      {"Y-S1Q-BRANCH7-4321.15", "S1Q-BRANCH7-4321.15", "S1Q-BRANCH7-4321", 15},
      {"Y-ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRSTUVW", 0},
      {"Y-P.x", "P.x", "P", 0},
      {"Y-P.", "P.", "P", 0},
      {"Y-P.99999999999", "P.99999999999", "P", 0}, // past int: refused, not wrapped
      {"Y-P.0", "P.0", "P", 0},
      {"XY-P.1", std::nullopt, std::nullopt, 0},
      {"", std::nullopt, std::nullopt, 0},
      {"Y-", "", "", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ReadChildNameItem(c.extra), c.childName) << c.extra;
    EXPECT_EQ(GetMasterNameOfSlave(c.extra), c.parentName) << c.extra;
    EXPECT_EQ(ReadChildNumberItem(c.extra), c.number) << c.extra;
  }
}

TEST(ParentChildItemsTest, StrategyKeysTravelAsThreeBase64Characters) {
  struct Case {
    int32_t key;
    std::optional<std::string> item;
  };
  // Each character is one base-64 digit without leading padding: 64 is 1 * 64 + 0, hence BA, and
  // 262143 is 64 * 64 * 64 - 1, the largest value three digits hold. Keys of 0 and below have no
  // item.
  const Case written[] = {
      {1, "B"}, {64, "BA"}, {63, "/"}, {262143, "///"}, {0, std::nullopt}, {262144, std::nullopt}, {-5, std::nullopt}};
  for (const Case &c : written) {
    EXPECT_EQ(WriteStrategyKeyItem(c.key), c.item) << c.key;
    if (c.item) {
      // The written item is read back behind a Y- item, as it stands in a real customer extra, so
      // both directions must agree on the digits.
      EXPECT_EQ(ReadStrategyKeyItem("Y-P.1 SI-" + *c.item), c.key) << c.key;
    }
  }
  struct Read {
    const char *extra;
    int32_t key;
  };
  // BAAA would be 262144, one past the largest key, and the eight slashes would not fit 32 bits;
  // both give 0 and are not wrapped into some other strategy's key.
  const Read read[] = {{"SI-B", 1},  {"A-X SI-BA G-Y", 64}, {"SI-", 0},         {"XSI-B", 0},
                       {"SI-B!", 0}, {"SI-BAAA", 0},        {"SI-////////", 0}, {"", 0}};
  for (const Read &r : read)
    EXPECT_EQ(ReadStrategyKeyItem(r.extra), r.key) << r.extra;
}

TEST(ParentChildItemsTest, KeysKeepBuyAndSellParentsApart) {
  EXPECT_EQ(MakeMasterOrderKey("S1Q-BR-1", "IBM", "BUY"), "S1Q-BR-1~IBM~B");
  EXPECT_NE(MakeMasterOrderKey("S1Q-BR-1", "IBM", "BUY"), MakeMasterOrderKey("S1Q-BR-1", "IBM", "SELL"));
  EXPECT_EQ(MakeMasterOrderKey("", "", ""), "~~");
  // Only the name is shortened, so the symbol and side letter still tell parents with very long
  // names apart.
  EXPECT_EQ(MakeMasterOrderKey(std::string(100, 'N'), "X", "S"), std::string(78, 'N') + "~X~S");
}

// One order over its own record, for the family's tests.
struct FamilyOrder {
  // Each order gets its own sequence number. The counter runs on across tests, so its value
  // depends on which tests ran before and no expectation may rely on it.
  FamilyOrder(int32_t quantity, const char *extra = "", const char *price = "10.00") : order(&record) {
    order.SetBranch("BR");
    order.SetSequence(++s_sequence);
    order.SetSymbol("IBM");
    order.SetSide("BUY");
    order.SetQuantity(quantity);
    order.SetPriceText(price);
    order.SetTimeInForce("DAY");
    order.SetCustomerExtra(extra);
  }
  // Declared before the order, which is built with its address.
  OrderData record;
  DotOrderImpl order;
  static inline int32_t s_sequence = 0;
};

TEST(ParentFamilyTest, ChildrenAreNumberedByTheirItemOrInTurn) {
  // The orders outlive the family, as in the document.
  FamilyOrder seventh(300, "Y-S1Q-BR-1.7");
  // The quantity is 250 while pending child 2 asks for 200, so only the name can bring the two
  // together.
  FamilyOrder secondOrder(250, "Y-S1Q-BR-1.2");
  FamilyOrder taken(400, "Y-S1Q-BR-1.7 SI-B");
  FamilyOrder plain(100, "Y-S1Q-BR-1.99");
  MasterOrder parent("S1Q-BR-1", "IBM", "BUY");
  SlaveOrder *first = parent.AddSlave(std::make_unique<SlaveOrder>(100, &parent, 0));
  SlaveOrder *second = parent.AddSlave(std::make_unique<SlaveOrder>(200, &parent, 0));
  EXPECT_EQ(first->GetName(), "S1Q-BR-1.1");
  EXPECT_EQ(second->GetName(), "S1Q-BR-1.2");
  // No pending child has this name or asks for 300, so a new child is filed and takes its number
  // from the item, leaving 3 to 6 unused.
  EXPECT_EQ(parent.FindOrAddSlave(seventh.order)->GetNumber(), 7);
  // A pending child named by the item takes the order whatever its quantity.
  EXPECT_EQ(parent.FindOrAddSlave(secondOrder.order), second);
  SlaveOrder *again = parent.FindOrAddSlave(taken.order);
  // Child 7 has another order: a new child, numbered after the highest.
  EXPECT_EQ(again->GetNumber(), 8);
  // The key comes from the order's SI-B item, not from the parent.
  EXPECT_EQ(again->GetStrategyKey(), 1);
  EXPECT_EQ(parent.FindSlaveByName("S1Q-BR-1.8"), again);
  // A pending child takes the first order of its quantity without a name match.
  EXPECT_EQ(parent.FindSlave(plain.order), first);
  EXPECT_EQ(first->GetOrder(), &plain.order);
  // Only the last child may be taken back.
  EXPECT_FALSE(parent.RemoveLastSlave(*first));
  // This frees the child, so again must not be used below; the next check looks it up by name.
  EXPECT_TRUE(parent.RemoveLastSlave(*again));
  EXPECT_EQ(parent.FindSlaveByName("S1Q-BR-1.8"), nullptr);
  EXPECT_EQ(SlaveOrder(5, &parent, 0).GetName(), "S1Q-BR-1.?");
}

TEST(ParentFamilyTest, QuantitiesFollowThePendingAndBoundChildren) {
  FamilyOrder order(500, "Y-S1Q-BR-1.1");
  MasterOrder parent("S1Q-BR-1", "IBM", "BUY");
  EXPECT_EQ(parent.GetTotalQuantity(), 0);
  SlaveOrder *pending = parent.AddSlave(std::make_unique<SlaveOrder>(500, &parent, 0));
  EXPECT_EQ(parent.GetTotalQuantity(), 500);
  EXPECT_EQ(parent.GetLeavesQuantity(), 500);
  EXPECT_EQ(parent.GetUnsentSlaveQuantity(), 500);
  EXPECT_EQ(parent.GetOpenQuantityIntraday(), 500);

  // Binds the order to the pending child, which the rest of the test works through, so a mismatch
  // ends the test here.
  ASSERT_EQ(parent.FindSlave(order.order), pending);
  order.order.SetExecutedQuantity(200);
  // Cached until the child's update clears it.
  EXPECT_EQ(parent.GetExecutedQuantity(), 0);
  // The update drops the cached quantities of child and parent; now 500 less 200 executed leaves
  // 300 open.
  pending->OnOrderUpdate(order.order);
  EXPECT_EQ(parent.GetExecutedQuantity(), 200);
  EXPECT_EQ(parent.GetOpenQuantityIntraday(), 300);
  EXPECT_EQ(parent.GetUnsentSlaveQuantity(), 0);
  // 200 executed and 300 cancelled use up the 500, which closes the child.
  order.order.SetCancelledQuantity(300);
  pending->OnOrderUpdate(order.order);
  EXPECT_TRUE(pending->IsClosed());
  EXPECT_TRUE(parent.IsEverySlaveDone());
  EXPECT_EQ(parent.GetOpenQuantityIntraday(), 0);
}

TEST(ParentFamilyTest, ReducingAndRepricingPickTheChildrenToCancel) {
  FamilyOrder a(300, "Y-S1Q-BR-1.1", "10.05");
  a.order.SetExecutedQuantity(200);
  FamilyOrder b(400, "Y-S1Q-BR-1.2", "MKT");
  FamilyOrder c(300, "Y-S1Q-BR-1.3", "10.00");
  FamilyOrder done(100, "Y-S1Q-BR-1.4", "9.00");
  done.order.SetCancelledQuantity(100);
  struct Case {
    int32_t quantity;
    double price;
    const char *side;
    const char *taken;
  };
  // Open quantities are 100, 400 and 300, with 200 executed. Children are taken in filing order
  // until the excess is covered: for 600, child 1 gives 100 and child 2 brings it to 500, past the
  // 400 needed. In a re-price, a child already at the new price stays. At 10.02 a sell parent
  // takes the 10.00 child and keeps the 10.05 one; a side that is neither buy nor sell takes only
  // the market child.
  const Case cases[] = {
      {600, 0, "BUY", "12"},    // excess 200 + 800 - 600 = 400: the first two cover it
      {1000, 0, "BUY", ""},     // everything fits
      {0, 0, "BUY", "123"},     // the parent's cancel; the closed child stays out
      {-1, 0, "BUY", ""},       // no quantity, no price: nothing
      {-1, 10.00, "BUY", "12"}, // priced through 10.00 on the buy side, and market
      {-1, 10.02, "SELL", "23"}, {-1, 10.02, "CROSS", "2"},
  };
  for (const Case &k : cases) {
    // Every case starts a new parent over the same orders, so no cached quantity or filing carries
    // over.
    MasterOrder parent("S1Q-BR-1", "IBM", k.side);
    for (FamilyOrder *child : {&a, &b, &c, &done})
      parent.FindOrAddSlave(child->order);
    std::vector<SlaveOrder *> list;
    parent.BuildListOfSlavesToCancel(k.quantity, k.price, list);
    std::string taken;
    for (const SlaveOrder *child : list)
      taken += std::to_string(child->GetNumber());
    EXPECT_EQ(taken, k.taken) << k.quantity << " " << k.price << " " << k.side;
  }
}

TEST(ParentFamilyTest, RecentCancelsCountTheParentsOutsAfterATime) {
  FamilyOrder parentOrder(1000);
  MasterOrder parent("S1Q-BR-1", "IBM", "BUY");
  EXPECT_EQ(parent.GetRecentCancelCount(0), 0); // no order yet
  parent.SetOrder(&parentOrder.order);
  struct Entry {
    int32_t time;
    bool admin, out;
  };
  // Times are hhmmss numbers, so 93000 is 09:30:00. The last two entries are late enough to count
  // for most of the cases, but one is no out and the other does not come from the admin side.
  for (const Entry &e : {Entry{93000, true, true}, Entry{100000, true, true}, Entry{100001, true, true},
                         Entry{110000, false, false}, Entry{120000, true, false}}) {
    auto fill = std::make_unique<OrderFill>();
    fill->time = e.time;
    fill->fromAdmin = e.admin;
    fill->flags = e.out ? kFillOut : 0;
    parentOrder.order.AddFill(std::move(fill));
  }
  struct Case {
    int32_t since, expected;
  };
  // Only admin outs count, and only those stamped after the time.
  for (const Case &c : {Case{0, -3}, Case{93000, -2}, Case{100000, -1}, Case{100001, 0}, Case{235959, 0}})
    EXPECT_EQ(parent.GetRecentCancelCount(c.since), c.expected) << c.since;
}

// The parent/child manager as far as a re-price reaches it.
class RepriceRecorder : public ParentOrderSender {
public:
  SlaveOrder *SendNewOrder(MasterOrder &, SlaveOrderParams &) override { return nullptr; }
  bool CancelSlave(SlaveOrder &child) override {
    cancelled.push_back(child.GetNumber());
    return true;
  }
  // Hands back the child itself, so a non-null result shows that the request reached the manager.
  SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) override {
    repriced.emplace_back(child.GetNumber(), price);
    return &child;
  }
  void RaiseStrategyKey(int32_t) override {}
  std::vector<std::pair<int32_t, double>> repriced;
  std::vector<int32_t> cancelled;
};

TEST(ParentFamilyTest, AskingForAChildPriceRepricesOnlyAnOpenChildWithAnAnswer) {
  FamilyOrder open(300, "Y-S1Q-BR-1.1", "10.05");
  FamilyOrder filled(200, "Y-S1Q-BR-1.2", "10.05");
  filled.order.SetExecutedQuantity(200);
  // Outlives the parent, which holds it as a plain pointer.
  RepriceRecorder sender;
  MasterOrder parent("S1Q-BR-1", "IBM", "BUY");
  parent.SetManager(&sender);
  SlaveOrder *openChild = parent.FindOrAddSlave(open.order);
  SlaveOrder *filledChild = parent.FindOrAddSlave(filled.order);
  SlaveOrder *pending = parent.AddSlave(std::make_unique<SlaveOrder>(100, &parent, 0));

  std::vector<std::string> shown;
  // Makes a prompt that gives a fixed answer and notes the price text of the order it was opened
  // over. The text is copied into the prompt; the list is shared, so it also shows which calls
  // never asked.
  auto answer = [&shown](std::optional<std::string> text) {
    return [&shown, text](DotOrder &order) {
      shown.push_back(order.GetPriceText());
      return text;
    };
  };
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*openChild, answer("10.01")), openChild);
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*openChild, answer(std::nullopt)), nullptr); // the trader cancelled
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*openChild, answer("")), nullptr);
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*filledChild, answer("10.02")), nullptr); // nothing left to re-price
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*pending, answer("10.02")), nullptr);     // no order yet
  // A null prompt becomes an empty std::function, which would throw if called, so it has to be
  // tested before use.
  EXPECT_EQ(parent.AskAndChangeSlavePrice(*openChild, nullptr), nullptr);
  // The dialog opened over the open child only, with its price filled in.
  EXPECT_EQ(shown, (std::vector<std::string>{"10.05", "10.05", "10.05"}));
  // Three prompts but one re-price: the cancelled and the empty answer stop before the manager.
  // The assert also protects the index below.
  ASSERT_EQ(sender.repriced.size(), 1U);
  EXPECT_EQ(sender.repriced[0], (std::pair<int32_t, double>{1, 10.01}));
}

// Delete only writes down the call and neither leaves the parent nor frees anything, so the
// strategies can live on the stack, and a strategy gone from the parent was taken off by the
// parent itself.
class EndingStrategy : public ParentStrategy {
public:
  EndingStrategy(int32_t key, int32_t state, std::vector<std::string> &ended)
      : m_key(key), m_state(state), m_ended(ended) {}
  int32_t GetKey() const override { return m_key; }
  std::string GetName() const override { return "S" + std::to_string(m_key); }
  int32_t GetState() const override { return m_state; }
  void ChangeState(int32_t state) override { m_state = state; }
  double GetProgressValue() const override { return 0; }
  void OnOrderDataChange(SlaveOrder &, int32_t) override {}
  void Delete(bool cancelChildren) override { m_ended.push_back(GetName() + (cancelChildren ? " cancel" : " keep")); }

private:
  int32_t m_key;
  int32_t m_state;
  std::vector<std::string> &m_ended;
};

TEST(ParentFamilyTest, RemovingAStrategyEndsTheLowestKeyAndNeverAForeignOne) {
  std::vector<std::string> ended;
  // State 2 is simply not Foreign. The foreign strategy has the lowest key of the three, so it is
  // added last, when the others are gone.
  EndingStrategy low(3, 2, ended), high(9, 2, ended), foreign(1, ParentStrategy::kForeign, ended);
  MasterOrder parent("S1Q-BR-1", "IBM", "BUY");
  parent.RemoveStrategy(true); // none: nothing
  // The higher key goes in first, so the removal below shows that the key decides and not the
  // order of adding.
  parent.AddStrategy(high);
  parent.AddStrategy(low);
  parent.RemoveStrategy(true);
  EXPECT_EQ(ended, (std::vector<std::string>{"S3 cancel"}));
  EXPECT_EQ(parent.zget_pStrategy(), &high); // the ended one left the parent
  parent.DeleteStrategy(&high, false);
  EXPECT_EQ(parent.zget_pStrategy(), nullptr);
  parent.AddStrategy(foreign);
  // Neither call adds to the ended list, and the foreign strategy stays on the parent.
  parent.DeleteStrategy(&foreign, true);
  parent.DeleteStrategy(nullptr, true);
  EXPECT_EQ(ended, (std::vector<std::string>{"S3 cancel", "S9 keep"}));
  EXPECT_EQ(parent.zget_pStrategy(), &foreign);
}

} // namespace

} // namespace qel
