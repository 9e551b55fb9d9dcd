/*
 * Turns one set of option curves and a window size into a flat list of texts, lines and polylines,
 * and records the layout that later mouse queries are tested against. DrawOptionCharts measures
 * texts first, derives the margins and plot size from them, and then adds the items through one
 * painter that numbers them in order. The scales and step count it stores in the layout are what
 * the readout uses to turn a pointer position back into money, price or date, so the readout comes
 * last. The hit tests at the end read only the layout, so they answer for the paint that last
 * filled it.
 */
#include "app/positions/windows/OptionRiskChartDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/printf.h>

#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// A value the curves cannot place (a failed valuation) counts as no change.
double ChartFinite(double value) { return std::isfinite(value) ? value : 0; }

// Truncation toward zero of a decimal value, kept within int.
int ChartTrunc(double value) {
  // Converting NaN or an out-of-range double to int is undefined behaviour, so both are dealt with
  // before the cast. The limit of 1e9 also leaves room to add window offsets without overflowing
  // int.
  if (!std::isfinite(value))
    return 0;
  return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

// The value's height above its zero line in a half-chart of `half` pixels;
// a scale of 0 keeps every curve on the zero line.
int ChartRise(double value, double scale, double half) {
  // The result is signed, and callers subtract it from the zero line's y. With scale 1500 and half
  // 124.5, a value of -1000 gives -83, which lands 83 pixels below the line.
  return scale > 0 ? ChartTrunc(ChartFinite(value) / scale * half) : 0;
}

// Appends items to a list it does not own. Both members are references, so the list and the
// measuring function must outlive the painter. Keys start at 1 and follow drawing order, so an
// item's key changes when an earlier item is added or left out.
class ChartPainter {
public:
  ChartPainter(plat::DrawList &list, const ChartTextMeasure &measure) : m_list(list), m_measure(measure) {}

  // Calling an empty std::function throws, so a missing measure yields a default size instead.
  plat::Size Measure(const std::string &text) const { return m_measure ? m_measure(text) : plat::Size{}; }

  // A text with its top-left corner at (x, y); a fill makes it opaque.
  plat::Rect Text(int x, int y, const std::string &text, plat::ColorRef color,
                  plat::ColorRef fill = plat::kDefaultColor) {
    const plat::Size size = Measure(text);
    plat::DrawItem item;
    item.key = ++m_key;
    item.rect = {x, y, x + size.cx, y + size.cy};
    item.text = text;
    item.text_color = color;
    item.fill = fill;
    m_list.items.push_back(std::move(item));
    // The rectangle is read back from the list because the local item has been moved from. Callers
    // use its width to place the next text on the same row.
    return m_list.items.back().rect;
  }

  // The rectangle carries the two end points as given, not a normalized box. Some vertical grid
  // lines run upward, so top can be greater than bottom.
  void Line(int x1, int y1, int x2, int y2, plat::ColorRef pen, plat::DrawPenStyle style) {
    plat::DrawItem item;
    item.key = ++m_key;
    item.shape = plat::DrawShape::kLine;
    item.rect = {x1, y1, x2, y2};
    item.pen = pen;
    item.pen_style = style;
    m_list.items.push_back(std::move(item));
  }
  void Grid(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2, kChartWhite, plat::DrawPenStyle::kDot); }
  void Axis(int x1, int y1, int x2, int y2) { Line(x1, y1, x2, y2, kChartWhite, plat::DrawPenStyle::kSolid); }

  void Curve(std::vector<plat::DrawPoint> points, plat::ColorRef pen) {
    // The bounding box below starts from the first point, so an empty curve has to leave here.
    if (points.empty())
      return;
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const plat::DrawPoint &p : points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    plat::DrawItem item;
    item.key = ++m_key;
    item.shape = plat::DrawShape::kPolyline;
    item.rect = {left, top, right, bottom};
    item.pen = pen;
    item.points = std::move(points);
    m_list.items.push_back(std::move(item));
  }

private:
  plat::DrawList &m_list;
  const ChartTextMeasure &m_measure;
  int m_key = 0;
};

// The extremes over all curves and all points. Sharing them keeps the three volatilities
// comparable on one axis.
struct ChartScales {
  double v = 0;    // largest value change of the price curves
  double g = 0;    // of the date curves
  double pmin = 0; // smallest positive price
  double pmax = 0;
};

