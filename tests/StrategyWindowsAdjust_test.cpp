// The adjust window over running VWAP strategies on the trading day's
// station: an adjustment of one strategy and of a group of strategies with
// equal settings reaches the router as the strategies' adjustment records.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/StrategyDay.h"

namespace {

using qel::CStrategyVwapAdjust;

// The station's strategies as the window finds them; no lists or routes.
class AdjustDayView : public qel::VwapAdjustView {
public:
  explicit AdjustDayView(qel::StrategyManager &manager) : m_manager(manager) {}
  qel::Strategy_VWAP *FindVwapStrategy(int32_t id) override {
    // The cast gives null both for an id that finds nothing and for a strategy that is not a VWAP
    // one, so the window sees one answer for the two cases.
    return dynamic_cast<qel::Strategy_VWAP *>(m_manager.FindStrategyById(id));
  }
  std::vector<qel::VwapTrackedEntry> TrackedEntries() override { return {}; }
  std::string TrackedEntryTextOf(const std::string &) override { return {}; }
  int32_t LocalSecondsNow() override { return localNow; }
  std::vector<std::string> StockRouteNames() override { return {"ARCA"}; }
  std::string ResolveDestination(const std::string &route, bool) override { return route; }
  bool IsExchangeRoute(const std::string &) override { return false; }
  bool RouteAwayByDefault() override { return false; }

  // The computer keeps New York time: 10:00 on the test's day.
  int32_t localNow = 36000;

private:
  // Held by reference, so the manager has to outlive the view.
  qel::StrategyManager &m_manager;
};

class StrategyWindowsAdjustTest : public day::StrategyDayTest {
protected:
  // The day starts first because the loop and the manager used below come from its station. The
  // view must exist before it is offered to the context that the windows open with.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartDay());
    // Puts the windows on the station's own loop, so that one clock drives both them and the
    // strategies.
    m_fakes.services.SetLoop(&m_station.Loop());
    qel::RegisterVwapAdjustWindow(m_kinds);
    m_view = std::make_unique<AdjustDayView>(*Manager());
    m_context.Offer<qel::VwapAdjustView>(m_view.get());
  }
  void TearDown() override {
    // The view closes what the test left open.
    m_view.reset();
  }

  // Builds a template, a parent order of 5,000 shares and a strategy joined to both. The result is
  // null when the parent could not be published or the strategy is not a VWAP one, so callers
  // assert it.
  qel::Strategy_VWAP *StartVwap(const std::string &name, int32_t sequence) {
    auto made = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
    // Taken before the template is moved into the manager. The object does not move with its
    // pointer, so source can still create the strategy afterwards.
    qel::StrategyTemplate &source = *made;
    EXPECT_TRUE(source.SetName(name));
    for (const auto &[key, value] : std::map<std::string, std::string>{
             {"PercentGoAlong", "10"}, {"Price_Mkt_Based_or_Pegged", "1"}, {"Price_BidAskLastMid", "0"}})
      source.m_Properties.GetProperty(key).Value = value;
    Templates()->AddTemplate(std::move(made));
    qel::MasterOrder *parent = PublishParent(sequence, 5000);
    if (parent == nullptr)
      return nullptr;
    std::unique_ptr<qel::Strategy> strategy = source.CreateStrategy();
    auto *vwap = dynamic_cast<qel::Strategy_VWAP *>(strategy.get());
    // Ownership passes to the manager here. The parent and the strategy are then linked in both
    // directions, through the pointer that Adopt returned.
    qel::Strategy *adopted = Manager()->Adopt(std::move(strategy));
    parent->AddStrategy(*adopted);
    adopted->AssignMasterOrder(*parent);
    return vwap;
  }

  // The adjustment records the station sent for the strategy, whole.
  std::vector<std::string> AdjustRecords(qel::Strategy_VWAP &strategy) {
    std::vector<std::string> records;
    // A record counts when it begins with this strategy's header and also holds an Adjust element,
    // which keeps the other strategy's records and other messages out.
    const std::string header = strategy.GetRecordHeader();
    for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false))
      if (message.body.rfind(header, 0) == 0 && message.body.find("\t<Adjust") != std::string::npos)
        records.push_back(message.body);
    return records;
  }

  // Types the go-along percent and leaves the box, as the trader does.
  void SetGoAlong(const std::string &percent) {
    plat::FakeSurface *s = m_fakes.dialogs.OpenSurface(CStrategyVwapAdjust::kIdd);
    // A fatal assertion leaves only this helper, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_NE(s, nullptr);
    s->Type(qel::vwapctl::kPercentGoAlong, percent);
    s->LeaveFocus(qel::vwapctl::kPercentGoAlong);
  }

  plat::FakeWindowServices m_fakes;
  qel::WindowKinds m_kinds;
  // Built from m_fakes.services, so m_fakes has to be declared above it.
  qel::WindowContext m_context{m_fakes.services};
  std::unique_ptr<AdjustDayView> m_view;
};

