/*
 * Drives the parent-order manager against a fake host that keeps what it is handed, then checks
 * the children, the sent requests, the message boxes and the cancels. The fixture owns one
 * 1000-share parent order and a manager; a test sends children through the parent or the manager
 * and reads the last request back from the host. To play a child order coming back, a test makes
 * an order carrying the sent request's extra text and lets the parent look it up, which binds the
 * two. Several tests run a table of cases over the same parent, so children and quantities can add
 * up from one case to the next. The last test needs no manager and checks route rules and the New
 * York clock change.
 */
#include "app/orders/parents/MasterSlaveManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/parents/testing/FakeMasterSlaveHost.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// An order together with the record it writes to. The order keeps a pointer to its sibling member,
// so record must be declared first and the pair must not be copied or moved after it is built.
struct TestOrder {
  TestOrder(int32_t sequence, int32_t quantity, const std::string &extra, const std::string &route = "NYMASTER")
      : order(&record) {
    order.SetYear(26);
    order.SetMonth(1);
    order.SetDay(5);
    order.SetBranch("BR");
    order.SetSequence(sequence);
    order.SetSymbol("IBM");
    order.SetSide("BUY");
    order.SetQuantity(quantity);
    order.SetPriceText("10.25");
    order.SetTimeInForce("DAY");
    order.SetRoute(route.c_str());
    order.SetCustomerExtra(extra);
    order.SetAccount("ACC1");
  }
  OrderData record;
  DotOrderImpl order;
};

// A strategy that acts on nothing and notes what it is told, so a test can see whether the parent
// or the manager paused it or showed an alert through it.
class RecordingStrategy : public ParentStrategy {
public:
  // The same key is handed to RemoveStrategyKey when a test takes the strategy off its parent
  // again.
  int32_t GetKey() const override { return 1; }
  std::string GetName() const override { return "VWAP"; }
  int32_t GetState() const override { return state; }
  void ChangeState(int32_t next) override { state = next; }
  double GetProgressValue() const override { return 0.5; }
  void OnOrderDataChange(SlaveOrder &, int32_t key) override { changes += key; }
  void Delete(bool cancelChildren) override { deleted.push_back(cancelChildren); }
  // The answer tells the caller whether the alert was shown. With false the text is still noted
  // here, and the caller is expected to fall back to the host's plain box.
  bool ShowAlertBox(const std::string &caption, const std::string &text) override {
    alerts.push_back(caption + ": " + text);
    return showsAlerts;
  }
  int32_t state = 1;
  std::vector<std::string> alerts;
  bool showsAlerts = true;
  std::vector<bool> deleted;
  int32_t changes = 0;
};

class MasterSlaveManagerTest : public ::testing::Test {
protected:
  // Goes through the manager on each call. The first call makes and files the parent, so a test
  // that changes the parent order's side or extra text does it before calling this.
  MasterOrder &Parent() { return *m_manager.GetMasterOrder(m_parent.order); }
  // Both texts are padded with spaces so that only a whole item matches, at the start and end of
  // the text too. "Y-P.1" is found in "G-X Y-P.1" but not in "G-X Y-P.10".
  static bool Has(const std::string &extra, const std::string &token) {
    return (" " + extra + " ").find(" " + token + " ") != std::string::npos;
  }

  // The orders outlive the manager, as the document's collections do.
  TestOrder &Make(int32_t sequence, int32_t quantity, const std::string &extra, const std::string &route = "NYMASTER") {
    // A list leaves its elements in place as it grows, so the returned reference and the pointers
    // held by parents and children stay good when more orders are made.
    return m_orders.emplace_back(sequence, quantity, extra, route);
  }

  plat::FakeClock m_clock; // 2026-01-05, 14:30 UTC
  // Takes the clock by reference, so it is declared after m_clock and goes before it.
  plat::ScopedClock m_scoped{m_clock};
  FakeMasterSlaveHost m_host;
  std::list<TestOrder> m_orders;
  // Initialised through Make, so it has to stand below m_orders. Members are destroyed in reverse
  // order, which lets m_manager go first while the orders it is bound to still exist.
  TestOrder &m_parent = Make(1, 1000, "ACC1.TR G-X");
  MasterSlaveManager m_manager{m_host};
};

