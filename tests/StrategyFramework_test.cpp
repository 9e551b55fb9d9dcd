// The strategy engine in the trading day's station: parent orders from the
// test router worked by Max Show through children the router fills on the
// test's word, with quotes from the local generation-3 quote server; the
// templates on disk across a restart of the station; and the pause of every
// running strategy when the stock quote link stays down. Loopback only, on
// the day's virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "tests/StrategyDay.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// A template named on an order the station sent, as the send path files it.
class NamedTemplate final : public qel::PreassignedStrategy {
public:
  explicit NamedTemplate(std::string name) : m_name(std::move(name)) {}
  std::string GetName() const override { return m_name; }

private:
  std::string m_name;
};

class StrategyFrameworkTest : public day::StrategyDayTest {
protected:
  // The station's day, with IBM's quote on the local quote server.
  void StartDay() {
    ASSERT_NO_FATAL_FAILURE(StrategyDayTest::StartDay());
    ASSERT_EQ(Quote("stock IBM bid=19.95 ask=20.05 last=20 size=3"), "");
  }

  // One quote event of the day ("stock IBM bid=... ask=..."), now.
  std::string Quote(const std::string &event) {
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    if (script.events.size() != 1)
      return "one quote event expected";
    return m_areas.at(0)->Run(script.events[0], m_station);
  }

  // A Max Show template of the station's template manager.
  qel::StrategyTemplate &MaxShowTemplate(const std::string &name) {
    auto made = std::make_unique<qel::StrategyTemplate_MaxShow>(Templates());
    qel::StrategyTemplate &added = *made;
    EXPECT_TRUE(added.SetName(name));
    added.SetDestination("NYSE");
    Templates()->AddTemplate(std::move(made));
    return added;
  }

  // Starts a strategy of the template on the parent, as the blotter's apply
  // does: owned by the manager, bound to the parent, Running.
  qel::Strategy *Start(qel::StrategyTemplate &source, qel::MasterOrder &parent) {
    std::unique_ptr<qel::Strategy> made = source.CreateStrategy();
    if (!made)
      return nullptr;
    qel::Strategy *strategy = Manager()->Adopt(std::move(made));
    parent.AddStrategy(*strategy);
    strategy->AssignMasterOrder(parent);
    strategy->ChangeState(qel::Strategy::kRunning);
    return strategy;
  }

  // The parent's children the router acknowledged that have shares left.
  static std::vector<qel::SlaveOrder *> Working(qel::MasterOrder &parent) {
    std::vector<qel::SlaveOrder *> working;
    for (const std::unique_ptr<qel::SlaveOrder> &child : parent.GetSlaves())
      if (child->GetOrder() && child->GetLeavesQuantity() > 0)
        working.push_back(child.get());
    return working;
  }

  // Waits for the children to settle: every child acknowledged and the
  // strategy's reload (a timer step after a change) sent.
  bool Settle(qel::MasterOrder &parent, size_t children) {
    return m_station.RunUntil(
        [&] {
          if (parent.GetSlaves().size() < children)
            return false;
          for (const std::unique_ptr<qel::SlaveOrder> &child : parent.GetSlaves())
            if (!child->GetOrder())
              return false;
          return true;
        },
        30'000);
  }

  bool Fill(qel::SlaveOrder &child, int32_t quantity, double price) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    return router.Fill(router.FindOrder(child.GetOrder()->GetOrderKey()), quantity, price);
  }
};

