#pragma once
// The order ticket of the stock point-and-click window: side buttons,
// quantity, price, route, time in force, account, branch and extra text,
// the options the chosen destination allows ("NoRouteAway", "Hidden",
// "Max", "Booth", "MPL", "Post Only", NYSE "Imbalance Only"), Clear and
// Send. The window owns one pane; the pane's controls sit in the window's
// template under the quote line and its handlers are bound through the
// window. Send checks the ticket, builds the order request and hands it to
// the send path; nothing leaves on a refusal.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/HeldFlag.h"
#include "app/orders/SlaveOrderParams.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/trading/RSPManager.h"
#include "app/trading/pnc/StockPncCrossInfo.h"
#include "app/trading/pnc/StockPncOneClick.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/StockPncPaste.h"
#include "app/trading/windows/StockPncQuickPanels.h"
#include "app/trading/windows/StockTicketRequest.h"
#include "app/trading/windows/StockTicketRoutes.h"
#include "app/trading/windows/StockTicketSend.h"
#include "app/trading/windows/StockTicketValidation.h"
#include "app/trading/windows/TicketAlgorithmPanel.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/controls/SendOrderButton.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The ticket's settings beyond the send path's.
struct StockPncTicketSettings {
  std::string otcMaxShowQuantity{};   // "PointNClick" "OtcMaxShowQuantity"; empty: none
  bool blockWithNoLocateCode = false; // "Input" "BlockWithNoLocateCode"
};

// An order the ticket is filled from; it stays with the ticket as its
// source order until Clear or the next fill.
struct StockTicketPrefill {
  std::string sideText{};
  std::string routeName{}; // the route table's name of the order's destination; empty: none
  int32_t quantity = 0;
  std::string priceText{};
  std::string timeInForce{};
  std::string branch{};
  std::string account{};
  StockTicketSourceOrder source{};
  // False for a click on the book: no order stands behind the fill.
  bool sourceOrder = true;
  // The order's minimum quantity (its "MQ" item); empty: none.
  std::string minQuantity{};
};

// A master (parent) order the window can link to, by its key.
struct StockPncMasterFacts {
  std::string key{};
  std::string name{}; // the order's display name
  std::string symbol{};
  std::string side{};            // the side text ("BUY", "SL")
  std::string sideDescription{}; // "COVER" may stand in it
  std::string priceText{};
  std::string account{};
  std::string branch{};
  int32_t sequence = 0;
  int32_t available = 0;
  int32_t openOnOpen = 0;
  int32_t openOnClose = 0;
  // The terms an option master holds its children to.
  std::string customerExtra{};
  char openClose = 0; // 'O', 'C' or 0
  bool covered = false;
  bool uncovered = false;
  // What the master still has room for: available less its open children
  // at the open and at the close, 0 when that is negative.
  int32_t Unworked() const;
};

// One entry a master-order link combo may offer: an order list, a basket
// (the document's current one marked) or a master order. The station gives
// only those of the trader's branches (every one to a trader who may trade
// any account).
struct StockPncLinkOffer {
  enum class Kind { kList, kBasket, kMaster };
  Kind kind = Kind::kList;
  // A list's or basket's branch, station and id; a master's own order's
  // station.
  std::string branch{}, station{}, id{};
  bool current = false;
  // A master order: its instrument, total quantity, the baseline it is
  // worked against, its executed quantity, symbol, price text and name.
  std::string instrument{};
  int32_t total = 0, baseline = 0, executed = 0;
  std::string symbol{}, priceText{}, name{};
  // How the station finds the entry again.
  std::string key{};
};
// The link combo's lines: the lists, then the baskets ("%-4s %4s %2s"),
// then the masters with shares left to work ("%s %s %s %s     %-4s %4s %2s"
// of instrument, total with separators, symbol, price, the name from its
// fifth character up to the next '-', station and name); the current
// list's line chosen, or the current basket's when there is one.
struct StockPncLinkCombo {
  std::vector<std::string> lines;
  std::vector<std::string> keys;
  int selected = -1;
};
StockPncLinkCombo MakeStockPncLinkCombo(const std::vector<StockPncLinkOffer> &offers);