// Without any positive price pmin and pmax both stay 0. The g found here covers every day,
// including days a narrow window won't show; it only sizes the left margin, while the date chart's
// real scale is worked out later from the visible days.
ChartScales ChartScalesOf(const OptionChartContent &content) {
  ChartScales s;
  bool anyPositive = false;
  for (const auto &curve : content.pricePoints)
    for (const ChartPricePoint &p : curve) {
      s.v = std::max(s.v, std::fabs(ChartFinite(p.value)));
      const double price = ChartFinite(p.price);
      s.pmax = std::max(s.pmax, price);
      // The flag marks the first positive price; comparing with the initial pmin of 0 alone would
      // never accept one.
      if (price > 0 && (!anyPositive || price < s.pmin)) {
        s.pmin = price;
        anyPositive = true;
      }
    }
  for (const auto &curve : content.datePoints)
    for (const ChartDatePoint &p : curve)
      s.g = std::max(s.g, std::fabs(ChartFinite(p.value)));
  return s;
}

std::string ChartDeltaRow(const ChartDeltaPoint &row) {
  const double delta = ChartFinite(row.delta);
  // The clamp keeps the delta within a 32-bit long, and the cast then drops its fraction. The same
  // text is used for measuring the column and for drawing it, so the two must not diverge.
  return fmt::sprintf("%0.02lf  %ld", ChartFinite(row.price), static_cast<long>(std::clamp(delta, -2e9, 2e9)));
}

// The rows of the delta table a client of this height shows, and the row
// heights it needs.
struct ChartDeltaRows {
  int first = 0;
  int last = kChartDeltaPoints - 1;
  // Counted in rows of height T: two above the table, which starts at 2T, then 21 rows and one
  // spare.
  int needed = 24;
};

// Picks 2d rows around the middle of the table. For cy 300 and T 21, 300 / 21 is 14 and d is 5, so
// rows 6 to 15 are shown and 13 row heights are needed.
ChartDeltaRows ChartDeltaRowsFor(int cy, int T) {
  ChartDeltaRows rows;
  if (T <= 0 || cy >= 24 * T)
    return rows;
  int d = (cy / T - 3) / 2;
  // The defaults returned here ask for 24 row heights, more than this client has, so the caller
  // draws no table. The bounds also keep first and last inside the table.
  if (d < 1 || d > 10)
    return rows;
  rows.needed = 2 * d + 3;
  // Equality happens when cy is an exact multiple: 273 is 13 * 21, so d falls from 5 to 4 and 8
  // rows remain. With d at 1 the last pair is kept.
  if (cy <= T * rows.needed && d > 1) {
    --d;
    rows.needed = 2 * d + 3;
  }
  rows.first = 11 - d;
  rows.last = 10 + d;
  return rows;
}

// The value labels and grid lines of one chart around its zero line.
void DrawValueLabels(ChartPainter &paint, const OptionChartLayout &l, int zero, double scale, bool upper, bool lower) {
  const int H = l.plotHeight, X0 = l.left, W = l.plotWidth, th = l.textHeight;
  // One step per two title heights in each half: H 249 and T 21 give 11 / 2 = 5. Zero steps would
  // divide by zero below, so a chart that low gets no labels at all.
  const int n = (H / std::max(1, l.top)) / 2;
  if (n <= 0)
    return;
  for (int j = 0; j <= n; ++j) {
    const int o = ChartTrunc(0.5 * H * j / n);
    // A chart whose curves are all flat has only its zero line to label.
    if (j == 0 || scale > 0) {
      // The label is computed from the truncated pixel offset, so it states the value at the line
      // actually drawn. The top step of 124 pixels out of 124.5 on a scale of 1500 reads 1,494,
      // not 1,500.
      const std::string text = FormatChartWhole(o / (0.5 * H) * scale);
      paint.Text(std::max(0, X0 - paint.Measure(text).cx - 3), zero - th / 2 - o, text, kChartWhite);
    }
    if (upper)
      paint.Grid(X0 - 3, zero - o, X0 + W, zero - o);
    // The zero line was handled by the upper half; going on would label it a second time.
    if (j == 0)
      continue;
    if (scale > 0) {
      const std::string text = FormatChartWhole(-(o / (0.5 * H) * scale));
      paint.Text(std::max(0, X0 - paint.Measure(text).cx - 3), zero - th / 2 + o, text, kChartWhite);
    }
    if (lower)
      paint.Grid(X0 - 3, zero + o, X0 + W, zero + o);
  }
}

