#pragma once
// "Stock point-and-click": the trader's one-symbol window. It shows the
// symbol's level-2 book by market centre (or as a price ladder), the quote
// line and the time and sales, and comes back where the trader left it: each
// window keeps one line in section "PointNClick" under its slot key, which
// the layout reads back at the next start.
//
// The window reads the station through StockPointNClickView, which the frame
// answers from the document; the document's windows are kept in one window
// set, CStockPointNClickVector, which the frame owns. The order ticket, the
// one-click buttons, the sweeps and the working-order commands come later;
// their controls are not made yet.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/MagDialog.h"
#include "app/marketdata/securities/Security.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/pnc/StockPncCaption.h"
#include "app/trading/pnc/StockPncPanes.h"
#include "app/trading/pnc/StockPncSweep.h"
#include "app/trading/pnc/StockPncTimeAndSales.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/windows/HotKeyButtonDialog.h"
#include "app/trading/windows/PointNClickSavedLine.h"
#include "app/trading/windows/PointNClickWindowSet.h"
#include "app/trading/windows/PopUpOrder.h"
#include "app/trading/windows/StockPncHitTakeView.h"
#include "app/trading/windows/StockPncOneClickView.h"
#include "app/trading/windows/StockPncQuickPanels.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPncWorkingOrdersView.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class WindowKinds;
class CStockPointNClickVector;

// What a window reads of the station.
class StockPointNClickView {
public:
  virtual ~StockPointNClickView() = default;
  // The symbol's quote lists, prices and the account's working orders in
  // it; false when the station has no quote record of the symbol yet.
  virtual bool ReadBook(const std::string &symbol, const std::string &account, StockPncBookInput &input) = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  // The quote line under the symbol box.
  virtual std::string QuoteLine(const std::string &symbol) = 0;
  // The symbol's running figures, which the window shows in the form its
  // quote-line choice asks for; none: the window shows QuoteLine.
  virtual std::optional<StockPncQuoteFigures> QuoteFigures(const std::string & /*symbol*/) { return std::nullopt; }
  // The symbol's quotes are asked for under the window key, and let go;
  // while subscribed the window is told of each change of the symbol
  // (message 0x8030 posted to it).
  virtual void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) = 0;
  virtual void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window,
                           bool lastWindow) = 0;
  // The time-and-sales service; null when the station has none.
  virtual StockPncTnsService *TimeAndSales() = 0;
  // New York time of day (hhmmss) and the seconds of the day, for the
  // history query and the server watch.
  virtual uint32_t NewYorkTimeOfDay() = 0;
  virtual StockPncBookColours BookColours() = 0;
  // The default customer of the symbol for the window's own orders.
  virtual std::string DefaultAccount(const std::string &symbol) = 0;
  // The document has dispatched its first router message.
  virtual bool HasFirstRouterMessage() = 0;
  // The order ticket's view; null: the ticket sends nothing.
  virtual StockPncTicketView *TicketView() { return nullptr; }
  // One-click trading from the book; null: clicks on the book do nothing.
  virtual StockPncOneClickView *OneClick() { return nullptr; }
  // The own working orders' commands; null: they do nothing.
  virtual StockPncWorkingOrdersView *WorkingOrders() { return nullptr; }
  // The join, improve and sweep panels; null: their buttons do nothing.
  virtual StockPncHitTakeView *HitTake() { return nullptr; }
  // The symbol's security for the hot keys' prices; null without one.
  virtual const Security *HotKeySecurity(const std::string & /*symbol*/) { return nullptr; }
  // The document's send of the hot key's order for the symbol.
  virtual bool SendHotKeyOrder(const std::string & /*key*/, const std::string & /*symbol*/) { return false; }
  // The kind of the document's hot key of that name (1 stock, 2 option, 0
  // none): a keystroke of a stock hot key stays with the window.
  virtual int HotKeyKind(const std::string & /*name*/) { return 0; }
};

