// Tests of Strategy.
#include "app/tools/strategy/Strategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// Counts starts and keeps each state change as an (old, new) pair, so tests can tell a real first
// start from a mere change of state.
class RecordingStrategy : public Strategy {
public:
  explicit RecordingStrategy(StrategyTemplate &source) : Strategy(source) {}
  // The default copy also takes over starts and changes, so a copied strategy begins with its
  // source's recorded history, not an empty one.
  RecordingStrategy(const RecordingStrategy &other) = default;

  void Start() override { ++starts; }
  void OnTimer() override {}
  // The pair is stored first and then passed on, because the base class still has its own work to
  // do on a change.
  void OnStrategyStateChanged(int32_t oldState, int32_t newState) override {
    changes.emplace_back(oldState, newState);
    Strategy::OnStrategyStateChanged(oldState, newState);
  }

  int starts = 0;
  std::vector<std::pair<int32_t, int32_t>> changes;
};

// The parent's manager as far as a strategy's sends reach it.
class RecordingSender : public ParentOrderSender {
public:
  // Parameters are recorded before refuse is looked at, so a refused send still adds an entry to
  // sent.
  SlaveOrder *SendNewOrder(MasterOrder &parent, SlaveOrderParams &params) override {
    sent.push_back(params);
    if (refuse)
      return nullptr;
    // The parent takes ownership of the child; the pointer handed back is only borrowed. The
    // strategy key goes in with it, so a test can trace the child to its sender.
    SlaveOrder *child = parent.AddSlave(std::make_unique<SlaveOrder>(params.quantity, &parent, params.strategyKey));
    child->SetSentQuantity(params.quantity);
    return child;
  }
  bool CancelSlave(SlaveOrder &) override { return true; }
  SlaveOrder *ChangeOrderPrice(SlaveOrder &, double) override { return nullptr; }
  void RaiseStrategyKey(int32_t) override {}

  bool refuse = false;
  std::vector<SlaveOrderParams> sent;
};

// Wires a real manager, template manager and template to fake host, security and sender. Tests
// change the template or host first and then call Make, since a strategy copies its settings when
// it is built.
class StrategyTest : public ::testing::Test {
protected:
  StrategyTest() {
    // The loop is installed before the managers are built, and it runs on the test clock, so time
    // moves only when a test moves it.
    plat::SetLoop(&m_loop);
    // The strategies write their files below this folder, which is why LogFolder starts from the
    // same path.
    m_host.programFolder = m_env.path() + "/";
    m_host.securities["IBM"] = &m_security;
    m_manager = std::make_unique<StrategyManager>(RolesOf(m_host));
    m_templates = std::make_unique<StrategyTemplateManager>(m_manager.get(), m_env.File("StrategyTemplates"));
    // The two managers point at each other: the template manager got its pointer on construction,
    // and this call supplies the way back.
    m_manager->SetTemplateManager(m_templates.get());
    m_template = std::make_unique<StrategyTemplate_MaxShow>(m_templates.get());
    m_template->SetName("SHOW100");
    m_template->SetBenchmark("VWAP");
    m_template->SetDestination("ARCA;");
    // With this set, a strategy's SendNewOrder for m_parent ends in RecordingSender.
    m_parent.SetManager(&m_sender);
  }
  // Strategies go first because each one takes itself out of the manager's list as it is
  // destroyed. The manager follows while the template manager it points to is still alive.
  ~StrategyTest() override {
    m_strategies.clear();
    m_manager.reset();
  }

  // The vector holds pointers, so a returned reference stays good when later calls make the vector
  // grow. It ends with m_strategies.clear().
  RecordingStrategy &Make() {
    m_strategies.push_back(std::make_unique<RecordingStrategy>(*m_template));
    return *m_strategies.back();
  }
  RecordingStrategy &MakeAssigned() {
    RecordingStrategy &strategy = Make();
    strategy.AssignMasterOrder(m_parent);
    return strategy;
  }
  std::string LogFolder() const { return m_env.path() + "/StrategyLogs"; }
  // Returns bare names without the folder, in the order FindFiles gives them; the pattern may hold
  // wildcards.
  std::vector<std::string> LogFiles(const std::string &pattern) const {
    std::vector<std::string> names;
    for (const plat::FindData &file : plat::FindFiles(LogFolder() + "/" + pattern))
      names.push_back(file.name);
    return names;
  }

  // Declaration order counts: m_loop takes the clock of m_env, so m_env must be built before it
  // and destroyed after it.
  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  FakeStrategyHost m_host;
  FakeSecurity m_security{"IBM"};
  RecordingSender m_sender;
  MasterOrder m_parent{"LRX-BRA-17", "IBM", "B"};
  std::unique_ptr<StrategyManager> m_manager;
  std::unique_ptr<StrategyTemplateManager> m_templates;
  std::unique_ptr<StrategyTemplate> m_template;
  std::vector<std::unique_ptr<RecordingStrategy>> m_strategies;
};

// --- construction and binding