// Covers both directions of the family link: a parent looked up from its own order, and a parent
// looked up from the "Y-" item of a child, whichever of the two orders arrives first.
TEST_F(MasterSlaveManagerTest, ParentsAreFiledOnceAndChildrenFindThemAfterAReplay) {
  MasterOrder &parent = Parent();
  EXPECT_EQ(&Parent(), &parent);
  EXPECT_EQ(m_manager.GetMasterCount(), 1U);
  const std::string name = parent.GetName();
  // The ".3" after the parent's name is the child's number, and "SI-B" stands for strategy key 1.
  // Both are read back from the text, since this child was never sent by this manager.
  TestOrder &replayed = Make(2, 300, "ACC1.TR Y-" + name + ".3 SI-B", "NSDQ");
  MasterOrder *found = m_manager.GetMasterOfSlave(replayed.order);
  ASSERT_EQ(found, &parent);
  SlaveOrder *child = found->FindOrAddSlave(replayed.order);
  EXPECT_EQ(child->GetNumber(), 3);
  EXPECT_EQ(child->GetStrategyKey(), 1);
  // A replayed key raises the floor, so the floor is at least as high as the key just seen.
  EXPECT_GE(m_manager.GetStrategyKeyFloor(), 1);
  // The order model reads the family through the manager.
  EXPECT_EQ(m_manager.GetParentOrderData(*child), m_parent.order.GetOrderData());
  EXPECT_EQ(m_manager.GetTotalQuantity(parent), 1000);

  // A child ahead of its parent: today's order of that name when there is
  // one, else a parent without an order, bound when the order comes.
  TestOrder &early = Make(5, 100, "Y-" + name.substr(0, 4) + "BR-9.1", "NSDQ");
  MasterOrder *orphan = m_manager.GetMasterOfSlave(early.order);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->GetOrder(), nullptr);
  // Sequence 9 completes the name the early child used, so the manager must find the waiting
  // parent and bind it rather than file a second one.
  TestOrder &nine = Make(9, 100, "", "NYMASTER");
  EXPECT_EQ(m_manager.GetMasterOrder(nine.order), orphan);
  EXPECT_EQ(orphan->GetOrder(), &nine.order);

  TestOrder &known = Make(11, 100, "", "NYMASTER");
  // Here the host can find the order by branch and sequence, so the parent made for the child is
  // bound at once, without a GetMasterOrder call for that order.
  m_host.orders["BR-11"] = &known.order;
  TestOrder &child11 = Make(12, 100, "Y-" + name.substr(0, 4) + "BR-11.1", "NSDQ");
  EXPECT_EQ(m_manager.GetMasterOfSlave(child11.order)->GetOrder(), &known.order);
  // Without a "Y-" item there is nothing to name a parent, and no parent is made.
  TestOrder &none = Make(13, 100, "G-X");
  EXPECT_EQ(m_manager.GetMasterOfSlave(none.order), nullptr);
}

