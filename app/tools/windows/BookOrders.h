#pragma once
// The desk's book window: the customer orders of the desk's book with their
// state, a price ladder of one symbol's book orders against the market
// beside them, and the menu from which the desk answers the orders. There is
// one per session; it is made hidden when the first book message arrives or
// the user opens it, and closing it only hides it, so the book keeps being
// applied while nobody looks.
//
// The window holds no book state: rows are found by order name and rebuilt
// from what the book's model says of the order, so a row can always be
// dropped and made again (the filters do exactly that).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "app/tools/deskbook/BookSymbolLadder.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class BookOrder;
class BookOrderActions;
class BookOrdersModel;
class BookOrderView;
class DotOrder;
struct RouterMessageRef;
class Security;
struct BookRequest;
class WindowKinds;
struct WindowContext;
struct WindowRequest;
struct WindowResult;

// ---- what the window reads of the book

// One child order of a book order (a desk order working it).
struct BookOrderChild {
  std::string name{};
  std::string trader{};
  std::string route{};
};

// The figures of one book order as its row and the ladder show them.
struct BookOrderFacts {
  std::string name{};
  std::string route{};
  std::string symbol{};
  // The symbol the quotes and the ladder go by.
  std::string quoteSymbol{};
  std::string branch{};
  // The side word ("BUY", "SELL", "SHORT"...).
  std::string side{};
  std::string priceText{};
  std::string account{};
  std::string trader{};
  std::string settlement{};
  std::string claimedBy{};
  std::string timeInForce{};
  std::string timeText{};
  // The original order of its pending change request; empty for none.
  std::string pendingOriginalName{};
  // The pending replacement of its change request and that one's price text.
  bool hasPendingReplacement = false;
  std::string pendingReplacementPriceText{};
  // yyyymmdd and hhmmss.
  int32_t date = 0;
  int32_t time = 0;
  int64_t quantity = 0;
  // Over the cancel/replace chain.
  int64_t totalQuantity = 0;
  int64_t executed = 0;
  double executedValue = 0;
  int64_t open = 0;
  int64_t cancelled = 0;
  int64_t pendingCancel = 0;
  double price = 0;
  // 0 not set, 1 agency, 2 principal, 3 riskless principal.
  int32_t capacity = 0;
  bool covering = false;
  bool accepted = false;
  bool rejected = false;
  bool market = false;
  bool buy = false;
  bool option = false;
  std::vector<BookOrderChild> children{};
};

// The market of a ladder's symbol; all 0 without a security.
struct BookLadderQuote {
  double bid = 0;
  double ask = 0;
  int32_t bidSize = 0;
  int32_t askSize = 0;
  // hhmmss of the last quote.
  int32_t time = 0;
};

// What the window asks of the station around it; the frame answers it.
class BookOrdersStation {
public:
  virtual ~BookOrdersStation() = default;
  // This station's branch.
  virtual std::string Branch() = 0;
  virtual bool IsHouseDeskBranch() = 0;
  // The station's day, yyyymmdd.
  virtual int32_t Today() = 0;
  // Whether the quote model reports the symbol halted.
  virtual bool IsHalted(const std::string &symbol) = 0;
  // The station blotter's column filters; an empty account leaves that
  // column unfiltered.
  virtual void FilterBlotter(const std::string &symbol, const std::string &branch, const std::string &account) = 0;
  virtual void ClearBlotterFilters() = 0;
  virtual void ShowOrderDetails(DotOrder &order) = 0;
  // Takes the orders selected in the station blotter into the book.
  virtual void TakeBlotterSelection() = 0;
};

// The request list that pops up beside the window.
class BookRequestList {
public:
  virtual ~BookRequestList() = default;
  virtual void AddItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                       const BookRequest *originalRequest, const std::string &timeText) = 0;
  virtual void RemoveItem(const std::string &requestName) = 0;
  virtual bool HasRequests() = 0;
  // Shown normally and brought up to date.
  virtual void ShowNormal() = 0;
  virtual void SavePlacement(const std::string &section) = 0;
};

