#pragma once
// "Basket Analysis : <template>": what one unit of a basket template is
// worth at the current quotes - its money and index values at bid, ask and
// last with the fill adjustments applied, the benchmark and the template's
// statistics - and one row per line with its quantity, quotes, benchmark,
// sizes and remarks. From it the trader sets benchmark prices from the
// quotes, sends the template (or the benchmarked basket), modifies the
// template and opens the index position window.
//
// The window builds its own basket of the template (the analysis basket),
// which never enters the day's collection and gets no id. A benchmark
// choice makes a second basket through the collection (the benchmarked
// basket), shown in its place until it is sent; it stays in the collection
// with its bench file when the window closes. User-interface thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class Basket;
class BasketCollection;
class BasketItem;
class BasketServices;
class BasketTemplate;
class Securities;
class WindowKinds;
struct WindowContext;

// The station as the analysis window reads and drives it, answered by the
// baskets' side of the program.
class BasketAnalysisView {
public:
  virtual ~BasketAnalysisView() = default;
  // The stored template of the name; null when it is gone.
  virtual std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const = 0;
  // The day's collection, maker of benchmarked baskets; null without one.
  virtual BasketCollection *Collection() = 0;
  // What the analysis basket asks of the station.
  virtual BasketServices &ServicesForBaskets() = 0;
  // Where the lines find their securities; null without a feed.
  virtual Securities *BasketSecurities() = 0;
  virtual std::string StationId() const = 0;
  virtual std::string Branch() const = 0;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() const = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // "NumberOfPreviousDaysToShow" of "Basket" as the document read it.
  virtual int32_t PreviousDaysToShow() const = 0;
  // The document's current basket and template, which the basket ticket
  // takes (one of them null).
  virtual void MakeCurrent(Basket *basket, std::shared_ptr<const BasketTemplate> basketTemplate) = 0;
  // The open basket ticket reloaded and raised, or a new one opened.
  virtual void OpenBasketTicket() = 0;
  // Marks the template for change and opens the basket manager.
  virtual void ModifyTemplate(const std::string &name) = 0;
  // The index position window for the account (empty: the document's
  // current customer).
  virtual void ShowIndexPosition(const std::string &account) = 0;
};

class CBasketAnalysis : public CSizingDialog {
public:
  enum : int {
    kIdd = 131,
    kTimer = 169,
    kTimerPeriodMs = 3000,
    // Statistics.
    kStatsGroup = 1556,
    kStatsFrame = 3402,
    kName = 1526,
    kDescription = 1521,
    kDivisor = 1412,
    kDeltas = 1528,
    kType = 1398,
    kIssues = 1350,
    kShares = 1436,
    kUnderlyingLabel = 2012,
    kUnderlyingTick = 2010,
    kUnderlyingText = 2009,
    kCurrency = 2929,
    kBenchmark = 1010,
    // Money value: bid, ask, last rows.
    kMoneyGroup = 3428,
    kBidMoney = 1917,
    kBidMoneyAdjustment = 3437,
    kBidMoneyAdjusted = 1356,
    kAskMoney = 1354,
    kAskMoneyAdjustment = 3433,
    kAskMoneyAdjusted = 1705,
    kLastMoney = 1352,
    kLastMoneyAdjustment = 3434,
    kLastMoneyAdjusted = 1355,
    kMoneyBenchmark = 1021,
    // Index: bid, ask, last rows.
    kIndexGroup = 3431,
    kBidIndex = 1525,
    kBidIndexAdjustment = 3435,
    kBidIndexAdjusted = 1529,
    kAskIndex = 1004,
    kAskIndexAdjustment = 3432,
    kAskIndexAdjusted = 1005,
    kLastIndex = 1527,
    kLastIndexAdjustment = 3436,
    kLastIndexAdjusted = 1540,
    kIndexBenchmark = 1008,
    // Buttons and the lines.
    kSend = 1259,
    kShowSymbols = 3399,
    kModify = 1721,
    kIndexPosition = 3430,
    kRefresh = 1391,
    kLinesGroup = 1756,
    kList = 1392,
    kNote = 2614,
    // Commands.
    kFromBid = 20092,
    kFromAsk = 20093,
    kFromLast = 20094,
    kFromPreviousClose = 20142,
    kFromMidpoint = 20178,
    kSetFont = 20113,
    kPrint = 20109,
    kCopy = 57634,
  };
  enum : uint32_t { kMsgQuoteChanged = 0x802A };
  enum Column : int {
    kSymbolColumn,
    kQuantityColumn,
    kLastColumn,
    kBidColumn,
    kAskColumn,
    kBenchColumn,
    kSizeColumn,
    kRemarksColumn,
    kColumnCount
  };
  static constexpr const char *kKind = kBasketAnalysisKind.text;
  static constexpr const char *kTitlePrefix = "Basket Analysis : ";
  static constexpr const char *kSection = "BasketAnalysis";
  static constexpr const char *kPlacementSection = "BasketAnalysisPos";
  static constexpr const char *kLayout = "BasketAnal";
  static constexpr const char *kNoRows = "There are no items in the analysis list to copy";
  static constexpr const char *kNegativeDays =
      "'NumberOfPreviousDaysToShow' must be greater than or equal to '0' to send benchmarked baskets.";
  // The copy's first line: the names of the row's columns.
  static constexpr const char *kCopyHeader = "Symbol\tQuantity\tLast\tBid\tAsk\tBench\tSize\tRemarks\n";
  static constexpr const char *kPrintNote =
      "This report is not to be relied upon as an official confirmation of any trade.";

