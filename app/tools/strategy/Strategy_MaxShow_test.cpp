/*
 * Drives the strategy with a fake clock, a fake host and a recording sender, and checks the
 * quantities, routes, prices and cancels that come out. Tests build a strategy through Make or
 * Run, answer its children with Ack and Fill, move time with Advance and call the event methods
 * themselves. The fixture's parent holds 1250 shares, so an odd 50 often joins the first child.
 * Table tests run several strategies in a row and delete each before the next. Random draws wait
 * in a queue in the host and must be there before the event that uses them.
 */
#include "app/tools/strategy/Strategy_MaxShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "app/tools/testing/VwapStrategyTest.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

constexpr int64_t kMaxShowTestSecond = plat::kFileTimePerSecond;

// Feeds quote text into a live record, so a test can change a quote while a strategy is already
// reading it.
void MaxShowMergeQuote(dov::Tarv3Security &record, std::string_view text) {
  dov::xxTextReader reader(text);
  record.Decode(reader, 100);
}

// Sets the UTC clock so that New York (standard time in January) reads
// hh:mm:ss on a Monday.
void MaxShowSetNewYorkTime(plat::FakeClock &clock, int hour, int minute, int second) {
  plat::SystemTime utc;
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 5;
  // New York is five hours behind UTC in January, so 11 becomes 16. Hours of 19 and more would
  // leave the day.
  utc.wHour = static_cast<uint16_t>(hour + 5);
  utc.wMinute = static_cast<uint16_t>(minute);
  utc.wSecond = static_cast<uint16_t>(second);
  clock.SetUtc(utc);
}

// Member order matters: members are destroyed from the last one up, so the manager and its
// strategies go before m_parent, and m_parent goes before the orders and the sender it points to.
// A new member that points to another belongs below it.
class MaxShowTest : public ::testing::Test {
protected:
  // 11:00 lies inside the session, so the closing rule and the branches for the time before the
  // open stay out of play until a test moves the clock. The IBM record starts without quotes,
  // which leaves discretion nothing to take.
  MaxShowTest() {
    MaxShowSetNewYorkTime(m_loop.VirtualClock(), 11, 0, 0);
    m_parentOrder.order.SetPriceText("10.00");
    m_parent.SetOrder(&m_parentOrder.order);
    m_parent.SetManager(&m_sender);
    m_host.quoteRecords["IBM"] = &m_quote;
  }

  // A Max Show strategy on the parent from a template with these settings.
  Strategy_MaxShow &Make(const std::map<std::string, std::string> &settings, MasterOrder *parent = nullptr) {
    // A local template is enough, because the strategy reads its settings in the constructor.
    StrategyTemplate_MaxShow source(&m_templates);
    source.m_Properties.GetProperty("$$Name").Value = "SHOW";
    // Written after the default name, so a test can replace "$$Name" as well.
    for (const auto &[key, value] : settings)
      source.m_Properties.GetProperty(key).Value = value;
    auto made = std::make_unique<Strategy_MaxShow>(source);
    // The reference stays good after the move below: the manager takes over the pointer, and the
    // object stays where it is.
    Strategy_MaxShow &strategy = *made;
    m_manager.Adopt(std::move(made));
    if (!parent)
      parent = &m_parent;
    // The strategy is told its parent and the parent its strategy. The state is left alone, so
    // nothing is sent until a test sets the strategy running.
    strategy.AssignMasterOrder(*parent);
    parent->AddStrategy(strategy);
    return strategy;
  }
  // Changing to kRunning leads to Start, so the first child may already be sent when this returns.
  // Draws and quotes that the first child needs must be set up before the call.
  Strategy_MaxShow &Run(const std::map<std::string, std::string> &settings) {
    Strategy_MaxShow &strategy = Make(settings);
    strategy.ChangeState(Strategy::kRunning);
    return strategy;
  }

  // Moves the clock only; a tick happens when the test calls OnTimer.
  void Advance(int64_t seconds) {
    plat::FakeClock &clock = m_loop.VirtualClock();
    clock.SetUtc(clock.UtcNow() + seconds * kMaxShowTestSecond);
  }
  // The router acknowledges child n (1 = the first) and fills some of it.
  DotOrderImpl &Ack(size_t n, int32_t executed = 0, int64_t stamp = 0) {
    SlaveOrder &child = *m_parent.GetSlaves().at(n - 1);
    // Gives the child the order that Fill and CancelToMakeRoom read through GetOrder, so Ack must
    // come before Fill for the same child.
    m_childOrders.push_back(
        std::make_unique<testing_strategy::RouterOrder>(child.GetQuantity(), "Y-" + child.GetName(), "BUY"));
    DotOrderImpl &order = m_childOrders.back()->order;
    // Stamp and fill are set before OnOrderUpdate, because the strategy reacts to the child inside
    // that call.
    order.SetEntryFileTime(stamp);
    order.SetExecutedQuantity(executed);
    child.OnOrderUpdate(order);
    return order;
  }
  // executed is the total so far and not an addition: after Ack(2, 300), Fill(2, 500) completes a
  // child of 500.
  void Fill(size_t n, int32_t executed) {
    SlaveOrder &child = *m_parent.GetSlaves().at(n - 1);
    child.GetOrder()->SetExecutedQuantity(executed);
    child.OnOrderUpdate(*child.GetOrder());
  }
  std::vector<int32_t> SentQuantities() const {
    std::vector<int32_t> quantities;
    for (const SlaveOrderParams &params : m_sender.sent)
      quantities.push_back(params.quantity);
    return quantities;
  }

  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_program{m_dir.File("qel")};
  plat::ManualLoop m_loop;
  testing_strategy::LoopInstaller m_installed{m_loop};
  FakeStrategyHost m_host;
  dov::Tarv3Security m_quote{"IBM"};
  testing_strategy::RecordingChildSender m_sender;
  testing_strategy::RouterOrder m_parentOrder{1250, "", "BUY"};
  // Children keep pointing at these orders, so each has its own allocation and stays in place as
  // more are added.
  std::deque<std::unique_ptr<testing_strategy::RouterOrder>> m_childOrders;
  MasterOrder m_parent{"S1Q-BR-1", "IBM", "BUY"};
  StrategyManager m_manager{RolesOf(m_host)};
  StrategyTemplateManager m_templates{&m_manager, m_dir.File("StrategyTemplates") + "/"};
};