TEST_F(StrategyTest, BuildsFromItsTemplateAndRegisters) {
  // Keys continue above the host's floor, so with a floor of 40 the first strategy gets 41.
  m_host.strategyKeyFloor = 40;
  RecordingStrategy &strategy = Make();
  EXPECT_EQ(strategy.GetState(), Strategy::kNeverStarted);
  EXPECT_EQ(strategy.m_TemplateName, "SHOW100");
  EXPECT_EQ(strategy.m_Benchmark, "VWAP");
  EXPECT_EQ(strategy.m_Destination, "ARCA;");
  EXPECT_EQ(strategy.GetKey(), 41);
  EXPECT_EQ(strategy.GetManager(), m_manager.get());
  // Neither the fixture nor this test sets this property; the Y is a default.
  EXPECT_EQ(strategy.m_Properties.GetProperty("ReloadAfterEveryExecution").Value, "Y");
  EXPECT_FALSE(strategy.m_LogRequested);
  EXPECT_EQ(strategy.GetName(), "");
  ASSERT_EQ(m_manager->GetStrategies().size(), 1u);
  EXPECT_EQ(m_manager->GetStrategies()[0], &strategy);

  // The strategy has its own copy: the template may change or go.
  m_template->SetIntProperty("FixedQuantityToShow", 500);
  // The template was changed after Make, so the strategy's own property is still empty.
  EXPECT_EQ(strategy.m_Properties.GetProperty("FixedQuantityToShow").Value, "");

  strategy.AssignMasterOrder(m_parent);
  // The name was empty until now; it is the parent's name, "_using_" and the template's name.
  EXPECT_EQ(strategy.GetName(), "LRX-BRA-17_using_SHOW100");
  EXPECT_EQ(strategy.GetMasterOrder(), &m_parent);
  EXPECT_EQ(strategy.GetSymbol(), "IBM");
}

// A copy for another parent keeps the settings and takes a new number.
TEST_F(StrategyTest, CopyTakesANewSerialNumberAndNoParent) {
  // Must come before MakeAssigned, because the request is read when the strategy is built.
  m_template->SetStrategyLogRequested();
  RecordingStrategy &first = MakeAssigned();
  first.m_PartialQuantity = 300;
  // The source is put into Running so that the checks below prove the copy falls back to Never
  // Started and does not merely inherit a fresh state.
  first.ChangeState(Strategy::kRunning);
  m_strategies.push_back(std::make_unique<RecordingStrategy>(first));
  RecordingStrategy &copy = *m_strategies.back();
  // The copy draws the next key from the same count, so the two never share a number in the
  // manager's list.
  EXPECT_EQ(copy.GetKey(), first.GetKey() + 1);
  EXPECT_EQ(copy.GetState(), Strategy::kNeverStarted);
  EXPECT_FALSE(copy.m_HasBeenStarted);
  EXPECT_EQ(copy.GetMasterOrder(), nullptr);
  EXPECT_EQ(copy.m_Benchmark, "VWAP");
  EXPECT_EQ(copy.m_Destination, "ARCA;");
  EXPECT_EQ(copy.m_PartialQuantity, 300);
  EXPECT_TRUE(copy.m_LogRequested);
  EXPECT_EQ(copy.m_Properties.GetProperty("$$Name").Value, "SHOW100");
  EXPECT_EQ(m_manager->GetStrategies().size(), 2u);
}

// The timer slows down as strategies leave: 20 left gives 50 ms, 6 gives 62, 2 gives 125, and both
// 1 and 0 give 166.
TEST_F(StrategyTest, LeavingTheManagerResetsItsTimer) {
  const std::pair<int, int> cases[] = {{0, 166}, {1, 166}, {2, 125}, {6, 62}, {20, 50}};
  for (const auto &[left, interval] : cases) {
    // One more than needed is made, since the last one then leaves. For the case of 2 left, three
    // are built.
    for (int i = 0; i < left + 1; ++i)
      Make();
    RecordingStrategy &leaving = *m_strategies.back();
    // Only the manager's list changes here; the object lives on until clear() below, so its
    // destructor runs for a strategy that has already left.
    leaving.RemoveFromManager();
    EXPECT_EQ(m_manager->GetTargetIntervalMs(), interval) << left;
    EXPECT_EQ(m_manager->GetStrategies().size(), static_cast<size_t>(left));
    m_strategies.clear();
    // Each case must start from an empty manager, or its count of strategies would include those
    // of the case before.
    EXPECT_TRUE(m_manager->GetStrategies().empty());
  }
}

TEST_F(StrategyTest, DestructionLeavesTheManagerAndClosesItsWindows) {
  RecordingStrategy &strategy = Make();
  // The key is read now because the reference is dead once the vector is cleared.
  const int32_t id = strategy.GetKey();
  m_strategies.clear();
  EXPECT_TRUE(m_manager->GetStrategies().empty());
  // The window port is told exactly once, by key, so windows opened under that key can be closed.
  EXPECT_EQ(m_host.windows.gone, std::vector<int32_t>{id});
}

