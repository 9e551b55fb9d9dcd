#pragma once
// What the option risk charts draw, and its computation by the window that
// owns the charts: the change in value of one customer's whole position in
// one underlying (stock and options) against the underlying's price and
// against the date over the next ten days, each at three volatilities, and
// the position's delta at 21 prices. The owner computes the 351 points at
// once or four model evaluations at a time on its own loop message, so the
// user interface keeps answering; the charts window only draws what it is
// handed. User-interface thread only.
#include <array>
#include <cstdint>
#include <string>

namespace qel {

class C_Dividends;

inline constexpr int kChartCurves = 3;
inline constexpr int kChartPricePoints = 100;
inline constexpr int kChartDatePoints = 10;
inline constexpr int kChartDeltaPoints = 21;
// The owner's message that runs the next portion of the computation.
inline constexpr uint32_t kChartStepMessage = 0x8226;

struct ChartPricePoint {
  double value = 0; // change in the position's value
  double price = 0; // the underlying's price
  bool operator==(const ChartPricePoint &) const = default;
};
struct ChartDatePoint {
  double value = 0;
  int32_t date = 0; // (year % 100) * 10000 + month * 100 + day
  bool operator==(const ChartDatePoint &) const = default;
};
struct ChartDeltaPoint {
  double price = 0;
  double delta = 0; // shares
  bool operator==(const ChartDeltaPoint &) const = default;
};

// The curves and their heading as the charts window shows them. Curve 0 is
// at the current volatility less the step, 1 at the current volatility,
// 2 plus the step; prices rise along a price curve; date point i is i days
// after today.
struct OptionChartContent {
  std::string underlying;
  std::string customer;
  std::string equityCustomer;
  int32_t volatilityStep = 1; // whole percentage points
  double price = 0;
  std::array<std::array<ChartPricePoint, kChartPricePoints>, kChartCurves> pricePoints{};
  std::array<std::array<ChartDatePoint, kChartDatePoints>, kChartCurves> datePoints{};
  std::array<ChartDeltaPoint, kChartDeltaPoints> deltaPoints{};
  bool operator==(const OptionChartContent &) const = default;
};

// The owner's chart data: the points with the parameters and progress of
// the computation under way.
class COptionChartData {
public:
  // True while any progress counter is positive.
  bool IsComputing() const;
  // Clears the parameters and the progress; with `all` also the texts and
  // every point.
  void Reset(bool all);

  OptionChartContent m_content;
  double m_baseValue = 0;
  double m_price = 0;
  double m_priceStart = 0;
  double m_priceStep = 0;
  double m_deltaStart = 0;
  double m_deltaStep = 0;
  int32_t m_priceCurve = 0;
  int32_t m_pricePoint = 0;
  int32_t m_dateCurve = 0;
  int32_t m_datePoint = 0;
  int32_t m_deltaPoint = 0;
};

// The risk charts window as its owner reaches it.
class OptionChartsDisplay {
public:
  virtual ~OptionChartsDisplay() = default;
  // Copies the finished curves and repaints.
  virtual void SetChartContent(const OptionChartContent &content) = 0;
  // The owner goes: the charts window closes (and detaches first).
  virtual void CloseCharts() = 0;
};

// What the charts window asks of the window that opened it. The zoom
// factor and the day offset belong to the owner; the charts only change
// them and ask for the curves again.
class OptionChartsOwner {
public:
  virtual ~OptionChartsOwner() = default;
  virtual int32_t GetChartZoomFactor() const = 0;
  virtual void SetChartZoomFactor(int32_t factor) = 0;
  virtual int32_t GetChartDayOffset() const = 0;
  virtual void SetChartDayOffset(int32_t days) = 0;
  // Computes the curves at once and hands them to the charts.
  virtual void RefreshCharts() = 0;
  // The charts window goes: the owner lets go of it, stops computing and
  // returns to today.
  virtual void DetachCharts(OptionChartsDisplay &display) = 0;
};

// Opens a risk charts window for an owner; null when none could be made.
class OptionChartsOpener {
public:
  virtual ~OptionChartsOpener() = default;
  virtual OptionChartsDisplay *OpenOptionCharts(OptionChartsOwner &owner) = 0;
};

// What the computation reads of the window that owns it.
class OptionChartSource {
public:
  virtual ~OptionChartSource() = default;
  // The underlying box's text and the applied customers, which the curves
  // are computed for.
  virtual std::string ChartUnderlying() = 0;
  virtual std::string ChartOptionCustomer() = 0;
  virtual std::string ChartEquityCustomer() = 0;
  virtual double ChartModelPrice() = 0;
  // The underlying's dividend record, made when missing; null when it
  // cannot be made.
  virtual C_Dividends *ChartDividends() = 0;
  // The position's value at a scenario (volatility shift in percentage
  // points, days after today) and its delta in shares.
  virtual double ChartPositionValueAt(double price, double volatilityShift, int32_t dayOffset, double &delta) = 0;
  virtual int32_t GetVolatilityStep() = 0;
  virtual void SetVolatilityStep(int32_t step) = 0;
  // Posts kChartStepMessage to the owner.
  virtual void PostChartStep() = 0;
  // The owner's refresh that computes the curves at once.
  virtual void RefreshForCharts() = 0;
};

class OptionChartComputation final : public OptionChartsOwner {
public:
  static constexpr int32_t kInitialZoomFactor = 13;
  static constexpr int kPortion = 4;

