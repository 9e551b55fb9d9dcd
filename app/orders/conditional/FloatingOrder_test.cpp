/*
 * Runs floating orders, with and without automatic currency orders, through a real
 * ConditionalOrderManager on a fake host. A test starts an order at a scripted price, plays the
 * router by filing an order in the fake collection and reporting its acknowledgement, fill, reject
 * or cancel to the manager, and then moves the price. The results are read from what the fakes
 * recorded: orders sent, price changes, cancels, currency messages and failure boxes. The order of
 * steps matters, since a price change is held back while an earlier order or change is
 * unacknowledged.
 */
#include "app/orders/conditional/FloatingOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/PricingModels.h"
#include "app/orders/conditional/testing/FakeFloatingOrderServices.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// A model the test moves by hand.
class ScriptedModel : public COPricingModel {
public:
  double GetSellPrice() override { return sell; }
  double GetBuyPrice() override { return buy; }
  // Counts the call even when no order is attached, then pushes both prices to the order. The
  // count lets tests see whether a tick or an acknowledgement asked for an update.
  void Update() override {
    ++updates;
    if (order)
      order->UpdatePrice(buy, sell);
  }
  void SetFloatingOrder(COFloatingOrder *floating) override { order = floating; }
  // Only counted: the scripted prices stay as the test set them, so a test sees that a revert was
  // asked for without the price moving.
  void RevertPrice() override { ++reverts; }
  std::string GetDescription() const override { return "Scripted"; }
  bool CanChangePrice() const override { return true; }

  COFloatingOrder *order = nullptr;
  double buy = 0;
  double sell = 0;
  int updates = 0;
  int reverts = 0;
};

// An order at the router, as the order collection holds it.
struct FloatingRouterOrder {
  // Declared before the order, because members are initialised in declaration order and the order
  // is built on this record's pointer.
  std::unique_ptr<OrderData> record = std::make_unique<OrderData>();
  DotOrderImpl order{record.get()};
};