struct StockPncMasterSettings {
  bool alertOnClearLink = false; // "PointNClick" "AlertOnClearLink"
  bool balanceForMaster = false; // "PointNClick" "BalanceForMaster"
  int32_t initialQuantity = 500; // "PointNClick" "InitialQuantity"
};

// The master orders as the window's link sees them, answered by the
// windows' area from the order collection and the parent-order module. A master that
// is gone answers none and sends nothing.
class StockPncMasterView {
public:
  virtual ~StockPncMasterView() = default;
  // The symbol's masters with shares left, of the trader's customers and
  // (unless any account may be traded) branches.
  virtual std::vector<StockPncMasterFacts> EligibleMasters(const std::string &symbol) = 0;
  virtual std::optional<StockPncMasterFacts> FindMaster(const std::string &key) = 0;
  virtual bool IsPriceOutside(const std::string &key, const std::string &priceText,
                              const std::string &discretionItem) = 0;
  // True when the child order was made and sent.
  virtual bool SendChild(const std::string &key, SlaveOrderParams &params) = 0;
  // A route's destination for a master's child.
  virtual std::string ResolveChildDestination(const std::string &route, const std::string &symbol) = 0;
  // A notice to the router (level 4, the logon branch and station).
  virtual void SendNotice(const std::string &text) = 0;
  virtual StockPncMasterSettings MasterSettings() = 0;
  // The symbol's text in the document's per-symbol initial quantities; none
  // when it has none.
  virtual std::optional<std::string> PerSymbolQuantity(const std::string &) { return std::nullopt; }
  // Every master order of the session a link combo offers, in key order.
  virtual std::vector<StockPncLinkOffer> LinkMasters() { return {}; }
};

// The settings of a cross send.
struct StockPncCrossSettings {
  std::string riskPercentLimit = "10.00"; // "PointNClick" "RiskPercentLimit"
  int32_t confirmTimeout = 5;             // "PointNClick" "CrossConfirmTimeout", seconds
  std::string actSweepAccount{};          // "Input" "ActSweepAccount"
  bool confirmOrderTransmit = true;       // "Rir" "ConfirmOrderTransmit"
  bool confirmSweepAndCross = true;       // "Rir" "ConfirmSweepAndCrossOrder"
};

// The security of a cross as the send reads it.
struct StockPncCrossSecurity {
  bool known = false;
  double bid = 0.0, ask = 0.0;
  bool tradingPaused = false;
  bool shortSaleRestricted = false;
  // Canadian, "-M" and OTC symbols show their sizes in shares.
  bool sizesInShares = false;
};

// A cross that swept first, left to the document until it is done.
struct StockPncCrossRecord {
  std::string buyCustomer{}, sellCustomer{}, buyBranch{}, sellBranch{};
  std::string priceText{}, route{}, locateCode{};
  bool shortSale = false;
  int32_t quantity = 0;
  std::string masterKey{}; // the linked master order; empty: none
};

// What a cross needs of the station beyond the send path: its id, the
// cross and its snapshot to the router, notices, the pending crosses the
// document keeps after a sweep. The windows' area answers it from the
// document's crosses.
class StockPncCrossView {
public:
  virtual ~StockPncCrossView() = default;
  // False when the station keeps no crosses (nothing is sent then).
  virtual bool HasCrossCollection() = 0;
  virtual bool IsHouseDeskBranch() = 0;
  // The day's next cross id; empty when none is left.
  virtual std::string MakeCrossID() = 0;
  virtual StockPncCrossSettings CrossSettings() = 0;
  virtual void SaveRiskPercentLimit(const std::string &text) = 0;
  virtual void SaveCrossConfirmTimeout(int32_t seconds) = 0;
  virtual StockPncCrossSecurity CrossSecurity(const std::string &symbol) = 0;
  // False when the document knows no routes at all.
  virtual bool RoutesKnown() = 0;
  virtual std::string StationId() = 0;
  // The cross, and its snapshot as the window filled it, to the router;
  // false when it could not be sent.
  virtual bool SendCross(const RouterStockCross &cross) = 0;
  virtual bool SendCrossSnapshot(const RouterStockCrossSnapshot &snapshot) = 0;
  // A notice to the router (level 4).
  virtual void SendNotice(const std::string &text) = 0;
  // A cross left to the document after its sweep, under its cross key.
  virtual void AddPendingCross(const std::string &key, const StockPncCrossRecord &cross) = 0;
  // Seconds on the station's clock, for the confirmation's time-out.
  virtual int64_t NowSeconds() = 0;
};

