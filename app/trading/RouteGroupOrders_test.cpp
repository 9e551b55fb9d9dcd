/*
 * Tests how child orders are filed into spray and ping groups, and how a whole group is then
 * cancelled or moved to another customer. The groups are handed order keys, not orders, so each
 * operation goes back through a host to turn a key into a live order. Two fakes play that host:
 * one owns the orders and records questions and cancels, the other borrows its orders and records
 * customer changes. Each test builds its orders first, lets the group act, then compares the
 * recorded calls in sequence.
 */
#include "app/trading/RouteGroupOrders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/trading/SprayManager.h"

namespace qel {
namespace {

// Orders of the day as the collection holds them, by key; the host records
// the question asked and the orders cancelled.
class RouteGroupOrdersHost final : public RouteGroupCancelHost {
public:
  // The returned reference stays good until the order is purged or the host goes. Within one test
  // each call needs its own key, because storing under a key already present would destroy the
  // earlier order and leave its reference dangling.
  DotOrderImpl &Add(const char *station, const char *group, int32_t sequence, int32_t quantity,
                    const char *extra = "") {
    auto record = std::make_unique<OrderData>();
    record->branch = "ABC";
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sequence = sequence;
    record->itemS = station;
    record->itemG = group;
    record->quantity = quantity;
    record->customerExtra = extra;
    // The order is built over a raw pointer, so the record has to be kept by someone else;
    // m_records does that for as long as the host lives.
    auto order = std::make_unique<DotOrderImpl>(record.get());
    DotOrderImpl &made = *order;
    // Moving the unique_ptr, or growing the vector later, does not move the record itself, so the
    // pointer given to the order still holds.
    m_records.push_back(std::move(record));
    m_orders[made.GetOrderKey()] = std::move(order);
    return made;
  }
  // Destroys the order, so the caller's reference is dead afterwards and any key still needed must
  // be copied beforehand. The record stays in m_records.
  void Purge(DotOrder &order) { m_orders.erase(order.GetOrderKey()); }

  bool AskYesNo(const std::string &question) override {
    questions.push_back(question);
    return answer;
  }
  // A purged order's key gives null, which is how the groups meet a child that no longer exists.
  DotOrder *FindOrderByKey(const std::string &orderKey) override {
    const auto found = m_orders.find(orderKey);
    return found == m_orders.end() ? nullptr : found->second.get();
  }
  // Only notes the key and leaves the order's quantities alone, so the same order still counts as
  // open when a second group cancels it.
  void CancelOrderUnconfirmed(DotOrder &order) override { cancelled.push_back(order.GetOrderKey()); }