// Holds the fakes and the helpers that play the trader, the market and the router. The manager is
// declared after the host it refers to, and the loop after its clock, so each is built after what
// it needs and destroyed before it.
class ConditionalFloatingOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The loop is installed before the manager is made, so the manager never runs without one.
    plat::SetLoop(&m_loop);
    m_manager = std::make_unique<ConditionalOrderManager>(m_host);
  }
  void TearDown() override {
    // The manager goes first, while the loop is still installed; left to the member destructors it
    // would outlive the loop's installation.
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  // The price text of 10 is only a starting value; the floating order replaces it with the model's
  // rounded price before sending.
  static NewOrderRequest Request(const std::string &symbol, const std::string &side, int quantity = 100) {
    NewOrderRequest request;
    request.SetSymbol(symbol);
    request.SetSideText(side);
    request.SetQuantity(quantity);
    request.SetRoute("NYSE");
    request.SetTrader("TR");
    request.SetStation("S1");
    request.SetCustomer("ACCT");
    request.SetPriceText("10");
    request.SetBranch("BR1");
    return request;
  }

  // Adds an order whose first send happens during the add, so the model's price has to be set
  // before. Returns null when the manager gives no key. The pointer is borrowed, as the manager
  // owns the order.
  COFloatingOrder *Start(const std::string &symbol, const std::string &side, double price) {
    auto model = std::make_unique<ScriptedModel>();
    // Points at the model of the order started last, so after a second Start, Move no longer
    // affects the first order.
    m_model = model.get();
    m_model->buy = m_model->sell = price;
    auto order =
        std::make_unique<COFloatingOrder>(*m_manager, m_host.services, Request(symbol, side), std::move(model));
    COFloatingOrder *raw = order.get();
    return m_manager->AddConditionalOrder(std::move(order), false).empty() ? nullptr : raw;
  }

  // The router's order for the last order sent, filed in the collection.
  DotOrder &RouterOrder(const NewOrderRequest &sent, int32_t sequence, char instrument = 'S') {
    // Each order sits behind its own pointer, so the references handed out stay valid when the
    // vector grows.
    auto &made = m_routerOrders.emplace_back(std::make_unique<FloatingRouterOrder>());
    NewOrderRequest copy = sent;
    made->record->symbol = copy.GetSymbol();
    made->record->branch = "BR1";
    made->record->sequence = sequence;
    made->record->quantity = copy.GetQuantity();
    made->record->priceText = copy.GetPriceText();
    // The items carry the CO tag, by which the manager finds the floating order that an event
    // belongs to.
    made->record->customerExtra = copy.GetOtherItems();
    made->record->instrument = instrument;
    made->record->time = 93000;
    // Filed last, since the key is made from the record's fields set above.
    m_host.services.orders[made->order.GetOrderKey()] = &made->order;
    return made->order;
  }
  // The last stock order sent, acknowledged.
  DotOrder &AckLast(int32_t sequence, const std::string &priceText = {}) {
    // Price changes go through the repricer and add nothing to sentOrders, so the last order sent
    // still has its first price. A test passes priceText to acknowledge a replacement at the new
    // price.
    NewOrderRequest sent = m_host.services.sentOrders.back();
    if (!priceText.empty())
      sent.SetPriceText(priceText.c_str());
    DotOrder &order = RouterOrder(sent, sequence);
    m_manager->OnOrderUpdate(&order, kOrderAcknowledged, "");
    return order;
  }
  // Sets both sides, so the same call works for buy and sell orders, and runs the update at once
  // without waiting for a timer tick.
  void Move(double price) {
    m_model->buy = m_model->sell = price;
    m_model->Update();
  }
  // Joins the state number and its text, so one comparison checks both, as in "0 Started" or "2
  // Done".
  static std::string StateOf(COFloatingOrder &order) {
    std::string text;
    return std::to_string(order.GetState(&text)) + " " + text;
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  FakeFloatingOrderHost m_host;
  std::unique_ptr<ConditionalOrderManager> m_manager;
  ScriptedModel *m_model = nullptr;
  std::vector<std::unique_ptr<FloatingRouterOrder>> m_routerOrders;
};

TEST_F(ConditionalFloatingOrderTest, FirstOrderCarriesTheTagThatRoutesItsEventsBack) {
  COFloatingOrder *order = Start("IBM", "BUY", 10.25);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(StateOf(*order), "0 Started");
  // The tag is branch, trader and station from the request, followed by the order's own id.
  EXPECT_EQ(order->GetTag(), "BR1-TR-S1-" + order->GetId());
  ASSERT_EQ(m_host.services.sentOrders.size(), 1U);
  NewOrderRequest sent = m_host.services.sentOrders.front();
  EXPECT_EQ(FindTokenValue("CO", sent.GetOtherItems().c_str()), order->GetTag());
  // The model's 10.25 was sent, not the 10 that the request came with.
  EXPECT_DOUBLE_EQ(sent.GetLimitPrice(), 10.25);
  EXPECT_TRUE(order->IsOrderOut());
  const EchoAttributes echo = order->GetEchoAttributes();
  EXPECT_EQ(echo.at("Ty"), "FO");
  EXPECT_EQ(echo.at("Desc"), "Scripted");
  EXPECT_EQ(echo.at("Quant"), "100");
}

// One rounding example. Symbols with an exchange suffix and plain ones are listed apart because
// they follow different rules.
struct RoundingCase {
  const char *name;
  const char *symbol;
  const char *side;
  double price;
  double tickRule; // 0: the security has none
  double expected;
};

class ConditionalFloatingRounding : public ConditionalFloatingOrderTest,
                                    public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(ConditionalFloatingRounding, PriceGoesOnTheTickForTheSide) {
  const RoundingCase &c = GetParam();
  // Set before Start, because the first order is already rounded and sent while it is being added.
  if (c.tickRule > 0)
    m_host.services.tickRounding[c.symbol] = c.tickRule;
  ASSERT_NE(Start(c.symbol, c.side, c.price), nullptr);
  ASSERT_EQ(m_host.services.sentOrders.size(), 1U);
  EXPECT_DOUBLE_EQ(m_host.services.sentOrders.front().GetLimitPrice(), c.expected);
}

// A buy is rounded down and a sell up, so 10.004 gives 10.00 or 10.01. The rule value 10.05 cannot
// come from rounding 10.004 to a cent, so it shows whether the security's own rule was used: it is
// for XYZ and is not for VOD-L.
INSTANTIATE_TEST_SUITE_P(Sides, ConditionalFloatingRounding,
                         ::testing::Values(RoundingCase{"BuyRoundsDown", "IBM", "BUY", 10.004, 0, 10.00},
                                           RoundingCase{"SellRoundsUp", "IBM", "SL", 10.004, 0, 10.01},
                                           RoundingCase{"SuffixBuyDown", "VOD-L", "BUY", 10.006, 0, 10.00},
                                           RoundingCase{"SuffixSellUp", "VOD-L", "SL", 10.004, 0, 10.01},
                                           // The suffix always takes the cent, whatever the security's rule.
                                           RoundingCase{"SuffixIgnoresSecurityRule", "VOD-L", "BUY", 10.004, 10.05,
                                                        10.00},
                                           RoundingCase{"SecurityRuleWins", "XYZ", "BUY", 10.004, 10.05, 10.05}),
                         [](const ::testing::TestParamInfo<RoundingCase> &row) { return std::string(row.param.name); });

TEST_F(ConditionalFloatingOrderTest, MoveWithinTheSameCentSendsNothing) {
  ASSERT_NE(Start("IBM", "BUY", 10.004), nullptr);
  // Without this acknowledgement the moves below would be held back, and the empty change list
  // would prove nothing.
  DotOrder &working = AckLast(1, "10");
  // Compared after rounding: 10.006 rounds down to 10.00 for a buy, which the working order
  // already has.
  Move(10.006); // 10.00 again
  EXPECT_TRUE(m_host.repricer.changes.empty());
  Move(10.012); // 10.01
  ASSERT_EQ(m_host.repricer.changes.size(), 1U);
  EXPECT_EQ(m_host.repricer.changes.front(), working.GetOrderKey() + " 10.01");
  EXPECT_EQ(m_host.services.sentOrders.size(), 1U); // moved, never sent anew
}

TEST_F(ConditionalFloatingOrderTest, PriceArrivingWhileAnOrderIsOutWaitsForTheAck) {
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  Move(10.50);
  EXPECT_EQ(m_host.services.sentOrders.size(), 1U);
  // Read after the move, which counts as an update itself, so the extra one below can only come
  // from the acknowledgement.
  const int updates = m_model->updates;
  AckLast(1, "10");
  // An order may be out again here, but only because the acknowledgement let the waiting price
  // change go.
  EXPECT_FALSE(order->IsOrderOut() && m_host.repricer.changes.empty());
  EXPECT_EQ(m_model->updates, updates + 1); // the ack runs one update
  ASSERT_EQ(m_host.repricer.changes.size(), 1U);
  EXPECT_NE(m_host.repricer.changes.front().find(" 10.50"), std::string::npos);
}

TEST_F(ConditionalFloatingOrderTest, PricesAboveAThousandGoWithoutSeparators) {
  ASSERT_NE(Start("BRK", "BUY", 1234), nullptr);
  AckLast(1, "1234");
  Move(1250.5);
  ASSERT_EQ(m_host.repricer.changes.size(), 1U);
  // The leading space separates the order key from the price, so a text such as 1,250.50 would not
  // match.
  EXPECT_NE(m_host.repricer.changes.front().find(" 1250.50"), std::string::npos);
}

// What becomes of the order after one router event on its acknowledged working order.
struct RouterEventCase {
  const char *name;
  int type; // kCoeExecution or kCoeOrderState
  // Read only for order state rows; quantity is read only for execution rows, and the other value
  // is left at 0.
  int code;
  double quantity;
  const char *text;
  const char *expected;
};

class ConditionalFloatingRouterEvent : public ConditionalFloatingOrderTest,
                                       public ::testing::WithParamInterface<RouterEventCase> {};

// The order has 100 shares acknowledged at 10 before the event arrives, so each row shows the
// effect of that single event.
TEST_P(ConditionalFloatingRouterEvent, WorkingOrderEventGivesItsState) {
  const RouterEventCase &c = GetParam();
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  DotOrder &working = AckLast(1, "10");
  if (c.type == kCoeExecution)
    m_manager->OnExecution(&working, c.quantity, 10);
  else
    m_manager->OnOrderUpdate(&working, c.code, c.text);
  EXPECT_EQ(StateOf(*order), c.expected);
  // An ended order has let go of its timer: ticks do nothing.
  const int updates = m_model->updates;
  // A tick updates the model only while the order is active, so the expected count follows from
  // the state reached.
  m_manager->OnTimer(1);
  EXPECT_EQ(m_model->updates, updates + (order->GetState(nullptr) == kCoActive ? 1 : 0));
}

// A fill of 100 equals what is left and ends the order, while 40 leaves it working. A full cancel
// that nobody asked for ends it in state 3. A reject changes nothing when no send or change is
// waiting for an answer.
INSTANTIATE_TEST_SUITE_P(
    Events, ConditionalFloatingRouterEvent,
    ::testing::Values(RouterEventCase{"FillOfTheRestIsDone", kCoeExecution, 0, 100, "", "2 Done"},
                      RouterEventCase{"PartialFillWorks", kCoeExecution, 0, 40, "", "0 Started"},
                      // Quantities no count can be are refused, never bent into one.
                      RouterEventCase{"NegativeFillRefused", kCoeExecution, 0, -100, "", "0 Started"},
                      RouterEventCase{"HugeFillRefused", kCoeExecution, 0, 1e300, "", "0 Started"},
                      RouterEventCase{"RouterCancelIsUnsolicited", kCoeOrderState, kOrderCancelledInFull, 0, "",
                                      "3 Unsolicited cancel"},
                      RouterEventCase{"UnexpectedRejectIsIgnored", kCoeOrderState, kOrderRejected, 0, "no",
                                      "0 Started"}),
    [](const ::testing::TestParamInfo<RouterEventCase> &row) { return std::string(row.param.name); });

// A first order that is refused leaves nothing at the router to float, so the whole order fails
// and keeps the router's text as its reason.
TEST_F(ConditionalFloatingOrderTest, RejectOfThePendingFirstOrderFailsTheOrder) {
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  // Rejected before any acknowledgement named it.
  DotOrder &rejected = RouterOrder(m_host.services.sentOrders.back(), 1);
  m_manager->OnOrderUpdate(&rejected, kOrderRejected, "Unknown symbol");
  EXPECT_EQ(StateOf(*order), "3 Rejected: Unknown symbol");
  EXPECT_FALSE(order->IsOrderOut());
  Move(11);
  // The move to 11 after the failure must not start a new order.
  EXPECT_EQ(m_host.services.sentOrders.size(), 1U);
}

TEST_F(ConditionalFloatingOrderTest, RejectedPriceChangeKeepsTheOrderFloating) {
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  AckLast(1, "10");
  Move(10.5);
  // Has its own sequence but the same tag, so the reject reaches the floating order as the answer
  // to the change and not as the end of working order 1.
  DotOrder &replace = RouterOrder(m_host.services.sentOrders.back(), 2);
  m_manager->OnOrderUpdate(&replace, kOrderRejected, "Too late");
  EXPECT_EQ(StateOf(*order), "0 Started");
  EXPECT_FALSE(order->IsOrderOut());
  // The model is told to take back the price that was refused.
  EXPECT_EQ(m_model->reverts, 1);
  Move(10.6);
  // The second change shows that the original order is still working and can be moved again after
  // the refusal.
  EXPECT_EQ(m_host.repricer.changes.size(), 2U);
}

TEST_F(ConditionalFloatingOrderTest, CancelWhileAChangeIsOutWaitsForItsAck) {
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  AckLast(1, "10");
  Move(10.5);
  ASSERT_TRUE(order->IsOrderOut());
  // The cancel is accepted but not sent yet: the working order is about to be replaced, so a
  // cancel aimed at it could miss the replacement.
  EXPECT_TRUE(order->CancelOrder(true));
  EXPECT_EQ(StateOf(*order), "4 Canceling");
  EXPECT_TRUE(m_host.services.cancelled.empty());
  DotOrder &replacement = AckLast(2, "10.5");
  ASSERT_EQ(m_host.services.cancelled.size(), 1U);
  // The acknowledgement names the order now working, and the waiting cancel goes to that one.
  EXPECT_EQ(m_host.services.cancelled.front(), replacement.GetOrderKey());
  m_manager->OnOrderUpdate(&replacement, kOrderCancelledInFull, "");
  // The same router event without a request would give "3 Unsolicited cancel"; here it was asked
  // for, so the order is done.
  EXPECT_EQ(StateOf(*order), "2 Done");
  EXPECT_FALSE(m_manager->HasLiveOrders());
}

// The working order's end as replaced may come before its replacement's
// acknowledgement: the cancel is still owed to the replacement. A refused
// change leaves the working order, and the cancel goes to it.
TEST_F(ConditionalFloatingOrderTest, CancelWhileAChangeIsOutOutlivesTheReplacedOrder) {
  COFloatingOrder *order = Start("IBM", "BUY", 10);
  DotOrder &working = AckLast(1, "10");
  Move(10.5);
  ASSERT_TRUE(order->CancelOrder(true));
  // This full cancel is only the replaced order leaving the router. Taking it as the end would
  // leave the replacement working with nobody to cancel it.
  m_manager->OnOrderUpdate(&working, kOrderCancelledInFull, "");
  EXPECT_EQ(StateOf(*order), "4 Canceling");
  DotOrder &replacement = AckLast(2, "10.5");
  EXPECT_EQ(m_host.services.cancelled, std::vector<std::string>{replacement.GetOrderKey()});
  m_manager->OnOrderUpdate(&replacement, kOrderCancelledInFull, "");
  EXPECT_EQ(StateOf(*order), "2 Done");

  // Starting a second order also moves m_model to it, so the Move below reprices MSFT.
  COFloatingOrder *second = Start("MSFT", "BUY", 20);
  // Copied so that the refused replacement can be built from it with the same tag and the new
  // price.
  NewOrderRequest sent = m_host.services.sentOrders.back();
  DotOrder &standing = AckLast(3, "20");
  Move(20.5);
  ASSERT_TRUE(second->IsOrderOut());
  ASSERT_TRUE(second->CancelOrder(true));
  sent.SetPriceText("20.5");
  DotOrder &refused = RouterOrder(sent, 4);
  m_manager->OnOrderUpdate(&refused, kOrderRejected, "too late");
  // One cancel is left over from the first half of the test; the second is the one that the
  // refused change released.
  ASSERT_EQ(m_host.services.cancelled.size(), 2U);
  EXPECT_EQ(m_host.services.cancelled.back(), standing.GetOrderKey());
}

TEST_F(ConditionalFloatingOrderTest, RefusalsOfTheSendPath) {
  m_host.services.sendResult = false;
  // The manager keeps an order whose send failed, so Start still returns it and its state can be
  // read.
  COFloatingOrder *failed = Start("IBM", "BUY", 10);
  EXPECT_EQ(StateOf(*failed), "3 Failed to send order");

  m_host.services.sendResult = true;
  COFloatingOrder *order = Start("MSFT", "BUY", 10);
  DotOrder &working = AckLast(1, "10");
  // The order stays working when the repricer refuses a change: the model reverts, and nothing is
  // left waiting for an acknowledgement.
  m_host.repricer.result = false;
  Move(10.5);
  EXPECT_EQ(m_model->reverts, 1);
  EXPECT_FALSE(order->IsOrderOut());
  // A working order that is not changeable now (a cancel pending) keeps its price.
  m_host.repricer.result = true;
  working.SetPendingCancelQuantity(10);
  Move(10.7);
  EXPECT_EQ(m_model->reverts, 2);
  // The single entry is the refused change to 10.5. The pending cancel stops 10.7 before the
  // repricer is asked.
  EXPECT_EQ(m_host.repricer.changes.size(), 1U);
  // No price (no quote) sends nothing and stays working.
  Move(0);
  EXPECT_EQ(StateOf(*order), "0 Started");
}

TEST_F(ConditionalFloatingOrderTest, ManagerMakesFloatingOrdersWithTheGateClosed) {
  // A closed gate must not stop floating orders from being added and sent.
  m_host.gateOpen = false;
  m_host.services.securities["IBM"] = {.currency = "", .quotedCurrency = "USD"};
  // Bid and ask are far apart so that the expected price shows which of them was used.
  m_host.services.securities["USD/JPY_Q5"] = {.bid = 100, .ask = 125};
  NewOrderRequest fx = Request("USD/JPY", "B");
  const std::string key =
      m_manager->AddFloatingOrderInForeignCurrency(Request("IBM", "BUY"), 1000, "JPY", fx, false, false);
  ASSERT_FALSE(key.empty());
  auto *order = dynamic_cast<COFloatingOrder *>(m_manager->FindOrder(key));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->GetKind(), kCoFloatingOrder);
  EXPECT_EQ(order->GetModelCurrency(), "JPY");
  ASSERT_EQ(m_host.services.sentOrders.size(), 1U);
  // 1000 yen at the bid of 100 is 10 dollars; the ask of 125 would have given 8.
  EXPECT_DOUBLE_EQ(m_host.services.sentOrders.front().GetLimitPrice(), 10);
  // With no services from the host, the add returns an empty key and makes no order.
  m_host.withServices = false;
  EXPECT_TRUE(
      m_manager->AddFloatingOrderInForeignCurrency(Request("IBM", "BUY"), 1000, "JPY", fx, false, false).empty());
}

