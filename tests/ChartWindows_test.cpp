// A chart window in the whole program logged on to its peers, driven
// through its controls on the platform clock: it loads today's intraday bars
// from a local generation-5 quote server through the program's own
// time-and-sales service, follows the live trades into its drawing, and
// switches to daily bars when the trader picks "Daily".
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/windows/QelChartEx.h"
#include "app/marketdata/windows/QelChartExViews.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace qel {
namespace {

// The legend's texts: the subsets drawn.
std::vector<std::string> ChartWindowsLegend(const plat::DrawList &list) {
  std::vector<std::string> labels;
  for (int key = kQelChartLegendKey; key < kQelChartLegendKey + 10; ++key)
    if (const plat::DrawItem *item = list.Find(key))
      labels.push_back(item->text);
  return labels;
}

// The program on its peers, its time-and-sales service pointed at a local
// generation-5 server the case starts first. The case runs it as an object of
// its own: its suite holds the time-and-sales windows' plain cases too.
class ChartWindowsOnProgram final : public ProgramWindowsOnPeersTest {
public:
  ChartWindowsOnProgram() = default;
  // The program ends before the server its service reads.
  ~ChartWindowsOnProgram() override {
    ExitProgram();
    app.reset();
  }
  void Run();

private:
  void TestBody() override {}

  plat::ScopedCryptContainers containers;
  std::unique_ptr<tools::QuoteServer5> server;
};

void ChartWindowsOnProgram::Run() {
  // Tuesday 27 January 2026, 10:40 in New York.
  env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 27, .wHour = 15, .wMinute = 40});
  server = std::make_unique<tools::QuoteServer5>(tools::QuoteServer5Options{});
  ASSERT_NO_FATAL_FAILURE(testkit::AdmitStationToServer5(*server, env));
  std::string error;
  const std::string path = env.File("history.txt");
  std::ofstream(path) << "number IBM 20260127\n"
                         "interval IBM key=570 p1=20 p2=20.5 p3=21.5 p4=19 c1=60 c2=2 extra=1230\n"
                         "interval IBM key=571 p1=20.5 p2=21 p3=22 p4=20 c1=40 c2=1 extra=820\n"
                         "interval IBM key=575 p1=21 p2=22 p3=23 p4=20 c1=200 c2=4 extra=4300\n";
  ASSERT_LT(0, server->LoadHistoryFile(path, error)) << error;
  ASSERT_EQ(0, server->Start(0));
  dov::WriteIniInt("Router", "TimeAndSalesPortNumber", server->GetPort());
  ASSERT_TRUE(StartOnPeers());
  CTimeAndSalesProcessor *processor = app->Document()->Quotes().TimeAndSales();
  ASSERT_NE(processor, nullptr);
  auto run = [&](const std::function<bool()> &done) { return loop.RunUntil(done, 10000, 5); };
  ASSERT_TRUE(run([&] { return testkit::ReadyForIbm(*processor); }));

  CQelChartExVector *open = Offered<CQelChartExVector>();
  ASSERT_NE(open, nullptr);
  dov::WriteIniString("QelChart", "Indicators", "0,0,1");
  CQelChartEx *chart = open->AddChart("", "IBM");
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
  const QelChartGeometry g = QelChartGeometryOf(chart->Model(), s.GetControlRect(CQelChartEx::kChart).Width());
  s.MouseMove(CQelChartEx::kChart, g.plotRight - 2, 50);
  drawn = &s.control(CQelChartEx::kChart).draw_list;
  ASSERT_NE(drawn->Find(kQelChartTableKey), nullptr);
  // A live bar starts at its first print's minute.
  EXPECT_EQ(drawn->Find(kQelChartTableKey)->text, "10:37 AM");
  EXPECT_EQ(drawn->Find(kQelChartTableKey + 4)->text, "C:30.00");

  // Daily: one request of days, the day's bar drawn once its answer
  // completes, and the prints no longer change the chart.
  s.Choose(CQelChartEx::kRange, kChartDaily);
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
  EXPECT_EQ(open->size(), 0u);
}

TEST(TimeSalesChartWindows, ChartLoadsIntradayBarsFollowsTradesAndSwitchesToDaily) {
  ChartWindowsOnProgram program;
  program.Run();
}

} // namespace
} // namespace qel
