// The risk charts' picture as numbers: texts, places and colours of a frame
// computed from fixed curves with a font of 6 by 13 pixels.
#include "app/positions/windows/OptionRiskChartDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "libdov/text/NumberText.h"

namespace qel {
namespace {

// Width depends only on the byte count and height is constant, so every expected coordinate below
// can be worked out by hand.
plat::Size OptionRiskChartDrawMeasure(const std::string &text) { return {static_cast<int>(text.size()) * 6, 13}; }

// Prices 90 to 109.8; the price curves fall to -1500 at the left and the
// date curves to -270 on the ninth day.
OptionChartContent OptionRiskChartDrawContent() {
  // The days cross a month end, so the labels must change from 01/31 to 02/01.
  static constexpr int32_t kDays[kChartDatePoints] = {240130, 240131, 240201, 240202, 240203,
                                                      240204, 240205, 240206, 240207, 240208};
  OptionChartContent c;
  c.underlying = "XYZ";
  c.customer = "ACC1";
  c.equityCustomer = "ACC2";
  c.volatilityStep = 2;
  c.price = 100;
  // Curve j is j + 1 times as steep as the first. The third one sets the scale: it starts at -50 *
  // 10 * 3 = -1500 and ends at 49 * 30 = 1470. All three cross zero at point 50, where the price
  // is 100.
  for (size_t j = 0; j < kChartCurves; ++j) {
    for (size_t k = 0; k < kChartPricePoints; ++k)
      c.pricePoints[j][k] = {(static_cast<double>(k) - 50) * 10 * static_cast<double>(j + 1),
                             90 + static_cast<double>(k) * 0.2};
    for (size_t i = 0; i < kChartDatePoints; ++i)
      c.datePoints[j][i] = {-static_cast<double>(i) * 10 * static_cast<double>(j + 1), kDays[i]};
  }
  // Prices run from 90 to 110 in whole steps with one delta, so each row has a unique text that
  // the tests can look up.
  for (size_t n = 0; n < kChartDeltaPoints; ++n)
    c.deltaPoints[n] = {90 + static_cast<double>(n), 10};
  return c;
}

// Keeps the list and the layout of one paint together. The lookups return pointers into the list,
// so they are valid only while the picture lives and its list is unchanged.
struct OptionRiskChartDrawPicture {
  plat::DrawList list;
  OptionChartLayout layout;