// Sends one child per case and compares the request that reached the host: which items its extra
// text holds, and the time in force, price and quantity it left with.
TEST_F(MasterSlaveManagerTest, ChildSendsCarryTheFamilyItems) {
  // The block function alters a plain 100-share NSDQ child. Entries in present must match a whole
  // item, while entries in absent are searched as plain text, so "SI-" rules out an item with any
  // value after it.
  struct Case {
    const char *what;
    std::function<void(SlaveOrderParams &)> block;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::string timeInForce;
    std::string priceText;
  };
  // The strategy key is written in base 64 with A as 0 and B as 1: key 1 gives "B", and 64 is 1 *
  // 64 + 0, giving "BA". Key 262144 is 64 * 64 * 64 and would need a fourth letter, so the item is
  // left out while the child is still sent.
  const Case cases[] = {
      {"plain", [](SlaveOrderParams &) {}, {"G-X"}, {"SI-", "M-"}, "DAY", "10.25"},
      {"market on the open", [](SlaveOrderParams &p) { p.priceText = "MKT OPG"; }, {}, {}, "OPG", "MKT"},
      {"strategy key 1", [](SlaveOrderParams &p) { p.strategyKey = 1; }, {"SI-B"}, {}, "DAY", "10.25"},
      {"strategy key 64", [](SlaveOrderParams &p) { p.strategyKey = 64; }, {"SI-BA"}, {}, "DAY", "10.25"},
      {"strategy key past the item", [](SlaveOrderParams &p) { p.strategyKey = 262144; }, {}, {"SI-"}, "DAY", "10.25"},
      {"max show 0 off ping routes",
       [](SlaveOrderParams &p) {
         p.maxShow = "0";
         p.route = "ARCA";
       },
       {},
       {"M-0"},
       "DAY",
       "10.25"},
      {"max show 0 on BATS",
       [](SlaveOrderParams &p) {
         p.maxShow = "0";
         p.route = "BATS";
       },
       {"M-0"},
       {},
       "DAY",
       "10.25"},
      {"block locate wins", [](SlaveOrderParams &p) { p.locateCode = "LOC1"; }, {"A-LOC1"}, {}, "DAY", "10.25"},
      {"time in force", [](SlaveOrderParams &p) { p.timeInForce = "IOC"; }, {}, {}, "IOC", "10.25"},
  };
  for (const Case &c : cases) {
    SlaveOrderParams params{.quantity = 100, .route = "NSDQ"};
    c.block(params);
    // Read before the send, which takes the block by reference and can rewrite it, as the price
    // check at the end of the loop shows.
    const int32_t key = params.strategyKey;
    // A case with its own strategy key goes straight to the manager, the others by way of the
    // parent, so both ways in are covered.
    SlaveOrder *child = key ? m_manager.SendNewOrder(Parent(), params) : Parent().SendNewSlaveOrder(params);
    ASSERT_NE(child, nullptr) << c.what;
    NewOrderRequest &sent = m_host.sent.back().request;
    const std::string extra = sent.GetCustomerExtra();
    EXPECT_TRUE(Has(extra, "Y-" + child->GetName())) << c.what << ": " << extra;
    for (const std::string &token : c.present)
      EXPECT_TRUE(Has(extra, token)) << c.what << ": " << token << " in " << extra;
    for (const std::string &token : c.absent)
      EXPECT_EQ(extra.find(token), std::string::npos) << c.what << ": " << token << " in " << extra;
    EXPECT_EQ(sent.GetTimeInForce(), c.timeInForce) << c.what;
    EXPECT_EQ(sent.GetPriceText(), c.priceText) << c.what;
    EXPECT_EQ(sent.GetQuantity(), 100) << c.what;
    EXPECT_EQ(child->GetSentQuantity(), 100) << c.what;
    // "MKT OPG" is split into price "MKT" and time in force "OPG", and the split is written back
    // into the caller's block.
    if (params.priceText)
      EXPECT_NE(*params.priceText, "MKT OPG") << c.what; // the caller's block holds "MKT"
  }
  // Nine cases of 100 shares each make 900. No order was ever bound to these children, so their
  // whole quantity still counts as unsent.
  EXPECT_EQ(Parent().GetUnsentSlaveQuantity(), 900);
}

// A cross child carries its cross's group id in the G item, where the
// parent's would stand, as the cross's other order has it.
TEST_F(MasterSlaveManagerTest, ACrossChildCarriesItsCrossId) {
  // The parent's extra text has "G-X", so finding "G-CAAB" shows that the cross id takes the place
  // of the parent's group item.
  SlaveOrderParams params{.quantity = 100, .route = "NSDQ", .cross = true, .crossId = "CAAB"};
  ASSERT_NE(m_manager.SendNewOrder(Parent(), params), nullptr);
  NewOrderRequest &sent = m_host.sent.back().request;
  EXPECT_EQ(sent.GetPingID(), "CAAB");
  EXPECT_EQ(sent.GetSideText(), "BUY CROSS");
  EXPECT_TRUE(Has(sent.GetCustomerExtra(), "G-CAAB")) << sent.GetCustomerExtra();
}