// A book side, the ladder or the time and sales as its list shows it.
class StockPncBookSource final : public plat::ListSource {
public:
  enum class Kind { kBid, kAsk, kLadder };
  StockPncBookSource(Kind kind, const StockPncSides &sides, const std::vector<LadderRow> &ladder,
                     const StockPncBookColours &colours);
  int RowCount() const override;
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return 0xC0C0C0; }
  void Changed() { NotifyReset(); }
  void SetWidths(const std::vector<int> &widths);
  // Single, right and double clicks on a row, with the column they hit.
  using ClickHandler = std::function<void(StockPncClickKind kind, int row, int column)>;
  void SetClickHandler(ClickHandler handler) { m_click = std::move(handler); }
  void OnCellPress(int row, int column, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  // A press on a row that moved past the drag distance.
  void SetDragHandler(std::function<void(int row)> handler) { m_drag = std::move(handler); }
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int x, int y) override;
  // The drag let go on a row of the list (-1 between rows), or outside it.
  void SetDropHandler(std::function<void(int row, bool inside)> handler) { m_drop = std::move(handler); }
  void OnRowDrop(int row, bool inside) override;

private:
  ClickHandler m_click;
  std::function<void(int row)> m_drag;
  std::function<void(int row, bool inside)> m_drop;
  Kind m_kind;
  const StockPncSides &m_sides;
  const std::vector<LadderRow> &m_ladder;
  const StockPncBookColours &m_colours;
  std::vector<plat::ListColumn> m_columns;
};

class StockPncTnsSource final : public plat::ListSource {
public:
  explicit StockPncTnsSource(const StockPncTimeAndSales &pane);
  int RowCount() const override { return static_cast<int>(m_pane.Rows().size()); }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return 0xC0C0C0; }
  void Changed() { NotifyReset(); }
  void SetWidths(const std::vector<int> &widths);

private:
  const StockPncTimeAndSales &m_pane;
  std::vector<plat::ListColumn> m_columns;
};

// An order of a window's sweep, as the window set is told of it: this
// station's order, with the sweep id it carries.
struct StockPncSweepReport {
  std::string sweepId;
  std::string symbol;
  StockPncSweepOrder order{};
};

// How a window starts: its slot key, symbol, placement and saved choices
// (a new window: the key and defaults; a restored one: its line).
struct StockPointNClickSetup {
  std::string key;
  std::string symbol;
  plat::Rect placement{};
  std::string mask;
  bool timeAndSales = true;
  StockPncBooks books{};
  bool showOrders = true;
  bool mbp = false;
  bool reuse = false;
  bool positionPanel = false;
  // The hot-key dock's side and whether the trader left it shown.
  StockPncDockState dock{};
  bool ladderView = false;
  bool restored = false;
  bool linkedToMaster = false;
  // The side the ticket starts with (0: none).
  char ticketSide = 0;
  // The chart, time-and-sales and option windows linked under the key.
  StockPncLinks links{};
  // The restored line: its fields the window does not use yet are written
  // back as they were.
  StockPointNClickEntry line{};
};
// A restored window's start from its layout line.
StockPointNClickSetup StockPointNClickSetupFromEntry(const std::string &key, const StockPointNClickEntry &entry);

