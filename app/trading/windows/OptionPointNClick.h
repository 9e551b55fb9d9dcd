#pragma once
// "Option Point-n-Click": the option chain of one underlying, calls on the
// left and puts on the right, one row per expiry and strike, with the
// selected option's quotes by exchange and its series panel. Each window
// keeps one line in section "OptionPointNClick" under its window key, which
// the layout reads back at the next start.
//
// The window reads the station through OptionPointNClickView, which the
// frame answers from the document; the document's windows are kept in one
// window set, COptionPointNClickVector, which the frame owns. Only the rows
// near the page in view keep their options subscribed. The ticket sends
// through the option tickets' view of the send path (OptionOrderTicketView),
// checked by the chain ticket's rules (app/trading/options/OptionChainTicket.h).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/foundation/windows/MagDialog.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/options/OptionChainModel.h"
#include "app/trading/options/OptionChainTicket.h"
#include "app/trading/options/OptionSeriesIndex.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/windows/OptionChainListSource.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClickPositions.h"
#include "app/trading/windows/OptionPointNClickTools.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/PointNClickSavedLine.h"
#include "app/trading/windows/PointNClickWindowSet.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CCustOptionPositions;
class COptionPositionEntries;
class COptionSpreadOrder;
class CPositionEntry;
class ExpiryClassification;
class NewOrderRequest;
class SpreadQuoteWatchView;
class StockPncMasterView;
class WindowKinds;
class COptionPointNClickVector;

// What an option chain window reads of the station.
class OptionPointNClickView {
public:
  virtual ~OptionPointNClickView() = default;
  virtual const OptionChainFeedView &ChainFeed() = 0;
  // The securities collection's series filters.
  virtual ExpiryClassification &ExpiryClasses() = 0;
  // The underlying's quote line.
  virtual std::string QuoteLine(const std::string &symbol) = 0;
  // The underlying's last tick: 0 up, 1 down, 2 unchanged; any other value
  // shows no tick picture.
  virtual int UnderlyingTick(const std::string & /*symbol*/) { return -1; }
  // The underlying's net change, which colours the quote line.
  virtual double UnderlyingNetChange(const std::string & /*symbol*/) { return 0; }
  // The underlying (and its option roots) asked for under the window key,
  // and let go; while subscribed the window is told of each change (message
  // 0x8030 posted to it).
  virtual void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) = 0;
  virtual void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window,
                           bool lastWindow) = 0;
  // The options of the rows near the page in view, asked for or let go.
  virtual void SubscribeOptions(const std::vector<std::string> &symbols, const std::string &key, plat::WindowId window,
                                bool subscribe) = 0;
  // The twelve row colours of the colour scheme.
  virtual std::array<plat::ColorRef, 12> RowColours() = 0;
  virtual std::string DefaultAccount(const std::string &symbol) = 0;
  // The symbol of the point-and-click security whose index a 0x8030 notice
  // carries; empty when the index names none (the notice then counts as a
  // quote change).
  virtual std::string PncNoticeSymbol(int64_t /*index*/) { return {}; }
};

// A high-frequency sweep's children as one order list: the router works them
// together once the list's execution request reaches the children's routes.
struct OptionSweepOrderList {
  std::string key{};    // branch, station and list id as one group key
  std::string listId{}; // the children's tag 66
  std::string station{};
  std::string account{};
  std::string underlying{};
  std::string optionSymbol{};
  int32_t contracts = 0; // sent in the list's children
  std::set<std::string> routes{};
};

// What a hit-bid or take-offer sweep asks of the station beyond the send
// path: the day's sweep id, the notices to the order router, the route of
// an exchange letter, and the order lists of high-frequency sweeps.
class OptionPointNClickSweeps {
public:
  virtual ~OptionPointNClickSweeps() = default;
  // The next sweep id of the day ("DAAA".."DZZY"); empty when used up.
  virtual std::string MakeSweepId() = 0;
  // A notice of error level 1 naming the option symbol and the branch.
  virtual void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) = 0;
  // The destination of the window's route for an exchange letter (both
  // switches off), resolved for the underlying as an option order; empty
  // when none.
  virtual std::string RouteForExchange(const std::string &letter, const std::string &underlying) = 0;
  // The name of the route a ticket takes for an exchange letter: with
  // either switch the default option destination's, "DEFAULT" when none.
  virtual std::string RouteNameForExchange(const std::string &letter, bool reversed, bool preferDefault) = 0;
  // True, after the station has reported the refusal, while the credit-limit
  // server is required and down and the branch is no house desk branch.
  virtual bool RefuseWithoutCreditServer() = 0;
  // High-frequency mode: the station's switch is on and the router has
  // announced enough high-frequency option routes; their destinations.
  virtual bool HighFrequencySweep() = 0;
  virtual std::vector<std::string> HighFrequencyRoutes() = 0;
  // The day's next order-list id; empty when none is left.
  virtual std::string MakeOrderListId() = 0;
  // The list filed with the station's order lists and its execution request
  // sent to its routes; false when it could not be filed or sent.
  virtual bool SendSweepOrderList(const OptionSweepOrderList &list) = 0;
};

// The underlying's stock as a delta-neutral trade prices it.
struct OptionDeltaNeutralStock {
  std::string symbol{};
  double bid = 0;
  double ask = 0;
  double last = 0;
};

// What a delta-neutral trade asks of the station beyond the send path.
class OptionPointNClickDeltaNeutral {
public:
  virtual ~OptionPointNClickDeltaNeutral() = default;
  // None without the underlying's security.
  virtual std::optional<OptionDeltaNeutralStock> UnderlyingStock(const std::string &underlying) = 0;
  // The option's delta at the volatility that prices it at the price, at
  // the row's underlying price, strike and expiry; 0 without the
  // underlying's rates and dividends or a model.
  virtual double OptionDelta(const OptionChainRow &row, bool call, double price) = 0;
  // Registers the conditional stock order that follows the option's fills;
  // its key, empty when none was made.
  virtual std::string AddDeltaNeutral(const NewOrderRequest &stock, const std::string &optionSymbol) = 0;
  // Withdraws a registered stock leg whose option order is not sent.
  virtual void CancelDeltaNeutral(const std::string &key) = 0;
};

