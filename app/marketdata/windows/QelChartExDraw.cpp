/*
 * Turns a chart model and the control's size into one list of lines, boxes and texts. DrawQelChart
 * divides the height into a price and a volume panel, derives both scales from the model's values
 * and appends the items in painting order, most of them through QelChartPen, which hands out their
 * keys. The table cells are built by a separate function under fixed keys, and their texts come
 * from QelChartCursorCells, so the table can be renewed without drawing the bars again.
 * QelChartGeometryOf gives the drawing its horizontal extent, and AxisAt is the way back from a
 * pixel to a point. Nothing is kept between calls.
 */
#include "app/marketdata/windows/QelChartExDraw.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "libdov/text/NumberText.h"

namespace qel {

namespace {

using plat::ColorRef;
using plat::DrawItem;
using plat::DrawPoint;

// The chart's colours carry an alpha byte above a Windows colour value; the
// painter draws the colour.
constexpr ColorRef Opaque(uint32_t value) { return value & 0xFFFFFFu; }

// The margins must hold the fixed texts: the table row takes y 2 to 17 and the legend 22 to 36 of
// the top 40 pixels. In the bottom 34, the time labels end 15 pixels above the edge and the title
// "Time" takes the last 16.
constexpr int kQelChartMarginLeft = 64;
constexpr int kQelChartMarginRight = 12;
constexpr int kQelChartMarginTop = 40;
constexpr int kQelChartMarginBottom = 34;
constexpr int kQelChartPanelGap = 8;
constexpr int kQelChartCellWidth = 88;
constexpr int kQelChartCellHeight = 15;

// In cell order: time, high, low, open, close, volume. These colours are fixed and do not follow
// the plot mode as SubsetColor does.
const ColorRef kQelChartCellColors[6] = {Opaque(0),          Opaque(0xFF8E8E8E), Opaque(0xFF8E8E8E),
                                         Opaque(0xFF00AA00), Opaque(0xFF0000C6), Opaque(0xFFAA0000)};

plat::FontSpec QelChartFont(bool bold = false) {
  return plat::FontSpec{"MS Sans Serif", plat::PointFontPixels(80), bold, false, false};
}

// The colour of a subset by its label, the open and close swapped as the
// specific plot mode asks.
ColorRef SubsetColor(const std::string &label, const QelChartLook &look) {
  // The values are in Windows order, blue-green-red from the high byte down, so 0x0000C6 is red
  // and 0xAA0000 blue.
  if (label == "High")
    return Opaque(0xFF8E8E8E);
  if (label == "Low")
    return Opaque(0x80FF0000);
  if (label == "Open")
    return Opaque(look.specificPlotMode == 3 || look.specificPlotMode == 5 ? 0xFF0000C6 : 0xFF00AA00);
  if (label == "Close")
    return Opaque(look.specificPlotMode == 5 ? 0xFF00AA00 : 0xFF0000C6);
  if (label == "Trend")
    return Opaque(0x80808000);
  if (label == "SMA")
    return Opaque(0x80800080);
  if (label == "VWAP")
    return Opaque(0x80008080);
  // "Volume" has no case of its own and gets its blue here, as does any label not listed above.
  return Opaque(0xFFAA0000);
}

// Appends items with keys counted up from kQelChartFirstPlotKey. A key depends on how many items
// came before it, so only texts given a key of their own can be found again by a constant. Lines,
// polylines and boxes are in plot coordinates, texts in coordinates of the control.
class QelChartPen {
public:
  explicit QelChartPen(plat::DrawList &list) : m_list(list) {}