// ---- the rules of the rows

enum BookOrderColumn : int {
  kBookColOrderName,
  kBookColRoute,
  kBookColRelRoute,
  kBookColOrigOrderName,
  kBookColRelated,
  kBookColTime,
  kBookColInstr,
  kBookColQuantity,
  kBookColSymbol,
  kBookColPrice,
  kBookColAccount,
  kBookColStatus,
  kBookColExQuan,
  kBookColExPrice,
  kBookColLvsQuan,
  kBookColCxlQuan,
  kBookColPendCxl,
  kBookColTrader,
  kBookColRelTrader,
  kBookColCapacity,
  kBookColSettlement,
  kBookColClaimedBy,
  kBookColCount
};

enum BookLadderColumn : int {
  kLadderColKey,
  kLadderColBidSize,
  kLadderColPrice,
  kLadderColAskSize,
  kLadderColTime,
  kLadderColOrderName,
  kLadderColStatus,
  kLadderColCount
};

// Which orders the list leaves out.
struct BookOrderFilters {
  bool hideCanceled = false;
  bool hideFilled = false;
  bool hidePriorDayGtc = false;
  bool bySymbol = false;
  std::string symbol{};
};

// What the row shows of a book order, read from its order and its record.
BookOrderFacts FactsOfBookOrder(BookOrder &order);
std::string BookOrderStatusText(const BookOrderFacts &order);
bool BookOrderHidden(const BookOrderFacts &order, const BookOrderFilters &filters, int32_t today);
// The texts of the row's columns, BookOrderColumn by BookOrderColumn.
std::vector<std::string> BookOrderRowTexts(const BookOrderFacts &order, int32_t today);
// "Book Orders", with the filter symbol when the list is filtered by one.
std::string BookOrdersTitle(const BookOrderFilters &filters);

// The ladder of one symbol: its book orders against the quote, highest sort
// price first (equal prices keep their order), the two quote lines among
// them.
std::vector<BookLadderLevel> BuildBookLadder(const std::vector<BookOrderFacts> &orders, const BookLadderQuote &quote);
// The colour code of one order against the quote.
int16_t BookLadderColourOf(const BookOrderFacts &order, const BookLadderQuote &quote);
std::vector<std::string> BookLadderRowTexts(const BookLadderLevel &level);

// ---- the lists

// The orders list: rows by order name, a selection of several rows kept by
// name (rows move as new ones come in at the top), and the look of each row
// by its status, colour code and the halted flag.
class BookOrderRows : public CListCtrlEx {
public:
  explicit BookOrderRows(plat::WindowServices &services) : CListCtrlEx(services) {}

  // The row of an order name; -1 for none. Found through an index of the
  // rows, checked against the row on every use and rebuilt when rows moved.
  int FindName(const std::string &name) const;
  int InsertOrderRow(const std::string &name);
  void DeleteOrderRow(int row);
  bool IsSelected(int row) const;
  // The selected rows, top to bottom.
  std::vector<int> SelectedRows() const;
  void SelectOnly(int row);
  void ClearSelection();
  int Focused() const { return FindName(m_focused); }
  void SetFocused(int row);
  // The row of that name is going: it leaves the selection and the focus.
  void ForgetRow(const std::string &name);

  // Whether the list has the focus (a selected row draws as selected only
  // then); the window keeps it.
  bool m_hasFocus = false;
  std::function<bool(const std::string &symbol)> isHalted;
  std::function<void(int row)> onClick;
  std::function<void(int row, int column)> onDoubleClick;
  std::function<void(int row, int x, int y)> onRightClick;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void DeleteAllItems() override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override;
  plat::ListHeaderLook HeaderLook() const override;

  bool m_bGridlines = true;

private:
  std::set<std::string> m_selected;
  std::string m_focused;
  std::string m_anchor;
  mutable std::unordered_map<std::string, int> m_rowOf;
  mutable bool m_rowOfValid = false;
};