  // Needs the complete text and gives the first match. A null result is also how the tests show
  // that something was not drawn.
  const plat::DrawItem *Text(const std::string &text) const {
    for (const plat::DrawItem &item : list.items)
      if (item.shape == plat::DrawShape::kBox && item.text == text)
        return &item;
    return nullptr;
  }
  std::vector<const plat::DrawItem *> Starting(const std::string &prefix) const {
    std::vector<const plat::DrawItem *> out;
    for (const plat::DrawItem &item : list.items)
      if (item.shape == plat::DrawShape::kBox && item.text.rfind(prefix, 0) == 0)
        out.push_back(&item);
    return out;
  }
  // The six curve colours are all different, so a pen is enough to identify one curve.
  const plat::DrawItem *Curve(plat::ColorRef pen) const {
    for (const plat::DrawItem &item : list.items)
      if (item.shape == plat::DrawShape::kPolyline && item.pen == pen)
        return &item;
    return nullptr;
  }
  // Compares end points in the order they were drawn, so a line given from the other end would not
  // match.
  bool HasLine(plat::Rect rect, plat::DrawPenStyle style) const {
    return std::any_of(list.items.begin(), list.items.end(), [&](const plat::DrawItem &item) {
      return item.shape == plat::DrawShape::kLine && item.rect == rect && item.pen_style == style;
    });
  }
};

// The as-of date is overwritten here, so callers can leave it out and the title still ends in
// 01/30/24. Each call begins with a fresh layout, so no legend position is carried from one test
// to another.
OptionRiskChartDrawPicture OptionRiskChartDrawPaint(const OptionChartContent &content, OptionChartFrame frame) {
  OptionRiskChartDrawPicture picture;
  frame.asOf = {.wYear = 2024, .wMonth = 1, .wDay = 30};
  picture.list = DrawOptionCharts(content, frame, OptionRiskChartDrawMeasure, picture.layout);
  return picture;
}

TEST(OptionRiskChartDraw, NumberTexts) {
  EXPECT_EQ(FormatChartWhole(-1234567), "-1,234,567");
  // Three digits behind a minus sign must not gain a comma.
  EXPECT_EQ(FormatChartWhole(-123), "-123");
  EXPECT_EQ(FormatChartWhole(999.4), "999");
  EXPECT_EQ(FormatChartWhole(1234.6), "1,235");
  EXPECT_EQ(FormatChartWhole(0), "0");
  EXPECT_EQ(FormatChartMoney(1234567.891), "1,234,567.89");
  EXPECT_EQ(FormatChartMoney(-999.5), "-999.50");
  EXPECT_EQ(FormatChartMoney(-1000), "-1,000.00");
  EXPECT_EQ(FormatChartDate(240119), "01/19/24");
  // The number has five digits because the year 05 lost its zero.
  EXPECT_EQ(FormatChartDate(51231), "12/31/05");
  EXPECT_EQ(FormatChartDay(240119), "01/19");
}

// Follows one roomy window from top to bottom: title, layout numbers, buttons, axes, curves,
// labels and table. The layout values checked first are the ones the later coordinates are built
// from.
TEST(OptionRiskChartDraw, FullWindowGeometry) {
  const OptionChartContent content = OptionRiskChartDrawContent();
  const auto p = OptionRiskChartDrawPaint(content, {.cx = 800, .cy = 600});
  const std::string title = "Symbol: XYZ  " + dov::FormatPriceText(100) +
                            "  Option Customer: ACC1    Equity Customer: ACC2    As Of Date 01/30/24";
  const int tw = static_cast<int>(title.size()) * 6;
  EXPECT_EQ(p.list.back_color, 0u) << "black";
  ASSERT_NE(p.Text(title), nullptr);
  EXPECT_EQ(p.Text(title)->rect, (plat::Rect{5, 5, 5 + tw, 18}));
  EXPECT_EQ(p.Text(title)->text_color, 0x00D7FFu);
  EXPECT_EQ(p.Text(title)->fill, plat::kDefaultColor) << "transparent";

  // T 21, H (600 - 21) / 2 - 40 = 249, X0 = width of "-1,500" + 7 = 43,
  // D = width of "Price  Delta" = 72, W = 800 - 43 - 72 - 75 = 610.
  const OptionChartLayout &l = p.layout;
  EXPECT_EQ(l.top, 21);
  EXPECT_EQ(l.plotHeight, 249);
  EXPECT_EQ(l.left, 43);
  EXPECT_EQ(l.plotWidth, 610);
  EXPECT_EQ(l.legendLeft, 63);
  EXPECT_EQ(l.dateSteps, 9);
  // The title starts at 5 and is tw wide, so the button leaves a gap of 5 pixels. Its five
  // characters make it 30 wide.
  EXPECT_EQ(l.buttons[kChartAdjustDate], (plat::Rect{tw + 10, 5, tw + 40, 18}));
  // The zoom buttons after the legend: 63 + 198 + 36 + 36 + 30 + 34.
  EXPECT_EQ(l.buttons[kChartZoomOut], (plat::Rect{397, 24, 415, 37}));
  // Each button is three characters, or 18 pixels, and the next follows 5 pixels later: 415 + 5 =
  // 420.
  EXPECT_EQ(l.buttons[kChartZoomReset], (plat::Rect{420, 24, 438, 37}));
  EXPECT_EQ(l.buttons[kChartZoomIn], (plat::Rect{443, 24, 461, 37}));
  EXPECT_EQ(p.Text(" > ")->fill, 0x2FFFADu);
  EXPECT_EQ(p.Text("+2 Vol")->text_color, 0xFF00FFu);
  EXPECT_EQ(p.Text("-2 Vol")->text_color, 0x5BADFFu);

  // Axes: the price chart's zero line at 21 + 20 + 124 = 165, the date
  // chart's at 82 + 373 = 455.
  EXPECT_TRUE(p.HasLine({43, 41, 43, 290}, plat::DrawPenStyle::kSolid));
  EXPECT_TRUE(p.HasLine({40, 165, 653, 165}, plat::DrawPenStyle::kSolid));
  EXPECT_TRUE(p.HasLine({43, 331, 43, 580}, plat::DrawPenStyle::kSolid));
  EXPECT_TRUE(p.HasLine({40, 455, 653, 455}, plat::DrawPenStyle::kSolid));
  // The half height of 124.5 is truncated to 124, and the line begins 3 pixels left of the axis at
  // 43.
  EXPECT_TRUE(p.HasLine({40, 165 - 124, 653, 165 - 124}, plat::DrawPenStyle::kDot)) << "the top grid line";

  // The middle price curve: (90, -1000) at the left, (100, 0) on the zero
  // line; the middle date curve ends at day 9 with -180.
  const plat::DrawItem *price = p.Curve(0x00FF00);
  ASSERT_NE(price, nullptr);
  ASSERT_EQ(price->points.size(), 100u);
  // 1000 / 1500 * 124.5 is 83 pixels, added because the value is negative.
  EXPECT_EQ(price->points[0], (plat::DrawPoint{43, 165 + 83}));
  // (100 - 90) * 610 / 19.8 is 308.08, truncated to 308.
  EXPECT_EQ(price->points[50], (plat::DrawPoint{43 + 308, 165}));
  const plat::DrawItem *date = p.Curve(0x00FFFF);
  ASSERT_NE(date, nullptr);
  ASSERT_EQ(date->points.size(), 10u);
  EXPECT_EQ(date->points[0], (plat::DrawPoint{43, 455}));
  // Day 9 of 9 falls on the right edge, 43 + 610. Its -180 on a scale of 270 gives 83 pixels down.
  EXPECT_EQ(date->points[9], (plat::DrawPoint{653, 455 + 83}));
  for (plat::ColorRef pen : {0x5BADFFu, 0xFF00FFu, 0x90EE90u, 0xFFFF00u})
    EXPECT_NE(p.Curve(pen), nullptr) << pen;

  // Labels: the value scale's top at the left, the day steps under the date
  // chart's zero line.
  // The top label is 124 of 124.5 pixels up the scale of 1,500.
  ASSERT_NE(p.Text("1,494"), nullptr);
  // Five characters take 30 pixels and end 3 pixels before the axis.
  EXPECT_EQ(p.Text("1,494")->rect.left, 43 - 30 - 3);
  // Half the text height, 13 / 2 = 6, centres the label on its grid line.
  EXPECT_EQ(p.Text("1,494")->rect.top, 165 - 6 - 124);
  EXPECT_NE(p.Text("-1,494"), nullptr);
  ASSERT_NE(p.Text("01/31"), nullptr);
  EXPECT_EQ(p.Text("01/31")->rect.top, 458);
  // Day 1 is at 610 / 9 = 67 pixels from the axis, and half of the 30 pixel label is taken off to
  // centre it.
  EXPECT_EQ(p.Text("01/31")->rect.left, 43 + 67 - 15);
  EXPECT_EQ(p.Text("Position Value Chg Vs Date")->rect, (plat::Rect{63, 311, 63 + 156, 324}));

  // The whole delta table fits: its heading and 21 rows from 2T.
  ASSERT_NE(p.Text("Stock Price  Delta"), nullptr);
  // The heading appears because 671 lies to the right of the last zoom button, which ends at 461.
  EXPECT_EQ(p.Text("Stock Price  Delta")->rect.left, 43 + 610 + 18);
  ASSERT_NE(p.Text("90.00  10"), nullptr);
  // Rows start 55 pixels right of the plot's end at 653, and the first one is at 2 * 21 = 42.
  EXPECT_EQ(p.Text("90.00  10")->rect, (plat::Rect{708, 42, 708 + 54, 55}));
  EXPECT_NE(p.Text("110.00  10"), nullptr);
  EXPECT_EQ(p.Text("110.00  10")->rect.top, 42 + 20 * 21);
}

TEST(OptionRiskChartDraw, DeltaRowsFollowTheHeight) {
  struct Case {
    int cy;
    int first, last;
  };
  // T is 21: 24 row heights (504 pixels) show all rows; below, d = (cy / T
  // - 3) / 2, one less when the table would just touch the bottom.
  const Case cases[] = {{504, 90, 110}, {600, 90, 110}, {503, 91, 110}, {300, 96, 105}, {273, 97, 104}};
  for (const Case &c : cases) {
    const auto p = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), {.cx = 800, .cy = c.cy});
    std::vector<int> shown;
    for (int n = 90; n <= 110; ++n)
      if (p.Text(std::to_string(n) + ".00  10"))
        shown.push_back(n);
    // Stops the case here, since front and back on an empty vector are undefined.
    ASSERT_FALSE(shown.empty()) << c.cy;
    EXPECT_EQ(shown.front(), c.first) << c.cy;
    EXPECT_EQ(shown.back(), c.last) << c.cy;
    // Together with the two ends, the count proves that no row in between is missing.
    EXPECT_EQ(static_cast<int>(shown.size()), c.last - c.first + 1) << c.cy;
  }
}