// The security an RSP quote is asked for: its quote record's id and its
// currency.
struct StockPncRspSecurity {
  std::string securityId{};
  std::string currency{};
};

// What the ticket reads of the station beyond the send path. The windows'
// area answers it from the document's roles.
class StockPncTicketView {
public:
  virtual ~StockPncTicketView() = default;
  // The send path the ticket's orders leave through.
  virtual OrderEntryRoles OrderEntry() = 0;
  // The names of the document's route table (empty names left out).
  virtual std::vector<std::string> RouteNames() = 0;
  // The document's out-queue name of a route class ("DEFAULT", "OTC").
  virtual std::string OutQueueName(const std::string &routeClass) = 0;
  // The symbol's prices and lot size; none without a security.
  virtual std::optional<MaxShowSecurity> SecurityOf(const std::string &symbol) = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  virtual StockPncTicketSettings TicketSettings() = 0;
  // Whether the destination takes fully hidden orders.
  virtual bool IsPingCapableRoute(const std::string &destination) = 0;
  virtual bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                   const std::string &symbol) = 0;
  // True when the symbol is an ISIN or already carries a market suffix.
  virtual bool HasMarketOrIsin(const std::string &symbol) = 0;
  virtual std::string OrderCapacityCode(const std::string &account, const std::string &side) = 0;
  virtual std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) = 0;
  // "PointNClick" "UserLocates".
  virtual std::string UserLocates() = 0;
  virtual void SaveUserLocates(const std::string &codes) = 0;
  // The master orders the window links to; null: no link offered.
  virtual StockPncMasterView *Masters() { return nullptr; }
  // The crosses the ticket sends; null: a cross sends nothing.
  virtual StockPncCrossView *Crosses() { return nullptr; }
  // The RSP provider's quotes; null: none are asked for.
  virtual RSPQuoteDesk *RspDesk() { return nullptr; }
  // Pasted customer orders' principal fills; null: nothing is pasted.
  virtual StockPncPasteView *Paste() { return nullptr; }
  // The symbol's security for a quote; none without one.
  virtual std::optional<StockPncRspSecurity> RspSecurity(const std::string &) { return std::nullopt; }
  // The rate from one currency to another; 0 when unknown.
  virtual double CurrencyRate(const std::string &, const std::string &) { return 0.0; }
  // The session's order lists and baskets a link combo offers, lists
  // first, each in key order (master orders come from Masters()).
  virtual std::vector<StockPncLinkOffer> LinkOffers() { return {}; }
};

// Where the pop-up ticket's route refresh differs from the window's: the
// one refresh reads its ticket's row.
struct StockPncRouteRules {
  // "DEFAULT" stands for the symbol's out-queue also while linked.
  bool defaultWhileLinked = false;
  // A symbol with a market suffix, or none, keeps "DEFAULT" (else no route).
  bool keepDefaultUnlisted = false;
  // "Hidden" is offered on electronic destinations only.
  bool hiddenNeedsElectronic = true;
  // A "CHX" destination holds "NoRouteAway" checked.
  bool chxHoldsNoRouteAway = true;
  // A cross is offered or taken away by the destination.
  bool crossSide = true;
  // The venue options by the pop-up's layouts (its NASDAQ panel on SOES and
  // INET, "MPL" on TAL, NYSE "Imbalance Only" on FIXNY, "Post Only" on BATS)
  // in place of the window's rows (NASDAQ on SOES and DATK, unlinked only).
  bool venueLayouts = false;
};
inline constexpr StockPncRouteRules kStockPncWindowRouteRules{};
inline constexpr StockPncRouteRules kStockPncPopUpRouteRules{.defaultWhileLinked = true,
                                                             .keepDefaultUnlisted = true,
                                                             .hiddenNeedsElectronic = false,
                                                             .chxHoldsNoRouteAway = false,
                                                             .crossSide = false,
                                                             .venueLayouts = true};

// The checks' and the request builder's questions answered from the ticket
// view and its send path.
class StockPncTicketStation final : public StockTicketValidationView, public StockTicketRequestView {
public:
  explicit StockPncTicketStation(StockPncTicketView &view) : m_view(view), m_entry(view.OrderEntry()) {}

