#pragma once
// What the blotter's order actions need of the document, as roles: the
// change request of a working order, the senders, the parent-order links,
// the groups, the strategies, the windows and the trader's answers. The
// document implements them all as one BlotterLogicHost and offers it to
// the modules; tests use the recording fake in testing/.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/logic/BlotterGroups.h"
#include "app/orders/transmission/RouterOutbox.h"

namespace qel {

class BatchCreditChecker;
class CustomerPositionCollection;
class DotOrder;
class NewOrderRequest;
class StrategyTemplate;
class TransmissionHost;
class olvItem;

// The two fields of an account's customer record a change of customer
// compares.
struct CustomerCompanyFacts {
  std::string companyCode;
  bool inHouse = false;
};

// A parent order's strategy as the blotter's strategy actions see it.
struct ParentStrategyFacts {
  std::string name;         // the parent order's name
  int32_t openQuantity = 0; // quantity the parent has left to work
  size_t strategies = 0;    // strategies attached
  int32_t state = -1;       // the first strategy's state; -1 none
  int32_t kind = -1;        // 0 base, 1 VWAP, 2 MaxShow; -1 none
  bool hasAdjustWindow = false;
  size_t commentaryLines = 0;
};

// The three classes of child-order queue the router announces.
enum class StrategyQueueClass { kListed, kOtc, kOption };
struct StrategyQueues {
  std::string child;    // "SLAVELISTED", "SLAVEOTC" or "SLAVEOPTION"
  std::string fallback; // the class's default queue
};

// How a strategy made from a template goes onto its parent.
struct StrategyAttach {
  bool driven = false;
  std::string driver;          // the driver order's name when driven
  int32_t partialQuantity = 0; // above 0: the parent's old strategy is
                               // removed (children kept) and the new one
                               // works this much
};

// The blotter's order actions ask the document through small roles, so a
// part of them or a test takes only the role it uses; the document answers
// them all as one BlotterLogicHost.

// The change-price path: the replace of a working order, the senders, the
// stingy re-send table and a row's change of price by text.
class BlotterOrderChanges {
public:
  virtual ~BlotterOrderChanges() = default;
  // The replace of a working order at a new price text; false when the
  // order cannot be described as a request.
  virtual bool BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) = 0;
  // The document's new-order sender (no rate limit, credit and limit checks).
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route) = 0;
  // Cancels the order without asking.
  virtual bool CancelOrder(DotOrder &order) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  // Re-prices a child through its parent order.
  virtual bool ChangeChildPrice(DotOrder &child, const std::string &priceText) = 0;
  // Stingy orders: cancelled, then sent again at the new price when the
  // cancel is confirmed.
  virtual bool IsStingy(DotOrder &order) = 0;
  virtual void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) = 0;
  // Setting "ConfirmOrderTransmit".
  virtual bool ConfirmsOrderTransmit() = 0;
  virtual bool IsExecutionOnlyBranch(const std::string &branch) = 0;
  // The send confirmation of a request; true for OK.
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
  // The trader id and the dialog that asks an order's new price (nullopt:
  // cancelled).
  virtual std::string TraderId() = 0;
  virtual std::optional<std::string> AskOrderPrice(DotOrder &order, const std::string &current) = 0;
  // The document's common send step of a text order; true when sent.
  virtual bool SendOrderMessage(const TextOrderSend &send) = 0;
  // The order's fields for its text change; nullopt when unreadable.
  virtual std::optional<TextChangeFields> TextChangeFieldsOf(DotOrder &order) = 0;
};