// The same block is sent to four routes; where the venue takes no minimum the child still goes
// out, with the minimum left empty.
TEST_F(MasterSlaveManagerTest, AChildCarriesItsMinimumQuantityOnlyWhereTheVenueTakesOne) {
  struct Case {
    const char *route;
    const char *minimum;
  };
  // NSDQ and ARCA are electronic but take no minimum quantity.
  const Case cases[] = {{"EDGX", "200"}, {"IEX", "200"}, {"NSDQ", ""}, {"ARCA", ""}};
  for (const Case &c : cases) {
    SlaveOrderParams params{.quantity = 100, .route = c.route, .minQuantity = "200"};
    ASSERT_NE(m_manager.SendNewOrder(Parent(), params), nullptr) << c.route;
    NewOrderRequest &sent = m_host.sent.back().request;
    EXPECT_EQ(sent.GetMinQuantity(), c.minimum) << c.route << ": " << sent.GetCustomerExtra();
  }
}

// Checks which locate a short child gets from the easy-to-borrow quantity, the short quantity
// already sent and the self-locate setting.
TEST_F(MasterSlaveManagerTest, EasyToBorrowAndSelfLocateOfShortChildren) {
  // Set before the parent is first made, because the side is part of the key a parent is filed
  // under.
  m_parent.order.SetSide("SSHRT");
  struct Case {
    // No value means the symbol is not on the list, which is not the same as a listed quantity of
    // 0.
    std::optional<int64_t> easy;
    int32_t sent;
    bool selfLocate;
    const char *locate; // "" none, "*" the day's key
  };
  // Each child is for 500 shares against a listed 1000. With 600 already sent the total is 1100,
  // too much, so there is no locate; with 400 it is 900 and the day's key is used. An unlisted
  // symbol gets none. In the last case the quantity would fit as well, but the self-locate setting
  // takes precedence.
  const Case cases[] = {
      {1000, 600, false, ""}, {1000, 400, false, "*"}, {std::nullopt, 0, false, ""}, {1000, 400, true, "SELFLOC"}};
  for (const Case &c : cases) {
    m_host.easyToBorrow = c.easy;
    m_host.shortSent = c.sent;
    m_host.selfLocate = c.selfLocate;
    SlaveOrderParams params{.quantity = 500, .route = "NSDQ"};
    ASSERT_NE(Parent().SendNewSlaveOrder(params), nullptr);
    const std::string locate = m_host.sent.back().request.Fields().itemA;
    // The day's key is not spelled out here; it only has to be present and differ from the
    // self-locate text.
    if (std::string(c.locate) == "*")
      EXPECT_TRUE(!locate.empty() && locate != "SELFLOC") << c.sent;
    else
      EXPECT_EQ(locate, c.locate) << c.sent;
  }
}

// The parent's "A-" locate passes to the child when the station's branch is the order's own "BR".
// For another branch the child must still carry some locate, but not the parent's.
TEST_F(MasterSlaveManagerTest, AParentsLocateStaysWithinItsBranch) {
  m_parent.order.SetCustomerExtra("ACC1.TR A-PLOC");
  struct Case {
    const char *branch;
    bool kept;
  };
  for (const Case &c : {Case{"BR", true}, Case{"XY", false}}) {
    m_host.branch = c.branch;
    SlaveOrderParams params{.quantity = 100, .route = "NSDQ"};
    ASSERT_NE(Parent().SendNewSlaveOrder(params), nullptr);
    const std::string locate = m_host.sent.back().request.Fields().itemA;
    EXPECT_EQ(locate == "PLOC", c.kept) << c.branch << " " << locate;
    EXPECT_FALSE(locate.empty()) << c.branch;
  }
}

