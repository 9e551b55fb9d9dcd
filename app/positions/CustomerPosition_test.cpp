/*
 * Exercises customer and group positions from order filing through to the credit check, with
 * expected figures small enough to work out by hand. Most tests fill a TestOrder's record, pass
 * the order to the fixture's position collection, and then read the item found under account and
 * symbol. Start-of-day lines, adjustments and credit messages enter the same collection, so their
 * effects can be combined with those of orders. Security prices, currency rates and sent notices
 * live in the fixture's host, which tests change mid-way to see which figures follow. Cached
 * totals have to be marked stale or recalculated before a changed price shows, so the order of
 * steps inside a test matters.
 */
#include "app/positions/CustomerPosition.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// One order over its own record.
struct TestOrder {
  // The order is built over the raw record pointer while the record is still blank; the body fills
  // it in afterwards. Tests use the same link later, changing record->account to present the order
  // under another account.
  TestOrder(const std::string &account, const std::string &side, const std::string &symbol, int32_t quantity,
            int32_t executed, double average, const char *price = "10")
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->account = account;
    record->sideWord = side;
    record->symbol = symbol;
    record->quantity = quantity;
    record->executed = executed;
    record->averagePrice = average;
    record->priceText = price;
  }
  // Hands ownership of a new fill to the order and leaves the record alone. The executed quantity
  // and average price are therefore set separately through the constructor, and a test needing
  // both must keep them in step itself.
  void Fill(int32_t number, char side, int32_t quantity, double price, uint8_t flags = 0) {
    auto fill = std::make_unique<OrderFill>();
    fill->reportNumber = number;
    fill->sideLetter = side;
    fill->quantity = quantity;
    fill->price = price;
    fill->flags = flags;
    order.AddFill(std::move(fill));
  }
  // Must stay declared before order: members are initialised in declaration order, and order takes
  // its pointer from this one. Destruction runs the other way, so the record outlives the order
  // that points at it.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

// Base classes are built before members, so the fixture's collection exists before the fake clock
// is put in place and is destroyed after it. clock must precede scopedClock, which is constructed
// from it.
class PositionsTest : public ::testing::Test, protected PositionsFixture {
protected:
  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
};

// --- notifier

class CountingClient : public PositionChangeNotificationClient {
public:
  // Counts before running the hook, so the call is recorded even when the hook ends a subscription
  // during delivery.
  void OnPositionChange(const PositionChange &) override {
    ++calls;
    if (onChange)
      onChange();
  }
  int calls = 0;
  // Left empty unless a test needs to act during delivery; calling an empty std::function throws,
  // hence the check before the call.
  std::function<void()> onChange;
};

TEST(PositionChangeNotifierTest, GateDuplicatesAndKeyedDelivery) {
  bool open = true;
  // The gate captures open by reference, so changing the variable later shuts the gate of a
  // notifier that already exists.
  PositionChangeNotifier notifier([&] { return open; });
  CountingClient keyed, all;
  notifier.Subscribe(&keyed, "IBM");
  notifier.Subscribe(&keyed, "IBM");
  notifier.SubscribeAll(&all);
  // Subscribing the same client twice under one key leaves one entry.
  EXPECT_EQ(notifier.CountKeyed("IBM"), 1u);
  open = false;
  CountingClient late;
  notifier.SubscribeAll(&late);
  notifier.UnsubscribeAll(&all);
  // With the gate shut, neither the new subscription nor the removal takes effect. A count of 1
  // would also result if both had, so the call counts below show which client is still subscribed.
  // They also show that delivery goes on while the gate is shut.
  EXPECT_EQ(notifier.CountAll(), 1u);
  notifier.Notify(PositionChange{});
  EXPECT_EQ(all.calls, 1);
  EXPECT_EQ(late.calls, 0);
}

TEST_F(PositionsTest, KeyedChangesReachKeyAndAllSubscribers) {
  CountingClient both;
  CustomerIndividual *account = &Account("A1");
  account->Subscribe(&both, "IBM");
  account->SubscribeAll(&both);
  PositionChange change{
      .orderText = "ORDER", .account = "A1", .symbol = "IBM", .fourth = "X", .price = 10, .quantity = 100};
  positions.OnPositionChange(change);
  // One client holding a keyed and an all-symbols subscription is told once for each, so a single
  // change gives two calls.
  EXPECT_EQ(both.calls, 2);
  change.fourth.clear(); // the collection relays only whole records
  positions.OnPositionChange(change);
  EXPECT_EQ(both.calls, 2);
}

TEST(PositionChangeNotifierTest, HandlesMayEndInsideTheCallAndOutliveTheNotifier) {
  auto notifier = std::make_unique<PositionChangeNotifier>();
  CountingClient first, second;
  PositionSubscription a = notifier->SubscribeAllHandle(&first);
  PositionSubscription b = notifier->SubscribeAllHandle(&second);
  // Each hook ends the other client's handle while Notify is still running, so delivery has to
  // cope with its list of subscribers changing under it and must not call an entry that has just
  // ended.
  first.onChange = [&] { b.Reset(); };
  second.onChange = [&] { a.Reset(); };
  notifier->Notify(PositionChange{});
  // Whichever ran first ended the other's subscription before it was told.
  EXPECT_EQ(first.calls + second.calls, 1);
  PositionSubscription kept = notifier->SubscribeHandle(&first, "IBM");
  EXPECT_TRUE(kept.Active());
  // The handle is still held when its notifier goes. It has to report itself inactive from then
  // on, and its own destruction at the end of the test must not reach back into the notifier.
  notifier.reset();
  EXPECT_FALSE(kept.Active());
}

// --- items