// The windows the chain hands its selected option to: time and sales, the
// one-series ladder and the price alerts.
class OptionPointNClickLaunches {
public:
  virtual ~OptionPointNClickLaunches() = default;
  virtual void OpenTimeAndSales(const std::string &optionSymbol) = 0;
  // The option cross ticket showing the symbol.
  virtual void OpenCross(const std::string &optionSymbol) = 0;
  // The option order-on-the-street booking of a series text
  // ("IBM 20MAR26 100") with its "CALL" or "PUT".
  virtual void OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) = 0;
  // The ladder on the series (optionBase: the symbol up to its first "_");
  // false when none opened (the ladder has said why).
  virtual bool OpenLadder(const std::string &underlying, const std::string &optionBase,
                          const std::string &optionSymbol) = 0;
  virtual void OpenPriceAlertsManager() = 0;
  virtual void EditPriceAlert(const std::string &symbol) = 0;
  virtual bool HasPriceAlert(const std::string &symbol) = 0;
  virtual void DeletePriceAlerts(const std::string &symbol) = 0;
};

// A child order of a sweep as the router last reported it (the station's
// own orders only).
struct OptionSweepOrderReport {
  std::string key{};     // the order's key
  std::string groupId{}; // the sweep id
  std::string symbol{};  // the underlying
  int64_t leaves = 0;
  int64_t executed = 0;
};

// The selected option's quotes by exchange.
class OptionChainExchangeSource final : public plat::ListSource {
public:
  explicit OptionChainExchangeSource(const OptionChainModel &model);
  int RowCount() const override { return static_cast<int>(m_model.ExchangeRows().size()); }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override;
  void SetShowLast(bool show) { m_columns[6].width = show ? 80 : 0; }
  void SetGridlines(bool on) { m_gridlines = on; }
  plat::ListHeaderLook HeaderLook() const override {
    plat::ListHeaderLook look;
    look.hide_grid = !m_gridlines;
    return look;
  }
  void Changed() { NotifyReset(); }
  // The prices picked by a click (0: none): the rows at them or better show
  // their quotes in yellow.
  void SetPicked(double bid, double ask) {
    m_pickedBid = bid;
    m_pickedAsk = ask;
  }
  plat::CellLook CellLookOf(int row, int column) const override;
  // Told of a press on a cell: (row, column, left button).
  void SetPressListener(std::function<void(int, int, bool)> listener) { m_pressListener = std::move(listener); }
  void OnCellPress(int row, int column, bool left, unsigned keys) override;

private:
  const OptionChainModel &m_model;
  std::vector<plat::ListColumn> m_columns{};
  double m_pickedBid = 0;
  double m_pickedAsk = 0;
  bool m_gridlines = true;
  std::function<void(int, int, bool)> m_pressListener{};
};

// The number an exchange-list cell shows; 0 for an empty cell, none (logged)
// for a text that is no price.
std::optional<double> ReadExchangeCellPrice(const std::string &text);

// How a window starts: its key, underlying, placement and saved choices.
// An existing order loaded into the ticket: its series, side ('1' buy, '2'
// sell), quantity, price text and account (empty: the window's stays).
struct OptionTicketLoad {
  std::string optionSymbol{};
  char side = 0;
  int32_t quantity = 0;
  std::string priceText{};
  std::string account{};
  // The order's destination (its route name in the ticket is the first
  // whose destination it is; empty: the ticket's route stays), its time in
  // force word, open/close letter, coverage, branch and whether it ignores
  // away markets (its "Z" item holds 'E').
  std::string destination{};
  std::string tif{};
  char openClose = 0;
  bool covered = false;
  bool uncovered = false;
  bool ignoreAway = false;
  std::string branch{};
  // A worked order: the document's branch and default option customer.
  bool work = false;
  // A worked order's route when the desk book hands one over for options
  // (empty: the order's own), and its re-entry item ("R-" with the
  // referenced order's branch and sequence; empty when it refers to none).
  std::string deskBookRoute{};
  std::string reentryItem{};
  // A leg of a spread (its group id begins 'B'): the spread it belongs to,
  // which the spread ticket takes instead; none when the station has no
  // such spread, and the order is then loaded as any other.
  bool spreadLeg = false;
  std::optional<SpreadTicketSpread> spread{};
};

struct OptionPointNClickSetup {
  std::string key{};
  std::string symbol{};
  std::string optionSymbol{}; // a series to select
  plat::Rect placement{};
  OptionChainSort sort = OptionChainSort::kByMonth;
  int rangeUp = 0; // 0: "DefaultRange"; -1: all
  int rangeDown = 0;
  bool best = false;
  bool last = false;
  OptionChainColumnSet columns{};
  bool positionSummary = false;
  std::string linkedId{};
  bool restored = false;
};
// A restored window's start from its layout line (a sort other than 2 is
// by month; a range of 0 takes "DefaultRange").
OptionPointNClickSetup OptionPointNClickSetupFromEntry(const std::string &key, const OptionPointNClickEntry &entry);

