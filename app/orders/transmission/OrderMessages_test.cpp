#include "app/orders/transmission/OrderMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/testing/FakeAllocation.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/orders/transmission/BasketIdStore.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeBasketIdStore.h"
#include "app/orders/transmission/testing/FakeOrderMessages.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

struct OrderSpec {
  std::string branch = "ABC";
  int32_t sequence = 12;
  int32_t yymmdd = 260312;
  std::string side = "BUY";
  int32_t quantity = 1000;
  std::string symbol = "IBM";
  std::string price = "25.5";
  std::string account = "ACC1";
  // The third part of the account line as the router's text reports it.
  std::string thirdPart{};
  std::string station = "STA1";
  std::string route = "NYSE";
  int32_t executed = 0;
  int32_t cancelled = 0;
};

DotOrder *AddOrder(DotOrderCollectionImpl &orders, const OrderSpec &spec) {
  auto d = std::make_unique<OrderData>();
  d->branch = spec.branch;
  d->sequence = spec.sequence;
  d->orderYear = static_cast<int16_t>(spec.yymmdd / 10000);
  d->orderMonth = static_cast<int16_t>(spec.yymmdd / 100 % 100);
  d->orderDay = static_cast<int16_t>(spec.yymmdd % 100);
  d->sideWord = spec.side;
  d->quantity = spec.quantity;
  d->symbol = spec.symbol;
  d->priceText = spec.price;
  d->timeInForce = "DAY";
  d->account = spec.account;
  d->thirdIdentityPart = spec.thirdPart;
  d->itemS = spec.station;
  d->targetLocation = spec.route;
  d->destinationFirm = "DOV";
  d->executed = spec.executed;
  d->cancelled = spec.cancelled;
  return orders.AddOrder(std::move(d));
}

void AddExecution(DotOrder &order, int32_t quantity, double price) {
  auto fill = std::make_unique<OrderFill>();
  fill->quantity = quantity;
  fill->price = price;
  order.AddFill(std::move(fill));
}

// The router link that can fail from its n-th message on.
class FailingRouterLink : public RecordingRouterLink {
public:
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    if (failAfter >= 0 && sent.size() >= static_cast<size_t>(failAfter))
      return 7;
    return RecordingRouterLink::Transmit(destination, type, body);
  }
  int failAfter = -1;
};

class MessagesHost : public FakeTransmissionHost {
public:
  RouterOutbox &Outbox() override { return failingOutbox; }
  FailingRouterLink link;
  RouterOutbox failingOutbox{&link};
};

class OrderMessagesTest : public ::testing::Test {
protected:
  OrderMessagesTest() {
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 12;
    utc.wHour = 14; // 10:30 in New York (daylight time)
    utc.wMinute = 30;
    utc.wSecond = 15;
    utc.wMilliseconds = 47;
    m_clock.SetUtc(utc);
    m_host.orders = &m_orders;
    m_messages.SetDialogs(&m_dialogs);
    m_messages.SetCustomerChangeSender(&m_changes);
  }

  const std::string &LastBox() const {
    static const std::string none;
    return m_host.boxes.empty() ? none : m_host.boxes.back().text;
  }

  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  NullOrderHost m_orderHost;
  DotOrderCollectionImpl m_orders{m_orderHost};
  MessagesHost m_host;
  OrderTransmission m_transmission{RolesOf(m_host), TransmissionSettings{}};
  OrderMessages m_messages{m_host, m_host, m_host, m_host, m_transmission, OrderMessageSettings{}};
  ScriptedMessageDialogs m_dialogs;
  RecordingCustomerChanges m_changes;
};