TEST_F(StrategyTest, ItsAlertBoxOpensThroughTheWindowPortUnderItsId) {
  RecordingStrategy &strategy = Make();
  for (const bool shown : {true, false}) {
    // Emptied for each round, so the expected list holds just the one message of that round.
    m_host.windows.messages.clear();
    m_host.windows.showsMessages = shown;
    // The result is whatever the port answers. The message is recorded in both rounds, and the
    // call takes caption then text while the record holds text then caption.
    EXPECT_EQ(strategy.ShowAlertBox("Price Change Error", "Price must be different than order price."), shown);
    using Message = RecordingStrategyWindows::Message;
    const std::vector<Message> expected{
        {strategy.GetKey(), "Price must be different than order price.", "Price Change Error"}};
    EXPECT_EQ(m_host.windows.messages, expected);
  }
}

TEST_F(StrategyTest, QuoteRecordIsLookedUpOnceForTheParent) {
  RecordingStrategy &strategy = Make();
  // Without a parent there is no symbol to look up, and the answer is null. That null is not
  // remembered, or the lookup after AssignMasterOrder would fail.
  EXPECT_EQ(strategy.GetQuoteRecord(), nullptr);
  strategy.AssignMasterOrder(m_parent);
  // Only the address matters: the test compares the pointer and never reads through it as a quote
  // record.
  const auto *record = reinterpret_cast<const dov::Tarv3Security *>(&m_security);
  m_host.quoteRecords["IBM"] = record;
  EXPECT_EQ(strategy.GetQuoteRecord(), record);
  // With the host's map emptied a second lookup would find nothing, so the same pointer below
  // shows that the strategy kept the first result.
  m_host.quoteRecords.clear();
  EXPECT_EQ(strategy.GetQuoteRecord(), record);
}

// --- state

TEST_F(StrategyTest, OnlyTheFirstMoveToRunningStartsTheWork) {
  RecordingStrategy &strategy = MakeAssigned();
  strategy.ChangeState(Strategy::kRunning);
  EXPECT_EQ(strategy.starts, 1);
  EXPECT_TRUE(strategy.m_HasBeenStarted);
  strategy.ChangeState(Strategy::kPausedState);
  strategy.ChangeState(Strategy::kRunning);
  // Running to Running is repeated on purpose: it is still reported as a change, but it starts
  // nothing.
  strategy.ChangeState(Strategy::kRunning);
  EXPECT_EQ(strategy.starts, 1);
  // States by number: 0 is Never Started, 2 Running, 3 Paused. The last pair is the repeated
  // Running.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 2}, {2, 3}, {3, 2}, {2, 2}};
  EXPECT_EQ(strategy.changes, expected);
  // One notice for each of the four ChangeState calls, so index 1 belongs to the pause.
  ASSERT_EQ(m_host.doneNotices.size(), 4u);
  EXPECT_EQ(m_host.doneNotices[1].state, Strategy::kPausedState);
  EXPECT_EQ(m_host.doneNotices[1].parent, &m_parent);

  // A kind asking to wait first: Start Pending, then the first Running
  // still counts as no first start (it was not Never Started).
  RecordingStrategy &pending = MakeAssigned();
  pending.ChangeState(Strategy::kStartPending);
  pending.ChangeState(Strategy::kRunning);
  // Start() depends on the old state being Never Started. Here it was Start Pending, so a kind
  // that waits has to begin its work itself.
  EXPECT_EQ(pending.starts, 0);
}

// Above 90 % memory load the first start is refused: ERROR, a notice for
// the router and a commentary line, and the work never starts.
TEST_F(StrategyTest, FirstStartIsRefusedAboveNinetyPercentMemory) {
  // Exactly 90 is still allowed; the refusal begins at 91.
  m_host.probe.memoryLoad = 90;
  RecordingStrategy &fine = MakeAssigned();
  fine.ChangeState(Strategy::kRunning);
  EXPECT_EQ(fine.GetState(), Strategy::kRunning);
  EXPECT_TRUE(m_host.routerMessages.empty());

  m_host.probe.memoryLoad = 91;
  RecordingStrategy &refused = MakeAssigned();
  refused.ChangeState(Strategy::kRunning);
  EXPECT_EQ(refused.GetState(), Strategy::kError);
  EXPECT_EQ(refused.starts, 0);
  // The move to ERROR on a refusal does not pass through OnStrategyStateChanged, so a derived
  // class gets no call for it.
  EXPECT_TRUE(refused.changes.empty());
  EXPECT_FALSE(refused.m_HasBeenStarted);
  ASSERT_EQ(m_host.routerMessages.size(), 1u);
  EXPECT_EQ(m_host.routerMessages[0].destination, "NOTICE");
  EXPECT_EQ(m_host.routerMessages[0].type, 'X');
  const std::string &notice = m_host.routerMessages[0].text;
  EXPECT_NE(notice.find("Ord=\"LRX-BRA-17\""), std::string::npos) << notice;
  EXPECT_NE(notice.find("Can NOT start strategy because memory usage is up to 91%"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Br=\"BRA\""), std::string::npos) << notice;
  EXPECT_NE(notice.find("Tr=\"TRD\""), std::string::npos) << notice;
  ASSERT_EQ(refused.GetCommentary().size(), 1u);
  EXPECT_NE(refused.GetCommentary()[0].find(
                "!#!#!#!#! Can NOT start strategy for LRX-BRA-17 because memory usage is up to 91% !#!#!#!#!#!"),
            std::string::npos);

  // A later Running is no first start; without a router nothing is sent.
  refused.ChangeState(Strategy::kRunning);
  // The old state is now ERROR, not Never Started, so neither the memory check nor Start() runs
  // again.
  EXPECT_EQ(refused.starts, 0);
  m_host.routerOpen = false;
  RecordingStrategy &offline = MakeAssigned();
  offline.ChangeState(Strategy::kRunning);
  // The refusal itself does not depend on the router: the state is still ERROR, and only the
  // notice is dropped.
  EXPECT_EQ(offline.GetState(), Strategy::kError);
  // Still the one message from the first refusal.
  EXPECT_EQ(m_host.routerMessages.size(), 1u);
}