  // StockTicketValidationView
  std::string CheckRealtimePrice(const std::string &text, const std::string &side, const std::string &symbol) override;
  std::string NormalizePriceText(const std::string &text) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool linked) override;
  std::string DefaultCustomerForSymbol(const std::string &symbol) override;
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  bool CanTradeAccounts() override;
  std::string CurrentBranch() override;
  bool IsValidPingRoute(const std::string &name) override;
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override;
  bool IsAfterMarketClose() override;
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) override;
  bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                           const std::string &symbol) override;
  std::optional<double> CurrentPrice(const std::string &symbol) override;
  // StockTicketRequestView
  bool IsForeignExchange(const std::string &destination) override;
  std::string ForeignExchangeSuffix(const std::string &destination) override;
  bool HasMarketOrIsin(const std::string &symbol) override;
  bool IsNyseRoute(const std::string &destination) override;
  std::string DocumentFirm() override;
  std::string TraderId() override;
  std::string OrderCapacityCode(const std::string &account, const std::string &side) override;
  std::string TifEntryName(const std::string &timeInForce) override;
  std::optional<int64_t> EasyToBorrowRoom(const std::string &symbol) override;
  std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) override;
  std::string UserLocates() override;
  void SaveUserLocates(const std::string &codes) override;
  std::string PrimaryExchange(const std::string &destination, const std::string &symbol) override;
  std::string AskBoothRouting(const std::string &symbol, std::string &exchange, std::string &message) override;

private:
  StockPncTicketView &m_view;
  OrderEntryRoles m_entry;
};

// The broker algorithm panel's ids are the pane's own (StockPncTicketPane::kAlgorithm).
class StockPncTicketPane final : public RSPInfoClient, public TicketAlgorithmPanelIds {
public:
  enum : int {
    kBuy = 1566,
    kSell = 1567,
    kCross = 1454,
    kCover = 1848,
    kShort = 1851,
    kExempt = 2347,
    kQuantity = stockticket::kQuantity,
    kPrice = stockticket::kPrice,
    kMarket = 1312,
    kClose = 2962,
    kRoute = stockticket::kRoute,
    kTimeInForce = stockticket::kTimeInForce,
    kAccount = stockticket::kAccount,
    kBranch = stockticket::kBranch,
    kExtra = stockticket::kExtra,
    kExtraLabel = 1923,
    // The ticket's frame and the blank static over its area.
    kTicketFrame = 1902,
    kTicketStatic = 2598,
    kOrBetter = 1855,
    kNoRouteAway = 2656,
    kBooth = stockticket::kBooth,
    kHidden = 3135,
    kMaxLabel = 2456,
    kMaxShow = stockticket::kMaxShow,
    kMaxSpin = 3371,
    kMinLabel = 3896,
    kMinQuantity = stockticket::kMinQuantity,
    kMinSpin = 3372,
    kMpl = 3562,
    kPostOnly = 3561,
    kNyseImbalanceOnly = stockticket::kNyseImbalanceOnly,
    kLocated = 3175,
    kLocateLabel = 3579,
    kLocateCode = 3580,
    kSend = 1926,
    kClear = 1924,
    kMasterList = 3263,
    kLink = 3266,
    kNasdaqCrossLabel = 3018,
    kNasdaqCross = 2948,
    kNasdaqRouteLabel = 3017,
    kNasdaqRoute = 3019,
    kNasdaqImbalanceOnly = 3020,
    kSystemHours = 3023,
    kPrincipalTrade = 3024,
    kAnonymous = 3153,
    kDriver = 3592,
    kTemplates = stockticket::kTemplates,
    kLinkCombo = 3588,
    // The sweep options.
    kBalanceOption = 2652,
    kUpdateMaxSharesOption = 2960,
    kResetSweep = 2963,
    // RSP mode: quotes from the RSP provider take the routes' place.
    kRsp = 3803,
    // The default side boxes: a sell goes short, a buy covers.
    kDefaultToLabel = 2349,
    kDefaultShort = 1907,
    kDefaultCover = 3134,
    // The broker algorithm panel's labels (the panel stands in the NASDAQ
    // rows' place).
    kAlgorithmLabel = 3343,
    kMinVolumeLabel = 3345,
    kMaxVolumeLabel = 3346,
    kAggressivenessLabel = 3347,
    kTriggerLabel = 3344,
    // The cross pane: the two customers with their branches, the cross
    // types and the sweep-and-print controls.
    kCrossBuyLabel = 3125,
    kCrossSellLabel = 3126,
    kCrossBuyCustomer = stockticket::kBuyCustomer,
    kCrossBuyBranch = stockticket::kBuyBranch,
    kCrossSellCustomer = stockticket::kSellCustomer,
    kCrossSellBranch = stockticket::kSellBranch,
    kCrossShort = 3131,
    kActConfig = 3513,
    kRegNmsExempt = 3515,
    kPegDiscretion = stockticket::kPegDiscretion,
    kQuickPegDiscretion = 3044,
  };
  // The ticket's height in dialog units under its top.
  static constexpr int kHeight = 90;
  static constexpr const char *kDefaultRoute = "DEFAULT";