  explicit OptionChartComputation(OptionChartSource &source) : m_source(source) {}
  // The owner goes: an open charts window closes.
  ~OptionChartComputation() override;
  OptionChartComputation(const OptionChartComputation &) = delete;
  OptionChartComputation &operator=(const OptionChartComputation &) = delete;

  // A charts window opened for the owner: back to today, progress
  // cleared. The owner then refreshes with the curves at once. False (and
  // nothing changed) when one is open already.
  bool AttachCharts(OptionChartsDisplay &display);
  // The owner's "Profit/Loss": opens its charts window unless one is open,
  // and computes the curves for it at once. False when none is open after.
  bool OpenCharts(OptionChartsOpener &opener);
  OptionChartsDisplay *Charts() const { return m_display; }
  // The owner's Detach: an open charts window is closed.
  void CloseCharts();

  // The chart step of the owner's refresh (only while charts are open).
  void ChartStep(bool startChart, bool chartNow);
  // All remaining points, or the next portion of four (the handler of
  // kChartStepMessage); the finished curves go to the charts.
  void ComputeChartData(bool whole);
  bool IsComputing() const { return m_data.IsComputing(); }
  bool IsPending() const { return m_pending; }
  const COptionChartData &Data() const { return m_data; }

  // OptionChartsOwner
  int32_t GetChartZoomFactor() const override { return m_zoomFactor; }
  void SetChartZoomFactor(int32_t factor) override { m_zoomFactor = factor; }
  int32_t GetChartDayOffset() const override { return m_dayOffset; }
  void SetChartDayOffset(int32_t days) override { m_dayOffset = days; }
  void RefreshCharts() override { m_source.RefreshForCharts(); }
  void DetachCharts(OptionChartsDisplay &display) override;

private:
  // Whether the point just computed ends a portion.
  bool CountPoint(bool whole, int &counted) const { return !whole && ++counted >= kPortion; }
  bool ComputePriceCurves(bool whole, int &counted);
  bool ComputeDateCurves(bool whole, int &counted);
  bool ComputeDeltaPoints(bool whole, int &counted);
  void HandOver();

  OptionChartSource &m_source;
  COptionChartData m_data;
  OptionChartsDisplay *m_display = nullptr;
  int32_t m_zoomFactor = kInitialZoomFactor;
  int32_t m_dayOffset = 0;
  bool m_pending = false;
};

// The date number of a date point: (year % 100) * 10000 + month * 100 +
// day of today's New York date plus `days`; false when it cannot be told.
bool ChartDateNumber(int32_t days, int32_t &date);

} // namespace qel