TEST(StrategyStateNameTest, NamesOfTheStates) {
  const char *names[] = {"Never Started", "Start Pending", "Running", "Paused", "Done", "Foreign", "Removed", "ERROR"};
  for (int32_t state = 0; state < 8; ++state)
    EXPECT_STREQ(Strategy::GetStateName(state), names[state]);
  EXPECT_STREQ(Strategy::GetStateName(8), "??");
  EXPECT_STREQ(Strategy::GetStateName(-1), "??");
}

// --- child orders

TEST_F(StrategyTest, SendsChildrenThroughTheParentsManager) {
  RecordingStrategy &strategy = MakeAssigned();
  // The arguments are quantity, price, route, time in force, maximum show, no-route-away and
  // minimum quantity. A null price means that none was given.
  SlaveOrder *child = strategy.SendNewOrder(m_parent, 200, nullptr, "ARCA", "OC", "100", true, "50");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetStrategyKey(), strategy.GetKey());
  ASSERT_EQ(m_sender.sent.size(), 1u);
  const SlaveOrderParams &params = m_sender.sent[0];
  EXPECT_EQ(params.quantity, 200);
  // A null price arrives as an absent value and not as an empty text, so the receiver can tell the
  // two apart.
  EXPECT_FALSE(params.priceText.has_value());
  EXPECT_EQ(params.route, "ARCA");
  EXPECT_EQ(params.timeInForce, "OC");
  EXPECT_EQ(params.maxShow, "100");
  EXPECT_TRUE(params.noRouteAway);
  EXPECT_EQ(params.minQuantity, "50");
  EXPECT_EQ(params.strategyKey, strategy.GetKey());
  EXPECT_TRUE(m_host.errBoxes.empty());
  // A child within the limits leaves neither an error box nor a queued notice.
  EXPECT_TRUE(m_manager->GetTypeXQueue().empty());

  strategy.SendNewOrder(m_parent, 100, "12.5", nullptr, nullptr, nullptr, false, nullptr);
  ASSERT_EQ(m_sender.sent.size(), 2u);
  EXPECT_EQ(m_sender.sent[1].priceText, "12.5");
  // A null route becomes an empty text, while a null time in force stays absent; the two are not
  // treated alike.
  EXPECT_EQ(m_sender.sent[1].route, "");
  EXPECT_FALSE(m_sender.sent[1].timeInForce.has_value());
  EXPECT_FALSE(m_sender.sent[1].noRouteAway);

  m_sender.refuse = true;
  // A refusal from the parent's manager comes back to the caller as null, so callers must test the
  // result.
  EXPECT_EQ(strategy.SendNewOrder(m_parent, 100, nullptr, nullptr, nullptr, nullptr, false, nullptr), nullptr);
  // This parent was never given a manager, and the send must answer null instead of calling
  // through the missing pointer.
  MasterOrder orphan("LRX-BRA-18", "IBM", "B");
  EXPECT_EQ(strategy.SendNewOrder(orphan, 100, nullptr, nullptr, nullptr, nullptr, false, nullptr), nullptr);
}

