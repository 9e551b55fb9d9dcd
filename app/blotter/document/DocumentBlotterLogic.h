#pragma once
// What the blotter's order actions ask of the document: a working order's
// replace at a new price, the senders, the parent-order links and the
// trader's answers. Offered to the blotter logic module, which is made
// after it. A child order is re-priced through the parent its record names.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/document/BlotterDriverOrders.h"
#include "app/blotter/document/BlotterRegistry.h"
#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/foundation/DocumentModule.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/tools/pairs/CurrentPairChoice.h"

namespace qel {

class RouteGroupBook;
class BlotterLogicSource;

class AllocationStoreSource;
class ApplierRole;
class COrderDetails;
class ConditionalOrderManager;
class BatchCreditChecker;
class CurrentListChoice;
class DayBasketsSource;
class ListBooks;
class OrderCommandBooks;
class OrderCommands;
class PairEngineSource;
class QuoteSources;
class RouterRole;
class StrategyManagerSource;
class Spread;
class SpreadCollectionSource;
class SpreadIdSource;
class PointNClickOpening;
class MainOrderBook;
class DocumentSpreadRepricer;
class StreetFillDesk;
class CreditServerState;
class DocumentServices;
class MasterOrder;
class SendRole;
class SlaveOrder;
class StationFactsRole;
class StationListsRole;
class SymbolMarkets;

// The replace of the order's open quantity at priceText, naming the order
// it replaces; false (the request left as it was) when the order has no
// open quantity, its own price cannot be read, or priceText is no price.
bool BuildOrderChangeRequest(DotOrder &order, const std::string &priceText, const std::string &station,
                             const std::string &branch, NewOrderRequest &request);

// The price of a change text as the parent orders take it: 0 for market,
// nullopt for a text that is neither a positive price nor "MKT".
std::optional<double> ReadChangePrice(const std::string &priceText);

class DocumentBlotterLogic final : public DocumentModule,
                                   public BlotterLogicHost,
                                   public BlotterWindowSlots,
                                   public BlotterDriverOrders,
                                   public BlotterCurrentGroups,
                                   public CurrentPairChoice {
public:
  DocumentBlotterLogic();
  ~DocumentBlotterLogic() override;
  const char *Name() const override { return "BlotterLogicHost"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;

  // --- BlotterLogicHost
  bool BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override;
  bool CancelOrder(DotOrder &order) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  bool IsChildOrder(DotOrder &order) override;
  std::string GetParentName(DotOrder &child) override;
  bool IsOutsideParentPrice(DotOrder &order, const std::string &priceText) override;
  bool IsParentOrderFromOms(DotOrder &order) override;
  bool ChangeChildPrice(DotOrder &child, const std::string &priceText) override;
  bool IsStingy(DotOrder &order) override;
  void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) override;
  bool AskYesNo(const std::string &text, const std::string &caption) override;
  void ShowMessage(const std::string &text) override;
  bool AskSystemYesNo(const std::string &text) override;
  void ShowError(const std::string &text) override;
  bool ConfirmsOrderTransmit() override;
  // Selection, groups and cancels.
  bool ConfirmsCancel() override;
  bool ChangesSpreadPriceFromZero() override;
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;
  std::optional<SpreadRowFacts> FindSpread(const GroupKey &key) override;
  bool HasSpreadCollection() override;
  int CancelSpreadAtRouter(const RouterSpreadCancel &cancel) override;
  void CancelSpreadLegs(const GroupKey &key) override;
  bool HasCrossCollection() override;
  bool CancelCross(const std::string &station, const std::string &id, bool ask) override;
  bool CancelOrderAsking(DotOrder &order, bool confirm) override;
  // The basket made the current one, or the list found, and the command
  // posted to the main window; false when the group is not known.
  bool OpenGroupCommand(const GroupKey &key, int command) override;
  PairFound FindPair(const GroupKey &key) override;
  // The orders the list of the day holds in its lines.
  std::optional<std::vector<DotOrder *>> FindListOrders(const GroupKey &key) override;
  // Pause, resume and stop of the pair; its detail window opens with the
  // pair windows.
  void PairCommand(const GroupKey &key, int what) override;
  void CancelConditionalOrder(olvItem &row, bool confirm) override;
  bool IsParentOrder(DotOrder &order) override;
  // The parent order's first strategy.
  int StrategyStateOf(DotOrder &order) override;
  bool IsReadyForStrategy(DotOrder &order) override;
  std::string SecurityKeyOf(DotOrder &order) override;
  // Price changes.
  bool IsExecutionOnlyBranch(const std::string &branch) override;
  // The send confirmation; without the frame's dialog nobody said OK.
  bool ConfirmTransmit(const NewOrderRequest &request) override;
  std::string TraderId() override;
  bool SendOrderMessage(const TextOrderSend &send) override;
  std::optional<TextChangeFields> TextChangeFieldsOf(DotOrder &order) override;

  // --- BlotterLogicHost: share totals, allocations, customer changes and
  // street fills.
  TransmissionHost *GetSendHost() override;
  bool IsStartingUp() override;
  int64_t GetSystemFileTime() override;
  BatchCreditChecker *GetCreditServer() override;
  CustomerPositionCollection *GetCustomerPositions() override;
  std::string NextAllocationSequence(bool typeX) override;
  void LinkAllocationSequence(const std::string &sequence, const std::string &allocationId) override;
  std::string GetFirmOnHeader() override;
  bool HasTraderPermission(const std::string &name) override;
  std::string TranslateCmsRoute(const std::string &route) override;
  std::optional<CustomerCompanyFacts> FindOrAddCustomerCompany(const std::string &account) override;
  bool ChangeGroupRowAccount(olvItem &row) override;
  int FillOnTheStreet(std::vector<DotOrder *> orders) override;
  int FillOneOnTheStreet(DotOrder *order) override;
  bool IsShiftDown() override;
  void OpenPointNClickForOrder(DotOrder &order, uint8_t flag) override;
  void OpenBasketWindow(const std::string &branch, int32_t dateKey, const std::string &station,
                        const std::string &id) override;
  void OpenListWindow(const std::string &branch, const std::string &station, const std::string &id) override;
  // Make Spread: the spread ticket, loaded from the orders, on the first
  // order's underlying.
  void OpenOptionSpreadFromOrders(const std::vector<DotOrder *> &orders) override;
  // The cross ticket of the first order's kind, pre-filled from both.
  void OpenCrossOrder(DotOrder &first, DotOrder &second) override;
  // The child tickets, opened by kind with the parents' keys.
  void OpenSingleChildOrder(DotOrder &parent, bool street) override;
  void ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account, DotOrder *order) override;
  void OpenPointNClickForSymbol(DotOrder &order, const std::string &route, bool work) override;
  void OpenMultiChildOrder(const std::vector<olvItem *> &rows, bool street, int32_t value) override;
  // A stock order bar on an order of the day, or prefilled to close a row.
  void OpenStockOrderBarForOrder(DotOrder &order) override;
  void OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                         const std::string &account) override;
  // The currency booking window (kind "BookFxTrade").
  void OpenBookFxTrade() override;
  // The option chain window by kind, on the underlying with the series
  // selected; a parent order is not linked to it yet (logged).
  // Through the document's openers (their window limit and reuse rules);
  // the quantity and the text are not the window's to take.
  void OpenStockPointNClick(const std::string &symbol, int32_t quantity, DotOrder *parent, const std::string &account,
                            const std::string &text) override;
  void OpenOptionPointNClick(const std::string &underlying, const std::string &optionSymbol, DotOrder *parent,
                             bool reuse, const std::string &account) override;

  // --- BlotterLogicHost: strategies of parent orders.
  std::optional<ParentStrategyFacts> ParentStrategyOf(DotOrder &order) override;
  bool IsExchangeListedSymbol(const std::string &symbol) override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  bool IsStockQuoteConnected() override;
  bool IsDriverOrder(const std::string &parentName) override { return m_isDriver && m_isDriver(parentName); }
  // The strategy commands' driver orders (none: no parent is a driver).
  void SetDriverOrders(std::function<bool(const std::string &name)> isDriver) override {
    m_isDriver = std::move(isDriver);
  }
  std::string StrategyTemplateName(StrategyTemplate &strategyTemplate) override;
  int32_t StrategyTemplateKind(StrategyTemplate &strategyTemplate) override;
  // Through the strategy manager once its start-up step made it; false
  // without it, for an order that is no parent, or a template that makes
  // no strategy.
  bool AttachStrategy(DotOrder &parent, StrategyTemplate &strategyTemplate, const StrategyAttach &attach) override;
  void ChangeStrategyState(DotOrder &parent, int32_t state) override;
  void CancelAllChildren(DotOrder &parent) override;
  void HaltStrategy(DotOrder &parent) override;
  void ShowStrategyCommentary(DotOrder &parent) override;
  int32_t AdjustLimit() override;
  // The adjust windows, through the strategies' own operations and the
  // window port.
  void OpenOwnAdjustWindow(DotOrder &parent) override;
  void BringAdjustWindowToTop(DotOrder &parent) override;
  // Two VWAP strategies of equal settings.
  bool CanAdjustTogether(DotOrder &first, DotOrder &other) override;
  // A VWAP strategy working in odd lots: its parent is below the strategy's
  // odd-lot threshold.
  bool LeadsAdjustGroup(DotOrder &parent) override;
  // One strategy's own window, or the group's through the window opener;
  // false when a parent of the group has no VWAP strategy.
  bool OpenAdjustWindow(const std::vector<DotOrder *> &group) override;
  // Windows of the blotter's rows: the replace links, acknowledged first.
  DotOrder *NextInChain(DotOrder &order) override;
  DotOrder *PreviousInChain(DotOrder &order) override;
  // The document's current groups (BlotterCurrentGroups): the order list
  // and the list through the list commands, the basket through the day's
  // baskets, a pair, spread or cross kept here.
  void ClearCurrentGroups() override;
  bool SetCurrentGroup(const GroupKey &key) override;
  const std::optional<GroupKey> &CurrentDeskGroup() const override { return m_currentDeskGroup; }
  // CurrentPairChoice: the current desk group when it is a pair.
  std::optional<PairIds> CurrentPair() const override;
  // The details window of the order through the frame's slot; nothing
  // while the frame has not filled it.
  void OpenOrderDetails(DotOrder &order) override;
  void SetOrderDetailsSlot(std::function<void(COrderDetails *)> slot) override { m_orderDetailsSlot = std::move(slot); }
  // The spread price window (BlotterWindowSlots).
  void SetSpreadPriceSlot(SpreadPriceSlot slot) override { m_spreadPriceSlot = std::move(slot); }
  bool HasOrderDetailsSlot() const override { return static_cast<bool>(m_orderDetailsSlot); }
  bool HasSpreadPriceSlot() const override { return static_cast<bool>(m_spreadPriceSlot); }
  // The change-price dialogs (BlotterWindowSlots).
  void SetOrderPriceSlot(OrderPriceSlot slot) override { m_orderPriceSlot = std::move(slot); }
  bool HasOrderPriceSlot() const override { return static_cast<bool>(m_orderPriceSlot); }
  void SetChangePriceExSlot(ChangePriceExSlot slot) override { m_changePriceExSlot = std::move(slot); }
  bool HasChangePriceExSlot() const override { return static_cast<bool>(m_changePriceExSlot); }
  std::optional<std::string> AskOrderPrice(DotOrder &order, const std::string &current) override {
    return m_orderPriceSlot ? m_orderPriceSlot(order, current) : std::nullopt;
  }
  // Rows without an order are left out.
  void OpenChangePriceEx(const std::vector<olvItem *> &rows) override;
  // A foreign-currency floating row: the ticket that changes its limit.
  void OpenForeignCurrencyTrade(olvItem &row) override;
  std::optional<std::string> AskSpreadPrice(const SpreadRowFacts &spread) override {
    return m_spreadPriceSlot ? m_spreadPriceSlot(spread) : std::nullopt;
  }

  // --- What the document has no part for yet: each is the answer of a
  // station without that part (the order's own symbol as its underlying;
  // nothing found, asked, opened or sent), so the blotter's action stops
  // quietly or skips the check it would make.
  std::string UnderlyingOf(DotOrder &order) override;
  bool IsForeignCurrencyFloating(olvItem &row) override;
  std::optional<std::pair<std::string, std::string>> PairLegSymbols(const GroupKey &key) override;
  void StepBasketPrice(const GroupKey &key, int cents, bool confirm) override;
  void ConfirmCancelPing(const std::string &key) override;
  void ConfirmCancelSpray(const std::string &key) override;
  void AddSpreadPriceChange(const GroupKey &key, const std::string &priceText) override;
  DotOrder *FirstSpreadLegOrder(const GroupKey &key) override;
  // The spread of the collection under the row's station and id; null
  // without a collection.
  Spread *FindCollectionSpread(const GroupKey &key);
  StrategyQueues OutQueuesOf(StrategyQueueClass queueClass) override;
  std::optional<std::string> OptionUnderlyingOf(const std::string &optionSymbol) override;
  // The setting's default; the document does not read it yet.
  bool ReusesOptionPointNClick() override;
  bool ShowsOptionQuotes() override;
  bool OpenFxTradeWindow(const std::string &symbol, DotOrder *order) override;

