#pragma once
// "Basket P&L": one sent basket, one line per symbol with its quotes,
// quantities and profit and loss, the basket's totals, its index and
// adjusted totals for an index basket, and how far the basket is done.
// Every figure is the basket's own (Recalculate, CalculateIndexValues);
// the window converts them to the display currency, formats, orders and
// refreshes them.
//
// The window holds one reference on its basket from construction to close.
// Quote and basket changes refresh at most once every 2 seconds; what they
// leave pending a one-shot timer catches up when the 2 seconds are over, and
// the 3-second timer after it. User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Clock.h"
#include "platform/core/Types.h"

namespace qel {

class Basket;
class BasketItem;
class Securities;
class WindowKinds;
struct WindowContext;

// The station as a basket P&L window reads it, answered by the baskets'
// side of the program.
class BasketPLView {
public:
  virtual ~BasketPLView() = default;
  // Where the basket's lines find their securities; null without a feed.
  virtual Securities *BasketSecurities() = 0;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() const = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // The rate as the station writes it for the lines' "Exch Rate" column.
  virtual std::string FormatRate(const std::string &from, const std::string &to) = 0;
  // How many of the day's orders belong to the basket (branch, station,
  // basket id and date).
  virtual int CountBasketOrders(const Basket &basket) = 0;
  // Asks the side of a basket that has none: 'B' or 'S'.
  virtual char AskBasketSide(const Basket &basket) = 0;
  // Runs the basket's fill adjustments dialog; true when the user took it.
  virtual bool EditFillAdjustments(Basket &basket) = 0;
  // Decimals of the adjusted values (0 to 10).
  virtual int AdjustedDecimals() const = 0;
};

class CBasketPL : public CSizingDialog {
public:
  enum : int {
    kIdd = 133,
    kList = 1552,
    kListGroup = 1553,
    kType = 1435,
    kDivisor = 1676,
    kDivisorCaption = 1412,
    kDeltas = 1678,
    kDeltasCaption = 1528,
    kBaseShares = 1374,
    kBaseSharesCaption = 1432,
    kQuantity = 1437,
    kDescription = 1132,
    kBranch = 1130,
    kStation = 1747,
    kAccount = 1535,
    kBasketId = 1402,
    kSideText = 1548,
    kSideBanner = 1911,
    kUnderlyingText = 2009,
    kUnderlyingTick = 2010,
    kStatusLine = 1546,
    kCurrencyNote = 1809,
    kAdjFillCostButton = 1597,
    kIndexGroup = 1414,
    kAdjustedGroup = 1415,
    kAdjustedIndexGroup = 1439,
    kHiddenDefault = 1391,
    // Totals.
    kFillCost = 1496,
    kBenchmarkValue = 1400,
    kGain = 1411,
    kProjectedPL = 1420,
    kExecutedPL = 1418,
    kExecValue = 2060,
    kVersusVwap = 1425,
    kLastValue = 1792,
    kBidValue = 1793,
    kAskValue = 1794,
    // Index totals.
    kIndexFillCost = 1427,
    kIndexBenchmark = 1422,
    kIndexGain = 1430,
    kIndexProjectedPL = 1433,
    kIndexExecutedPL = 1434,
    kIndexExecValue = 2079,
    kIndexExecValueCaption = 2071,
    kIndexVersusVwap = 1438,
    kIndexLastValue = 1795,
    kIndexBidValue = 1796,
    kIndexAskValue = 1798,
    // Adjusted totals.
    kAdjFillCost = 1409,
    kAdjLastValue = 1797,
    kAdjBidValue = 1731,
    kAdjAskValue = 1730,
    kIndexAdjFillCost = 1416,
    kIndexAdjLastValue = 1805,
    kIndexAdjBidValue = 1807,
    kIndexAdjAskValue = 1802,
    // Status group.
    kTargetedMoney = 1718,
    kTargetedShares = 1720,
    kTargetedDoneMoney = 1717,
    kTargetedDoneShares = 1722,
    kCommittedPercentMoney = 1537,
    kCommittedPercentShares = 1539,
    kCommittedMoney = 1532,
    kCommittedShares = 1533,
    kCommittedDoneMoney = 1534,
    kCommittedDoneShares = 1536,
    kExecutedMoney = 1530,
    kExecutedShares = 1531,
    kUnexecutedMoney = 3245,
    kUnexecutedShares = 3246,
    kPrint = 20099,
    kCopy = 57634,
    kTimer = 444,
    kTimerPeriodMs = 3000,
    kCatchUpTimer = 445,
  };
  enum Column : int {
    kColSymbol,
    kColLast,
    kColBid,
    kColAsk,
    kColSize,
    kColVwap,
    kColBenchmark,
    kColTarget,
    kColCommitted,
    kColExecuted,
    kColPending,
    kColAvgPrice,
    kColGain,
    kColProjPL,
    kColExecPL,
    kColVsVwap,
    kColUnexecValue,
    kColProjPLBase,
    kColExecPLBase,
    kColRate,
    kColCurrency,
    kColumnCount,
  };
  static constexpr const char *kKind = kBasketPLKind.text;
  static constexpr const char *kSection = "BasketPLPos";
  static constexpr const char *kLayout = "BasketPL";
  static constexpr const char *kNoLinesToCopy = "There are no items in the Basket P&L list to copy";