  void Line(int x1, int y1, int x2, int y2, ColorRef color, int width = 1,
            plat::DrawPenStyle style = plat::DrawPenStyle::kSolid) {
    m_list.items.push_back(plat::PlotLine(Next(), x1, y1, x2, y2, color, width, style));
  }
  void Polyline(std::vector<DrawPoint> points, ColorRef color, int width) {
    // A single point makes no line; it is dropped before a key is used up.
    if (points.size() < 2)
      return;
    m_list.items.push_back(plat::PlotPolyline(Next(), std::move(points), color, width));
  }
  void Box(int left, int top, int right, int bottom, ColorRef fill) {
    DrawItem item;
    item.key = Next();
    item.plot = true;
    // The edges are put in order and the box is kept at least one pixel wide, so callers may pass
    // top and bottom either way round.
    item.rect = {left, std::min(top, bottom), std::max(right, left + 1), std::max(top, bottom)};
    item.fill = fill;
    m_list.items.push_back(std::move(item));
  }
  void Text(int key, const plat::Rect &rect, const std::string &text, ColorRef color, uint32_t align,
            bool bold = false) {
    DrawItem item;
    // Key 0 asks for the next running number, so no fixed key may be 0.
    item.key = key == 0 ? Next() : key;
    item.rect = rect;
    item.text = text;
    item.text_color = color;
    item.align = align | plat::kDtVCenter;
    item.font = QelChartFont(bold);
    m_list.items.push_back(std::move(item));
  }

private:
  int Next() { return kQelChartFirstPlotKey + m_next++; }
  plat::DrawList &m_list;
  int m_next = 0;
};

// A price scale of about five steps of 1, 2 or 5 times a power of ten.
double NiceStep(double span) {
  // Written as a negation so that a NaN span also ends here, before the logarithm.
  if (!(span > 0))
    return 1;
  // A span of 12 gives raw 2.4 and power 1, so the step is 5; a span of 3.2 gives raw 0.64 and
  // power 0.1, where even 0.5 is too small, so the step is 1.
  const double raw = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power)
      return m * power;
  return 10 * power;
}

// Minutes after midnight of a serial date-time.
int MinuteOfSerial(double serial) {
  const double fraction = serial - std::floor(serial);
  // A time within half a minute before midnight rounds to 1440; the remainder brings it back to 0,
  // so the result stays within 0 to 1439.
  return static_cast<int>(std::lround(fraction * 24 * 60)) % (24 * 60);
}

std::string ClockText(int minuteOfDay) {
  const int h = minuteOfDay / 60, m = minuteOfDay % 60;
  // Minute 750 gives "12:30 PM" and 815 gives " 1:35 PM"; the hour is padded to two places.
  if (h <= 11)
    return fmt::sprintf("%2i:%02i AM", h, m);
  return fmt::sprintf("%2i:%02i PM", h == 12 ? 12 : h - 12, m);
}

} // namespace

// The whole part of the result is the point under x, because each point owns an equal slot of the
// width. With the plot from 64 to 664 and 100 points, x = 94 gives 5.0, the left edge of point 5.
// The result is not clamped: left of the plot it is negative, right of it it is the point count or
// more. Without points it is -1.
double QelChartGeometry::AxisAt(int x) const {
  const int width = plotRight - plotLeft;
  if (points == 0 || width <= 0)
    return -1;
  return static_cast<double>(x - plotLeft) * static_cast<double>(points) / width;
}

QelChartGeometry QelChartGeometryOf(const ChartModel &model, int width) {
  // The right edge stays at least one pixel beyond the left, so a very narrow window still gives a
  // positive width to divide by.
  return {.plotLeft = kQelChartMarginLeft,
          .plotRight = std::max(kQelChartMarginLeft + 1, width - kQelChartMarginRight),
          .points = model.PointCount()};
}