TEST_F(PositionsTest, FilledBuyOpenMarketOrderAndOtherSides) {
  // The market order carries no price of its own, so its open money comes from this last price:
  // 200 x 5 = 1000, negative because it is a buy.
  Security("IBM").last = 5;
  TestOrder filled("A1", "BUY", "IBM", 100, 100, 10.0);
  TestOrder market("A1", "BUY", "IBM", 200, 0, 0, "MKT");
  TestOrder odd("A1", "X", "IBM", 50, 50, 10.0);
  positions.AddOrder(&filled.order, nullptr, nullptr);
  positions.AddOrder(&market.order, nullptr, nullptr);
  positions.AddOrder(&odd.order, nullptr, nullptr);
  CustomerPositionItem *item = positions.FindCustomer("A1")->FindItem("IBM");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetTodayQuantity(1), 100);
  // The 50 executed under side word X are in neither reading of today's quantity, nor in the
  // money, but they do count in the traded quantity below: 100 + 50 = 150.
  EXPECT_EQ(item->GetTodayQuantity(2), 100);
  EXPECT_DOUBLE_EQ(item->GetTodayMoney(1), -1000);
  EXPECT_DOUBLE_EQ(item->GetTodayMoney(2), -1000);
  EXPECT_DOUBLE_EQ(item->GetAveragePrice(1, 1, 0), 10.0);
  EXPECT_EQ(item->GetOpenBuyQuantity(), 200);
  EXPECT_DOUBLE_EQ(item->GetOpenBuyMoney(), -1000);
  EXPECT_EQ(item->GetTradedQuantity(), 150);
}

TEST_F(PositionsTest, AdjustmentsCountWithTheirOwnSignRule) {
  // The amount is scaled by the contract multiplier and not by the quantity, and its sign is
  // opposite to the quantity's. Here 500 x 100 gives +50000 for -50 contracts; for the stock
  // below, 100 becomes -100 for +10 shares.
  CustomerPosition *account = positions.AddAdjustment("A1", "IBM_CALL_19JAN18_150", -50, 500);
  CustomerPositionItem *item = account->FindItem("IBM_CALL_19JAN18_150");
  EXPECT_DOUBLE_EQ(item->GetMultiplier(), 100);
  EXPECT_EQ(item->GetDisplaySymbol(), "IBM CALL 19JAN18 150");
  EXPECT_EQ(item->GetQuantity(1, 1, 1), -50);
  EXPECT_EQ(item->GetQuantity(3, 1, 1), -50);
  EXPECT_DOUBLE_EQ(item->GetMoney(1, 1, 1), 50000);
  EXPECT_DOUBLE_EQ(item->GetMoney(3, 1, 1), 50000);
  positions.AddAdjustment("A2", "IBM", 10, 100);
  CustomerPositionItem *stock = positions.FindCustomer("A2")->FindItem("IBM");
  // With these arguments the adjustment's quantity is left out while its money still counts, so
  // the two getters cannot be assumed to cover the same entries.
  EXPECT_EQ(stock->GetQuantity(2, 2, 1), 0);
  EXPECT_DOUBLE_EQ(stock->GetMoney(2, 2, 1), -100);
}

TEST_F(PositionsTest, AverageCostFollowsTheFills) {
  host.costOfPosition = true;
  // The start line gives 100 shares at 1000 / 100 = 10, the cost that the fills below build on.
  StartPosition("A1", "IBM", 100, -1000);
  TestOrder order("A1", "BUY", "IBM", 400, 350, 11);
  order.Fill(1, 'B', 100, 12);
  order.Fill(2, 'S', 150, 13);
  order.Fill(3, 'S', 100, 9);
  positions.AddOrder(&order.order, "OLD", nullptr); // moved in: every fill
  CustomerPositionItem *item = positions.FindCustomer("A1")->FindItem("IBM");
  ASSERT_EQ(item->CountFills(), 3u);
  item->UpdateAverageCost();
  // The three fills take the start of 100 to 200, then 50, then -50. The last one crosses zero, so
  // the average becomes that fill's own price, 9. The fills' side letters decide the direction,
  // although the order itself is a BUY.
  EXPECT_EQ(item->GetRunningQuantity(), -50);
  EXPECT_DOUBLE_EQ(item->GetAverageCost(), 9);

  // A second fixture gives the same account and symbol a clean start, so the fills can be replayed
  // one at a time and checked after each step.
  PositionsFixture fresh;
  fresh.host.costOfPosition = true;
  CustomerPositionCollection &steps = fresh.positions;
  fresh.StartPosition("A1", "IBM", 100, -1000);
  TestOrder one("A1", "BUY", "IBM", 400, 0, 0);
  CustomerPositionItem *stepItem = steps.FindCustomer("A1")->GetOrAddItem("IBM");
  // Each row holds a fill and the state expected after it. Buying 100 at 12 averages (1000 + 1200)
  // / 200 = 11; selling 150 shrinks the long to 50 and leaves 11 as it was; selling 100 more turns
  // the position short at 9.
  const struct {
    char side;
    int32_t quantity;
    double price;
    int64_t running;
    double average;
  } fills[] = {{'B', 100, 12, 200, 11}, {'S', 150, 13, 50, 11}, {'S', 100, 9, -50, 9}};
  int number = 1;
  // Before any fill the average is that of the start line alone.
  stepItem->UpdateAverageCost();
  EXPECT_DOUBLE_EQ(stepItem->GetAverageCost(), 10);
  for (const auto &f : fills) {
    one.Fill(number++, f.side, f.quantity, f.price);
    // The order is linked again after each fill so that the item picks the new one up; the average
    // is then brought up to date explicitly.
    stepItem->AddOrder(&one.order, false);
    stepItem->UpdateAverageCost();
    EXPECT_EQ(stepItem->GetRunningQuantity(), f.running);
    EXPECT_DOUBLE_EQ(stepItem->GetAverageCost(), f.average);
  }
}