TEST_F(StrategyWindowsAdjustTest, OneStrategysAdjustmentReachesTheRouter) {
  qel::Strategy_VWAP *strategy = StartVwap("ALONG10", 971);
  ASSERT_NE(strategy, nullptr);
  // A single strategy is passed as its key in text form, whereas the group test passes a vector of
  // ids to the same window kind.
  ASSERT_TRUE(m_kinds.Open(qel::kVwapAdjustKind, m_context, std::to_string(strategy->GetKey())).opened);
  plat::FakeSurface *s = m_fakes.dialogs.OpenSurface(CStrategyVwapAdjust::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTitle(), "Adjust " + strategy->m_Name);
  // Nonzero while the window is up and zero again once the adjustment has closed it, which the
  // test checks on both sides of the click.
  EXPECT_NE(strategy->m_pOpenDialog, 0u);
  ASSERT_NO_FATAL_FAILURE(SetGoAlong("12"));
  s->Click(CStrategyVwapAdjust::kAdjust);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(CStrategyVwapAdjust::kIdd), nullptr);
  EXPECT_EQ(strategy->m_pOpenDialog, 0u);
  // The record arrives only as the station's loop runs, so the test drives the loop until one is
  // there or the limit is reached.
  ASSERT_TRUE(m_station.RunUntil([&] { return !AdjustRecords(*strategy).empty(); }, 30'000));
  // Comparing the whole vector also proves that exactly one record was sent. The typed 12 is
  // written as 12.0, and settings that were not touched do not appear.
  EXPECT_EQ(AdjustRecords(*strategy),
            std::vector<std::string>{strategy->GetRecordHeader() + "\t<Adjust Alg=12.0 />\n</Strategy_VWAP>\n x"});
}

TEST_F(StrategyWindowsAdjustTest, AGroupsAdjustmentReachesTheRouterForEachStrategy) {
  qel::Strategy_VWAP *first = StartVwap("ALONG10A", 972);
  qel::Strategy_VWAP *second = StartVwap("ALONG10B", 973);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<int32_t> ids{first->GetKey(), second->GetKey()};
  ASSERT_TRUE(m_kinds.Open(qel::kVwapAdjustKind, m_context, ids).opened);
  plat::FakeSurface *s = m_fakes.dialogs.OpenSurface(CStrategyVwapAdjust::kIdd);
  ASSERT_NE(s, nullptr);
  // The title joins the names of both parents but names only the first strategy's template,
  // although the second was made from ALONG10B.
  EXPECT_EQ(s->GetTitle(), "Adjust " + first->GetMasterOrder()->GetName() + ", " + second->GetMasterOrder()->GetName() +
                               " using ALONG10A");
  ASSERT_NO_FATAL_FAILURE(SetGoAlong("15"));
  s->Click(qel::vwapctl::kSizes);
  // Only the minimum is typed, yet the expected record carries 200 for both nQ and xQ: the maximum
  // follows the minimum.
  s->Type(qel::vwapctl::kQuantityMinimum, "200");
  s->Click(CStrategyVwapAdjust::kAdjust);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(CStrategyVwapAdjust::kIdd), nullptr);
  // Each strategy must send its own single record under its own header, with the same adjustment
  // text.
  for (qel::Strategy_VWAP *strategy : {first, second}) {
    ASSERT_TRUE(m_station.RunUntil([&] { return !AdjustRecords(*strategy).empty(); }, 30'000));
    EXPECT_EQ(AdjustRecords(*strategy),
              std::vector<std::string>{strategy->GetRecordHeader() +
                                       "\t<Adjust Alg=15.0 nQ=200 xQ=200 />\n</Strategy_VWAP>\n x"});
    EXPECT_EQ(strategy->m_pOpenDialog, 0u);
  }
}

} // namespace