// --- quantity rules

TEST(MaxShowQuantityTest, DisplayLotsOddPiecesAndWhatIsLeft) {
  struct Case {
    int32_t show, lot, open, available, expected;
  };
  // The rows with extreme numbers need 64-bit steps: 2147483647 % 100 = 47 is added before the
  // cap, and 500 minus the most negative open is 2147484148.
  const Case cases[] = {
      {500, 100, 0, 1250, 550},  // the odd 50 goes out with a round lot
      {500, 100, 0, 40, 40},     // only an odd piece is left
      {500, 100, 300, 950, 250}, // 200 more to show, plus the odd 50
      {50, 1, 0, 1250, 50},      // a display below a round lot counts in shares
      {500, 100, 450, 1000, 0},  // 50 short of the display, but a full lot remains: wait
      {500, 100, 450, 60, 50},   // ...unless only odd shares are left
      {500, 100, 500, 750, 0},   // the display is working
      {500, 100, 0, 550, 550},
      {500, 100, 0, 0, 0},
      {500, 100, 0, -100, 0}, // over-filled parent
      {0, 100, 0, 1000, 0},   // nothing to show
      {-500, 100, 0, 1000, 0},
      {2147483647, 100, 0, 2147483647, 2147483647}, // no overflow at the top
      {500, 100, -2147483647 - 1, 1000, 1000},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MaxShowQuantity(c.show, c.lot, c.open, c.available), c.expected)
        << c.show << " " << c.lot << " " << c.open << " " << c.available;
}

TEST_F(MaxShowTest, RandomDrawsCoverTheRangeEvenly) {
  Strategy_MaxShow &strategy = Make({});
  struct Case {
    int32_t lo, hi;
    int r;
    int32_t expected;
  };
  // For 2..5 one value spans 32767 / 4 = 8191.75 draws, so the first border falls between 8191 and
  // 8192. The row that ends at 2147483647 would come to 2147483648 without the cap at hi.
  const Case cases[] = {
      {2, 5, 0, 2},
      {2, 5, 8191, 2},
      {2, 5, 8192, 3},
      {2, 5, 32766, 5},
      {2, 5, 32767, 5},
      {5, 10, 32767, 10},
      {-3, 3, 0, -3},
      {10, 5, 0, 5}, // a reversed range never passes its high end
      {0, 2147483647, 32767, 2147483647},
  };
  for (const Case &c : cases) {
    m_host.randoms = {c.r};
    EXPECT_EQ(strategy.RandomBetween(c.lo, c.hi), c.expected) << c.lo << ".." << c.hi << " r=" << c.r;
  }
  // Equal ends draw nothing.
  m_host.randoms = {32767};
  // The count checked next shows whether the queued draw was left alone.
  EXPECT_EQ(strategy.RandomBetween(7, 7), 7);
  EXPECT_EQ(m_host.randoms.size(), 1u);

  // Display sizes 200..500 in round lots: each of the four equally often
  // over every 15-bit value.
  std::map<int32_t, int> seen;
  m_host.randoms.clear();
  // Borders at 8191.75, 16383.5 and 24575.25 put 8192 whole draws into each quarter. The last
  // quarter includes 32767, which the cap brings back to 500; without it a fifth size would
  // appear.
  for (int r = 0; r <= 32767; ++r)
    m_host.randoms.push_back(r);
  for (int r = 0; r <= 32767; ++r)
    ++seen[strategy.RandomBetween(200 / 100, 500 / 100) * 100];
  EXPECT_EQ(seen, (std::map<int32_t, int>{{200, 8192}, {300, 8192}, {400, 8192}, {500, 8192}}));
}

// --- displayed children

TEST_F(MaxShowTest, FixedShowSendsAtStartAndReloadsAfterFills) {
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "500"}, {"Destination", "ARCA"}});
  // The first child at start: 500 and the odd 50, at the parent's price.
  ASSERT_EQ(SentQuantities(), std::vector<int32_t>{550});
  EXPECT_FALSE(m_sender.sent[0].priceText.has_value());
  EXPECT_EQ(m_sender.sent[0].route, "ARCA");
  EXPECT_FALSE(m_sender.sent[0].timeInForce.has_value());
  EXPECT_EQ(m_sender.sent[0].strategyKey, strategy.GetKey());

  // Filled at once: no second child within a second of the first.
  Ack(1, 550);
  // The fill itself asks for another child, but DoSendIfNeeded turns it down because
  // m_LastSendTime is this same moment.
  EXPECT_EQ(SentQuantities().size(), 1u);
  // 700 shares are left, a round number, so the second child is a plain 500 with no odd piece.
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{550, 500}));
  EXPECT_EQ(m_parent.GetExecutedQuantity(), 550);
  EXPECT_EQ(m_parent.GetAvailableQuantity(), 200);

  // A partial fill of 300: 200 still show, so 300 more go out.
  Ack(2, 300);
  // With 200 of the second child open the display is 300 short, but the parent has 200 left to
  // give, and that caps the third child.
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{550, 500, 200}));
  EXPECT_EQ(m_parent.GetAvailableQuantity(), 0);
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);

  // Everything filled: the strategy is Done and the document hears of it.
  Fill(2, 500);
  // Now 1250 are executed, with nothing available and nothing working, so IsFinished ends the
  // strategy inside this update and no tick is needed.
  Ack(3, 200);
  EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
  ASSERT_FALSE(m_host.doneNotices.empty());
  EXPECT_EQ(m_host.doneNotices.back().state, Strategy::kDoneState);
  Advance(5);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities().size(), 3u);
}