class COptionPointNClick final : public CMagDialog, public HotKeyMixin, private SpreadTicketChain {
public:
  enum : int {
    kIdd = 188,
    kTimer = 448,
    kTimerPeriodMs = 50,
    kSymbol = 1839,
    kSymbolEnter = 1838,
    kQuoteLine = 1733,
    kCallsOnly = 3186,
    kPutsOnly = 3187,
    kCallsAndPuts = 3188,
    kMonthly = 3516,
    kWeekly = 3517,
    kQuarterly = 3518,
    kLeaps = 3519,
    kOtherExpirations = 3538,
    kStandardOnly = 3819,
    kShowPosition = 3760,
    kReuse = 3183,
    kLockToSeries = 3184,
    kSeriesAbbrev = 3215,
    kSeriesFull = 3216,
    kAlwaysOnTop = 1768,
    kChainList = 1965,
    kExchangeList = 2569,
    kCallPut = 1975,
    kSeries = 1976,
    kSeriesShown = 2925,
    kGrpSeries = 1894,
    kGrpSweep = 1892,
    kGrpAccount = 1896,
    kGrpOrderTerms = 3720,
    kGrpOrder = 1978,
    kMaxContractsLabel = 1890,
    kWorstPriceLabel = 2084,
    kWorstPriceSpin = 2992,
    kContractsAt = 1980,
    kPriceSpin = 1708,
    kLinkage = 1972,
    kOrderNoLabel = 1042,
    kOrderNo = 1040,
    kOpenInterest = 2710,
    kMultiplier = 3259,
    kLast = 1142,
    kHitBid = 1841,
    kTakeOffer = 1840,
    kMaxContracts = 1888,
    kMaxContractsSpin = 2991,
    kWorstPrice = 2081,
    kBidOfferForBalance = 2652,
    kUpdateMaxContracts = 2960,
    kResetSweep = 2963,
    kSweepStatus = 2961,
    kBuy = 1566,
    kSell = 1567,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kPrice = 1003,
    kRoute = 1778,
    kAccount = 1249,
    kDisclaimer = 2212,
    kStatusBar = 3189,
    kOpen = 1945,
    kClose = 1946,
    kCovered = 1947,
    kUncovered = 1948,
    kBranch = 1133,
    kTif = 1431,
    kGoodTill = 2619,
    kNycTime = 2625,
    kMinutes = 2621,
    kSeconds = 2620,
    kMinutesLabel = 2622,
    kSecondsLabel = 2623,
    kDescrLabel = 1923,
    kDescr = 1922,
    kDirLabel = 2952,
    kDir = 2953,
    kMaxShowLabel = 2456,
    kMaxShow = 2338,
    kMinQtyLabel = 3154,
    kMinQty = 3152,
    kAllOrNone = 1034,
    kIgnoreAwayMkt = 2613,
    kSend = 1926,
    kClear = 1924,
    kTradeDeltaNeutral = 2628,
    kSellStockShort = 2630,
    kTimeAndSales = 2423,
    kTickPicture = 1680,
    kBooth = 1065,
    kSpread = 2720,
    kCmdLaunchLite = 21102,
    kCmdPriceAlertsManager = 21245,
    kCmdCreateAlert = 21246,
    kCmdDeleteAlert = 21247,
    kCmdSpreadOptionBuyLeg = 20351,
    kCmdSpreadOptionSellLeg = 20352,
    kCmdSpreadStockBuyLeg = 20353,
    kCmdSpreadStockSellLeg = 20354,
    kCmdSpreadStockShortLeg = 20355,
    kCmdSpreadStockShortExemptLeg = 20356,
    kCmdCrossOrder = 20400,
    kCmdOrderOnTheStreet = 20469,
    kCmdAddToQuoteWatchBase = 21009, // + 1 to 15
    kCmdImpliedVolAndDelta = 20215,
    kCmdOpenInterest = 20382,
    kCmdVolume = 20383,
    kCmdPosition = 20431,
    kCmdVolTheoPriceDelta = 20411,
    kCmdPositionSummary = 20421,
    kCmdConvRevPrice = 20522,
    kCmdConvRevSize = 20523,
    // The menu's buttons (the kernel has no menu bar) and the commands of
    // menu 168 beyond the column groups.
    kMenuSettings = 3901,
    kMenuRange = 3902,
    kMenuRiskCharts = 3903,
    kMenuAlerts = 3904,
    kMenuTools = 3905,
    kMenuStockRates = 3906,
    kDividends = 3037,
    kCmdSettingsLast = 20132,
    kCmdSettingsAll = 20133,
    kCmdSettingsBest = 20134,
    kCmdSortByMonth = 20135,
    kCmdSortByStrike = 20136,
    kCmdProfitLoss = 20308,
    kCmdCalculator = 20082,
    kCmdInterestRates = 20239,
    kCmdDividends = 20440,
    kCmdStockRates = 21054,
    // The in-place edit over a chain cell, and the position-summary panel.
    kInPlaceEdit = 2132,
    kPositionSummary = 3028,
    kNetDeltaLabel = 3029,
    kNetDelta = 3030,
    kNetGammaLabel = 3177,
    kNetGamma = 3178,
    kNetCallsLabel = 3031,
    kNetCalls = 3032,
    kNetPutsLabel = 3033,
    kNetPuts = 3034,
    kStockPositionLabel = 3035,
    kStockPosition = 3036,
    kStockAdjust = 3038,
    kAdjustStock = 3039,
  };
  // The time-in-force words of the option tickets.
  static constexpr int kTifList = 4;
  // The rebuilds that follow a position link or edit, and an account moved
  // in the box: the store takes a few timer works to bring the account's
  // figures in.
  static constexpr int kForcedRefreshTicks = 3;
  static constexpr int kAccountRefreshTicks = 5;
  static constexpr const char *kKind = kOptionPointNClickKind.text;
  static constexpr const char *kSection = "OptionPointNClick";
  static constexpr const char *kTitle = "Option Point-n-Click";

  // orders: the send path's view; none: the set's (and with none there the
  // ticket sends nothing).
  COptionPointNClick(plat::WindowServices &services, OptionPointNClickView &view, COptionPointNClickVector &set,
                     OptionPointNClickSetup setup, const OptionOrderTicketRoles *orders = nullptr);
  ~COptionPointNClick() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const std::string &Key() const { return m_setup.key; }
  const std::string &SubscribedSymbol() const { return m_subscribed; }
  const std::string &Account() const { return m_account; }
  const OptionChainModel &Model() const { return *m_model; }
  const OptionChainListSource &ChainList() const { return *m_chainSource; }
  const OptionSeriesIndex &SeriesIndex() const { return m_seriesIndex; }
  const std::set<std::string> &SubscribedOptions() const { return m_subscribedOptions; }
  bool RefreshPending() const { return m_refreshPending; }
  const std::string &OptionSymbol() const { return m_optionSymbol; }
  const std::string &CallPut() const { return m_callPut; }
  const std::string &Series() const { return m_series; }
  bool Reuse() const { return m_reuse; }
  // The chain row the ticket's series was picked from; -1: none.
  int64_t SelectedRow() const { return m_selectedRow; }