  // The window's side of the ticket: its symbol box and what runs when the
  // account changes (the quote display).
  struct Host {
    int symbolControl = 0;
    // The window's controls, for the kind of the focused one.
    const plat::DialogTemplate *controls = nullptr;
    std::function<std::string()> symbol{};
    std::function<void()> accountChanged{};
    // Whether the Books menu item of the symbol's market is checked; a
    // cross is offered only then.
    std::function<bool(const std::string &symbol)> crossBookShown{};
    // The book's rows as the lists show them, for the cross's sweep list and
    // snapshot (null: an empty book).
    const StockPncSides *book = nullptr;
    // The route of a market centre's order (a cross's sweep orders).
    std::function<std::string(const std::string &marketCentre)> routeForMarketCenter{};
    // Whether the symbol box holds the window's symbol.
    std::function<bool()> symbolInBox{};
    // The master link was set or cleared: a linked extended ticket follows.
    std::function<void()> linkChanged{};
    // The trader chose or typed the account or the branch: a linked
    // extended ticket follows too.
    std::function<void()> customerTyped{};
    // While the pop-up ticket takes the orders, its "Located" follows the
    // locate refreshes of this one.
    std::function<void()> popUpLocate{};
    // The sweep panel back to its start.
    std::function<void()> resetHitBidTakeOffer{};
    // The RSP quotes changed: the book and the quote line are rebuilt.
    std::function<void()> rspQuotesChanged{};
    // Whether the window's ticket is the embedded one: its labels and boxes
    // then stand on the ticket's colour (null: the pane leaves the
    // controls' colours alone).
    std::function<bool()> embedded{};
    // The whole window starts over as for a new symbol (null: the ticket's
    // own half only).
    std::function<void()> resetForNewSymbol{};
    // A pasted order was filled whole: the window closes.
    std::function<void()> close{};
    // The pop-up ticket: its owner's fields, its own checks and send.
    bool popUp = false;
    // The pop-up's owner's linked master order (none: not linked): its
    // children are the pop-up's sends too.
    std::function<std::optional<StockPncMasterFacts>()> ownerMaster{};
  };
  using CommandHook = std::function<void(int id, std::function<void()> handler, int code)>;

  // view: null leaves the ticket without a station (nothing is sent).
  StockPncTicketPane(plat::CWndModel &window, StockPncTicketView *view, Host host);

  // The ticket's controls, from the dialog unit row top on.
  static void AddControls(std::vector<plat::ControlTemplate> &controls, int top);
  // The handlers, bound through the window's command table.
  void Bind(const CommandHook &hook);
  // The window exists: the lists are filled and "DEFAULT" chosen.
  void OnInitDialog();
  // A route the document learnt: added to the route list once.
  void AddRoute(const std::string &route);

  void SetSide(char code, bool applyDefaultBoxes);
  char SideCode() const { return m_sideCode; }
  const std::string &SideText() const { return m_sideText; }
  plat::ColorRef TicketColour() const { return SideGroupColour(SideGroupOf(m_sideCode)); }
  // The embedded ticket's labels and boxes take the ticket's colour; with
  // the pop-up ticket in use they take the platform's again.
  void ApplyControlColours();
  // Where the orders are filled: the embedded ticket's controls are shown
  // while the window embeds it (those its rules offer, as they offer them)
  // and all hidden while the pop-up ticket takes the orders. Nothing
  // happens for the pop-up's own ticket.
  void ApplyPlacement();
  // Send shows the side's picture.
  const CSendOrderButton &SendButton() const { return m_sendButton; }