// Inverts the mapping used for the curves, from pixels back to values. It needs priceScale,
// dateScale and dateSteps already stored in the layout, and a plot height above zero because it
// divides by half of it.
void DrawReadout(ChartPainter &paint, const OptionChartContent &content, const OptionChartFrame &frame,
                 const OptionChartLayout &l) {
  // A coordinate of 0 or less means there is no readout point.
  const int mx = frame.readoutX, my = frame.readoutY;
  if (mx <= 0 || my <= 0)
    return;
  const double half = 0.5 * l.plotHeight;
  const int T = l.top, G = l.gap, H = l.plotHeight, X0 = l.left, W = l.plotWidth;
  if (frame.readout[kChartPriceUpper] || frame.readout[kChartPriceLower]) {
    // G + T is the top of the price chart, so the term in brackets is the height above its zero
    // line. At y 100 that is 124.5 - 59 = 65.5 pixels, or 789.16 on a scale of 1500.
    const double value = (half - (my - G - T)) * l.priceScale / half;
    const plat::Rect first =
        paint.Text(mx + 13, my, "Pos Val " + FormatChartMoney(value), kChartBlack, kChartButtonBack);
    const double price = W > 0 ? static_cast<double>(mx - X0) / W * (l.priceMax - l.priceMin) + l.priceMin : 0;
    paint.Text(mx + 13, my + first.Height(), fmt::sprintf("Stk Pr %0.02lf", price), kChartBlack, kChartButtonBack);
  }
  for (int band : {kChartDateUpper, kChartDateLower}) {
    if (!frame.readout[static_cast<size_t>(band)] || W <= 0)
      continue;
    // Day positions are truncated when drawn, and the added pixel makes up for it. With W 610 and
    // 9 steps, day 2 is drawn 135 pixels from the axis; 135 / 610 * 9 would give day 1, while 136
    // gives day 2.
    const int i = ChartTrunc(static_cast<double>(mx - X0 + 1) / W * l.dateSteps);
    if (i > l.dateSteps || i < 0 || i >= kChartDatePoints)
      continue;
    const std::string value = "Pos Val " + FormatChartMoney((half - (my - 2 * (G + T) - H)) * l.dateScale / half);
    const std::string date = "Date " + FormatChartDate(content.datePoints[0][static_cast<size_t>(i)].date);
    int y = my;
    const int h = paint.Measure(value).cy;
    // Two lines of text would run past the client's bottom, so both move up until 3 pixels remain
    // below them.
    if (band == kChartDateLower && my + 2 * h > frame.cy)
      y -= my + 2 * h - frame.cy + 3;
    paint.Text(mx + 13, y, value, kChartBlack, kChartButtonBack);
    paint.Text(mx + 13, y + h, date, kChartBlack, kChartButtonBack);
  }
}

} // namespace

std::string FormatChartWhole(double value) {
  // A precision of zero rounds instead of truncating: 1234.6 becomes 1,235.
  std::string text = fmt::sprintf("%0.00lf", value);
  dov::InsertThousandsSeparators(text);
  return text;
}

std::string FormatChartMoney(double value) {
  std::string text = fmt::sprintf("%0.02lf", value);
  dov::InsertThousandsSeparators(text);
  return text;
}

std::string FormatChartDate(int32_t date) {
  const unsigned d = static_cast<unsigned>(date);
  // For 240119 the month is 2401 % 100 = 1, the day is 19 and the year is 24. A year below 10 has
  // lost its leading zero in the number, and the format restores it: 51231 prints as 12/31/05.
  return fmt::sprintf("%02u/%02u/%02u", d / 100 % 100, d % 100, d / 10000);
}

std::string FormatChartDay(int32_t date) {
  const unsigned d = static_cast<unsigned>(date);
  return fmt::sprintf("%02u/%02u", d / 100 % 100, d % 100);
}