TEST_F(MaxShowTest, ReloadWhenEmptyWaitsForTheWorkingChild) {
  // Both modes meet the same partial fill: 300 done and 200 still open. Without the setting the
  // display is topped up by 300; with it nothing follows until the child is complete.
  for (bool whenEmpty : {false, true}) {
    SCOPED_TRACE(whenEmpty);
    testing_strategy::RouterOrder parentOrder(1000, "", "BUY");
    MasterOrder parent(whenEmpty ? "S1Q-BR-3" : "S1Q-BR-2", "IBM", "BUY");
    parent.SetOrder(&parentOrder.order);
    parent.SetManager(&m_sender);
    m_sender.sent.clear();
    Strategy_MaxShow &strategy =
        Make({{"FixedQuantityToShow", "500"}, {"ReloadAfterSlaveIsCompleted", whenEmpty ? "Y" : ""}}, &parent);
    strategy.ChangeState(Strategy::kRunning);
    ASSERT_EQ(SentQuantities(), std::vector<int32_t>{500});

    SlaveOrder &child = *parent.GetSlaves().at(0);
    testing_strategy::RouterOrder childOrder(500, "Y-" + child.GetName(), "BUY");
    childOrder.order.SetExecutedQuantity(300);
    child.OnOrderUpdate(childOrder.order);
    Advance(1);
    strategy.OnTimer();
    const std::vector<int32_t> expected = whenEmpty ? std::vector<int32_t>{500} : std::vector<int32_t>{500, 300};
    EXPECT_EQ(SentQuantities(), expected);
    if (whenEmpty) {
      // A second has passed since the first child, so the update that completes it can send the
      // next 500 itself. The tick afterwards finds those working and adds nothing.
      childOrder.order.SetExecutedQuantity(500);
      child.OnOrderUpdate(childOrder.order);
      Advance(1);
      strategy.OnTimer();
      EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{500, 500}));
    }
    // parent and both router orders end with this round while m_manager lives on, so the links are
    // cut and the strategy is deleted while all of them still exist.
    parent.ReleaseOrderLinks();
    m_manager.DeleteStrategy(&strategy, false);
  }
}

TEST_F(MaxShowTest, ReloadDelayHoldsTheNextChildAfterEveryChildChange) {
  Strategy_MaxShow &strategy =
      Run({{"FixedQuantityToShow", "400"}, {"ReloadAfterDelay_Low", "5"}, {"ReloadAfterDelay_High", "10"}});
  // The first child is not held, because m_ReloadNotBefore is 0 until a child changes. 400 and the
  // odd 50 make 450.
  ASSERT_EQ(SentQuantities(), std::vector<int32_t>{450});
  m_host.randoms = {0}; // the shortest delay: 5 s
  // The update draws the delay, so the hold counts from this moment: at 4 seconds it still stands,
  // and at exactly 5 it is over.
  Ack(1, 450);
  Advance(4);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities().size(), 1u);
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{450, 400}));

  m_host.randoms = {32767}; // the longest: 10 s
  // 300 of the 400 keep working, so the next child is the missing 100 and not a fresh 400.
  Ack(2, 100);
  Advance(9);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities().size(), 2u);
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{450, 400, 100}));
}

TEST_F(MaxShowTest, RandomShowDrawsRoundLotsPerChild) {
  // One draw is for the start and one for the tick. The update in Ack uses none, since the
  // one-second rule in DoSendIfNeeded returns before a size is asked for.
  m_host.randoms = {0, 32767};
  Strategy_MaxShow &strategy = Run({{"RandomQuantityToShow_Low", "200"}, {"RandomQuantityToShow_High", "500"}});
  ASSERT_EQ(SentQuantities(), std::vector<int32_t>{250}); // 200 drawn, plus the odd 50
  Ack(1, 250);
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{250, 500}));
}

TEST_F(MaxShowTest, LimitChangeCancelsTheWorkingChildren) {
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "300"}});
  Ack(1);
  // This tick has to come before the price change. m_LastLimitPrice is still 0, and a first tick
  // at 10.05 would take that as the starting price and cancel nothing.
  Advance(1);
  strategy.OnTimer(); // learns 10.00 and sends no more: 300 show
  EXPECT_TRUE(m_sender.cancelled.empty());
  m_parentOrder.order.SetPriceText("10.05");
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(m_sender.cancelled, std::vector<std::string>{"S1Q-BR-1.1"});
  EXPECT_DOUBLE_EQ(strategy.m_LastLimitPrice, 10.05);
  Advance(1);
  strategy.OnTimer(); // same price: nothing more
  EXPECT_EQ(m_sender.cancelled.size(), 1u);
}