// ---------------------------------------------------------------- automatic FX

class ConditionalAutoFxTest : public ConditionalFloatingOrderTest {
protected:
  // Starts a buy entered at 100 dollars. The result is null when the add failed or the manager
  // holds another type under the key.
  COFloatingOrderWithAutoFX *StartAutoFx(const std::string &symbol, const FloatingSecurity &stock,
                                         const std::string &pair, bool tPlus3 = false) {
    // Both quotes must be in place before the add, which prices and sends the first stock order at
    // once.
    m_host.services.securities[symbol] = stock;
    NewOrderRequest fx = Request(pair, "B");
    m_host.services.securities[CurrencyQuoteSymbol(fx, tPlus3)] = {.bid = 1.1, .ask = 1.25};
    const std::string key =
        m_manager->AddFloatingOrderWithAutoFX(Request(symbol, "BUY"), 100, "USD", fx, tPlus3, false);
    return dynamic_cast<COFloatingOrderWithAutoFX *>(m_manager->FindOrder(key));
  }
  // The currency order the router took for the last one sent.
  DotOrder &CurrencyOrder(int32_t sequence) {
    const CurrencyOrderMessage &sent = m_host.services.currencyOrders.back();
    NewOrderRequest request = Request("EUR/USD", "B", sent.quantity);
    // The tag is taken from the last stock order, as both legs carry the same one. The symbol is
    // then what tells the order that the event concerns its currency leg.
    request.SetOtherItems(m_host.services.sentOrders.back().GetOtherItems());
    return RouterOrder(request, sequence, '$');
  }
};