  // The underlying typed into the box and entered (blanks around it do not
  // count; the same underlying again changes nothing).
  void EnterSymbol(const std::string &symbol);
  // A symbol picked from the box's list: into the box, and subscribed.
  void OnSelChangeSymbol();
  // Enter in the symbol box or the box left: its underlying subscribed; the
  // same underlying again subscribes nothing but links the account's
  // positions anew.
  void OnSymbolEntered();
  bool SymbolListDropped() const { return m_symbolListDropped; }
  // Subscribes the box's underlying (resubscribe: again even when it is the
  // subscribed one, after the option quotes reconnect).
  void DoSubscribe(bool resubscribe = false);
  void UnsubscribeUnadvise();
  // Selects an option series ("IBM_CALL_18JAN19_150"); a symbol without
  // "_CALL_" is taken as a put.
  void SetOptionSymbol(const std::string &optionSymbol);
  // The chain rebuilt from the feed (forced: the strikes and the subscribed
  // range too).
  void RebuildOptionList(bool forced);
  // A quote notice (0x802A or 0x8030): rebuilt now, or marked when any
  // window rebuilt within the last half second.
  void OnQuoteChange();
  // A point-and-click notice for a symbol: an underlying or root (a record
  // listing series or roots) marks its series list changed for the next
  // timer work; a series counts as a quote change.
  void OnPointNClickChange(const std::string &symbol);
  bool SeriesListChanged() const { return m_seriesListChanged; }
  // A double click on a chain cell: the series, side and price of the cell,
  // and the route of the exchange at that price.
  void FillTicketFromChainCell(int row, int column, bool reversed);
  // A click on a chain cell: the sweep re-armed and the ticket filled from
  // the cell.
  void OnClickOptionList(int row, int column);
  // A click on an exchange's quote: the side and price of the cell and the
  // exchange's route (reversed: the other side).
  void FillTicketFromExchangeQuote(int row, int column, bool reversed);
  // A press on the exchange list: a left click on a bid or an ask picks it
  // as the worst price and fills the ticket; a right click fills it
  // reversed.
  void OnClickExchangeList(int row, int column, bool left);
  double PickedBid() const { return m_pickedBid; }
  double PickedAsk() const { return m_pickedAsk; }
  // The rows in view moved: the options near them stay subscribed.
  void SubscribeVisibleRows();
  // A column group of the Settings menu switched; the chain is laid out
  // again and the line saved. "Rev / Conv Size" goes with "Rev / Conv
  // Price": off with it, and not offered without it.
  void OnColumnGroupCommand(int id);
  void SetBestDisplay(bool best);
  void SetShowLast(bool show);
  void SetSortOrder(OptionChainSort sort);
  void SetRange(int up, int down);
  void SetReuseWindow(bool on);
  // "Lock to series": the window shrinks to the selected series' panels,
  // its chain out of sight and its underlying fixed, and grows back to its
  // height when unlocked. Refused without a series.
  void OnLockToSeries();
  bool Collapsed() const { return m_collapsed; }
  // The height the window had before it was locked; 0 when never locked.
  int CollapsedHeight() const { return m_collapsedHeight; }
  // The stock window's link key this window is the companion of; the
  // caption shows it.
  void SetLinkedId(const std::string &linkedId);
  // The colour scheme changed: the rows take their colours again.
  void ReloadRowColours();
  // The window's settings taken again (at its start and after the settings
  // pages): the colours, the quantity step, whether the ticket and sweep
  // panel are shown, the sweep's exchanges, time in force and questions, the
  // grid font, the default Max Show, the ticket's time in force and branch,
  // Max Contracts (the sweep is reset), then the route's controls and the
  // chain. An idle ticket is also cleared over the new settings.
  void LoadSettings();
  // The series column: 1 the abbreviated texts, anything else the full.
  void SetSeriesColumn(int mode);
  bool TicketShown() const { return m_embedNewOrder; }
  const std::vector<std::string> &SweepDestinations() const { return m_sweepDestinations; }
  void SelectAccount(const std::string &account);
  // A route the router filed for option orders joins the route box (once);
  // with nothing chosen the ticket takes "DEFAULT". The route's fields
  // follow, and the spread ticket takes it with its destination.
  void AddRoute(const std::string &route);
  // The neighbouring strike (+1 / -1) or expiry of the selected series.
  bool StepStrike(int direction);
  bool StepExpiry(int direction);
  // One step of the strike (else of the expiry) in the series index.
  bool StepSeries(int direction, bool byStrike);
  // The ticket. Send: the checks, then the order to the send path; a
  // refusal shows its text and leaves the ticket as it is.
  void OnButtonSendOrder();
  bool ValidateOrder();
  bool ValidateAccountAndBranch();
  bool SendOrder();
  // Clear: the ticket's fields back to the settings' values.
  void OnClear();
  // Hit Bid or Take Offer: one child order to every exchange at the worst
  // price or better, capped by Max Contracts, with a balance order when
  // asked.
  void OnHitBidTakeOffer(SweepSide side);
  // A child of the current sweep changed. A tracked sweep ("Update Max
  // Contracts when Sweep Complete") is complete once every child sent has
  // reported and none is open: Max Contracts then shows what is left of its
  // target and both buttons take clicks again.
  void UpdateHitBidTakeOfferData(const OptionSweepOrderReport &order);
  // The sweep state cleared and the panel armed again (a tracked sweep not
  // complete is reported to the desk first).
  void ResetHitBidTakeOffer();
  const std::string &SweepId() const { return m_sweepId; }
  int32_t SweepTarget() const { return m_sweepTarget; }
  int32_t SweepExecuted() const { return m_sweepExecuted; }
  // The ticket's side: '1' buy, '2' sell, anything else none.
  void SetTicketSide(char side);
  // "Sell Stock Short" is offered while a delta-neutral trade would sell
  // the stock (a call bought or a put sold); it starts unchecked.
  void UpdateSellStockShort();
  // Send with "Trade Delta Neutral": the conditional stock leg registered,
  // then the option order (its key in the "CO" item); false when nothing
  // went out.
  bool TradeDeltaNeutral(NewOrderRequest &option);
  // The ticket takes the order's series, side, quantity, price and account;
  // a spread leg's spread goes to the spread ticket instead.
  void LoadOrder(const OptionTicketLoad &load);
  // A closing order: the series selected, bought at its best ask (a side
  // beginning "B") or sold at its best bid, "Close" checked; only while the
  // option quotes are up.
  void PrefillOrder(const std::string &optionSymbol, const std::string &side, int32_t quantity,
                    const std::string &account);
  // The controls that follow the route and the time in force.
  void OnSelChangeRoute();
  void OnSelChangeTif();