TEST_F(MaxShowTest, DoneAfterTheCloseAtTheNextStepOrPriceChange) {
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "300"}});
  // 16:00:00 is 57600 seconds and not yet past the close; one second later is. The strategy then
  // ends on a price change alone, without a tick.
  MaxShowSetNewYorkTime(m_loop.VirtualClock(), 16, 0, 0);
  strategy.OnTimer();
  EXPECT_EQ(strategy.GetState(), Strategy::kRunning);
  MaxShowSetNewYorkTime(m_loop.VirtualClock(), 16, 0, 1);
  strategy.OnSecurityPriceChange();
  EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);
  EXPECT_TRUE(strategy.IsFinished());
  EXPECT_EQ(strategy.GetQuantityToShow(), 0);
}

TEST_F(MaxShowTest, ARefusedChildIsLoggedAndTriedAgainASecondLater) {
  // In place before Run, because the refusal is logged during the start.
  dov::ScopedTraceLines trace;
  m_sender.refuse = true;
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "500"}, {"Destination", "INET"}});
  EXPECT_TRUE(trace.Has("SendNewOrder() call failed, Quantity = 550   Route = INET"));
  m_sender.refuse = false;
  // No time has passed since the failed attempt, so this tick stops at m_LastSendCheckTime. The
  // refused child took nothing from the parent, so the full 550 goes out a second later.
  strategy.OnTimer();
  EXPECT_TRUE(m_sender.sent.empty());
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities(), std::vector<int32_t>{550});
}

TEST_F(MaxShowTest, PausedAndNeverStartedStrategiesSendNothing) {
  Strategy_MaxShow &strategy = Make({{"FixedQuantityToShow", "500"}});
  // Not running yet, so the call ends at the state test before a size is worked out.
  EXPECT_FALSE(strategy.DoSendIfNeeded());
  strategy.ChangeState(Strategy::kRunning);
  strategy.ChangeState(Strategy::kPausedState);
  // The fill leaves 700 shares to send and the clock then moves past the one-second rule, so the
  // paused state is what holds the next child back.
  Ack(1, 550);
  Advance(2);
  EXPECT_FALSE(strategy.DoSendIfNeeded());
  EXPECT_EQ(SentQuantities(), std::vector<int32_t>{550});
}

// --- routes

TEST_F(MaxShowTest, RoutesRotateHideAndAskForTheBestExchange) {
  m_host.bestExchangeRoute = "NYSE";
  struct Case {
    const char *destination;
    std::vector<std::string> routes; // successive routes, "*" marking hidden ones
  };
  // The longer rows ask once more than their list has entries, to show the wrap to the first. A
  // closing semicolon adds no entry, BEST is matched in any case, and a star is taken off the text
  // and reported through hidden.
  const Case cases[] = {
      {"ARCA;INET;BEST;", {"ARCA", "INET", "NYSE", "ARCA"}},
      {"ARCA*;best", {"ARCA*", "NYSE", "ARCA*"}},
      {"DATK*", {"DATK*", "DATK*"}},
      {"BEST*", {"NYSE*"}},
      {"", {""}},
      {";;", {";;"}}, // no route in the list: the text as it stands
  };
  for (const Case &c : cases) {
    // GetRoute works without a running state, so nothing is sent here, and a new strategy for each
    // row begins with an unused rotation.
    Strategy_MaxShow &strategy = Make({{"Destination", c.destination}});
    std::vector<std::string> routes;
    for (size_t i = 0; i < c.routes.size(); ++i) {
      bool hidden = false;
      std::string route = strategy.GetRoute(hidden);
      routes.push_back(route + (hidden ? "*" : ""));
    }
    EXPECT_EQ(routes, c.routes) << c.destination;
    m_manager.DeleteStrategy(&strategy, false);
  }
  // No best route: none at all.
  m_host.bestExchangeRoute.clear();
  Strategy_MaxShow &strategy = Make({{"Destination", "BEST"}});
  // Starts as true to prove that GetRoute clears it.
  bool hidden = true;
  EXPECT_EQ(strategy.GetRoute(hidden), "");
  EXPECT_FALSE(hidden);
}

TEST_F(MaxShowTest, DisplayedChildrenFollowTheRotation) {
  m_host.bestExchangeRoute = "NYSE";
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "100"}, {"Destination", "ARCA;INET;BEST"}});
  for (size_t n = 1; n <= 3; ++n) {
    // Each child is filled whole, the first with 150 and the others with 100. The display is then
    // empty, and each tick sends one child on the next route.
    Ack(n, m_parent.GetSlaves().at(n - 1)->GetQuantity());
    Advance(1);
    strategy.OnTimer();
  }
  std::vector<std::string> routes;
  for (const SlaveOrderParams &params : m_sender.sent)
    routes.push_back(params.route);
  EXPECT_EQ(routes, (std::vector<std::string>{"ARCA", "INET", "NYSE", "ARCA"}));
}

// --- start, description, moving

TEST_F(MaxShowTest, StartSubscribesTheBookTheSymbolNeeds) {
  struct Case {
    bool nasdaq;
    int hour, minute;
    uint32_t mask;
  };
  // The times sit on the edges of the session: 9:30 counts as inside, while 9:29 and 16:00 count
  // as outside.
  const Case cases[] = {
      {true, 11, 0, 30},      {false, 11, 0, 4226},   {true, 9, 29, 299038},
      {false, 9, 29, 299138}, {false, 16, 0, 299138}, {true, 9, 30, 30},
  };
  for (const Case &c : cases) {
    m_host.nasdaq.clear();
    if (c.nasdaq)
      m_host.nasdaq.insert("IBM");
    m_host.subscriptions.clear();
    MaxShowSetNewYorkTime(m_loop.VirtualClock(), c.hour, c.minute, 0);
    // With no display size set GetQuantityToShow gives 0, so the start subscribes and sends
    // nothing.
    Strategy_MaxShow &strategy = Make({});
    strategy.ChangeState(Strategy::kRunning);
    ASSERT_EQ(m_host.subscriptions.size(), 1u);
    EXPECT_EQ(m_host.subscriptions[0], (std::pair<std::string, uint32_t>{"IBM", c.mask}))
        << c.nasdaq << " " << c.hour << ":" << c.minute;
    m_manager.DeleteStrategy(&strategy, false);
  }
}