TEST(OptionRiskChartDraw, WideTitleDropsTheTableAndFewerDaysFitANarrowWindow) {
  OptionChartContent content = OptionRiskChartDrawContent();
  // The title grows to at least 840 pixels. With the table the plot would end at 43 + 510 = 553,
  // short of the title's end, so the table is dropped.
  content.customer = std::string(60, 'C');
  const auto p = OptionRiskChartDrawPaint(content, {.cx = 700, .cy = 600});
  EXPECT_EQ(p.layout.plotWidth, 700 - 43 - 20) << "the charts take the full width less 20";
  EXPECT_EQ(p.Text("Stock Price  Delta"), nullptr);
  EXPECT_EQ(p.Text("90.00  10"), nullptr);

  // 150 pixels (a window that has lost its table too) hold m = 150 / 45
  // = 3 day labels and 4 steps.
  const auto narrow = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), {.cx = 43 + 150 + 20, .cy = 600});
  EXPECT_EQ(narrow.layout.plotWidth, 150);
  EXPECT_EQ(narrow.layout.dateSteps, 4);
  // Day 3 is the last labelled day. Day 4, 02/03, has no label but is still plotted, which makes
  // five points from day 0 to day 4.
  EXPECT_NE(narrow.Text("02/02"), nullptr);
  EXPECT_EQ(narrow.Text("02/03"), nullptr);
  EXPECT_EQ(narrow.Curve(0x00FFFF)->points.size(), 5u);
}