TEST_F(OrderMessagesTest, BustIsRefusedWithItsReasonAndNothingLeaves) {
  struct Case {
    const char *name;
    int32_t executed;
    int32_t cancelled;
    const char *price;
    const char *quantity;
    bool allocated;
    bool creditDown;
    const char *box;
  };
  const Case cases[] = {
      {"allocated", 600, 0, "10.1", "200", true, false, "You cannot bust a trade that has already been allocated."},
      {"negative bust with nothing open", 600, 400, "10.1", "-50", false, false, "BUST quantity exceeds leaves"},
      {"beyond the executions", 600, 0, "10.1", "700", false, false, "BUST quantity exceeds executed quantity"},
      {"huge quantity", 600, 0, "10.1", "99999999999", false, false, "BUST quantity exceeds executed quantity"},
      {"price that differs in the last digits", 600, 0, "10.10000001", "200", false, false, "No matching report"},
      {"line end in the price", 600, 0, "10.1\nBUSTED", "200", false, false, "may not hold a line end"},
      {"control character in the quantity", 600, 0, "10.1",
       "2\x01"
       "00",
       false, false, "may not hold a line end"},
      {"credit server down", 600, 0, "10.1", "200", false, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OrderSpec spec;
    spec.executed = c.executed;
    spec.cancelled = c.cancelled;
    spec.sequence = static_cast<int32_t>(&c - cases) + 1;
    DotOrder *order = AddOrder(m_orders, spec);
    AddExecution(*order, 200, 10.1);
    AddExecution(*order, 400, 10.2);
    if (c.allocated)
      order->SetMatchText("AL1");
    m_host.tarv6Up = !c.creditDown;
    m_dialogs.bust.result = 1;
    m_dialogs.bust.price = c.price;
    m_dialogs.bust.quantity = c.quantity;
    m_host.boxes.clear();
    EXPECT_EQ(m_messages.SendBustOnTheStreet(order), 0);
    if (c.creditDown)
      EXPECT_EQ(m_host.tarv6Reports.back(), "Tarv6 connection is down.  Bust NOT SENT.");
    else
      EXPECT_NE(LastBox().find(c.box), std::string::npos) << LastBox();
    EXPECT_TRUE(m_host.link.Orders().empty());
  }
}

TEST_F(OrderMessagesTest, BustOfTheFirstMatchingReportGoesToTheManualDeskAsText) {
  OrderSpec spec;
  spec.executed = 600;
  spec.cancelled = 400;
  DotOrder *order = AddOrder(m_orders, spec);
  AddExecution(*order, 200, 10.1);
  AddExecution(*order, 200, 10.1);
  AddExecution(*order, 200, 10.3);
  // A customer-change allocation does not stop the bust.
  static FakeAllocation customerChange("CC7"); // outlives the orders
  order->SetAllocation(&customerChange);
  ASSERT_EQ(order->GetAllocationId(), "CC7");
  m_messages.SetCustomerChangeAllocationTest([](const std::string &id) { return id.starts_with("CC"); });
  m_dialogs.bust = {};
  m_dialogs.bust.result = 1;
  m_dialogs.bust.price = "10.1";
  m_dialogs.bust.quantity = "200";
  ASSERT_EQ(m_messages.SendBustOnTheStreet(order), 1);
  ASSERT_EQ(m_dialogs.shown.size(), 1u);
  EXPECT_EQ(m_dialogs.shown[0].orderId, "ABC-12");
  EXPECT_EQ(m_dialogs.shown[0].side, "BOT");
  EXPECT_EQ(m_dialogs.shown[0].price, ""); // three reports: no default
  const auto sent = m_host.link.Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, "AWY");
  EXPECT_EQ(sent[0].type, 'L');
  EXPECT_EQ(sent[0].body.rfind("KTW MAN xxxx A 031226 1030\n", 0), 0u) << sent[0].body;
  // The router reads it back as a bust of 200 at 10.1 leaving 200.
  dov::ZovevAdmin read;
  ASSERT_EQ(dov::ParseZovevAdmin(sent[0].body, read), 0) << sent[0].body;
  EXPECT_NE(read.flags & dov::kAdmBusted, 0u);
  EXPECT_EQ(read.branch, "ABC");
  EXPECT_EQ(read.sequence, 12);
  EXPECT_EQ(read.side, "BOT");
  EXPECT_EQ(std::abs(read.quantity), 200);
  EXPECT_EQ(read.symbol, "IBM");
  EXPECT_DOUBLE_EQ(read.priceType.limit, 10.1);
  EXPECT_DOUBLE_EQ(read.onPriceType.limit, 25.5);
  EXPECT_EQ(read.leaves, 200);

  // Cancel in the dialog: nothing more, and the answer is 1.
  m_dialogs.bust.result = 2;
  EXPECT_EQ(m_messages.SendBustOnTheStreet(order), 1);
  EXPECT_EQ(m_host.link.Orders().size(), 1u);
  EXPECT_EQ(m_messages.SendBustOnTheStreet(nullptr), 0);
}