// What the blotter reads of an order beyond its record: its parent and
// child links, its strategy's state, its underlying and security.
class BlotterOrderFacts {
public:
  virtual ~BlotterOrderFacts() = default;
  virtual bool IsChildOrder(DotOrder &order) = 0;
  // The name of the child's parent order; empty when either link is missing.
  virtual std::string GetParentName(DotOrder &child) = 0;
  // The parent of a child (or the order itself when it is a parent) finds
  // priceText outside its own price.
  virtual bool IsOutsideParentPrice(DotOrder &order, const std::string &priceText) = 0;
  virtual bool IsParentOrderFromOms(DotOrder &order) = 0;
  virtual bool IsParentOrder(DotOrder &order) = 0;
  // -1 when the order is no parent order or its parent has no strategy,
  // else the strategy's state (2 running).
  virtual int StrategyStateOf(DotOrder &order) = 0;
  virtual bool IsReadyForStrategy(DotOrder &order) = 0;
  // The underlying (a stock's symbol, an option's underlying symbol) and
  // the security key of an order.
  virtual std::string UnderlyingOf(DotOrder &order) = 0;
  virtual std::string SecurityKeyOf(DotOrder &order) = 0;
  // A floating conditional row whose order prices in a foreign currency.
  virtual bool IsForeignCurrencyFloating(olvItem &row) = 0;
};

// The trader: questions, messages, the shift key, and the credit-server
// gate the selection's actions ask first.
class BlotterTraderAnswers {
public:
  virtual ~BlotterTraderAnswers() = default;
  // A Yes/No question (true for Yes) and a plain message.
  virtual bool AskYesNo(const std::string &text, const std::string &caption) = 0;
  virtual void ShowMessage(const std::string &text) = 0;
  virtual bool IsShiftDown() = 0;
  // The credit-server gate and its refusal.
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // A system-modal Yes/No question and an error box.
  virtual bool AskSystemYesNo(const std::string &text) = 0;
  virtual void ShowError(const std::string &text) = 0;
};

// Baskets, lists and pairs as the blotter's rows find and command them.
class BlotterGroupRows {
public:
  virtual ~BlotterGroupRows() = default;
  // Finds the basket or list, makes it the current one and posts the
  // command to the main window; false when it is not found.
  virtual bool OpenGroupCommand(const GroupKey &key, int command) = 0;
  virtual PairFound FindPair(const GroupKey &key) = 0;
  // The orders of the list found by key; nullopt when it is not found.
  virtual std::optional<std::vector<DotOrder *>> FindListOrders(const GroupKey &key) = 0;
  // Pause 0, resume 1, stop 2, detail window 3 of the pair found by key.
  virtual void PairCommand(const GroupKey &key, int what) = 0;
  // The first and second leg symbols of the pair found by key.
  virtual std::optional<std::pair<std::string, std::string>> PairLegSymbols(const GroupKey &key) = 0;
  // The basket row's own cent step.
  virtual void StepBasketPrice(const GroupKey &key, int cents, bool confirm) = 0;
};

// The cancels of rows that are not plain orders, and the document's own
// cancel of an order.
class BlotterCancels {
public:
  virtual ~BlotterCancels() = default;
  // Setting "ConfirmCancel" of section "Input".
  virtual bool ConfirmsCancel() = 0;
  virtual bool HasCrossCollection() = 0;
  // Cancels the cross found by station and id; false when none is found.
  virtual bool CancelCross(const std::string &station, const std::string &id, bool ask) = 0;
  virtual void CancelConditionalOrder(olvItem &row, bool confirm) = 0;
  // The ping or spray order by "station_id", asked to cancel itself.
  virtual void ConfirmCancelPing(const std::string &key) = 0;
  virtual void ConfirmCancelSpray(const std::string &key) = 0;
  // The document's cancel, with its own confirmation when confirm is set;
  // true only when the cancel went to the router.
  virtual bool CancelOrderAsking(DotOrder &order, bool confirm) = 0;
};