TEST(OptionRiskChartDraw, SmallWindowShowsOnlyTheTitle) {
  // The title height plus 8 is 21, equal to the client height, so drawing stops right after the
  // title.
  const auto tiny = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), {.cx = 800, .cy = 21});
  EXPECT_EQ(tiny.list.items.size(), 1u) << "the title alone";
  // Here (90 - 21) / 2 - 40 is -6. No plot fits, but the date button has been added before that is
  // known.
  const auto low = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), {.cx = 800, .cy = 90});
  EXPECT_EQ(low.list.items.size(), 2u) << "the title and its button";
  EXPECT_NE(low.Text(" Adj "), nullptr);
  EXPECT_FALSE(low.layout.charts);
}

// With all values zero both scales are 0, which would be a division by zero if the drawing did not
// treat it apart. One curve of each chart is checked.
TEST(OptionRiskChartDraw, FlatCurvesLieOnTheZeroLineLabelledZero) {
  OptionChartContent content = OptionRiskChartDrawContent();
  for (auto &curve : content.pricePoints)
    for (ChartPricePoint &p : curve)
      p.value = 0;
  for (auto &curve : content.datePoints)
    for (ChartDatePoint &p : curve)
      p.value = 0;
  const auto p = OptionRiskChartDrawPaint(content, {.cx = 800, .cy = 600});
  const int zero = p.layout.top + p.layout.gap + p.layout.plotHeight / 2;
  for (const plat::DrawPoint &point : p.Curve(0x00FF00)->points)
    EXPECT_EQ(point.y, zero);
  for (const plat::DrawPoint &point : p.Curve(0xFFFF00)->points)
    EXPECT_EQ(point.y, 2 * (p.layout.top + p.layout.gap) + p.layout.plotHeight * 3 / 2);
  // Only the zero lines carry a value label.
  std::vector<const plat::DrawItem *> values;
  for (const plat::DrawItem &item : p.list.items)
    if (item.shape == plat::DrawShape::kBox && item.rect.right <= p.layout.left)
      values.push_back(&item);
  // One zero per chart, price chart first, as the labels are drawn in that order.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]->text, "0");
  EXPECT_EQ(values[1]->text, "0");
  EXPECT_EQ(values[0]->rect.top, zero - 6);
}