plat::DrawList DrawOptionCharts(const OptionChartContent &content, const OptionChartFrame &frame,
                                const ChartTextMeasure &measure, OptionChartLayout &layout) {
  plat::DrawList list;
  list.back_color = kChartBlack;
  ChartPainter paint(list, measure);
  const int legendLeft = layout.legendLeft;
  // Everything but the legend position is cleared before the first early return. A window too
  // small for charts thus leaves charts false and no stale button rectangles for the hit tests.
  layout = OptionChartLayout{};
  layout.legendLeft = legendLeft;
  const int cx = frame.cx, cy = frame.cy;

  // The title, and the date button after it.
  std::string price = dov::FormatPriceText(ChartFinite(content.price));
  if (price.size() > 63)
    price.resize(63);
  const std::string title = fmt::sprintf(
      "Symbol: %s  %s  Option Customer: %s    Equity Customer: %s    As Of Date %02u/%02u/%02u", content.underlying,
      price, content.customer, content.equityCustomer, frame.asOf.wMonth, frame.asOf.wDay, frame.asOf.wYear % 100);
  const plat::Rect titleRect = paint.Text(5, 5, title, kChartTitleColor);
  const int tw = titleRect.Width(), th = titleRect.Height();
  const int T = th + 8;
  layout.top = T;
  layout.textHeight = th;
  if (T >= cy)
    return list;
  layout.buttons[kChartAdjustDate] =
      paint.Text(tw + 10, 5, kChartButtonTexts[kChartAdjustDate], kChartBlack, kChartButtonBack);

  const ChartScales s = ChartScalesOf(content);
  layout.priceScale = s.v;
  layout.priceMin = s.pmin;
  layout.priceMax = s.pmax;
  // The margin fits the wider negative extreme of the two charts, so both share one vertical axis
  // position. For "-1,500" at 6 pixels a character it is 36 + 7 = 43.
  const int X0 = paint.Measure("-" + FormatChartWhole(std::max(s.v, s.g))).cx + 7;
  int D = paint.Measure("Price  Delta").cx;
  for (const ChartDeltaPoint &row : content.deltaPoints)
    D = std::max(D, paint.Measure(ChartDeltaRow(row)).cx);
  const int G = layout.gap;
  // Two plots share the height below the title. The lower one ends at 2 * (T + G + H), which is
  // 580 in a client of 600 with T 21.
  const int H = (cy - T) / 2 - 40;
  // The 75 covers the table rows' offset of 55 from the plot and 20 pixels at the right edge.
  int W = cx - X0 - D - 75;
  // When the plot would not reach at least past the title's right end, the table is given up and
  // its width goes to the charts. D at 0 is the mark for that further down.
  if (X0 + W + 10 <= tw + 5) {
    D = 0;
    W = cx - X0 - 20;
  }
  layout.left = X0;
  layout.plotWidth = W;
  layout.plotHeight = H;
  if (H <= 0 || W <= 0)
    return list;
  layout.charts = true;
  // Once set, the position is kept, so the legend and zoom buttons don't move when the margin
  // changes with the curves' scale.
  if (layout.legendLeft < 30)
    layout.legendLeft = X0 + 20;
  const int L = layout.legendLeft;

  // The price chart's legend and the zoom buttons.
  const int step = std::abs(content.volatilityStep);
  const std::string plus = fmt::sprintf("+%ld Vol", static_cast<long>(step));
  const std::string minus = fmt::sprintf("-%lu Vol", static_cast<unsigned long>(step));
  const int w1 = paint.Text(L, T + 3, "Position Value Chg Vs Stock Price", kChartPriceColors[1]).Width();
  const int w2 = paint.Text(L + w1 + 7, T + 3, plus, kChartPriceColors[2]).Width();
  const int w3 = paint.Text(L + w1 + w2 + 14, T + 3, minus, kChartPriceColors[0]).Width();
  const int wz = paint.Text(L + w1 + w2 + w3 + 24, T + 3, " Zoom", kChartPriceColors[1]).Width();
  int x = L + w1 + w2 + w3 + wz + 34;
  for (int b : {kChartZoomOut, kChartZoomReset, kChartZoomIn}) {
    layout.buttons[static_cast<size_t>(b)] = paint.Text(x, T + 3, kChartButtonTexts[b], kChartBlack, kChartButtonBack);
    x = layout.buttons[static_cast<size_t>(b)].right + 5;
  }
  const int E = layout.buttons[kChartZoomIn].right;

  const int priceZero = T + G + H / 2;
  paint.Axis(X0, T + G, X0, T + G + H);
  paint.Axis(X0 - 3, priceZero, X0 + W, priceZero);

  // The date chart's legend and axes.
  const int wd = paint.Text(X0 + 20, 2 * T + G + H, "Position Value Chg Vs Date", kChartDateColors[1]).Width();
  const std::string datePlus = fmt::sprintf("+%lu Vol", static_cast<unsigned long>(step));
  const int wp = paint.Text(X0 + wd + 27, 2 * T + G + H, datePlus, kChartDateColors[2]).Width();
  paint.Text(X0 + wd + wp + 34, 2 * T + G + H, minus, kChartDateColors[0]);
  // Uses the truncated 1.5 * H, so with H 249 the zero line is at 82 + 373 = 455.
  const int Z = 2 * (T + G) + ChartTrunc(1.5 * H);
  paint.Axis(X0, 2 * (T + G) + H, X0, 2 * (T + G + H));
  paint.Axis(X0 - 3, Z, X0 + W, Z);

  // The delta table at the right.
  if (D > 0) {
    const ChartDeltaRows rows = ChartDeltaRowsFor(cy, T);
    // A client exactly as tall as the rows need still shows them all.
    if (T * rows.needed <= cy && X0 + W + 18 > tw + 5) {
      // The heading shares its row with the zoom buttons, so it is left out when they reach into
      // the table's column. The rows below are drawn either way.
      if (X0 + W + 18 > E)
        paint.Text(X0 + W + 18, T, "Stock Price  Delta", kChartTableColor);
      int y = 2 * T;
      for (int r = rows.first; r <= rows.last && y < cy; ++r, y += T)
        paint.Text(X0 + W + 55, y, ChartDeltaRow(content.deltaPoints[static_cast<size_t>(r)]), kChartTableColor);
    }
  }

  // The date steps: as many days as labels fit, at most nine.
  int wdl = paint.Measure(FormatChartDay(content.datePoints[0][0].date)).cx;
  // The width is a divisor next, and it is zero when no measuring function is set.
  if (wdl == 0)
    wdl = 1;
  // Each day label is allotted one and a half times its width.
  const int m = ChartTrunc(W / (1.5 * wdl));
  std::vector<int> labelled;
  int walked = 0;
  // Collects one day more than fits as a label, so the curves run one step past the last label.
  // With m at 3, days 1 to 4 are collected, walked ends at 5, C becomes 4 and only days 1 to 3 are
  // labelled. Day 0 sits on the axis and gets no label.
  for (; walked < kChartDatePoints; ++walked) {
    if (static_cast<int>(labelled.size()) >= m + 1 || labelled.size() >= 10)
      break;
    if (walked > 0)
      labelled.push_back(walked);
  }
  // C divides every day position, so it is at least 1 even when no label fits.
  const int C = std::max(1, std::min(walked - 1, 9));
  layout.dateSteps = C;
  const size_t shown = std::min(labelled.size(), static_cast<size_t>(std::max(0, m)));
  for (size_t n = 0; n < shown; ++n) {
    const int i = labelled[n];
    const int at = X0 + ChartTrunc(static_cast<double>(i) / C * W);
    const std::string text = FormatChartDay(content.datePoints[0][static_cast<size_t>(i)].date);
    paint.Text(at - paint.Measure(text).cx / 2, Z + 3, text, kChartWhite);
    if (frame.grid[kChartDateUpper])
      paint.Grid(at, Z + 3, at, 2 * (T + G) + H);
    // Starts below the label's text so that the line doesn't cross it.
    if (frame.grid[kChartDateLower])
      paint.Grid(at, Z + 3 + th, at, 2 * (T + G + H));
  }
  // Only the visible days count, so a narrow window stretches its shorter curves to the full
  // height.
  double wv = 0;
  for (const auto &curve : content.datePoints)
    for (int i = 0; i <= C && i < kChartDatePoints; ++i)
      wv = std::max(wv, std::fabs(ChartFinite(curve[static_cast<size_t>(i)].value)));
  layout.dateScale = wv;

  DrawValueLabels(paint, layout, priceZero, s.v, frame.grid[kChartPriceUpper], frame.grid[kChartPriceLower]);
  DrawValueLabels(paint, layout, Z, wv, frame.grid[kChartDateUpper], frame.grid[kChartDateLower]);

  // The price labels under the price chart's zero line.
  int wl = paint.Measure(fmt::sprintf("%0.02lf", s.pmax)).cx;
  if (wl == 0)
    wl = 1;
  // Each price label is allotted three widths. If not even one fits, k is 0 and the chart has
  // neither price labels nor vertical grid lines.
  const int k = W / (3 * wl);
  const double range = s.pmax - s.pmin;
  for (int j = 0; j < k; ++j) {
    const int o = ChartTrunc(static_cast<double>(j + 1) / k * W);
    const std::string text = fmt::sprintf("%0.02lf", static_cast<double>(o) / W * range + s.pmin);
    const int y = priceZero + 3;
    paint.Text(X0 + o - paint.Measure(text).cx / 2, y, text, kChartWhite);
    if (frame.grid[kChartPriceUpper])
      paint.Grid(X0 + o, y, X0 + o, T + G);
    if (frame.grid[kChartPriceLower])
      paint.Grid(X0 + o, y + th, X0 + o, T + G + H);
  }

  // The curves: each price curve, then the date curve of the same
  // volatility.
  const double r = range > 0 ? range : 1;
  // The index ties a curve to its colours in both charts and to the legend texts, which use entry
  // 0 for less and 2 for more volatility.
  for (size_t c = 0; c < kChartCurves; ++c) {
    std::vector<plat::DrawPoint> points;
    for (const ChartPricePoint &p : content.pricePoints[c])
      points.push_back(
          {X0 + ChartTrunc((ChartFinite(p.price) - s.pmin) * W / r), priceZero - ChartRise(p.value, s.v, 0.5 * H)});
    paint.Curve(std::move(points), kChartPriceColors[c]);
    std::vector<plat::DrawPoint> days;
    // Day C is included, so there are C + 1 points and the last one lies on the right edge.
    for (int i = 0; i <= C && i < kChartDatePoints; ++i)
      days.push_back({X0 + ChartTrunc(static_cast<double>(i) / C * W),
                      Z - ChartRise(content.datePoints[c][static_cast<size_t>(i)].value, wv, 0.5 * H)});
    paint.Curve(std::move(days), kChartDateColors[c]);
  }

  // Must follow the date step and scale assignments above, and puts the readout texts at the end
  // of the list.
  DrawReadout(paint, content, frame, layout);
  return list;
}