private:
  static SlaveOrder *ChildRecord(DotOrder &order);
  static MasterOrder *ParentOf(DotOrder &order);

  SendRole *m_send = nullptr;
  StationFactsRole *m_station = nullptr;
  StationListsRole *m_lists = nullptr;
  std::function<void(COrderDetails *)> m_orderDetailsSlot;
  SpreadPriceSlot m_spreadPriceSlot;
  OrderPriceSlot m_orderPriceSlot;
  ChangePriceExSlot m_changePriceExSlot;
  OrderCommands *m_commands = nullptr;
  OrderCommandBooks *m_commandHost = nullptr;
  // What the modules connected after this one offer (the lists, pairs,
  // strategies, allocation store, street-fill desk...), taken at the
  // hand-over and let go at teardown; each null while none is offered.
  struct Later {
    DayBasketsSource *baskets = nullptr;
    ListBooks *lists = nullptr;
    CurrentListChoice *currentList = nullptr;
    PairEngineSource *pairs = nullptr;
    ConditionalOrderManager *conditional = nullptr;
    RouterRole *router = nullptr;
    BatchCreditChecker *credit = nullptr;
    AllocationStoreSource *allocations = nullptr;
    ApplierRole *appliers = nullptr;
    StreetFillDesk *streetFills = nullptr;
    SymbolMarkets *markets = nullptr;
    QuoteSources *quotes = nullptr;
    StrategyManagerSource *strategies = nullptr;
    SpreadCollectionSource *spreads = nullptr;
    MainOrderBook *orders = nullptr;
    SpreadIdSource *spreadIds = nullptr;
    PointNClickOpening *pointNClick = nullptr;
    RouteGroupBook *routeGroups = nullptr;
    BlotterLogicSource *blotterLogic = nullptr;
    BlotterRegistry *registry = nullptr;
  };
  Later m_later;
  // The spread price change's desk, bound at the hand-over.
  std::unique_ptr<DocumentSpreadRepricer> m_repricer;
  CreditServerState *m_services = nullptr;
  std::function<bool(const std::string &name)> m_isDriver;
  std::optional<GroupKey> m_currentDeskGroup;
};

} // namespace qel
