/*
 * Runs the blotter's order actions against fakes and compares what these record: calls, questions,
 * messages and sent prices. The fixture makes order and group rows by hand, passes them to
 * olvBusinessLogic, and steers each path through fields of the fake host such as confirmCancel,
 * answerYes, sendCode and tarv6Up. The host's record lists grow from call to call, so the
 * table-driven tests clear them before each case. Near the end BuildTextPriceChange is tested
 * without the fixture, byte for byte, and then the send that uses it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// A row whose cells the test writes; an order row reads its order.
class CellRow : public olvParentItem {
public:
  CellRow(olvItemManager &manager, olvItem *parent, int kind, DotOrder *order, std::map<int, std::string> cells)
      : olvParentItem(manager, parent), m_kind(kind), m_cells(std::move(cells)) {
    // Null for group rows, which is what makes GetOrderLink answer null for them.
    m_link.order = order;
  }
  // A column the test did not write reads as empty text, so a row needs only the cells its case is
  // about.
  std::string GetText(int column) override {
    auto found = m_cells.find(column);
    return found == m_cells.end() ? std::string() : found->second;
  }
  int GetKind() const override { return m_kind; }
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }

private:
  int m_kind;
  std::map<int, std::string> m_cells;
  olvOrderLink m_link;
};

// Members are built in the order declared and destroyed in reverse. The document, view and factory
// therefore come before the manager that is given them, the orders before the rows that point at
// them, and the host before the logic, which keeps references to the host's roles.
class BlotterActionsTest : public ::testing::Test {
protected:
  BlotterActionsTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}) {}

  // The order stays with m_orders and the row with m_rows, so the returned pointer holds for the
  // whole test. Passing a parent row makes the order a leg of that spread or cross.
  olvItem *Order(const TestOrderSpec &spec, int kind = kOlvStandAloneOrder, olvItem *parent = nullptr) {
    DotOrderImpl &order = m_orders.Make(spec);
    return Keep(std::make_unique<CellRow>(m_manager, parent, kind, &order,
                                          std::map<int, std::string>{{olvColumn::kOrderName, order.GetOrderKey()}}));
  }
  olvItem *Group(int kind, const std::string &id, std::map<int, std::string> cells = {}) {
    // emplace keeps an entry that is already there, so cells given by the caller win over these
    // defaults. A case that passes an empty branch really gets an empty branch, not "ABC".
    cells.emplace(olvColumn::kID, id);
    cells.emplace(olvColumn::kBranch, "ABC");
    cells.emplace(olvColumn::kStation, "ST1");
    cells.emplace(olvColumn::kOrderName, id);
    return Keep(std::make_unique<CellRow>(m_manager, nullptr, kind, nullptr, std::move(cells)));
  }
  olvItem *Keep(std::unique_ptr<CellRow> row) {
    // The vector holds pointers, so rows handed out earlier keep their address when it grows.
    m_rows.push_back(std::move(row));
    return m_rows.back().get();
  }
  void AddSpread(const std::string &id, const std::string &price, const std::string &destination = "") {
    SpreadRowFacts spread;
    spread.key = "K-" + id;
    spread.branch = "ABC";
    spread.station = "ST1";
    spread.groupId = id;
    spread.destination = destination;
    spread.priceText = price;
    spread.leaves = 10;
    // Filed under the group id, so a second call with the same id replaces the first. The cent
    // step test relies on this to give "SPX" a new price in each case.
    m_host.spreads[id] = spread;
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  TestOrders m_orders;
  std::vector<std::unique_ptr<CellRow>> m_rows;
  FakeBlotterLogicHost m_host;
  olvBusinessLogic m_logic{m_host.Roles()};
};

// --- Selection tests

TEST_F(BlotterActionsTest, BasketAndListTestsSplitTheIdsAtNA) {
  // Ids sorting before "NA" are baskets and the others lists: "MZZZ" is a basket, while "NA"
  // itself is already a list. An order with an empty id, a mix of both sorts and an empty
  // selection fail both tests.
  struct Case {
    std::vector<std::string> ids; // "" order with empty id; "#basket"/"#list" group rows
    bool basket;
    bool list;
  } cases[] = {
      {{"MZZZ"}, true, false},
      {{"NAAA"}, false, true},
      {{"NA"}, false, true},
      {{"MZZZ", ""}, false, false},
      {{"#basket", "#list"}, false, false},
      {{"B1", "NB"}, false, false},
      {{"#basket", "B1"}, true, false},
      {{}, false, false},
  };
  for (const Case &c : cases) {
    olvRowList rows;
    int seq = 1;
    for (const std::string &id : c.ids) {
      // For group rows the kind decides, not the id: "LS" also sorts before "NA", yet a basket row
      // beside this list row must not count as all baskets.
      if (id == "#basket")
        rows.push_back(Group(kOlvBasket, "BK", {{olvColumn::kDateKey, "20260105"}}));
      else if (id == "#list")
        rows.push_back(Group(kOlvLizt, "LS"));
      else
        rows.push_back(Order({.sequence = seq++, .basketId = id}));
    }
    EXPECT_EQ(m_logic.AllBasketOrders(rows), c.basket) << ::testing::PrintToString(c.ids);
    EXPECT_EQ(m_logic.AllListOrders(rows), c.list) << ::testing::PrintToString(c.ids);
  }
}

TEST_F(BlotterActionsTest, PlainLimitAndUnderlyingTests) {
  // The whole price must be a number to be a plain limit, so "10 STOP 9" fails although it starts
  // with one. The underlying test looks at the symbols alone, so a market order passes it.
  struct Case {
    std::vector<std::pair<std::string, std::string>> orders; // symbol, price
    bool plainLimit;
    bool oneUnderlying;
  } cases[] = {
      {{{"IBM", "10.5"}, {"IBM", "11"}}, true, true},
      {{{"IBM", "10.5"}, {"MSFT", "11"}}, true, false},
      {{{"IBM", "MKT"}}, false, true},
      {{{"IBM", "10.5"}, {"IBM", "10 STOP 9"}}, false, true},
  };
  for (const Case &c : cases) {
    olvRowList rows;
    int seq = 1;
    for (const auto &[symbol, price] : c.orders)
      rows.push_back(Order({.sequence = seq++, .symbol = symbol, .price = price}));
    EXPECT_EQ(m_logic.AllPlainLimitOrders(rows), c.plainLimit) << c.orders.back().second;
    EXPECT_EQ(m_logic.AllOnOneUnderlying(rows), c.oneUnderlying) << c.orders.back().first;
  }
}

TEST_F(BlotterActionsTest, StrategyTests) {
  olvItem *a = Order({.sequence = 1});
  olvItem *b = Order({.sequence = 2});
  olvItem *pair = Group(kOlvPair, "P1");
  // The strategy checks are meant for parent orders, so the host has to answer that these are
  // such.
  m_host.parentOrders = true;
  EXPECT_TRUE(m_logic.AllReadyForStrategy({a, b}));
  EXPECT_FALSE(m_logic.AllReadyForStrategy({a, pair})) << "a row without an order fails";
  // Only the first order has a strategy now, and one order without is enough to fail the check.
  m_host.strategyStates[a->GetOrder()->GetOrderKey()] = 2;
  EXPECT_FALSE(m_logic.AllHaveStrategy({a, b}));
  // State 1 counts as having a strategy but not as running. The first order's state 2 counts as
  // both, as the last expectation shows.
  m_host.strategyStates[b->GetOrder()->GetOrderKey()] = 1;
  EXPECT_TRUE(m_logic.AllHaveStrategy({a, b}));
  EXPECT_FALSE(m_logic.AllStrategiesRunning({a, b}));
  // The pair row has no order and is passed over here, whereas AllReadyForStrategy above fails on
  // the same kind of row.
  EXPECT_TRUE(m_logic.AllStrategiesRunning({a, pair}));
}

TEST_F(BlotterActionsTest, PairTests) {
  // "GONE" is left out on purpose: it stands for a pair the host cannot find, which differs from
  // one found outside the collection.
  m_host.pairs = {{"ACT", PairFound::kActive}, {"KNOWN", PairFound::kKnown}, {"OUT", PairFound::kOutsideCollection}};
  olvItem *active = Group(kOlvPair, "ACT");
  olvItem *known = Group(kOlvPair, "KNOWN");
  olvItem *missing = Group(kOlvPair, "GONE");
  olvItem *outside = Group(kOlvPair, "OUT");
  olvItem *order = Order({});
  // An active pair is also a known one. A missing pair is passed over, so a known pair after it
  // still counts, but an order row or a pair outside the collection fails both tests even beside
  // an active pair.
  struct Case {
    olvRowList rows;
    bool active;
    bool known;
  } cases[] = {
      {{active}, true, true},          {{known}, false, true},          {{missing}, false, false},
      {{active, order}, false, false}, {{missing, known}, false, true}, {{active, outside}, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(m_logic.AnyActivePair(c.rows), c.active);
    EXPECT_EQ(m_logic.AnyKnownPair(c.rows), c.known);
  }
}

TEST_F(BlotterActionsTest, CrossTwoOrders) {
  m_host.parentOrders = true;
  // Two orders can cross when their sides oppose, their symbols agree and nothing is executed.
  // SHORT opposes BUY as SELL does, and a single executed share on the second order is enough to
  // refuse.
  struct Case {
    std::string side1, side2, symbol2;
    int executed2;
    bool expected;
  } cases[] = {
      {"BUY", "SHORT", "XYZ", 0, true}, {"BUY", "BUY", "XYZ", 0, false},  {"SELL", "BUY", "XYZ", 0, true},
      {"BUY", "SELL", "ABC", 0, false}, {"BUY", "SELL", "XYZ", 1, false},
  };
  for (const Case &c : cases) {
    olvItem *a = Order({.side = c.side1});
    olvItem *b = Order({.sequence = 2, .side = c.side2, .symbol = c.symbol2, .executed = c.executed2});
    EXPECT_EQ(m_logic.CanCrossTwoOrders({a, b}), c.expected) << c.side1 << "/" << c.side2 << " " << c.symbol2;
  }
  // Opposite sides that would otherwise cross are refused once the host says the orders are not
  // parent orders.
  m_host.parentOrders = false;
  EXPECT_FALSE(m_logic.CanCrossTwoOrders({Order({}), Order({.sequence = 2, .side = "SELL"})}));
}

TEST_F(BlotterActionsTest, SelectionNamesStopAfter113Characters) {
  olvRowList rows;
  // Adding to 1000000 and dropping the first digit pads the number to six digits, so 12 becomes
  // "000012" and each name is seven characters long.
  for (int i = 0; i < 50; ++i)
    rows.push_back(Group(kOlvPair, "N" + std::to_string(1000000 + i).substr(1)));
  // Twelve names with their separators make 108 characters, still within 113, so a thirteenth is
  // added and the adding stops. Without the last ", " the 117 become 115.
  const std::string text = olvBusinessLogic::FormatSelectionNames(rows);
  // Seven-character names, nine with ", ": the thirteenth brings it to 117.
  EXPECT_EQ(text.size(), 115U);
  EXPECT_EQ(text.substr(text.size() - 7), "N000012");
  EXPECT_EQ(olvBusinessLogic::FormatSelectionNames({}), "");
  // A second limit cuts the finished text: "A", the separator and 300 letters would make 303
  // characters, but 127 are kept.
  const std::string longName(300, 'x');
  EXPECT_EQ(olvBusinessLogic::FormatSelectionNames({Group(kOlvPair, "A"), Group(kOlvPair, longName)}).size(), 127U);
}

TEST_F(BlotterActionsTest, ListOrdersAreCollectedOnce) {
  DotOrder *a = Order({})->GetOrder();
  DotOrder *b = Order({.sequence = 2})->GetOrder();
  // The second order is in both lists and must be counted once, which gives 2 rather than 3.
  m_host.lists = {{"NL1", {a, b}}, {"NL2", {b}}};
  // The set starts with an unrelated order to show that the call empties it before filling it.
  std::set<DotOrder *> orders{Order({.sequence = 3})->GetOrder()};
  // A list the host does not know adds nothing, and a basket row is ignored even when its id is
  // that of a known list.
  const olvRowList rows{Group(kOlvLizt, "NL1"), Group(kOlvLizt, "NL2"), Group(kOlvLizt, "GONE"),
                        Group(kOlvBasket, "NL1", {{olvColumn::kDateKey, "1"}})};
  EXPECT_EQ(m_logic.CollectListOrders(rows, orders), 2U);
  EXPECT_EQ(orders, (std::set<DotOrder *>{a, b}));
}

TEST_F(BlotterActionsTest, GroupKeysReadTheRowsCells) {
  // A basket needs a date cell that is a number from end to end: "2026x" gives no key, nor does
  // 99999999999, which does not fit in 32 bits. A spread without a branch has no key either, while
  // a cross gets one with the branch left empty and a ping row gets none.
  struct Case {
    int kind;
    std::map<int, std::string> cells;
    std::optional<GroupKey> expected;
  } cases[] = {
      {kOlvBasket, {{olvColumn::kDateKey, "20260105"}}, GroupKey{kOlvBasket, "ABC", 20260105, "ST1", "G"}},
      {kOlvBasket, {{olvColumn::kDateKey, "2026x"}}, std::nullopt},
      {kOlvBasket, {{olvColumn::kDateKey, "99999999999"}}, std::nullopt},
      {kOlvLizt, {}, GroupKey{kOlvLizt, "ABC", 0, "ST1", "G"}},
      {kOlvPair, {}, GroupKey{kOlvPair, "ABC", 0, "ST1", "G"}},
      {kOlvSpreadOrder, {}, GroupKey{kOlvSpreadOrder, "ABC", 0, "ST1", "G"}},
      {kOlvSpreadOrder, {{olvColumn::kBranch, ""}}, std::nullopt},
      {kOlvCrossOrder, {}, GroupKey{kOlvCrossOrder, "", 0, "ST1", "G"}},
      {kOlvPing, {}, std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GroupKeyOf(*Group(c.kind, "G", c.cells)), c.expected) << c.kind;
}

// --- Cancels

TEST_F(BlotterActionsTest, CancelRoutesEachRowKind) {
  // Serves the two-leg case, the one case here that looks up a spread.
  AddSpread("SP1", "1.5");
  struct Case {
    const char *name;
    // A function, so a case makes its rows when its turn comes and not while the table is being
    // built.
    std::function<olvRowList()> rows;
    bool confirmCancel;
    bool answer;
    std::vector<std::string> calls;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
  };
  // A single row leaves the question to the code that cancels it, seen as "ask" at the end of its
  // call, while several rows share one question asked up front. The calls are compared in order,
  // so the sequence of cancels is part of each expectation.
  const Case cases[] = {
      {"OneOrderAsksThroughTheDocument",
       [&] { return olvRowList{Order({})}; },
       true,
       true,
       {"cancel a15-ABC-1 ask"},
       {},
       {}},
      {"ThreeOrdersOneQuestion",
       [&] {
         // One yes covers all three orders, so their cancels go without "ask" and no order raises
         // a second question.
         return olvRowList{Order({}), Order({.sequence = 2}), Order({.sequence = 3})};
       },
       true,
       true,
       {"cancel a15-ABC-1", "cancel a15-ABC-2", "cancel a15-ABC-3"},
       {"Cancel selected orders?"},
       {}},
      {"ThreeOrdersAnsweredNo",
       [&] {
         // Answering no has to leave every order alone, not just the first.
         return olvRowList{Order({}), Order({.sequence = 2}), Order({.sequence = 3})};
       },
       true,
       false,
       {},
       {"Cancel selected orders?"},
       {}},
      {"NoConfirmNoQuestion",
       [&] {
         // With the setting off even several orders go without a question.
         return olvRowList{Order({}), Order({.sequence = 2})};
       },
       false,
       true,
       {"cancel a15-ABC-1", "cancel a15-ABC-2"},
       {},
       {}},
      {"OneBasketPostsItsCommand",
       [&] {
         // A lone basket is passed on as a posted command carrying its id, so no question comes
         // from here although the setting is on.
         return olvRowList{Group(kOlvBasket, "B1", {{olvColumn::kDateKey, "1"}})};
       },
       true,
       true,
       {"group B1 20044"},
       {},
       {}},
      {"OneListPostsItsCommand",
       [&] { return olvRowList{Group(kOlvLizt, "NL1")}; },
       true,
       true,
       {"group NL1 20060"},
       {},
       {}},
      {"OrderAndBasket",
       [&] {
         // The order is still cancelled. Only the basket is held back, with a message asking for a
         // separate cancel.
         return olvRowList{Order({}), Group(kOlvBasket, "B1", {{olvColumn::kDateKey, "1"}})};
       },
       false,
       true,
       {"cancel a15-ABC-1"},
       {},
       {"Please cancel baskets, lists, and spreads separately."}},
      {"TwoLegsOneSpreadCancel",
       [&] {
         // Both legs hang under the same spread row, so the selection yields one cancel for the
         // spread instead of two order cancels. The legs' own cancel follows the send.
         olvItem *spread = Group(kOlvSpreadOrder, "SP1");
         return olvRowList{Order({}, kOlvStandAloneOrder, spread), Order({.sequence = 2}, kOlvStandAloneOrder, spread)};
       },
       false,
       true,
       {"send ? X <Spread MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"SP1\" /> x", "legs SP1"},
       {},
       {}},
      {"OnePingAsksItself", [&] { return olvRowList{Group(kOlvPing, "P9")}; }, true, true, {"ping ST1_P9"}, {}, {}},
      {"OneSprayAsksItself", [&] { return olvRowList{Group(kOlvSpray, "S9")}; }, true, true, {"spray ST1_S9"}, {}, {}},
      {"CrossOrderAmongOthersWithoutAsking",
       [&] {
         // The group id "C77" takes the first order down the cross path, where station and id name
         // what is cancelled. The shared question has been answered by then, so the call carries
         // no "ask".
         return olvRowList{Order({.groupId = "C77"}), Order({.sequence = 2})};
       },
       true,
       true,
       {"cross ST1 C77", "cancel a15-ABC-2"},
       {"Cancel selected orders?"},
       {}},
      {"OneCrossRowAsks",
       [&] { return olvRowList{Group(kOlvCrossOrder, "CR1")}; },
       true,
       true,
       {"cross ST1 CR1 ask"},
       {},
       {}},
      {"OneConditional",
       [&] { return olvRowList{Group(kOlvConditionalOrder, "CO1")}; },
       true,
       true,
       {"conditional ask"},
       {},
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.calls.clear();
    m_host.questions.clear();
    m_host.messages.clear();
    m_host.confirmCancel = c.confirmCancel;
    m_host.answerYes = c.answer;
    // The rows are made here, after the lists were cleared and the answers set for this case.
    m_logic.CancelOrders(c.rows());
    EXPECT_EQ(m_host.calls, c.calls);
    EXPECT_EQ(m_host.questions, c.questions);
    EXPECT_EQ(m_host.messages, c.messages);
  }
}

TEST_F(BlotterActionsTest, SpreadCancelsAskOnceAndReportRefusedSends) {
  AddSpread("SP1", "1.5", "CBOE");
  AddSpread("SP2", "2");
  // "SP1" is selected twice but must be named once in the question and sent once, hence two calls
  // for three rows.
  const olvRowList rows{Group(kOlvSpreadOrder, "SP1"), Group(kOlvSpreadOrder, "SP2"), Group(kOlvSpreadOrder, "SP1")};
  // A non-zero code stands for a send that was not taken; the refused re-price further down uses
  // 4.
  m_host.sendCode = 2;
  m_logic.CancelSpreadOrders(rows, true);
  EXPECT_EQ(m_host.questions, (std::vector<std::string>{"Cancel selected spread(s)?\nSP1, SP2"}));
  EXPECT_EQ(m_host.calls.size(), 2U) << "no legs cancelled after a refused send";
  // The first spread has a destination of its own, which takes the place of the "?" sent for
  // spreads without one.
  EXPECT_EQ(m_host.calls[0].substr(0, 12), "send CBOE X ");
  // Refused sends are gathered, so the trader gets one message naming both spreads and not one for
  // each.
  EXPECT_EQ(m_host.messages,
            (std::vector<std::string>{
                "You are not hooked up to the server.  Error sending Cancel for Spread Order(s):\nSP1, SP2"}));

  // A group id the element cannot carry is refused, not escaped.
  m_host.calls.clear();
  m_host.messages.clear();
  m_host.sendCode = 0;
  // A double quote inside the id would end the Grp attribute early, so the spread is refused
  // before anything is sent and one message reports it.
  AddSpread("S\"3", "1");
  m_logic.CancelSpreadOrders({Group(kOlvSpreadOrder, "S\"3")}, false);
  EXPECT_TRUE(m_host.calls.empty());
  ASSERT_EQ(m_host.messages.size(), 1U);
}

// --- Price changes

TEST_F(BlotterActionsTest, CentStepsMoveOrdersAndSpreads) {
  // An order's price moves by the cents and goes out with two decimals: 12.3 plus 2 cents gives
  // 12.32, and 20 less 10 cents gives 19.90. For a positive spread the setting turns the
  // direction, so one cent up from 0.50 gives 0.49 with it off and 0.51 with it on. A price
  // without a number and a spread at zero send nothing.
  struct Case {
    const char *name;
    bool spread;
    std::string price;
    int cents;
    bool fromZero;
    std::string expected; // price sent; "" nothing
  } cases[] = {
      {"OrderUp2", false, "12.3", 2, false, "12.32"},
      {"OrderDown10", false, "20", -10, false, "19.90"},
      {"OrderWithoutNumber", false, "MKT", 1, false, ""},
      {"SpreadPositiveSetting0", true, "0.50", 1, false, "0.49"},
      {"SpreadPositiveSetting1", true, "0.50", 1, true, "0.51"},
      {"SpreadZeroSetting1", true, "0", 1, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.sent.clear();
    m_host.calls.clear();
    m_host.fromZero = c.fromZero;
    if (c.spread) {
      // Replaces the spread left by the case before, so the step starts from this case's price.
      AddSpread("SPX", c.price);
      m_logic.StepPrice({Group(kOlvSpreadOrder, "SPX")}, c.cents, false);
      if (c.expected.empty())
        EXPECT_TRUE(m_host.calls.empty());
      else
        EXPECT_EQ(m_host.calls.at(1), "reprice SPX " + c.expected);
    } else {
      m_logic.StepPrice({Order({.price = c.price})}, c.cents, false);
      if (c.expected.empty())
        EXPECT_TRUE(m_host.sent.empty());
      else
        EXPECT_EQ(m_host.sent, (std::vector<std::string>{c.expected + " NYSE"}));
    }
  }
  m_host.calls.clear();
  // A basket's step reaches the host as one call with the cents unchanged; no new price is worked
  // out for its orders on the way.
  m_logic.StepPrice({Group(kOlvBasket, "BK", {{olvColumn::kDateKey, "3"}})}, -5, true);
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"basket step BK -5"}));
}

TEST_F(BlotterActionsTest, ChangeItemPriceRefusals) {
  // The first three cases are refused for the order itself although 11 is a usable price. The last
  // two have an ordinary order and fail on the price text, where "0" is treated like a word that
  // is no price.
  struct Case {
    TestOrderSpec spec;
    std::string price;
    std::string message;
  } cases[] = {
      {{.groupId = "C1"}, "11", "Cross orders may not be modified."},
      {{.branch = "EXO"}, "11", "Change Price not allowed for Execution-only Branches."},
      {{.groupId = "F1"}, "11", "Change Price not allowed for Ping Route orders.  Please cancel and re-enter."},
      {{}, "ABC", "Order not sent.  Could not obtain real-time price."},
      {{}, "0", "Order not sent.  Could not obtain real-time price."},
  };
  for (const Case &c : cases) {
    m_host.messages.clear();
    TestOrderSpec spec = c.spec;
    EXPECT_FALSE(m_logic.ChangeItemPrice(Order(spec), c.price, false));
    EXPECT_EQ(m_host.messages, (std::vector<std::string>{c.message}));
  }
  // Checked after the loop, so it covers all the refusals at once.
  EXPECT_TRUE(m_host.sent.empty());
  // "MKT" is accepted where "ABC" was refused, and this is the one change that goes out in the
  // test.
  EXPECT_TRUE(m_logic.ChangeItemPrice(Order({}), "MKT", false));
  m_host.answerYes = false;
  EXPECT_FALSE(m_logic.ChangeItemPrice(Order({}), "11", true)) << "send confirmation declined";
  // The answer is still no here, so the next call passes confirm as false: its failure then comes
  // from the connection gate and not from a declined question.
  m_host.tarv6Up = false;
  EXPECT_FALSE(m_logic.ChangeItemPrice(Order({}), "11", false));
  EXPECT_EQ(m_host.calls.back(), "down Tarv6 connection is down.  Change not allowed.");
  // Still the one market change; neither the declined change nor the one stopped at the gate added
  // to it.
  EXPECT_EQ(m_host.sent.size(), 1U);
}

TEST_F(BlotterActionsTest, StingyResendOnlyWhenItsCancelWent) {
  m_host.stingy = true;
  // The cancel goes out, so a re-send is kept, with the price as the request holds it: "10.5" is
  // stored as "10.50".
  EXPECT_TRUE(m_logic.ChangeOrderPrice(*Order({})->GetOrder(), "10.5"));
  // From here the cancel fails, so the second order must leave no entry for 10.75; a kept entry
  // could send an order whose original is still working.
  m_host.cancelResult = false;
  EXPECT_FALSE(m_logic.ChangeOrderPrice(*Order({.sequence = 2})->GetOrder(), "10.75"));
  EXPECT_EQ(m_host.stingyResends, (std::vector<std::string>{"a15-ABC-1 10.50"}));
}

TEST_F(BlotterActionsTest, SpreadRepriceRegisteredOnlyAfterItsCancelWent) {
  AddSpread("SP1", "1.5");
  // The cancel is sent first, the re-price registered next and the legs cancelled last. With send
  // code 4 the sequence ends after the send, so no re-price waits for a cancel that never went.
  // The invalid prices and the unchanged 1.5 are refused before the send, and "-0" counts as zero.
  struct Case {
    std::string price;
    int sendCode;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
  } cases[] = {
      {"1.75",
       0,
       {"send ? X <Spread MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"SP1\" /> x", "reprice SP1 1.75", "legs SP1"},
       {}},
      {"1.75",
       4,
       {"send ? X <Spread MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"SP1\" /> x"},
       {"You are not hooked up to the server.  Error sending Cancel for Spread Order(s):\nSP1"}},
      {"MKT",
       0,
       {"send ? X <Spread MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"SP1\" /> x", "reprice SP1 MKT", "legs SP1"},
       {}},
      // A debit: the spread price window puts a '-' in front of the price.
      {"-1.25",
       0,
       {"send ? X <Spread MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"SP1\" /> x", "reprice SP1 -1.25", "legs SP1"},
       {}},
      {"-0", 0, {}, {"Invalid Price."}},
      {"--1", 0, {}, {"Invalid Price."}},
      {"0", 0, {}, {"Invalid Price."}},
      {"abc", 0, {}, {"Invalid Price."}},
      {"1.5", 0, {}, {"Price must be different than order price."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.price);
    m_host.calls.clear();
    m_host.messages.clear();
    m_host.sendCode = c.sendCode;
    // False even in the cases that registered a re-price, so for a spread the result alone does
    // not tell whether the change went; the calls do.
    EXPECT_FALSE(m_logic.ChangeItemPrice(Group(kOlvSpreadOrder, "SP1"), c.price, false));
    EXPECT_EQ(m_host.calls, c.calls);
    EXPECT_EQ(m_host.messages, c.messages);
  }
  m_host.calls.clear();
  // The trader now declines the cancel. The text change is used this time, so the same rule is
  // checked from the other entry to the spread's re-price.
  m_host.answerYes = false;
  m_host.confirmCancel = true;
  m_logic.SendTextPriceChange(Group(kOlvSpreadOrder, "SP1"), "1.8");
  EXPECT_TRUE(m_host.calls.empty()) << "declined: nothing registered or sent";
}

TEST_F(BlotterActionsTest, SpreadDialogStaysOpenUntilAValidPrice) {
  AddSpread("SP1", "1.5");
  // The window's answers, taken in turn. The first two are refused with a message each and the
  // window opens again; the third is a valid debit and comes back as typed.
  m_host.dialogPrices = {"-0", "0", "-2.25"};
  EXPECT_EQ(m_logic.AskNewPrice(Group(kOlvSpreadOrder, "SP1")), "-2.25") << "a debit";
  EXPECT_EQ(m_host.messages, (std::vector<std::string>{"Invalid Price.", "Invalid Price."}));
}

TEST_F(BlotterActionsTest, ChangePriceRoutesTheSelection) {
  AddSpread("SP1", "1.5");
  // Shared by two cases: a mixed selection and a ping order for the day get the same text.
  const std::string separately = "Please change baskets, lists, spreads, crosses and/or stingy orders separately.  "
                                 "Ping Route orders can't be changed and must be canceled and re-entered.";
  struct Case {
    const char *name;
    std::function<olvRowList()> rows;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
  };
  // One order opens the price window, while a lone basket or list gets a posted command. The other
  // selections are refused with a message and make no call at all.
  const Case cases[] = {
      {"OneOrderOpensTheWindow", [&] { return olvRowList{Order({})}; }, {"change price window 1"}, {}},
      {"OneBasketPostsItsCommand",
       [&] {
         return olvRowList{Group(kOlvBasket, "B1", {{olvColumn::kDateKey, "1"}})};
       },
       {"group B1 20046"},
       {}},
      {"OneListPostsItsCommand", [&] { return olvRowList{Group(kOlvLizt, "NL")}; }, {"group NL 20061"}, {}},
      {"BasketAndOrder",
       [&] {
         // Basket and order together are refused as a whole: the basket's command is not posted
         // and no window opens for the order.
         return olvRowList{Group(kOlvBasket, "B1", {{olvColumn::kDateKey, "1"}}), Order({})};
       },
       {},
       {separately}},
      {"PingDayPassesThenIsRefused",
       [&] {
         olvItem *row = Order({.groupId = "F1"});
         // Time in force decides which refusal a ping order gets. With DAY it passes the ping
         // check and is stopped later by the general message.
         row->GetOrder()->SetTimeInForce("DAY");
         return olvRowList{row};
       },
       {},
       {separately}},
      {"PingGtc",
       [&] {
         olvItem *row = Order({.groupId = "F1"});
         // With GTC the same order is stopped by the ping check itself, with the message that
         // names ping orders.
         row->GetOrder()->SetTimeInForce("GTC");
         return olvRowList{row};
       },
       {},
       {"Change Price not allowed for Ping Route orders.  Please cancel and re-enter."}},
      {"SpreadLeg",
       [&] { return olvRowList{Order({}, kOlvStandAloneOrder, Group(kOlvSpreadOrder, "SP1"))}; },
       {},
       {"Spread orders can't be changed.  Please cancel and re-enter the order."}},
      {"CrossRow",
       [&] { return olvRowList{Group(kOlvCrossOrder, "X1")}; },
       {},
       {"Change Price not allowed for Cross Orders. Please cancel and re-enter."}},
      {"CrossOrder",
       [&] { return olvRowList{Order({.groupId = "C1"})}; },
       {},
       {"Change Price not allowed for Cross orders.  Please cancel and re-enter."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.calls.clear();
    m_host.messages.clear();
    // The selection is the only input; the price is not part of the call, since it is entered
    // later in the window.
    m_logic.ChangePrice(c.rows());
    EXPECT_EQ(m_host.calls, c.calls);
    EXPECT_EQ(m_host.messages, c.messages);
  }
}

// --- The document's blotter operations over the view's selection

struct FakeSelection : BlotterSelectionSource {
  // Answers with whatever the test last put in rows, so one fake serves several selections in
  // turn.
  olvRowList GetActionSelection() override { return rows; }
  olvRowList rows;
};

TEST_F(BlotterActionsTest, BlotterOperationsActOnTheSelection) {
  FakeSelection selection;
  m_host.pairs = {{"P1", PairFound::kActive}, {"P2", PairFound::kKnown}};
  olvItem *order = Order({});
  selection.rows = {Group(kOlvPair, "P1"), Group(kOlvPair, "P2")};
  // Called through the interface, the way the document reaches these operations.
  BlotterOperations &operations = m_logic;
  // Without a selection source the operations have to do nothing: the pair selection is the
  // default one and the action below makes no call.
  EXPECT_EQ(operations.GetPairSelection(), PairSelection{}) << "no view yet";
  operations.PairAction(PairActionKind::kStop);
  EXPECT_TRUE(m_host.calls.empty());

  m_logic.SetSelectionSource(&selection);
  EXPECT_EQ(operations.GetPairSelection(), (PairSelection{true, true, true}));
  operations.PairAction(PairActionKind::kStop);
  // The action reaches each selected pair, the known one as well as the active one, in the order
  // selected.
  EXPECT_EQ(m_host.calls, (std::vector<std::string>{"pair P1 2", "pair P2 2"}));

  // The same order is selected twice and an order row now stands beside the pair, which clears the
  // last two flags of the pair selection.
  selection.rows = {order, order, Group(kOlvPair, "P1")};
  EXPECT_EQ(operations.GetPairSelection(), (PairSelection{true, false, false}));
  operations.FillOnTheStreet(false);
  operations.FillOnTheStreet(true);
  // The first ticket comes from the call without SHIFT and holds the order once although it was
  // selected twice. With SHIFT each selected row gets its own ticket, so the same order appears in
  // two more.
  EXPECT_EQ(m_host.streetFills,
            (std::vector<std::vector<DotOrder *>>{{order->GetOrder()}, {order->GetOrder()}, {order->GetOrder()}}));
}

// The change of a cross's customer opens on the cross of the selection: a
// cross row, or the cross above a selected leg.
TEST_F(BlotterActionsTest, TheSelectedCrossIsTheFirstCrossRowOrLegsCross) {
  FakeSelection selection;
  EXPECT_EQ(m_logic.GetSelectedCrossKey(), "") << "no view yet";
  m_logic.SetSelectionSource(&selection);
  olvItem *plain = Order({});
  olvItem *cross = Group(kOlvCrossOrder, "CAAB");
  // The cross is the leg's parent row, which is how a selected leg leads to the key of its cross.
  olvItem *leg = Order({}, kOlvStandAloneOrder, cross);
  // Keys are the station and the id joined by "_". Rows that are neither a cross nor a leg are
  // passed over, and with two crosses selected the earlier one wins.
  const struct {
    const char *name;
    olvRowList rows;
    const char *key;
  } cases[] = {
      {"nothing selected", {}, ""},
      {"no cross", {plain, Group(kOlvPair, "P1")}, ""},
      {"the cross row", {plain, cross}, "ST1_CAAB"},
      {"a leg of it", {leg}, "ST1_CAAB"},
      {"the first cross", {Group(kOlvCrossOrder, "CAAC"), cross}, "ST1_CAAC"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    selection.rows = c.rows;
    EXPECT_EQ(m_logic.GetSelectedCrossKey(), c.key);
  }
}

// --- Text change messages

TextChangeFields StockFields() {
  // A plain stock order the cases start from and edit. Sequence 12 on 5 January 2026 closes the
  // record as "RE ABC 12/010526".
  TextChangeFields f;
  f.instrument = 'S';
  f.side = "BUY";
  // Open and total quantity differ so that a mix-up shows: the text record carries the open 300,
  // while the send test further down expects the total 500.
  f.openQuantity = 300;
  f.quantity = 500;
  f.symbol = "IBM";
  f.priceText = "10.5";
  f.timeInForce = "DAY";
  f.capacity = 'A';
  f.customer = "A100";
  f.branch = "ABC";
  f.sequence = 12;
  f.year = 26;
  f.month = 1;
  f.day = 5;
  return f;
}

TEST(TextPriceChange, RecordsByteForByte) {
  struct Case {
    const char *name;
    std::function<void(TextChangeFields &)> edit;
    std::string expected;
  };
  // A stock record states the new price and cancels only the old one. An option record repeats the
  // whole order after "CXL" with its old price. The exact line breaks matter, including the empty
  // route line of an unrouted order.
  const Case cases[] = {
      {"StockPlain", [](TextChangeFields &) {},
       "\n\nBUY\n300 IBM 10.75\nDAY A\nCXL 10.5\n\nA100.TR1\nRE ABC 12/010526\n"},
      {"StockRoutedWithFlags",
       [](TextChangeFields &f) {
         // Exchange, routing id and booth text form the route line "N XR B7".
         f.primaryExchange = "N";
         f.routingId = "XR";
         f.boothText = "B7";
         // The flags are written in a fixed order with the time in force between them: AON comes
         // before DAY, the rest after it, and the capacity last.
         f.allOrNone = f.doNotIncrease = f.doNotReduce = f.cash = f.nextDay = f.tts = true;
         f.basketId = "B1";
         f.customerExtra = "S-9 P-1";
         // A negative open quantity is written as 0, never with a minus sign.
         f.openQuantity = -5;
       },
       "\nN XR B7\n\nBUY\n0 IBM 10.75\nAON DAY DNI DNR CASH ND TTS A\nCXL 10.5\n\nA100.TR1.B1 S-9 P-1\nRE ABC "
       "12/010526\n"},
      {"StockRoutingIdNotAlnum",
       [](TextChangeFields &f) {
         f.primaryExchange = "N";
         // The id starts with a dash, and "OVR" is written in its place.
         f.routingId = "-x";
       },
       "\nN OVR\n\nBUY\n300 IBM 10.75\nDAY A\nCXL 10.5\n\nA100.TR1\nRE ABC 12/010526\n"},
      {"Call",
       [](TextChangeFields &f) {
         // The instrument adds CALL to the side. Capacity 'P' is written as FIRM and 'C' in
         // openClose as CLOSE.
         f.instrument = 'C';
         f.optionSeries = "JAN26 100";
         f.capacity = 'P';
         f.openClose = 'C';
       },
       "\n\nBUY CALL\n300 IBM JAN26 100 10.75\nDAY\nCLOSE FIRM\nCXL BUY CALL\n300 IBM JAN26 100 10.5\nDAY\nCLOSE "
       "FIRM\n\n\nA100.TR1\nRE ABC 12/010526\n"},
      {"PutBrokerDealerRouted",
       [](TextChangeFields &f) {
         f.instrument = 'P';
         f.optionSeries = "S";
         // Adds BD after CUST. The case leaves openClose unset, which is written as OPEN.
         f.customerBrokerDealer = true;
         f.primaryExchange = "X";
         f.routingId = "R1";
       },
       "\nX R1\n\nBUY PUT\n300 IBM S 10.75\nDAY\nOPEN CUST BD\nCXL BUY PUT\n300 IBM S 10.5\nDAY\nOPEN CUST BD\n\n\n"
       "A100.TR1\nRE ABC 12/010526\n"},
  };
  for (const Case &c : cases) {
    TextChangeFields fields = StockFields();
    c.edit(fields);
    EXPECT_EQ(BuildTextPriceChange(fields, "10.75", "TR1", nullptr), c.expected) << c.name;
  }
}

TEST(TextPriceChange, RefusesFieldsTheTextCannotCarry) {
  // The record is split by line breaks and blanks, so a value holding one could pass for another
  // field: a price of "1" and a new line with "SELL" would add a line of its own. Characters used
  // in markup are refused as well.
  struct Case {
    std::function<void(TextChangeFields &)> edit;
    std::string trader;
    std::string price;
    const char *field;
  };
  const Case cases[] = {
      {[](TextChangeFields &f) { f.customer = "A 1"; }, "TR1", "1", "account"},
      {[](TextChangeFields &f) { f.customer = "A<1"; }, "TR1", "1", "account"},
      {[](TextChangeFields &f) { f.customerExtra = "S-1\nRE X"; }, "TR1", "1", "extra"},
      {[](TextChangeFields &f) { f.basketId = "B&"; }, "TR1", "1", "basket id"},
      {[](TextChangeFields &) {}, "T\"R", "1", "trader"},
      {[](TextChangeFields &) {}, "TR1", "1\nSELL", "price"},
  };
  for (const Case &c : cases) {
    TextChangeFields fields = StockFields();
    c.edit(fields);
    std::string why;
    EXPECT_FALSE(BuildTextPriceChange(fields, c.price, c.trader, &why)) << c.field;
    // The reason has to name both the field and the order, here "ABC-12", so that the message is
    // of use when several orders are changed.
    EXPECT_NE(why.find(c.field), std::string::npos) << why;
    EXPECT_NE(why.find("ABC-12"), std::string::npos) << why;
  }
  TextChangeFields fields = StockFields();
  fields.customerExtra = "S-1 P-2";
  EXPECT_TRUE(BuildTextPriceChange(fields, "MKT", "TR1", nullptr)) << "the extra's own blanks are allowed";
}

TEST_F(BlotterActionsTest, TextChangeSendAndItsChecks) {
  TextChangeFields fields = StockFields();
  fields.basketId = "B1";
  fields.customerExtraS = "9";
  // The host hands out these fields whatever order is asked about, so the quantity and customer
  // expected below come from here and not from the row's order.
  m_host.textFields = fields;
  // Blanks around the order's price are dropped before it is compared, so " 10.5 " equals "10.5".
  // An order with 100 executed has nothing left to change.
  struct Case {
    TestOrderSpec spec;
    std::string price;
    std::string message; // "" sent
  } cases[] = {
      {{}, "", "Invalid Price."},
      {{.price = "10.5"}, "10.5", "Price must be different than order price."},
      {{.price = " 10.5 "}, "10.5", "Price must be different than order price."},
      {{.executed = 100}, "11", "No quantity to change."},
      {{.groupId = "C1"}, "11", "Cross orders may not be modified."},
      {{}, "11", ""},
  };
  for (const Case &c : cases) {
    m_host.messages.clear();
    m_host.textSends.clear();
    m_logic.SendTextPriceChange(Order(c.spec), c.price);
    if (c.message.empty()) {
      ASSERT_EQ(m_host.textSends.size(), 1U);
      // The basket id is joined to the account with a dot, and the S extra follows after a blank
      // as "S-9".
      EXPECT_EQ(m_host.textSends[0].customer, "A100.B1 S-9");
      // The fields name no route, so the send falls back to "?".
      EXPECT_EQ(m_host.textSends[0].route, "?");
      EXPECT_EQ(m_host.textSends[0].quantity, "500");
    } else {
      EXPECT_EQ(m_host.messages, (std::vector<std::string>{c.message}));
      EXPECT_TRUE(m_host.textSends.empty());
    }
  }
  fields.instrument = 'C';
  // The host keeps its own copy of the fields, so a change to the local one has to be handed over
  // again.
  m_host.textFields = fields;
  m_host.messages.clear();
  // 1.125 has three decimals, which an option's price may not have.
  m_logic.SendTextPriceChange(Order({}), "1.125");
  EXPECT_EQ(m_host.messages, (std::vector<std::string>{"Please limit price to 2 decimal places."}));
  m_host.tarv6Up = false;
  m_host.textSends.clear();
  m_logic.SendTextPriceChange(Order({}), "11");
  EXPECT_TRUE(m_host.textSends.empty());
  // The closed gate is reported through the host's calls and not as a message, with a text that
  // differs from the one ChangeItemPrice gives.
  EXPECT_EQ(m_host.calls.back(), "down Tarv6 connection is down.  Change NOT SENT.");
}

} // namespace
} // namespace qel
