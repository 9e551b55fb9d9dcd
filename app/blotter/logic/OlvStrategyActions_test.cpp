/*
 * Drives the strategy actions of olvBusinessLogic against a fake host that answers from plain maps
 * and writes the calls it receives into a text log. A test creates parent rows with chosen
 * strategy facts, calls one action and compares the log, the messages or the resulting state.
 * Because the fake changes its stored facts on attach and on state changes, steps that read the
 * facts again see the earlier step's effect. Host, rows and log live for a whole test, so loops
 * over cases clear what the previous case left behind.
 */
#include <gtest/gtest.h>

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
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// A row with a settable kind, so that the same order can sit behind a parent row or behind a kind
// the actions must skip.
class ParentRow : public olvParentItem {
public:
  ParentRow(olvItemManager &manager, int kind, DotOrder *order) : olvParentItem(manager, nullptr), m_kind(kind) {
    m_link.order = order;
  }
  std::string GetText(int column) override {
    return column == olvColumn::kOrderName && m_link.order ? m_link.order->GetOrderKey() : std::string();
  }
  int GetKind() const override { return m_kind; }
  // Without an order there is no link at all, rather than a link holding null.
  olvOrderLink *GetOrderLink() override { return m_link.order ? &m_link : nullptr; }

private:
  int m_kind;
  olvOrderLink m_link;
};

// The document's strategy side: parents by order, each call written down.
class StrategyHost : public FakeBlotterLogicHost {
public:
  // Uses find, not the index operator, so asking about an unknown order does not register it as a
  // parent.
  std::optional<ParentStrategyFacts> ParentStrategyOf(DotOrder &order) override {
    auto found = parents.find(&order);
    if (found == parents.end())
      return std::nullopt;
    return found->second;
  }
  bool IsExchangeListedSymbol(const std::string &symbol) override { return symbol == "IBM"; }
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  // A class that was not set gets default queues on first access. Their fallback does not begin
  // with MASTER, so they do not block an apply.
  StrategyQueues OutQueuesOf(StrategyQueueClass queueClass) override { return queues[queueClass]; }
  bool IsStockQuoteConnected() override { return quotesUp; }
  bool IsDriverOrder(const std::string &name) override { return drivers.count(name) != 0; }
  std::string StrategyTemplateName(StrategyTemplate &) override { return "T1"; }
  int32_t StrategyTemplateKind(StrategyTemplate &) override { return templateKind; }
  // Besides logging, this leaves the parent with one strategy that was never started, which is
  // what lets the following run request go through. The driver and partial parts appear in the log
  // only when they were set.
  bool AttachStrategy(DotOrder &parent, StrategyTemplate &, const StrategyAttach &attach) override {
    ParentStrategyFacts &facts = parents[&parent];
    log.push_back("attach " + facts.name + (attach.driven ? " driver " + attach.driver : "") +
                  (attach.partialQuantity > 0 ? " partial " + std::to_string(attach.partialQuantity) : ""));
    facts.strategies = 1;
    facts.state = 0;
    facts.kind = templateKind;
    return true;
  }
  // The state is stored as well as logged, so tests can check either the call or where the parent
  // ended up.
  void ChangeStrategyState(DotOrder &parent, int32_t state) override {
    parents[&parent].state = state;
    log.push_back("state " + parents[&parent].name + " " + std::to_string(state));
  }
  void CancelAllChildren(DotOrder &parent) override { log.push_back("cancel children " + parents[&parent].name); }
  void OpenMultiChildOrder(const std::vector<olvItem *> &rows, bool street, int32_t value) override {
    log.push_back("multi " + std::to_string(rows.size()) + (street ? " street " : " ") + std::to_string(value));
  }
  void OpenSingleChildOrder(DotOrder &parent, bool street) override {
    log.push_back("single " + parents[&parent].name + (street ? " street" : ""));
  }
  void OpenOwnAdjustWindow(DotOrder &parent) override { log.push_back("own adjust " + parents[&parent].name); }
  void BringAdjustWindowToTop(DotOrder &parent) override { log.push_back("top " + parents[&parent].name); }
  // Orders without an assigned class all read as 0 and so count as compatible with each other.
  bool CanAdjustTogether(DotOrder &first, DotOrder &other) override {
    return adjustClass[&first] == adjustClass[&other];
  }
  bool LeadsAdjustGroup(DotOrder &parent) override { return leaders.count(parents[&parent].name) != 0; }
  // Logs the names in group order, which makes the leader's place visible, and returns the switch
  // that decides whether the logic goes on to halt the group.
  bool OpenAdjustWindow(const std::vector<DotOrder *> &group) override {
    std::string text = "adjust";
    for (DotOrder *order : group)
      text += " " + parents[order].name;
    log.push_back(text);
    return adjustWorks;
  }
  void HaltStrategy(DotOrder &parent) override { log.push_back("halt " + parents[&parent].name); }
  void ShowStrategyCommentary(DotOrder &parent) override { log.push_back("commentary " + parents[&parent].name); }

