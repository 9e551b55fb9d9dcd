#pragma once
// The VWAP status window: the texts of one running VWAP strategy, refreshed
// every two seconds, and below them a graph of the market against the
// strategy's own progress minute by minute, rebuilt every twelve seconds.
// The graph is a draw list (tests read it); its rows can be saved as a
// tab-separated file. The window holds its strategy by id and looks it up
// through StrategyWindowSource on every use.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"

#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStrategyVwapStatus;
class Strategy_VWAP;
class WindowKinds;
struct WindowContext;
class StrategyWindowSource;

// One minute of the graph, in the export's column order.
struct GraphRow {
  int minute = 0; // minutes after 09:30
  float marketVwap = 0;
  float ourVwap = 0;
  int marketVolume = 0;
  int historicalVolume = 0;
  int eligibleVolume = 0;
  int ourVolume = 0;
  int ourOrderQuantity = 0;
  int ourInMarket = 0;
  int ourShouldBeDeployed = 0;
  float ourMoney = 0;
  float ourHigh = 0;
  float ourLow = 0;
  float ourPriceMin = 0;
  float ourPriceMax = 0;
  float ourLimit = 0;
  float marketHigh = 0;
  float marketLow = 0;
  float marketClose = 0;
  float aggressiveness = 0;
  char status = ' ';
};

class GraphData {
public:
  void Clear() { rows.clear(); }
  void AddRow(const GraphRow &row) { rows.push_back(row); }
  // The ranges over the rows (logged when an outlier moves an edge).
  void SetMinMax();
  // One export line, ended by a line feed.
  static std::string FormatRow(const GraphRow &row);

  std::vector<GraphRow> rows;
  double priceBottom = 0;
  double priceTop = 0;
  int firstMinute = 0;
  int lastMinute = 0;
  double minAggressiveness = 0;
  double maxAggressiveness = 0;
  int maxOurVolume = 0;
  int maxMarketVolume = 0;
  double marketLow = 0;
  double marketHigh = 0;
};

// The texts of the window, by control.
struct VwapStatusTexts {
  std::string title;
  std::string statusAsOf;   // 1360
  std::string orderName;    // 2298
  std::string orderDetails; // 2299
  std::string state;        // 2543
  plat::ColorRef stateColor = 0;
  std::string startTime;       // 2293
  std::string endTime;         // 2325
  std::string settings;        // 2326
  std::string marketAverage;   // 2291
  std::string ownAverage;      // 2292
  std::string betterOrWorse;   // 2303
  std::string marketVolume;    // 2295
  std::string quantityDone;    // 2296
  std::string inTheMarket;     // 2309
  std::string percentDone;     // 2308
  std::string percentOfVolume; // 2297
};

// The texts of the strategy now (statusAsOf from the local time given).
VwapStatusTexts BuildVwapStatusTexts(Strategy_VWAP &strategy, const std::string &statusAsOf);
// "%.2f cents Better/Worse" of the two averages for the side; empty when
// either is 0, the difference is 0 or 999 cents or more.
std::string BetterOrWorseText(double marketAverage, double ownAverage, char side);
// The side word of the order details: "Buy", "Sell", else the side text.
std::string SideWord(const std::string &side);

// The graph's rows of the strategy (its market data brought up to date first).
void BuildVwapGraphRows(Strategy_VWAP &strategy, GraphData &data);

// What the graph needs of the strategy besides its rows.
struct VwapGraphFacts {
  std::string name;
  double parentLimit = 0; // the parent's limit price (0: none)
  double participation = 0;
  bool running = false;
  int runStartSeconds = 0;  // New York seconds past midnight; 0: unset
  int runFinishSeconds = 0; // likewise
};

// The graph as a draw list for a control of the size, plot origin at 50
// pixels from the left and 50 above the bottom; `plotHeight` and
// `plotWidth` are the plot's size. Empty when there is nothing to draw.
plat::DrawList DrawVwapGraph(GraphData &data, const VwapGraphFacts &facts, int plotWidth, int plotHeight,
                             int controlHeight);
// The same into a list kept between refreshes: its room is reused, so a
// redraw every twelve seconds allocates nothing once the day's rows fit.
void DrawVwapGraph(GraphData &data, const VwapGraphFacts &facts, int plotWidth, int plotHeight, int controlHeight,
                   plat::DrawList &list);