  void OnBuy();
  void OnSell();
  void OnBuyToCover();
  // "Short" and "Exempt" share the handler; the focused box decides.
  void OnShortOrExempt();
  void OnClear();
  void OnMarketPrice();
  void OnClosePrice();
  void OnHidden();
  // "P / D": checked, the peg and discretion entries are asked for (the box
  // stays checked when either is given); unchecked, both are emptied.
  void OnPegDiscretion();
  const std::string &PegItem() const { return m_peg; }
  const std::string &DiscretionItem() const { return m_discretion; }
  // "QuickPD": a click applies a stored quick entry or makes a new one; a
  // right double click deletes one. The menus drop below the button and
  // leave the focus on "P / D".
  void OnQuickPD();
  void DeleteQuickPD();
  // The NASDAQ route list follows "NoRouteAway" on SOES and DATK.
  void OnNoRouteAway();
  // The NASDAQ cross list sets the time in force and the NASDAQ
  // "Imbalance Only" box.
  void OnNasdaqCrossChange();
  // The broker algorithm panel: shown for the broker destinations and the
  // foreign exchanges, its two lists filled for the destination.
  void UpdateAlgoPanel();
  void OnStartTime();
  void OnEndTime();
  void OnRouteChanged();
  void OnAccountChanged(bool fromSelection);
  void OnAccountKillFocus();
  // "Located" and the locate code: shown for short sales of accounts that
  // locate themselves, the code list from the recent codes.
  void UpdateLocateControls(bool accountFromSelection);
  const std::string &Account() const { return m_account; }
  bool AccountChosen() const { return m_accountChosen; }
  // The window's default account for a new symbol (not when the user chose
  // one).
  void SetDefaultAccount(const std::string &account);

  // --- RSP quotes
  // "RSP": the ticket asks the provider for quotes and trades on them; the
  // route box holds the quotes' names.
  void OnRSP();
  void SetRspMode(bool on);
  bool RspMode() const { return m_rspMode; }
  const std::map<std::string, RSPQuote> &RspQuotes() const { return m_rspQuotes; }
  // The box is offered for London symbols only; leaving one ends the mode.
  void FollowSymbolForRsp(const std::string &symbol);
  // The provider's answer: the quote "NITERSP" and its route entry.
  void OnQuote(const dov::CDovFixExt &answer) override;

  // --- the cross pane and the cross send
  // "Cross" (1454) and the cross pane's "Short" (3131).
  void OnCross();
  void OnCrossShort();
  // The pane follows the side and the route.
  void UpdateCrossControls();
  // "P / D" and "QuickPD": peg-and-discretion routes, and peg crosses on
  // CBSX, of the embedded ticket.
  void UpdatePegDiscretionControls();
  // A cross-type button clicked: its value becomes the default type.
  void OnCrossType(int button);
  // A cross, or a sweep and print on a "SWPPRNT" route, from the pane.
  StockTicketSendResult SendCrossOrder();

  // --- a customer order pasted for a principal fill
  // The ticket, the cross pane and the trade report's dialog from the
  // order; the window's own controls are the window's.
  void PasteOrder(const StockPncPasteRequest &request);
  // After the print of a sweep and print: the put-out filed, the principal
  // fill booked and the customer's fill reported (the window closes when
  // the whole remaining quantity was filled).
  void ReportPastedOrderFill(const std::string &printId);
  // "ACT Config": the dialog with the ticket's price and quantity; OK gives
  // them back to the ticket.
  void OnActConfig();
  CPrintToACT *PrintToAct() const { return m_printToAct.get(); }
  const std::optional<StockPncPastedOrder> &PastedOrder() const { return m_pasted; }

  // The route text after the "DEFAULT" rule and the destination it names
  // (a pop-up's for its owner's link).
  std::string RouteText() const;
  std::string Destination() const;
  // The destination of the route box's text as it stands, "DEFAULT" resolved
  // as itself: "Hidden" works it out so.
  std::string RouteBoxDestination() const;
  // The destination "NoRouteAway", "Hidden", "Max", "Min", "P / D" and
  // "Booth" follow: the window's route box, the pop-up's one destination.
  std::string OptionsDestination() const;
  std::string OptionsDestinationText() const;

