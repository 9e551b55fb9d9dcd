#pragma once
// "Option PointNClick Lite": the small trading window of one option series.
// The trader picks an underlying, an option root, an expiration, a strike
// and call or put; the window then shows every market centre's bid (left)
// and offer (right) for the series together with the account's own working
// orders in it, best price first and coloured by price level, the account's
// position in the series, and an order ticket with Buy and Sell and the
// cancel buttons. The rows are built by the headless ladder
// (OptionLadder.h), the order by its checks (OptionLadderOrders.h).
//
// Each window is named by a window key (Window0, Window1...) under which it
// subscribes and keeps its own section "OPNCLite_<key>"; the open windows are
// held by COptionPointNClickLiteSet, which the frame owns and which keeps
// "OPNCLite" "WindowsToRestore".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/trading/OptionLadder.h"
#include "app/trading/OptionLadderOrders.h"
#include "app/trading/hotkeys/HotKeyButtonSet.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

class COptionPointNClickLiteSet;
class NewOrderRequest;
class OptionChainFeedView;
class StockPncMasterView;
class WindowKinds;

// The ticket's settings the ladder reads beyond the option ticket's.
struct OptionLadderSettings {
  int32_t initialQuantity = 10;    // "OptionPointNClick" "InitialQuantity"
  int32_t incrementQuantity = 10;  // "OptionPointNClick" "IncrementQuantity", the spin's step under a link
  std::string maxShowQuantity{};   // "OptionPointNClick" "MaxShowQuantity"
  bool routeAwayByDefault = false; // "Input" "RouteAwayByDefault" is 1
  bool confirmCancel = true;       // "Input" "ConfirmCancel" is 1
};

// The greeks the quote panel shows.
struct LadderGreeks {
  double delta = 0; // a fraction, negative for puts
  double gamma = 0;
  double impliedVolatility = 0; // percent
};

// What the ladder reads of the station beyond the option ticket's view: the
// option quote records, the subscriptions of its window key, the account's
// orders and position in the series, the cancels, the level colours, the
// series' greeks and its linked time-and-sales window.
class OptionLadderView {
public:
  virtual ~OptionLadderView() = default;
  virtual OptionLadderSettings LadderSettings() = 0;
  // The option quote processor's records (roots, series, quotes by
  // exchange); none while the station has no option quotes.
  virtual const OptionChainFeedView *LadderFeed() = 0;
  // The underlying and its roots, or one series, asked for under the window
  // key and let go; while subscribed the window is told of each change
  // (message 0x8030 posted to it).
  virtual void SubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) = 0;
  virtual void UnsubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId window) = 0;
  virtual void SubscribeSeries(const std::string &series, const std::string &key, plat::WindowId window,
                               bool subscribe) = 0;
  // The account's orders linked to its position in the series, and the
  // position (today's net plus the start of day); none without one.
  virtual std::vector<LadderOwnOrder> OwnOrders(const std::string &account, const std::string &series) = 0;
  virtual int64_t Position(const std::string &account, const std::string &series) = 0;
  // The route name the trader knows an order's route by; empty when the
  // order is gone.
  virtual std::string OrderRouteName(const std::string &orderName) = 0;
  // Cancels the order of that name; false when the collection has none.
  virtual bool CancelOrderByName(const std::string &orderName, bool confirm, plat::WindowId parent) = 0;
  virtual LadderLevelColours LevelColours() = 0;
  // The series' greeks at the underlying's price; none when the model
  // prices nothing.
  virtual std::optional<LadderGreeks> SeriesGreeks(const std::string &series, double underlyingPrice) = 0;
  // A time-and-sales window for the symbol under the link id: the one that
  // has the link takes the symbol, else one opens (its own limit and box
  // apply). False when none took it.
  virtual bool OpenTimeAndSales(const std::string &symbol, const std::string &linkId) = 0;
  // Only the window that has the link takes the symbol; false when none
  // has it or it is busy.
  virtual bool SwitchTimeAndSales(const std::string &symbol, const std::string &linkId) = 0;
};

// One of the two ladders as a virtual list: its cells and looks come from
// the window's rows; a press reports the row and the column.
class OptionLadderListSource final : public plat::ListSource {
public:
  OptionLadderListSource(const std::vector<OptionLadderRow> &rows, OptionLadderView &view,
                         std::function<void(int row, int column)> pressed);
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override { return 0xC0C0C0; }
  int ImageStrip() const override { return 411; }
  int ImageSize() const override { return 16; }
  void OnCellPress(int row, int column, bool left, unsigned keys) override;
  void Changed() { NotifyReset(); }

private:
  const std::vector<OptionLadderRow> &m_rows;
  OptionLadderView &m_view;
  std::function<void(int, int)> m_pressed;
  std::vector<plat::ListColumn> m_columns;
};