TEST_F(PositionsTest, LinkingTwiceAndMovingAccounts) {
  host.costOfPosition = true;
  TestOrder order("A", "BUY", "IBM", 100, 100, 10);
  order.Fill(1, 'B', 60, 10);
  order.Fill(2, 'B', 40, 10);
  positions.AddOrder(&order.order, nullptr, nullptr);
  positions.AddOrder(&order.order, nullptr, nullptr);
  CustomerPositionItem *a = positions.FindCustomer("A")->FindItem("IBM");
  EXPECT_EQ(a->CountOrders(), 1u);
  EXPECT_EQ(a->CountLinks(), 1u);
  // The order has two fills, but an order added without a previous account brings in just one of
  // them. Compare the move to B below, which brings both.
  EXPECT_EQ(a->CountFills(), 1u);
  // The new account is read from the record, while the old one is passed to AddOrder by name. The
  // record must therefore be changed first.
  order.record->account = "B";
  positions.AddOrder(&order.order, "A", nullptr);
  // The item of the old account outlives the move, merely emptied of the order, so the pointer
  // taken earlier can still be used.
  EXPECT_EQ(a->CountOrders(), 0u);
  CustomerPositionItem *b = positions.FindCustomer("B")->FindItem("IBM");
  EXPECT_EQ(b->CountOrders(), 1u);
  EXPECT_EQ(b->CountFills(), 2u);
}

// Accounts are looked up by their text: an order is filed under its account
// cut to 32 characters (found again by the cut name only), moved off a
// previous account only when that one differs, and also filed under a
// second account.
TEST_F(PositionsTest, OrdersAreFiledUnderTheirAccountsByName) {
  const std::string longName(40, 'L');
  const std::string cutName(32, 'L');
  struct Case {
    std::string account;
    const char *before;   // the account the order was filed under first, if any
    const char *previous; // what the caller says it was
    const char *second;
    std::vector<std::string> holding; // accounts whose IBM item counts the order
    std::vector<std::string> empty;   // accounts whose IBM item does not
    bool filed;
  };
  // The third row is a real move and leaves A behind without the order. In the fourth, the
  // previous account equals the present one, so nothing is taken off and the count stays 1. A
  // previous account nobody has filed under, such as UNKNOWN, is ignored and not created.
  const Case cases[] = {
      {"ACC1", nullptr, nullptr, nullptr, {"ACC1"}, {}, true},
      {longName, nullptr, nullptr, nullptr, {cutName}, {}, true},
      {"B", "A", "A", nullptr, {"B"}, {"A"}, true},
      {"B", "B", "B", nullptr, {"B"}, {}, true},
      {"B", nullptr, "", nullptr, {"B"}, {}, true},
      {"B", nullptr, "UNKNOWN", nullptr, {"B"}, {}, true},
      {"B", nullptr, nullptr, "C", {"B", "C"}, {}, true},
      {"B", nullptr, nullptr, "", {"B"}, {}, true},
      {"", nullptr, nullptr, nullptr, {}, {}, false},
  };
  for (const Case &c : cases) {
    // A new collection for each row, so that the number of accounts checked at the end is exact.
    CustomerPositionCollection filed{host};
    // With a before account the order is first filed there, and then its record is switched to the
    // row's account, as when an order changes hands.
    TestOrder order(c.before ? c.before : c.account, "BUY", "IBM", 100, 0, 0);
    if (c.before) {
      filed.AddOrder(&order.order, nullptr, nullptr);
      order.record->account = c.account;
    }
    EXPECT_EQ(filed.AddOrder(&order.order, c.previous, c.second) != nullptr, c.filed) << c.account;
    for (const std::string &name : c.holding) {
      CustomerIndividual *individual = filed.FindCustomer(name.c_str());
      ASSERT_NE(individual, nullptr) << c.account << " " << name;
      ASSERT_NE(individual->FindItem("IBM"), nullptr) << c.account << " " << name;
      EXPECT_EQ(individual->FindItem("IBM")->CountOrders(), 1u) << c.account << " " << name;
    }
    for (const std::string &name : c.empty) {
      CustomerIndividual *individual = filed.FindCustomer(name.c_str());
      // An account that lost its order must still be there, with its IBM item counting none.
      ASSERT_NE(individual, nullptr) << c.account << " " << name;
      EXPECT_EQ(individual->FindItem("IBM")->CountOrders(), 0u) << c.account << " " << name;
    }
    // The 40-character name is not found even in the row that filed an order under it: filing cuts
    // the text, looking up does not.
    EXPECT_EQ(filed.FindCustomer(longName.c_str()), nullptr) << c.account;
    EXPECT_EQ(filed.FindCustomer("UNKNOWN"), nullptr) << c.account;
    EXPECT_EQ(filed.FindCustomer(nullptr), nullptr) << c.account;
    // Adding up both lists shows that no further account was created on the way; the move from A
    // to B, for example, must leave exactly two.
    EXPECT_EQ(filed.Individuals().size(), c.holding.size() + c.empty.size()) << c.account;
  }
}