class CStockPointNClick final : public CMagDialog, public HotKeyMixin, public HotKeyDockOwner {
public:
  enum : int {
    kIdd = 170,
    kTimer = 447,
    kTimerPeriodMs = 500,
    kSymbol = 1839,
    kSymbolEnter = 1838,
    kQuotePanel = 1733,
    kPicture = 1680,
    kBidList = 1732,
    kAskList = 1820,
    kLadderList = 3260,
    kTnsList = 1823,
    kMbp = 3196,
    kReuse = 3183,
    kStatusBar = 2601,
    // The position panel: its frame, the row labels and the three boxes.
    kPositionFrame = 3556,
    kPositionLabels = 3557,
    kPositionStart = 3558,
    kPositionIntraday = 3559,
    kPositionNet = 3560,
    kNyseToggle = 2603,
    // The buttons that drop the "Settings" and "Books" menus.
    kSettingsMenu = 4301,
    kBooksMenu = 4302,
    kNews = 3897,
    kChart = 2402,
    kTimeAndSalesButton = 2423,
    kExtendedTicket = 3238,
    kAlwaysOnTop = 1768,
    // The working orders' buttons.
    kCancelOrders = 2626,
    kCancelAll = 2848,
    kOptionWindow = 2650,
    // The join and improve panel and the sweep panel: the quick panels'
    // controls.
    kJoinBid = StockPncQuickPanels::kJoinBid,
    kPennyBid = StockPncQuickPanels::kPennyBid,
    kJoinOffer = StockPncQuickPanels::kJoinOffer,
    kPennyOffer = StockPncQuickPanels::kPennyOffer,
    kSweepFrame = StockPncQuickPanels::kHitTakeFrame,
    kHitBid = StockPncQuickPanels::kHitBid,
    kTakeOffer = StockPncQuickPanels::kTakeOffer,
    kSweepIoc = StockPncQuickPanels::kIoc,
    kMaxQty = StockPncQuickPanels::kMaxQty,
    kWorstPrice = StockPncQuickPanels::kWorstPrice,
    kBalance = StockPncQuickPanels::kBalance,
    kUpdateMaxShares = StockPncQuickPanels::kUpdateMaxShares,
    kSweepProgress = StockPncQuickPanels::kSweepStatus,
    kSweepReset = StockPncQuickPanels::kReset,
  };
  // The commands of the order menus 241 (a sell), 242 (a buy) and 243 (any
  // other order).
  enum OrderCommand : int {
    kChangeQuantity = 20016,
    kChangePrice = 20017,
    kUp1Cent = 20343,
    kUp2Cents = 20337,
    kUp5Cents = 20344,
    kUp10Cents = 20338,
    kDown1Cent = 20339,
    kDown2Cents = 20340,
    kDown5Cents = 20341,
    kDown10Cents = 20342,
    kJoinTheOffer = 20223,
    kHitTheBid = 20222,
    kGoToMarket = 20220,
    kCancelOrder = 20015,
    kChangeCustomer = 20077,
    kChangeOrderDetails = 20331,
  };
  // The view commands of the "Settings" and "Books" menus.
  enum : int {
    kCmdTrackMM = 20157,
    kCmdTimeOfSales = 20162,
    kCmdShowOrders = 20317,
    kCmdShowPosition = 21056,
    kCmdBidAskView = 20520,
    kCmdLadderView = 20519,
    kCmdShowCustomQuantity = 21120,
    kCmdShowQuickDest = 21121,
    kCmdShowJoinPenny = 21122,
    kCmdShowHitTake = 21123,
    kCmdHide = 20049,
    kCmdShow = 21105,
    kCmdRegional = 21079,
    kCmdNyse = 21080,
    kCmdArca = 21081,
    kCmdNasdaq = 21082,
    kCmdBats = 21083,
    kCmdToronto = 21084,
    kCmdMexico = 21085,
    kCmdSelectAll = 21086,
    kCmdSelectNone = 21087,
    kCmdPink = 21088,
    kCmdIex = 21254,
    kCmdPriceAlertsManager = 21245,
    kCmdCreateModifyAlert = 21246,
    kCmdDeleteAlert = 21247,
    kCmdOrderOnTheStreet = 20470,
    kCmdExchangeCodes = 20237,
    kCmdTimeAndSalesHelp = 21259,
    kCmdHotKeyButtons = 457,
    kCmdSwitchHotKeyDockSide = 460,
    kCmdNasdaqRoutingHelp = 20439,
    kCmdWindowStockLocate = 21258,
  };
  // Changes refresh a window at most this often across all windows; the
  // others wait for their next timer tick.
  static constexpr int64_t kRefreshThrottle100ns = 5'000'000;
  static constexpr const char *kKind = kStockPointNClickKind.text;
  static constexpr const char *kSection = "PointNClick";
  static constexpr const char *kBadSymbol = "The symbol '%s' is not a valid stock symbol.";
  static constexpr const char *kStockPncBoxCaption = "Point-n-Click";