class COptionPointNClickLite final : public CSizingDialog, public HotKeyMixin, private LadderOrderStation {
public:
  enum : int {
    kIdd = 410,
    kUnderlying = 1839,
    kOptionBase = 3545,
    kExpiration = 3546,
    kStrike = 3540,
    kPutCall = 3541,
    kBidList = 1732,
    kOfferList = 3544,
    kQuotePanel = 1733,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kPrice = 1003,
    kPriceSpin = 1708,
    kTif = 1431,
    kOpenClose = 3543,
    kAccount = 1249,
    kBranch = 1133,
    kDestination = 1778,
    kBuy = 1187,
    kSell = 1246,
    kClear = 1924,
    kCancelAll = 3659,
    kCancelBestBid = 3660,
    kCancelBestAsk = 3661,
    kAlwaysOnTop = 1768,
    kTimeAndSales = 2423,
    kStatus = 3189,
  };
  static constexpr const char *kKind = kOptionPointNClickLiteKind.text;
  static constexpr const char *kCaption = "Option PointNClick Lite";
  static constexpr const char *kSection = "OPNCLite";
  // The notices a subscribed security posts: a point-and-click security
  // changed, the underlying's quote changed.
  static constexpr uint32_t kMsgSecurityChangePnc = 0x8030;
  static constexpr uint32_t kMsgSecurityChange = 0x802A;

  COptionPointNClickLite(plat::WindowServices &services, OptionLadderView &view, const OptionOrderTicketRoles &ticket,
                         COptionPointNClickLiteSet *set, std::string key);
  ~COptionPointNClickLite() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &WindowKey() const { return m_strWindowKey; }
  const std::string &Underlying() const { return m_strUnderlying; }
  const std::string &OptionBase() const { return m_strOptionBase; }
  const std::string &Series() const { return m_strSeries; }
  const std::vector<OptionLadderRow> &BidRows() const { return m_vecBidRows; }
  const std::vector<OptionLadderRow> &OfferRows() const { return m_vecOfferRows; }
  const LadderStatus &Status() const { return m_status; }
  OptionLadderListSource &BidSource() { return m_bidSource; }
  OptionLadderListSource &OfferSource() { return m_offerSource; }

  // Shows the series: the underlying, then the root and the series' parts.
  void SetSeries(const std::string &underlying, const std::string &optionBase, const std::string &series);
  void SetAccount(const std::string &account);
  // What the window shows once made (before Create), linked to the master
  // it names.
  void ShowOnOpen(OptionLadderOpen show) { m_initial = std::move(show); }
  void SelectSeries(bool force);
  void BuildLadder();
  // The option quotes came back: the underlying and the series again.
  void Refresh();
  void SaveSettings();
  // The series of the window's section, from the settings file or the
  // layout file the path names.
  void LoadSettings(const std::string &path);
  std::string AccountText() const { return Surface().GetText(kAccount); }
  void SetRestoring(bool on) { m_bRestoring = on; }
  // Closed by the program, not the trader: the window keeps its place in
  // the saved list.
  void CloseForDocument();

  void SendOrder(char side);
  void OnClear();
  void CancelBestBid();
  void CancelBestAsk();
  void OnCancelAll();
  // A click in a ladder: columns 1 to 3 copy the price, column 0 of an
  // own-order row cancels that order.
  void OnLadderClick(bool bid, int row, int column);
  bool TimeAndSalesLinked() const { return m_bTimeAndSalesLinked; }

  // Links the ticket to a master (parent) order, by its key, for the
  // window's life: the orders go out as its children, held to its side,
  // account, branch and open/close and to what it has free; its boxes are
  // kept from being changed. A master the station does not know links
  // nothing.
  void SetLinkToMasterOrder(const std::string &masterKey);
  const std::string &LinkedMaster() const { return m_masterKey; }
  // The master orders a link finds (not owned; none: no link is made).
  void SetMasters(StockPncMasterView *masters) { m_masters = masters; }

  // Enter on Buy or Sell sends, elsewhere moves on as Tab; the shared hot
  // keys run and an option hot key's keystroke is consumed.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // A hot-key button's press: its caption names the key.
  void OnHotKeyButtonPress(int control);
  // Loads the row of buttons again and lays out the shown ones.
  void ReloadHotKeyButtons();
  const HotKeyButtonSet &HotKeyButtons() const { return m_hotKeyButtons; }
  // A route the station learnt joins the destinations when missing; a box
  // with nothing chosen then shows "DEFAULT".
  void AddRoute(const std::string &route);

  // The order-window operations of the hot keys.
  // False, after its box, while the ticket is linked to a master order.
  bool MayUseHotKeys() override;
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  // The ladder's ticket has no Max Show, Min Qty, OB, strategy or extra
  // fields: those parts of a template are not loaded.
  void SetHotKeyMaxShowMinQuantity(int, int) override {}
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  void SetHotKeyOB(bool) override {}
  void SetHotKeyRoute(const std::string &route) override;
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &) override {}
  void SetHotKeyOpenClose(char letter) override;
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnDestroy() override;