  // The master-order link (the master by its key): while linked the ticket
  // and the sweeps send children of the master, held to its side, account,
  // branch and terms and capped by what it has free. A master that is gone
  // has nothing free.
  void SetLinkToMasterOrder(const std::string &masterKey);
  void ClearLinkToMasterOrder();
  const std::string &LinkedMaster() const { return m_masterKey; }

  // Launches of the selected option: its time and sales (an option symbol
  // only), the one-series ladder, and its price alerts.
  // A right click on a chain cell other than the series: the ticket filled
  // reversed, then the cell's menu (spread legs, cross, order on the
  // street, the named quote watches, the ladder).
  void OnRClickOptionList(int row, int column);
  void OnTimeAndSales();
  void OnCrossOrder();
  void OnOrderOnTheStreet();
  // Saved quote watch n (1..15) takes the selected option.
  void OnAddToQuoteWatch(int watch);
  void OnLaunchLite();
  void OnCreateAlert();
  void OnDeleteAlert();

  // The embedded spread ticket, made hidden with the window when the
  // station offers its roles (none: the spread commands do nothing). It
  // follows the window's underlying and account.
  COptionSpreadOrder *SpreadTicket() const { return m_spreadOrder.get(); }
  // The underlying put into the box and entered; refused (false, nothing
  // changed) while the box's list is dropped down, where the trader is
  // picking one.
  bool SetUnderlying(const std::string &symbol);
  // The account the openers hand over, into the box and the spread ticket.
  void SetAccount(const std::string &account);
  // A spread menu command: the selected option ('1' buy, '2' sell) or the
  // underlying ('1', '2', '5' short, '6' short exempt) as a leg, then the
  // ticket shown.
  void AddSpreadLeg(bool option, char side);
  // The spread button: the ticket on the window's underlying.
  void OnSpread();
  // A multileg security's legs, or working orders combined by the blotter,
  // into the ticket, which is then shown on the underlying.
  void AddMultilegToSpread(const std::vector<SpreadTicketMultilegLeg> &legs);
  void AddLegsToSpread(const std::vector<SpreadTicketOrder> &legs);
  // The ticket shown: placed under the chain when it was hidden.
  void ShowSpreadTicket();
  // A leg's series text ("IBM CALL 20MAR26 100") stepped to the previous
  // (direction below 0) or next expiry or strike of the chain; empty for a
  // text of another form or at the end of the chain. A changed expiry class
  // is told in the notes.
  std::string StepSeriesExpiry(const std::string &series, int direction, std::string &notes);
  std::string StepSeriesStrike(const std::string &series, int direction);

  // The account's positions in the underlying, while the chain shows
  // positions, theoretical values or the summary or the risk charts are
  // open (or always, for the charts about to open): the window listens to
  // the account's option positions and, with an underlying, rebuilds over
  // the next timer works (`forcedTicks` more after the first). False when
  // no entries are bound.
  bool BindPositions(int forcedTicks = kForcedRefreshTicks, bool forCharts = false);
  // The account in the box moves the positions shown: picked (or typed and
  // the box left), while a position display or the risk charts are on.
  void OnPositionAccountChosen(bool leftBox);
  // A selection change in the account box: a picked account is the
  // ticket's; a selection emptied while positions are shown lets the
  // account's positions go.
  void OnSelChangeAccount();
  // The account box left: the positions as above, and the account typed
  // becomes the ticket's, joins the station's account lists and goes to the
  // spread ticket.
  void OnKillFocusAccount();
  const std::string &PositionAccount() const { return m_positionAccount; }
  bool PositionsLinked() const { return m_positionEntries != nullptr; }
  // The account's positions read again from the customer positions (after a
  // fill or an adjustment), the chain rebuilt over the next timer works.
  void RefreshPositions();
  // The entries priced at the underlying's price (values, summary or risk
  // charts shown), the summary panel's figures, and the risk charts: with
  // `recalculate` their inputs are taken again and the curves worked out
  // (at once when the charts ask, `fromChart`, else in posted portions);
  // without, the charts are only marked pending.
  void UpdatePositionAnalytics(bool recalculate, bool fromChart);
  // A double click on a chain cell: over a position or volatility cell the
  // in-place edit opens; elsewhere the ticket takes the cell.
  void OnDblClickOptionList(int row, int column);
  // The in-place edit left (or Enter in it): a volatility typed becomes the
  // series' own, a position typed adjusts the account's position.
  void OnKillFocusInPlaceEdit();
  bool Editing() const { return m_editing; }
  // "Adj.": the stock position's edit, whose text adjusts the account's
  // position in the underlying when the edit is left.
  void OnAdjustStockPosition();
  void OnKillFocusStockAdjust();
  bool AdjustingPosition() const { return m_adjustingPosition; }
  int ForcedRefreshTicks() const { return m_forcedRefresh ? m_forcedRefreshTicks : -1; }