// Checks both directions of the readout: pointer height to value and pointer x to price or day.
TEST(OptionRiskChartDraw, ReadoutNextToTheCursor) {
  OptionChartFrame frame{.cx = 800, .cy = 600};
  frame.readout[kChartPriceUpper] = true;
  frame.readoutX = 200;
  frame.readoutY = 100;
  const auto p = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), frame);
  // (124.5 - (100 - 41)) * 1500 / 124.5 and (200 - 43) / 610 * 19.8 + 90.
  const plat::DrawItem *value = p.Text("Pos Val 789.16");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->rect.left, 213);
  EXPECT_EQ(value->rect.top, 100);
  EXPECT_EQ(value->fill, 0x2FFFADu);
  const plat::DrawItem *price = p.Text("Stk Pr 95.10");
  ASSERT_NE(price, nullptr);
  // The price line sits one text height, 13 pixels, under the value.
  EXPECT_EQ(price->rect.top, 113);

  // Low in the date chart's lower half, near the bottom: moved up to fit.
  OptionChartFrame low{.cx = 800, .cy = 600};
  low.readout[kChartDateLower] = true;
  low.readoutX = 43 + 136; // (137 / 610) * 9 steps: the second day
  low.readoutY = 590;
  const auto q = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), low);
  const auto dates = q.Starting("Date ");
  // Only the lower date flag is set, so exactly one date line is expected. The title also contains
  // the word but doesn't begin with it.
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0]->text, "Date 02/01/24");
  // The pair moves up by 19 to 571, so the date line starts at 584 and ends at 597, 3 pixels above
  // the bottom.
  EXPECT_EQ(dates[0]->rect.top, 590 - (590 + 26 - 600 + 3) + 13);
}

TEST(OptionRiskChartDraw, BandsAndButtonsUnderThePointer) {
  const auto p = OptionRiskChartDrawPaint(OptionRiskChartDrawContent(), {.cx = 800, .cy = 600});
  // b = 41, H = 249.
  const std::pair<int, int> bands[] = {{41, -1},
                                       {100, kChartPriceUpper},
                                       {165, -1},
                                       {200, kChartPriceLower},
                                       {300, -1},
                                       {400, kChartDateUpper},
                                       {456, kChartDateLower},
                                       {600, -1}};
  for (const auto &[y, band] : bands)
    EXPECT_EQ(ChartBandAt(p.layout, y), band) << y;
  EXPECT_EQ(ChartGridBandAt(p.layout, 600), kChartDateLower) << "below the date chart counts as its lower half";
  EXPECT_EQ(ChartGridBandAt(p.layout, 300), -1);
  EXPECT_EQ(ChartButtonAt(p.layout, 397, 24), kChartZoomOut) << "edges count";
  EXPECT_EQ(ChartButtonAt(p.layout, 461, 37), kChartZoomIn);
  // 416 falls into the 5 pixel gap between the first button, ending at 415, and the second,
  // starting at 420.
  EXPECT_EQ(ChartButtonAt(p.layout, 416, 30), -1);
  EXPECT_EQ(ChartButtonAt(OptionChartLayout{}, 0, 0), -1) << "nothing before the first paint";
}

} // namespace
} // namespace qel