TEST_F(OrderMessagesTest, BustOfADialectOrderIsAnAdminBackToItsRoute) {
  OrderSpec spec;
  spec.executed = 300;
  spec.route = "ARCA";
  DotOrder *order = AddOrder(m_orders, spec);
  order->SetFromOrderMessage(true);
  AddExecution(*order, 300, 25.25);
  m_dialogs.bust.result = 1;
  m_dialogs.bust.price = "25.25";
  m_dialogs.bust.quantity = "300";
  ASSERT_EQ(m_messages.SendBustOnTheStreet(order), 1);
  ASSERT_EQ(m_dialogs.shown.size(), 1u);
  EXPECT_EQ(m_dialogs.shown[0].price, "25.25");
  EXPECT_EQ(m_dialogs.shown[0].quantity, "300");
  const auto sent = m_host.link.Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].destination, "ARCA;ABC;HOME");
  EXPECT_EQ(sent[0].type, 'X');
  dov::CAdminFIX admin;
  ASSERT_GT(admin.Parse(sent[0].body, false), 0) << sent[0].body;
  EXPECT_STREQ(admin.GetFieldText(dov::tag::kTargetLocationID), "MAN");
  EXPECT_TRUE(admin.IsBust());

  // A failed send is told with its own text.
  m_host.link.result = 5;
  EXPECT_EQ(m_messages.SendBustOnTheStreet(order), 0);
  EXPECT_EQ(LastBox(), "You are not hooked up to the server.  Error sending Myself a report");
}

TEST_F(OrderMessagesTest, BasketAccountChangeMovesTodaysOrdersOfTheBasketOnly) {
  OrderSpec inBasket;
  inBasket.symbol = "BRK B";
  inBasket.account = "ACC1.X.AC";
  inBasket.route = "NYSE";
  AddOrder(m_orders, inBasket);
  OrderSpec earlierDay = inBasket;
  earlierDay.sequence = 3;
  earlierDay.yymmdd = 260311;
  AddOrder(m_orders, earlierDay);
  OrderSpec otherStation = inBasket;
  otherStation.sequence = 4;
  otherStation.station = "STA2";
  AddOrder(m_orders, otherStation);
  // Routed: the router's text gives the account "ACC1" and the part "AC".
  OrderSpec routed = inBasket;
  routed.sequence = 5;
  routed.symbol = "IBM";
  routed.account = "ACC1";
  routed.thirdPart = "AC";
  AddOrder(m_orders, routed);
  OrderSpec otherBasket = routed;
  otherBasket.sequence = 6;
  otherBasket.thirdPart = "AD";
  AddOrder(m_orders, otherBasket);

  FakeBasket basket;
  m_dialogs.basket.result = 1;
  m_dialogs.basket.basket = &basket;
  m_dialogs.basket.account = "NEW9";
  m_messages.OnChangeBasketAccount();
  EXPECT_EQ(basket.customer, "NEW9");
  EXPECT_EQ(basket.saves, 1);
  EXPECT_EQ(basket.changes, 1);
  const auto sent = m_host.link.Orders();
  ASSERT_EQ(sent.size(), 5u);
  const std::string stamp = "KTW  xxxx R 031226 1030\n";
  EXPECT_EQ(sent[0].destination, "AWY");
  EXPECT_EQ(sent[0].type, 'L');
  EXPECT_EQ(sent[0].body,
            stamp + "\nCC_LCL_MSG ABC 0 Basket_AC_STA1 20260312 NEW9 NOEXCUST 103015.47 TABLE 0.0000 NOREP");
  EXPECT_EQ(sent[1].body, stamp + "\nCC_LCL_MSG ABC 12 BRK_B 260312 NEW9 NOEXCUST 103015.47 TABLE 0.0000 NOREP");
  EXPECT_EQ(sent[2].destination, "NYSE");
  EXPECT_EQ(sent[2].type, 'X');
  EXPECT_EQ(sent[2].body, "<CUSTCHG BR=\"ABC\" SEQ=\"12\" SYM=\"BRK_B\" DT=\"20260312\" CU=\"NEW9\" EXCU=\"NOEXCUST\" "
                          "BAS=\"TABLE\" COM=\"0.0000\" REP=\"NOREP\"  /> x");
  EXPECT_EQ(sent[3].body, stamp + "\nCC_LCL_MSG ABC 5 IBM 260312 NEW9 NOEXCUST 103015.47 TABLE 0.0000 NOREP");
  EXPECT_NE(sent[4].body.find("SEQ=\"5\""), std::string::npos) << sent[4].body;
}