// Spreads: found by key, cancelled through the router's door, re-priced.
class BlotterSpreads {
public:
  virtual ~BlotterSpreads() = default;
  // Setting "ChangePriceFromZero" of section "Spread".
  virtual bool ChangesSpreadPriceFromZero() = 0;
  virtual bool HasSpreadCollection() = 0;
  virtual std::optional<SpreadRowFacts> FindSpread(const GroupKey &key) = 0;
  // A spread's cancel through the router's door: 0 accepted, the door's or
  // the session's refusal otherwise (a station without a session refuses).
  virtual int CancelSpreadAtRouter(const RouterSpreadCancel &cancel) = 0;
  // Cancels, without asking, every leg with leaves and no pending cancel.
  virtual void CancelSpreadLegs(const GroupKey &key) = 0;
  // Registers the spread's re-send at the price once its cancel is out.
  virtual void AddSpreadPriceChange(const GroupKey &key, const std::string &priceText) = 0;
  // The dialog that asks a spread's new price (nullopt: cancelled).
  virtual std::optional<std::string> AskSpreadPrice(const SpreadRowFacts &spread) = 0;
  // The first leg of the spread found by key that has an order.
  virtual DotOrder *FirstSpreadLegOrder(const GroupKey &key) = 0;
};

// Share totals and allocations: the send path's view of the document, the
// clock, the credit sources and the allocation counters.
class BlotterAllocationDesk {
public:
  virtual ~BlotterAllocationDesk() = default;
  // The send path's view of the document: trader, branch and station, the
  // router link, the order collection, securities, boxes, notices and
  // currencies. Null while the document has none.
  virtual TransmissionHost *GetSendHost() = 0;
  // No document yet, or the document replays the day (start-up mode).
  virtual bool IsStartingUp() = 0;
  // The system time as a file time (100-nanosecond units).
  virtual int64_t GetSystemFileTime() = 0;
  // The credit-limit server's batch check; null without a processor.
  virtual BatchCreditChecker *GetCreditServer() = 0;
  // The station's own customer positions; null without them.
  virtual CustomerPositionCollection *GetCustomerPositions() = 0;
  // The allocation counters: the type-X counter (allocation ids) or the
  // text-record counter; each call advances the counter.
  virtual std::string NextAllocationSequence(bool typeX) = 0;
  virtual void LinkAllocationSequence(const std::string &sequence, const std::string &allocationId) = 0;
  // Setting "FirmOnHeader" of section "Input".
  virtual std::string GetFirmOnHeader() = 0;
};

// A change of customer: the trader's rights, the routes and the customer
// records it compares, and the group rows the document changes itself.
class BlotterAccountChanges {
public:
  virtual ~BlotterAccountChanges() = default;
  virtual bool HasTraderPermission(const std::string &name) = 0;
  virtual std::string TranslateCmsRoute(const std::string &route) = 0;
  // The account's customer record, made when unknown; none for an account
  // that cannot have one.
  virtual std::optional<CustomerCompanyFacts> FindOrAddCustomerCompany(const std::string &account) = 0;
  // A basket, list, spread, pair, cross, spray or ping row's change of
  // account, handed to the document's own command. False when the document
  // has no collection of that kind (the row then takes the order path).
  virtual bool ChangeGroupRowAccount(olvItem &row) = 0;
};

// The street-fill tickets: one for the set, or one for a single order.
class BlotterStreetFills {
public:
  virtual ~BlotterStreetFills() = default;
  virtual int FillOnTheStreet(std::vector<DotOrder *> orders) = 0;
  virtual int FillOneOnTheStreet(DotOrder *order) = 0;
};

// The strategy of a parent order: read, made from a template, run, halted.
class BlotterStrategies {
public:
  virtual ~BlotterStrategies() = default;
  // Nullopt when the order is no parent order.
  virtual std::optional<ParentStrategyFacts> ParentStrategyOf(DotOrder &order) = 0;
  // The document's table of driver orders ("Assign as Driver...").
  virtual bool IsDriverOrder(const std::string &parentName) = 0;
  virtual std::string StrategyTemplateName(StrategyTemplate &strategyTemplate) = 0;
  // The kind of the strategy the template makes; -1 when it makes none.
  virtual int32_t StrategyTemplateKind(StrategyTemplate &strategyTemplate) = 0;
  // Makes the strategy, attaches it to the parent and assigns it; false
  // when none could be made.
  virtual bool AttachStrategy(DotOrder &parent, StrategyTemplate &strategyTemplate, const StrategyAttach &attach) = 0;
  virtual void ChangeStrategyState(DotOrder &parent, int32_t state) = 0;
  // Cancels every child with open quantity through the parent-order manager.
  virtual void CancelAllChildren(DotOrder &parent) = 0;
  // State ERROR and a "HALT" banner in the strategy's log.
  virtual void HaltStrategy(DotOrder &parent) = 0;
  virtual void ShowStrategyCommentary(DotOrder &parent) = 0;
};

