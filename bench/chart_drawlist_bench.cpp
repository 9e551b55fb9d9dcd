// The chart window's picture of a whole day: 1,440 one-minute bars with the
// trend and moving-average lines, turned into the drawing list and painted
// offscreen by the drawing list's painter at 1280 x 768. A chart repaints
// like this on every new bar and every resize, so one pass stays well under
// a frame (16 ms, release). Each run checks that every bar was drawn and that
// the picture holds them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/windows/QelChartExDraw.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "platform/core/Clock.h"
#include "platform/qt/DrawListWidget.h"

namespace {

constexpr int kChartBenchWidth = 1280;
constexpr int kChartBenchHeight = 768;

// Made once and never destroyed: Qt torn down among the exit-time
// destructors crashes.
void ChartBenchNeedApplication() {
  static QApplication *app = nullptr;
  if (app)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "chart_drawlist_bench";
  static char *argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
}

class ChartBenchWindow final : public qel::ChartWindowPort {
public:
  void UpdateQuoteLine() override {}
  void ShowChart(const qel::ChartModel &) override {}
};

void BM_ChartDrawListOfADay(benchmark::State &state) {
  ChartBenchNeedApplication();
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  ChartBenchWindow window;
  qel::ChartData data(window);
  qel::ChartSettings settings;
  settings.range = qel::kChartIntraDay;
  settings.barMinutes = 1;
  settings.prePostMarket = true; // the whole day, 0:00 to 23:59
  settings.indicators[qel::kChartTrend] = true;
  settings.indicators[qel::kChartSma] = true;
  data.Configure(settings);
  double price = 100;
  for (uint16_t minute = 0; minute < 1440; ++minute) {
    const double next = 100 + 4 * std::sin(minute / 90.0) + 0.3 * std::sin(minute * 1.3);
    dov::CTarv5IntervalData bar;
    bar.Key = minute;
    bar.IntervalPrice1 = price;
    bar.IntervalPrice2 = next;
    bar.IntervalPrice3 = std::max(price, next) + 0.05;
    bar.IntervalPrice4 = std::min(price, next) - 0.05;
    bar.IntervalCount1 = 1000 + minute % 97 * 37;
    bar.IntervalExtra = static_cast<double>(bar.IntervalCount1) * (price + next) / 2;
    data.OnHistoricalIntervalTrade("bench", 20260127, "XYZ", bar);
    price = next;
  }
  const qel::ChartModel model = data.LoadData();
  const qel::QelChartLook look;
  const std::array<std::string, 6> cells = {" 9:30 AM", "H:100.05", "L:99.95", "O:100.00", "C:100.02", "V:1,000"};

  QWidget control;
  control.resize(kChartBenchWidth, kChartBenchHeight);
  plat::DrawListWidget *painter = plat::DrawListWidget::For(&control, true);
  painter->resize(kChartBenchWidth, kChartBenchHeight);
  QImage image(kChartBenchWidth, kChartBenchHeight, QImage::Format_ARGB32_Premultiplied);
  plat::DrawList list;
  for (auto _ : state) {
    list = qel::DrawQelChart(model, look, kChartBenchWidth, kChartBenchHeight, cells);
    painter->SetList(list);
    control.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  // Every bar drawn: its high-low line and its two ticks, a volume bar each,
  // the trend through all the points and the average from the sixth on (its
  // first five have no five before them); and painted.
  std::vector<size_t> curves;
  for (const plat::DrawItem &item : list.items)
    if (item.shape == plat::DrawShape::kPolyline)
      curves.push_back(item.points.size());
  if (model.PointCount() != 1440 || model.SubsetCount() != 7 || curves != std::vector<size_t>{1440, 1435} ||
      list.items.size() < 4 * 1440 || painter->paints() == 0) {
    state.SkipWithError("the day was not drawn whole");
    return;
  }
  // The bars' grey lies inside the price panel.
  int grey = 0;
  for (int y = 60; y < kChartBenchHeight * 3 / 5; ++y)
    for (int x = 70; x < kChartBenchWidth - 20; x += 3)
      grey += image.pixel(x, y) == QColor(0x8E, 0x8E, 0x8E).rgb() ? 1 : 0;
  if (grey == 0)
    state.SkipWithError("the picture holds no bars");
}
BENCHMARK(BM_ChartDrawListOfADay)->Unit(benchmark::kMillisecond);

} // namespace