// A send can fail at the router or before it. Either way the parent keeps no child, the attached
// strategy is paused and one box tells the user.
TEST_F(MasterSlaveManagerTest, AFailedSendTakesTheChildBackAndPausesTheStrategy) {
  RecordingStrategy strategy;
  Parent().AddStrategy(strategy);
  // refused makes the host answer false; sends is the number of requests that reach the host in
  // that case.
  struct Case {
    const char *what;
    std::function<void(SlaveOrderParams &)> block;
    bool refused;
    size_t sends;
  };
  // Only the first case gets as far as the host, so one request is recorded there. The others stop
  // while the request is being prepared: a ping route nobody loaded, 96 characters of text where
  // 95 fit, and a group id of eight characters, longer than its item can hold.
  const Case cases[] = {
      {"router refuses", [](SlaveOrderParams &) {}, true, 1},
      {"unknown ping route", [](SlaveOrderParams &p) { p.route = "Ping-NOPE"; }, false, 0},
      {"order text past 95", [](SlaveOrderParams &p) { p.freeText = std::string(96, 'x'); }, false, 0},
      {"cross id past the G item",
       [](SlaveOrderParams &p) {
         p.cross = true;
         p.crossId = "CAAAAAAA";
       },
       false, 0},
  };
  for (const Case &c : cases) {
    // Host and strategy are put back for each case, otherwise the pause and the box of the case
    // before would satisfy the checks below.
    m_host.sent.clear();
    m_host.boxes.clear();
    strategy.state = 1;
    m_host.sendAnswer = !c.refused;
    SlaveOrderParams params{.quantity = 100, .route = "NSDQ"};
    c.block(params);
    EXPECT_EQ(m_manager.SendNewOrder(Parent(), params), nullptr) << c.what;
    EXPECT_EQ(m_host.sent.size(), c.sends) << c.what;
    EXPECT_TRUE(Parent().GetSlaves().empty()) << c.what;
    EXPECT_EQ(strategy.state, ParentStrategy::kPaused) << c.what;
    ASSERT_EQ(m_host.boxes.size(), 1U) << c.what;
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the reason after it open.
    EXPECT_EQ(m_host.boxes[0].rfind("Strategy STOP: Strategy for " + Parent().GetName(), 0), 0U) << c.what;
  }
  // The known ping route goes out with the day's ping id.
  m_host.sendAnswer = true;
  // The route is looked up by what follows "Ping-", so "Ping-FAST" finds this entry while
  // "Ping-NOPE" above found none.
  m_host.pingRoutes["FAST"] = PingRoute{.name = "FAST", .destinations = {"ARCA"}};
  SlaveOrderParams ping{.quantity = 100, .route = "Ping-FAST"};
  ASSERT_NE(m_manager.SendNewOrder(Parent(), ping), nullptr);
  EXPECT_EQ(m_host.sent.back().pingId, "FAAAB");
  // A spray child goes out as an ordinary request that carries its id in the group item, whereas
  // the ping child's id is handed to the host beside the request.
  SlaveOrderParams spray{.quantity = 100, .route = "Spray-FAST"};
  ASSERT_NE(m_manager.SendNewOrder(Parent(), spray), nullptr);
  EXPECT_EQ(m_host.sent.back().request.GetPingID(), "KAAAC");
}