TEST_F(StrategyFrameworkTest, MaxShowFixedShowReloadsAfterFillsUntilTheParentIsDone) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &fixed = MaxShowTemplate("SHOW200");
  fixed.SetIntProperty("FixedQuantityToShow", 200);
  qel::MasterOrder *parent = PublishParent(901, 1000);
  ASSERT_NE(parent, nullptr);
  qel::Strategy *strategy = Start(fixed, *parent);
  ASSERT_NE(strategy, nullptr);

  // One child of the shown quantity, at the parent's price, to the
  // template's route.
  ASSERT_TRUE(Settle(*parent, 1));
  qel::SlaveOrder &first = *parent->GetSlaves().at(0);
  EXPECT_EQ(first.GetQuantity(), 200);
  EXPECT_EQ(first.GetRoute(), "NYSE");
  EXPECT_EQ(parent->GetOpenQuantityIntraday(), 200);
  EXPECT_EQ(parent->GetAvailableQuantity(), 800);

  // A partial fill leaves less than the show working: the reload tops it up
  // to 200 with a child of the difference.
  ASSERT_TRUE(Fill(first, 150, 20.0));
  ASSERT_TRUE(Settle(*parent, 2));
  EXPECT_EQ(parent->GetSlaves().at(1)->GetQuantity(), 150);
  EXPECT_EQ(parent->GetExecutedQuantity(), 150);
  EXPECT_EQ(parent->GetOpenQuantityIntraday(), 200);
  EXPECT_EQ(parent->GetAvailableQuantity(), 650);

  // Every child filled as it comes: the parent's quantities follow the
  // router's fills and the strategy ends with the parent.
  int32_t filled = parent->GetExecutedQuantity();
  for (int round = 0; round < 20 && filled < 1000; ++round) {
    const std::vector<qel::SlaveOrder *> working = Working(*parent);
    ASSERT_FALSE(working.empty()) << "executed " << filled;
    for (qel::SlaveOrder *child : working) {
      ASSERT_TRUE(Fill(*child, child->GetLeavesQuantity(), 20.0)) << child->GetName();
      filled += child->GetLeavesQuantity();
    }
    // Every fill of the round applied, and the reload out, before the next.
    ASSERT_TRUE(m_station.RunUntil(
        [&] { return parent->GetExecutedQuantity() == filled && (filled == 1000 || !Working(*parent).empty()); },
        30'000));
  }
  EXPECT_EQ(parent->GetExecutedQuantity(), 1000);
  EXPECT_EQ(parent->GetAvailableQuantity(), 0);
  // Never more than the show working, but for the odd 50 the 150-share top-up
  // left: it goes out with a round lot.
  for (const std::unique_ptr<qel::SlaveOrder> &child : parent->GetSlaves())
    EXPECT_LE(child->GetQuantity(), 250);
  ASSERT_TRUE(m_station.RunUntil([&] { return strategy->GetState() == qel::Strategy::kDoneState; }, 30'000));
  // The completion notice reaches the router once.
  ASSERT_TRUE(m_station.RunUntil([&] { return NoticesWith("STRATDONE") == 1; }, 30'000));
  EXPECT_EQ(NoticesWith("Strategy completed for order " + parent->GetOrder()->GetOrderKey()), 1u);
}

TEST_F(StrategyFrameworkTest, MaxShowRandomShowDrawsRoundLotsBetweenItsLimits) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &random = MaxShowTemplate("RANDOMSHOW");
  random.SetIntProperty("FixedQuantityToShow", 0);
  random.SetIntProperty("RandomQuantityToShow_Low", 200);
  random.SetIntProperty("RandomQuantityToShow_High", 500);
  // Each child waits for the one before to be done.
  random.SetYesNoProperty("ReloadAfterSlaveIsCompleted", true);
  qel::MasterOrder *parent = PublishParent(902, 5000);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(Start(random, *parent), nullptr);

  const std::set<int32_t> allowed = {200, 300, 400, 500};
  for (size_t n = 1; n <= 6; ++n) {
    ASSERT_TRUE(Settle(*parent, n));
    ASSERT_EQ(parent->GetSlaves().size(), n) << "one child at a time";
    qel::SlaveOrder &child = *parent->GetSlaves().back();
    EXPECT_TRUE(allowed.count(child.GetQuantity())) << child.GetQuantity();
    ASSERT_TRUE(Fill(child, child.GetQuantity(), 20.0));
  }
  ASSERT_TRUE(m_station.RunUntil([&] { return Working(*parent).size() == 1; }, 30'000));
  int32_t sent = 0;
  for (const std::unique_ptr<qel::SlaveOrder> &child : parent->GetSlaves())
    sent += child->GetQuantity();
  EXPECT_EQ(parent->GetExecutedQuantity() + parent->GetOpenQuantityIntraday(), sent);
}

TEST_F(StrategyFrameworkTest, MaxShowDiscretionTakesTheOfferWithinItsCents) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &discretion = MaxShowTemplate("TAKE5");
  discretion.SetIntProperty("FixedQuantityToShow", 100);
  // Level 0: 1000 shares offered within 5 cents above the limit of 20.
  discretion.SetDiscretionCents(0, 5);
  discretion.SetDiscretionMinimumQuantity(0, 1000);
  qel::MasterOrder *parent = PublishParent(903, 3000);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(Start(discretion, *parent), nullptr);
  ASSERT_TRUE(Settle(*parent, 1));
  EXPECT_EQ(parent->GetSlaves().at(0)->GetQuantity(), 100);

  // 300 offered at 20.04 is too little: nothing taken.
  ASSERT_EQ(Quote("stock IBM bid=19.99 ask=20.04 last=20 size=3"), "");
  m_station.AdvanceTo(m_station.NowMs() + 3000);
  EXPECT_EQ(parent->GetSlaves().size(), 1u);

  // 1200 at 20.06 is beyond the 5 cents: nothing either.
  ASSERT_EQ(Quote("stock IBM bid=19.99 ask=20.06 last=20 size=12"), "");
  m_station.AdvanceTo(m_station.NowMs() + 3000);
  EXPECT_EQ(parent->GetSlaves().size(), 1u);

  // 1200 at 20.04: the offer is taken at its price, up to what is free.
  ASSERT_EQ(Quote("stock IBM bid=19.99 ask=20.04 last=20 size=12"), "");
  ASSERT_TRUE(Settle(*parent, 2));
  const qel::SlaveOrder &taken = *parent->GetSlaves().at(1);
  EXPECT_EQ(taken.GetQuantity(), 1200);
  EXPECT_EQ(taken.GetOrder()->GetPriceText().find("20.04") != std::string::npos, true)
      << taken.GetOrder()->GetPriceText();
  EXPECT_EQ(parent->GetAvailableQuantity(), 3000 - 100 - 1200);
}

// The station's own parent orders that name a template filed by the send
// path: the manager starts a template it knows, and only then is the filed
// reference taken; a name no template has stays filed.
TEST_F(StrategyFrameworkTest, PreassignedTemplateStartsOnTheParentAndOnlyAStartedOneLeavesTheTable) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &fixed = MaxShowTemplate("SHOW300");
  fixed.SetIntProperty("FixedQuantityToShow", 300);
  qel::CBarDoc &doc = *m_station.Document();
  doc.AddPreassignedStrategyReference(7, std::make_shared<NamedTemplate>("SHOW300"), "ABC", "ACC1");
  doc.AddPreassignedStrategyReference(8, std::make_shared<NamedTemplate>("NO SUCH"), "ABC", "ACC1");

  qel::MasterOrder *started = PublishParent(905, 1000, "S-STA1 Q-7-ABC");
  ASSERT_NE(started, nullptr);
  ASSERT_TRUE(Settle(*started, 1));
  ASSERT_NE(started->zget_pStrategy(), nullptr);
  EXPECT_EQ(started->zget_pStrategy()->GetState(), qel::Strategy::kRunning);
  EXPECT_EQ(started->GetSlaves().at(0)->GetQuantity(), 300);
  EXPECT_EQ(doc.Transmission().FindPreassignedStrategy(7), nullptr) << "taken by the manager that started it";

  qel::MasterOrder *unknown = PublishParent(906, 1000, "S-STA1 Q-8-ABC");
  ASSERT_NE(unknown, nullptr);
  m_station.AdvanceTo(m_station.NowMs() + 3000);
  EXPECT_EQ(unknown->zget_pStrategy(), nullptr);
  EXPECT_TRUE(unknown->GetSlaves().empty());
  ASSERT_NE(doc.Transmission().FindPreassignedStrategy(8), nullptr) << "stays filed";
  EXPECT_EQ(doc.Transmission().FindPreassignedStrategy(8)->GetName(), "NO SUCH");
}

TEST_F(StrategyFrameworkTest, TemplatesOnDiskComeBackEqualAfterARestartAndABadFileIsSkipped) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &show = MaxShowTemplate("SHOW 300");
  show.SetIntProperty("FixedQuantityToShow", 300);
  show.SetDiscretionCents(1, 2.5);
  auto vwap = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
  ASSERT_TRUE(vwap->SetName("slow-vwap"));
  vwap->SetIntProperty("OrderSize", 400);
  qel::StrategyTemplate &slow = *vwap;
  Templates()->AddTemplate(std::move(vwap));
  ASSERT_EQ(Templates()->SaveTemplate(show), 0);
  ASSERT_EQ(Templates()->SaveTemplate(slow), 0);
  const auto before = show.m_Properties.Items();
  const auto slowBefore = slow.m_Properties.Items();
  // One file per name, below the station's working folder.
  EXPECT_TRUE(std::filesystem::exists("StrategyTemplates/SHOW 300.StrategyTemplate"));
  EXPECT_TRUE(std::filesystem::exists("StrategyTemplates/SLOW-VWAP.StrategyTemplate"));
  // A file of no known kind, and one that is no template at all.
  {
    std::ofstream bad("StrategyTemplates/ODD.StrategyTemplate");
    bad << "<StrategyProperties \r\n$$Name=ODD\r\n$ClassName=maxshow\r\n/>\r\n";
    std::ofstream junk("StrategyTemplates/JUNK.StrategyTemplate");
    junk << "\x01\x02 no properties here";
  }

  m_station.EndStation();
  m_station.Ports().frame.steps.clear();
  ASSERT_EQ(m_station.StartStation(), "");
  ASSERT_NE(Templates(), nullptr);
  qel::StrategyTemplate *showAgain = Templates()->FindTemplate("SHOW 300");
  qel::StrategyTemplate *slowAgain = Templates()->FindTemplate("SLOW-VWAP");
  ASSERT_NE(showAgain, nullptr);
  ASSERT_NE(slowAgain, nullptr);
  EXPECT_EQ(showAgain->m_Properties.Items().size(), before.size());
  for (const auto &[key, property] : before)
    EXPECT_EQ(showAgain->m_Properties.GetProperty(key).Value, property.Value) << key;
  for (const auto &[key, property] : slowBefore)
    EXPECT_EQ(slowAgain->m_Properties.GetProperty(key).Value, property.Value) << key;
  EXPECT_EQ(showAgain->GetClassName(), "MaxShow");
  EXPECT_EQ(slowAgain->GetClassName(), "VWAP");
  // The list holds the two saved and nothing of the odd class; the order
  // bar's list was filled from it.
  EXPECT_EQ(Templates()->FindTemplate("ODD"), nullptr);
  std::set<std::string> names;
  for (const std::unique_ptr<qel::StrategyTemplate> &listed : Templates()->Templates())
    names.insert(listed->GetName());
  EXPECT_TRUE(names.count("SHOW 300"));
  EXPECT_TRUE(names.count("SLOW-VWAP"));
  EXPECT_FALSE(names.count("ODD"));
  const std::vector<std::string> &steps = m_station.Ports().frame.steps;
  EXPECT_NE(std::find(steps.begin(), steps.end(), "FillStrategyList"), steps.end());
}

TEST_F(StrategyFrameworkTest, QuoteLinkDownAMinutePausesRunningStrategiesAndTellsTheRouter) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::StrategyTemplate &fixed = MaxShowTemplate("SHOW100");
  fixed.SetIntProperty("FixedQuantityToShow", 100);
  qel::MasterOrder *parent = PublishParent(904, 1000);
  ASSERT_NE(parent, nullptr);
  qel::Strategy *strategy = Start(fixed, *parent);
  ASSERT_NE(strategy, nullptr);
  ASSERT_TRUE(Settle(*parent, 1));
  ASSERT_EQ(strategy->GetState(), qel::Strategy::kRunning);

  // The stock quote session closed under the station and not opened again.
  qel::CStockQuoteProcessor *stock = m_station.Document()->Quotes().Stock();
  ASSERT_NE(stock, nullptr);
  stock->CloseSessions();
  ASSERT_FALSE(stock->IsConnected());
  const int64_t killed = m_station.NowMs();
  ASSERT_TRUE(m_station.RunUntil([&] { return strategy->GetState() == qel::Strategy::kPausedState; }, 120'000));
  EXPECT_GT(m_station.NowMs() - killed, 60'000) << "paused only after a minute down";
  const std::string text = "Connection to stock quote server is down.  All running strategies have been paused.";
  ASSERT_TRUE(m_station.RunUntil([&] { return NoticesWith(text) >= 1; }, 30'000));
  bool boxed = false;
  for (const auto &box : m_station.Ports().notifier.boxes)
    boxed = boxed || box.text == text;
  EXPECT_TRUE(boxed);
  // Paused: no new child while the link stays down.
  const size_t children = parent->GetSlaves().size();
  ASSERT_TRUE(Fill(*parent->GetSlaves().at(0), 100, 20.0));
  m_station.AdvanceTo(m_station.NowMs() + 10'000);
  EXPECT_EQ(parent->GetSlaves().size(), children);
}

} // namespace
