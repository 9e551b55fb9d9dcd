#pragma once
// The chart window: bars of one stock symbol (intraday minutes, days, weeks
// or months) with the trend, moving-average and VWAP lines and the volume,
// a quote line above and, under the pointer, a table of the bar's values.
// The bars come from the time-and-sales service through the window's
// ChartData; the window paints what ChartData::LoadData gives as one drawing
// list. Up to "Expire" of section "QelChart" (10, at most 15) are open at
// once, each under its key "Window0"... where it keeps the record the layout
// reopens it from. User-interface thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/charts/ChartData.h"
#include "app/marketdata/windows/QelChartExDraw.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "platform/core/Types.h"

namespace qel {

class CQelChartEx;
class ControlKitView;
class QelChartStation;
class Securities;
class WindowKinds;
struct ChartEntry;

// What a chart window is made from: the fields of its saved record.
struct QelChartSetup {
  std::string key;
  std::string symbol;
  plat::Rect rect{}; // all 0: not set
  int range = kChartIntraDay;
  std::string linkId;
  long carried = 0; // kept in the record only
  int months = 0;
  int intervalIndex = 0;
  bool prePostMarket = false;
  bool keepCurrent = true;
};

// The record of a layout entry.
QelChartSetup QelChartSetupOf(const std::string &key, const ChartEntry &entry);

// The open chart windows in opening order. The frame keeps one; a window is
// in it from its opening until it is destroyed.
class CQelChartExVector {
public:
  CQelChartExVector(plat::WindowServices &services, QelChartStation &station, ControlKitView *kit);
  ~CQelChartExVector();
  CQelChartExVector(const CQelChartExVector &) = delete;
  CQelChartExVector &operator=(const CQelChartExVector &) = delete;

  // "Expire" of "QelChart" (10), at most 15.
  static int GetLimit();
  // The first "Window%ld" below the limit no open window uses; empty when
  // all are used.
  std::string GetFreeWindowKey() const;
  // A new chart of the symbol in the first free key; null (nothing shown)
  // when none is free.
  CQelChartEx *AddChart(const std::string &linkId, const std::string &symbol);
  // A window made from a saved record; null when it could not be opened.
  CQelChartEx *OpenChart(QelChartSetup setup);
  // Creates the window on the desktop, lists it and shows it; null ("Cannot
  // open chart window.") when the window could not be made.
  CQelChartEx *OpenChartWindow(std::unique_ptr<CQelChartEx> window);
  // Every window of the link id takes the symbol.
  void SetLinkedSymbol(const std::string &linkId, const std::string &symbol);
  // The station's end: a window that never subscribed clears its record;
  // the others keep theirs for the next start.
  void CloseAll();
  CQelChartEx *FindByKey(const std::string &key) const;
  const std::vector<CQelChartEx *> &Windows() const { return m_windows; }
  size_t size() const { return m_windows.size(); }

  // The moment of the last quote-line refresh of any chart window.
  plat::FileTime m_lastQuoteRefresh = 0;

private:
  friend class CQelChartEx;
  void Remove(CQelChartEx *window);

  plat::WindowServices &m_services;
  QelChartStation &m_station;
  ControlKitView *m_kit;
  std::vector<CQelChartEx *> m_windows;
};

class CQelChartEx : public CSizingDialog, public ChartWindowPort {
public:
  enum : int {
    kIdd = 455,
    kIcon = 4,
    kSymbol = 1839,
    kSubscribe = 1838,
    kQuoteLine = 1733,
    kTick = 1680,
    kRange = 3340,
    kInterval = 3235,
    kMonths = 3341,
    kIntervalLabel = 3342,
    kPrePost = 3574,
    kKeepCurrent = 3575,
    kVerticalLegend = 3577,
    kTrend = 3930,
    kSma = 3931,
    kSmaInterval = 3929,
    kPin = 1768,
    kSymbolGroup = 3576,
    kRangeGroup = 3578,
    kChart = 1001,
    kTimer = 447,
    kTimerPeriodMs = 1000,
    kSymbolLimit = 16,
    kAltFirst = 20265,
    kAltLast = 20301,
  };
  static constexpr const char *kKind = kQelChartKind.text;
  static constexpr const char *kSection = "QelChart";