TEST_F(OrderMessagesTest, AccountChangeFailuresAndRefusals) {
  OrderSpec inBasket;
  inBasket.account = "ACC1.X.AC";
  AddOrder(m_orders, inBasket);
  FakeBasket basket;
  m_dialogs.basket.result = 1;
  m_dialogs.basket.basket = &basket;

  // Typed accounts that would change the texts' layout.
  for (const char *account : {"NEW\r\n9", "NEW 9", "NEW\"9", "", "N\tW"}) {
    m_dialogs.basket.account = account;
    m_messages.OnChangeBasketAccount();
    EXPECT_NE(LastBox().find("Change Customer not sent"), std::string::npos) << account;
  }
  EXPECT_TRUE(basket.customer.empty());
  EXPECT_TRUE(m_host.link.sent.empty());

  // The credit-limit server is needed unless the branch is an in-house desk.
  m_dialogs.basket.account = "NEW9";
  m_host.tarv6Up = false;
  m_messages.OnChangeBasketAccount();
  ASSERT_FALSE(m_host.tarv6Reports.empty());
  EXPECT_EQ(m_host.tarv6Reports.back(), "Tarv6 connection is down.  Basket change account not allowed.");
  m_host.tarv6Up = true;

  // The text message fails without a full stop, the dialect change with one.
  m_host.link.result = 3;
  m_messages.OnChangeBasketAccount();
  EXPECT_EQ(LastBox(), "You are not hooked up to the server.  Error sending Change Customer");
  m_host.link.result = 0;
  m_host.link.sent.clear();
  m_host.link.failAfter = 2;
  m_messages.OnChangeBasketAccount();
  EXPECT_EQ(LastBox(), "You are not hooked up to the server.  Error sending Change Customer.");
}

TEST_F(OrderMessagesTest, SpreadAccountChangeTellsTheBackOfficeAndMovesEachLeg) {
  OrderSpec first;
  first.symbol = "IBM";
  DotOrder *leg1 = AddOrder(m_orders, first);
  leg1->SetOpenClose('C');
  OrderSpec second;
  second.sequence = 13;
  second.symbol = "GE";
  DotOrder *leg2 = AddOrder(m_orders, second);
  leg2->SetOpenClose('O');
  FakeSpread spread;
  spread.legs = {leg1, leg2};
  m_dialogs.spread.result = 1;
  m_dialogs.spread.spread = &spread;
  m_dialogs.spread.account = "NEW9";
  m_dialogs.spread.openClose["IBM"] = "Open";
  m_messages.OnChangeSpreadAccount();
  const auto sent = m_host.link.Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].body.find("\nCC_LCL_MSG ABC 0 Spread_BAAAC_STA1 00000000 NEW9 NOEXCUST "), std::string::npos)
      << sent[0].body;
  EXPECT_EQ(m_changes.sent, (std::vector<std::string>{"IBM|NEW9|TABLE|NOREP|NOCOMMISSION|NOEXCUST|O",
                                                      "GE|NEW9|TABLE|NOREP|NOCOMMISSION|NOEXCUST|O"}));
}