  // The window's font as "BasketAnalysisPos" keeps it.
  struct WindowFont {
    std::string face = "MS Sans Serif";
    int tenths = 80; // of a point
    bool bold = false;
    bool italic = false;
    bool operator==(const WindowFont &) const = default;
  };
  // The stored font; a stored number that does not read in its range is
  // refused for its default (logged).
  static WindowFont ReadWindowFont();
  // The print job's heading from the statics' texts and the template name.
  static std::string PrintHeading(const std::string &templateName, const std::string &bidIndex,
                                  const std::string &divisor, const std::string &askIndex, const std::string &deltas,
                                  const std::string &lastIndex, const std::string &type);

  // `open` (may be null) hears of the window while it lives.
  CBasketAnalysis(plat::WindowServices &services, BasketAnalysisView &view, std::string templateName,
                  BasketMoneyWindows *open = nullptr);
  ~CBasketAnalysis() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Raises the open window of the template, or opens one; false when none
  // could be made.
  static bool Open(const WindowContext &context, const std::string &templateName);

  void OnBaseCurrencyChanged(const std::string &currency, bool refresh);
  void UpdateDisplay();
  // A quote of a line or of the underlying changed.
  void OnSecurityChanged();
  void OnTimerStep();
  // The benchmark menu's result: a price kind's command, or 0 (dismissed).
  void OnBenchChoice(int command);
  void OnBench();
  void OnSend();
  void OnModifyBasket();
  void OnIndexPosition();
  void OnShowSymbols();
  void OnCurrencyChosen();
  void OnCopy();
  void OnSetFont();
  void OnPrint();
  void SortBy(int column, bool ascending);

  std::string GetCellText(int row, int column) const;
  // The row whose symbol begins with the text (letter case ignored), from
  // `start` on and round; -1 for none.
  int FindRow(const std::string &text, int start) const;
  const std::vector<BasketItem *> &Rows() const { return m_rows; }
  const Basket *AnalysisBasket() const { return m_analysis.get(); }
  const Basket *BenchmarkedBasket() const { return m_benchmarked; }
  const std::string &DisplayCurrency() const { return m_currency; }
  bool RefreshPending() const { return m_refreshPending; }
  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void PostNcDestroy() override;

private:
  friend class BasketMoneyWindows;
  class LineRows final : public CListCtrlEx {
  public:
    LineRows(plat::WindowServices &services, CBasketAnalysis &owner) : CListCtrlEx(services), m_owner(owner) {}
    int RowCount() const override { return static_cast<int>(m_owner.m_rows.size()); }
    std::string CellText(int row, int column) const override { return m_owner.GetCellText(row, column); }
    int PrintRowCount() const override { return RowCount(); }
    std::string PrintCellText(int row, int column) const override;
    plat::ColorRef BackColor() const override { return 0xE1FFFF; }
    void OnPageShown(int top, int rowsPerPage) override;

  private:
    CBasketAnalysis &m_owner;
  };

  Basket *Shown() const;
  void BuildAnalysisBasket(const BasketTemplate &basketTemplate);
  void ShowStatistics(const Basket &shown);
  void ShowUnderlying();
  void UpdateRow(BasketItem &line);
  void ClearRows();
  double Rate() const;
  int Compare(const BasketItem &a, const BasketItem &b, int column) const;
  bool Before(const BasketItem &a, const BasketItem &b) const;
  void Unregister();
  void SaveIfPlaced();
  void ApplyFont();
  void SendNow();

  BasketAnalysisView &m_view;
  BasketMoneyWindows *m_open = nullptr;
  std::string m_templateName;
  std::string m_title;
  std::unique_ptr<Basket> m_analysis;
  Basket *m_benchmarked = nullptr; // one reference held
  std::vector<BasketItem *> m_rows;
  LineRows m_list;
  std::string m_currency;
  int32_t m_decimals = 2;
  WindowFont m_font;
  int m_sortColumn = 0;
  bool m_ascending = true;
  bool m_closing = false;
  bool m_refreshPending = false;
  bool m_placementChanged = false;
  bool m_registered = false;
  // Send runs boxes and the ticket inside the click: a second Send waits.
  bool m_sending = false;
  int m_topRow = 0;
  int m_rowsPerPage = 0;
  // The shared state of BasketMoneyWindows for a window opened without it.
  plat::FileTime m_lastRefresh = 0;
  bool m_choosingCurrency = false;
};

// The basket manager's "Analyze": opens the kind through the station's
// window port; false when the station has no analysis window to open.
class BasketAnalysisOpener {
public:
  // Opens the analysis window's kind through the station's window port.
  using Open = std::function<void(const WindowCall &call)>;
  explicit BasketAnalysisOpener(Open open) : m_open(std::move(open)) {}
  bool OpenBasketAnalysis(const std::string &templateName) const;

private:
  Open m_open;
};

// Adds the analysis kind (kBasketAnalysisKind, for a template's name).
void RegisterBasketAnalysisWindow(WindowKinds &kinds);

} // namespace qel
