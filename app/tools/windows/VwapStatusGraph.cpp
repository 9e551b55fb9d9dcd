// The VWAP status graph as a draw list: plot coordinates with the origin at
// the axes' corner, values at negative y.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/tools/windows/VwapStatus.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Turns the minute rows and the strategy's facts into a list of lines, boxes and texts in one
// pass. DrawVwapGraph first has the data work out its ranges, then fixes the scales for time,
// price, volume and market share, and the numbered sections after that use the lambdas built on
// those scales. GraphPen appends the items and holds the current clip, so a ClipToPlot or NoClip
// call affects the sections that follow it. The order of the sections is the order of the items,
// and the item keys depend on it too.
constexpr const char *kGraphSource = "VwapStatus";

using plat::ColorRef;
using plat::DrawItem;
using plat::DrawPenStyle;
using plat::Rgb;

std::string PriceLabel(double price) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", price);
  return buffer;
}

// A share of the market as a percent label with the scale's decimals.
std::string PercentLabel(double percent, int decimals) {
  // The percent comes in already multiplied by 100, so a share of 0.035 arrives as 3.5 and with
  // one decimal reads "3.5%". Decimals outside 0 to 2 give three.
  char buffer[64];
  switch (decimals) {
  case 0:
    std::snprintf(buffer, sizeof buffer, "%.0f%%", percent);
    break;
  case 1:
    std::snprintf(buffer, sizeof buffer, "%.1f%%", percent);
    break;
  case 2:
    std::snprintf(buffer, sizeof buffer, "%.2f%%", percent);
    break;
  default:
    std::snprintf(buffer, sizeof buffer, "%.3f%%", percent);
    break;
  }
  return buffer;
}

// Appends items to a list it does not own, so the list must outlive the pen. Lines, curves and
// boxes take the current clip; hatches and texts ignore it, which lets axis labels stand outside
// the plot.
class GraphPen {
public:
  explicit GraphPen(plat::DrawList &list, int height) : m_list(list), m_height(height) {}

  void Line(int x1, int y1, int x2, int y2, ColorRef color, int width = 1, DrawPenStyle style = DrawPenStyle::kSolid) {
    DrawItem item = plat::PlotLine(Next(), x1, y1, x2, y2, color, width, style);
    item.clip = m_clip;
    m_list.items.push_back(std::move(item));
  }
  // One item for a whole curve; fewer than two points draw nothing.
  void Polyline(std::vector<plat::DrawPoint> points, ColorRef color, int width = 1,
                DrawPenStyle style = DrawPenStyle::kSolid) {
    if (points.size() < 2)
      return;
    DrawItem item = plat::PlotPolyline(Next(), std::move(points), color, width, style);
    item.clip = m_clip;
    m_list.items.push_back(std::move(item));
  }
  void Box(int left, int top, int right, int bottom, ColorRef fill) {
    DrawItem item;
    item.key = Next();
    item.plot = true;
    // Heights are negative, so a bar's top is the smaller number; ordering the two lets callers
    // pass the bar's end and the axis either way round.
    item.rect = {left, std::min(top, bottom), right, std::max(top, bottom)};
    item.fill = fill;
    item.clip = m_clip;
    m_list.items.push_back(std::move(item));
  }
  void Hatch(int left, int top, int right, int bottom, ColorRef color) {
    DrawItem item;
    item.key = Next();
    item.shape = plat::DrawShape::kHatch;
    item.plot = true;
    item.rect = {left, top, right, bottom};
    item.fill = color;
    m_list.items.push_back(std::move(item));
  }
  void Text(int left, int top, int right, int bottom, const std::string &text, ColorRef color, uint32_t align) {
    DrawItem item;
    item.key = Next();
    item.plot = true;
    item.rect = {left, top, right, bottom};
    item.text = text;
    item.text_color = color;
    item.align = align;
    item.font = plat::FontSpec{"Arial", plat::PointFontPixels(80), false, false, false};
    m_list.items.push_back(std::move(item));
  }
  // Lines drawn from here on stay inside the plot (and below its top).
  void ClipToPlot(int width) { m_clip = plat::Rect{-2, -m_height, width + 2, 1}; }
  void NoClip() { m_clip = {}; }

private:
  // The key is the item's position in the list, so it must be read before the item is pushed.
  // Adding an item early in the drawing shifts the keys of the later ones.
  int Next() { return static_cast<int>(m_list.items.size()); }
  plat::DrawList &m_list;
  int m_height;
  plat::Rect m_clip;
};

} // namespace