TEST_F(MaxShowTest, DescriptionNamesTheShowAndReloadRules) {
  struct Case {
    std::map<std::string, std::string> settings;
    const char *expected;
  };
  // The last row holds two settings that print nothing: a lower delay without an upper one, and a
  // small y, which does not count as yes.
  const Case cases[] = {
      {{{"FixedQuantityToShow", "500"}, {"ReloadAfterEveryExecution", "Y"}},
       "MaxShow::SHOW  show 500  reload continuously  "},
      {{{"RandomQuantityToShow_Low", "200"},
        {"RandomQuantityToShow_High", "500"},
        {"ReloadAfterSlaveIsCompleted", "Y"},
        {"ReloadAfterEveryExecution", ""},
        {"ReloadAfterDelay_Low", "5"},
        {"ReloadAfterDelay_High", "10"}},
       "MaxShow::SHOW  show between 200 and 500  reload when empty  after a delay of 5 to 10 sec.  "},
      {{{"ReloadAfterDelay_Low", "5"}, {"ReloadAfterEveryExecution", "y"}}, "MaxShow::SHOW  "},
  };
  for (const Case &c : cases) {
    Strategy_MaxShow &strategy = Make(c.settings);
    EXPECT_EQ(strategy.GetDescription(), c.expected);
    m_manager.DeleteStrategy(&strategy, false);
  }
  // Uncut, the text would have 221 characters: 9 for the prefix, 200 for the name, 2 blanks and 10
  // for the size.
  Strategy_MaxShow &longName = Make({{"$$Name", std::string(200, 'N')}, {"FixedQuantityToShow", "500"}});
  EXPECT_EQ(longName.GetDescription().size(), 127u);
}

TEST_F(MaxShowTest, MovingToAnotherParentCancelsAndHandsOverACopy) {
  Strategy_MaxShow &strategy = Run({{"FixedQuantityToShow", "500"},
                                    {"Destination", "ARCA;INET"},
                                    {"DiscretionCents__1", "3"},
                                    {"ReloadAfterDelay_High", "9"}});
  bool hidden = false;
  // The start used ARCA for the first child, so this call takes INET and leaves the original at
  // the end of its list. A copied index would show in the route checked below.
  strategy.GetRoute(hidden); // the rotation has moved on

  testing_strategy::RouterOrder otherOrder(800, "", "BUY");
  MasterOrder other("S1Q-BR-9", "IBM", "BUY");
  other.SetOrder(&otherOrder.order);
  other.SetManager(&m_sender);
  Strategy *moved = strategy.MoveToMasterOrder(other);
  ASSERT_NE(moved, nullptr);
  // The child was never acknowledged, and its cancel is asked for all the same.
  EXPECT_EQ(m_sender.cancelled, std::vector<std::string>{"S1Q-BR-1.1"});
  EXPECT_EQ(strategy.GetState(), Strategy::kDoneState);

  auto *copy = dynamic_cast<Strategy_MaxShow *>(moved);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetMasterOrder(), &other);
  EXPECT_EQ(copy->GetState(), Strategy::kNeverStarted);
  EXPECT_NE(copy->GetKey(), strategy.GetKey());
  EXPECT_EQ(m_manager.FindStrategyById(copy->GetKey()), copy);
  EXPECT_EQ(copy->m_FixedQuantityToShow, 500);
  EXPECT_EQ(copy->m_ReloadAfterDelay_High, 9);
  EXPECT_DOUBLE_EQ(copy->m_DiscretionCents[1], 3);
  // The original has already sent, and its time, if copied, could hold back the first child for
  // the new parent.
  EXPECT_EQ(copy->m_LastSendTime, 0);
  EXPECT_EQ(copy->GetRoute(hidden), "ARCA"); // the rotation starts again
  // other ends with this test, before the fixture's manager does, so the copy must not stay behind
  // with a pointer to it.
  other.ReleaseOrderLinks();
  m_manager.DeleteStrategy(copy, false);
}

// --- discretion