// Accounts are found by a hash of their text beside the ordered map the
// windows walk: every account filed, by each way one is filed, is found as
// the ordered map finds it, and texts near one (a prefix, one longer, another
// case, the uncut long text, an empty one) find what the map finds.
TEST_F(PositionsTest, AccountsAreFoundByTheirTextAsTheOrderedMapFindsThem) {
  CustomerPositionCollection filed{host};
  const std::string longName(40, 'L');
  TestOrder first("ACC1", "BUY", "IBM", 100, 0, 0);
  TestOrder moved("ACC2", "SL", "IBM", 100, 0, 0);
  TestOrder cut(longName, "BUY", "MSFT", 100, 0, 0);
  filed.AddOrder(&first.order, nullptr, nullptr);
  filed.AddOrder(&moved.order, nullptr, "SECOND");
  moved.record->account = "ACC3";
  // ACC2 stays in the collection after the order leaves it. With SECOND from the line before, this
  // one order accounts for three of the nine individuals counted below.
  filed.AddOrder(&moved.order, "ACC2", nullptr);
  filed.AddOrder(&cut.order, nullptr, nullptr);
  filed.AddStartPosition("START", "IBM", 100, -2000, "USD", -1);
  filed.AddAdjustment("ADJUSTED", "IBM", 10, -200);
  filed.SetBalances("BALANCED", 1000, 1000, 0);
  // The length 10 is given explicitly; without it the string would end at the NUL and this would
  // be an ordinary name.
  filed.GetOrAddIndividual(std::string("NUL\0INSIDE", 10));
  // These are C strings, so the last entry becomes plain NUL when the vector below copies it, the
  // same text as the earlier entry.
  const char *const texts[] = {"ACC1", "ACC2", "ACC3",  "SECOND", "START", "ADJUSTED", "BALANCED",
                               "NUL",  "ACC",  "ACC10", "acc1",   "",      "UNKNOWN",  "NUL\0INSIDE"};
  std::vector<std::string> asked(std::begin(texts), std::end(texts));
  asked.push_back(longName);
  asked.push_back(longName.substr(0, 32));
  asked.push_back(longName.substr(0, 31));
  for (const auto &[name, individual] : filed.Individuals())
    asked.push_back(name);
  for (const std::string &text : asked) {
    // The map is searched with the text as c_str() reads it, so both lookups get the same
    // characters and a difference can come only from the lookup itself.
    const auto inMap = filed.Individuals().find(std::string_view(text.c_str()));
    CustomerIndividual *expected = inMap == filed.Individuals().end() ? nullptr : inMap->second.get();
    EXPECT_EQ(filed.FindCustomer(text.c_str()), expected) << "'" << text << "'";
  }
  EXPECT_EQ(filed.Individuals().size(), 9u);
  // Adding one that is there gives the one filed.
  for (const auto &[name, individual] : filed.Individuals())
    EXPECT_EQ(filed.GetOrAddIndividual(name), individual.get()) << name;
  // Adding names already filed must not grow the map, or the hash and the map would start to
  // disagree.
  EXPECT_EQ(filed.Individuals().size(), 9u);
}

// An account text with a NUL inside is filed as its C text reads, up to the
// NUL, and found again: it was filed whole and never found, and its second
// add returned an individual the map had refused.
TEST_F(PositionsTest, AnAccountWithANulInsideIsFiledUpToTheNulAndFoundAgain) {
  CustomerPositionCollection filed{host};
  const std::string withNul("NUL\0INSIDE", 10);
  CustomerIndividual *first = filed.GetOrAddIndividual(withNul);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "NUL");
  EXPECT_EQ(filed.GetOrAddIndividual(withNul), first);
  EXPECT_EQ(filed.FindCustomer("NUL"), first);
  // The record keeps all ten characters, so here the cut at the NUL has to happen on the order's
  // path as well, ending at the same individual.
  TestOrder order(withNul, "BUY", "IBM", 100, 0, 0);
  EXPECT_EQ(filed.AddOrder(&order.order, nullptr, nullptr), first);
  EXPECT_EQ(first->FindItem("IBM")->CountOrders(), 1u);
  EXPECT_EQ(filed.Individuals().size(), 1u);
}

// An IBM stock order and orders of two IBM series are all filed under IBM;
// a start-of-day line of the calls is filed under the series.
TEST_F(PositionsTest, ASeriesIsFoundAmongItsUnderlyingsOrdersAndUnderItsOwnStartLine) {
  constexpr const char *kCalls = "IBM_CALL_20MAR26_150";
  constexpr const char *kPuts = "IBM_PUT_20MAR26_150";
  // The symbol stays IBM for all four orders. What tells a series apart is the instrument letter
  // together with the description, which matches the series name's part after the underlying, with
  // spaces in place of underscores.
  auto option = [](TestOrder &order, char instrument, const char *description) {
    order.record->instrument = instrument;
    order.record->optionDescription = description;
  };
  TestOrder stock("A1", "BUY", "IBM", 100, 100, 150);
  TestOrder boughtCalls("A1", "BUY", "IBM", 10, 8, 2.5);
  TestOrder soldCalls("A1", "SL", "IBM", 5, 3, 2.6);
  TestOrder puts("A1", "BUY", "IBM", 7, 7, 1.2);
  option(boughtCalls, 'C', "CALL 20MAR26 150");
  option(soldCalls, 'C', "CALL 20MAR26 150");
  option(puts, 'P', "PUT 20MAR26 150");
  for (TestOrder *order : {&stock, &boughtCalls, &puts, &soldCalls})
    positions.AddOrder(&order->order, nullptr, nullptr);
  StartPosition("A1", kCalls, 4, -1000);
  CustomerIndividual &account = *positions.FindCustomer("A1");
  // The start line created an item for the series itself, but the orders remain under IBM.
  // FindSeries has to join the two sources.
  ASSERT_EQ(account.FindItem(kCalls)->CountOrders(), 0u);

  const std::optional<SeriesPosition> calls = account.FindSeries(kCalls);
  ASSERT_TRUE(calls.has_value());
  // The orders come back in the order they were added, with the puts that were added between them
  // left out.
  EXPECT_EQ(calls->orders, (std::vector<DotOrder *>{&boughtCalls.order, &soldCalls.order}));
  // Executed quantities are netted, 8 bought less 3 sold, and the start line's 4 brings the total
  // to 9. The open quantities are what remains of each order: 10 - 8 = 2 and 5 - 3 = 2, the latter
  // negative.
  EXPECT_EQ(calls->todayNetQuantity, 5);
  EXPECT_EQ(calls->startQuantity, 4);
  EXPECT_EQ(calls->Quantity(), 9);
  // What is still working of each side (sells negative, as the item's).
  EXPECT_EQ(calls->openBuyQuantity, 2);
  EXPECT_EQ(calls->openSellQuantity, -2);
  // Only the day's orders of the puts, no start line.
  const std::optional<SeriesPosition> putSeries = account.FindSeries(kPuts);
  ASSERT_TRUE(putSeries.has_value());
  EXPECT_EQ(putSeries->orders, (std::vector<DotOrder *>{&puts.order}));
  EXPECT_EQ(putSeries->Quantity(), 7);
  EXPECT_EQ(putSeries->openBuyQuantity, 0);
  // The underlying's own item still counts every order filed under it.
  EXPECT_EQ(account.FindItem("IBM")->CountOrders(), 4u);

  // Nothing of the series held, or no series at all: none. The stock
  // order alone does not make the underlying's item a series' item.
  for (const char *none : {"IBM_CALL_17APR26_150", "MSFT_CALL_20MAR26_150", "IBM", "_CALL_20MAR26_150", ""})
    EXPECT_FALSE(account.FindSeries(none).has_value()) << none;
}