  // The ticket as the checks and the builder read it.
  StockTicketForm Form() const;
  StockTicketOptions Options() const;
  // Send (1926): checks, builds and sends; a refusal is shown with its box
  // and focus and nothing is sent.
  StockTicketSendResult OnButtonSendOrder();
  // Enter on a ticket control sends; a letter typed with the focus nowhere,
  // on a list or on a button starts a new symbol.
  bool PreTranslateMessage(const plat::KeyMessage &message);

  // A click on the book or a quote: cleared, then side, quantity (0: the
  // initial quantity), price, time in force and route from the request.
  void FillFromClick(const StockPncFillRequest &request, int32_t initialQuantity);
  // The quantity the last click put into the ticket, and whether the trader
  // changed it by hand since (set when the quantity edit loses the focus
  // holding another number).
  int32_t ClickQuantity() const { return m_clickQuantity; }
  bool QuantityEdited() const { return m_quantityEdited; }
  void OnQuantityKillFocus();
  // The pop-up ticket's fill and quantity box stand for this ticket's.
  void SetClickQuantity(int32_t quantity) { m_clickQuantity = quantity; }
  void NoteQuantityTyped(const std::string &text);
  // A new symbol forgets both.
  void ForgetClickQuantity();
  // The ticket's half of a new symbol: "Hidden" unchecked and its command
  // run, the master list emptied, Clear, and the click quantity forgotten.
  void ResetForNewSymbol();
  // The strategy template list: a blank item, then the document's templates
  // (the home branch's only, when the manager hides the others).
  void FillStrategyTemplates();
  // "Bid/Offer for Balance" and "Update Max Shares when Sweep Complete" take
  // turns; "Reset" shows with the second. Each resets the sweep panel.
  void OnBalanceOption();
  void OnUpdateMaxSharesOption();
  void OnResetSweep();
  // Fills the ticket from an order, which becomes its source order.
  void PrefillFromOrder(const StockTicketPrefill &order);
  // "Min" takes a source order's minimum where the destination takes one
  // (none, or one that is no quantity: empty).
  void TakeMinQuantity(const StockTicketPrefill &order);
  const std::optional<StockTicketSourceOrder> &SourceOrder() const { return m_source; }

  // The plain send: the linked master's manual child, else the order text
  // through the document (oneClick: no confirmation).
  StockTicketSendResult SendOrder(bool oneClick);

