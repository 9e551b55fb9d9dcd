// A chart window on loopback, driven through its controls on the platform
// clock: it loads today's intraday bars from the local generation-5 quote
// server through the time-and-sales service, follows the live trades into
// its drawing, and switches to daily bars when the trader picks "Daily".
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/timesales/testing/FakeTimeAndSales.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

using qel::CQelChartEx;

// The station as the frame answers a chart: the program's feed over the
// service, the rest recorded.
class ChartWindowsStation final : public qel::QelChartStation {
public:
  qel::ChartFeed *ChartDataFeed() override { return feed.get(); }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  void AddToSymbolHistory(const std::string &) override {}
  void SendHotKeyOrder(const std::string &, const std::string &) override {}
  void FollowLinkedSymbol(const std::string &, const std::string &) override {}
  std::unique_ptr<qel::ProcessorChartFeed> feed;
};

// The legend's texts: the subsets drawn.
std::vector<std::string> ChartWindowsLegend(const plat::DrawList &list) {
  std::vector<std::string> labels;
  for (int key = qel::kQelChartLegendKey; key < qel::kQelChartLegendKey + 10; ++key)
    if (const plat::DrawItem *item = list.Find(key))
      labels.push_back(item->text);
  return labels;
}

TEST(TimeSalesChartWindows, ChartLoadsIntradayBarsFollowsTradesAndSwitchesToDaily) {
  testkit::StationEnv env;
  plat::ScopedCryptContainers containers;
  plat::ManualLoop loop(env.clock);
  plat::SetLoop(&loop);
  // Tuesday 27 January 2026, 10:40 in New York.
  env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 27, .wHour = 15, .wMinute = 40});
  qel::tools::QuoteServer5Options options;
  auto server = std::make_unique<qel::tools::QuoteServer5>(options);
  ASSERT_NO_FATAL_FAILURE(testkit::AdmitStationToServer5(*server, env));
  std::string error;
  const std::string path = env.File("history.txt");
  std::ofstream(path) << "number IBM 20260127\n"
                         "interval IBM key=570 p1=20 p2=20.5 p3=21.5 p4=19 c1=60 c2=2 extra=1230\n"
                         "interval IBM key=571 p1=20.5 p2=21 p3=22 p4=20 c1=40 c2=1 extra=820\n"
                         "interval IBM key=575 p1=21 p2=22 p3=23 p4=20 c1=200 c2=4 extra=4300\n";
  ASSERT_LT(0, server->LoadHistoryFile(path, error)) << error;
  ASSERT_EQ(0, server->Start(0));
  qel::FakeTimeAndSalesHost host;
  std::unique_ptr<qel::CTimeAndSalesProcessor> processor = testkit::ConnectTimeAndSales(host, *server);
  auto run = [&](const std::function<bool()> &done) { return loop.RunUntil(done, 10000, 5); };
  ASSERT_TRUE(run([&] { return testkit::ReadyForIbm(*processor); }));

  ChartWindowsStation station;
  station.feed = std::make_unique<qel::ProcessorChartFeed>(*processor);
  qel::FakeControlKitView kit;
  {
    plat::FakeWindowServices fakes;
    fakes.services.SetLoop(&loop);
    qel::CQelChartExVector open(fakes.services, station, &kit);
    dov::WriteIniString("QelChart", "Indicators", "0,0,1");
    CQelChartEx *chart = open.AddChart("", "IBM");
    ASSERT_NE(chart, nullptr);
    plat::FakeSurface &s = static_cast<plat::FakeSurface &>(chart->Surface());
    // 5-minute bars.
    s.Choose(CQelChartEx::kInterval, 2);
    ASSERT_TRUE(run([&] { return chart->Data().IsHistoryComplete() && chart->Model().PointCount() == 2; }));
    const plat::DrawList *drawn = &s.control(CQelChartEx::kChart).draw_list;
    EXPECT_EQ(ChartWindowsLegend(*drawn), (std::vector<std::string>{"High", "Low", "Open", "Close", "VWAP", "Volume"}));
    EXPECT_EQ(chart->Model().values[0], (std::vector<double>{22, 23}));
    EXPECT_EQ(chart->Model().values[chart->Model().VolumeSubset()], (std::vector<double>{100, 200}));
    ASSERT_TRUE(run([&] { return processor->GetClientMask("IBM", &chart->Data()) != 0; }));

    // A print of a new bar draws a third point; the pointer over it shows
    // its values.
    const int sets = s.control(CQelChartEx::kChart).draw_sets;
    ASSERT_TRUE(server->Publish("trade IBM center=N price=30 volume=100 time=103712 flags=16"));
    ASSERT_TRUE(run([&] { return chart->Model().PointCount() == 3; }));
    EXPECT_GT(s.control(CQelChartEx::kChart).draw_sets, sets);
    const qel::QelChartGeometry g =
        qel::QelChartGeometryOf(chart->Model(), s.GetControlRect(CQelChartEx::kChart).Width());
    s.MouseMove(CQelChartEx::kChart, g.plotRight - 2, 50);
    drawn = &s.control(CQelChartEx::kChart).draw_list;
    ASSERT_NE(drawn->Find(qel::kQelChartTableKey), nullptr);
    // A live bar starts at its first print's minute.
    EXPECT_EQ(drawn->Find(qel::kQelChartTableKey)->text, "10:37 AM");
    EXPECT_EQ(drawn->Find(qel::kQelChartTableKey + 4)->text, "C:30.00");

    // Daily: one request of days, the day's bar drawn once its answer
    // completes, and the prints no longer change the chart.
    s.Choose(CQelChartEx::kRange, qel::kChartDaily);
    EXPECT_EQ(s.GetText(CQelChartEx::kMonths), "6");
    ASSERT_TRUE(run([&] { return chart->Model().PointCount() == 1; }));
    EXPECT_EQ(chart->Model().barLengthCode, -1);
    EXPECT_EQ(chart->Model().pointLabels, (std::vector<std::string>{"01/27/26"}));
    ASSERT_TRUE(server->Publish("trade IBM center=N price=31 volume=100 time=104512 flags=16"));
    loop.AdvanceMs(500);
    EXPECT_EQ(chart->Model().PointCount(), 1u);
    // The record keeps the place the timer saw and the months the edit last
    // gave up its focus with.
    const std::string record = dov::GetIniString("QelChart", "Window0", "");
    EXPECT_NE(record.find(",IBM,,1,0,0,0,0,0,0"), std::string::npos) << record;
    s.CloseBox();
    EXPECT_EQ(open.size(), 0u);
  }
  processor.reset();
  server.reset();
  plat::ClearLoop(&loop);
}

} // namespace