// A child over the limits is kept; the router, the commentary and the user
// hear of it. A child just sent is checked by the quantity it asked for and
// the security's price.
TEST_F(StrategyTest, ChildOverTheLimitsIsKeptAndReported) {
  // The limits are exclusive: 500 shares at 100 make 50,000 dollars, which meets both limits
  // exactly and passes.
  RecordingStrategy &strategy = MakeAssigned();
  m_host.shareLimit = 500;
  m_host.dollarLimit = 50000;
  m_security.last = 100;
  EXPECT_EQ(strategy.CheckChildOrder(
                *strategy.SendNewOrder(m_parent, 500, nullptr, nullptr, nullptr, nullptr, false, nullptr)),
            std::nullopt);
  EXPECT_TRUE(m_host.errBoxes.empty());

  // 600 shares at 100 make 60,000 dollars, over both limits. SendNewOrder does this check itself;
  // the test makes no call to CheckChildOrder for it.
  SlaveOrder *child = strategy.SendNewOrder(m_parent, 600, nullptr, nullptr, nullptr, nullptr, false, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(m_parent.GetSlaves().size(), 2u);
  ASSERT_EQ(m_host.errBoxes.size(), 1u);
  // Each broken limit adds its name and a tab, so both reasons stand in one box and the text ends
  // with a tab.
  const std::string review =
      "the Child order " + child->GetName() + " should be reviewed, \r\nbecause Quantity Limit\tDollar Limit\t";
  EXPECT_EQ(m_host.errBoxes[0], std::make_pair(review, std::string("Child Order Check Warning")));
  // The notice waits in the manager's queue under the name NOTICE; it is not sent to the router
  // from here.
  ASSERT_EQ(m_manager->GetTypeXQueue().size(), 1u);
  EXPECT_EQ(m_manager->GetTypeXQueue()[0].name, "NOTICE");
  EXPECT_NE(m_manager->GetTypeXQueue()[0].text.find("Child Order Check Warning: Quantity Limit"), std::string::npos);
  EXPECT_NE(m_manager->GetTypeXQueue()[0].text.find("Sym=\"IBM\""), std::string::npos);
  ASSERT_FALSE(strategy.GetCommentary().empty());
  EXPECT_NE(strategy.GetCommentary().back().find("should be reviewed"), std::string::npos);
}

// The first cases are participants with a route of their own; an unknown name and an empty one
// both fall back to INET.
TEST(StrategyRouteTest, ParticipantsMapToTheirRoutes) {
  testkit::StationEnv env;
  const std::pair<const char *, const char *> cases[] = {
      {"ISLD", "DATK"}, {"CINN", "DATK"}, {"INET", "DATK"},   {"ARCA", "TAL"},  {"ARCX", "TAL"},
      {"BTRD", "TAL"},  {"BRUT", "BRUT"}, {"AMEX", "AMEX"},   {"INCA", "INET"}, {"ADFN", "INET"},
      {"CMS", "CMS"},   {"NYSE", "CMS"},  {"BOSX", "NSDQBX"}, {"XYZ", "INET"},  {"", "INET"}};
  for (const auto &[participant, route] : cases)
    EXPECT_EQ(MapParticipantToRoute(participant), route) << participant;
  // From here unknown participants take this setting instead of INET, cut to seven characters:
  // OTCROUTE99 becomes OTCROUT.
  dov::WriteIniString("PointNClick", "DefaultOTCQueName", "OTCROUTE99");
  // Matching is exact. Lower case or a trailing blank makes the participant unknown, so it gets
  // the default, while ISLD below keeps its own route.
  EXPECT_EQ(MapParticipantToRoute("isld"), "OTCROUT");
  EXPECT_EQ(MapParticipantToRoute("ISLD "), "OTCROUT");
  EXPECT_EQ(MapParticipantToRoute("ISLD"), "DATK");
}

// --- the clock

class StrategyClockTest : public StrategyTest {
protected:
  // New York time of a summer day (UTC-4).
  void SetNewYork(int hour, int minute, int second) {
    plat::SystemTime midnight{};
    midnight.wYear = 2026;
    midnight.wMonth = 7;
    midnight.wDay = 15;
    plat::FileTime utc = 0;
    ASSERT_TRUE(plat::SystemTimeToFileTime(midnight, utc));
    // The hours are added to midnight as a span, so a late hour rolls into the next UTC day:
    // 23:59:59 becomes 03:59:59 on the 16th.
    m_env.clock.SetUtc(utc + ((hour + 4) * 3600 + minute * 60 + second) * plat::kFileTimePerSecond);
  }
};

// The sources are tried in order: the caller's argument, then the consensus from the child orders,
// then the host's clock skew. Each step below adds a stronger one.
TEST_F(StrategyClockTest, AdjustmentComesFromTheFirstKnownSource) {
  RecordingStrategy &strategy = Make();
  SetNewYork(10, 0, 0);
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 36000);
  // With no source known the time is used as it is, 10 * 3600 = 36000, and the manager's value
  // stays unknown.
  EXPECT_EQ(m_manager->m_AdjustmentForClockSkew_secondsPastMidnight, kUnknownSeconds);

  m_host.clockSkew = 2 * plat::kFileTimePerSecond; // local clock 2 s ahead
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 35998);
  // The sign turns round: a clock 2 s ahead needs -2, and the manager stores that for later calls.
  EXPECT_EQ(m_manager->m_AdjustmentForClockSkew_secondsPastMidnight, -2);
  m_manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus = 3;
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 36003);
  // The argument of -1 wins over the consensus of 3, giving 36000 - 1.
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(-1), 35999);

  // A zero skew leaves the last value; a part second truncates toward zero.
  m_manager->m_AdjustmentForClockSkew_fromMySlaves_Consensus = kUnknownSeconds;
  m_host.clockSkew = 0;
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 35998);
  // The local clock is 1.5 s behind, so the adjustment is +1.5 and truncates to 1, giving 36001.
  m_host.clockSkew = -plat::kFileTimePerSecond * 3 / 2;
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 36001);
}