// The markets a parent's child orders go to: the symbol's market, the
// router's child queues and the stock quotes.
class BlotterChildMarkets {
public:
  virtual ~BlotterChildMarkets() = default;
  virtual bool IsExchangeListedSymbol(const std::string &symbol) = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  virtual StrategyQueues OutQueuesOf(StrategyQueueClass queueClass) = 0;
  virtual bool IsStockQuoteConnected() = 0;
};

// The adjustment of running strategies, alone or as a group.
class BlotterStrategyAdjusts {
public:
  virtual ~BlotterStrategyAdjusts() = default;
  // Setting "AdjustLimit" of section "Strategy" (written back when read).
  virtual int32_t AdjustLimit() = 0;
  // The first parent's strategy can be adjusted with the other's.
  virtual bool CanAdjustTogether(DotOrder &first, DotOrder &other) = 0;
  // Sizes below a normal trading unit, and the parent has reached the
  // strategy's threshold for them.
  virtual bool LeadsAdjustGroup(DotOrder &parent) = 0;
  // One adjust window for the group; false when it failed.
  virtual bool OpenAdjustWindow(const std::vector<DotOrder *> &group) = 0;
};

// The windows of the blotter's rows the document answers for: the replace
// chain, the details, the point-and-click and group windows, the option
// and FX windows' look-ups.
class BlotterRowWindows {
public:
  virtual ~BlotterRowWindows() = default;
  // The orders that replaced the order and that it replaced; null at the
  // end of the chain.
  virtual DotOrder *NextInChain(DotOrder &order) = 0;
  virtual DotOrder *PreviousInChain(DotOrder &order) = 0;
  virtual void OpenOrderDetails(DotOrder &order) = 0;
  // The stock point-and-click window with the order embedded (the document
  // refuses by its setting and window limit).
  virtual void OpenPointNClickForOrder(DotOrder &order, uint8_t flag) = 0;
  // The basket's P&L window, or the list's analysis window with the list
  // made current; nothing for a basket or list no longer known.
  virtual void OpenBasketWindow(const std::string &branch, int32_t dateKey, const std::string &station,
                                const std::string &id) = 0;
  virtual void OpenListWindow(const std::string &branch, const std::string &station, const std::string &id) = 0;
  // The underlying of an option symbol's security (found or added); nullopt
  // when there is no security.
  virtual std::optional<std::string> OptionUnderlyingOf(const std::string &optionSymbol) = 0;
  // Setting "Reuse" of section "OptionPointNClick".
  virtual bool ReusesOptionPointNClick() = 0;
  // The quote-display settings show and entitle option quotes.
  virtual bool ShowsOptionQuotes() = 0;
  // The FX order window of a symbol with the order; false when the document
  // has no FX window list or none opened.
  virtual bool OpenFxTradeWindow(const std::string &symbol, DotOrder *order) = 0;
};