  // The order-window operations the shared hot keys drive.
  bool MayUseHotKeys() override;
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) override;
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  // The chain's ticket has no OB box and no strategy list: those parts of
  // a template are not loaded.
  void SetHotKeyOB(bool) override {}
  void SetHotKeyRoute(const std::string &route) override;
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &extra) override;
  void SetHotKeyOpenClose(char letter) override;
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // The ticket's keys: Enter in the side, account, open/close, quantity,
  // price, Send or route control sends (while the ticket shows); a letter
  // away from the text fields starts a new symbol. True when taken.
  bool TakeTicketKey(const plat::KeyMessage &message);
  // The selected option's expiry day for the orders' "OD" item: its
  // security's, else the series text's.
  int OptionExpiryDay(const OptionChainSeriesParts &parts) const;

  // ---- The menus, the analytics tools and the positions.
  // The items a menu button drops, checked and greyed as the window's
  // displays stand ("Position" and "Position Summary" greyed while the
  // ticket is hidden, "Rev / Conv Size" without "Rev / Conv Price").
  std::vector<plat::PopupMenuItem> Menu(int button) const;
  void OnMenuButton(int button);
  // "Profit/Loss": the risk charts of the position account in the
  // underlying, opened once and worked out at once.
  void OnProfitLoss();
  void OnCalculator();
  // Interest rates, dividends and default volatility, stock rates.
  void OnInputsDialog(int command);
  OptionPointNClickAnalytics *AnalyticsView() const { return m_analytics; }
  // The underlying's dividends into the dividend text (with Position
  // Summary on); a record without a default volatility takes the
  // underlying's implied one.
  void RefreshDividends();
  // The dividend text again when the record moved since it was shown; a
  // stock shown without any reads its quote's projection again once the
  // stock trades.
  void ShowDividends();
  const OptionChartComputation &Charts() const { return m_charts.computation; }
  // A "Vol Bid" or "Vol Ask" cell (5, 6, 18, 19) of a row.
  std::string VolatilityCellText(const OptionChainRow &row, int column);
  // The window goes: its calculator and risk charts go with it.
  void CloseCompanions();
  // The timer's look at the analytics: new inputs for the volatility cells
  // (at most once a second) and the store's changed mark of the window.
  bool TakeAnalyticsChange(int64_t now);

  // The line as it stands now, written when it changed.
  OptionPointNClickEntry LayoutEntry() const;
  void SaveWindowSettings();
  void CloseForDocument();
  void Close();

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnCancel() override;
  void PostNcDestroy() override;