class BookLadderRows : public CListCtrlEx {
public:
  explicit BookLadderRows(plat::WindowServices &services) : CListCtrlEx(services) {}
  void SetPriceCaption(const std::string &caption);
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override;
  plat::ListHeaderLook HeaderLook() const override;

  bool m_bGridlines = true;
};

// ---- taking station orders into the book

// What the take-in reads besides the book: the one view of an order, the
// book queue that becomes the orders' route and the trace of router
// messages their attached entries name.
struct BookTakeInPorts {
  std::function<BookOrderView &(DotOrder &)> viewOf{};
  std::string bookQueue{};
  std::function<std::optional<std::string>(const RouterMessageRef &)> readTrace{};
};

// The blotter's selected station orders taken into the book (Ctrl+V): each
// order with a record becomes a book order (found by name, or copied), routed
// to the book queue and remembered; its first attached message that reads
// back is stored as its request, and the order shows as a row when the desk
// took it, else as a new-order request. A message that does not parse is
// logged and stores nothing. The number of orders taken.
int TakeStationOrdersIntoBook(BookOrdersModel &model, const std::vector<DotOrder *> &stationOrders,
                              const BookTakeInPorts &ports);

// ---- the window

class BookOrdersWindows;

class CBookOrders : public CSizingDialog, public BookOrdersDisplay {
public:
  enum : int {
    kIdd = 440,
    kOrders = 3710,
    kLadder = 3708,
    kMenu = 432,
    kIcon = 4,
    kQuoteTimer = 1,
  };
  // Posted with a book order (wParam): it becomes the current order, is
  // selected on its next row update and its symbol's ladder is shown.
  static constexpr uint32_t kMsgSelectOrder = 0x803F;
  enum : int {
    kIdYouAreOut = 21125,
    kIdTooLateToCancel = 21126,
    kIdFill = 21127,
    kIdReject = 21141,
    kIdForward = 21142,
    kIdHideCanceled = 21146,
    kIdHideExecuted = 21147,
    kIdRelatedOrders = 21148,
    kIdFilterBySymbol = 21149,
    kIdBust = 21154,
    kIdHideLadder = 21158,
    kIdAutoFill = 21162,
    kIdAutoBust = 21163,
    kIdHidePriorDayGtc = 21215,
    kIdAutoCancelOnCancel = 21248,
    kIdAutoCancelOnChange = 21253,
    kIdFreeformOut = 20041,
    kIdOrderDetails = 20359,
  };
  static constexpr const char *kKind = kBookOrdersKind.text;
  // The settings section, and where the placement is kept.
  static constexpr const char *kSection = "BookOrders";
  static constexpr const char *kNoRelatedText = "No related orders";
  static constexpr int kLadderHeight = 200;
  // Quote changes refresh the ladder at most this often (100 ns units).
  static constexpr int64_t kQuoteRefreshTicks = 5000000;