  CStockPointNClick(plat::WindowServices &services, StockPointNClickView &view, CStockPointNClickVector &set,
                    StockPointNClickSetup setup);
  ~CStockPointNClick() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &Key() const { return m_setup.key; }
  const std::string &SubscribedSymbol() const { return m_subscribed; }
  const std::string &Account() const { return m_account; }
  const StockPncSides &Book() const { return m_sides; }
  const std::vector<LadderRow> &Ladder() const { return m_ladder; }
  const StockPncTimeAndSales &TimeAndSales() const { return *m_tns; }
  bool LadderView() const { return m_ladderView; }
  bool Reuse() const { return m_setup.reuse; }
  StockPncTicketPane &Ticket() { return *m_ticket; }
  // The hit/take, join/improve, custom-quantity and quick-destination
  // panels.
  StockPncQuickPanels &QuickPanels() { return m_quick; }
  // Panel n's controls shown or hidden from the mask and RSP mode, then the
  // window laid out again.
  void ApplyPanel(size_t panel);
  // The position panel stands beside the quick panels (else under them).
  bool CanPlacePositionBeside() const;
  // RSP mode: the book shows the window's RSP quotes, the quick panels
  // hide, the ticket's price, route and side choices are held and the
  // route list stays empty until the mode ends. Only a "-L" symbol may
  // turn it on. The mode and its box belong to the embedded ticket.
  void SetRspMode(bool on);
  bool RspMode() const;
  // An order of this window's sweep was reported: the progress line, and
  // at the round's end the buttons back with Max Qty what is left of the
  // target. Reports of a round still being sent wait until it is all out.
  void UpdateSweepProgress(const StockPncSweepOrder &order);
  // A custom-quantity or quick-destination button: the ticket filled, and
  // sent at once when its panel's "1-Click" box is checked.
  void OnQuickButton(int id);
  // The time-and-sales list's background set again and the list redrawn.
  void RepaintTimeAndSales();
  // The quote line's form as the window was made with it (the settings
  // reload reads the abbreviated choice again); the quote panel shows the
  // symbol's figures in it.
  const StockPncQuoteLineChoice &QuoteLineChoice() const { return m_quoteLine; }
  // The pop-up ticket (" New Order"); null before the window exists.
  CPopUpOrder *PopUpTicket() { return m_popUp.get(); }
  // "PointNClick" "EmbedNewOrder" 0: orders are filled into the pop-up.
  static bool UsesPopUpTicket();
  // Fills the pop-up from an order, places it (at the last pop-up's place
  // with "AlwaysPutNewOrderDialogInLastPosition", else under the window's
  // lower left corner) and shows it.
  void ShowPopUpTicket(const StockTicketPrefill &order);
  // An order for the ticket: the pop-up's or the embedded one's.
  void PrefillTicket(const StockTicketPrefill &order);
  // A customer order for a principal fill: the ticket in cross mode with
  // the customer on its own side and the firm's account on the other; the
  // symbol, route and side stay as pasted.
  void PasteOrder(const StockPncPasteRequest &request);
  const StockPncBooks &Books() const { return m_setup.books; }
  const std::string &PanelMask() const { return m_setup.mask; }
  bool ShowsOrders() const { return m_setup.showOrders; }
  bool ShowsTimeAndSales() const { return m_setup.timeAndSales; }
  // The caption and the position line as last set.
  const std::string &Caption() const { return m_caption; }
  const std::string &PositionLine() const { return m_positionLine; }
  bool PositionShown() const { return m_setup.positionPanel; }