  CQelChartEx(plat::WindowServices &services, QelChartStation &station, ControlKitView *kit, CQelChartExVector &open,
              QelChartSetup setup);
  ~CQelChartEx() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &Key() const { return m_key; }
  const std::string &Symbol() const { return m_symbol; }
  const std::string &LinkId() const { return m_linkId; }
  const std::string &PreviousSymbol() const { return m_previousSymbol; }
  int Range() const { return m_range; }
  int Months() const { return m_months; }
  int BarMinutes() const { return m_barMinutes; }
  int IntervalIndex() const { return m_intervalIndex; }
  bool PrePostMarket() const { return m_prePost; }
  bool KeepCurrent() const { return m_keepCurrent; }
  int SmaInterval() const { return m_data.Settings().smaInterval; }
  bool IndicatorOn(int indicator) const;
  const ChartData &Data() const { return m_data; }
  ChartData &Data() { return m_data; }
  const QelChartLook &Look() const { return m_look; }
  // What the chart control shows now.
  const plat::DrawList &Drawing() const { return m_drawing; }
  const ChartModel &Model() const { return m_model; }

  // The saved record as it stands now.
  std::string FormatRecord() const;
  void SaveWindowRecord();
  void DoSubscribe();
  void SetSymbol(const std::string &symbol);
  void Unsubscribe();
  void ToggleIndicator(int indicator);
  // The cursor table for the pointer at x of the chart control.
  void ShowCursorTable(int x);
  // The user's close box or Esc.
  void CloseByUser();

  // ChartWindowPort
  void UpdateQuoteLine() override;
  void ShowChart(const ChartModel &model) override;

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnEnter(); }
  void OnCancel() override { CloseByUser(); }
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  friend class CQelChartExVector;
  // The chart control: the pointer's moves show the cursor table, a right
  // click the "Indicators" menu.
  class ChartControl final : public plat::CControlModel {
  public:
    explicit ChartControl(CQelChartEx &owner) : m_owner(owner) {}
    bool OnMouseMove(int x, int y) override;
    bool OnRButtonDown() override;
    bool OnContextMenu() override { return true; }

  private:
    CQelChartEx &m_owner;
  };

  void OnEnter();
  void OnSymbolPicked();
  void OnRangeChange();
  void OnIntervalChange();
  void OnMonthsKillFocus();
  void OnPrePost();
  void OnKeepCurrent();
  void OnPin();
  void OnVerticalLegend();
  void OnSmaIntervalKillFocus();
  void OnPriceChange();
  void OnIndicatorMenu();
  void ResetRangeControls();
  void ApplySettings();
  void ReadIndicators();
  void SaveChartSettings();
  void Redraw();
  void LayoutChart();
  Security *FindSecurity(const std::string &symbol) const;
  std::string Caption() const;

  QelChartStation &m_station;
  ControlKitView *m_kit;
  CQelChartExVector &m_open;
  ChartData m_data;
  std::string m_key;
  std::string m_symbol;
  std::string m_previousSymbol;
  std::string m_linkId;
  plat::Rect m_normal{};
  int m_range = kChartIntraDay;
  long m_carried = 0;
  int m_months = 0;
  int m_intervalIndex = 0;
  int m_barMinutes = 1;
  bool m_prePost = false;
  bool m_keepCurrent = true;
  QelChartLook m_look;
  bool m_closing = false;
  bool m_subscribedOnce = false;
  bool m_quotePending = false;
  bool m_resubscribePending = false;
  // The service refused the last request (not connected yet).
  bool m_requestRefused = false;
  plat::FileTime m_lastRequestTry = 0;
  uint32_t m_mask = 1024;
  bool m_listed = false; // in the list of open charts
  plat::FileTime m_lastResubscribe = 0;
  ChartModel m_model;
  plat::DrawList m_drawing;
  std::array<std::string, 6> m_cells;
  std::vector<std::string> m_symbols; // the symbol box's list
  ChartControl m_chart{*this};
  CCustomStatic m_quoteLine;
  CPinButton m_pin;
  CQuantityEdit m_monthsEdit;
};

// The kind "QelChart" opens a new chart of the symbol; its layout channel
// reopens a saved window from its entry under its key and counts the open
// windows. Needs the list.
void RegisterQelChartWindow(WindowKinds &kinds);

} // namespace qel