TEST_F(StrategyClockTest, CrossingFourOClockIsLogged) {
  const dov::ScopedTraceLines trace;
  RecordingStrategy &strategy = Make();
  SetNewYork(15, 59, 59);
  // 15:59:59 is 57599 and the argument adds 2, so the raw time lies before 16:00 and the adjusted
  // time after it. That crossing is what triggers the trace line.
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(2), 57601);
  EXPECT_TRUE(trace.Has("un-adjusted clock: 15:59:59      adjustment=2  adjSource=adjustment_forClockSkew_fromMySlaves"
                        "      adjusted clock: 16:00:01"));
  // Near midnight the result is not wrapped.
  SetNewYork(23, 59, 59);
  // 86399 + 5 goes past the 86400 seconds of a day, so callers must accept values above that.
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(5), 86404);
}

// The offset follows the United States rule on every call: a session that
// runs across the change of the clocks reads the new offset.
TEST_F(StrategyClockTest, NewYorkOffsetFollowsTheDaylightRule) {
  RecordingStrategy &strategy = Make();
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 3;
  utc.wDay = 8; // the second Sunday of March
  utc.wHour = 6;
  utc.wMinute = 59;
  m_env.clock.SetUtc(utc);
  // 06:59 UTC is still standard time, five hours behind, so New York reads 01:59.
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 1 * 3600 + 59 * 60);
  utc.wHour = 7;
  utc.wMinute = 0;
  m_env.clock.SetUtc(utc);
  // One minute later the offset is four hours and the clock reads 03:00; the hour from 2 to 3 does
  // not exist that day. The same strategy object is asked, so no offset may be kept between calls.
  EXPECT_EQ(strategy.GetSecondsPastMidnight_Now(kUnknownSeconds), 3 * 3600);
}

// --- log and commentary

class StrategyEngineCommentaryTest : public StrategyTest {
protected:
  // Tests start at 10:11:12, which is the time seen in the expected stamps and file names.
  StrategyEngineCommentaryTest() { SetLocalTime(10, 11, 12); }
  // The given time is set as UTC without an offset, unlike SetNewYork, and the commentary stamps
  // show the same digits.
  void SetLocalTime(int hour, int minute, int second) {
    plat::SystemTime day{};
    day.wYear = 2026;
    day.wMonth = 7;
    day.wDay = 15;
    day.wHour = static_cast<uint16_t>(hour);
    day.wMinute = static_cast<uint16_t>(minute);
    day.wSecond = static_cast<uint16_t>(second);
    plat::FileTime utc = 0;
    plat::SystemTimeToFileTime(day, utc);
    m_env.clock.SetUtc(utc);
  }
  // A parent with 1500 shares out in one child.
  void GiveParentQuantity() {
    // The quantity reaches the parent through a sent child, because the file name and window title
    // are built from it.
    SlaveOrderParams params;
    params.quantity = 1500;
    m_sender.SendNewOrder(m_parent, params);
  }
  // Holds only after GiveParentQuantity(); without it the quantity in the name is 0.
  std::string CommentaryPath() const { return LogFolder() + "/LRX-BRA-17__StrategyCommentary_for__B_1500_IBM.txt"; }
};

TEST_F(StrategyEngineCommentaryTest, CommentaryGoesToListFileAndWindow) {
  GiveParentQuantity();
  RecordingStrategy &strategy = MakeAssigned();
  strategy.ShowCommentary();
  ASSERT_EQ(m_host.windows.shown.size(), 1u);
  EXPECT_EQ(m_host.windows.shown[0],
            std::make_pair(strategy.GetKey(), std::string("LRX-BRA-17 [B 1,500 IBM] Commentary from SHOW100")));

  strategy.AddToCommentary("sent %d at %s", 100, "12.50");
  // The finished text holds percent signs of its own, so it would be damaged if it were used as a
  // format a second time.
  strategy.AddToCommentary("%s", "100% of 5%s");
  const std::vector<std::string> expected = {"10:11:12.000  sent 100 at 12.50", "10:11:12.000  100% of 5%s"};
  EXPECT_EQ(strategy.GetCommentary(), expected);
  EXPECT_EQ(strategy.m_CommentaryFileName, CommentaryPath());
  // The header is written once, when the file is created. Its leading "!" marks it as no
  // commentary line.
  const std::string header =
      "!Trader: TRD    Branch: BRA    Computer: TESTPC  User: trader  CurDir: " + plat::GetCurrentDirectory() + "\r\n";
  EXPECT_EQ(testkit::ReadAll(CommentaryPath()), header + expected[0] + "\r\n" + expected[1] + "\r\n");
  // One refresh for each line added, since the window is open.
  EXPECT_EQ(m_host.windows.refreshed, (std::vector<int32_t>{strategy.GetKey(), strategy.GetKey()}));
  // Without the log requested there is no strategy log.
  EXPECT_TRUE(LogFiles("*StrategyLog__*").empty());

  // With no parent there is no name, side or symbol for the title, so a general one is used.
  RecordingStrategy &unbound = Make();
  unbound.ShowCommentary();
  EXPECT_EQ(m_host.windows.shown.back().second, "Strategy Commentary:   ");
}