std::vector<DrawItem> QelChartTableItems(const QelChartLook &look, const std::array<std::string, 6> &cells, int width) {
  std::vector<DrawItem> items;
  const int left = kQelChartMarginLeft + 2;
  const int top = 2;
  for (int i = 0; i < 6; ++i) {
    DrawItem item;
    item.key = kQelChartTableKey + i;
    if (look.verticalTable)
      item.rect = {left, top + i * kQelChartCellHeight, left + kQelChartCellWidth, top + (i + 1) * kQelChartCellHeight};
    else
      item.rect = {left + i * kQelChartCellWidth, top, left + (i + 1) * kQelChartCellWidth, top + kQelChartCellHeight};
    // Cells are cut at the control's right edge but never turned inside out: at width 500 cell 4
    // ends at 500 instead of 506, and cell 5, starting at 506, gets width 0.
    item.rect.right = std::min(item.rect.right, std::max(width, item.rect.left));
    // A hidden table keeps its items, empty, so that the cursor's updates
    // find them.
    item.text = look.showTable ? cells[i] : std::string();
    item.text_color = kQelChartCellColors[i];
    item.align = plat::kDtLeft | plat::kDtVCenter;
    item.font = QelChartFont();
    items.push_back(std::move(item));
  }
  return items;
}

std::array<std::string, 6> QelChartCursorCells(const ChartModel &model, size_t point, bool intraday, int decimals) {
  std::array<std::string, 6> cells;
  // The first four subsets are read below as high, low, open and close, and the volume as a
  // further one. With fewer than five, or a point past the end, all cells stay empty.
  if (point >= model.PointCount() || model.values.size() < 5)
    return cells;
  if (!intraday)
    cells[0] = model.pointLabels[point];
  else if (model.xValues[point] > 0)
    cells[0] = ClockText(MinuteOfSerial(model.xValues[point]));
  else
    cells[0] = "_";
  const char *names[4] = {"H:%s", "L:%s", "O:%s", "C:%s"};
  for (int s = 0; s < 4; ++s)
    cells[1 + s] = fmt::sprintf(names[s], dov::FormatDecimal(model.values[s][point], decimals, false, false));
  // The volume is looked up by its subset index because indicator subsets can stand between it and
  // the prices.
  cells[5] = fmt::sprintf("V:%s", dov::FormatWholeNumber(model.values[model.VolumeSubset()][point], false));
  return cells;
}