private:
  void LayoutPanes(int cx, int cy);
  // The summary panel placed (or hidden); the width it takes from the chain.
  int LayoutPositionSummary(int cx);
  bool ShowsPositionFigures() const;
  // The window leaves the account's listeners.
  void ReleasePositions();
  // True once when the store marked the account's positions changed.
  bool TakePositionChanges();
  // A row's position as the chain is built: its series' entry (kept for the
  // position cells) while a position display is on and entries are bound.
  std::optional<OptionChainPosition> RowPosition(const OptionChainRow &row);
  std::string PositionCellText(const OptionChainRow &row, int column) const;
  void CloseInPlaceEdit();
  // The controls' places at the template's size, which the layout moves
  // from as the window grows or shrinks.
  void CaptureLayoutBase();
  void ApplyFilters();
  // The tick picture beside the quote line: the underlying's last tick.
  void ShowUnderlyingTick();
  void ShowSelection();
  // Empties the window before another underlying (or the same one asked for
  // again, which keeps the ticket): its caption and quote line, the series
  // index, the price spin's ticks and the sweep; a new underlying also
  // clears the series and the ticket.
  void ClearChain(bool newUnderlying);
  // No series selected: the series panel's texts and the exchange list.
  void ClearSeriesSelection();
  void BuildSeriesIndex();
  void ReleaseOptions();
  void CloseByUser();
  // The window's companions, subscriptions and timer go, then the window.
  void CloseNow();
  bool Refuse(const OptionOrderRefusal &refusal);
  int FocusId(OptionOrderFocus focus) const;
  bool Checked(int id) const;
  std::string Destination();
  void UpdateRouteControls();
  void UpdateMaxShowControls();
  void UpdateMinQtyControls();
  // The ticket never carries a linkage order number: "Linkage" unchecked,
  // "Order #" emptied, and all three hidden (only while the ticket shows).
  void ResetLinkage();
  // The settings loader's steps of the sweep: its ranked exchanges and time
  // in force, and its questions.
  void LoadSweepSettings();
  void LoadSweepQuestions();
  // The ticket and sweep controls shown or hidden with the ticket.
  void ShowTicketControls();
  void RelayOut();
  // The settings loader's steps, in their order.
  void ApplySettings();
  // Clears the worst price and the prices picked in the exchange list.
  void ClearSweepSelection();
  // The route of an exchange letter selected, and the controls that follow
  // it.
  void SelectExchangeRoute(const std::string &letter, bool reversed, bool preferDefault);
  // The panel's check boxes: one excludes the other; Reset shows while
  // sweeps are tracked.
  void OnSweepCheck(int id);
  // Step 4 of the follow-up: the totals shown and a complete sweep closed.
  void CheckSweepComplete();
  // The linked master's free quantity; none when not linked.
  std::optional<int32_t> MasterFree() const;
  // After a child of the master: the quantity and Max Contracts offered
  // again from what the master has free.
  void ApplyMasterQuantities();
  // SpreadTicketChain: what the embedded ticket asks of the chain.
  std::string SelectedSeries() override { return m_optionSymbol; }
  std::string GetNextStrikeSymbol(const std::string &display, int direction) override;
  std::string GetNextExpirationSymbol(const std::string &display, int direction, std::string &note) override;
  void TakeAccount(const std::string &account) override;
  void CreateSpreadTicket();
  void DropSpreadTicket();
  // The menus' buttons and commands, the risk charts' message and the
  // volatility cells.
  void BindMenuCommands();
  // A display switched on by its menu command: what it needs first.
  void OnDisplaySwitchedOn(int command);
  // The Position and Position Summary displays that are on, done again as
  // their commands switch them on: the positions linked anew, the window laid
  // out and its line saved.
  void RedoPositionDisplays();
  std::string CalculatorOpener() const;
  bool MayTradeOptions() const;
  // A child of the linked master from a filled order request; extra: the
  // items it carries beyond the master's own and its sweep id.
  bool SendMasterChild(NewOrderRequest &request, const std::string &priceText, bool ignoreAway,
                       const std::string &groupId, const std::string &extra);

  OptionPointNClickView &m_view;
  COptionPointNClickVector *m_set;
  std::optional<OptionOrderTicketRoles> m_orders;
  OptionPointNClickSweeps *m_sweeps;
  StockPncMasterView *m_masters;
  OptionPointNClickDeltaNeutral *m_deltaNeutral;
  OptionPointNClickLaunches *m_launches;
  OptionPointNClickAnalytics *m_analytics;
  OptionPointNClickTools *m_tools;
  SpreadQuoteWatchView *m_quoteWatches;
  SpreadTicketWindowView *m_spreadViews;
  OptionPointNClickPositions *m_positions;
  // The shared hot keys' table, once loaded; none: no hot keys.
  const std::array<HotKeyCommand, 84> *m_hAccel = nullptr;
  std::unique_ptr<COptionSpreadOrder> m_spreadOrder;
  CTIFComboBox m_tif{kTifList};
  CQuantityEdit m_quantityEdit;
  CQuantitySpin m_quantitySpin;
  CQuantityEdit m_maxContractsEdit;
  CQuantitySpin m_maxContractsSpin;
  COptionPriceSpin m_priceSpin;
  CPriceSpin m_worstPriceSpin;
  OptionPointNClickSetup m_setup;
  std::unique_ptr<OptionChainModel> m_model;
  std::unique_ptr<OptionChainListSource> m_chainSource;
  std::unique_ptr<OptionChainExchangeSource> m_exchangeSource;
  OptionSeriesIndex m_seriesIndex;
  std::string m_subscribed{};
  std::string m_account{};
  bool m_accountChosen = false;
  bool m_reuse = false;
  bool m_symbolListDropped = false;
  bool m_refreshPending = false;
  bool m_seriesListChanged = false;
  // The series and roots each record listed when its notice last came.
  std::unordered_map<std::string, std::pair<size_t, size_t>> m_seriesListSizes{};
  int m_shownTop = 0;          // the chain's top row as last shown
  bool m_priceRuleSet = false; // the price spin has the underlying's penny ticks
  int64_t m_lastTimerWork = 0;
  std::string m_optionSymbol{};
  std::string m_callPut{};
  std::string m_series{};
  std::set<std::string> m_subscribedOptions;
  int64_t m_selectedRow = -1;
  // The ticket as the checks read it.
  std::string m_side{};
  std::string m_price{};
  std::string m_route{};
  std::string m_branch{};
  std::string m_descr{};
  KtwCustomer m_customer{};
  OptionChainTicketReads m_reads{};
  OptionChainShowReads m_showReads{};
  std::optional<int32_t> m_expiry{};
  // The template's client size and the controls' places at it.
  plat::Size m_baseClient{};
  std::map<int, plat::Rect> m_baseRects{};
  // Locked to its series, and the window's height before.
  bool m_collapsed = false;
  int m_collapsedHeight = 0;
  // The prices picked in the exchange list; 0: none.
  double m_pickedBid = 0;
  double m_pickedAsk = 0;
  // What the settings loader last read.
  int32_t m_incrementQuantity = 10;
  bool m_embedNewOrder = true;
  int m_seriesColumn = -1;
  std::vector<std::string> m_sweepDestinations{};
  std::string m_sweepTif = "DAY";
  std::string m_maxShowDefault{};
  bool m_confirmSweep = true;
  bool m_suppressSweepWarnings = false;
  // The current sweep's id; empty between sweeps.
  std::string m_sweepId{};
  int m_sweepOrdersSent = 0;
  // The current sweep's children by order key, and the keys of children of
  // finished sweeps (their reports are ignored).
  std::map<std::string, OptionSweepOrderReport> m_sweepOrders{};
  std::set<std::string> m_previousSweepOrders{};
  int32_t m_sweepTarget = 0;   // tracked: Max Contracts when the id was taken
  int32_t m_sweepExecuted = 0; // executed by the finished sweeps of the target
  bool m_sweepActive = false;  // children are being sent
  // The linked master's key and side; empty when not linked.
  std::string m_masterKey{};
  std::string m_masterSide{};
  // Clear runs the unlink, which runs Clear.
  bool m_clearingLink = false;
  // The window is going: its boxes' loss of focus binds and subscribes
  // nothing.
  bool m_closing = false;
  PointNClickSavedLine m_savedLine{kSection};
  // The account whose positions the chain shows, its listeners' entry in
  // the store and its entries in the underlying (none: no positions).
  std::string m_positionAccount{};
  CCustOptionPositions *m_custPositions = nullptr;
  COptionPositionEntries *m_positionEntries = nullptr;
  std::unordered_map<const OptionChainRow *, CPositionEntry *> m_rowEntries{};
  // The in-place edit's cell while it is open (rebuilds wait meanwhile).
  int m_editRow = -1;
  int m_editColumn = -1;
  bool m_editing = false;
  // An adjustment is being confirmed: the window does not close.
  bool m_adjustingPosition = false;
  // After an account change or an edit, the chain rebuilds at each timer
  // work until the count runs out.
  bool m_forcedRefresh = false;
  int m_forcedRefreshTicks = 0;
  // 0 idle; else 1 and the timer works since the window opened: at the
  // second the position displays are done again.
  int m_positionRefreshTicks = 0;
  // When the open risk charts were last worked out again.
  int64_t m_lastRiskChart = 0;
  // The dividend record's version last shown, and 1 while the text says
  // the stock has none (0 otherwise).
  int32_t m_dividendCount = 0;
  int m_dividendState = 0;
  // The analytics inputs' version the volatility cells were last redrawn
  // for, and when it was last looked at.
  uint32_t m_impliedVolCount = 0;
  int64_t m_lastImpliedVolCheck = 0;
  OptionPointNClickCharts m_charts{*this};
  OptionChainVolatilityCaches m_volatilityCaches{};
};