TEST_F(PositionsTest, ShortOptionStartMarginAndFxGross) {
  Security("XYZ").last = 50;
  SecurityFacts &option = Security("XYZ CALL 55", SecurityFactsKind::kOption);
  option.underlying = "XYZ";
  option.strike = 55;
  option.putCall = 1;
  option.mid = 1.00;
  CustomerPosition *account = &StartPosition("A1", "XYZ CALL 55", -2, 200);
  CustomerPositionItem *item = account->FindItem("XYZ CALL 55");
  // The figure agrees with the customary margin for an uncovered call: 20 % of the underlying's 50
  // less the 5 it is out of the money leaves 5 a share, 1000 for two contracts of 100, and the
  // premium of 200 is added.
  EXPECT_DOUBLE_EQ(item->GetStartMoneyWithOptionMargin(), 1200);

  StartPosition("A1", "EUR/USD", 1000, -1100);
  StartPosition("A1", "GE", 1000, -1100);
  CustomerPositionItem *fx = account->FindItem("EUR/USD");
  EXPECT_EQ(fx->GetDisplaySymbol(), "EUR CURRENCY");
  EXPECT_DOUBLE_EQ(fx->GetMultiplier(), 1.0);
  // Both positions have the same quantity and money, so the ratio isolates the rule: a currency
  // pair counts at a tenth of its gross towards the credit limit.
  EXPECT_DOUBLE_EQ(fx->GetTotalGrossMoneyForCreditLimit(0, 0, 0, 0, false, false),
                   0.1 * account->FindItem("GE")->GetTotalGrossMoneyForCreditLimit(0, 0, 0, 0, false, false));
}

TEST_F(PositionsTest, StartLinesResetConvertAndStayQuietWhenUnchanged) {
  CustomerGroup *group = positions.GetOrAddGroup("G1");
  for (const char *member : {"A1", "A2"}) {
    group->AddMember(member);
    // Membership is set on both sides: the group records the member's name, and the individual
    // points back to its group.
    positions.GetOrAddIndividual(member)->SetGroup(group);
  }
  StartPosition("A1", "IBM", 100, -1000);
  StartPosition("A2", "IBM", 50, -500);
  EXPECT_EQ(group->FindItem("IBM")->GetStartQuantity(), 150);
  // The marker stands where a symbol would and clears the start lines of this account alone. The
  // group's sum therefore drops from 150 to the 50 that A2 still holds.
  positions.AddStartPosition("A1", "*RESET*", 0, 0, "", -1);
  EXPECT_EQ(positions.FindCustomer("A1")->FindItem("IBM")->GetStartQuantity(), 0);
  EXPECT_EQ(group->FindItem("IBM")->GetStartQuantity(), 50);

  CustomerPositionItem *item = positions.FindCustomer("A2")->FindItem("IBM");
  // The result is not needed; this read and the recalculation bring the item up to date, so that a
  // stale flag seen afterwards could come only from the repeated start line.
  item->GetStartQuantity();
  item->RecalculateTodayTotals();
  item->SetStartLine("A2", 50, -500, "USD", -1);
  EXPECT_FALSE(item->IsTodayStale());

  // A EUR line is converted on entry, -100 x 1.25 = -125, and from then on is a USD line. No rate
  // is set here for JPY, so that line keeps its own currency.
  host.rates["EUR/USD"] = 1.25;
  item->SetStartLine("EUROS", 10, -100, "EUR", -1);
  EXPECT_EQ(item->GetStartLines().at("EUROS")->currency, "USD");
  EXPECT_DOUBLE_EQ(item->GetStartLines().at("EUROS")->money, -125);
  item->SetStartLine("YEN", 10, -100, "JPY", -1);
  EXPECT_EQ(item->GetStartLines().at("YEN")->currency, "JPY");
  EXPECT_EQ(positions.FindCustomer(nullptr), nullptr);
  EXPECT_EQ(positions.FindCustomer("NOBODY"), nullptr);
  // Looking up unknown names creates nothing, and the group is not counted among the individuals.
  EXPECT_EQ(positions.Individuals().size(), 2u);
}

// --- credit-limit messages

TEST_F(PositionsTest, AccountLimitsAndTheirFallbacks) {
  ASSERT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"A1\" GL=\"100000\" LL=\"-5000\" GLO=\"7\"/>"), 0);
  CustomerPosition *a1 = positions.FindCustomer("A1");
  // GL sets the gross limit when present, with GLO kept beside it as a figure of its own. The next
  // two messages carry no GL: GLO then stands in for it, and GLX is preferred to GLO when both are
  // given.
  EXPECT_EQ(a1->Limits(), (CreditLimits{100000, 7, 0, 0, 0, 0, -5000, 0, false}));
  positions.ParseCreditLimit("<CreditLimit ACCT=\"A1\" GLO=\"50000\"/>");
  EXPECT_DOUBLE_EQ(a1->Limits().gross, 50000);
  positions.ParseCreditLimit("<CreditLimit ACCT=\"A1\" GLO=\"50000\" GLX=\"40000\" NOOPEN=\"N\"/>");
  EXPECT_DOUBLE_EQ(a1->Limits().gross, 40000);
  EXPECT_FALSE(a1->Limits().excludesOpenOrders);
  // A limit that does not read keeps its old value: 0 would lift it.
  positions.ParseCreditLimit("<CreditLimit ACCT=\"A1\" GL=\"12x\" GLX=\"40000\" NOOPEN=\"Y\"/>");
  EXPECT_DOUBLE_EQ(a1->Limits().gross, 40000);
  // One unreadable limit does not void the message; its other attributes still apply.
  EXPECT_TRUE(a1->Limits().excludesOpenOrders);
  // Refused with -1 are an account text containing a dollar sign, an element of another name, and
  // a message without ACCT.
  EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"A$ \"/>"), -1);
  EXPECT_EQ(positions.ParseCreditLimit("<Other ACCT=\"A1\"/>"), -1);
  EXPECT_EQ(positions.ParseCreditLimit("<CreditLimit GL=\"5\"/>"), -1);
  // Of the three names only the first is usable: 20 characters are accepted, 21 are too many, and
  // the third contains an @. The message still succeeds, and its limit goes to the one account
  // left.
  ASSERT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"" + std::string(20, 'B') + " " + std::string(21, 'C') +
                                       " B@D\" GL=\"9\"/>"),
            0);
  EXPECT_DOUBLE_EQ(positions.FindCustomer(std::string(20, 'B').c_str())->Limits().gross, 9);
  EXPECT_EQ(positions.FindCustomer(std::string(21, 'C').c_str()), nullptr);
}

