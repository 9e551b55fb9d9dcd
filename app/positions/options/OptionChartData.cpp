/*
 * Computes the points of the option charts: position value over price, value over date, and delta
 * over price. ChartStep records the current choices and the base value, then either computes
 * everything at once or posts a step to the source. ComputeChartData continues from the cursors
 * kept in m_data, so the work can be cut into slices and resumed at the next point. When the last
 * set is complete, HandOver passes a copy to the attached display. Without a display nothing is
 * computed, and a change of choices between slices discards the points.
 */
#include "app/positions/options/OptionChartData.h"

#include <cmath>

#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/OptionVolatilityHistory.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// A day in file time units of 100 nanoseconds: 86400 seconds times 10,000,000.
constexpr int64_t kChartFileTimeDay = 864000000000LL;

// A curve's start or step that is negative or lies above the price falls
// back to the given one.
double ChartParameterOr(double value, double price, double fallback) {
  return value < 0 || value > price ? fallback : value;
}

} // namespace

// Gives the New York date a number of days from now as the number YYMMDD. 8 January 2009 becomes 9
// * 10000 + 1 * 100 + 8 = 90108, without a leading zero. On failure the caller's date is left as
// it was.
bool ChartDateNumber(int32_t days, int32_t &date) {
  const plat::FileTime when = dov::GetLocalNewYorkFileTime() + static_cast<int64_t>(days) * kChartFileTimeDay;
  plat::SystemTime st;
  if (!plat::FileTimeToSystemTime(when, st))
    return false;
  date = (st.wYear % 100) * 10000 + st.wMonth * 100 + st.wDay;
  return true;
}

bool COptionChartData::IsComputing() const {
  // The cursors are the only sign of progress, so a computation counts as running only once a
  // cursor has moved past its first point.
  return m_priceCurve > 0 || m_pricePoint > 0 || m_dateCurve > 0 || m_datePoint > 0 || m_deltaPoint > 0;
}

// Clears the progress and the scales; the points already computed go only when all is true.
void COptionChartData::Reset(bool all) {
  m_baseValue = m_price = m_priceStart = m_priceStep = m_deltaStart = m_deltaStep = 0;
  m_priceCurve = m_pricePoint = m_dateCurve = m_datePoint = m_deltaPoint = 0;
  if (all)
    m_content = OptionChartContent{};
}

OptionChartComputation::~OptionChartComputation() { CloseCharts(); }

bool OptionChartComputation::AttachCharts(OptionChartsDisplay &display) {
  if (m_display)
    return false;
  // Progress and day offset from an earlier display must not carry over to the new one.
  m_dayOffset = 0;
  m_display = &display;
  m_data.Reset(false);
  return true;
}

bool OptionChartComputation::OpenCharts(OptionChartsOpener &opener) {
  if (m_display)
    return true;
  m_dayOffset = 0;
  OptionChartsDisplay *display = opener.OpenOptionCharts(*this);
  if (!display) {
    m_data.Reset(false);
    return false;
  }
  // If the opener has already attached the display itself, this call is refused and changes
  // nothing.
  AttachCharts(*display);
  // Has to follow the attachment, because ChartStep returns at once while there is no display.
  m_source.RefreshForCharts();
  return true;
}

void OptionChartComputation::DetachCharts(OptionChartsDisplay &display) {
  // Only the attached display can detach; a late call from another one must not stop the current
  // charts.
  if (m_display != &display)
    return;
  m_display = nullptr;
  m_data.Reset(false);
  m_dayOffset = 0;
  m_pending = false;
}

void OptionChartComputation::CloseCharts() {
  // The window detaches itself while it closes; the pointer is let go
  // here too in case it does not.
  if (OptionChartsDisplay *display = m_display) {
    // The local pointer is needed because the window's own detach clears m_display during this
    // call. The DetachCharts that follows then finds no match and returns.
    display->CloseCharts();
    DetachCharts(*display);
  }
}

// Without startChart the request is only noted as pending. With it, a running computation is left
// alone and the request noted, unless chartNow is set, which discards the points and starts over.
void OptionChartComputation::ChartStep(bool startChart, bool chartNow) {
  if (!m_display)
    return;
  if (!startChart) {
    m_pending = true;
    return;
  }
  if (m_data.IsComputing()) {
    if (!chartNow) {
      m_pending = true;
      return;
    }
    m_data.Reset(true);
  } else if (chartNow) {
    m_data.Reset(true);
  }
  m_data.m_content.underlying = m_source.ChartUnderlying();
  m_data.m_content.customer = m_source.ChartOptionCustomer();
  m_data.m_content.equityCustomer = m_source.ChartEquityCustomer();
  const double price = m_source.ChartModelPrice();
  m_data.m_price = price;
  if (const C_Dividends *dividends = m_source.ChartDividends()) {
    const double volatility = dividends->m_defaultVolatility;
    m_source.SetVolatilityStep(VolatilityStepFor(volatility));
    // The underlying's daily standard deviation, widened by the zoom.
    double l = volatility / (100 * std::sqrt(252.0)) * m_zoomFactor;
    if (l > 0.99)
      l = 0.99;
    // Written as a negation so that a value that is not a number also gets the 10 percent range.
    if (!(l > 0))
      l = 0.1;
    m_data.m_priceStart = price - price * l;
    m_data.m_priceStep = price * l * 2 / 100;
    // The delta points use a fixed range of 10 percent either side, whatever the volatility: for a
    // price of 100 they start at 90 and step by 200 / 210, about 0.95.
    m_data.m_deltaStart = price - price * 0.1;
    m_data.m_deltaStep = price * 0.1 * 2 / 21;
    if (m_data.m_priceStart < 0)
      m_data.m_priceStart = 0;
    if (m_data.m_deltaStep < 0)
      m_data.m_deltaStep = 0;
  }
  double delta = 0;
  // The value at the model price with no shift in volatility or days. The curves are drawn as
  // differences from it, so it must be known before any point is computed.
  m_data.m_baseValue = m_source.ChartPositionValueAt(price, 0, 0, delta);
  if (chartNow)
    ComputeChartData(true);
  else
    m_source.PostChartStep();
  m_pending = false;
}