  // The position panel shown or hidden; the line is saved when it changed.
  void ShowPosition(bool show);
  // "Show Position": toggles the panel and keeps the choice for new windows.
  void OnShowPosition();
  void SetShowOrders(bool on);
  void ShowTimeAndSales(bool on);
  // The menus as they stand, and a command picked from them (or sent by
  // the frame).
  std::vector<plat::PopupMenuItem> SettingsMenu() const;
  std::vector<plat::PopupMenuItem> BooksMenu() const;
  void RunViewCommand(int id);
  // The "N" box: the listed symbol's NYSE book alone, or the NASDAQ
  // symbol's Nasdaq book.
  void OnNyseToggle();
  void SyncNyseToggle();
  // Enter in the symbol box: the books reset for the new symbol (when
  // "ResetBooks" is on), the symbol subscribed, the "MBP" default applied.
  void OnSymbolEnter();
  // Typing in the symbol box: once the text differs from the window's
  // symbol, the panes and the ticket start over and the tickets see no
  // symbol; the old subscription stays until Enter or a list choice.
  void OnSymbolEditChange();
  // "News": the symbol's news page in the browser, from the provider's
  // address template.
  void OnNews();
  // The symbol to the outside news client ("NewsEdgev8,LinkedID<n>,<symbol>")
  // when it is the news provider; true when the client took it.
  bool SendSymbolToNewsWindow();
  // "Stock Locate": the locate window with the symbol.
  void OnStockLocate();
  // "Help > NASDAQ Routing".
  void OnNasdaqRoutingHelp();
  // The chart, time-and-sales and extended-ticket buttons: the window opens
  // it linked under its key, and it follows the window's symbol.
  void OnChart();
  void OnTimeAndSales();
  void OnExtendedTicket();
  // The option window button: the symbol's option window, linked under the
  // window key.
  void OnOptionWindow();
  // The linked ticket went: the mark is cleared and the quote line rebuilt.
  void OnTicketReleased();
  const StockPncLinks &Links() const { return m_setup.links; }
  // "Always on Top": the window stays over the others while it is checked.
  void OnAlwaysOnTop();
  // "Alerts > Delete": the symbol's alerts, after the trader agrees.
  void OnDeleteAlert();
  void CopyToOrderOnTheStreet();
  // A click on the bid list, the ask list or the ladder: fills the ticket,
  // or acts on the own working order of the row.
  void OnBookClick(StockPncClickList list, StockPncClickKind kind, int row, int column);
  // What the last clicks selected, for the sweeps and the order commands.
  struct OneClickSelection {
    double bidPrice = 0.0;
    double askPrice = 0.0;
    std::string bidOrder, askOrder, menuOrder;
    int menu = 0; // the order menu last opened
    std::string trackedMarketMaker;
  };
  const OneClickSelection &Selection() const { return m_oneClick; }
  // A fill request into the ticket the window uses: the embedded one, or
  // the pop-up (placed and shown) when "EmbedNewOrder" is 0.
  void FillTicket(const StockPncFillRequest &request, int32_t initialQuantity);
  // A double click on a quote watch's bid or ask of the window's symbol:
  // the ticket filled with the initial quantity; nothing is sent.
  void FillTicketFromQuote(char side, double price, const std::string &route, const std::string &marketCentre);

  // --- The own working orders.
  // The entries of an order menu (241, 242 or 243).
  static std::vector<plat::PopupMenuItem> OrderMenu(int menu);
  // A command of the order menus on the context-menu order.
  void OnOrderMenuCommand(int id);
  // The cancel button: the selected order, else the first own orders at
  // the inside of each side.
  void OnCancelOrders();
  // "Cancel All": the own orders the book shows for the symbol and account.
  void OnCancelAll();
  // A drag of an own order's row, and its drop on a row of the same list:
  // the order is re-priced to the row's price (between rows: the
  // change-price dialog).
  void OnBeginDragBook(StockPncClickList list, int row);
  void DropOrderOnLevel(StockPncClickList list, int dropRow);

  // --- The join and improve panel and the sweep panel.
  // "Join Bid", "Penny Bid", "Join Offer", "Penny Offer": loads the ticket
  // ("ConfirmImprovedmarket" on) or sends the order at once.
  void OnButtonJoinPennyBidOffer(int button);
  // "Hit Bid" and "Take Offer": one child per displayed level up to Max Qty
  // or the worst price, then the balance when asked.
  void OnButtonHitbidTakeOffer(int button);
  // "Reset" (and a change of the sweep options): the sweep panel back to
  // its start.
  void ResetHitBidTakeOffer();
  const std::string &SweepId() const { return m_quick.SweepId(); }