// The whole export: header, the texts' line, two empty lines, the rows'
// header and one line per row.
std::string FormatGraphDataFile(const VwapStatusTexts &texts, const GraphData &data);
// The file name of the export (the strategy's file prefix first).
std::string GraphDataFileName(Strategy_VWAP &strategy);

// The open status windows, kept by the frame (offered to the windows as a
// view): the kind finds them to close an older one and to pass on notes.
class VwapStatusWindows {
public:
  VwapStatusWindows() = default;
  VwapStatusWindows(const VwapStatusWindows &) = delete;
  VwapStatusWindows &operator=(const VwapStatusWindows &) = delete;
  // Closes the windows still open.
  ~VwapStatusWindows();
  const std::vector<CStrategyVwapStatus *> &Open() const { return m_open; }

private:
  friend class CStrategyVwapStatus;
  std::vector<CStrategyVwapStatus *> m_open;
};

class CStrategyVwapStatus : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 256,
    kTimer = 256,
    kStatusAsOf = 1360,
    kStartTime = 2293,
    kEndTime = 2325,
    kSettings = 2326,
    kMarketAverage = 2291,
    kOwnAverage = 2292,
    kBetterOrWorse = 2303,
    kMarketVolume = 2295,
    kQuantityDone = 2296,
    kInTheMarket = 2309,
    kPercentDone = 2308,
    kPercentOfVolume = 2297,
    kOrderName = 2298,
    kOrderDetails = 2299,
    kState = 2543,
    // The painted area below the texts the graph is drawn on.
    kGraph = 1256,
  };
  static const plat::DialogTemplate &Template();

  CStrategyVwapStatus(plat::WindowServices &services, StrategyWindowSource &source, VwapStatusWindows &windows,
                      int32_t strategyId);
  ~CStrategyVwapStatus() override;
  std::string Kind() const override { return "VwapStatus"; }

  // Opens the window of the strategy (closing its open one first); null
  // when the strategy is no VWAP strategy or the window cannot be made.
  static CStrategyVwapStatus *Open(const WindowContext &context, int32_t strategyId);
  // The open windows of the services' windows that show the strategy
  // hear that it changed or went.
  static void Notify(const WindowContext &context, int32_t strategyId, bool gone);

  int32_t StrategyId() const { return m_strategyId; }
  const GraphData &Graph() const { return m_GraphData; }
  const plat::DrawList &LastDrawing() const { return m_lastDrawing; }
  bool RefreshStopped() const { return m_stopped; }
  // The strategy went: logged once, no more refreshing, nothing drawn; the
  // window stays until the user closes it.
  void LetGo();

  // The handlers, as the timer and the host call them.
  void OnTimer(uintptr_t id) override;
  void UpdateStatusTexts();
  void BuildGraphData();
  void DrawGraph();

protected:
  bool OnInitDialog() override;
  void OnSize(int type, int cx, int cy) override;
  void OnClose() override;
  void OnCancel() override;
  void PostNcDestroy() override;

private:
  // The strategy while it is there; the first miss is logged and stops the
  // refreshing.
  Strategy_VWAP *Find(const char *where);
  void WriteGraphDataFile(Strategy_VWAP &strategy);

  StrategyWindowSource &m_source;
  VwapStatusWindows &m_windows;
  int32_t m_strategyId;
  int64_t m_LastGraphRefresh = 0;
  int64_t m_LastTextRefresh = 0;
  bool m_bClosing = false;
  bool m_bShiftAtOpen = false;
  int32_t m_LastState = 2;
  int64_t m_RefreshUntil = 0;
  int m_GraphHeight = 0;
  int m_GraphWidth = 0;
  bool m_stopped = false;
  GraphData m_GraphData;
  VwapStatusTexts m_texts;
  plat::DrawList m_lastDrawing;
};

// A strategy's status window, for the strategy's id (as its text).
inline constexpr TextWindowKind kVwapStatusKind{"VwapStatus"};

// Adds the status kind; needs StrategyWindowSource and VwapStatusWindows.
void RegisterVwapStatusWindow(WindowKinds &kinds);

} // namespace qel