// The document's option chain windows, in the order they opened. The set
// does not own its windows: each removes itself when it is gone.
class COptionPointNClickVector : public PointNClickWindowSet<COptionPointNClick> {
public:
  COptionPointNClickVector();
  ~COptionPointNClickVector();

  std::string GetFreeWindowKey() const;
  // The option quotes reconnected: every window subscribes again.
  void ResubscribeAll();
  // A new option route: every window offers it.
  void AddRoute(const std::string &route);
  // Windows subscribed to the underlying, or showing the option in a
  // subscribed row.
  int CountWindowsForSymbol(const std::string &symbol) const;
  // The colour scheme changed: every window takes its colours again.
  void LoadColorSchemes();
  // Every window rebuilds (positions or analytics inputs changed).
  void RefreshAll();
  // The account's positions changed: the windows showing them read them
  // again, and the windows on the account rebuild under the half-second
  // rule.
  void RefreshWindowsForAccount(const std::string &account);
  // A sweep child changed: the windows whose sweep and underlying it names
  // follow it.
  void UpdateHitBidTakeOfferData(const OptionSweepOrderReport &order);
  // True the first time a sweep id is reported inconsistent in this run.
  bool FirstCountWarning(const std::string &sweepId) { return m_countWarned.insert(sweepId).second; }
  // The half-second rule of quote notices, one for all windows.
  OptionChainThrottle &Throttle() { return m_throttle; }
  // The send path's view the windows' tickets send through (not owned;
  // none: they send nothing).
  void SetOrders(OptionOrderTicketView *orders) {
    m_orders.reset();
    if (orders)
      m_orders.emplace(RolesOf(*orders));
  }
  const OptionOrderTicketRoles *Orders() const { return m_orders ? &*m_orders : nullptr; }
  void SetSweeps(OptionPointNClickSweeps *sweeps) { m_sweeps = sweeps; }
  OptionPointNClickSweeps *Sweeps() const { return m_sweeps; }
  // The windows the chain launches (not owned; none: nothing opens).
  void SetLaunches(OptionPointNClickLaunches *launches) { m_launches = launches; }
  OptionPointNClickLaunches *Launches() const { return m_launches; }
  // The saved quote watches the selected option is added to (not owned).
  void SetQuoteWatches(SpreadQuoteWatchView *watches) { m_quoteWatches = watches; }
  SpreadQuoteWatchView *QuoteWatches() const { return m_quoteWatches; }
  // The option position store's answers and the analytics companions (not
  // owned; none: the analytics columns and tools do nothing).
  void SetAnalytics(OptionPointNClickAnalytics *analytics) { m_analytics = analytics; }
  OptionPointNClickAnalytics *Analytics() const { return m_analytics; }
  void SetTools(OptionPointNClickTools *tools) { m_tools = tools; }
  OptionPointNClickTools *Tools() const { return m_tools; }
  // The delta-neutral trade's station (not owned; none: not offered).
  void SetDeltaNeutral(OptionPointNClickDeltaNeutral *deltaNeutral) { m_deltaNeutral = deltaNeutral; }
  OptionPointNClickDeltaNeutral *DeltaNeutral() const { return m_deltaNeutral; }
  // The spread ticket's roles each window's embedded ticket reads (not
  // owned; none: no window has a spread ticket).
  void SetSpreadTickets(SpreadTicketWindowView *views) { m_spreadViews = views; }
  SpreadTicketWindowView *SpreadTickets() const { return m_spreadViews; }
  // The option positions the windows show and adjust (not owned; none: no
  // positions).
  void SetPositions(OptionPointNClickPositions *positions) { m_positions = positions; }
  OptionPointNClickPositions *Positions() const { return m_positions; }
  // The master orders the windows link to (not owned; none: no link).
  void SetMasters(StockPncMasterView *masters) { m_masters = masters; }
  StockPncMasterView *Masters() const { return m_masters; }

private:
  OptionChainThrottle m_throttle;
  std::optional<OptionOrderTicketRoles> m_orders;
  OptionPointNClickSweeps *m_sweeps = nullptr;
  StockPncMasterView *m_masters = nullptr;
  OptionPointNClickDeltaNeutral *m_deltaNeutral = nullptr;
  OptionPointNClickLaunches *m_launches = nullptr;
  OptionPointNClickAnalytics *m_analytics = nullptr;
  OptionPointNClickTools *m_tools = nullptr;
  SpreadQuoteWatchView *m_quoteWatches = nullptr;
  SpreadTicketWindowView *m_spreadViews = nullptr;
  OptionPointNClickPositions *m_positions = nullptr;
  std::set<std::string> m_countWarned{};
};

// The window limit: 2 while "OptionPointNClick" "Halt" is set (default 0),
// else "Expire" (default 5) up to 10; a value that is no number or below 0
// is refused and logged, and its default stands.
int GetMaxOptionPointNClickWindows();

// Adds the row of "OptionPointNClick": an underlying (alone or with an
// option series) opens a window under the limit, or shows it in the window
// marked for reuse, and a closing order fills one; its layout channel
// reopens a saved window from its entry and answers the layout's counts.
void RegisterOptionPointNClickWindow(WindowKinds &kinds);

} // namespace qel