TEST_F(PositionsTest, GroupMessagesBuildAndAppendMembership) {
  // The balances arrive before any message has made G1 a group; the group built next must take
  // over the buying power of 500.
  positions.SetBalances("G1", 500, 1000, 50);
  ASSERT_EQ(positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A1 A2\" GL=\"1000\" NL=\"5\"/>"), 0);
  CustomerGroup *group = positions.FindGroup("G1");
  ASSERT_NE(group, nullptr);
  // The first name in ACCT is the group and the others are its members. The group's own name is
  // listed too, after the members of the message that built it.
  EXPECT_EQ(group->GetMembersText(), "A1 A2 G1 ");
  EXPECT_DOUBLE_EQ(group->GetBuyingPower(), 500);
  EXPECT_EQ(positions.FindCustomer("A1")->GetGroup(), group);
  // Append adds A3 behind the existing list instead of rebuilding it. The gross limit stays at
  // 1000 while the net limit changes to 9.
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A3\" Append=\"\" GL=\"\" NL=\"9\"/>");
  EXPECT_EQ(group->GetMembersText(), "A1 A2 G1 A3 ");
  EXPECT_DOUBLE_EQ(group->Limits().gross, 1000);
  EXPECT_DOUBLE_EQ(group->Limits().net, 9);
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A4\" GL=\"3\"/>");
  EXPECT_EQ(group->GetMembersText(), "A4 G1 ");
  // Without Append the membership is replaced, so members no longer named must also lose their
  // pointer to the group.
  EXPECT_EQ(positions.FindCustomer("A1")->GetGroup(), nullptr);
  EXPECT_TRUE(positions.IsExcludingOpenOrders("group - G1") == group->Limits().excludesOpenOrders);
}

TEST_F(PositionsTest, SellQuantityLimitGoesToTheFirstStartLine) {
  StartPosition("A1", "IBM", 100, -1000);
  positions.ParseSellQtyLimitChange("<SellQtyLimitChange Acct=\"A1\"><L Sym=\"IBM\" SlQtyLmt=\"40\"/><L Sym=\"GE\" "
                                    "SlQtyLmt=\"5\"/></SellQtyLimitChange>");
  CustomerPosition *a1 = positions.FindCustomer("A1");
  EXPECT_DOUBLE_EQ(a1->FindItem("IBM")->FirstStartLine()->sellQuantityLimit, 40);
  ASSERT_NE(a1->FindItem("GE"), nullptr);
  // The limit is stored on a start line. GE has none, so its item is created but the limit of 5
  // has no line to go to.
  EXPECT_EQ(a1->FindItem("GE")->FirstStartLine(), nullptr);
}

// --- liquidity

TEST_F(PositionsTest, StartPositionTotalsWithAndWithoutAPrice) {
  StartPosition("A1", "IBM", 100, -5000);
  CustomerPosition *a1 = positions.FindCustomer("A1");
  EXPECT_DOUBLE_EQ(a1->GetLongMarketValue(2, 0), 5000); // no price: the money
  EXPECT_DOUBLE_EQ(a1->GetProfitLossTotal(2, 0), 0);
  host.securities.securities["IBM"].mark = 60;
  // The totals were already calculated above without a price, so they must be marked stale before
  // the new mark can show. Market value then becomes 100 x 60 = 6000 and the profit 6000 - 5000 =
  // 1000, while the money figures stay at cost.
  a1->MarkStale();
  EXPECT_DOUBLE_EQ(a1->GetNetMoney(2, 0), -5000);
  EXPECT_DOUBLE_EQ(a1->GetGrossMoney(2, 0), 5000);
  EXPECT_DOUBLE_EQ(a1->GetLongMoney(2, 0), 5000);
  EXPECT_DOUBLE_EQ(a1->GetLongMarketValue(2, 0), 6000);
  EXPECT_DOUBLE_EQ(a1->GetLongMarketValue(3, 0), 6000);
  EXPECT_DOUBLE_EQ(a1->GetProfitLossTotal(2, 0), 1000);
  EXPECT_DOUBLE_EQ(a1->GetLiquidity(), 5000);
}