  // --- The hot keys: the fourteen operations the mixin drives.
  // The embedded ticket's "Buy", "Cover", "Sell", "Short" and "Exempt"
  // unchecked; the side itself is left to the caller.
  void ClearSideChecks();
  bool MayUseHotKeys() override;
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) override;
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  void SetHotKeyOB(bool on) override;
  void SetHotKeyRoute(const std::string &route) override;
  void SetHotKeyStrategy(const std::string &strategy) override;
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &extra) override;
  // A stock window: the loader never passes an open/close letter.
  void SetHotKeyOpenClose(char) override {}
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;
  // The dock's messages: a button's hot key (loaded or sent after the
  // keyboard path's checks), hidden and shown.
  void OnHotKeyDockButton(const std::string &name) override;
  void OnHotKeyDockHidden() override;
  void OnHotKeyDockShown() override;
  // "Settings > Hot Key Buttons" (457) and "Switch Hot Key Dock Side" (460).
  void OnHotKeyButtons();
  void OnSwitchHotKeyDockSide();
  // The dock at the window's edge, and its buttons read again.
  void PlaceHotKeyDock();
  void ReloadHotKeyButtons();
  CHotKeyButtonDialog *HotKeyDock() { return m_dock.get(); }
  bool HotKeyDockShown() const { return m_dockShown; }
  int HotKeyDockSide() const { return m_dockSide; }
  int SweepExpectedOrders() const { return m_sweep.expected; }

  // The symbol typed into the box and entered: refused when it is not a
  // stock symbol the window can keep in its line.
  bool EnterSymbol(const std::string &symbol);
  // Subscribes the symbol of the box (the window set's reconnection with
  // resubscribe set: again even when it is the subscribed one).
  void DoSubscribe(bool resubscribe = false);
  void UnsubscribeUnadvise();
  // Before another symbol (or master) is taken: the book, caption, status
  // line and last chosen book entry forgotten, the "1-Click" boxes from the
  // one-click default, the ticket cleared (its master list too), the sweep
  // panel back to its start and the pop-up ticket hidden.
  void ResetForNewSymbol();
  // The quote line and the book rebuilt from the station.
  void UpdateQuoteDisplay();
  // A change of the security: refreshed now, or at the next tick when any
  // window refreshed within the last 500 ms.
  void OnSecurityChangePNC();
  bool RefreshPending() const { return m_refreshPending; }
  // Reads the colours and the books available again (the settings pages,
  // the trader's rights).
  void LoadSettings();
  void SetMbp(bool on);
  void SetLadderView(bool on);
  void SetReuseWindow(bool on);
  void SelectAccount(const std::string &account);
  // "Hide" (20049) and "Show" (21105): the market-maker filters, edited in
  // their dialogs; applied at once on OK.
  void OnHide();
  void OnShow();
  const std::set<std::string> &HideList() const { return m_hide; }
  const std::set<std::string> &ShowList() const { return m_show; }
  // Writes the window's line when it changed.
  void SaveWindowSettings();
  // The line as it stands now.
  StockPointNClickEntry LayoutEntry() const;
  // The document closes: the line stays when the window shows a symbol.
  void CloseForDocument();
  // The user closes the window (its close box, Esc): its line is emptied.
  void Close();

protected:
  bool OnInitDialog() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnMasterMoved() override;