private:
  // LadderOrderStation, answered through the option ticket's view.
  std::string DefaultOptionAccountFor(const std::string &underlying) override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  std::string CheckRealtimePrice(const std::string &text, const std::string &side, const std::string &series) override;
  std::string NormalizePriceText(const std::string &text) override;
  char AutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                     const std::string &series) override;
  std::string ResolveOptionDestination(const std::string &route, const std::string &underlying) override;

  void OnUnderlyingChanged(const std::string &text);
  void OnOptionBaseChanged();
  void OnExpirationChanged();
  void OnDropDownStrike();
  void OnDropDownExpiration();
  void OnAccountChange();
  void OnAlwaysOnTop();
  // Opens the time-and-sales window that follows the series.
  void OnTimeAndSales();
  std::string TimeAndSalesLinkId() const { return m_strWindowKey + " OPNCLite"; }
  // The quote line, the greeks at the underlying's mid and its bid and ask.
  void UpdateQuoteInfo();
  void SubscribeUnderlying();
  // The quantity edit steps by the series' trading unit.
  void BindQuantityToSeries();
  void AddSeriesToIndex(const std::vector<std::string> &series);
  void UnsubscribeUnadvise();
  void ClearRows();
  void ShowStatus(const LadderStatus &status);
  void UpdateTitle();
  void CancelFirstOwn(const std::vector<OptionLadderRow> &rows, const char *nothing);
  std::string OpenCloseSetting() const;
  // What the linked master has free; none when not linked.
  std::optional<int32_t> MasterFree() const;
  // The quantity offered again from what the linked master has free.
  void ApplyMasterQuantity();
  bool SendMasterChild(const NewOrderRequest &request, const std::string &maxShow, const std::string &items);
  void LayoutHotKeyButtons(const std::map<int, const HotKeyButton *> &shown);

  OptionLadderView &m_view;
  OptionOrderTicketRoles m_ticket;
  COptionPointNClickLiteSet *m_set;
  std::string m_strWindowKey;
  std::string m_strUnderlying{};
  std::string m_strOptionBase{};
  std::string m_strSeries{};
  std::string m_strSubscribedSeries{};
  std::vector<std::string> m_setSubscribedBases{};
  LadderSeriesIndex m_index{};
  std::set<std::string> m_seenSeries{};
  std::vector<OptionLadderRow> m_vecBidRows{};
  std::vector<OptionLadderRow> m_vecOfferRows{};
  OptionLadderListSource m_bidSource;
  OptionLadderListSource m_offerSource;
  CQuantityEdit m_quantityEdit;
  CQuantitySpin m_quantitySpin;
  LadderStatus m_status{};
  bool m_bAccountChosen = false;
  bool m_bClosedByUser = false;
  bool m_bRestoring = true;
  bool m_bTimeAndSalesLinked = false;
  OptionLadderOpen m_initial{};
  HotKeyButtonSet m_hotKeyButtons{0}; // "Option PointNClick Lite"
  StockPncMasterView *m_masters = nullptr;
  // The linked master's key and side text; empty when not linked.
  std::string m_masterKey{};
  std::string m_masterSide{};
  std::string m_linkText{};
};

// The open ladders, in opening order, and the saved list of them.
class COptionPointNClickLiteSet {
public:
  COptionPointNClickLiteSet() = default;
  COptionPointNClickLiteSet(const COptionPointNClickLiteSet &) = delete;
  COptionPointNClickLiteSet &operator=(const COptionPointNClickLiteSet &) = delete;
  ~COptionPointNClickLiteSet();

  // Opens a ladder under the given key (once) or the lowest free
  // "Window%ld"; none when the key is taken or the limit is reached (the
  // trader told). A given key loads its saved section.
  COptionPointNClickLite *Open(plat::WindowServices &services, OptionLadderView &view, OptionOrderTicketView &ticket,
                               const std::string &key, const std::string &path = {});
  // Opens every window the saved list names that no open window has; path:
  // the layout file to read it from (empty: the settings file).
  void Restore(plat::WindowServices &services, OptionLadderView &view, OptionOrderTicketView &ticket,
               const std::string &path);
  // Each window's section, then "WindowsToRestore".
  void Save();
  COptionPointNClickLite *FindByKey(const std::string &key) const;
  const std::vector<COptionPointNClickLite *> &Windows() const { return m_windows; }
  size_t size() const { return m_windows.size(); }
  // Windows whose underlying, root or series is the symbol.
  int CountWindowsForSymbol(const std::string &symbol) const;
  void RefreshAll();
  void RebuildForAccount(const std::string &account);
  void AddRoute(const std::string &route);
  // After the hot-key button settings changed: every open ladder's row.
  void ReloadHotKeyButtons();
  // The master orders the windows link to (not owned; none: no link).
  void SetMasters(StockPncMasterView *masters) { m_masters = masters; }
  StockPncMasterView *Masters() const { return m_masters; }
  void Remove(COptionPointNClickLite *window);
  void CloseAll();

private:
  std::vector<COptionPointNClickLite *> m_windows{};
  StockPncMasterView *m_masters = nullptr;
};

// Adds the row of "OptionPointNClickLite" (over the ladder's view, the
// option ticket's view and the set its context offers): an OptionLadderOpen
// opens a new ladder showing it (linked to its master when it names one),
// nothing an empty ladder; its layout channel saves the ladders and reopens
// those of the file named; the option quotes' return refreshes every ladder.
void RegisterOptionPointNClickLiteWindow(WindowKinds &kinds);

} // namespace qel