// Each subset must hold a value for every point. Without points the list ends after the table,
// titles, legend and frames; without a positive price it ends there too, and no volume is drawn.
plat::DrawList DrawQelChart(const ChartModel &model, const QelChartLook &look, int width, int height,
                            const std::array<std::string, 6> &cells) {
  plat::DrawList list;
  list.back_color = plat::Rgb(255, 255, 255);
  // At height 400 the plot is 326 high: the price panel gets 260 - 8 = 252 and the volume panel
  // the remaining 66. The origin is then at y = 292 and the volume base 74 below it, at 366, which
  // is again the height less the bottom margin.
  const int plotBottom = height - kQelChartMarginBottom;
  const int plotHeight = std::max(plotBottom - kQelChartMarginTop, 2);
  const int priceHeight = std::max(plotHeight * 4 / 5 - kQelChartPanelGap, 1);
  const int volumeHeight = std::max(plotHeight - priceHeight - kQelChartPanelGap, 1);
  const QelChartGeometry geometry = QelChartGeometryOf(model, width);
  const int plotWidth = geometry.plotRight - geometry.plotLeft;
  // Plot coordinates: (0, 0) at the price panel's lower left corner.
  list.plot_origin = {geometry.plotLeft, kQelChartMarginTop + priceHeight};
  const int volumeBase = kQelChartPanelGap + volumeHeight; // below the origin
  const size_t n = model.PointCount();
  list.items.reserve(n * 6 + 64);

  for (DrawItem &cell : QelChartTableItems(look, cells, width))
    list.items.push_back(std::move(cell));
  QelChartPen pen(list);
  pen.Text(kQelChartTitleKey, {2, kQelChartMarginTop - 18, kQelChartMarginLeft - 4, kQelChartMarginTop - 4}, "Price", 0,
           plat::kDtLeft, true);
  {
    const int middle = kQelChartMarginTop + priceHeight + kQelChartPanelGap + volumeHeight / 2;
    pen.Text(kQelChartTitleKey + 1, {2, middle - 7, kQelChartMarginLeft - 4, middle + 7}, "Volume", 0, plat::kDtLeft,
             true);
  }
  pen.Text(kQelChartTimeLabelKey, {geometry.plotLeft, height - 16, geometry.plotRight, height}, "Time", 0,
           plat::kDtCenter, true);
  // The legend: one label per subset in its colour, right of the table.
  {
    // Each label takes 62 pixels and the row ends at the plot's right edge: five labels with that
    // edge at 664 start at 354. A row too long for the plot starts at the left margin instead.
    int x = std::max(geometry.plotRight - 62 * model.SubsetCount(), kQelChartMarginLeft);
    const int y = kQelChartMarginTop - 18;
    for (int s = 0; s < model.SubsetCount(); ++s) {
      pen.Text(kQelChartLegendKey + s, {x, y, x + 60, y + 14}, model.subsetLabels[s],
               SubsetColor(model.subsetLabels[s], look), plat::kDtLeft, true);
      x += 62;
    }
  }
  // Frames of the two panels.
  pen.Line(0, 0, plotWidth, 0, plat::Rgb(0, 0, 0));
  // Y grows downwards from the origin, so the price panel has negative values and the volume panel
  // positive ones.
  pen.Line(0, 0, 0, -priceHeight, plat::Rgb(0, 0, 0));
  pen.Line(0, volumeBase, plotWidth, volumeBase, plat::Rgb(0, 0, 0));
  pen.Line(0, volumeBase, 0, kQelChartPanelGap, plat::Rgb(0, 0, 0));
  if (n == 0)
    return list;

  // The price scale covers every price subset and indicator value drawn.
  const int volumeSubset = model.VolumeSubset();
  double low = 0, high = 0, volumeTop = 0;
  bool any = false;
  for (int s = 0; s < volumeSubset; ++s)
    for (size_t i = 0; i < n; ++i) {
      const double v = model.values[s][i];
      // The negated test also skips NaN. The first value kept sets both low and high; otherwise
      // low would stay at its initial 0.
      if (!(v > 0) || !std::isfinite(v))
        continue; // an SMA not given yet is 0
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  for (size_t i = 0; i < n; ++i)
    volumeTop = std::max(volumeTop, model.values[volumeSubset][i]);
  if (!any)
    return list;
  // A flat price, say 50 throughout, becomes the range 49.5 to 50.5. Without this, bottom and top
  // could be equal and the scale would divide by zero.
  if (high - low < 1e-9) {
    low -= 0.5;
    high += 0.5;
  }
  const double step = NiceStep(high - low);
  // Both ends are rounded outwards to whole steps. Prices from 12.3 to 15.5 give step 1 and a
  // scale from 12 to 16; a panel 252 high then has 63 pixels per dollar, and 14 lies at y = -126.
  const double bottom = std::floor(low / step) * step;
  const double top = std::ceil(high / step) * step;
  const double perDollar = priceHeight / (top - bottom);
  auto Y = [&](double price) { return -static_cast<int>(std::lround((price - bottom) * perDollar)); };
  const double perPoint = static_cast<double>(plotWidth) / static_cast<double>(n);
  // The half puts each point in the middle of its slot: with 6 pixels per point the first two are
  // at 3 and 9.
  auto X = [&](size_t i) { return static_cast<int>(std::lround((static_cast<double>(i) + 0.5) * perPoint)); };

  // Price axis: a tick, a dotted grid line and a label per step.
  for (double p = bottom; p <= top + step / 2; p += step) {
    const int y = Y(p);
    pen.Line(-5, y, 0, y, plat::Rgb(0, 0, 0));
    pen.Line(0, y, plotWidth, y, plat::Rgb(200, 200, 200), 1, plat::DrawPenStyle::kDot);
    pen.Text(0, {2, list.plot_origin.y + y - 7, kQelChartMarginLeft - 7, list.plot_origin.y + y + 7},
             dov::FormatDecimal(p, look.decimals, false, false), 0, plat::kDtRight);
  }
  // Time axis: about one label per 80 pixels.
  const bool intraday = model.barLengthCode > 0;
  // At 6 pixels per point every 14th point is labelled, 84 pixels apart, which leaves room for
  // texts 80 wide. The minimum of 1 keeps the loop below advancing.
  const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(80.0 / std::max(perPoint, 1e-6))));
  for (size_t i = 0; i < n; i += every) {
    const int x = X(i);
    pen.Line(x, volumeBase, x, volumeBase + 4, plat::Rgb(0, 0, 0));
    const std::string label = intraday ? fmt::sprintf("%02d:%02d", MinuteOfSerial(model.xValues[i]) / 60,
                                                      MinuteOfSerial(model.xValues[i]) % 60)
                                       : model.pointLabels[i];
    const int cx = geometry.plotLeft + x;
    const int y = list.plot_origin.y + volumeBase + 5;
    pen.Text(0, {cx - 40, y, cx + 40, y + 14}, label, 0, plat::kDtCenter);
  }

  // The bars: high to low, the open to the left and the close to the
  // right; other plot methods draw the four prices as lines.
  const int tick = std::clamp(static_cast<int>(perPoint / 3), 1, 6);
  if (look.plotMethod == 11) {
    const ColorRef barColor = SubsetColor("High", look);
    const ColorRef openColor = SubsetColor("Open", look);
    const ColorRef closeColor = SubsetColor("Close", look);
    for (size_t i = 0; i < n; ++i) {
      const int x = X(i);
      pen.Line(x, Y(model.values[1][i]), x, Y(model.values[0][i]), barColor, perPoint >= 4 ? 2 : 1);
      pen.Line(x - tick, Y(model.values[2][i]), x, Y(model.values[2][i]), openColor);
      pen.Line(x, Y(model.values[3][i]), x + tick, Y(model.values[3][i]), closeColor);
    }
  }
  // The bars have already shown subsets 0 to 3, so only the indicators remain; with other plot
  // methods the prices are drawn here as well.
  for (int s = look.plotMethod == 11 ? 4 : 0; s < volumeSubset; ++s) {
    std::vector<DrawPoint> points;
    points.reserve(n);
    // Points without a value are left out, not drawn at 0, so the line runs straight from the last
    // value before a gap to the next one after it.
    for (size_t i = 0; i < n; ++i)
      if (model.values[s][i] > 0 && (model.subsetLabels[s] != "SMA" || i >= model.firstSmaPoint))
        points.push_back({X(i), Y(model.values[s][i])});
    pen.Polyline(std::move(points), SubsetColor(model.subsetLabels[s], look), 2);
  }

  // Volume bars, from the volume panel's base up.
  if (volumeTop > 0) {
    const ColorRef color = SubsetColor("Volume", look);
    // At 6 pixels per point half is 2, which gives a box 5 wide and a gap of one pixel to the
    // next.
    const int half = std::max(static_cast<int>(perPoint * 0.35), 0);
    for (size_t i = 0; i < n; ++i) {
      const int x = X(i);
      // The largest volume fills the panel and the others are in proportion; a bar that rounds to
      // no height is left out.
      const int h = static_cast<int>(std::lround(model.values[volumeSubset][i] / volumeTop * volumeHeight));
      if (h > 0)
        pen.Box(x - half, volumeBase - h, x + half + 1, volumeBase, color);
    }
    pen.Text(0,
             {2, list.plot_origin.y + kQelChartPanelGap, kQelChartMarginLeft - 7,
              list.plot_origin.y + kQelChartPanelGap + 14},
             dov::FormatWholeNumber(volumeTop, false), 0, plat::kDtRight);
  }
  return list;
}

} // namespace qel
