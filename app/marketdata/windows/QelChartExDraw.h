#pragma once
// The chart window's picture as one drawing list: the price panel (four
// fifths of the height) with the bars and the indicator lines, the volume
// panel below it, the axes with their labels, the legend of the subsets and
// the table of the bar under the pointer. Tests read the list; the host's
// one painter draws it.
#include <array>
#include <string>

#include "app/marketdata/charts/ChartData.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

struct QelChartLook {
  int plotMethod = 11;        // "PlotMethod"
  int specificPlotMode = 4;   // "SpecificPlotMode", used while the plot method is 11
  bool showTable = true;      // "ShowTableAnnotation"
  bool verticalTable = false; // "VerticalTable"
  int decimals = 2;           // of the table's prices
};

// Where the points lie across the control: point i spans [i, i + 1) of the
// x axis, from the plot's left edge.
struct QelChartGeometry {
  int plotLeft = 0;
  int plotRight = 0;
  size_t points = 0;
  // The x axis value at pixel x (below 0 or past the points outside).
  double AxisAt(int x) const;
};

QelChartGeometry QelChartGeometryOf(const ChartModel &model, int width);

// Item keys the window and tests look for; the other items follow from
// kQelChartFirstPlotKey on, in drawing order.
enum : int {
  kQelChartTableKey = 1,  // the six cells: 1 to 6
  kQelChartTitleKey = 10, // "Price" and "Volume" axis labels: 10, 11
  kQelChartTimeLabelKey = 12,
  kQelChartLegendKey = 20, // one per subset: 20...
  kQelChartFirstPlotKey = 100,
};

// The six cells of the cursor table (time, high, low, open, close, volume)
// as items, vertical or horizontal as the look says; empty texts while the
// pointer has shown no bar.
std::vector<plat::DrawItem> QelChartTableItems(const QelChartLook &look, const std::array<std::string, 6> &cells,
                                               int width);

// The whole picture of the model in a control of that size.
plat::DrawList DrawQelChart(const ChartModel &model, const QelChartLook &look, int width, int height,
                            const std::array<std::string, 6> &cells);

// The texts of the cursor table for point `point` of the model: the bar's
// label (IntraDay: "%2i:%02i AM/PM" of its time, "_" without one), then
// "H:", "L:", "O:", "C:" with the decimals and "V:" with the volume.
std::array<std::string, 6> QelChartCursorCells(const ChartModel &model, size_t point, bool intraday, int decimals);

} // namespace qel
