/*
 * Tests how the strategy manager starts strategies by itself for orders that have just arrived.
 * There are three ways in: a branch rule read from the settings, the items in the customer text of
 * an order on a hosted branch, and a template assigned beforehand. A test adds templates, writes
 * settings, builds an order and hands it to the manager, then looks at the strategy hanging on the
 * parent order, the notices sent to the host and the trace text. Templates must exist before a
 * rule or an order names them, and presets must be on the template before the order is handled.
 * The fixtures build on one another: general rules, then a hosted branch, then presets for the
 * hosted adjustments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "app/tools/testing/StrategyEngineTest.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A strategy of a chosen kind that records the settings announced as changed.
class AutoStartedStrategy : public Strategy {
public:
  // The kind is handed in, so one class can stand for whichever strategy type the manager treats
  // differently.
  AutoStartedStrategy(StrategyTemplate &source, int32_t type) : Strategy(source), m_type(type) {}
  // Start and OnTimer do nothing, so a changed setting seen by a test does not come from trading
  // logic in this class.
  void Start() override {}
  void OnTimer() override {}
  int32_t GetStrategyType() const override { return m_type; }
  // Keys are appended in call order and repeats are kept, so a test can check both the sequence of
  // announcements and that none came twice.
  void SettingAdjustment(const std::string &key) override { adjusted.push_back(key); }

  std::vector<std::string> adjusted;

private:
  int32_t m_type;
};

class AutoStartTemplate : public StrategyTemplate {
public:
  AutoStartTemplate(StrategyTemplateManager *manager, int32_t type) : StrategyTemplate(manager), m_type(type) {}
  // The template passes itself as the source of the strategy, together with its own kind, so every
  // strategy it makes reports the type the test chose for the template.
  std::unique_ptr<Strategy> CreateStrategy() override { return std::make_unique<AutoStartedStrategy>(*this, m_type); }

private:
  int32_t m_type;
};

constexpr int32_t kAutoVwapKind = 1;
// Hosted orders that name a template of this kind start it with its settings left alone;
// AMaxShowTemplateStartsUnchanged relies on it.
constexpr int32_t kAutoMaxShowKind = 2;
// Order times count in units of 100 nanoseconds, so ten million of them make a second. The 64-bit
// type matters: 300 seconds are 3,000,000,000 ticks, more than a 32-bit int holds.
constexpr int64_t kAutoTicksPerSecond = 10'000'000;

// An order as the router's new-order message leaves it, with its parent
// order when it is one.
struct AutoNewOrder {
  // The record must exist before the order, which is built on a raw pointer to it. Without
  // isParent the parent stays null, and StrategyOf then answers null as well.
  AutoNewOrder(const std::string &branch, int32_t sequence, const std::string &extra, bool isParent)
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = branch;
    record->sequence = sequence;
    record->customerExtra = extra;
    // The notice tests compare against these values, for instance Qty 5000, station ST7 and price
    // 25.10, so a change here has to be made there too.
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 5000;
    record->priceText = "25.10";
    record->account = "ACC1";
    record->itemS = "ST7";
    record->answerTime = dov::GetLocalNewYorkFileTime();
    record->lastMessageTime = record->answerTime;
    if (isParent) {
      // The link is needed in both directions: the parent is built on the order, and the order is
      // then told its parent.
      parent = std::make_unique<MasterOrder>(order, nullptr);
      order.SetMasterOrder(parent.get());
    }
  }
  // The order arrived that many seconds ago.
  void Age(int seconds) {
    // Both times move together, so the order looks as if nothing has happened to it since it
    // arrived. Calls add up: aging by 50 and then by 60 makes an order 110 seconds old.
    record->answerTime -= seconds * kAutoTicksPerSecond;
    record->lastMessageTime -= seconds * kAutoTicksPerSecond;
  }
  // A null result covers an order without a parent, a parent without a strategy and an attached
  // object that is not a Strategy.
  Strategy *StrategyOf() const { return parent ? dynamic_cast<Strategy *>(parent->zget_pStrategy()) : nullptr; }

  // The declaration order matters. Members are destroyed in reverse, so the parent goes first,
  // then the order it points to, and last the record the order reads from.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
  std::unique_ptr<MasterOrder> parent;
};

// Adds builders for templates, orders and rules to the engine fixture. The orders belong to this
// class and are destroyed before the members of the base, so the destructor has to make the
// manager drop its strategies first; otherwise they would still point at orders that are gone.
class StrategyManagerAutoTest : public StrategyEngineTest {
protected:
  // The strategies end before the orders they work.
  ~StrategyManagerAutoTest() override { manager->DestroyMembers(); }

  AutoStartTemplate &AddTemplate(const std::string &name, int32_t type = kAutoVwapKind) {
    auto made = std::make_unique<AutoStartTemplate>(templates.get(), type);
    made->SetName(name);
    // The reference is taken before the pointer is moved away. Moving a unique_ptr does not move
    // the object, so the reference still names the template afterwards.
    AutoStartTemplate &added = *made;
    templates->AddTemplate(std::move(made));
    return added;
  }
  AutoNewOrder &AddOrder(const std::string &branch, const std::string &extra, bool isParent = true) {
    // The sequence is raised before use, so the first order gets 101 and no two orders of a test
    // share a number.
    orders.push_back(std::make_unique<AutoNewOrder>(branch, ++m_sequence, extra, isParent));
    return *orders.back();
  }
  // Runs the parser alone, without starting anything. The request is returned even when the parser
  // refuses the text, so a caller that cares must pass ok.
  HostedStrategyRequest Parse(AutoNewOrder &order, bool *ok = nullptr) {
    HostedStrategyRequest request;
    const bool parsed = manager->StratgeyHost_ParseCustomerExtra(order.order, request);
    if (ok)
      *ok = parsed;
    return request;
  }
  static void WriteRule(int block, const std::string &branch, const std::string &name,
                        const std::string &benchmark = "") {
    // Block numbers have two digits in the section name: 3 becomes AutoStrategy_03 and 16 becomes
    // AutoStrategy_16.
    const std::string section = "AutoStrategy_" + std::string(block < 10 ? "0" : "") + std::to_string(block);
    dov::WriteIniString(section, "Branch", branch);
    dov::WriteIniString(section, "StrategyName", name);
    // The benchmark is written even when empty, so rewriting a block also clears the benchmark it
    // had before.
    dov::WriteIniString(section, "Benchmark", benchmark);
  }

  // Orders are held by pointer so that the references given out by AddOrder stay valid when the
  // vector grows; several tests keep one order while adding others.
  std::vector<std::unique_ptr<AutoNewOrder>> orders;
  int32_t m_sequence = 100;
};

// --- hosted branches

TEST_F(StrategyManagerAutoTest, HostedBranchesAreTheShortCodesOfTheSetting) {
  // The kept codes have two or three characters: XYZW and None are too long, X is too short, and
  // the empty piece between two separators is dropped. The three inputs that yield no code are
  // stored back as the None list, while the others stay as written.
  const struct {
    const char *value; // nullptr: the key is missing
    std::set<std::string> branches;
    const char *stored;
  } cases[] = {
      {"ABC;XYZW;DEM;Q1;", {"ABC", "Q1"}, "ABC;XYZW;DEM;Q1;"},
      // "DEM" in any case is the sample branch; codes keep their case; the
      // last piece needs no closing ";".
      {"dem;De;abc;X;;AB", {"De", "abc", "AB"}, "dem;De;abc;X;;AB"},
      {"None;", {}, "None;None;None;"},
      {nullptr, {}, "None;None;None;"},
      {"None;None;None;", {}, "None;None;None;"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(missing)");
    dov::WriteIniString("StrategyHost", "Branches", c.value ? c.value : "x");
    // For the missing key the whole settings file is deleted. The write just before makes sure
    // there is a file to delete, and the deletion also removes what the previous case stored.
    if (!c.value)
      std::remove(dov::GetIniPath().c_str());
    manager->LoadHostedBranches();
    EXPECT_EQ(manager->GetHostedBranches(), c.branches);
    EXPECT_EQ(dov::GetIniString("StrategyHost", "Branches", ""), c.stored);
  }
}

// --- automatic rules

TEST_F(StrategyManagerAutoTest, RulesLoadInBlockOrderAndSkipWhatCannotStart) {
  AddTemplate("Thirty");
  AddTemplate("Sixty");
  WriteRule(3, "ABC", "thirty", "VWAP");
  WriteRule(4, "ABC", "");        // no template named: skipped
  WriteRule(5, "XYZ", "Missing"); // unknown template: dropped
  WriteRule(7, "ABC", "Sixty");
  WriteRule(16, "ZZZ", "Sixty"); // past the last block
  // This block has a strategy name but no branch, and it must not become a rule either.
  dov::WriteIniString("AutoStrategy_02", "StrategyName", "Sixty");
  // WriteRule does not write the flags, so they are added to block 3 separately to show that they
  // reach the rule.
  dov::WriteIniString("AutoStrategy_03", "StrategyFlags", "kept");

  manager->LoadAutoStrategyInfos();

  const auto &rules = manager->GetAutoStrategyInfos();
  // Only blocks 3 and 7 survive. This has to be an ASSERT because the lines below index into the
  // list.
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[0]->Branch, "ABC");
  EXPECT_EQ(rules[0]->StrategyName, "thirty");
  EXPECT_EQ(rules[0]->Benchmark, "VWAP");
  EXPECT_EQ(rules[0]->Flags, "kept");
  // Names are matched without regard to case: the rule keeps the spelling "thirty" from the
  // settings, yet points at the template added as "Thirty".
  EXPECT_EQ(rules[0]->pTemplate, templates->FindTemplate("THIRTY"));
  EXPECT_EQ(rules[1]->pTemplate, templates->FindTemplate("SIXTY"));
  EXPECT_TRUE(trace.Has("sectionName=AutoStrategy_05  StrategyName=\"Missing\"  Strategy Not Found!!!"));
  // The sample block is written on every load.
  EXPECT_EQ(dov::GetIniString("AutoStrategy_00", "Branch", ""), "DEM");
  EXPECT_EQ(dov::GetIniString("AutoStrategy_00", "StrategyName", ""), "30_Percent");
  EXPECT_EQ(dov::GetIniString("AutoStrategy_00", "Benchmark", ""), "VWAP");

  // A second load starts from nothing.
  WriteRule(3, "", "");
  // Block 3 is now blank, so block 7 alone remains. A load that added to the old list would end
  // with three rules.
  manager->LoadAutoStrategyInfos();
  ASSERT_EQ(manager->GetAutoStrategyInfos().size(), 1u);
  EXPECT_EQ(manager->GetAutoStrategyInfos()[0]->StrategyName, "Sixty");
}

// Nothing here calls LoadAutoStrategyInfos, so handling the order has to pick up the rules by
// itself.
TEST_F(StrategyManagerAutoTest, TheFirstRuleOfTheBranchStartsItsStrategyRunning) {
  AddTemplate("Thirty");
  AddTemplate("Sixty");
  WriteRule(3, "ABC", "Thirty", "VWAP");
  // This rule fits the branch as well, but the lower block number wins and only one strategy may
  // start.
  WriteRule(7, "ABC", "Sixty");
  AutoNewOrder &order = AddOrder("ABC", "Z-D");

  manager->OnRecvNewOrder(order.order);

  auto *strategy = dynamic_cast<AutoStartedStrategy *>(order.StrategyOf());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->m_TemplateName, "THIRTY");
  EXPECT_EQ(strategy->GetState(), Strategy::kRunning);
  EXPECT_EQ(strategy->GetMasterOrder(), order.parent.get());
  EXPECT_EQ(manager->FindStrategyById(strategy->GetKey()), strategy);
  EXPECT_EQ(strategy->m_Benchmark, "VWAP");
  EXPECT_EQ(strategy->Properties().GetProperty("Benchmark").Value, "VWAP");
  // Exactly one announcement is expected, for the benchmark that came from the rule; nothing else
  // may be reported as changed.
  EXPECT_EQ(strategy->adjusted, std::vector<std::string>{"Benchmark"});
  // The queue may hold other messages too, so all of them are searched. The closing quote is part
  // of the pattern, so a longer name that merely begins the same way does not match.
  bool reportRequested = false;
  for (const TypeXMessage &message : manager->GetTypeXQueue())
    reportRequested |= message.text.find("<RequestMasterOrderReportGeneration MasterOrderName=\"" +
                                         order.parent->GetName() + "\"") != std::string::npos;
  EXPECT_TRUE(reportRequested);
  // The test never writes this key and reads it with a fallback of 0, so a 99 shows that the
  // manager stored its default while handling the order.
  EXPECT_EQ(dov::GetIniInt("StrategyHost", "StaleTimeOut", 0), 99);

  // A second new-order message for the same parent starts nothing more.
  manager->OnRecvNewOrder(order.order);
  EXPECT_EQ(order.StrategyOf(), strategy);
  EXPECT_TRUE(trace.Has("already has a Strategy!!"));
}

TEST_F(StrategyManagerAutoTest, ANewOrderGetsNoStrategyWhenItIsStaleNoParentOrNotAsked) {
  AddTemplate("Thirty");
  WriteRule(1, "ABC", "Thirty");
  // The branch rule fits every case, so the named reason alone has to stop the start. The last two
  // show that the text needs a Z item that contains a D: Z-CX lacks the letter, and HS-Thirty has
  // no Z item at all.
  const struct {
    const char *name;
    int ageSeconds;
    bool isParent;
    const char *extra;
    const char *reason;
  } cases[] = {
      // Replayed at logon, five minutes old.
      {"stale", 300, true, "Z-D", "!!STALE!! skipped."},
      {"no parent", 0, false, "Z-D", "not MASTER skipped"},
      {"no D", 0, true, "Z-CX", "not Z-D skipped"},
      {"no Z", 0, true, "HS-Thirty", "not Z-D skipped"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    AutoNewOrder &order = AddOrder("ABC", c.extra, c.isParent);
    order.Age(c.ageSeconds);
    manager->OnRecvNewOrder(order.order);
    EXPECT_EQ(order.StrategyOf(), nullptr);
    EXPECT_TRUE(trace.Has(c.reason));
  }
  // Checks the manager's own list too, so a strategy that was created but never attached to an
  // order would be noticed.
  EXPECT_TRUE(manager->GetStrategies().empty());
}

TEST_F(StrategyManagerAutoTest, StalenessFollowsTheSettingAndTheRouterClock) {
  AddTemplate("Thirty");
  WriteRule(1, "ABC", "Thirty");
  // With a limit of 600 an order 300 seconds old starts, while the same age is refused under the
  // default in the test above. The setting is changed again below without a reload call, so it has
  // to take effect for the next order.
  dov::WriteIniInt("StrategyHost", "StaleTimeOut", 600);
  AutoNewOrder &old = AddOrder("ABC", "Z-D");
  old.Age(300);
  manager->OnRecvNewOrder(old.order);
  EXPECT_NE(old.StrategyOf(), nullptr);

  // The order's time is the router's: with the station's clock 60 s ahead,
  // an order 130 s old by the station's clock is 70 s old; with it 60 s
  // behind, one 50 s old is 110 s old.
  dov::WriteIniInt("StrategyHost", "StaleTimeOut", 99);
  host.clockSkew = 60 * kAutoTicksPerSecond;
  AutoNewOrder &fresh = AddOrder("ABC", "Z-D");
  fresh.Age(130);
  manager->OnRecvNewOrder(fresh.order);
  EXPECT_NE(fresh.StrategyOf(), nullptr);
  host.clockSkew = -60 * kAutoTicksPerSecond;
  AutoNewOrder &late = AddOrder("ABC", "Z-D");
  late.Age(50);
  manager->OnRecvNewOrder(late.order);
  EXPECT_EQ(late.StrategyOf(), nullptr);
}

// Unlike template names, branch codes are case-sensitive: a rule for ABC does not serve an order
// from abc.
TEST_F(StrategyManagerAutoTest, BranchesOfRulesAreComparedExactly) {
  AddTemplate("Thirty");
  WriteRule(1, "ABC", "Thirty");
  AutoNewOrder &order = AddOrder("abc", "Z-D");
  manager->OnRecvNewOrder(order.order);
  EXPECT_EQ(order.StrategyOf(), nullptr);
  EXPECT_TRUE(trace.Has("no Hosted Strategy running for this order !!!"));
}

// --- hosted orders

class HostedOrderTest : public StrategyManagerAutoTest {
protected:
  HostedOrderTest() {
    // The list is written before the load that turns it into the set of hosted branches. HB has
    // two characters, so it passes the length rule.
    dov::WriteIniString("StrategyHost", "Branches", "HB;");
    manager->LoadHostedBranches();
    // Template names carry the prefix Host_, which the customer text leaves out: HS-Fast finds
    // Host_Fast.
    fast = &AddTemplate("Host_Fast");
    AddTemplate("Host_Slow");
    AddTemplate("Host_Slow_Passive");
  }
  AutoStartTemplate *fast = nullptr;
};

TEST_F(HostedOrderTest, ItemsAreReadIntoTheRequestOrRefusedWithTheirText) {
  // Makes MSFT the one unlisted symbol, so the orders in the table, all for IBM, may use the
  // market-on-open item.
  host.nasdaq = {"MSFT"};
  // Each row gives a customer text and the request expected from it; an item that is absent leaves
  // its field 0. Accepted bounds shown here are style up to 20, times from 70000 to 155959 with
  // the end after the start, and quantities up to 100000. The style 4294967297 is 2 to the power
  // 32 plus 1, which would turn into 1 if cut to 32 bits, so it must be refused before narrowing.
  // A display size of 0 is allowed, a minimum quantity of 0 is not.
  const struct {
    const char *extra;
    const char *error; // "" when accepted
    int32_t style;
    int32_t start;
    int32_t end;
    double minPercent;
    double maxPercent;
    int32_t display;
    int32_t minQuantity;
    double openPercent;
  } cases[] = {
      {"HS-Fast", "", 0, 0, 0, 0, 0, 0, 0, 0},
      {"FC-Fast", "", 0, 0, 0, 0, 0, 0, 0, 0},
      // Style 0 and a style that is no number are the first style.
      {"HS-Fast ES-0", "", 1, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast ES-abc", "", 1, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast ES-20", "", 20, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast ES-21", "Execution Style invalid: ES=\"21\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast ES--1", "Execution Style invalid: ES=\"-1\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast ES-4294967297", "Execution Style invalid: ES=\"4294967297\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast F-93000 E-153000", "", 0, 93000, 153000, 0, 0, 0, 0, 0},
      {"HS-Fast F-70000 E-155959", "", 0, 70000, 155959, 0, 0, 0, 0, 0},
      {"HS-Fast F-65959", "Start Time invalid: F=\"65959\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast F-93000 E-91500", "End Time invalid: E=\"91500\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast E-160000", "End Time invalid: E=\"160000\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast PM-10 PN-25.5", "", 0, 0, 0, 10, 25.5, 0, 0, 0},
      {"HS-Fast PM-10 PN-5", "Max Percent Of Volume invalid: PN=\"5\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast PM-0", "Min Percent Of Volume invalid: PM=\"0\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast PN-100.5", "Max Percent Of Volume invalid: PN=\"100.5\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast M-0 MQ-100000", "", 0, 0, 0, 0, 0, 0, 100000, 0},
      {"HS-Fast MQ-0", "Minimum Quantity invalid: MQ=\"0\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast M-100001", "Display Size invalid: M=\"100001\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      // No number where a number is wanted is refused, never read as 0.
      {"HS-Fast M-abc", "Display Size invalid: M=\"abc\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast F-x93000", "Start Time invalid: F=\"x93000\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Fast PO-12.5", "", 0, 0, 0, 0, 0, 0, 0, 12.5},
      {"HS-Fast PO-99.5", "Percent Market on Open invalid: XXX=\"99.5\" ", 0, 0, 0, 0, 0, 0, 0, 0},
      {"HS-Nope", "Strategy Name not a known Strategy: HS=\"Nope\"  strategyName=\"Host_Nope\"  or \"Host_Nope\" ", 0,
       0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.extra);
    AutoNewOrder &order = AddOrder("HB", c.extra);
    // Notices pile up over the cases, so the count before parsing is what tells whether this order
    // added one.
    const size_t noticesBefore = Notices().size();
    bool ok = false;
    const HostedStrategyRequest request = Parse(order, &ok);
    const std::vector<std::string> notices = Notices();
    if (*c.error) {
      EXPECT_FALSE(ok);
      ASSERT_EQ(notices.size(), noticesBefore + 1);
      // The notice carries the text with its quotes made apostrophes.
      std::string expected = std::string("ParseCustomerExtra() ") + c.error;
      std::replace(expected.begin(), expected.end(), '"', '\'');
      EXPECT_NE(notices.back().find(expected), std::string::npos) << notices.back();
      EXPECT_NE(notices.back().find("ErrLvl=\"4\""), std::string::npos);
      // For a refused text only the result and the notice count; the contents of the request are
      // not checked.
      continue;
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(notices.size(), noticesBefore);
    EXPECT_EQ(request.pTemplate, fast);
    EXPECT_EQ(request.executionStyle, c.style);
    EXPECT_EQ(request.startTime, c.start);
    EXPECT_EQ(request.endTime, c.end);
    // Exact comparison works because the fractions used, such as 25.5 and 12.5, have an exact
    // binary form.
    EXPECT_EQ(request.minPercentOfVolume, c.minPercent);
    EXPECT_EQ(request.maxPercentOfVolume, c.maxPercent);
    EXPECT_EQ(request.displaySize, c.display);
    EXPECT_EQ(request.minQuantity, c.minQuantity);
    EXPECT_EQ(request.percentMarketOnOpen, c.openPercent);
  }
}

TEST_F(HostedOrderTest, MarketOnOpenNeedsAListedSymbol) {
  host.nasdaq = {"MSFT"};
  AutoNewOrder &order = AddOrder("HB", "HS-Fast PO-10");
  order.record->symbol = "MSFT";
  // Starts as the opposite of the expected answer, so the check cannot pass on the initial value.
  bool ok = true;
  Parse(order, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_NE(Notices()[0].find("Percent Market on Open not usable because Symbol 'MSFT' is not a 'Listed' symbol"),
            std::string::npos);
}

TEST_F(HostedOrderTest, TheTemplateNameIsBuiltFromTheItemAndTheStyle) {
  // Characters of the item are spelled out in the template name: % becomes Percent and @ becomes
  // at, so Fast%Track@2 leads to Host_FastPercentTrackat2. Style 2 adds _Passive to the name that
  // is tried first.
  auto &plain = AddTemplate("Host_FastPercentTrackat2");
  AutoNewOrder &order = AddOrder("HB", "HS-Fast%Track@2 ES-2");
  HostedStrategyRequest request = Parse(order);
  // No "_Passive" template: the plain one, and the style stays to be applied.
  EXPECT_EQ(request.pTemplate, &plain);
  EXPECT_EQ(request.executionStyle, 2);
  EXPECT_TRUE(trace.Has("Strategy Template \"Host_FastPercentTrackat2_Passive\" not found, so I'm using "
                        "\"Host_FastPercentTrackat2\""));

  // The styled template carries the style itself.
  auto &passive = AddTemplate("Host_FastPercentTrackat2_Passive");
  // The same order is parsed again, and now the styled template is found. The style comes back as
  // 0, so it is not applied a second time on top of a template that already embodies it.
  request = Parse(order);
  EXPECT_EQ(request.pTemplate, &passive);
  EXPECT_EQ(request.executionStyle, 0);

  // Neither, with the style named: refused with both names.
  AutoNewOrder &unknown = AddOrder("HB", "HS-Other ES-9");
  // Style 9 belongs to the aggressive group, so the first name tried ends in _Aggressive.
  bool ok = true;
  Parse(unknown, &ok);
  EXPECT_FALSE(ok);
  EXPECT_NE(Notices().back().find("HS='Other'  strategyName='Host_Other_Aggressive'  or 'Host_Other'"),
            std::string::npos);

  // Without a name there is nothing to start and nothing to report; a name
  // past 29 characters leaves the request without template.
  for (const char *extra : {"ES-2 F-93000", "HS-123456789012345678901234567890"}) {
    SCOPED_TRACE(extra);
    const size_t noticesBefore = Notices().size();
    AutoNewOrder &other = AddOrder("HB", extra);
    request = Parse(other, &ok);
    // The second text has a name of 30 characters, one past the limit. The variable still held a
    // template from the parse above, so null shows that a new request really came back.
    EXPECT_EQ(request.pTemplate, nullptr);
    EXPECT_EQ(Notices().size(), noticesBefore);
  }
}

TEST_F(HostedOrderTest, ScaleNeedsTiersAndAStep) {
  // A scale needs more than one tier and a step, given either as a price increment or as a range.
  // If one is missing, all scale fields stay 0, even a method that was given, as in the ST-1 case.
  const struct {
    const char *extra;
    int32_t tiers;
    int32_t method;
    double increment;
    double range;
  } cases[] = {
      {"HS-Fast ST-3 SP-0.05", 3, 0, 0.05, 0},   {"HS-Fast ST-3 SR-2 SM-1", 3, 1, 0, 2},
      {"HS-Fast ST-1 SP-0.05 SM-1", 0, 0, 0, 0}, {"HS-Fast ST-3", 0, 0, 0, 0},
      {"HS-Fast ST-abc SP-0.05", 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.extra);
    bool ok = false;
    const HostedStrategyRequest request = Parse(AddOrder("HB", c.extra), &ok);
    // An incomplete scale is left out of the request without refusing the order.
    EXPECT_TRUE(ok);
    EXPECT_EQ(request.scaleTierCount, c.tiers);
    EXPECT_EQ(request.scaleTierAllocMethod, c.method);
    EXPECT_EQ(request.scalePriceIncrement, c.increment);
    EXPECT_EQ(request.scalePriceRangePercent, c.range);
  }
  // The X after the D in the Z item asks to avoid removing liquidity; D alone does not.
  EXPECT_TRUE(Parse(AddOrder("HB", "HS-Fast Z-DX")).avoidRemovingLiquidity);
  EXPECT_FALSE(Parse(AddOrder("HB", "HS-Fast Z-D")).avoidRemovingLiquidity);
}

TEST_F(HostedOrderTest, AHostedOrderStartsItsStrategyAdjustedAndRunning) {
  // With no participation percent on the template, the PN item goes to the volume cap. This must
  // be set before the order arrives, since the strategy starts from the template's settings.
  fast->m_Properties.GetProperty("PercentGoAlong").SetText("");
  AutoNewOrder &order = AddOrder("HB", "Z-DX HS-Fast F-93000 E-153000 PN-20 M-300 MQ-200");
  manager->OnRecvNewOrder(order.order);

  auto *strategy = dynamic_cast<AutoStartedStrategy *>(order.StrategyOf());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), Strategy::kRunning);
  StrategyPropertyMap &settings = strategy->Properties();
  EXPECT_EQ(settings.GetProperty("StartTimeMinimum_HHMMSS").GetInt(), 93000);
  EXPECT_EQ(settings.GetProperty("FinishTimeMaximum_HHMMSS").GetInt(), 153000);
  EXPECT_EQ(settings.GetProperty("MaxPercentOfMarketVolume").GetDouble(), 20);
  EXPECT_EQ(settings.GetProperty("MaxShowForSlaves").GetInt(), 300);
  EXPECT_EQ(settings.GetProperty("QuantityMinimum").GetInt(), 200);
  EXPECT_TRUE(IsYes(settings.GetProperty("AvoidRemovingLiquidity")));
  // The X in the Z item gives the fixed time 15:50:00, although the order finishes at 15:30:00.
  // Counting back from the finish belongs to the passive styles.
  EXPECT_EQ(settings.GetProperty("AvoidRemovingLiquidityUntil_HHMMSS").GetInt(), 155000);
  // The default startup delay: 20 s after the order is handled (10:00:00).
  EXPECT_EQ(settings.GetProperty("HostedStartTime_secondsPastMidnight").GetInt(), 36020);
  // The whole sequence is compared, so a missing, extra or reordered announcement fails. The
  // minimum quantity is announced as QuantityMinimumPerOrder although it is stored under
  // QuantityMinimum, and the hosted start time is set without being announced.
  EXPECT_EQ(strategy->adjusted,
            (std::vector<std::string>{"StartTimeMinimum_HHMMSS", "FinishTimeMaximum_HHMMSS", "MaxPercentOfMarketVolume",
                                      "MaxShowForSlaves", "QuantityMinimumPerOrder", "AvoidRemovingLiquidity",
                                      "AvoidRemovingLiquidityUntil_HHMMSS"}));
  EXPECT_TRUE(trace.Has("==> StartTime=93000  FinishTime=153000  MaxPercentOfMarketVolume=20.0  "
                        "MaxShowForSlaves=300  QuantityMinimum=200  AvoidRemovingLiquidity=True"));
}

TEST_F(HostedOrderTest, ARefusedItemIsReportedAndStartsNothing) {
  AutoNewOrder &order = AddOrder("HB", "Z-D HS-Fast MQ-0");
  // Differs from the account every order starts with, so the notice must take the customer from
  // the order at hand.
  order.record->account = "CUST9";
  manager->OnRecvNewOrder(order.order);
  EXPECT_EQ(order.StrategyOf(), nullptr);
  EXPECT_TRUE(trace.Has("CustomerExtra not valid: Z-D HS-Fast MQ-0"));
  ASSERT_EQ(Notices().size(), 1u);
  const std::string notice = Notices()[0];
  const std::string ordered = "Ord=\"" + order.order.GetOrderKey() + "\"";
  // The attributes are looked for one by one, so their order is left open. Br is BRA although the
  // order's branch is HB, so it is not the branch of the order. The inner quotes of the message
  // are apostrophes because the text sits inside a quoted attribute.
  for (const std::string &attribute : std::vector<std::string>{
           "Cust=\"CUST9\"", "ErrLvl=\"4\"", ordered, "Qty=\"5000\"", "Sd=\"BUY\"", "StaID=\"ST7\"", "Sym=\"IBM\"",
           "Tr=\"TRD\"", "Br=\"BRA\"", "Minimum Quantity invalid: MQ='0'"}) {
    EXPECT_NE(notice.find(attribute), std::string::npos) << attribute << " in " << notice;
  }
}

TEST_F(HostedOrderTest, AMaxShowTemplateStartsUnchanged) {
  AutoStartTemplate &show = AddTemplate("Host_Show", kAutoMaxShowKind);
  // The 7 must survive although the order asks for 300, and the style in the same text must leave
  // no mark either.
  show.m_Properties.GetProperty("MaxShowForSlaves").SetInt(7);
  AutoNewOrder &order = AddOrder("HB", "Z-D HS-Show M-300 ES-15");
  manager->OnRecvNewOrder(order.order);
  auto *strategy = dynamic_cast<AutoStartedStrategy *>(order.StrategyOf());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), Strategy::kRunning);
  EXPECT_TRUE(strategy->adjusted.empty());
  EXPECT_EQ(strategy->Properties().GetProperty("MaxShowForSlaves").GetInt(), 7);
  EXPECT_TRUE(trace.Has("is not supported.!!!!   please use a Go-Along type of strategy"));
}

TEST_F(HostedOrderTest, OrdersOutsideTheHostedBranchesAreNotHosted) {
  AutoNewOrder &order = AddOrder("HX", "Z-D HS-Fast");
  // Calls the hosted step directly, so the false answer comes from the branch check alone and not
  // from the branch rules.
  EXPECT_FALSE(manager->StratgeyHost_OnRecvNewOrder(order.order));
  EXPECT_TRUE(trace.Has("Branch not a \"hosted branch\""));
  EXPECT_EQ(order.StrategyOf(), nullptr);
}

// --- the hosted adjustments

class HostedAdjustmentTest : public HostedOrderTest {
protected:
  // The strategy a hosted order of those items gets, with the template's
  // settings first set as given.
  AutoStartedStrategy *Start(const std::string &extra, const std::vector<std::pair<const char *, const char *>> &preset,
                             const char *side = "BUY") {
    // Presets go onto the shared template and stay there for the rest of the test. A later call in
    // the same test must set again whatever an earlier one changed, if it matters.
    for (const auto &[key, value] : preset)
      fast->m_Properties.GetProperty(key).SetText(value);
    AutoNewOrder &order = AddOrder("HB", "Z-D " + extra);
    // The side is replaced before the order is handled, because the direction of the price
    // adjustment depends on it.
    order.record->sideWord = side;
    manager->OnRecvNewOrder(order.order);
    return dynamic_cast<AutoStartedStrategy *>(order.StrategyOf());
  }
};

TEST_F(HostedAdjustmentTest, TheStyleMovesThePriceByTheLetterAndTheSide) {
  // The move is one cent. It turns around with the side (D with style 2 takes 2 to 3 for a buy, 2
  // to 1 for a sell), between a passive and an aggressive style (M takes a buy from 2 to 1 under
  // style 3, from 0 to 1 under style 9), and between the letters M and L. An unknown letter leaves
  // the cents alone, but the aggressive style still switches the avoiding off.
  const struct {
    const char *extra;
    const char *side;
    const char *letter;
    const char *cents;
    double centsAfter;
    const char *avoidBefore;
    bool avoid;
  } cases[] = {
      {"HS-Fast ES-2", "BUY", "D", "2", 3, "", true},
      {"HS-Fast ES-2", "SELL", "D", "2", 1, "", true},
      {"HS-Fast ES-3", "BUY", "M", "2", 1, "", true},
      {"HS-Fast ES-9", "BUY", "M", "0", 1, "Y", false},
      // A sell lowers the cents, never below 0.
      {"HS-Fast ES-9", "SELL", "M", "0", 0, "Y", false},
      {"HS-Fast ES-12", "SSHRT", "L", "2", 3, "Y", false},
      // The middle styles change nothing.
      {"HS-Fast ES-5", "BUY", "D", "2", 2, "Y", true},
      {"HS-Fast ES-9", "BUY", "X", "2", 2, "Y", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.extra) + " " + c.side + " " + c.letter);
    AutoStartedStrategy *strategy = Start(c.extra,
                                          {{"Price_MoreOrLessAgressive", c.letter},
                                           {"Price_MoreOrLessAgressive_Cents", c.cents},
                                           {"AvoidRemovingLiquidity", c.avoidBefore}},
                                          c.side);
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->Properties().GetProperty("Price_MoreOrLessAgressive_Cents").GetDouble(), c.centsAfter);
    EXPECT_EQ(IsYes(strategy->Properties().GetProperty("AvoidRemovingLiquidity")), c.avoid);
    // Counts to exactly one, so a repeated announcement fails just like a missing one.
    const bool centsAdjusted =
        std::count(strategy->adjusted.begin(), strategy->adjusted.end(), "Price_MoreOrLessAgressive_Cents") == 1;
    // The sell already at 0 stays at 0 and must therefore not be announced, although the style
    // tried to lower it.
    EXPECT_EQ(centsAdjusted, c.centsAfter != std::stod(c.cents));
  }
}

TEST_F(HostedAdjustmentTest, APassiveStyleAvoidsTakingUntilAQuarterBeforeTheFinish) {
  AutoStartedStrategy *strategy = Start("HS-Fast ES-1", {{"FinishTimeMaximum_HHMMSS", "153000"}});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("AvoidRemovingLiquidityUntil_HHMMSS").GetInt(), 151500);
  EXPECT_EQ(strategy->Properties().GetProperty("MaxShowForSlaves").GetInt(), 100);

  // The finish of the order, 15:05:00, replaces the 15:30:00 still on the template. Going back a
  // quarter has to borrow from the hour and gives 14:50:00; plain subtraction of 1500 would give
  // 149000, which is no time of day.
  strategy = Start("HS-Fast ES-1 E-150500", {});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("AvoidRemovingLiquidityUntil_HHMMSS").GetInt(), 145000);

  // The 0 clears the finish left by the first call. Without a finish the quarter is counted back
  // from 16:00:00, which gives 15:45:00.
  strategy = Start("HS-Fast ES-1", {{"FinishTimeMaximum_HHMMSS", "0"}});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("AvoidRemovingLiquidityUntil_HHMMSS").GetInt(), 154500);
}

TEST_F(HostedAdjustmentTest, AVeryAggressiveStyleTakesTheFarSide) {
  AutoStartedStrategy *strategy =
      Start("HS-Fast ES-13", {{"Price_MoreOrLessAgressive_Cents", "3"}, {"AvoidRemovingLiquidity", "Y"}});
  ASSERT_NE(strategy, nullptr);
  StrategyPropertyMap &settings = strategy->Properties();
  EXPECT_FALSE(IsYes(settings.GetProperty("AvoidRemovingLiquidity")));
  EXPECT_EQ(settings.GetProperty("Price_MoreOrLessAgressive_Cents").GetDouble(), 0);
  EXPECT_EQ(settings.GetProperty("Price_BidAskLastMid").GetInt(), 1);
}

TEST_F(HostedAdjustmentTest, PercentsGoToTheParticipationOrTheVolumeCap) {
  // The template already has a participation percent, so the PM value replaces it: 15 becomes 10.
  // The PN value is then not used, and the volume cap stays empty.
  AutoStartedStrategy *strategy = Start("HS-Fast PM-10 PN-20", {{"PercentGoAlong", "15"}});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("PercentGoAlong").GetDouble(), 10);
  EXPECT_EQ(strategy->Properties().GetProperty("MaxPercentOfMarketVolume").Value, "");

  // A participation of 0 counts as none, so this time the PN value sets the volume cap.
  strategy = Start("HS-Fast PM-10 PN-20", {{"PercentGoAlong", "0"}});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("MaxPercentOfMarketVolume").GetDouble(), 20);
}

TEST_F(HostedAdjustmentTest, ScaleSetsItsValuesAndAShowWhenThereIsNone) {
  // The preset of 0 means no show percent. The scale then brings its own value of 5, while the
  // second order keeps the 12 that its template has.
  AutoStartedStrategy *strategy = Start("HS-Fast ST-3 SP-0.05 SR-2 SM-2 PO-15", {{"PercentMaxShow", "0"}});
  ASSERT_NE(strategy, nullptr);
  StrategyPropertyMap &settings = strategy->Properties();
  EXPECT_EQ(settings.GetProperty("Scale_TierCount").GetInt(), 3);
  EXPECT_EQ(settings.GetProperty("Scale_PriceIncrement").GetDouble(), 0.05);
  EXPECT_EQ(settings.GetProperty("Scale_PriceRangePercent").GetDouble(), 2);
  EXPECT_EQ(settings.GetProperty("Scale_TierAllocMethod").GetInt(), 2);
  EXPECT_EQ(settings.GetProperty("PercentMaxShow").GetDouble(), 5);
  EXPECT_EQ(settings.GetProperty("PercentMarketOnOpen").GetDouble(), 15);

  strategy = Start("HS-Fast ST-3 SP-0.05", {{"PercentMaxShow", "12"}});
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->Properties().GetProperty("PercentMaxShow").GetDouble(), 12);
}

TEST_F(HostedAdjustmentTest, TheStartupDelayOfTheTemplate) {
  // Zero, empty and negative delays fall back to 20 seconds, a delay of 1 means no delayed start,
  // and other values count as seconds: 10:00:00 is 36000, so 45 gives 36045.
  const struct {
    const char *delay;
    int32_t startAt; // 0: no delayed start
  } cases[] = {{"0", 36020}, {"", 36020}, {"-5", 36020}, {"1", 0}, {"45", 36045}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.delay);
    AutoStartedStrategy *strategy = Start("HS-Fast", {{"HostedStrategyStartupDelay", c.delay}});
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->Properties().GetProperty("HostedStartTime_secondsPastMidnight").GetInt(), c.startAt);
  }
}

TEST_F(HostedAdjustmentTest, ASettingThatAlreadyHasTheValueIsNotAnnounced) {
  AutoStartedStrategy *strategy =
      Start("HS-Fast M-300 F-93000",
            {{"MaxShowForSlaves", "300"}, {"StartTimeMinimum_HHMMSS", "0"}, {"HostedStrategyStartupDelay", "1"}});
  ASSERT_NE(strategy, nullptr);
  // The show size was already 300, so only the start time, which goes from 0 to 93000, is
  // announced.
  EXPECT_EQ(strategy->adjusted, std::vector<std::string>{"StartTimeMinimum_HHMMSS"});
  // The trace still lists the unchanged show size, since it was asked for. The line break at the
  // end of the pattern makes sure that no further setting follows.
  EXPECT_TRUE(trace.Has("==> StartTime=93000  MaxShowForSlaves=300\n"));
}

// --- pre-assigned templates

TEST_F(StrategyManagerAutoTest, APreassignedTemplateStartsOnAFreshParentInTheGivenState) {
  AutoStartTemplate &plain = AddTemplate("Plain");
  // The customer text is empty, so a preassigned start does not depend on a Z item as the other
  // ways do.
  AutoNewOrder &order = AddOrder("BRA", "");
  manager->StartPreassignedStrategy(order.order, &plain, Strategy::kPausedState);
  Strategy *strategy = order.StrategyOf();
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), Strategy::kPausedState);
  EXPECT_TRUE(host.notices.empty());

  // While the router replays the day nothing starts and nothing is said.
  host.startupMode = true;
  AutoNewOrder &replayed = AddOrder("BRA", "");
  manager->StartPreassignedStrategy(replayed.order, &plain, Strategy::kRunning);
  EXPECT_EQ(replayed.StrategyOf(), nullptr);
  EXPECT_TRUE(host.notices.empty());
}

TEST_F(StrategyManagerAutoTest, APreassignedTemplateThatCannotStartIsReported) {
  AutoStartTemplate &plain = AddTemplate("Plain");
  AutoNewOrder &taken = AddOrder("BRA", "");
  manager->StartPreassignedStrategy(taken.order, &plain, Strategy::kRunning);
  ASSERT_NE(taken.StrategyOf(), nullptr);

  // The order pointers stay valid although further orders are added while the table is being
  // built, because the fixture stores each order behind its own pointer.
  const struct {
    const char *name;
    AutoNewOrder *order;
    StrategyTemplate *strategyTemplate;
    int ageSeconds;
    const char *ending;
  } cases[] = {
      {"no template", &AddOrder("BRA", ""), nullptr, 0, " order or strategy template is NULL"},
      {"no parent", &AddOrder("BRA", "", false), &plain, 0, " order or strategy template is NULL"},
      {"has a strategy", &taken, &plain, 0, " order already has a strategy"},
      {"old", &AddOrder("BRA", ""), &plain, 121, " PLAIN"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    c.order->Age(c.ageSeconds);
    host.notices.clear();
    manager->StartPreassignedStrategy(c.order->order, c.strategyTemplate, Strategy::kRunning);
    ASSERT_EQ(host.notices.size(), 1u);
    const StrategyNotice &notice = host.notices[0];
    // The elapsed time is reported in ticks: 121 seconds read 1210000000. The match is exact, so
    // the clock must stand still between building the order and the attempt to start it.
    const std::string start =
        "Start preassigned strategy failed, elap: " + std::to_string(c.ageSeconds * kAutoTicksPerSecond);
    // Searching backwards from position 0 can only match at the very beginning, so this tests that
    // the text starts with the expected words.
    EXPECT_EQ(notice.text.rfind(start, 0), 0u) << notice.text;
    EXPECT_EQ(notice.text.substr(notice.text.size() - std::string(c.ending).size()), c.ending);
    EXPECT_EQ(notice.errorLevel, 1);
    EXPECT_EQ(notice.branch, "BRA");
    EXPECT_EQ(notice.station, "ST7");
    EXPECT_EQ(notice.customer, "ACC1");
    EXPECT_EQ(notice.symbol, "IBM");
    EXPECT_EQ(notice.price, "25.10");
    EXPECT_EQ(notice.quantity, "5000");
  }
  // The single strategy is the one started on the taken order before the table; none of the failed
  // attempts may leave another behind.
  EXPECT_EQ(manager->GetStrategies().size(), 1u);
}

} // namespace
} // namespace qel