TEST_F(PositionsTest, AFiguresPassReadsEachSecurityOnceAndTheNextReadsAgain) {
  StartPosition("A1", "IBM", 100, -5000);
  host.securities.securities["IBM"].mark = 60;
  CustomerPosition *a1 = positions.FindCustomer("A1");
  CustomerPositionItem *ibm = a1->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 1000);
  {
    // A pass holds the quotes it has read for as long as it is in scope, so figures worked out
    // together agree. The read just below fixes the mark at 60 before it is moved to 70.
    CustomerPosition::FiguresPass pass(*a1);
    EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 1000);
    host.securities.securities["IBM"].mark = 70;
    EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 1000) << "one moment's quote for the whole pass";
    {
      // Passes nest, and only the end of the outermost one lets go of the quotes.
      CustomerPosition::FiguresPass inner(*a1);
      EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 1000);
    }
    EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 1000) << "an inner pass ends nothing";
  }
  EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 2000) << "outside a pass every figure reads the quote";
  {
    // A new pass keeps nothing from the earlier one: it reads 70, giving 100 x (70 - 50) = 2000.
    // The mark moves to 80 just before it ends, so the calculation below would show 2000 if the
    // quote were carried over.
    CustomerPosition::FiguresPass pass(*a1);
    EXPECT_DOUBLE_EQ(ibm->GetProfitLoss(1, 2, 0), 2000);
    host.securities.securities["IBM"].mark = 80;
  }
  // Each calculation is a pass of its own and reads the quotes of its moment.
  a1->MarkStale();
  EXPECT_DOUBLE_EQ(a1->GetProfitLossTotal(2, 0), 3000);
  host.securities.securities["IBM"].mark = 90;
  a1->MarkStale();
  EXPECT_DOUBLE_EQ(a1->GetProfitLossTotal(2, 0), 4000);
}

TEST_F(PositionsTest, ProposedOrdersCountOnlyForMembersAndLeaveNoItem) {
  CustomerPosition *a1 = &Account("A1");
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 100, "NEW", 10, "A1");
  batch.AddOrder("BUY", 100, "OTHER", 10, "B9");
  a1->CalculateLiquidity(&batch);
  // Only the order for A1 counts, 100 x 10 = 1000. The proposed orders are priced for this
  // calculation and must leave no items behind, or a mere check would alter the position.
  EXPECT_DOUBLE_EQ(a1->GetLiquidity(), 1000);
  EXPECT_EQ(a1->FindItem("NEW"), nullptr);
  EXPECT_EQ(a1->FindItem("OTHER"), nullptr);
  // Changing the flag does not recalculate anything by itself, hence the second call. Proposed
  // orders are treated as open orders and now drop out altogether.
  a1->Limits().excludesOpenOrders = true;
  a1->CalculateLiquidity(&batch);
  EXPECT_DOUBLE_EQ(a1->GetLiquidity(), 0);
}

TEST_F(PositionsTest, CurrencyPairBooksBalancesOnly) {
  Security("EUR/USD", SecurityFactsKind::kCurrency);
  TestOrder order("A1", "BUY", "EUR/USD", 1000, 1000, 1.10);
  positions.AddOrder(&order.order, nullptr, nullptr);
  CustomerPosition *a1 = positions.FindCustomer("A1");
  a1->CalculateLiquidity(nullptr);
  // Buying 1000 EUR at 1.10 adds 1000 to the EUR balance and takes 1100 from the USD one. With no
  // start line, today's balance equals the total. The trade is an exchange of cash, so it adds
  // nothing to gross money.
  EXPECT_DOUBLE_EQ(a1->CurrencyBalances().at("USD").total, -1100);
  EXPECT_DOUBLE_EQ(a1->CurrencyBalances().at("USD").today, -1100);
  EXPECT_DOUBLE_EQ(a1->CurrencyBalances().at("EUR").total, 1000);
  EXPECT_DOUBLE_EQ(a1->GetGrossMoney(3, 0), 0);
}

// --- the local credit check

TEST_F(PositionsTest, GrossLimitWarnsThenRefuses) {
  CreditLimit("A1", 1000, -100000);
  // The start position's gross of 200 is added to the limit of 1000, which is why the messages
  // below speak of 1,200.
  StartPosition("A1", "IBM", 20, -200);
  std::string name, message;
  dov::CreditCheckBatch warn;
  warn.AddOrder("BUY", 98, "IBM", 10, "A1");
  // The proposed 98 x 10 = 980 and the 200 already held make 1180: inside the limit but near
  // enough for a warning, result 2. At 101 shares the total is 1210, 10 over, and the result is 3.
  EXPECT_EQ(positions.CheckCreditLimit("A1", &warn, name, message, false), 2);
  EXPECT_EQ(name, "A1");
  EXPECT_EQ(message, "Gross Money of $1,180.00\r\nGross Limit of $1,200.00,Please go to "
                     "Tools->ProgramOptions->Notifications to change the setting");
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_NE(host.notices[0].find("CustGrp=\"N/A\""), std::string::npos) << host.notices[0];
  EXPECT_NE(host.notices[0].find("Credit Limit Warning - "), std::string::npos);
  dov::CreditCheckBatch exceed;
  exceed.AddOrder("BUY", 101, "IBM", 10, "A1");
  EXPECT_EQ(positions.CheckCreditLimit("A1", &exceed, name, message, true), 3);
  EXPECT_EQ(message, "Gross Money of $1,210.00\r\nGross Limit of $1,200.00\r\nExcess $10.00");
  // The last argument was true in the refused check, and no notice went out for it; the count is
  // still that of the warning.
  EXPECT_EQ(host.notices.size(), 1u);
  dov::CreditCheckBatch unpriced;
  // A proposed price of 0 with no market price to fall back on makes the check refuse, since the
  // order's money cannot be worked out. The second order makes this a batch of several, which the
  // notice reports in place of one symbol.
  unpriced.AddOrder("BUY", 1, "IBM", 0, "A1");
  unpriced.AddOrder("SL", 1, "GE", 1, "A1");
  EXPECT_EQ(positions.CheckCreditLimit("A1", &unpriced, name, message, false), 3);
  EXPECT_EQ(message, "Cannot obtain market price - please enter a limit order");
  EXPECT_NE(host.notices.back().find("Sym=\"MULTI ORDER\""), std::string::npos);
}