// Repricing refuses an unchanged or unreadable price and otherwise sends a new child for what is
// left, linked to the one it replaces.
TEST_F(MasterSlaveManagerTest, RepricingAChildSendsAReplacementForItsLeaves) {
  SlaveOrderParams params{.quantity = 300, .route = "NSDQ"};
  SlaveOrder *child = Parent().SendNewSlaveOrder(params);
  ASSERT_NE(child, nullptr);
  // Built from the extra text just sent, so its "Y-" item names the child. The FindSlave call
  // below binds the two, which the repricing and the cancel depend on.
  TestOrder &order = Make(20, 300, m_host.LastExtra(), "NSDQ");
  // With 100 of 300 executed, 200 are left, and that is the quantity the replacement must have.
  order.order.SetExecutedQuantity(100);
  ASSERT_EQ(Parent().FindSlave(order.order), child);

  EXPECT_EQ(Parent().ChangeSlavePrice(*child, "10.25"), nullptr);
  EXPECT_EQ(m_host.boxes, (std::vector<std::string>{"Price Change Error: Price must be different than order price."}));
  // A strategy's parent shows the strategy's own box, which holds it still;
  // a station without that box shows the plain one.
  RecordingStrategy strategy;
  Parent().AddStrategy(strategy);
  for (const bool shown : {true, false}) {
    m_host.boxes.clear();
    strategy.alerts.clear();
    strategy.showsAlerts = shown;
    EXPECT_EQ(Parent().ChangeSlavePrice(*child, "10.25"), nullptr);
    EXPECT_EQ(strategy.alerts,
              (std::vector<std::string>{"Price Change Error: Price must be different than order price."}));
    EXPECT_EQ(m_host.boxes.size(), shown ? 0U : 1U);
  }
  // With the strategy taken off, the remaining steps run on a parent without one.
  Parent().RemoveStrategyKey(strategy.GetKey());
  // A text that is no price gives no replacement.
  EXPECT_EQ(Parent().ChangeSlavePrice(*child, "abc"), nullptr);
  const size_t before = m_host.sent.size();
  // The price word is accepted in lower case and sent as "MKT".
  SlaveOrder *market = Parent().ChangeSlavePrice(*child, "mkt");
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(m_host.sent.size(), before + 1);
  NewOrderRequest &sent = m_host.sent.back().request;
  EXPECT_EQ(sent.GetPriceText(), "MKT");
  EXPECT_EQ(sent.GetQuantity(), 200);
  // The replacement names the order it replaces by branch and sequence, and carries that order's
  // limit of 10.25 as its second limit price.
  EXPECT_EQ(std::string(sent.Fields().originalBranch), "BR");
  EXPECT_EQ(sent.Fields().originalSequence, 20);
  EXPECT_EQ(sent.Fields().secondLimitPrice, 10.25);
  EXPECT_EQ(market->GetReplaces(), child);
  EXPECT_EQ(child->GetReplacedBy(), market);

  // Cancels go for bound children only.
  EXPECT_TRUE(Parent().CancelOrder(*child));
  EXPECT_EQ(m_host.cancels, (std::vector<std::string>{order.order.GetOrderKey()}));
  // The replacement has no order bound to it yet, so there is nothing to cancel and the call
  // answers false.
  EXPECT_FALSE(Parent().CancelOrder(*market));
}

// Sends a cancelled child's open quantity again with a new route, price and max show. A refused
// case must leave both the host's list and the parent's children as they were.
TEST_F(MasterSlaveManagerTest, ACancelledChildsRestGoesAgainWithTheChangedDetails) {
  SlaveOrderParams params{.quantity = 300, .route = "NSDQ"};
  SlaveOrder *child = Parent().SendNewSlaveOrder(params);
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(m_manager.SendSlaveOrder(*child, 200, {})); // no order yet
  TestOrder &order = Make(30, 300, m_host.LastExtra(), "NSDQ");
  ASSERT_EQ(Parent().FindSlave(order.order), child);
  struct Case {
    int32_t quantity;
    int32_t added;
    bool sent;
    int32_t sentQuantity;
  };
  // The new quantity is the open one plus the added one: 200 + 50 sends 250. Nothing goes out for
  // a total of 0 or for 200 - 300 = -100, and 2147483647 + 1 does not fit in 32 bits, so it is
  // refused rather than wrapped.
  const Case cases[] = {{0, 0, false, 0}, {200, 50, true, 250}, {200, -300, false, 0}, {2147483647, 1, false, 0}};
  for (const Case &c : cases) {
    const size_t before = m_host.sent.size();
    const size_t children = Parent().GetSlaves().size();
    SlaveChangeRequest change{.addedQuantity = c.added, .route = "ARCA", .maxShow = "100", .priceText = "10.30"};
    EXPECT_EQ(m_manager.SendSlaveOrder(*child, c.quantity, change), c.sent) << c.quantity << " " << c.added;
    EXPECT_EQ(m_host.sent.size(), before + (c.sent ? 1 : 0)) << c.quantity;
    EXPECT_EQ(Parent().GetSlaves().size(), children + (c.sent ? 1 : 0)) << c.quantity;
    if (!c.sent)
      continue;
    NewOrderRequest &sent = m_host.sent.back().request;
    EXPECT_EQ(sent.GetQuantity(), c.sentQuantity);
    EXPECT_EQ(sent.GetRoute(), "ARCA");
    EXPECT_EQ(sent.GetPriceText(), "10.30");
    // New children are added at the end, so the last one is the child just made, and the request
    // must carry its name and not the old child's.
    const SlaveOrder &next = *Parent().GetSlaves().back();
    EXPECT_TRUE(Has(sent.GetCustomerExtra(), "Y-" + next.GetName())) << sent.GetCustomerExtra();
    EXPECT_TRUE(Has(sent.GetCustomerExtra(), "M-100")) << sent.GetCustomerExtra();
  }
}