TEST_F(OrderMessagesTest, OnlyADoneStrategyIsNoticed) {
  class Parent : public StrategyParent {
  public:
    explicit Parent(DotOrder *order) : m_order(order) {}
    DotOrder *GetOrder() override { return m_order; }
    std::string GetBaseName() const override { return "PARENT"; }
    std::string GetCustomer() const override { return "ACC1"; }

  private:
    DotOrder *m_order;
  };
  class Followers : public OrderFollowers {
  public:
    void AddOrderToBlotter(DotOrder &) override { ++added; }
    void NotifyOrderUpdate(DotOrder &) override { ++notified; }
    int added = 0;
    int notified = 0;
  };
  OrderSpec spec;
  DotOrder *order = AddOrder(m_orders, spec);
  Parent parent(order);
  Followers followers;
  for (int state : {3, 7, 4}) {
    SCOPED_TRACE(state);
    m_host.notices.clear();
    m_messages.OnStrategyDoneNotice(&parent, state, followers);
    EXPECT_EQ(m_host.notices.size(), state == 4 ? 1u : 0u);
  }
  EXPECT_EQ(followers.notified, 3);
  ASSERT_EQ(m_host.notices.size(), 1u);
  const NoticeArgs &notice = m_host.notices[0];
  EXPECT_EQ(notice.text, "Strategy completed for order " + order->GetOrderKey());
  EXPECT_EQ(notice.type, "STRATDONE");
  EXPECT_EQ(notice.errorLevel, 4);
  EXPECT_EQ(notice.branch, "PARENT");
  EXPECT_EQ(notice.customer, "ACC1");
  EXPECT_EQ(notice.station, "STA1");
  EXPECT_TRUE(notice.beep);
  m_messages.OnStrategyDoneNotice(nullptr, 4, followers);
  EXPECT_EQ(m_host.notices.size(), 1u);
}

class BasketIdSequenceTest : public ::testing::Test {
protected:
  using Kind = BasketIdStore::Kind;
  testkit::TempDir m_dir{true};
  FakeBasketIdStore m_store;
  std::set<std::tuple<std::string, std::string, std::string>> m_knownBaskets;
  BasketIdSequence m_ids{m_store,
                         [this](const std::string &b, const std::string &s, const std::string &id) {
                           return m_knownBaskets.count({b, s, id}) != 0;
                         },
                         nullptr};
  NullOrderHost m_orderHost;
  DotOrderCollectionImpl m_orders{m_orderHost};
};

TEST_F(BasketIdSequenceTest, ReceivedIdsMoveTheNextIdPastThem) {
  struct Case {
    const char *storedBasket;
    const char *storedList;
    const char *suffix;
    const char *basket;
    const char *list;
  };
  const Case cases[] = {
      {"AC", "NA", "AB", "AC", "NA"},  // below: nothing
      {"AC", "NA", "AC", "AF", "NA"},  // AD and AE are known
      {"AC", "NA", "BF", "BG", "NA"},  //
      {"MZ", "NA", "MZ", "AA", "NA"},  // wraps
      {"AC", "NA", "NC", "AC", "ND"},  // a list id
      {"AC", "NA", "ab", "AC", "NA"},  // not an id: ignored
      {"A\n", "NA", "AB", "AC", "NA"}, // a bad stored id starts again at AA
      {"AC", "ZZ", "ZZ", "AC", "NA"},
  };
  m_knownBaskets = {{"ABC", "STA1", "AD"}, {"ABC", "STA1", "AE"}, {"ABC", "STA2", "AF"}};
  int sequence = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.suffix);
    m_store.ids = {{Kind::kBasket, c.storedBasket}, {Kind::kList, c.storedList}};
    OrderSpec spec;
    spec.sequence = sequence++;
    spec.account = std::string("ACC1.X.") + c.suffix;
    m_ids.CheckMyBasketLiztID(AddOrder(m_orders, spec));
    EXPECT_EQ(m_store.ids[Kind::kBasket], c.basket);
    EXPECT_EQ(m_store.ids[Kind::kList], c.list);
  }
  m_ids.CheckMyBasketLiztID(nullptr);
}

// The router's text puts "ACC1.TR.AD" into the account "ACC1" and the third
// identity part "AD": a routed order moves the ids as its account line says,
// and a third part wins over an account text of its own.
TEST_F(BasketIdSequenceTest, ARoutedOrderMovesTheIdsByItsThirdIdentityPart) {
  struct Case {
    const char *account;
    const char *thirdPart;
    const char *basket;
    const char *list;
  };
  const Case cases[] = {
      {"ACC1", "AD", "AE", "NA"},
      {"ACC1", "NB", "AC", "NC"},
      {"ACC1.X.AB", "AF", "AG", "NA"},
      {"ACC1", "", "AC", "NA"},
  };
  int sequence = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.thirdPart);
    m_store.ids = {{Kind::kBasket, "AC"}, {Kind::kList, "NA"}};
    OrderSpec spec;
    spec.sequence = sequence++;
    spec.account = c.account;
    spec.thirdPart = c.thirdPart;
    m_ids.CheckMyBasketLiztID(AddOrder(m_orders, spec));
    EXPECT_EQ(m_store.ids[Kind::kBasket], c.basket);
    EXPECT_EQ(m_store.ids[Kind::kList], c.list);
  }
}