bool OptionChartComputation::ComputePriceCurves(bool whole, int &counted) {
  const double price = m_data.m_price;
  const double start = ChartParameterOr(m_data.m_priceStart, price, price - price * 0.1);
  const double step = ChartParameterOr(m_data.m_priceStep, price, price * 0.2 / 100);
  const int32_t volatilityStep = m_source.GetVolatilityStep();
  // Both loops start at the saved cursors. The volatility shift is j - 1 steps, so curve 0 lies
  // one step below, curve 1 is unshifted and higher ones lie above.
  for (int32_t j = m_data.m_priceCurve; j < kChartCurves; ++j) {
    for (int32_t k = m_data.m_pricePoint; k < kChartPricePoints; ++k) {
      ChartPricePoint &point = m_data.m_content.pricePoints[static_cast<size_t>(j)][static_cast<size_t>(k)];
      point.price = start + k * step;
      double delta = 0;
      point.value =
          m_source.ChartPositionValueAt(point.price, (j - 1) * volatilityStep, m_dayOffset, delta) - m_data.m_baseValue;
      if (CountPoint(whole, counted)) {
        // The cursors name the next point to compute. After the last point of a curve they move to
        // point 0 of the next one, so no point is done twice or skipped.
        m_data.m_priceCurve = k + 1 < kChartPricePoints ? j : j + 1;
        m_data.m_pricePoint = k + 1 < kChartPricePoints ? k + 1 : 0;
        return false;
      }
    }
    m_data.m_priceCurve = j + 1;
    // Without this the next curve would begin at the point where the resumed one did.
    m_data.m_pricePoint = 0;
  }
  return true;
}

bool OptionChartComputation::ComputeDateCurves(bool whole, int &counted) {
  const int32_t volatilityStep = m_source.GetVolatilityStep();
  for (int32_t j = m_data.m_dateCurve; j < kChartCurves; ++j) {
    for (int32_t d = m_data.m_datePoint; d < kChartDatePoints; ++d) {
      ChartDatePoint &point = m_data.m_content.datePoints[static_cast<size_t>(j)][static_cast<size_t>(d)];
      int32_t date = 0;
      // A day the calendar cannot tell keeps its point and does not count.
      if (!ChartDateNumber(d, date))
        continue;
      point.date = date;
      double delta = 0;
      // The price stays fixed along this curve; only the days and the volatility shift vary.
      point.value = m_source.ChartPositionValueAt(m_data.m_price, (j - 1) * volatilityStep, m_dayOffset + d, delta) -
                    m_data.m_baseValue;
      if (CountPoint(whole, counted)) {
        m_data.m_dateCurve = d + 1 < kChartDatePoints ? j : j + 1;
        m_data.m_datePoint = d + 1 < kChartDatePoints ? d + 1 : 0;
        return false;
      }
    }
    m_data.m_dateCurve = j + 1;
    m_data.m_datePoint = 0;
  }
  return true;
}

bool OptionChartComputation::ComputeDeltaPoints(bool whole, int &counted) {
  const double price = m_data.m_price;
  const double start = ChartParameterOr(m_data.m_deltaStart, price, price - price * 0.1);
  const double step = ChartParameterOr(m_data.m_deltaStep, price, price * 0.2 / 21);
  for (int32_t n = m_data.m_deltaPoint; n < kChartDeltaPoints; ++n) {
    ChartDeltaPoint &point = m_data.m_content.deltaPoints[static_cast<size_t>(n)];
    point.price = start + n * step;
    double delta = 0;
    // Only the delta output matters here, so the returned value is dropped.
    m_source.ChartPositionValueAt(point.price, 0, m_dayOffset, delta);
    point.delta = delta;
    // A stop at the very last point is ignored: nothing is left to resume, and returning true lets
    // the hand-over follow in the same step.
    if (CountPoint(whole, counted) && n + 1 < kChartDeltaPoints) {
      m_data.m_deltaPoint = n + 1;
      return false;
    }
  }
  return true;
}

void OptionChartComputation::ComputeChartData(bool whole) {
  if (!m_display) {
    m_data.Reset(false);
    return;
  }
  // The choices moved under a computation: its points belong to nobody.
  if (m_data.m_content.underlying != m_source.ChartUnderlying() ||
      m_data.m_content.customer != m_source.ChartOptionCustomer() ||
      m_data.m_content.equityCustomer != m_source.ChartEquityCustomer()) {
    // The content is emptied as well, so points of two different choices are never mixed in one
    // chart.
    m_data.Reset(true);
    return;
  }
  int counted = 0;
  // The order is fixed, and a stage that stops ends the slice. On the next call the finished curve
  // stages pass straight through, because their cursors already stand past the last curve.
  if (!ComputePriceCurves(whole, counted) || !ComputeDateCurves(whole, counted) || !ComputeDeltaPoints(whole, counted))
    return;
  HandOver();
}

void OptionChartComputation::HandOver() {
  // The content is copied and the progress cleared before the display is told, so a display that
  // asks for a new chart in response finds no computation running.
  OptionChartContent content = m_data.m_content;
  content.volatilityStep = m_source.GetVolatilityStep();
  content.price = m_data.m_price;
  m_data.Reset(false);
  if (m_display)
    m_display->SetChartContent(content);
}

} // namespace qel