  // An empty currency: the document's base currency. `open` (may be null)
  // keeps the window in the station's list while it lives.
  CBasketPL(plat::WindowServices &services, BasketPLView &view, Basket *basket, std::string currency = {},
            BasketMoneyWindows *open = nullptr);
  ~CBasketPL() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }
  // "Basket P&L - <id> <station>@<branch>".
  static std::string TitleOf(const Basket &basket);

  // Raises the visible window of the basket's title, or opens one; false
  // when none could be made.
  static bool Open(const WindowContext &context, Basket &basket);
  static bool Open(plat::WindowServices &services, BasketPLView &view, Basket &basket, BasketMoneyWindows *open);

  void SetBaseCurrency(const std::string &currency);
  void UpdateFigures();
  // A quote or the basket changed: refresh now, or leave it to the timer
  // when the last refresh is under 2 seconds old.
  void OnSecurityChanged();
  void OnBasketChanged();
  void OnTimerStep();
  void OnSortList(int column, bool ascending);
  void OnBasketTypeChanged();
  void OnDivisorChanged() { OnEditChanged(kDivisor); }
  void OnDeltasChanged() { OnEditChanged(kDeltas); }
  void OnBaseSharesChanged() { OnEditChanged(kBaseShares); }
  void OnAdjFillCost();
  void OnPrint();
  void OnCopy();

  // The cell as drawn; empty outside the lines.
  std::string GetCellText(int row, int column) const;
  // The first line from `start` (then from the top) whose symbol begins
  // with the text, letter case ignored; -1 for none.
  int FindRow(const std::string &text, int start) const;
  const std::vector<BasketItem *> &Lines() const { return m_lines; }
  const std::string &DisplayCurrency() const { return m_currency; }
  CListCtrlEx &List() { return m_list; }
  Basket *GetBasket() const { return m_basket; }
  bool HasPendingRefresh() const { return m_quotesPending || m_basketPending; }
  // The report's heading, from the shown totals.
  std::string PrintHeading() const;

protected:
  bool OnInitDialog() override;
  void OnOK() override {} // Enter does not close the window.
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void PostNcDestroy() override;

private:
  friend class BasketMoneyWindows;
  class LineRows final : public CListCtrlEx {
  public:
    LineRows(plat::WindowServices &services, CBasketPL &owner) : CListCtrlEx(services), m_owner(owner) {}
    int RowCount() const override { return static_cast<int>(m_owner.m_lines.size()); }
    std::string CellText(int row, int column) const override { return m_owner.GetCellText(row, column); }
    plat::ColorRef BackColor() const override { return 0xE1FFFF; }
    int PrintRowCount() const override { return RowCount(); }
    std::string PrintCellText(int row, int column) const override;

  private:
    CBasketPL &m_owner;
  };

  void RetrieveBasketInfo();
  void CreateColumns();
  void InsertLine(BasketItem *line);
  bool Before(const BasketItem *a, const BasketItem *b) const;
  void ShowIndexTotals(bool show);
  void OnEditChanged(int edit);
  void RefreshFillAdjustmentRates();
  void SetHeaderCaption(int column, const std::string &caption);
  void Watch(bool on);
  void LetGo();
  // A change within 2 seconds of the last refresh: noted, and caught up
  // once they are over.
  void Defer(bool &pending, plat::FileTime now);
  double Rate() const;

  BasketPLView &m_view;
  BasketMoneyWindows *m_open = nullptr;
  Basket *m_basket = nullptr; // one reference held until the window lets go
  LineRows m_list;
  std::vector<BasketItem *> m_lines;
  std::string m_currency;
  plat::FileTime m_lastRefresh = 0;
  bool m_quotesPending = false;
  bool m_basketPending = false;
  bool m_catchUpArmed = false;
  int m_decimals = 2;
  int m_sortColumn = -1;
  bool m_ascending = true;
  bool m_filling = false;
  bool m_closed = false;
};

void RegisterBasketPLWindow(WindowKinds &kinds);

// The report footer's date and time: English day and month names whatever
// the locale, "Thu Dec  3 09:05:01 2026" and a line break.
std::string FormatBasketPLStamp(const plat::SystemTime &time);

} // namespace qel