TEST(MaxShowBookTest, EntriesSumAndSortByPriceThenArrivalThenCode) {
  dov::Tarv3Security record("IBM");
  // Up to 10.02 the asks of ARCA, ISLD and CINN count: 3 + 4 + 5 = 12 lots, or 1200 shares. BRUT
  // at 10.03 is too dear, NONE has no price and ZERO has no size.
  MaxShowMergeQuote(record, "{mmS={"
                            "ARCA={MMid=ARCA|MA=10.02|My=3|Ari=2|MB=9.98|Mz=4|Bri=5|}|"
                            "ISLD={MMid=ISLD|MA=10.02|My=4|Ari=1|MB=9.99|Mz=6|Bri=9|}|"
                            "CINN={MMid=CINN|MA=10.01|My=5|Ari=7|MB=9.98|Mz=2|Bri=5|}|"
                            "BRUT={MMid=BRUT|MA=10.03|My=9|Ari=0|MB=9.97|Mz=9|Bri=0|}|"
                            "NONE={MMid=NONE|MA=0|My=8|MB=0|Mz=8|}|"
                            "ZERO={MMid=ZERO|MA=10.00|My=0|MB=10.00|Mz=0|}}}");
  const dov::MktMakerList &book = record.Makers(dov::Tarv3Security::kMmS);
  auto codes = [](std::vector<const dov::Tarv3MktMaker *> entries) {
    std::string text;
    for (const dov::Tarv3MktMaker *entry : entries)
      text += std::string(entry->GetValues().MMid) + " ";
    return text;
  };
  std::vector<const dov::Tarv3MktMaker *> asks;
  // 10.00 + 2 cents reaches the offers at 10.02 in spite of the double sum.
  EXPECT_EQ(SumBookAtPrice(book, true, 10.00 + 2.0 / 100, &asks), 1200);
  // CINN has the lowest price. ISLD and ARCA tie at 10.02, and Ari 1 goes before Ari 2.
  std::sort(asks.begin(), asks.end(), CompareAskEntries);
  EXPECT_EQ(codes(asks), "CINN ISLD ARCA ");

  std::vector<const dov::Tarv3MktMaker *> bids;
  // Bids from 9.98 upwards are 4 + 6 + 2 = 12 lots. ARCA and CINN tie in both price and Bri, so
  // the code decides between them.
  EXPECT_EQ(SumBookAtPrice(book, false, 10.00 - 2.0 / 100, &bids), 1200);
  std::sort(bids.begin(), bids.end(), CompareBidEntries);
  EXPECT_EQ(codes(bids), "ISLD ARCA CINN ");
  // The one ask near enough to matter is ZERO at 10.00, which is a cent too high and has no size.
  EXPECT_EQ(SumBookAtPrice(book, true, 9.99, nullptr), 0);

  // 33.33 + 1 cent falls just short of 33.34 in doubles, 10.05 - 1 cent just
  // above 10.04: the quotes are reached all the same.
  dov::Tarv3Security cents("ABCD");
  MaxShowMergeQuote(cents, "{mmS={ARCA={MMid=ARCA|MA=33.34|My=1|MB=10.04|Mz=2|}}}");
  const dov::MktMakerList &centsBook = cents.Makers(dov::Tarv3Security::kMmS);
  EXPECT_EQ(SumBookAtPrice(centsBook, true, 33.33 + 1.0 / 100, nullptr), 100);
  EXPECT_EQ(SumBookAtPrice(centsBook, false, 10.05 - 1.0 / 100, nullptr), 200);
  // A whole cent short stays out, so the tolerance does not widen the limit.
  EXPECT_EQ(SumBookAtPrice(centsBook, true, 33.33, nullptr), 0);
}

TEST_F(MaxShowTest, NasdaqDiscretionTakesTheOffersWithinTheCents) {
  m_host.nasdaq.insert("IBM");
  struct Case {
    const char *side;
    const char *book;
    std::vector<std::string> sends; // quantity, price text and route of each
  };
  // The first row has 500 + 700 = 1200 shares within 2 cents, enough for the minimum of 1000, and
  // the cheaper offer goes first although its Ari is higher. The first sell row meets the minimum
  // exactly with 600 + 400. The last row finds 600, since 9.97 lies below 9.98.
  const Case cases[] = {
      {"BUY",
       "{mmS={ARCA={MMid=ARCA|MA=10.01|My=5|Ari=3|}|ISLD={MMid=ISLD|MA=10.02|My=7|Ari=1|}|"
       "BRUT={MMid=BRUT|MA=10.03|My=20|}}}",
       {"500  10.01 TAL", "700  10.02 DATK"}},
      {"BUY", "{mmS={ARCA={MMid=ARCA|MA=10.01|My=5|}|ISLD={MMid=ISLD|MA=10.02|My=3|}}}", {}}, // 800 < 1000
      {"SELL",
       "{mmS={AMEX={MMid=AMEX|MB=9.99|Mz=6|}|INCA={MMid=INCA|MB=9.98|Mz=4|}|BRUT={MMid=BRUT|MB=9.97|Mz=9|}}}",
       {"600   9.99 AMEX", "400   9.98 INET"}},
      {"SELL", "{mmS={AMEX={MMid=AMEX|MB=9.99|Mz=6|}|INCA={MMid=INCA|MB=9.97|Mz=4|}}}", {}},
  };
  int number = 10;
  for (const Case &c : cases) {
    testing_strategy::RouterOrder parentOrder(1250, "", c.side);
    MasterOrder parent("S1Q-BR-" + std::to_string(++number), "IBM", c.side);
    parent.SetOrder(&parentOrder.order);
    parent.SetManager(&m_sender);
    dov::Tarv3Security quote("IBM");
    MaxShowMergeQuote(quote, c.book);
    // The host holds the address of a record that ends with this round, so the entry is replaced
    // in each round and set back to m_quote after the loop.
    m_host.quoteRecords["IBM"] = &quote;
    m_sender.sent.clear();
    Strategy_MaxShow &strategy = Make({{"DiscretionCents__0", "2"}, {"DiscretionMinimumQuantity__0", "1000"}}, &parent);
    // No display size is set, so the start sends nothing and the recorded orders all come from
    // discretion.
    strategy.ChangeState(Strategy::kRunning);
    strategy.CheckDiscretion();
    std::vector<std::string> sends;
    for (const SlaveOrderParams &params : m_sender.sent)
      sends.push_back(std::to_string(params.quantity) + " " + params.priceText.value_or("-") + " " + params.route);
    EXPECT_EQ(sends, c.sends) << c.side << " " << c.book;
    parent.ReleaseOrderLinks();
    m_manager.DeleteStrategy(&strategy, false);
  }
  m_host.quoteRecords["IBM"] = &m_quote;
}