// All comparisons are strict, so chart edges and the gap between the charts belong to no band. The
// price chart halves H as an integer and the date chart as a fraction: with H 249 the price zero
// line at 165 gives -1, while the date zero line at 455 lies just above 455.5 and counts as upper.
int ChartBandAt(const OptionChartLayout &l, int y) {
  if (!l.charts)
    return -1;
  const double b = l.top + l.gap, H = l.plotHeight;
  if (b < y && y < b + l.plotHeight / 2)
    return kChartPriceUpper;
  if (b + l.plotHeight / 2 < y && y < b + H)
    return kChartPriceLower;
  if (H + 2 * b < y && y < 1.5 * H + 2 * b)
    return kChartDateUpper;
  if (1.5 * H + 2 * b < y && y < 2 * (b + H))
    return kChartDateLower;
  return -1;
}

int ChartGridBandAt(const OptionChartLayout &l, int y) {
  if (!l.charts)
    return -1;
  const int band = ChartBandAt(l, y);
  if (band >= 0)
    return band;
  // Points inside a chart were answered above, so this decides only from the date chart's bottom
  // edge downward.
  return y > 1.5 * l.plotHeight + 2 * (l.top + l.gap) ? kChartDateLower : -1;
}

int ChartButtonAt(const OptionChartLayout &l, int x, int y) {
  for (int b = 0; b < 4; ++b) {
    const plat::Rect &r = l.buttons[static_cast<size_t>(b)];
    // A button that was not painted has an all-zero rectangle, which would otherwise contain the
    // point (0, 0).
    if (r.left > 0 && r.left <= x && x <= r.right && r.top <= y && y <= r.bottom)
      return b;
  }
  return -1;
}

} // namespace qel