// Status lines ("*") reach only an open window's status line, and fade
// after 20 seconds on the next refresh.
TEST_F(StrategyEngineCommentaryTest, StatusLinesOnlyTouchTheOpenWindow) {
  const dov::ScopedTraceLines trace;
  // The levels are raised so that the missing trace of a status line proves it is not traced at
  // all. The ordinary line further down does appear at these levels.
  dov::SetBugOutTraceLevel(4);
  dov::SetBugOutDebugLevel(4);
  RecordingStrategy &strategy = MakeAssigned();
  strategy.AddToCommentary("*waiting for %s", "quotes");
  // No window is open yet, so the status line is dropped and not kept for later.
  EXPECT_EQ(strategy.GetCommentaryStatus(), "");
  EXPECT_TRUE(m_host.windows.refreshed.empty());

  strategy.ShowCommentary();
  strategy.AddToCommentary("*waiting for %s", "quotes");
  EXPECT_EQ(strategy.GetCommentaryStatus(), "10:11:12.000  *waiting for quotes");
  EXPECT_EQ(m_host.windows.refreshed.size(), 1u);
  EXPECT_TRUE(strategy.GetCommentary().empty());
  // The folder is checked first, because it may not exist when nothing was written.
  EXPECT_FALSE(plat::FileExists(LogFolder()) && !LogFiles("*Commentary*").empty());
  EXPECT_FALSE(trace.Has("waiting for quotes"));

  // Exactly 20,000 ms is not yet too old; one more millisecond is. The status is checked only when
  // a line is added, hence a new line after each step.
  m_env.clock.AdvanceMs(20000);
  strategy.AddToCommentary("a line");
  EXPECT_EQ(strategy.GetCommentaryStatus(), "10:11:12.000  *waiting for quotes");
  m_env.clock.AdvanceMs(1);
  strategy.AddToCommentary("another line");
  EXPECT_EQ(strategy.GetCommentaryStatus(), "");
  EXPECT_TRUE(trace.Has("LRX-BRA-17_using_SHOW100]  IBM  Commentary:    another line"));

  // Closing the window brings back the first case: later status lines are dropped.
  strategy.OnCommentaryWindowClosed();
  strategy.AddToCommentary("*gone");
  EXPECT_EQ(strategy.GetCommentaryStatus(), "");
}

// After a restart the first line of the same parent reloads the day's lines
// from the file and appends to it; a state change closes the file and the
// next line reloads it again.
TEST_F(StrategyEngineCommentaryTest, RestartReloadsTheDaysLines) {
  GiveParentQuantity();
  plat::CreateDirectory(LogFolder());
  // The old file mixes lines to keep with a header, trailing blanks, a line too short to hold a
  // stamp and an empty line.
  testkit::WriteAll(CommentaryPath(), "!Trader: OLD\r\n09:00:00.000  earlier line END   \t\r\nshort\r\n\r\n"
                                      "09:30:00.000  second\r\n");
  RecordingStrategy &strategy = MakeAssigned();
  strategy.AddToCommentary("new line");
  // Only the two stamped lines come back, without their trailing blanks, and they stand before the
  // new one.
  const std::vector<std::string> expected = {"09:00:00.000  earlier line END", "09:30:00.000  second",
                                             "10:11:12.000  new line"};
  EXPECT_EQ(strategy.GetCommentary(), expected);
  // Reloading does not rewrite the file: the skipped lines and blanks stay, no second header is
  // added, and the new line goes at the end.
  EXPECT_EQ(testkit::ReadAll(CommentaryPath()),
            "!Trader: OLD\r\n09:00:00.000  earlier line END   \t\r\nshort\r\n\r\n09:30:00.000  second\r\n"
            "10:11:12.000  new line\r\n");

  strategy.ChangeState(Strategy::kRunning); // closes the file
  // A line the file does not have. It vanishes on the next reload, which shows that the list is
  // replaced by the file's content and not merged with it.
  strategy.m_Commentary.push_back("10:11:12.000  kept only in memory");
  strategy.AddToCommentary("after start");
  // Two old lines, "new line" and "after start" make four.
  EXPECT_EQ(strategy.GetCommentary().size(), 4u);
  EXPECT_EQ(strategy.GetCommentary().back(), "10:11:12.000  after start");
  EXPECT_EQ(strategy.GetCommentary()[2], "10:11:12.000  new line");
}