TEST_F(MaxShowTest, DiscretionIsLimitedToTheAvailableQuantityAndPaced) {
  m_host.nasdaq.insert("IBM");
  MaxShowMergeQuote(m_quote, "{mmS={ARCA={MMid=ARCA|MA=10.01|My=10|}|ISLD={MMid=ISLD|MA=10.02|My=7|}}}");
  Strategy_MaxShow &strategy = Run({{"DiscretionCents__0", "2"}, {"DiscretionMinimumQuantity__0", "1000"}});
  // 1700 shares are offered against the parent's 1250: the better offer is taken whole and the
  // second gets the 250 that remain.
  strategy.CheckDiscretion();
  EXPECT_EQ(SentQuantities(), (std::vector<int32_t>{1000, 250}));
  EXPECT_EQ(m_parent.GetAvailableQuantity(), 0);
  // A new opportunity waits for the pause after a discretion order.
  Advance(5);
  // Five seconds fall short of the six that SendDiscretionOrder sets, so CheckDiscretion returns
  // before it looks at the book.
  strategy.OnSecurityPriceChange();
  EXPECT_EQ(SentQuantities().size(), 2u);
}

TEST_F(MaxShowTest, ListedDiscretionTakesTheBestQuoteAtItsExchange) {
  // Best offer 10.02 for 1200 on the NYSE (exchange code 6).
  MaxShowMergeQuote(m_quote, "{vAp=10.02|vAz=12|vbA=6|vBp=9.97|vBz=3|vbB=7|}");
  Strategy_MaxShow &strategy =
      Run({{"DiscretionCents__0", "1"}, {"DiscretionCents__1", "2"}, {"DiscretionMinimumQuantity__1", "1000"}});
  // Level 0 reaches 10.01 and finds nothing. Level 1 reaches 10.02, where 1200 shares clear its
  // minimum of 1000, and the order carries the quote's price padded to six characters.
  strategy.CheckDiscretion();
  ASSERT_EQ(SentQuantities(), std::vector<int32_t>{1200});
  EXPECT_EQ(m_sender.sent[0].priceText, " 10.02");
  EXPECT_EQ(m_sender.sent[0].route, "CMS");
}

TEST_F(MaxShowTest, WithEverythingWorkingDiscretionCancelsTheOldestChildren) {
  m_host.nasdaq.insert("IBM");
  // Equal ends fix the delay at one second and draw nothing, so no random values are queued.
  Strategy_MaxShow &strategy = Run({{"ReloadAfterDelay_Low", "1"},
                                    {"ReloadAfterDelay_High", "1"},
                                    {"DiscretionCents__0", "2"},
                                    {"DiscretionMinimumQuantity__0", "600"}});
  const int64_t ny = dov::GetNewYorkTimeAsFileTime();
  // With no display size set the children are sent by hand, and together they use up all 1250
  // shares. That is the case in which discretion has to cancel before it can send.
  for (int32_t quantity : {550, 500, 200})
    ASSERT_NE(strategy.SendNewOrder(m_parent, quantity, nullptr, nullptr, nullptr, nullptr, false, nullptr), nullptr);
  // Stamps are in New York time because CancelToMakeRoom compares them with that clock. Their
  // order differs from the order of sending, so picking by age and picking by position give
  // different results.
  Ack(1, 0, ny - 30 * kMaxShowTestSecond);
  Ack(2, 0, ny - 40 * kMaxShowTestSecond); // the oldest
  Ack(3, 0, ny - 20 * kMaxShowTestSecond);
  ASSERT_EQ(SentQuantities(), (std::vector<int32_t>{550, 500, 200}));
  ASSERT_EQ(m_parent.GetAvailableQuantity(), 0);

  MaxShowMergeQuote(m_quote, "{mmS={ARCA={MMid=ARCA|MA=10.01|My=9|}}}");
  Advance(2);
  strategy.CheckDiscretion();
  // 900 offered: the oldest (500), then the next (550) cover it.
  EXPECT_EQ(m_sender.cancelled, (std::vector<std::string>{"S1Q-BR-1.2", "S1Q-BR-1.1"}));
  EXPECT_EQ(SentQuantities().size(), 3u);
  // Ten seconds from this pass, in place of the single second that the updates in Ack had set.
  EXPECT_EQ(strategy.m_ReloadNotBefore, plat::GetSystemTimeAsFileTime() + 10 * kMaxShowTestSecond);
  // No second round of cancels within 7 seconds.
  Advance(6);
  // Six seconds are past the pause between discretion passes, so this pass does run and is stopped
  // inside CancelToMakeRoom.
  strategy.CheckDiscretion();
  EXPECT_EQ(m_sender.cancelled.size(), 2u);
}

