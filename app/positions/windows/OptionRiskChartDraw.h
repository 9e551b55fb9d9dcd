#pragma once
// The risk charts' picture as pure functions of the curves, the window's
// size and flags and the font's text sizes: every text, line and colour of a
// frame goes into one draw list, which the host paints and the tests read.
// Coordinates are the charts window's client pixels; colours 0x00BBGGRR.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/positions/options/OptionChartData.h"
#include "platform/core/Types.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

// The four half-charts, in the order of their grid and readout flags.
enum ChartBand : int { kChartPriceUpper = 0, kChartPriceLower = 1, kChartDateUpper = 2, kChartDateLower = 3 };
// The four buttons of the legend and the title, in the order they are tested.
enum ChartButton : int { kChartZoomOut = 0, kChartZoomReset = 1, kChartZoomIn = 2, kChartAdjustDate = 3 };
inline constexpr const char *kChartButtonTexts[4] = {" < ", " - ", " > ", " Adj "};

// The colours of the picture.
inline constexpr plat::ColorRef kChartTitleColor = 0x00D7FF;
inline constexpr plat::ColorRef kChartButtonBack = 0x2FFFAD;
inline constexpr plat::ColorRef kChartPressedText = 0x00FFFF;
inline constexpr plat::ColorRef kChartPressedBack = 0xFF0000;
inline constexpr plat::ColorRef kChartTableColor = 0xFFFF00;
inline constexpr plat::ColorRef kChartWhite = 0xFFFFFF;
inline constexpr plat::ColorRef kChartBlack = 0x000000;
// Price curves 0, 1, 2 (less, current, more volatility), then date curves.
inline constexpr plat::ColorRef kChartPriceColors[3] = {0x5BADFF, 0x00FF00, 0xFF00FF};
inline constexpr plat::ColorRef kChartDateColors[3] = {0x90EE90, 0x00FFFF, 0xFFFF00};

// "%0.00lf" with a comma before each group of three digits.
std::string FormatChartWhole(double value);
// "%0.02lf" with the same commas left of the point.
std::string FormatChartMoney(double value);
// A date number (yymmdd) as "MM/DD/YY", and as "MM/DD".
std::string FormatChartDate(int32_t date);
std::string FormatChartDay(int32_t date);

// One line's size in the window's font.
using ChartTextMeasure = std::function<plat::Size(const std::string &)>;

// What a paint reads besides the curves: the client size, the flags, the
// readout point and the as-of date.
struct OptionChartFrame {
  int cx = 0;
  int cy = 0;
  std::array<bool, 4> grid{true, true, true, true};
  std::array<bool, 4> readout{};
  int readoutX = 0;
  int readoutY = 0;
  plat::SystemTime asOf{};
};

// The layout of the last paint, which the mouse handlers test against.
struct OptionChartLayout {
  int left = 0;       // X0: the charts' vertical axes
  int plotWidth = 0;  // W
  int plotHeight = 0; // H
  int top = 0;        // T: the title's height plus 8
  int gap = 20;       // G
  int legendLeft = 0; // fixed by the first paint that reaches the legend
  int dateSteps = 0;  // C
  int textHeight = 0; // th
  std::array<plat::Rect, 4> buttons{};
  // The scales the readout converts with.
  double priceScale = 0; // v
  double dateScale = 0;  // wv
  double priceMin = 0;
  double priceMax = 0;
  // Whether the charts (not only the title) were drawn.
  bool charts = false;
};

// The picture of one paint. `layout` keeps its legend left across paints
// and is rewritten with this paint's layout.
plat::DrawList DrawOptionCharts(const OptionChartContent &content, const OptionChartFrame &frame,
                                const ChartTextMeasure &measure, OptionChartLayout &layout);

// The half-chart under y, for the drag readout; -1 for none.
int ChartBandAt(const OptionChartLayout &layout, int y);
// The half-chart whose grid a double click at y switches (below the date
// chart's zero line all counts as its lower half); -1 for none.
int ChartGridBandAt(const OptionChartLayout &layout, int y);
// The button under (x, y), edges included; -1 for none.
int ChartButtonAt(const OptionChartLayout &layout, int x, int y);

} // namespace qel
