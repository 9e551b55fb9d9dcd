#pragma once
// A chart owner's window for tests, benchmarks and the gallery: choices the
// test sets, a position whose value is a plain function of the scenario
// (or the test's own), and the posts and refreshes it was asked for.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/positions/options/OptionChartData.h"
#include "app/positions/options/OptionPositions.h"

namespace qel {

class FakeOptionChartSource : public OptionChartSource {
public:
  std::string ChartUnderlying() override { return underlying; }
  std::string ChartOptionCustomer() override { return customer; }
  std::string ChartEquityCustomer() override { return equityCustomer; }
  double ChartModelPrice() override { return price; }
  C_Dividends *ChartDividends() override { return hasDividends ? &dividends : nullptr; }
  double ChartPositionValueAt(double at, double volatilityShift, int32_t dayOffset, double &delta) override {
    ++evaluations;
    if (value)
      return value(at, volatilityShift, dayOffset, delta);
    // 100 shares and a long straddle's curvature around the model price.
    delta = 100 + 4 * (at - price);
    return 100 * at + 2 * (at - price) * (at - price) + 30 * volatilityShift - 5 * dayOffset;
  }
  int32_t GetVolatilityStep() override { return volatilityStep; }
  void SetVolatilityStep(int32_t step) override { volatilityStep = step; }
  void PostChartStep() override { ++posts; }
  void RefreshForCharts() override {
    ++refreshes;
    if (onRefresh)
      onRefresh();
  }

  std::string underlying = "XYZ";
  std::string customer = "ACC1";
  std::string equityCustomer = "ACC1";
  double price = 100;
  bool hasDividends = true;
  C_Dividends dividends;
  int32_t volatilityStep = 1;
  int evaluations = 0;
  int posts = 0;
  int refreshes = 0;
  std::function<double(double, double, int32_t, double &)> value;
  std::function<void()> onRefresh;
};

// The charts window as the owner sees it: what it was handed.
class RecordingChartsDisplay : public OptionChartsDisplay {
public:
  void SetChartContent(const OptionChartContent &content) override { handed.push_back(content); }
  void CloseCharts() override { ++closes; }

  std::vector<OptionChartContent> handed;
  int closes = 0;
};

} // namespace qel