  bool answer = true;
  std::vector<std::string> questions;
  std::vector<std::string> cancelled;

private:
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::map<std::string, std::unique_ptr<DotOrderImpl>> m_orders;
};

// Ten filings of eight orders: true means the order belongs to a spray or ping group, even when it
// was already filed, and false means it was passed over. K groups go to the sprays and F groups to
// the pings, while a B group, an order with a parent and one with sequence 0 are left out.
TEST(RouteGroupOrdersTest, ChildrenAreFiledByGroupLetterOnceEach) {
  RouteGroupOrdersHost host;
  SprayManager sprays;
  std::vector<std::string> pingIdsMarked;
  // The callback collects the group ids that the ping manager marks, so a repeated mark would show
  // up as a second entry.
  PingManager pings([&](const std::string &id) {
    pingIdsMarked.push_back(id);
    return true;
  });
  DotOrderImpl &first = host.Add("S1", "KAAAC", 1, 100);
  DotOrderImpl &second = host.Add("S1", "KAAAC", 2, 300);
  DotOrderImpl &otherStation = host.Add("S2", "KAAAC", 3, 50);
  // Differs from the filed K orders by the "Y-PARENT" extra, which is what keeps its group KAAAD
  // from being made.
  DotOrderImpl &child = host.Add("S1", "KAAAD", 4, 70, "Y-PARENT");
  DotOrderImpl &ping = host.Add("S1", "FAAAB", 5, 200);
  DotOrderImpl &ping2 = host.Add("S1", "FAAAB", 6, 200);
  DotOrderImpl &basket = host.Add("S1", "BAAA", 7, 10);
  DotOrderImpl &unnumbered = host.Add("S1", "KAAAC", 0, 10);

  const struct {
    DotOrderImpl *order;
    bool filed;
  } cases[] = {
      {&first, true}, {&second, true}, {&first, true}, {&otherStation, true}, {&child, false},
      {&ping, true},  {&ping2, true},  {&ping, true},  {&basket, false},      {&unnumbered, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FileRouteGroupOrder(*c.order, &sprays, pings), c.filed) << c.order->GetOrderKey();

  // Groups are keyed by station, "_" and group id, so S1 and S2 each get their own KAAAC. For S1
  // the sum is 100 + 300 = 400, and the repeated filing of the first order adds neither quantity
  // nor child.
  const SprayOrder *spray = sprays.FindOrder("S1_KAAAC");
  ASSERT_NE(spray, nullptr);
  EXPECT_EQ(spray->GetQuantity(), 400) << "the same child filed twice counts once";
  EXPECT_EQ(spray->Children(), (std::vector<std::string>{first.GetOrderKey(), second.GetOrderKey()}));
  ASSERT_NE(sprays.FindOrder("S2_KAAAC"), nullptr);
  EXPECT_EQ(sprays.FindOrder("S2_KAAAC")->GetQuantity(), 50);
  EXPECT_EQ(sprays.FindOrder("S1_KAAAD"), nullptr) << "a parent's child is not filed";
  // Used ids are kept without the station, and an order that is not filed does not use up its id.
  EXPECT_TRUE(sprays.IsIdUsed("KAAAC"));
  EXPECT_FALSE(sprays.IsIdUsed("KAAAD"));

  const PingOrder *pingOrder = pings.FindOrder("S1_FAAAB");
  ASSERT_NE(pingOrder, nullptr);
  EXPECT_EQ(pingOrder->Children().size(), 2U);
  EXPECT_EQ(pingIdsMarked, (std::vector<std::string>{"FAAAB"})) << "marked when the group is first filed";

  // Before the document has a spray manager only pings are filed.
  PingManager laterPings;
  // Without a spray manager a K order is refused rather than failing, while the F order is still
  // filed.
  EXPECT_FALSE(FileRouteGroupOrder(first, nullptr, laterPings));
  EXPECT_TRUE(FileRouteGroupOrder(ping, nullptr, laterPings));
}

TEST(RouteGroupOrdersTest, AnOrderFiledUnderATakenKeyLeavesTheFirst) {
  SprayManager sprays;
  EXPECT_EQ(sprays.AddOrder(nullptr), nullptr);
  SprayOrder *kept = sprays.AddOrder(std::make_unique<SprayOrder>("S1_KAAAA"));
  // The answer is the pointer to the first order, so a caller has to go on with what AddOrder
  // returns and not with the order it passed in.
  EXPECT_EQ(sprays.AddOrder(std::make_unique<SprayOrder>("S1_KAAAA")), kept);
}

// Five children cover the cases: untouched, fully executed (100 of 100), cancel pending, purged,
// and partly executed (40 of 100, so 60 still open). Only the untouched and the partly executed
// one may be cancelled.
TEST(RouteGroupOrdersTest, CancelAsksThenCancelsOnlyOpenChildrenWithoutACancelUnderWay) {
  RouteGroupOrdersHost host;
  DotOrderImpl &open = host.Add("S1", "KAAAA", 1, 100);
  DotOrderImpl &done = host.Add("S1", "KAAAA", 2, 100);
  done.GetOrderData()->executed = 100;
  DotOrderImpl &pending = host.Add("S1", "KAAAA", 3, 100);
  pending.GetOrderData()->pendingCancel = 100;
  DotOrderImpl &purged = host.Add("S1", "KAAAA", 4, 100);
  DotOrderImpl &partly = host.Add("S1", "KAAAA", 5, 100);
  partly.GetOrderData()->executed = 40;
  SprayOrder spray("S1_KAAAA");
  // The partly filled order is added first although its sequence is the highest, so the expected
  // list shows that cancels follow the order of adding and not the order of keys.
  for (DotOrderImpl *order : {&partly, &open, &done, &pending, &purged})
    spray.AddChild(order->GetOrderKey(), order->GetQuantity());
  // Copied before the purge, which destroys the order; the ping below needs the key of an order
  // that is gone.
  const std::string purgedKey = purged.GetOrderKey();
  host.Purge(purged);

  host.answer = false;
  spray.ConfirmCancel(host);
  // The whole group is asked about once, not once per child.
  EXPECT_EQ(host.questions, (std::vector<std::string>{"Cancel Spray order?"}));
  EXPECT_TRUE(host.cancelled.empty()) << "No sends nothing";

  host.answer = true;
  spray.ConfirmCancel(host);
  EXPECT_EQ(host.cancelled, (std::vector<std::string>{partly.GetOrderKey(), open.GetOrderKey()}));

  PingOrder ping("S1_FAAAA");
  ping.AddChild(open.GetOrderKey());
  ping.AddChild(purgedKey);
  // Cleared so that the ping's cancels stand alone. The questions are not cleared, which is why
  // only the last one is checked below.
  host.cancelled.clear();
  ping.ConfirmCancel(host);
  EXPECT_EQ(host.questions.back(), "Cancel Ping order?");
  EXPECT_EQ(host.cancelled, (std::vector<std::string>{open.GetOrderKey()}));
}

// A station that answers the change-customer dialog with a choice, knows
// the customers' companies and records what was sent.
class RouteGroupCustomerRecorder final : public RouteGroupCustomerHost {
public:
  // Borrows the orders, so the orders host must outlive this recorder.
  explicit RouteGroupCustomerRecorder(RouteGroupOrdersHost &orders) : m_orders(orders) {}
  // An empty choice stands for a dialog the user closed without accepting.
  std::optional<RouteGroupCustomerChoice> RunChangeCustomerMulti() override { return choice; }
  DotOrder *FindOrderByKey(const std::string &orderKey) override { return m_orders.FindOrderByKey(orderKey); }
  bool IsAllocated(DotOrder &order) override { return allocated.count(order.GetOrderKey()) != 0; }
  // An account missing from the table, such as NEW9, gives no facts at all, which is different
  // from belonging to another company.
  std::optional<RouteGroupCustomerFacts> FindCustomer(const std::string &account) override {
    const auto found = customers.find(account);
    return found == customers.end() ? std::nullopt : std::optional(found->second);
  }
  bool MayChangeInHouse() override { return inHouseRight; }
  // The request is recorded before the answer is decided, so a refused order still appears in
  // sent; only its account shows the refusal.
  bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                          const std::string &rep, const std::string &commission) override {
    sent.push_back(std::to_string(order.GetOrderData()->sequence) + " " + customer + " " + basis + " " + rep + " " +
                   commission);
    return refused.count(order.GetOrderKey()) == 0;
  }
  // Keeps the last call only; an empty text means the ping's route account was never set.
  void SetPingRouteAccount(const std::string &groupId, const std::string &account) override {
    pingAccount = groupId + " " + account;
  }

  std::optional<RouteGroupCustomerChoice> choice;
  // Per account, the company and whether the account is in-house. ACC1, ACC2 and HOUSE share
  // company C1, and OTHER is the one account of C2.
  std::map<std::string, RouteGroupCustomerFacts> customers{
      {"ACC1", {"C1", false}}, {"ACC2", {"C1", false}}, {"HOUSE", {"C1", true}}, {"OTHER", {"C2", false}}};
  std::set<std::string> allocated;
  std::set<std::string> refused;
  bool inHouseRight = false;
  std::vector<std::string> sent;
  std::string pingAccount;

private:
  RouteGroupOrdersHost &m_orders;
};

// Each of the six children stands for one rule, and the cases vary the choice and the in-house
// right. An order's account changes only after its send was accepted, so order 5, sent but
// refused, keeps ACC1.
TEST(RouteGroupOrdersTest, ChangeOfCustomerSkipsWhatMayNotChangeAndMovesOnlyWhatWasSent) {
  RouteGroupOrdersHost orders;
  DotOrderImpl &plain = orders.Add("S1", "FAAAA", 1, 100);
  DotOrderImpl &allocated = orders.Add("S1", "FAAAA", 2, 100);
  DotOrderImpl &otherCompany = orders.Add("S1", "FAAAA", 3, 100);
  DotOrderImpl &house = orders.Add("S1", "FAAAA", 4, 100);
  DotOrderImpl &refused = orders.Add("S1", "FAAAA", 5, 100);
  DotOrderImpl &unknown = orders.Add("S1", "FAAAA", 6, 100);
  const std::pair<DotOrderImpl *, const char *> accounts[] = {{&plain, "ACC1"},         {&allocated, "ACC1"},
                                                              {&otherCompany, "OTHER"}, {&house, "HOUSE"},
                                                              {&refused, "ACC1"},       {&unknown, "NEW9"}};
  PingOrder ping("S1_FAAAA");
  // Puts the starting accounts back, since an earlier case may have moved some. Adding the same
  // children again is harmless: the expected lists still hold each order once.
  auto reset = [&] {
    for (const auto &[order, account] : accounts) {
      order->GetOrderData()->account = account;
      ping.AddChild(order->GetOrderKey());
    }
  };
  reset();

  struct Case {
    const char *name;
    std::optional<RouteGroupCustomerChoice> choice;
    bool inHouseRight;
    std::vector<std::string> sent;
    std::vector<std::string> accountsAfter;
    std::string pingAccount;
  };
  // Moving to ACC2 skips order 2 (allocated), 3 (company C2 against C1) and 4 (in-house without
  // the right), while 6 goes through because its account is unknown. The right lets 4 through as
  // well. With only a new commission the account stays, so 3 and 4 are sent too, but the allocated
  // order is still skipped. Blank fields go out as TABLE, NOREP and NOCOMMISSION.
  const Case cases[] = {
      {"cancelled", std::nullopt, false, {}, {"ACC1", "ACC1", "OTHER", "HOUSE", "ACC1", "NEW9"}, ""},
      {"to ACC2",
       RouteGroupCustomerChoice{.account = "ACC2", .basis = "", .rep = "", .commission = ""},
       false,
       {"1 ACC2 TABLE NOREP NOCOMMISSION", "5 ACC2 TABLE NOREP NOCOMMISSION", "6 ACC2 TABLE NOREP NOCOMMISSION"},
       {"ACC2", "ACC1", "OTHER", "HOUSE", "ACC1", "ACC2"},
       "FAAAA ACC2"},
      {"to ACC2 with the in-house right",
       RouteGroupCustomerChoice{.account = "ACC2", .basis = "TOTAL", .rep = "R1", .commission = "5"},
       true,
       {"1 ACC2 TOTAL R1 5", "4 ACC2 TOTAL R1 5", "5 ACC2 TOTAL R1 5", "6 ACC2 TOTAL R1 5"},
       {"ACC2", "ACC1", "OTHER", "ACC2", "ACC1", "ACC2"},
       "FAAAA ACC2"},
      {"no change of account, a new commission",
       RouteGroupCustomerChoice{.account = std::nullopt, .basis = "", .rep = "", .commission = "7"},
       false,
       {"1 ACC1 TABLE NOREP 7", "3 OTHER TABLE NOREP 7", "4 HOUSE TABLE NOREP 7", "5 ACC1 TABLE NOREP 7",
        "6 NEW9 TABLE NOREP 7"},
       {"ACC1", "ACC1", "OTHER", "HOUSE", "ACC1", "NEW9"},
       ""},
  };
  for (const Case &c : cases) {
    reset();
    // A new recorder for each case, so sent and pingAccount start empty.
    RouteGroupCustomerRecorder host(orders);
    host.choice = c.choice;
    host.inHouseRight = c.inHouseRight;
    host.allocated = {allocated.GetOrderKey()};
    host.refused = {refused.GetOrderKey()};
    ping.ChangeCustomer(host);
    EXPECT_EQ(host.sent, c.sent) << c.name;
    std::vector<std::string> after;
    // Read in the order of the accounts table, which is also the order of accountsAfter.
    for (const auto &[order, account] : accounts)
      after.push_back(order->GetAccount());
    EXPECT_EQ(after, c.accountsAfter) << c.name;
    EXPECT_EQ(host.pingAccount, c.pingAccount) << c.name;
  }
}

} // namespace
} // namespace qel