  std::map<DotOrder *, ParentStrategyFacts> parents;
  std::map<StrategyQueueClass, StrategyQueues> queues;
  std::set<std::string> drivers;
  std::set<std::string> leaders;
  std::map<DotOrder *, int> adjustClass;
  bool quotesUp = true;
  bool adjustWorks = true;
  int32_t templateKind = 1;
  std::vector<std::string> log;
};

// Member order matters: the manager is built from the document, view and factory declared before
// it, the rows are destroyed before the manager they refer to, and the logic takes its roles from
// a host that already exists.
class StrategyActionsTest : public ::testing::Test {
protected:
  StrategyActionsTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}) {}

  // A parent-order row; facts.name is the parent's name.
  olvItem *Parent(const std::string &name, ParentStrategyFacts facts = {}, const std::string &symbol = "IBM",
                  int kind = kOlvMasterOrder) {
    DotOrderImpl &order = m_orders.Make({.sequence = ++m_sequence, .symbol = symbol});
    facts.name = name;
    // Only parent-order rows are registered with the host; a row of another kind still has an
    // order but no strategy facts.
    if (kind == kOlvMasterOrder)
      m_host.parents[&order] = facts;
    m_rows.push_back(std::make_unique<ParentRow>(m_manager, kind, &order));
    return m_rows.back().get();
  }
  // Indexing adds empty facts for an unregistered order, so use this only on rows that Parent
  // registered.
  ParentStrategyFacts &Facts(olvItem *row) { return m_host.parents[row->GetOrder()]; }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  TestOrders m_orders;
  int m_sequence = 0;
  std::vector<std::unique_ptr<ParentRow>> m_rows;
  StrategyHost m_host;
  olvBusinessLogic m_logic{m_host.Roles()};
  StrategyTemplate m_template{nullptr};
};

constexpr const char *kQueueText = "Slave orders cannot be sent to the Master queue.  Strategy not applied.";