// Windows a station may lack: each opens nothing by default, and the
// action that asked for it has nothing else to do.
class BlotterOptionalWindows {
public:
  virtual ~BlotterOptionalWindows() = default;
  // The multi-order change-price window over the rows (modeless); its OK
  // sends each change through olvBusinessLogic::SendChangePrice.
  virtual void OpenChangePriceEx(const std::vector<olvItem *> &) {}
  // A foreign-currency floating row's trade display.
  virtual void OpenForeignCurrencyTrade(olvItem &) {}
  // The multi child-order dialog over the rows (modal) and the single
  // child-order window of a parent (modeless, no owner).
  virtual void OpenMultiChildOrder(const std::vector<olvItem *> &, bool /*street*/, int32_t /*value*/) {}
  virtual void OpenSingleChildOrder(DotOrder & /*parent*/, bool /*street*/) {}
  // The strategy's own adjust window (nothing when it has one open).
  virtual void OpenOwnAdjustWindow(DotOrder &) {}
  virtual void BringAdjustWindowToTop(DotOrder &) {}
  virtual void OpenOptionSpreadFromOrders(const std::vector<DotOrder *> &) {}
  virtual void OpenCrossOrder(DotOrder &, DotOrder &) {}
  virtual void OpenStockOrderBarForOrder(DotOrder &) {}
  virtual void OpenStockOrderBar(const std::string & /*side*/, const std::string & /*symbol*/, int32_t /*quantity*/,
                                 const std::string & /*account*/) {}
  virtual void OpenStockPointNClick(const std::string & /*symbol*/, int32_t /*quantity*/, DotOrder * /*parent*/,
                                    const std::string & /*account*/, const std::string & /*text*/) {}
  // An empty option symbol opens the underlying's window alone.
  virtual void OpenOptionPointNClick(const std::string & /*underlying*/, const std::string & /*optionSymbol*/,
                                     DotOrder * /*parent*/, bool /*reuse*/, const std::string & /*account*/) {}
  // The book FX trade window.
  virtual void OpenBookFxTrade() {}
  virtual void ShowInOptionPointNClickLite(const std::string & /*symbol*/, const std::string & /*account*/,
                                           DotOrder * /*order*/) {}
  // The stock or option point-and-click window that suits the order, given
  // the order (route: the option ticket's route text, empty for the order's
  // own; work: a worked order).
  virtual void OpenPointNClickForSymbol(DotOrder & /*order*/, const std::string & /*route*/, bool /*work*/) {}
};

// The whole of what the blotter's order actions ask, for the document that
// answers it as one object; the actions take it as its roles.
class BlotterLogicHost : public virtual BlotterOrderChanges,
                         public virtual BlotterOrderFacts,
                         public virtual BlotterTraderAnswers,
                         public virtual BlotterGroupRows,
                         public virtual BlotterCancels,
                         public virtual BlotterSpreads,
                         public virtual BlotterAllocationDesk,
                         public virtual BlotterAccountChanges,
                         public virtual BlotterStreetFills,
                         public virtual BlotterStrategies,
                         public virtual BlotterChildMarkets,
                         public virtual BlotterStrategyAdjusts,
                         public virtual BlotterRowWindows,
                         public virtual BlotterOptionalWindows {};

// The roles the blotter's order actions are made over, one for each of
// their parts: a test hands the fakes of the roles it drives.
struct BlotterLogicRoles {
  BlotterOrderChanges &changes;
  BlotterOrderFacts &facts;
  BlotterTraderAnswers &trader;
  BlotterGroupRows &groups;
  BlotterCancels &cancels;
  BlotterSpreads &spreads;
  BlotterAllocationDesk &desk;
  BlotterAccountChanges &accounts;
  BlotterStreetFills &streetFills;
  BlotterStrategies &strategies;
  BlotterChildMarkets &markets;
  BlotterStrategyAdjusts &adjusts;
  BlotterRowWindows &rowWindows;
  BlotterOptionalWindows &optionalWindows;
};

// The roles of one object that answers them all (the document's).
inline BlotterLogicRoles RolesOf(BlotterLogicHost &host) {
  return {.changes = host,
          .facts = host,
          .trader = host,
          .groups = host,
          .cancels = host,
          .spreads = host,
          .desk = host,
          .accounts = host,
          .streetFills = host,
          .strategies = host,
          .markets = host,
          .adjusts = host,
          .rowWindows = host,
          .optionalWindows = host};
}

} // namespace qel