// Convenience form that starts from a fresh list; the other overload does the drawing.
plat::DrawList DrawVwapGraph(GraphData &data, const VwapGraphFacts &facts, int plotWidth, int plotHeight,
                             int controlHeight) {
  plat::DrawList list;
  DrawVwapGraph(data, facts, plotWidth, plotHeight, controlHeight, list);
  return list;
}

void DrawVwapGraph(GraphData &data, const VwapGraphFacts &facts, int plotWidth, int plotHeight, int controlHeight,
                   plat::DrawList &list) {
  // clear() keeps the vector's capacity, which is what makes the list reusable. The origin is set
  // before the early return below, so even an empty drawing carries it.
  list.items.clear();
  list.tips.clear();
  list.back_color = plat::kDefaultColor;
  list.plot_origin = {50, controlHeight - 50};
  // Writes the ranges into data, which is why data is not const. The tests and scales below read
  // those fields, so this must come first.
  data.SetMinMax();
  if (data.rows.empty() || data.firstMinute < 1 || data.lastMinute > 660 || plotWidth <= 0 || plotHeight <= 0)
    return;
  const std::vector<GraphRow> &rows = data.rows;
  const int n = static_cast<int>(rows.size());
  // An estimate of the room needed, which does nothing once a reused list is already that large.
  list.items.reserve(static_cast<size_t>(n) * 8 + 300);
  GraphPen pen(list, plotHeight);

  // Time scale.
  const int span = data.lastMinute - data.firstMinute;
  // Labels come closer together for a short span: 40 minutes are labelled every 5, a span of 389
  // every 30.
  const int step = span < 15 ? 1 : span < 60 ? 5 : span < 120 ? 10 : 30;
  int leftEdge = 0;
  if (data.firstMinute >= 5)
    leftEdge = step <= 10 ? data.firstMinute - 1 : data.firstMinute / 5 * 5 - 1;
  // Leaves 5% of the span free on the right. Rows from minute 1 to 390 give 391 + 0.05 * 390 =
  // 410.5.
  const double rightEdge = data.lastMinute + 1 + 0.05 * (data.lastMinute + 1 - data.firstMinute);
  const double pxPerMinute = plotWidth / std::max(rightEdge - leftEdge, 1.0);
  auto X = [&](double minute) { return static_cast<int>(std::lround((minute - leftEdge) * pxPerMinute)); };

  // Price scale.
  const double range = data.priceTop - data.priceBottom;
  // Extends the scale below the lowest price by 15% of the range, rounded down to a cent: prices
  // from 20.00 to 20.50 put the bottom at 19.92. The 0.01 floor two lines on avoids a division by
  // zero when top and bottom meet.
  const double bottom = std::floor((data.priceBottom - 0.15 * range) * 100) / 100;
  const double top = std::floor((data.priceTop + 0.01) * 100) / 100;
  const double pxPerDollar = plotHeight / std::max(top - bottom, 0.01);
  auto Y = [&](double price) {
    const int y = -static_cast<int>(std::lround((price - bottom) * pxPerDollar));
    // Prices off the scale stick to the plot's top or to 15 pixels above the time axis instead of
    // leaving the plot.
    return std::clamp(y, -plotHeight, -15);
  };

  // Volume scales.
  const double ownTop = std::max(data.maxOurVolume, 500);
  const double pxPerShare = plotHeight / 3.0 / ownTop;
  double ownSum = 0;
  double marketSum = 0;
  double totalOwn = 0;
  double totalMarket = 0;
  for (const GraphRow &r : rows) {
    totalOwn += r.ourVolume;
    totalMarket += r.marketVolume;
    // Only minutes with own fills count here, so ratio is the share taken while trading; totalOwn
    // and totalMarket cover all rows.
    if (r.ourVolume > 0) {
      ownSum += r.ourVolume;
      marketSum += r.marketVolume;
    }
  }
  const double maximaRatio =
      data.maxMarketVolume > 0 ? static_cast<double>(data.maxOurVolume) / data.maxMarketVolume : 0;
  double ratio = marketSum > 0 ? ownSum / marketSum : 0;
  // With ratio equal to maximaRatio the tallest market bar would be as high as the tallest own
  // bar. A ratio more than a quarter above that is cut back to 1.2 times it: 0.2 against 0.1
  // becomes 0.12.
  if (0.8 * ratio > maximaRatio)
    ratio = 1.2 * maximaRatio;
  const char currentLetter = rows.back().status;
  // When the last row is not running, or no share could be formed, the overall share and
  // maximaRatio are blended; 0.08 and 0.11 give 0.19 / 1.9 = 0.1. A last row at minute 0 is judged
  // by facts.running instead of its letter.
  if ((rows.back().minute == 0 ? !facts.running : currentLetter != 'R') || ratio == 0)
    ratio = ((totalMarket > 0 ? totalOwn / totalMarket : 0) + maximaRatio) / 1.9;
  // Shrinks market bars by the ratio: at 0.1, a market volume of 10000 is drawn as high as 1000
  // own shares.
  const double pxPerMarketShare = pxPerShare * ratio;
  double windowShare = 0;
  if (n > 8)
    for (int i = 0; i + 8 <= n; ++i) {
      // Looks for the highest own share over any eight consecutive rows, each window capped at
      // 0.5, so that a single odd minute does not set the scale.
      double own = 0;
      double market = 0;
      for (int j = i; j < i + 8; ++j) {
        own += rows[j].ourVolume;
        market += rows[j].marketVolume;
      }
      if (market > 0)
        windowShare = std::max(windowShare, std::min(own / market, 0.5));
    }
  // The share that reaches a third of the plot's height. A window share of 0.3 with a
  // participation of 0.02 gives min(0.3, 0.16) = 0.16; the lower clamp keeps the next division
  // away from zero.
  const double percentTop = std::clamp(std::min(windowShare, 8 * facts.participation), 0.001, 0.9);
  const double pxPerShare1 = plotHeight / 3.0 / percentTop;

  const double perRow = static_cast<double>(plotWidth) / std::max(n, 1);
  // A quarter of a row's width, as four bars share it: 800 pixels over 100 rows give 8 per row and
  // w = 2.
  const int w = std::clamp(static_cast<int>(perRow / 4), 1, 5);
  auto Height = [&](double value, double scale) {
    // Returns a y, hence the minus sign, and stops tall values at the plot's top.
    return -std::min(static_cast<int>(std::lround(value * scale)), plotHeight);
  };

  // 1. Pauses.
  for (int i = 0; i < n; ++i) {
    if (rows[i].status != 'P')
      continue;
    // Joins consecutive paused rows into one hatch; setting i to j afterwards keeps the same run
    // from being hatched again.
    int j = i;
    while (j + 1 < n && rows[j + 1].status == 'P')
      ++j;
    const int left = X(rows[i].minute);
    const int right = X(rows[j].minute);
    BugOutLog(4, kGraphSource, __LINE__,
              "CStrategyVwapStatus::DrawGraph()  Pause:   rect.left=%d,  rect.bottom=%d,  rect.right=%d,  rect.top=%d",
              left, 0, right, -plotHeight);
    pen.Hatch(left, -plotHeight, right, 0, Rgb(220, 220, 220));
    i = j;
  }

  // 2. The parent's limit.
  pen.ClipToPlot(plotWidth);
  // Tested against the price range because Y clamps: a limit outside it would otherwise appear at
  // the plot's edge as if it were a price there.
  if (facts.parentLimit > data.priceBottom && facts.parentLimit < data.priceTop)
    pen.Line(X(leftEdge), Y(facts.parentLimit), X(rows.back().minute), Y(facts.parentLimit), Rgb(0, 255, 255), 3);

  // 3. Volumes and the share of the market.
  double cumulativeOwn = 0;
  double cumulativeEligible = 0;
  std::vector<plat::DrawPoint> shareLine;
  std::vector<plat::DrawPoint> windowLine;
  int withoutOwn = 0;
  for (const GraphRow &r : rows)
    withoutOwn += r.ourVolume == 0 ? 1 : 0;
  // Rows to each side for the windowed share. It widens when many minutes have no own fills: 100
  // rows, 40 of them without, give 10 + 4 = 14, so up to 29 rows are averaged. The result lies
  // between 3 and 20.
  const int halfWindow =
      std::max(std::min(n / 5, 10) + static_cast<int>(std::lround(10.0 * withoutOwn / std::max(n, 1))), 3);
  for (int i = 0; i < n; ++i) {
    const GraphRow &r = rows[i];
    const int x = X(r.minute);
    if (r.ourVolume != 0 || r.ourOrderQuantity != 0 || r.marketVolume != 0 || r.ourInMarket != 0) {
      // Four adjacent bars of width w: one box 4w wide.
      pen.Box(x - 2 * w - w / 2, Height(r.marketVolume, pxPerMarketShare), x + 2 * w - w / 2, 0, Rgb(255, 255, 0));
      pen.Line(x - w, 0, x - w, Height(r.ourInMarket, pxPerShare), Rgb(1, 240, 255), w > 2 ? w - 1 : w);
      pen.Line(x, 0, x, Height(r.ourOrderQuantity, pxPerShare), Rgb(100, 250, 100), w);
      pen.Line(x + w, 0, x + w, Height(r.ourVolume, pxPerShare), Rgb(100, 180, 100), w);
    }
    cumulativeOwn += r.ourVolume;
    cumulativeEligible += r.eligibleVolume;
    // Nothing is plotted until both sums are positive, which also keeps the division defined.
    // Shares above 1 are drawn as 1.
    if (cumulativeOwn > 0 && cumulativeEligible > 0) {
      const int shareY = Height(std::min(cumulativeOwn / cumulativeEligible, 1.0), pxPerShare1);
      double own = 0;
      double eligible = 0;
      // The window is centred on the row and cut off at both ends of the day, so the first and
      // last rows average fewer minutes.
      for (int j = std::max(i - halfWindow, 0); j <= std::min(i + halfWindow, n - 1); ++j) {
        own += rows[j].ourVolume;
        eligible += rows[j].eligibleVolume;
      }
      const int windowY = Height(eligible > 0 ? std::min(own / eligible, 1.0) : 0, pxPerShare1);
      // Both lines start from the fourth row.
      if (i >= 3) {
        shareLine.push_back({x, shareY});
        windowLine.push_back({x, windowY});
      }
    }
  }
  pen.Polyline(std::move(shareLine), Rgb(0, 255, 0), 2);
  pen.Polyline(std::move(windowLine), Rgb(204, 209, 72), 1, DrawPenStyle::kAlternate);

  // 4. Price bars.
  const int p = std::clamp(static_cast<int>(perRow * 5 / 8), 2, 15);
  for (const GraphRow &r : rows) {
    const int x = X(r.minute);
    if (r.marketHigh > bottom) {
      int yHigh = Y(r.marketHigh);
      // A row without a low uses its high, giving a bar at a single price. Such bars are stretched
      // by two pixels each way below, as they would otherwise have no length.
      int yLow = Y(r.marketLow > 0 ? r.marketLow : r.marketHigh);
      if (yHigh == yLow) {
        yHigh -= 2;
        yLow += 2;
      }
      pen.Line(x, yLow, x, yHigh, Rgb(255, 190, 255), p);
      // Keeps the close tick on its bar even when the close lies outside the row's high and low.
      const int yClose = std::clamp(Y(r.marketClose), std::min(yHigh, yLow), std::max(yHigh, yLow));
      pen.Line(x, yClose, x + p, yClose, Rgb(255, 190, 255), 1);
    }
    if (r.ourPriceMin > 0 && r.ourPriceMax > 0)
      pen.Line(x, Y(r.ourPriceMin), x, Y(r.ourPriceMax), Rgb(1, 240, 255), 1, DrawPenStyle::kDot);
    if (r.ourHigh > 0 && r.ourLow > 0) {
      pen.Line(x, Y(r.ourLow), x, Y(r.ourHigh), Rgb(255, 69, 0), std::max(p / 3, 1));
      if (r.ourVolume > 0) {
        // The minute's average fill price, money over shares; the volume test above guards the
        // division. It is marked only when it lies between the own low and high.
        const double average = r.ourMoney / r.ourVolume;
        if (average >= r.ourLow && average <= r.ourHigh)
          pen.Line(x - 2, Y(average), x + 2, Y(average), Rgb(255, 69, 0), 2);
      }
    }
  }

  // 5. Dynamic aggressiveness.
  const bool aggressivenessDrawn = data.maxAggressiveness > 0;
  if (aggressivenessDrawn) {
    // The maximum reaches a third of the plot, but a maximum above 5 is scaled as 5: a value of 8
    // then rises to 8/15 of the height instead of flattening the rest.
    const double scale = plotHeight / 3.0 / std::min(data.maxAggressiveness, 5.0);
    // The curve starts at the axes' corner, and the loop leaves out the last row.
    std::vector<plat::DrawPoint> points{{0, 0}};
    for (int i = 0; i + 1 < n; ++i)
      points.push_back({X(rows[i].minute), Height(rows[i].aggressiveness, scale)});
    pen.Polyline(std::move(points), Rgb(255, 255, 255), 1);
  }
  pen.NoClip();

  // 6. Time axis.
  const ColorRef black = Rgb(0, 0, 0);
  const int smallStep = step < 30 ? 1 : 5;
  // Starting from a multiple of the small step keeps the ticks on round minutes. It can begin left
  // of the plot (left edge 59, step 5 gives 55), so ticks outside are skipped below.
  for (int minute = (leftEdge / smallStep) * smallStep; minute <= static_cast<int>(rightEdge); minute += smallStep) {
    const int x = X(minute);
    if (x < 0 || x > plotWidth)
      continue;
    if (minute % step == 0) {
      pen.Line(x, 0, x, 8, black);
      // Minutes count from 09:30, so minute 30 becomes 600 and is labelled "10:00".
      const int clock = 9 * 60 + 30 + minute;
      char label[16];
      std::snprintf(label, sizeof label, "%02d:%02d", (clock / 60) % 100, clock % 60);
      pen.Text(x - 20, 9, x + 20, 24, label, black, plat::kDtCenter);
    } else {
      pen.Line(x, 0, x, 3, black);
    }
  }
  pen.Line(0, 0, plotWidth, 0, black);

  // 7. Price axis.
  const double priceSpan = top - bottom;
  const int cents = priceSpan < 0.30  ? 1
                    : priceSpan < 1   ? 5
                    : priceSpan < 3   ? 10
                    : priceSpan < 10  ? 50
                    : priceSpan < 30  ? 100
                    : priceSpan < 100 ? 500
                                      : std::max(static_cast<int>(priceSpan * 100), 1);
  // The first multiple of the step at or above the bottom: 19.92 with 5 cents gives 1995, that is
  // 19.95. Counting in whole cents keeps the marks from drifting through repeated addition of
  // fractions.
  const long firstCent = static_cast<long>(std::ceil(bottom * 100 / cents)) * cents;
  for (long c = firstCent; c <= static_cast<long>(top * 100); c += cents) {
    const double price = c / 100.0;
    // Computed without Y, whose clamp would push the marks nearest the time axis up to 15 pixels
    // and draw them on top of each other.
    const int y = -static_cast<int>(std::lround((price - bottom) * pxPerDollar));
    pen.Line(-7, y, 0, y, black);
    pen.Line(0, y, plotWidth, y, Rgb(48, 48, 48), 1, DrawPenStyle::kDot);
    pen.Text(-48, y - 7, -8, y + 7, PriceLabel(price), black, plat::kDtLeft);
  }
  pen.Line(0, 0, 0, -plotHeight, black);

  // 8. Right axis: own volume, and the share of the market on its left.
  const double pxPer100 = 100 * pxPerShare;
  // Picks the label spacing from the pixels 100 shares take. A 300 pixel plot with ownTop 500
  // gives 20 pixels, so a label every 100; with ownTop 5000 it is 2 pixels, so every 1000.
  const int volumeStep = pxPer100 < 0.2 ? 10000 : pxPer100 < 1 ? 5000 : pxPer100 < 5 ? 1000 : pxPer100 < 12 ? 500 : 100;
  for (int v = volumeStep; v <= ownTop; v += volumeStep) {
    const int y = Height(v, pxPerShare);
    pen.Line(plotWidth, y, plotWidth + 5, y, black);
    pen.Text(plotWidth + 7, y - 7, plotWidth + 60, y + 7, std::to_string(v), black, plat::kDtLeft);
  }
  double percentStep = 0.1;
  int percentDecimals = 0;
  if (percentTop < 0.0001) {
    percentStep = 0.00001;
    percentDecimals = 3;
  } else if (percentTop < 0.001) {
    percentStep = 0.0001;
    percentDecimals = 2;
  } else if (percentTop < 0.01) {
    percentStep = 0.001;
    percentDecimals = 1;
  } else if (percentTop < 0.05) {
    percentStep = 0.005;
    percentDecimals = 1;
  } else if (percentTop < 0.1) {
    percentStep = 0.01;
  }
  // Marks run up to 20% past percentTop: 0.3 with steps of 0.1 gives 10%, 20% and 30%. The tiny
  // addend keeps a last mark that rounding would put just over the limit.
  for (int i = 1; i * percentStep <= 1.2 * percentTop + 1e-12; ++i) {
    const double share = i * percentStep;
    const int y = Height(share, pxPerShare1);
    pen.Line(plotWidth - 5, y, plotWidth, y, black);
    pen.Text(plotWidth - 60, y - 7, plotWidth - 8, y + 7, PercentLabel(share * 100, percentDecimals), black,
             plat::kDtRight);
  }
  pen.Line(plotWidth, 0, plotWidth, -plotHeight, black);

  // 9. The VWAP lines.
  pen.ClipToPlot(plotWidth);
  // Takes the field as a member pointer so both averages share the code. Rows where it is 0 are
  // left out, so the line bridges them instead of falling to the bottom of the scale.
  auto vwapLine = [&](float GraphRow::*field, ColorRef color, int width) {
    std::vector<plat::DrawPoint> points;
    points.reserve(rows.size());
    for (const GraphRow &r : rows)
      if (r.*field != 0)
        points.push_back({X(r.minute), Y(r.*field)});
    pen.Polyline(std::move(points), color, width);
  };
  vwapLine(&GraphRow::marketVwap, Rgb(0, 0, 255), 1);
  vwapLine(&GraphRow::ourVwap, Rgb(255, 0, 0), 2);
  pen.NoClip();

  // 10. Volume distributions: the market's eligible and historical volume
  // scaled to the own total, and the own volume, minute by minute over five
  // sub-steps, smoothed; and the running own-minus-market sum.
  double totalEligible = 0;
  for (const GraphRow &r : rows)
    totalEligible += r.eligibleVolume;
  // Small totals are left out, as is an own total above the eligible one. n > 1 is needed for
  // interpolating between rows.
  const bool distributions = totalEligible >= 10000 && totalOwn >= 1000 && totalOwn <= totalEligible && n > 1;
  if (distributions) {
    // 2000 own shares against 40000 eligible give 0.05. The historical volume takes the same
    // factor, so its total need not equal the own total.
    const double toOwn = totalOwn / totalEligible;
    // Five points per gap between rows plus the last row itself: 3 rows give 11 points, with the
    // rows at 0, 5 and 10. The break below stops the last row after its first point.
    const int steps = 5 * (n - 1) + 1;
    std::vector<double> at(static_cast<size_t>(steps));
    std::vector<double> market(at.size()), historical(at.size()), own(at.size());
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 5; ++k) {
        const int index = 5 * i + k;
        if (index >= steps)
          break;
        const double f = k / 5.0;
        const GraphRow &a = rows[i];
        const GraphRow &b = rows[std::min(i + 1, n - 1)];
        at[index] = a.minute + f * (b.minute - a.minute);
        market[index] = toOwn * (a.eligibleVolume + f * (b.eligibleVolume - a.eligibleVolume));
        historical[index] = toOwn * (a.historicalVolume + f * (b.historicalVolume - a.historicalVolume));
        own[index] = a.ourVolume + f * (b.ourVolume - a.ourVolume);
      }
    }
    // Length of the moving average in sub-steps, the cube root of their count but at least 6: 390
    // rows make 1946 points and a window of 12.
    const int window = std::max(6, static_cast<int>(std::lround(std::cbrt(steps))));
    auto smooth = [&](std::vector<double> &values) {
      // A trailing mean with a running sum; the first points divide by as many values as there are
      // so far. The result goes to a second vector because the subtraction still needs the
      // unsmoothed values.
      std::vector<double> out(values.size());
      double sum = 0;
      for (size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        if (i >= static_cast<size_t>(window))
          sum -= values[i - window];
        out[i] = sum / std::min<double>(static_cast<double>(i + 1), window);
      }
      values.swap(out);
    };
    smooth(market);
    smooth(historical);
    smooth(own);
    const auto [ownLow, ownHigh] = std::minmax_element(own.begin(), own.end());
    const double ownSpan = std::max(*ownHigh - *ownLow, 1.0);
    // The lowest value of all three curves is their common zero, so none drops below the time
    // axis. The scale comes from the own curve alone, so the others may rise past half the plot,
    // up to its top.
    const double low = std::min({*ownLow, *std::min_element(market.begin(), market.end()),
                                 *std::min_element(historical.begin(), historical.end())});
    const double pxPerUnit = plotHeight / 2.0 / ownSpan;
    // 34200 seconds is 09:30, where the minutes start, so an unset or earlier start becomes 09:30.
    // A finish that is unset or not after the start becomes 72000, that is 20:00.
    const int runStart = std::max(facts.runStartSeconds, 34200);
    const int runFinish = facts.runFinishSeconds <= runStart ? 72000 : facts.runFinishSeconds;
    BugOutLog(4, kGraphSource, __LINE__, "DrawGraph[%s]::5_times() Strategy start = %d   end = %d", facts.name.c_str(),
              runStart, runFinish);
    const double fromMinute = (runStart - 34200) / 60.0;
    const double toMinute = (runFinish - 34200) / 60.0;
    pen.ClipToPlot(plotWidth);
    // Draws the points whose minute lies within the run's times; `from` is the value placed on the
    // time axis and `perUnit` the pixels per unit above it.
    auto curve = [&](const std::vector<double> &values, double from, double perUnit, ColorRef color,
                     DrawPenStyle style) {
      std::vector<plat::DrawPoint> points;
      points.reserve(values.size());
      for (size_t i = 0; i < values.size(); ++i)
        if (at[i] >= fromMinute && at[i] <= toMinute)
          points.push_back(
              {X(at[i]), -std::min(static_cast<int>(std::lround((values[i] - from) * perUnit)), plotHeight)});
      pen.Polyline(std::move(points), color, 1, style);
    };
    curve(market, low, pxPerUnit, Rgb(130, 0, 75), DrawPenStyle::kDot);
    curve(historical, low, pxPerUnit, Rgb(0, 128, 0), DrawPenStyle::kDot);
    curve(own, low, pxPerUnit, Rgb(255, 0, 255), DrawPenStyle::kDot);
    // Running sum of own minus scaled market volume, taken from the smoothed curves, so it must
    // follow the smoothing. It rises while the strategy is ahead of the market's pace.
    std::vector<double> gap(own.size());
    double running = 0;
    for (size_t i = 0; i < own.size(); ++i)
      gap[i] = running += own[i] - market[i];
    const auto [gapLow, gapHigh] = std::minmax_element(gap.begin(), gap.end());
    // Zero is forced into the range so that the base line lies inside the plot. A gap from -200 to
    // 600 on a 400 pixel plot gives 0.25 pixels per share and a base 50 pixels above the axis.
    const double gapLowValue = std::min(*gapLow, 0.0);
    const double gapSpan = std::max(std::max(*gapHigh, 0.0) - gapLowValue, 1.0);
    const double pxPerGap = plotHeight / 2.0 / gapSpan;
    const int base = -static_cast<int>(std::lround(-gapLowValue * pxPerGap));
    curve(gap, gapLowValue, pxPerGap, Rgb(255, 255, 255), DrawPenStyle::kSolid);
    pen.Line(0, base, plotWidth, base, Rgb(255, 255, 255), 1, DrawPenStyle::kDot);
    pen.NoClip();
    // About a tenth of the span, rounded to hundreds and at least 100: a span of 4300 gives 400.
    const int gapStep = std::max(100, static_cast<int>(std::lround(gapSpan / 10 / 100)) * 100);
    int label = 0;
    for (double v = std::ceil(gapLowValue / gapStep) * gapStep; v <= gapLowValue + gapSpan; v += gapStep, ++label) {
      // A low plot keeps every fifth label, counted from the lowest; the count advances in the
      // loop header, so skipped labels are counted too.
      if (plotHeight < 400 && label % 5 != 0)
        continue;
      const int y = -static_cast<int>(std::lround((v - gapLowValue) * pxPerGap));
      pen.Text(20 - 50, y - 7, -2, y + 7, std::to_string(static_cast<long>(v)), Rgb(255, 255, 255), plat::kDtLeft);
    }
  }

  // 11. Legend.
  struct Entry {
    const char *text;
    ColorRef color;
  };
  // The colours are repeated by hand from the drawing calls above, so a change there must be made
  // here as well. The conditional entries use the same flags as their sections.
  std::vector<Entry> legend;
  if (distributions) {
    legend.push_back({"Mkt Volume Distribution", Rgb(130, 0, 75)});
    legend.push_back({"Our Volume Distribution", Rgb(255, 0, 255)});
  }
  if (aggressivenessDrawn)
    legend.push_back({"Dynamic Aggressiveness", Rgb(255, 255, 255)});
  const Entry fixed[] = {{"Price in the Market", Rgb(1, 240, 255)},
                         {"Quantity in the Market", Rgb(1, 240, 255)},
                         {"Our High/Low", Rgb(255, 69, 0)},
                         {"Mkt High/Low", Rgb(255, 190, 255)},
                         {"Mkt Vol.", Rgb(255, 255, 0)},
                         {"% of Vol.", Rgb(0, 255, 0)},
                         {"Exec Vol.", Rgb(100, 180, 100)},
                         {"Order Vol.", Rgb(100, 250, 100)},
                         {"Mkt VWAP", Rgb(0, 0, 255)},
                         {"Our VWAP", Rgb(255, 0, 0)}};
  legend.insert(legend.end(), std::begin(fixed), std::end(fixed));
  const int legendX = plotWidth - 120;
  // Entries stack upwards from 20 pixels above the plot, 14 pixels apart. Their colour strokes are
  // lines, so the clip must be off by now or they would be cut away.
  int y = -plotHeight - 20;
  for (const Entry &entry : legend) {
    pen.Line(legendX - 20, y - 6, legendX - 3, y - 6, entry.color, 2);
    pen.Text(legendX, y - 13, legendX + 160, y + 1, entry.text, entry.color, plat::kDtLeft);
    y -= 14;
  }
}

} // namespace qel