TEST_F(MaxShowTest, RefusedCancelsToMakeRoomAreToldOnceAWait) {
  m_host.nasdaq.insert("IBM");
  Strategy_MaxShow &strategy = Run({{"DiscretionCents__0", "2"}, {"DiscretionMinimumQuantity__0", "600"}});
  const int64_t ny = dov::GetNewYorkTimeAsFileTime();
  for (int32_t quantity : {550, 500, 200})
    ASSERT_NE(strategy.SendNewOrder(m_parent, quantity, nullptr, nullptr, nullptr, nullptr, false, nullptr), nullptr);
  // Stamps of 39, 38 and 37 seconds ago make child 1 the oldest. 550 + 500 cover the 900 offered,
  // so each round asks for two cancels and leaves the third child alone.
  for (int32_t number : {1, 2, 3})
    Ack(number, 0, ny - (40 - number) * kMaxShowTestSecond);
  ASSERT_EQ(m_parent.GetAvailableQuantity(), 0);
  MaxShowMergeQuote(m_quote, "{mmS={ARCA={MMid=ARCA|MA=10.01|My=9|}}}");
  m_sender.refuseCancels = true;

  for (int wait = 1; wait <= 2; ++wait) {
    // A new collector for each round, so a line from the first round is not counted in the second.
    dov::ScopedTraceLines trace;
    // Eight seconds are past the wait of seven, so cancels are asked for again.
    Advance(8);
    strategy.CheckDiscretion();
    size_t told = 0;
    for (const std::string &line : trace.Lines())
      told += line.find("CancelToMakeRoom() 2 cancel(s) refused, the first for S1Q-BR-1.1") != std::string::npos;
    EXPECT_EQ(told, 1u) << "wait " << wait;
  }
  // Each wait asked again for the same children.
  EXPECT_EQ(m_sender.cancelled.size(), 4u);
}

TEST_F(MaxShowTest, OfferedQuantityReadsTheBookTheSymbolAndHourAllow) {
  struct Case {
    bool nasdaq;
    const char *side;
    int hour;
    const char *quote; // null: no quote record
    int64_t expected;
  };
  // The first row adds 300 and 200 and leaves out the offer at 10.01; the second adds 100, 200 and
  // 400 from its three lists. In the session a size of 3 is 3 x 10 = 30 shares with BBu 10, while
  // a size of 2 without BBu is 200.
  const Case cases[] = {
      // The participants at the limit or better, in round lots of 100.
      {true, "BUY", 11,
       "{mmS={ARCA={MMid=ARCA|MA=10.00|My=3|}|ISLD={MMid=ISLD|MA=9.99|My=2|}|BRUT={MMid=BRUT|MA=10.01|My=5|}}}", 500},
      // Before the open a listed symbol's three books, not the participants.
      {false, "BUY", 9,
       "{mcS={A={MMid=A|MA=10.00|My=1|}}|arB={B={MMid=B|MA=9.99|My=2|}}|isB={C={MMid=C|MA=10.00|My=4|}}|"
       "mmS={D={MMid=D|MA=9.90|My=9|}}}",
       700},
      // In the session the best quote, in the record's round lot.
      {false, "BUY", 11, "{vAp=10.00|vAz=3|BBu=10|}", 30},
      {false, "BUY", 11, "{vAp=10.01|vAz=3|}", 0},
      {false, "BUY", 11, "{vAp=0|vAz=3|}", 0}, // no offer
      {false, "SELL", 11, "{vBp=10.00|vBz=2|}", 200},
      {false, "SELL", 11, "{vBp=9.99|vBz=2|}", 0},
      {false, "BUY", 11, nullptr, 0},
  };
  int number = 30;
  for (const Case &c : cases) {
    m_host.nasdaq.clear();
    if (c.nasdaq)
      m_host.nasdaq.insert("IBM");
    MaxShowSetNewYorkTime(m_loop.VirtualClock(), c.hour, 0, 0);
    testing_strategy::RouterOrder parentOrder(1250, "", c.side);
    MasterOrder parent("S1Q-BR-" + std::to_string(++number), "IBM", c.side);
    parent.SetOrder(&parentOrder.order);
    dov::Tarv3Security quote("IBM");
    if (c.quote) {
      MaxShowMergeQuote(quote, c.quote);
      m_host.quoteRecords["IBM"] = &quote;
    } else {
      // The entry still points at the record of the round before, which no longer exists, so it
      // has to be removed and not just left alone.
      m_host.quoteRecords.erase("IBM");
    }
    Strategy_MaxShow &strategy = Make({}, &parent);
    EXPECT_EQ(strategy.GetDiscretionQuantity(), c.expected)
        << c.side << " " << c.hour << " " << (c.quote ? c.quote : "no record");
    parent.ReleaseOrderLinks();
    m_manager.DeleteStrategy(&strategy, false);
  }
  m_host.quoteRecords["IBM"] = &m_quote;
}

TEST_F(MaxShowTest, DontShowAnyBidTakesOnlyWhatTheBookOffersAtTheLimit) {
  MaxShowMergeQuote(m_quote, "{vAp=10.00|vAz=3|vbA=6|}");
  // The 300 offered at the limit set the size, and the display size of 500 plays no part.
  Strategy_MaxShow &strategy = Run({{"DontShowAnyBid", "Y"}, {"FixedQuantityToShow", "500"}});
  ASSERT_EQ(SentQuantities(), std::vector<int32_t>{300});
  EXPECT_EQ(m_sender.sent[0].timeInForce, "OC");
  EXPECT_FALSE(m_sender.sent[0].priceText.has_value());
  // Nothing more while it works.
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities().size(), 1u);
  // An offer above the limit is not taken.
  MaxShowMergeQuote(m_quote, "{vAp=10.01|}");
  // The quote moves before the fill because a second has already passed and the update in Ack may
  // try to send by itself. At 10.01 the offer lies past the limit of 10.00, so the size comes out
  // as 0.
  Ack(1, 300);
  Advance(1);
  strategy.OnTimer();
  EXPECT_EQ(SentQuantities().size(), 1u);
}

} // namespace

} // namespace qel