private:
  void LayoutPanes(int cx, int cy);
  void PlacePositionPanel(const plat::Rect &area);
  // The embedded ticket's frame, K high, from top, cx wide, its controls in
  // their columns; and the row under the book lists (the default sides,
  // the link, the account and branch, "Always on Top"), g the list width.
  int TicketRowPitch() const;
  int TicketHeight() const;
  void PlaceTicket(int top, int cx);
  void PlaceRowUnderLists(int y, int g);
  StockPncQuickPanels::Choice QuickChoice() const;
  void RelayoutNow();
  void OnRspChanged();
  // A linked extended ticket takes the window's symbol, account, branch
  // and master again.
  void RefillLinkedTicket();
  std::string TicketBranch();
  void BindQuickButtons();
  void RegisterViewCommands();
  // The quote panel's text in the window's quote-line form.
  std::string QuotePanelText();
  // The book, caption and status line forgotten (the ticket untouched).
  void ForgetDisplay();
  // The caption, position line and position panel from the station.
  void UpdateCaptionAndPosition();
  void UpdatePositionPanel(const StockPncPosition *position);
  void SetBook(int command, bool on);
  bool BookOn(int command) const;
  // Whether the Books item of the symbol's market is checked: a cross is
  // offered only then.
  bool CrossBookShown(const std::string &symbol) const;
  // The route of a market centre's order for the window's symbol.
  std::string RouteForMarketCenter(const std::string &marketCentre);
  bool BookAvailable(int command) const;
  // The NYSE book shows only in New York's session, unless the trader keeps
  // it outside hours.
  bool NyseHoursAllow() const;
  void ApplyNyseHours();
  void TogglePanel(size_t panel);
  void ResetBooksFor(const std::string &symbol);
  void FollowLinks();
  // The settings of the window's view: the lists' font, the "N" box.
  void ApplyViewSettings();
  void ApplyAvailableBooks(bool keepChoices);
  void CloseByUser();
  // The time and sales, subscriptions and timer go, then the window.
  void CloseNow();
  // The order menu at the list, and the command picked.
  void ShowOrderMenu(int menu, StockPncClickList list);
  // The panels' branch: typed and checked, or the trader's own.
  bool PanelBranch(const OrderEntryRoles &entry, std::string &branch);
  // The symbol's "DefaultInitQtyOverrides" (0 without one); none when it
  // does not read.
  std::optional<int32_t> PanelPerSymbolQuantity(StockPncOneClickView &oneClick);
  // The list selection cleared and the sending flag down.
  void EndSweepPress();
  // The linked master as the pop-up's fills read it; none when not linked.
  std::optional<StockPncMasterFacts> PopUpMaster();
  void BindHotKeys();
  void CreateHotKeyDock();

  StockPointNClickView &m_view;
  CStockPointNClickVector *m_set;
  StockPointNClickSetup m_setup;
  std::string m_subscribed;
  std::string m_account;
  bool m_accountChosen = false;
  bool m_ladderView = false;
  bool m_tnsSubscribed = false;
  bool m_refreshPending = false;
  uint32_t m_serverCheck = 0;
  uint64_t m_faultLogged = 0;
  int64_t m_lastChangeRefresh = 0;
  std::string m_caption;
  std::string m_positionLine;
  bool m_trackMM = false;
  bool m_inNyseSync = false;
  std::string m_newsAddress;
  StockPncTnsColumns m_tnsColumns;
  PointNClickSavedLine m_savedLine{kSection};

  StockPncBookColours m_colours;
  StockPncBookInput m_input;
  StockPncSides m_sides;
  std::vector<LadderRow> m_ladder;
  std::set<std::string> m_nasdaqNames;
  std::set<std::string> m_hide, m_show;
  std::unique_ptr<StockPncTimeAndSales> m_tns;
  StockPncBookSource m_bidSource{StockPncBookSource::Kind::kBid, m_sides, m_ladder, m_colours};
  StockPncBookSource m_askSource{StockPncBookSource::Kind::kAsk, m_sides, m_ladder, m_colours};
  StockPncBookSource m_ladderSource{StockPncBookSource::Kind::kLadder, m_sides, m_ladder, m_colours};
  std::unique_ptr<StockPncTnsSource> m_tnsSource;
  std::unique_ptr<StockPncTicketPane> m_ticket;
  StockPncQuickPanels m_quick{*this};
  StockPncQuoteLineChoice m_quoteLine;
  // The position panel's width as the first layout found it.
  int m_positionWidth = 0;
  // The status bar was last shown for a linked master.
  bool m_statusForMaster = false;
  // The station had the symbol's quote record at the last refresh.
  bool m_quoteKnown = false;
  OneClickSelection m_oneClick;
  struct OrderDrag {
    bool dragging = false;
    StockPncClickList list = StockPncClickList::kBid;
    int row = -1;
    std::string key;
  };
  OrderDrag m_drag;
  // The sweep round (its id and progress are the quick panels'): the Max
  // Qty it started with (0: none) and the orders sent under it.
  struct SweepRound {
    int32_t target = 0;
    int expected = 0;
  };
  SweepRound m_sweep;
  // The hot-key dock, on the right edge (4) or the left (2).
  std::unique_ptr<CHotKeyButtonDialog> m_dock;
  int m_dockSide = kRight;
  bool m_dockShown = false;
  // Whether the trader keeps the dock on ("Hot Key Buttons", or buttons
  // set anew); a dock hidden for want of buttons stays wanted. The line
  // keeps this, not whether buttons happen to be set.
  bool m_dockWanted = true;
  std::unique_ptr<CPopUpOrder> m_popUp;
  // A window outside a set keeps its pop-up's place itself.
  PopUpOrderPlace m_ownPopUpPlace;
  // The symbol box was typed away from the window's symbol: the tickets see
  // none until the next subscription reads the box.
  bool m_symbolTextEmptied = false;
  // Set while the pop-up ticket is filled and shown.
  bool m_placingPopUp = false;
};