TEST_F(ConditionalAutoFxTest, EachStockExecutionBuysItsCurrencyAndDoneNeedsBothLegs) {
  COFloatingOrderWithAutoFX *order = StartAutoFx("BMW-D", {.currency = "EUR", .quotedCurrency = "EUR"}, "EUR/USD");
  ASSERT_NE(order, nullptr);
  // 100 dollars at the EUR/USD ask of 1.25 is 80 euros.
  EXPECT_DOUBLE_EQ(m_host.services.sentOrders.front().GetLimitPrice(), 80);
  DotOrder &stock = AckLast(1, "80");
  auto *stockRecord = m_routerOrders.back()->record.get();

  m_manager->OnExecution(&stock, 40, 50);
  // Lowers what is left to 60, so the later fill of 60 is seen as completing the stock.
  stockRecord->executed = 40; // the document applies it after the event
  ASSERT_EQ(m_host.services.currencyOrders.size(), 1U);
  // 40 shares at 50 euros. The stock has its own currency text, so the value is not converted.
  EXPECT_EQ(m_host.services.currencyOrders[0].quantity, 2000);
  EXPECT_EQ(m_host.services.currencyOrders[0].side, "B");
  EXPECT_DOUBLE_EQ(m_host.services.currencyOrders[0].sendPrice, 1.25); // euros quoted before the dollar
  DotOrder &firstFx = CurrencyOrder(2);

  // The first currency order fills before the stock does: not done yet.
  m_manager->OnExecution(&firstFx, 2000, 1.25);
  // The currency filled equals the currency sent, 2000 each, but the stock still has 60 shares to
  // come.
  EXPECT_EQ(order->GetFxState(), kCoActive);

  m_manager->OnExecution(&stock, 60, 50);
  ASSERT_EQ(m_host.services.currencyOrders.size(), 2U);
  EXPECT_EQ(m_host.services.currencyOrders[1].quantity, 3000);
  EXPECT_EQ(order->GetStockState(), kCoDone);
  // The stock leg is done, yet 3000 of the 5000 euros sent are unfilled, so the order as a whole
  // stays active.
  EXPECT_EQ(order->GetState(nullptr), kCoActive);
  DotOrder &secondFx = CurrencyOrder(3);
  m_manager->OnExecution(&secondFx, 3000, 1.25);
  EXPECT_EQ(order->GetFxState(), kCoDone);
  // The filled total now reaches 5000, which ends the currency leg and with it the order.
  EXPECT_EQ(StateOf(*order), "2 Done");

  // A fill-or-kill currency order, its id numbered by the router.
  const std::string &text = m_host.services.currencyOrders[0].text;
  for (const std::string &part :
       {std::string("35=\"D\""), std::string("40=\"F\""), std::string("167=\"FOR\""), std::string("21=\"1\""),
        std::string("59=\"4\""), std::string("58=\"Pending\""), std::string("11=\"C1G-BR1-!SEQ!\""),
        std::string("FQ-2000"), "CO-" + order->GetTag(), "G-" + order->GetId()})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  // The settlement text is absent because this order was started without tPlus3.
  for (const char *absent : {"10033=", "10034=", "T+3"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
}

TEST_F(ConditionalAutoFxTest, PenceAreCountedInPounds) {
  COFloatingOrderWithAutoFX *order = StartAutoFx("VOD-L", {.currency = "GBX", .quotedCurrency = "GBX"}, "GBP/USD");
  ASSERT_NE(order, nullptr);
  DotOrder &stock = AckLast(1, "80");
  m_manager->OnExecution(&stock, 100, 123.4);
  ASSERT_EQ(m_host.services.currencyOrders.size(), 1U);
  // 100 shares at 123.4 pence are 12340 pence, or 123.4 pounds, rounded to 123.
  EXPECT_EQ(m_host.services.currencyOrders[0].quantity, 123);
}

TEST_F(ConditionalAutoFxTest, RejectedCurrencyOrderIsSentOnceMore) {
  COFloatingOrderWithAutoFX *order =
      StartAutoFx("BMW-D", {.currency = "EUR", .quotedCurrency = "EUR"}, "EUR/USD", true);
  ASSERT_NE(order, nullptr);
  DotOrder &stock = AckLast(1, "80");
  m_manager->OnExecution(&stock, 40, 50);
  ASSERT_EQ(m_host.services.currencyOrders.size(), 1U);
  // The order was started with tPlus3, so the message carries the settlement text.
  EXPECT_NE(m_host.services.currencyOrders[0].text.find("6215=\"T+3\""), std::string::npos);
  DotOrder &fx = CurrencyOrder(2);
  m_manager->OnOrderUpdate(&fx, kOrderRejected, "No liquidity");
  ASSERT_EQ(m_host.services.currencyOrders.size(), 2U);
  // The rejected order has no cancelled quantity, so its whole 2000 is sent again. The trader sees
  // no box while a retry is still open.
  EXPECT_EQ(m_host.services.currencyOrders[1].quantity, 2000);
  EXPECT_TRUE(m_host.services.boxes.empty());
  // The document also reports the rejected order cancelled in full: that is
  // the same end, not the resend's.
  m_manager->OnOrderUpdate(&fx, kOrderCancelledInFull, "");
  EXPECT_EQ(order->GetFxState(), kCoActive);
  // The repeated report neither uses up the retry nor sends a third order.
  EXPECT_EQ(m_host.services.currencyOrders.size(), 2U);
  EXPECT_TRUE(m_host.services.boxes.empty());

  // A new sequence gives a new order key, so this reject counts as an end of its own.
  DotOrder &resent = CurrencyOrder(3);
  m_manager->OnOrderUpdate(&resent, kOrderRejected, "No liquidity");
  EXPECT_EQ(order->GetFxState(), kCoFailed);
  EXPECT_EQ(m_host.services.currencyOrders.size(), 2U);
  // The box appears once, when the leg fails, and not for the first reject.
  EXPECT_EQ(m_host.services.boxes.size(), 1U);
  // The order no longer works its stock leg.
  m_manager->OnExecution(&stock, 10, 50);
  // The fill of 10 would have needed 500 euros, but a failed currency leg sends nothing more.
  EXPECT_EQ(m_host.services.currencyOrders.size(), 2U);
}

TEST_F(ConditionalAutoFxTest, MissingCurrencyQuoteFailsTheLeg) {
  COFloatingOrderWithAutoFX *order = StartAutoFx("BMW-D", {.currency = "EUR", .quotedCurrency = "EUR"}, "EUR/USD");
  ASSERT_NE(order, nullptr);
  DotOrder &stock = AckLast(1, "80");
  // The quote is emptied only after the start, because pricing the stock needed it. The security
  // is still found, but its ask is 0, which SendFXOrder refuses.
  m_host.services.securities["EUR/USD_Q5"] = {};
  m_manager->OnExecution(&stock, 40, 50);
  EXPECT_TRUE(m_host.services.currencyOrders.empty());
  // A currency order that cannot be made fails the leg at once; the one resend is kept for orders
  // that the router rejected or cancelled.
  EXPECT_EQ(order->GetFxState(), kCoFailed);
  EXPECT_EQ(m_host.services.boxes.size(), 1U);
}

} // namespace
} // namespace qel