  // actions: the desk's answers (null: the menu's actions are greyed);
  // requests: the request list (null: none).
  CBookOrders(plat::WindowServices &services, BookOrdersModel &model, BookOrdersStation &station,
              BookOrderActions *actions, BookRequestList *requests = nullptr);
  ~CBookOrders() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // --- BookOrdersDisplay
  int UpdateOrderRow(BookOrder &order) override;
  bool HasOrderRow(const BookOrder &order) override;
  void RedrawOrders() override { m_orders.Invalidate(); }
  void ShowNormally() override;
  void RefreshLadder(const std::string &symbol) override;
  void LadderAdded(BookSymbolLadder &ladder) override;
  void AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                      const BookRequest *originalRequest, const std::string &timeText) override;
  void RemoveRequestItem(const std::string &requestName) override;
  bool HasRequests() override { return m_requests != nullptr && m_requests->HasRequests(); }

  void RefreshAllRows();
  void ShowAndRaise();
  // The order becomes the current one and is selected on its next row
  // update; its symbol becomes the current symbol.
  void SelectOrder(BookOrder &order);
  // A quote of a ladder's symbol changed.
  void OnQuoteChanged(const std::string &symbol);

  const BookOrderFilters &Filters() const { return m_filters; }
  bool LadderHidden() const { return m_hideLadder; }
  bool AutoCancelOnCancel() const { return m_autoCancelOnCancel; }
  bool AutoCancelOnChange() const { return m_autoCancelOnChange; }
  const std::string &CurrentSymbol() const { return m_currentSymbol; }
  BookOrder *CurrentOrder() const { return m_current; }
  BookOrderRows &Orders() { return m_orders; }
  BookLadderRows &Ladder() { return m_ladder; }
  // The context menu for the current order and the selection.
  std::vector<plat::PopupMenuItem> ContextMenu();
  // A menu or key command; one the menu would grey does nothing.
  void OnMenuCommand(int id);

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  void OnSize(int type, int cx, int cy) override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  friend class BookOrdersWindows;

  void BuildColumns();
  void ReadSettings();
  void MakeFonts();
  void LayOut(int cx, int cy);
  void UpdateTitle();
  void ClearLadder();
  void SetPriceHeader(const std::string &caption);
  void OnClick(int row);
  void OnDoubleClick(int row, int column);
  void OnRightClick(int row, int x, int y);
  void ToggleFlag(int id);
  void ToggleFilterBySymbol();
  void OnRelatedOrders();
  void OnOrderDetails();
  void OnSecurityChanged(plat::WParam index, plat::LParam parameter);
  // The book order a message names, when the book knows it; null else.
  BookOrder *KnownOrder(plat::WParam wparam);
  void StopWatching();
  BookOrder *OrderAt(int row);
  std::vector<BookOrder *> SelectedOrders();

  BookOrdersModel &m_model;
  BookOrdersStation &m_station;
  BookOrderActions *m_actions;
  BookRequestList *m_requests;
  BookOrdersWindows *m_holder = nullptr;
  BookOrderRows m_orders;
  BookLadderRows m_ladder;
  BookOrderFilters m_filters;
  bool m_hideLadder = true;
  bool m_autoCancelOnCancel = true;
  bool m_autoCancelOnChange = false;
  BookOrder *m_current = nullptr;
  std::string m_currentSymbol;
  std::string m_toSelect;
  // The securities the window listens to, by the parameter they post back.
  std::vector<std::pair<Security *, std::string>> m_watched;
  int64_t m_lastQuoteRefresh = 0;
  // The watched symbols drawn halted, so that a halt or its end redraws
  // their rows at once.
  std::set<std::string> m_haltedShown;
  bool m_quoteCatchUp = false;
};

// The frame's holder of the session's one book window.
class BookOrdersWindows {
public:
  BookOrdersWindows() = default;
  BookOrdersWindows(const BookOrdersWindows &) = delete;
  BookOrdersWindows &operator=(const BookOrdersWindows &) = delete;
  ~BookOrdersWindows();
  // The window; null before it is made and after it is gone.
  CBookOrders *Window() const { return m_window; }
  // Makes the hidden window when there is none; with show, shows and raises
  // it. Null when it cannot be made.
  CBookOrders *Open(WindowContext &context, bool show);
  // The kind opened: made and shown ("hide" as the argument: made hidden).
  WindowAnswer<> OpenKind(WindowContext &context, const std::string &argument);
  // The layout's operations: whether the window is shown, its placement
  // saved into the section named, made hidden, or made and shown.
  WindowAnswer<std::vector<NoLayoutEntry>> Layout(WindowContext &context, const LayoutRequest<NoLayoutEntry> &request);
  // The window goes (before the book it shows), its placement saved.
  void Close();
  // The window is gone (its own destruction tells).
  void Forget(CBookOrders *window) {
    if (m_window == window)
      m_window = nullptr;
  }

private:
  CBookOrders *m_window = nullptr;
};

// The kind "BookOrders": the session's one book window (BookOrdersWindows
// keeps it), made hidden by the first book message, shown by the menu.
void RegisterBookOrdersWindow(WindowKinds &kinds);

} // namespace qel
