#pragma once
// "Basket P&L Selection": every basket of the day's collection with its
// money figures, one row per basket. From it the trader opens the basket's
// P&L window, starts the change, back-out and cancel commands of a basket
// and copies rows as tab-separated text. Totals are worked out by each
// basket in US dollars and shown in the window's display currency.
//
// The list is owner-data: the rows are basket pointers and each cell is
// made when it is drawn. The window holds one reference on every basket it
// lists and gives them back when it closes; it never deletes a bench file
// itself. Quote bursts recalculate a basket at most once every 2 seconds.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace qel {

class Basket;
class BasketCollection;
class Securities;
class WindowKinds;
struct WindowContext;

// The station as the sent-basket list reads and drives it, answered by the
// baskets' side of the program.
class SentBasketsView {
public:
  virtual ~SentBasketsView() = default;
  // The day's baskets, in the collection's key order.
  virtual std::vector<Basket *> SentBaskets() = 0;
  // Where the baskets' lines find their securities; null without a feed.
  virtual Securities *BasketSecurities() = 0;
  virtual std::string StationId() const = 0;
  // One of the logged-on trader's branches.
  virtual bool IsMyBranch(const std::string &branch) const = 0;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() const = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // Makes the basket the document's current one and posts the document
  // command (change, back-out or cancel) to the main window.
  virtual void StartBasketCommand(Basket &basket, int command) = 0;
  // Raises the open P&L window of that title, or opens one for the basket;
  // false when none could be made.
  virtual bool OpenBasketPL(Basket &basket, const std::string &title) = 0;
};

class CBasket_PL_Select : public CSizingDialog {
public:
  enum : int {
    kIdd = 151,
    kPin = 1768,
    kGroup = 1763,
    kList = 1363,
    kNote = 2614,
    kCopy = 1713,
    kTimer = 445,
    kTimerPeriodMs = 3000,
    kChangeBasket = 20046,
    kBackOutBasket = 20047,
    kCancelBasket = 20044,
  };
  // A line's security changed (0x802A) or the basket did (0x802B, the
  // baskets' own message); lParam the basket.
  enum : uint32_t { kMsgLineQuoteChanged = 0x802A };
  enum Column : int {
    kName,
    kBranch,
    kStation,
    kId,
    kDate,
    kTime,
    kInstr,
    kQuan,
    kDescr,
    kAccount,
    kFillCost,
    kAdjFillCost,
    kIndexFillCost,
    kIndexAdjFillCost,
    kPercentComplete,
    kLastIndex,
    kBidIndex,
    kAskIndex,
    kLastValue,
    kBidValue,
    kAskValue,
    kExecMoney,
    kExecPL,
    kExecValue,
    kGain,
    kUnderlying,
    kColumnCount,
  };
  static constexpr const char *kKind = kBasketPLSelectKind.text;
  static constexpr const char *kTitle = "Basket P&L Selection";
  static constexpr const char *kSection = "BasketPlSelect";
  static constexpr const char *kLayout = "BasketPLSelect";
  static constexpr const char *kSelectFirst = "Please Select a Basket from the List.";

  // An empty currency: the document's base currency.
  // An empty currency: the document's base currency. `open` (may be null)
  // hears of the window while it lives.
  CBasket_PL_Select(plat::WindowServices &services, SentBasketsView &view, std::string currency = {},
                    BasketMoneyWindows *open = nullptr);
  ~CBasket_PL_Select() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Opens the list, or raises the open one; false when it could not be made.
  static bool Open(const WindowContext &context);

  void OnBaseCurrencyChanged(const std::string &currency, bool refresh);
  // Recalculates the basket (throttled) and redraws its row; a basket not
  // listed is ignored.
  void RefreshBasket(const Basket *basket);
  // Lists the collection's baskets not yet listed.
  void OnTimerStep();
  void SortBy(int column, bool ascending);

  // The cell as drawn; empty outside the rows.
  std::string GetCellText(int row, int column) const;
  // The row the list's type-ahead lands on: the first from `start` on whose
  // basket id begins with the text (letter case ignored); -1 for none.
  int FindRow(const std::string &text, int start) const;
  const std::vector<Basket *> &Rows() const { return m_rows; }
  const std::string &DisplayCurrency() const { return m_currency; }
  // The list's selection, by row.
  void SelectRows(const std::set<int> &rows);
  const std::set<int> &SelectedRows() const { return m_selected; }
  CListCtrlEx &List() { return m_list; }

  void OnOpenPL();
  void OnChangeBasket() { StartCommand(kChangeBasket, "OnChangeBasket"); }
  void OnBackOutBasket() { StartCommand(kBackOutBasket, "OnBackOutBasket"); }
  void OnCancelBasket() { StartCommand(kCancelBasket, "OnCancelBasket"); }
  void OnCopy();
  void OnContextMenu();
  void OnPin();

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnOpenPL(); }
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t id) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void PostNcDestroy() override;

private:
  friend class BasketMoneyWindows;
  // The owner-data list: the rows are the window's baskets.
  class BasketRows final : public CListCtrlEx {
  public:
    BasketRows(plat::WindowServices &services, CBasket_PL_Select &owner) : CListCtrlEx(services), m_owner(owner) {}
    int RowCount() const override { return static_cast<int>(m_owner.m_rows.size()); }
    std::string CellText(int row, int column) const override { return m_owner.GetCellText(row, column); }
    plat::CellLook CellLookOf(int row, int column) const override;
    plat::ColorRef BackColor() const override { return 0xE1FFFF; }
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    // A letter or digit selects the next row whose basket id begins with it.
    void OnRowKey(int virtualKey, unsigned keys) override;
    void OnPageShown(int top, int rowsPerPage) override;

  private:
    CBasket_PL_Select &m_owner;
  };

  void AddBasket(Basket *basket);
  // Stops the timer, unregisters and gives every reference back, once.
  void LetGo();
  void InvalidateRow(int row);
  void StartCommand(int command, const char *handler);
  void Unregister(Basket &basket);
  double Rate() const;
  int Compare(const Basket &a, const Basket &b, int column) const;
  bool Before(const Basket &a, const Basket &b) const;

  SentBasketsView &m_view;
  BasketMoneyWindows *m_open = nullptr;
  BasketRows m_list;
  std::vector<Basket *> m_rows;
  std::map<const Basket *, plat::FileTime> m_lastRefresh;
  std::set<int> m_selected;
  std::string m_currency;
  int m_sortColumn = 0;
  bool m_ascending = true;
  int m_topRow = 0;
  int m_rowsPerPage = 0;
  bool m_closed = false;
};

void RegisterSentBasketsWindow(WindowKinds &kinds);

// The baskets of the collection in its key order; none for null.
std::vector<Basket *> CollectionBaskets(const BasketCollection *collection);

} // namespace qel