// The log is written only when the template asks for it and a parent is
// assigned; two strategies of one parent in the same second share a file and
// both keep their lines.
TEST_F(StrategyEngineCommentaryTest, StrategyLogWhenRequested) {
  m_template->SetStrategyLogRequested();
  RecordingStrategy &first = Make();
  first.StrategyLog("before the parent %d", 1);
  // The template asked for the log, but without a parent no file is made and the line is lost.
  EXPECT_FALSE(plat::FileExists(LogFolder()) && !LogFiles("*StrategyLog__*").empty());

  first.AssignMasterOrder(m_parent);
  RecordingStrategy &second = MakeAssigned();
  first.StrategyLog("first %s", "one");
  second.StrategyLog("second %s", "two");
  first.AddToCommentary("said %d", 5);
  // The name holds the parent and the second of opening, so both strategies arrive at the same
  // file. Commentary is written to this log as well.
  EXPECT_EQ(LogFiles("*StrategyLog__*"), std::vector<std::string>{"LRX-BRA-17__StrategyLog__10-11-12.txt"});
  const std::string path = LogFolder() + "/LRX-BRA-17__StrategyLog__10-11-12.txt";
  m_strategies.clear(); // closing flushes
  const std::string text = testkit::ReadAll(path);
  EXPECT_NE(text.find("10:11:12.000 first one\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("10:11:12.000 second two\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("10:11:12.000 said 5\r\n"), std::string::npos) << text;
  // The destructor writes its own last line before it closes the log, so the file must still be
  // open at that point.
  EXPECT_NE(text.find("Strategy::~Strategy()[LRX-BRA-17_using_SHOW100]  !!!-- shutdown. --!!!"), std::string::npos);
}

// A Done strategy closes its log after each line; the next line opens a file
// named after its own time.
TEST_F(StrategyEngineCommentaryTest, DoneStrategyClosesItsFilesAfterEachLine) {
  m_template->SetStrategyLogRequested();
  RecordingStrategy &strategy = MakeAssigned();
  strategy.ChangeState(Strategy::kRunning);
  strategy.ChangeState(Strategy::kDoneState);
  strategy.StrategyLog("done");
  strategy.AddToCommentary("finished");
  // Both handles are closed again after each line, so a finished strategy holds no open file.
  EXPECT_EQ(strategy.m_hLogFile, nullptr);
  EXPECT_EQ(strategy.m_hCommentaryFile, nullptr);
  // The log was closed, so the next line opens a new one named 10-11-40 beside the one named
  // 10-11-12.
  SetLocalTime(10, 11, 40);
  strategy.StrategyLog("later");
  EXPECT_EQ(LogFiles("*StrategyLog__*").size(), 2u);
}

// A symbol holding a folder separator stays one file name in the log folder.
TEST_F(StrategyEngineCommentaryTest, SymbolWithSlashStaysInTheLogFolder) {
  MasterOrder parent("LRX-BRA-19", "BRK/B", "S");
  RecordingStrategy &strategy = Make();
  strategy.AssignMasterOrder(parent);
  strategy.AddToCommentary("line");
  // The slash becomes an underscore; left in, it would be read as a folder. The quantity is 0
  // because this parent has sent no child.
  EXPECT_EQ(strategy.m_CommentaryFileName, LogFolder() + "/LRX-BRA-19__StrategyCommentary_for__S_0_BRK_B.txt");
  EXPECT_TRUE(plat::FileExists(strategy.m_CommentaryFileName));
}

// Files that cannot be opened are logged; the commentary still reaches the
// list and the window, and the log tries again on its next line.
TEST_F(StrategyEngineCommentaryTest, UnopenableFilesAreLoggedAndCommentaryGoesOn) {
  const dov::ScopedTraceLines trace;
  // Folders where the files should be.
  plat::CreateDirectory(LogFolder());
  // A folder of the same name makes the open fail. The names must match exactly what the strategy
  // builds: quantity 0, and the fixture's time for the log.
  plat::CreateDirectory(LogFolder() + "/LRX-BRA-17__StrategyCommentary_for__B_0_IBM.txt");
  plat::CreateDirectory(LogFolder() + "/LRX-BRA-17__StrategyLog__10-11-12.txt");
  m_template->SetStrategyLogRequested();
  RecordingStrategy &strategy = MakeAssigned();
  strategy.ShowCommentary();
  strategy.AddToCommentary("still %s", "shown");
  EXPECT_EQ(strategy.GetCommentary(), std::vector<std::string>{"10:11:12.000  still shown"});
  // The window is refreshed even though no commentary file could be opened.
  EXPECT_EQ(m_host.windows.refreshed.size(), 1u);
  EXPECT_TRUE(trace.Has("Strategy[LRX-BRA-17_using_SHOW100]::OpenCommentaryFile() " + LogFolder() +
                        "/LRX-BRA-17__StrategyCommentary_for__B_0_IBM.txt Error: 0x"));
  strategy.StrategyLog("lost");
  EXPECT_TRUE(trace.Has("Strategy[LRX-BRA-17_using_SHOW100]::StrategyLog() File-Open for " + LogFolder() +
                        "/LRX-BRA-17__StrategyLog__10-11-12.txt Error: 0x"));
  // The request survives the failure and the handle stays null, so the next StrategyLog call makes
  // a fresh attempt.
  EXPECT_TRUE(strategy.m_LogRequested);
  EXPECT_EQ(strategy.m_hLogFile, nullptr);
}

} // namespace
} // namespace qel