// The queue check is all or nothing: one blocked class present in the selection refuses every row
// with a single message, as the option among stocks shows. The accepted cases each break one
// condition: a child queue exists, the fallback is one letter short of the prefix, or no order of
// the blocked class is selected.
TEST_F(StrategyActionsTest, QueueCheckStopsTheWholeApplyForAClassWithoutChildQueue) {
  struct Case {
    const char *name;
    std::vector<std::string> symbols; // "OPT" makes an option order
    StrategyQueueClass blocked;
    StrategyQueues queues;
    bool refused;
  } cases[] = {
      {"listed, no child queue, default MASTER", {"IBM"}, StrategyQueueClass::kListed, {"", "MASTERQ"}, true},
      {"otc, no child queue, default MASTER", {"MSFT"}, StrategyQueueClass::kOtc, {"", "MASTER"}, true},
      {"option among stocks", {"IBM", "OPT"}, StrategyQueueClass::kOption, {"", "MASTEROPT"}, true},
      {"child queue set", {"IBM"}, StrategyQueueClass::kListed, {"SLQ", "MASTERQ"}, false},
      {"default not MASTER", {"IBM"}, StrategyQueueClass::kListed, {"", "MASTE"}, false},
      {"blocked class absent", {"IBM"}, StrategyQueueClass::kOption, {"", "MASTEROPT"}, false},
      {"neither listed nor otc", {"XYZ"}, StrategyQueueClass::kListed, {"", "MASTERQ"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.queues.clear();
    // Only the class under test gets queues; the others stay at their defaults and cannot cause
    // the refusal.
    m_host.queues[c.blocked] = c.queues;
    m_host.log.clear();
    m_host.messages.clear();
    olvRowList rows;
    for (const std::string &symbol : c.symbols) {
      // The name takes the sequence number that Parent is about to assign, so names stay distinct
      // across all cases.
      rows.push_back(Parent("P" + std::to_string(m_sequence + 1), {.openQuantity = 100}, symbol));
      if (symbol == "OPT")
        rows.back()->GetOrder()->SetInstrumentLetter('C');
    }
    m_logic.ApplyStrategyToOrders(rows, m_template, true, nullptr, 0, 0);
    if (c.refused) {
      EXPECT_EQ(m_host.messages, std::vector<std::string>{kQueueText});
      EXPECT_TRUE(m_host.log.empty());
    } else {
      EXPECT_TRUE(m_host.messages.empty());
      EXPECT_EQ(m_host.log.size(), 2 * c.symbols.size()); // attach and run each
    }
  }
}

// Each case applies to one parent and expects either an attach entry or a refusal. For the large
// parent, 300 percent of 2000000000 is 6000000000, beyond 32 bits, and must be refused as too much
// rather than wrap to a smaller number. In the case with both inputs, 50 percent of 999 truncates
// to 499 and the typed 500 is ignored.
TEST_F(StrategyActionsTest, PartialsAndDriversDecidePerRow) {
  struct Case {
    const char *name;
    int32_t open;
    int32_t quantity;
    int32_t percent;
    const char *driver; // null: none
    int32_t kind;
    bool parentIsDriver;
    std::string attached; // "" when refused
    const char *message;  // null when none
  } cases[] = {
      {"percent of the remaining, truncated", 1000, 0, 33, nullptr, 1, false, "attach P partial 330", nullptr},
      {"percent wins over quantity", 999, 500, 50, nullptr, 1, false, "attach P partial 499", nullptr},
      {"quantity within remaining", 500, 500, 0, nullptr, 1, false, "attach P partial 500", nullptr},
      {"quantity above remaining", 500, 600, 0, nullptr, 1, false, "",
       "Partial Quantity exceeds quantity remaining on Master.  Strategy not applied."},
      {"percent above 100 of a large parent does not wrap", 2000000000, 0, 300, nullptr, 1, false, "",
       "Partial Quantity exceeds quantity remaining on Master.  Strategy not applied."},
      {"percent rounding to nothing is no partial", 1, 0, 50, nullptr, 1, false, "attach P", nullptr},
      {"driver for a VWAP strategy", 100, 0, 0, "D1", 1, false, "attach P driver D1", nullptr},
      {"driver ignored for another kind", 100, 0, 0, "D1", 2, false, "attach P", nullptr},
      {"driven by itself", 100, 0, 0, "P", 1, false, "",
       "Cannot apply a strategy that is driven by itself.  Strategy not applied."},
      {"driver on a driver", 100, 0, 0, "D1", 1, true, "",
       "Cannot apply a driver order to another driver order.  Strategy not applied."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.log.clear();
    m_host.messages.clear();
    m_host.drivers.clear();
    if (c.parentIsDriver)
      m_host.drivers.insert("P");
    m_host.templateKind = c.kind;
    // The parent starts with a paused strategy, so a refusal that touched the state would show up
    // as something other than 3.
    olvItem *row = Parent("P", {.openQuantity = c.open, .strategies = 1, .state = 3});
    const std::string driver = c.driver ? c.driver : "";
    // The driver pointer is null when the case has none, because the logic tests the pointer and
    // not whether the text is empty.
    m_logic.ApplyStrategyToOrders({row}, m_template, false, c.driver ? &driver : nullptr, c.quantity, c.percent);
    if (c.attached.empty()) {
      EXPECT_TRUE(m_host.log.empty());
      EXPECT_EQ(Facts(row).state, 3); // left as it was
    } else {
      ASSERT_FALSE(m_host.log.empty());
      EXPECT_EQ(m_host.log.front(), c.attached);
    }
    EXPECT_EQ(m_host.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

// A is refused because 100 exceeds its 10 open, S is skipped without a message because of its
// kind, and B still gets its strategy. The single message is therefore A's.
TEST_F(StrategyActionsTest, RefusedRowDoesNotStopTheNextAndOnlyParentRowsCount) {
  olvItem *tooBig = Parent("A", {.openQuantity = 10});
  olvItem *standAlone = Parent("S", {}, "IBM", kOlvStandAloneOrder);
  olvItem *fine = Parent("B", {.openQuantity = 1000});
  m_logic.ApplyStrategyToOrders({tooBig, standAlone, fine}, m_template, true, nullptr, 100, 0);
  EXPECT_EQ(m_host.log, (std::vector<std::string>{"attach B partial 100", "state B 2"}));
  EXPECT_EQ(m_host.messages.size(), 1u);
}

// States here are 0 never started, 2 running and 3 paused. The warning depends on the run request
// and the connection, not on whether the state moved: the never started strategy stays at 0 and
// still warns.
TEST_F(StrategyActionsTest, RunStateFollowsTheQuoteConnection) {
  constexpr const char *kDown = "Unable to start strategy.  The connection to the stock quote server is down.";
  struct Case {
    const char *name;
    size_t strategies;
    int32_t state;
    bool run;
    bool quotesUp;
    int32_t after;
    bool warned;
  } cases[] = {
      {"run with quotes", 1, 3, true, true, 2, false},
      {"run without quotes pauses a started one", 1, 2, true, false, 3, true},
      {"run without quotes leaves never started", 1, 0, true, false, 0, true},
      {"pause a never started one", 1, 0, false, true, 0, false},
      {"pause a running one", 1, 2, false, true, 3, false},
      {"two strategies are left alone", 2, 2, true, true, 2, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    m_host.messages.clear();
    m_host.quotesUp = c.quotesUp;
    olvItem *row = Parent("P", {.strategies = c.strategies, .state = c.state});
    m_logic.SetStateOfCurrentStrategy({row}, c.run);
    EXPECT_EQ(Facts(row).state, c.after);
    EXPECT_EQ(m_host.messages, c.warned ? std::vector<std::string>{kDown} : std::vector<std::string>{});
  }
  // A parent without a strategy is skipped entirely.
  m_host.messages.clear();
  m_host.quotesUp = false;
  // With quotes down a run request would normally warn, so silence proves that the row was skipped
  // before the run state was touched.
  m_logic.SetStateOfCurrentStrategy({Parent("N", {})}, true);
  EXPECT_TRUE(m_host.messages.empty());
}

// A has one strategy and is marked done with state 4; B has two, so its children are cancelled but
// no state follows; the stand-alone row leaves no trace. The value 7 shows up only in the
// multi-order entries, including the one for the empty selection.
TEST_F(StrategyActionsTest, CancelOpenChildrenAndManualChildOrders) {
  olvItem *one = Parent("A", {.strategies = 1, .state = 2});
  olvItem *two = Parent("B", {.strategies = 2, .state = 2});
  m_logic.CancelOpenSlaveOrders(one, true);
  m_logic.CancelOpenSlaveOrders(two, true);
  m_logic.CancelOpenSlaveOrders(Parent("C", {}, "IBM", kOlvStandAloneOrder), true);
  m_logic.SendManualSlaveOnOrders({}, false, 7);
  m_logic.SendManualSlaveOnOrders({one}, true, 7);
  m_logic.SendManualSlaveOnOrders({one, two}, false, 7);
  EXPECT_EQ(m_host.log, (std::vector<std::string>{"cancel children A", "state A 4", "cancel children B", "multi 0 7",
                                                  "single A street", "multi 2 7"}));
}

// A and C share a class and B has another, giving two groups. C is a leader, so it is put ahead of
// A although it was selected later.
TEST_F(StrategyActionsTest, AdjustGroupsLimitAndShift) {
  // Compatible VWAP strategies share one window; a leader goes first.
  olvItem *a = Parent("A", {.strategies = 1, .kind = 1});
  olvItem *b = Parent("B", {.strategies = 1, .kind = 1});
  olvItem *c = Parent("C", {.strategies = 1, .kind = 1});
  olvItem *maxShow = Parent("M", {.strategies = 1, .kind = 2});
  olvItem *open = Parent("W", {.strategies = 1, .kind = 1, .hasAdjustWindow = true});
  m_host.adjustClass[a->GetOrder()] = 1;
  m_host.adjustClass[b->GetOrder()] = 2;
  m_host.adjustClass[c->GetOrder()] = 1;
  m_host.leaders.insert("C");
  m_logic.AdjustStrategyOnOrders({a, b, c, maxShow, open}, false);
  // W comes first in the log because an existing window is raised during the scan, before any
  // group opens. M is missing because its kind is opened only with SHIFT.
  EXPECT_EQ(m_host.log, (std::vector<std::string>{"top W", "adjust C A", "adjust B"}));

  // A window that fails halts every strategy of its group.
  m_host.log.clear();
  m_host.adjustWorks = false;
  m_logic.AdjustStrategyOnOrders({a, c}, false);
  // The halts follow the group's order, leader first, and come only after the attempt to open.
  EXPECT_EQ(m_host.log, (std::vector<std::string>{"adjust C A", "halt C", "halt A"}));

  // The SHIFT form opens each strategy's own window, any kind.
  m_host.log.clear();
  m_logic.AdjustStrategyOnOrders({maxShow}, true);
  EXPECT_EQ(m_host.log, (std::vector<std::string>{"own adjust M"}));

  // Twenty-one incompatible strategies with the default limit.
  m_host.log.clear();
  m_host.adjustWorks = true;
  olvRowList many;
  for (int i = 0; i < 21; ++i) {
    many.push_back(Parent("X" + std::to_string(i), {.strategies = 1, .kind = 1}));
    // Every order gets a class of its own, so each makes a separate group and 21 orders become 21
    // groups.
    m_host.adjustClass[many.back()->GetOrder()] = 100 + i;
  }
  m_logic.AdjustStrategyOnOrders(many, false);
  EXPECT_TRUE(m_host.log.empty());
  // The messages were not cleared earlier in this test, so this also shows that the preceding
  // steps raised none.
  EXPECT_EQ(m_host.messages, std::vector<std::string>{"You cannot adjust more than 20 different strategies at once"});
  many.pop_back();
  m_logic.AdjustStrategyOnOrders(many, false);
  // Twenty groups are exactly at the limit and all open, one log entry each.
  EXPECT_EQ(m_host.log.size(), 20u);
}

// A has both a strategy and lines; B lacks the lines and C lacks the strategy, so neither may
// reach the host.
TEST_F(StrategyActionsTest, CommentaryOnlyWithLines) {
  m_logic.ShowStrategyCommentary({Parent("A", {.strategies = 1, .commentaryLines = 2}), Parent("B", {.strategies = 1}),
                                  Parent("C", {.commentaryLines = 1})});
  EXPECT_EQ(m_host.log, std::vector<std::string>{"commentary A"});
}

} // namespace
} // namespace qel