  // --- the master-order link
  // "Link": the masters of the window's symbol into the master list.
  void OnLink();
  // A choice in the master list links the window to it.
  void OnMasterChosen();
  void SetLinkToMasterOrder(const std::string &key);
  // The settings were applied again: the ticket takes the trader's current
  // branch, unless a linked master's branch stands in it.
  void TakeCurrentBranch();
  void ClearLinkToMasterOrder();
  // Side, price and quantity from the linked master.
  void RefreshFromMasterOrder();
  // The link combo (3588) gets the session's lists, baskets and masters
  // after what it holds, the current list or basket chosen; then it hides
  // until a MASTER route shows it.
  void FillLinkCombo();
  // The key of the link combo's chosen entry; empty for none.
  std::string LinkComboChoice() const;
  // The route table's names, without MASTER routes while linked.
  void RebuildRouteList();
  const std::string &LinkedMaster() const { return m_masterKey; }
  const StockPncMasterFacts &LinkedMasterFacts() const { return m_master; }
  bool IsLinked() const { return !m_masterKey.empty(); }
  // The quantity the last refill put into the ticket.
  int32_t LastQuantity() const { return m_lastQuantity; }

private:
  StockPncMasterView *Masters() const { return m_view ? m_view->Masters() : nullptr; }
  // False while the placement last applied gives the window's orders to
  // the pop-up ticket: this ticket's controls are then offered nowhere.
  bool Placed() const { return !m_placedEmbedded || *m_placedEmbedded; }
  // The route's rules without the placement.
  void RefreshRouteControls();
  // While the pop-up takes the orders, what the rules offered is hidden
  // again.
  void HideForPopUp();
  // A route name's destination for the ticket's symbol and link (the name
  // itself when the station has none); none in RSP mode.
  std::string ResolveRoute(const std::string &route) const;
  // The linked master's side, "Cover" checked for a master that covers.
  void TakeMasterSide();
  // The pop-up's owner's master; none for the window's own ticket.
  std::optional<StockPncMasterFacts> OwnerMaster() const;
  // The window's link, or the pop-up owner's: routes resolve for a child.
  bool LinkedForRoutes() const { return IsLinked() || OwnerMaster().has_value(); }
  const StockPncRouteRules &RouteRules() const {
    return m_host.popUp ? kStockPncPopUpRouteRules : kStockPncWindowRouteRules;
  }
  // The pop-up's venue options for the destination, and its width to the
  // last one shown (narrowed to the area's left edge when none is).
  void ApplyPopUpVenueLayout(const std::string &destination);
  void ShowNasdaqPanel(bool show);
  void WidenPopUpTo(int id);
  // The branch boxes by the trader's rights and the extra-customer field by
  // "ShowExtraCustomerField"; the cross's branches and the extra field only
  // in the embedded ticket.
  void ApplyAccountControls(bool embedded);
  void SetHeldControls(bool enabled);
  static void AddCrossControls(std::vector<plat::ControlTemplate> &controls, int top);
  void BindCross(const CommandHook &hook);
  // Whether the destination offers a cross; a cross no longer offered is
  // dropped. False when the refresh ends there.
  bool UpdateCrossSide(const std::string &destination);
  void SetCrossGroupSide(char code);
  bool CrossOn() const;
  static void AddAlgoControls(std::vector<plat::ControlTemplate> &controls, int row, int nextRow);
  std::optional<int32_t> PickerTime(int check, int picker) const;
  void AddMissingRoutes();
  plat::ControlSurface &S() const { return m_window.Surface(); }
  bool Checked(int id) const { return S().GetCheck(id) == 1; }
  void ShowRefusal(const StockTicketRefusal &refusal);
  // The form's checks before a send's first box; a refusal is shown and
  // the result says so (none).
  std::optional<StockTicketVerdict> CheckForm(const StockTicketForm &form, StockPncTicketStation &station,
                                              StockTicketSendResult &result);
  int MaxShowFor(const std::string &destination) const;

  // "QuickPD"'s right double click opens the delete menu.
  class QuickPegButton final : public plat::CControlModel {
  public:
    explicit QuickPegButton(StockPncTicketPane &pane) : m_pane(pane) {}
    bool OnRButtonDblClk() override;

  private:
    StockPncTicketPane &m_pane;
  };

  plat::CWndModel &m_window;
  StockPncTicketView *m_view;
  Host m_host;
  char m_sideCode = 0;
  std::string m_sideText;
  std::string m_account;
  bool m_accountChosen = false;
  bool m_sending = false;
  bool m_locateGuard = false;
  std::string m_masterKey;
  StockPncMasterFacts m_master;
  std::vector<std::string> m_masterChoices;
  std::vector<std::string> m_linkChoices;
  int32_t m_lastQuantity = 0;
  int32_t m_clickQuantity = 0;
  bool m_quantityEdited = false;
  bool m_algoGuard = false;
  bool m_crossGuard = false;
  bool m_rspMode = false;
  std::map<std::string, RSPQuote> m_rspQuotes;
  std::optional<StockTicketSourceOrder> m_source;
  std::string m_peg, m_discretion;
  CSendOrderButton m_sendButton;
  // The placement last applied (none before the first).
  std::optional<bool> m_placedEmbedded;
  // "Max" and "Min" step by a round lot.
  StockPncQuantitySpin m_maxSpin;
  StockPncQuantitySpin m_minSpin;
  QuickPegButton m_quickPegButton{*this};
  // The pasted customer order (as pasted; read again from the station when
  // used), its trade report's dialog and whether the put-out is filed.
  std::optional<StockPncPastedOrder> m_pasted;
  std::unique_ptr<CPrintToACT> m_printToAct;
  bool m_filePutOut = false;
  // The pasted order as it stands now; none when it has gone.
  std::optional<StockPncPastedOrder> CurrentPastedOrder() const;
  bool SendPrincipalFill(const StockPncPastedOrder &order, const std::string &customerExtra, std::string &text);
  bool SendCustomerFillReport(const StockPncPastedOrder &order, std::string &text);
  bool PrincipalCreditGate();
};

} // namespace qel