TEST_F(PositionsTest, LossLimitAndGroupDecisions) {
  Security("IBM").mark = 5.5;
  positions.ParseCreditLimit("<CreditLimit ACCT=\"A1\" LL=\"-500\"/>");
  StartPosition("A1", "IBM", 100, -1000); // P/L -450
  std::string name, message;
  // The loss of 450 is within the limit of 500, so the refusal comes from the missing gross limit
  // and not from the loss.
  EXPECT_EQ(positions.CheckCreditLimit("A1", nullptr, name, message, true), 3); // no gross limit: any gross exceeds
  EXPECT_EQ(positions.CheckCreditLimit(nullptr, nullptr, name, message, true), 0);
  // An account without limits in a group: the group decides.
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A2\" GL=\"100\" LL=\"-1000\"/>");
  StartPosition("A2", "IBM", 100, -1000);
  // Gross 1000 of an effective limit of 1100: the group warns.
  EXPECT_EQ(positions.CheckCreditLimit("A2", nullptr, name, message, true), 2);
  EXPECT_EQ(name, "GROUP - G1");
  // The loss limit is tightened to 400 while the group's gross limit stands. Gross alone would
  // still just warn, but the loss of 450 is 50 too much, so the stricter result wins and the
  // message is about the loss.
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A2\" Append=\"\" LL=\"-400\"/>");
  EXPECT_EQ(positions.CheckCreditLimit("A2", nullptr, name, message, true), 3);
  EXPECT_EQ(message, "Total P/L Loss of $(450.00)\r\nLoss Limit of $(400.00)\r\nExcess $(50.00)");
}

// An account without limits of its own and without a group is refused: no
// limit is no licence to trade. With a group, the group's limits decide, and
// a group without limits refuses the same way.
TEST_F(PositionsTest, NoLimitAtAllRefuses) {
  std::string name, message;
  dov::CreditCheckBatch order;
  order.AddOrder("BUY", 10, "IBM", 10, "A1");
  // An account the station never saw: the check makes its position first.
  EXPECT_EQ(positions.CheckCreditLimit("A1", &order, name, message, false), 3);
  EXPECT_EQ(message, "No credit limit specified.");
  EXPECT_EQ(name, "A1");
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_NE(host.notices[0].find("QEL Credit Error - Credit Limit Exceeded -  No credit limit specified."),
            std::string::npos)
      << host.notices[0];
  StartPosition("A3", "IBM", 100, -1000);
  EXPECT_EQ(positions.CheckCreditLimit("A3", nullptr, name, message, true), 3);
  EXPECT_EQ(message, "No credit limit specified.");

  // A group named with no limit line of its own for the member.
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G2 A4\"/>");
  StartPosition("A4", "IBM", 100, -1000);
  // The account's group is asked even though it has no limits itself, so the refusal carries the
  // group's name and not A4's.
  EXPECT_EQ(positions.CheckCreditLimit("A4", nullptr, name, message, true), 3);
  EXPECT_EQ(message, "No credit limit specified.");
  EXPECT_EQ(name, "GROUP - G2");
}

TEST_F(PositionsTest, EstablishingTrades) {
  StartPosition("A1", "IBM", 100, -1000);
  // Selling 150 out of 100 would leave the account short by 50, which opens a new position;
  // selling exactly 100 just closes it. Buying GE, where nothing is held, also opens one.
  EXPECT_TRUE(positions.IsEstablishingTrade("A1", "SL", 150, "IBM"));
  EXPECT_FALSE(positions.IsEstablishingTrade("A1", "SL", 100, "IBM"));
  EXPECT_TRUE(positions.IsEstablishingTrade("A1", "BUY", 1, "GE"));
  EXPECT_FALSE(positions.IsEstablishingTrade("", "BUY", 1, "GE"));
  positions.ParseCreditLimit("<CreditLimit ACCT=\"G1 A1 A2\" GL=\"1\"/>");
  StartPosition("A2", "IBM", -50, 500);
  // The group prefix is accepted in either case. The members' 100 and -50 net to 50, and buying
  // adds to that. Selling 60 is not counted as establishing although it exceeds the net, unlike
  // the single account's sale above.
  EXPECT_TRUE(positions.IsEstablishingTrade("group - G1", "BUY", 20, "IBM"));
  EXPECT_FALSE(positions.IsEstablishingTrade("GROUP - G1", "SL", 60, "IBM"));
}

// --- price shocks

TEST_F(PositionsTest, ScenarioRiskWithProposedOrders) {
  Security("NEW");
  SecurityFacts &option = Security("XYZ CALL 55", SecurityFactsKind::kOption);
  // The padding is deliberate input: the underlying must still be matched to the price stored
  // under XYZ.
  option.underlying = " XYZ ";
  option.contractSize = 0;
  host.risk.lastPrices["NEW"] = 100;
  host.risk.lastPrices["XYZ"] = 50;
  CustomerPosition *a1 = &Account("A1");
  // Seeds the cache with a known requirement of -1000, which is returned unchanged when no orders
  // are proposed.
  a1->GetPMACache().SetSymbolValue("OLD", 100, -1000);
  ASSERT_DOUBLE_EQ(a1->GetPMACache().GetRequirement(), -1000);
  EXPECT_DOUBLE_EQ(a1->GetScenarioRiskWithOrders(nullptr), -1000);
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 10, "NEW", 100, "A1");
  // The stock's worst shock is -15 %: 10 x (85 - 100).
  EXPECT_DOUBLE_EQ(a1->GetScenarioRiskWithOrders(&batch), -1000 - 150);
  dov::CreditCheckBatch sale;
  sale.AddOrder("SL", 10, "NEW", 100, "A1");
  // For a sale the worst shock is the rise of 15 %: -10 x (115 - 100) = -150. The result starts
  // again from -1000, showing that the purchase tried before it left nothing in the cache.
  EXPECT_DOUBLE_EQ(a1->GetScenarioRiskWithOrders(&sale), -1000 - 150);
  dov::CreditCheckBatch option100;
  option100.AddOrder("BUY", 1, "XYZ CALL 55", 50, "A1");
  // Contract size 0 counts as 100: 1 x 100 x (42.5 - 50).
  EXPECT_DOUBLE_EQ(a1->GetScenarioRiskWithOrders(&option100), -1000 - 750);
}

} // namespace
} // namespace qel