TEST_F(BasketIdSequenceTest, SteppingPastKnownIdsStopsAfterOneCycle) {
  for (char first = 'A'; first <= 'M'; ++first)
    for (char second = 'A'; second <= 'Z'; ++second)
      m_knownBaskets.insert({"ABC", "STA1", std::string{first, second}});
  m_store.ids[Kind::kBasket] = "AC";
  OrderSpec spec;
  spec.account = "ACC1.X.AC";
  m_ids.CheckMyBasketLiztID(AddOrder(m_orders, spec));
  const std::string next = m_store.ids[Kind::kBasket];
  EXPECT_EQ(next.size(), 2u);
  EXPECT_TRUE(next[0] >= 'A' && next[0] <= 'M') << next;
}

// With no id stored the ranges start at AA and NA; nothing is written until
// an order moves an id.
TEST_F(BasketIdSequenceTest, NothingStoredStartsEachRangeAtItsFirstId) {
  OrderSpec spec;
  spec.account = "ACC1.X.AB";
  m_ids.CheckMyBasketLiztID(AddOrder(m_orders, spec));
  EXPECT_EQ(m_store.writes, (std::vector<std::pair<Kind, std::string>>{{Kind::kBasket, "AC"}}));
  spec.sequence = 13;
  spec.account = "ACC1.X.NA";
  m_ids.CheckMyBasketLiztID(AddOrder(m_orders, spec));
  EXPECT_EQ(m_store.ids[Kind::kList], "NB");
}

// The program's store is the settings file's "Basket" section, as the new
// day leaves it.
TEST(SettingsBasketIdStoreTest, KeepsTheIdsInTheBasketSection) {
  testkit::TempDir dir{true};
  SettingsBasketIdStore store;
  EXPECT_EQ(store.ReadNextId(BasketIdStore::Kind::kBasket, "AA"), "AA");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", "<none>"), "<none>");
  store.WriteNextId(BasketIdStore::Kind::kBasket, "AF");
  store.WriteNextId(BasketIdStore::Kind::kList, "NC");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketID", ""), "AF");
  EXPECT_EQ(dov::GetIniString("Basket", "ListID", ""), "NC");
  dov::WriteIniString("Basket", "ListID", "ND");
  EXPECT_EQ(store.ReadNextId(BasketIdStore::Kind::kList, "NA"), "ND");
}

TEST(AccountSuffixTest, TheThirdPartOfTheAccountLine) {
  EXPECT_EQ(AccountSuffix("ACC1.X.AB"), "AB");
  EXPECT_EQ(AccountSuffix("ACC1.X.ABC.D"), "ABC");
  EXPECT_EQ(AccountSuffix("ACC1.X"), "");
  EXPECT_EQ(AccountSuffix("ACC1"), "");
}

TEST(BasketOrListIdOfTest, TheThirdIdentityPartFirstThenTheAccountText) {
  NullOrderHost host;
  DotOrderCollectionImpl orders{host};
  const struct {
    const char *account;
    const char *thirdPart;
    const char *id;
  } cases[] = {
      {"ACC1", "AB", "AB"}, {"ACC1.X.AC", "", "AC"}, {"ACC1.X.AC", "ABB", "ABB"}, {"ACC1", "", ""}, {"ACC1.X", "", ""},
  };
  int sequence = 1;
  for (const auto &c : cases) {
    OrderSpec spec;
    spec.sequence = sequence++;
    spec.account = c.account;
    spec.thirdPart = c.thirdPart;
    EXPECT_EQ(BasketOrListIdOf(*AddOrder(orders, spec)), c.id) << c.account << " " << c.thirdPart;
  }
}

} // namespace

} // namespace qel