TEST(ChildSendingRulesTest, PingCapableRoutesAndNewYorkTime) {
  struct Route {
    const char *route;
    bool capable;
  };
  // The name is matched with its case and may have text before the venue: "XBATS" counts, "ping-X"
  // does not.
  const Route routes[] = {{"", false},     {"BATS", true},   {"XBATS", true},  {"Ping-X", true},  {"ping-X", false},
                          {"ARCA", false}, {"AUTOEX", true}, {"NSDQBX", true}, {"FIXNYX", false}, {"EDGA", true}};
  for (const Route &r : routes)
    EXPECT_EQ(IsPingCapableRoute(r.route), r.capable) << r.route;
  // The minimum quantity's venues: by the end of the destination, case and all.
  const Route minQuantity[] = {{"", false},      {"EDGX", true},     {"DOVEDGX", true}, {"edgx", false},
                               {"BATSOP", true}, {"BATSOPX", false}, {"XFVERT", true},  {"ARCA", false},
                               {"NSDQ", false},  {"XFID", true},     {"AT", false},     {"IEXDRKS", true}};
  for (const Route &r : minQuantity)
    EXPECT_EQ(RouteSupportsMinQuantity(r.route), r.capable) << r.route;

  // Builds a UTC file time; seconds and milliseconds stay 0 from the empty initialiser.
  const auto at = [](int year, int month, int day, int hour, int minute) {
    plat::SystemTime st{};
    st.wYear = static_cast<uint16_t>(year);
    st.wMonth = static_cast<uint16_t>(month);
    st.wDay = static_cast<uint16_t>(day);
    st.wHour = static_cast<uint16_t>(hour);
    st.wMinute = static_cast<uint16_t>(minute);
    plat::FileTime ft = 0;
    EXPECT_TRUE(plat::SystemTimeToFileTime(st, ft));
    return ft;
  };
  struct Time {
    int month, day, hour, minute;
    int nyHour, nyMinute;
  };
  // In 2018 New York clocks went forward on March 11 at 7:00 UTC, so 6:59 is 1:59 and one minute
  // later it is 3:00. They went back on November 4 at 6:00 UTC, so 5:59 is 1:59 and the next
  // minute is 1:00 again. The last two rows check the plain offsets of four hours in summer and
  // five in winter.
  const Time times[] = {{3, 11, 6, 59, 1, 59}, {3, 11, 7, 0, 3, 0}, {11, 4, 5, 59, 1, 59},
                        {11, 4, 6, 0, 1, 0},   {7, 1, 12, 0, 8, 0}, {1, 15, 12, 0, 7, 0}};
  for (const Time &t : times) {
    plat::SystemTime ny{};
    ASSERT_TRUE(plat::FileTimeToSystemTime(UtcToNewYorkTime(at(2018, t.month, t.day, t.hour, t.minute)), ny));
    // Hour and minute are joined into one number, 1:59 becoming 159, so a single comparison covers
    // both.
    EXPECT_EQ(ny.wHour * 100 + ny.wMinute, t.nyHour * 100 + t.nyMinute) << t.month << "/" << t.day << " " << t.hour;
  }
}

} // namespace

} // namespace qel