// The document's stock point-and-click windows, in the order they opened.
// The set does not own its windows: each removes itself when it is gone.
class CStockPointNClickVector : public PointNClickWindowSet<CStockPointNClick> {
public:
  CStockPointNClickVector();
  ~CStockPointNClickVector();

  std::string GetFreeWindowKey() const;
  // The window marked for reuse while it is open.
  CStockPointNClick *GetActiveStockPointNClick() const { return ReuseWindow(); }
  // A route the document learnt reaches every window's ticket.
  void AddRoute(const std::string &route);
  // The quote feed reconnected: every window subscribes again.
  void ResubscribeAll();
  // A new or changed order of one of this station's sweeps ("D" ids): the
  // first window of its symbol whose sweep it is follows it; false when no
  // window took it.
  bool NotifyOrderUpdate(const StockPncSweepReport &report);
  // The background setting was applied: every window's time-and-sales list
  // takes its grey again.
  void SetTimeAndSalesBackground();
  // A fill changed a position: the windows showing the account's orders.
  void RefreshWindowsForAccount(const std::string &account, const std::string &second);
  // Windows showing the symbol (this one included).
  int CountSubscribed(const std::string &symbol) const;
  StockPncTnsServerWatch &ServerWatch() { return m_serverWatch; }
  // When a window last logged a fault of its book build.
  uint64_t &FaultLogTime() { return m_faultLogged; }
  // When a change notice last refreshed a window (100 ns units, 0 none).
  int64_t &LastChangeRefresh() { return m_lastChangeRefresh; }
  // What the windows read for their caption and position (none: the
  // caption is the symbol and account).
  void SetDisplayView(StockPointNClickDisplayView *view) { m_display = view; }
  StockPointNClickDisplayView *DisplayView() const { return m_display; }
  // The windows linked to the stock windows (none: no links are made).
  void SetLinksView(StockPointNClickLinksView *view) { m_links = view; }
  StockPointNClickLinksView *LinksView() const { return m_links; }

  // Where the last pop-up ticket of these windows stood.
  PopUpOrderPlace &PopUpPlace() { return m_popUpPlace; }
  // The hot-key button settings changed: every window's dock reads them.
  void ReloadHotKeyButtonDialogs();

private:
  PopUpOrderPlace m_popUpPlace;
  int64_t m_lastChangeRefresh = 0;
  uint64_t m_faultLogged = 0;
  StockPointNClickDisplayView *m_display = nullptr;
  StockPointNClickLinksView *m_links = nullptr;
  StockPncTnsServerWatch m_serverWatch;
};

// Adds the row of "PointNClick" over the StockPointNClickView and
// CStockPointNClickVector its context offers: a symbol opens a new window
// under the count rule, or shows it in the window marked for reuse; its
// layout channel reopens a saved window from its entry under its slot key
// and answers the layout's counts and save.
void RegisterStockPointNClickWindow(WindowKinds &kinds);

} // namespace qel
