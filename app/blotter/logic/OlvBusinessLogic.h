#pragma once
// The blotter's order actions, apart from its window: what a change of price,
// a cancel or a detail change does with the order it is given. Floating
// orders re-price their working order through it (OrderRepricer).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/transmission/BlotterOperations.h"

namespace qel {

struct GroupKey;
struct SpreadRowFacts;
class DotOrder;
class NewOrderRequest;
class olvItem;
class StrategyTemplate;
struct BlotterActionDialogs;

// The status bar's totals of the blotter tab in view.
struct ShareTotals {
  uint32_t orders = 0;
  std::string traded; // at most 126 characters
  std::string open;   // at most 126 characters
};

// The rows an action works on, in the blotter's order.
using olvRowList = std::vector<olvItem *>;

// Where the blotter's actions find the rows the user selected (set when
// the view is made).
class BlotterSelectionSource {
public:
  virtual ~BlotterSelectionSource() = default;
  virtual olvRowList GetActionSelection() = 0;
};

class olvBusinessLogic final : public OrderRepricer, public BlotterOperations {
public:
  explicit olvBusinessLogic(const BlotterLogicRoles &roles)
      : m_changes(roles.changes), m_facts(roles.facts), m_trader(roles.trader), m_groups(roles.groups),
        m_cancels(roles.cancels), m_spreads(roles.spreads), m_desk(roles.desk), m_accounts(roles.accounts),
        m_streetFills(roles.streetFills), m_strategies(roles.strategies), m_markets(roles.markets),
        m_adjusts(roles.adjusts), m_rowWindows(roles.rowWindows), m_optionalWindows(roles.optionalWindows) {}

  // Sends a checked price change: through the parent for a child order, as
  // a cancel and later replacement for a stingy order, else as a replace.
  // True when it was sent, handed to the parent or registered.
  bool SendChangePrice(NewOrderRequest &request, DotOrder &order);
  // The multi-order price change's steps beside the send: the replace of
  // the order at the new price text, "?" as its route when it has none and
  // the related order (up to the request's 15 characters) written in;
  // false, nothing built, when it cannot be. Then the setting that asks
  // before a single change goes out, and that question.
  bool BuildChangePriceRequest(DotOrder &order, const std::string &priceText, const std::string &related,
                               NewOrderRequest &request);
  bool ConfirmsChangePrice();
  bool ConfirmChangePrice(const NewOrderRequest &request);

  // OrderRepricer: the change request for the order at priceText, sent.
  bool ChangeOrderPrice(DotOrder &order, const std::string &priceText) override;

  // --- Share totals of the current tab.
  // Something the totals show changed; now: show it at once (a tab switch).
  void SetShareTotalsStale(bool now);
  // The orders counted; open and traded receive the cached or new texts.
  // The totals are recomputed only after a change and then at most once per
  // interval, which grows with the day's orders.
  uint32_t CalculateShareTotals(std::string &open, std::string &traded);
  // The view's call: the totals, then the change flags cleared.
  ShareTotals RefreshShareTotals();
  uint32_t ShareTotalsComputations() const { return m_totals.computations; }

  // --- Allocation message and its credit check.
  // The "Allocation" element of the orders (share lines, or the change of
  // account to newAccount when there are none), credit-checked and sent to
  // "ALLOC". True when it went (every part accepted by the router link).
  bool CreditCheckAllocation(bool percentage, double totalQuantity, const std::vector<DotOrder *> &orders,
                             const std::vector<std::string> *shareLines, const std::string &allocationId,
                             const std::string &newAccount, const std::string &basis, const std::string &rep,
                             const std::string &commission, const std::string &extraCustomer,
                             const std::string &openClose, bool check);

  // --- Customer change from the blotter.
  void SetActionDialogs(BlotterActionDialogs *dialogs) { m_dialogs = dialogs; }
  BlotterActionDialogs *ActionDialogs() const { return m_dialogs; }
  // The test the blotter's change of customer makes first: an allocated
  // order keeps its customer.
  static bool IsAllocatedForCustomerChange(DotOrder &order);
  // withParent: the box belongs to the blotter window (caption "QEL").
  void ChangeCustomerOnOrders(const std::vector<olvItem *> &rows, bool withParent);
  // True only when the change went as the text record and the router link
  // took it (the caller then changes the parent order's children too);
  // wentOut, when given, tells whether the change reached the router link in
  // either form.
  bool BuildAndSendAllocationChangeCustMsg(DotOrder &order, const std::string &newAccount, const std::string &basis,
                                           const std::string &rep, const std::string &commission,
                                           const std::string &extraCustomer, const std::string &openClose,
                                           bool *wentOut = nullptr);

  // --- Allocation of orders from the blotter.
  void AllocateSelectedOrders(const std::vector<olvItem *> &rows);
  // Null texts: none given.
  void OnAllocate(const std::string *branch, const std::string *side, const std::string *symbol);

  // --- Street fills and row tests.
  // With SHIFT held one ticket per order in turn, else one for the set.
  void FillOrdersOnTheStreet(const std::vector<olvItem *> &rows) {
    FillOrdersOnTheStreet(rows, m_trader.IsShiftDown());
  }
  void FillOrdersOnTheStreet(const std::vector<olvItem *> &rows, bool shiftDown);
  // The one selected stock order in the point-and-click window.
  void FillOrderInPointNClick(const std::vector<olvItem *> &rows, uint8_t flag);
  // A basket row's P&L window or a list row's analysis window (ids before
  // "NA" are baskets).
  void OpenBasketOrListWindow(olvItem *row);
  // The order's row is on the blotter's current tab, shown and not foreign;
  // parent orders and the rows the blotter never shows do not count.
  bool IsOrderOnCurrentTab(DotOrder *order);

  // --- Selection and checks.
  static std::string FormatSelectionNames(const olvRowList &rows);
  // Fills orders with the orders of the selected list rows, each once;
  // returns their number.
  size_t CollectListOrders(const olvRowList &rows, std::set<DotOrder *> &orders);
  bool AllBasketOrders(const olvRowList &rows);
  bool AllListOrders(const olvRowList &rows);
  bool AllOnOneUnderlying(const olvRowList &rows);
  bool AllPlainLimitOrders(const olvRowList &rows);
  bool AllReadyForStrategy(const olvRowList &rows);
  bool AllHaveStrategy(const olvRowList &rows);
  bool AllStrategiesRunning(const olvRowList &rows);
  bool AnyActivePair(const olvRowList &rows);
  bool AnyKnownPair(const olvRowList &rows);
  bool CanCrossTwoOrders(const olvRowList &rows);
  // Passes the credit-server gate, else reports text and answers false.
  bool PassesTarv6Gate(const std::string &text);

  // --- Cancels.
  void CancelOrders(const olvRowList &rows);
  void CancelSpreadOrders(const olvRowList &rows, bool ask);

  // --- Price change through the dialog and the text change message.
  std::string AskNewPrice(olvItem *row);
  void SendTextPriceChange(olvItem *row, const std::string &newPrice);

  // --- Price changes.
  void ChangePrice(const olvRowList &rows);
  void StepPrice(const olvRowList &rows, int32_t cents, bool confirm);
  bool ChangeItemPrice(olvItem *row, const std::string &newPrice, bool confirm);
  void ChangeItemPriceWithDialog(olvItem *row);
  // The program-wide last price entered through the dialog.
  const std::string &LastEnteredPrice() const { return m_lastEnteredPrice; }

  // --- BlotterOperations.
  void SetSelectionSource(BlotterSelectionSource *source) { m_selection = source; }
  void FillOnTheStreet(bool shiftDown) override;
  void SendAllocation(const std::string &branch, const std::string &side, const std::string &symbol) override;
  void PairAction(PairActionKind action) override;
  PairSelection GetPairSelection() override;
  // The key of the cross of the first selected row that is a cross or one
  // of its legs; empty for none.
  std::string GetSelectedCrossKey();
  bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                          const std::string &rep, const std::string &commission, const std::string &extraCustomer,
                          const std::string &openClose) override;
  void PairsCommand(const olvRowList &rows, int what);

  // --- Strategy and child-order actions (parent-order rows only).
  // driver: the driver order's name, null for none; partialQuantity and
  // partialPercent: 0 or less for none.
  void ApplyStrategyToOrders(const olvRowList &rows, StrategyTemplate &strategyTemplate, bool run,
                             const std::string *driver, int32_t partialQuantity, int32_t partialPercent);
  void SetStateOfCurrentStrategy(const olvRowList &rows, bool run);
  void SetStrategyRunState(DotOrder *parent, bool run);
  void CancelOpenSlaveOrders(olvItem *row, bool markDone);
  void SendManualSlaveOnOrders(const olvRowList &rows, bool onTheStreet, int32_t value);
  void AdjustStrategyOnOrders(const olvRowList &rows) { AdjustStrategyOnOrders(rows, m_trader.IsShiftDown()); }
  void AdjustStrategyOnOrders(const olvRowList &rows, bool shiftDown);
  void ShowStrategyCommentary(const olvRowList &rows);

  // --- Window, mark, move and grouping actions.
  void TicketOrders(const olvRowList &rows);
  void MoveOrders(const olvRowList &rows);
  // stay keeps the row on the tab in view, else it goes to the other side.
  void MoveItem(olvItem *row, bool stay);
  void ShowOrderDetails(const olvRowList &rows);
  // A chained order's chain (as ShowOrderDetails), then the order's own
  // window in front; nothing for null.
  void ShowOrderDetailsWithChain(DotOrder *order);
  void MakeSpread(const olvRowList &rows);
  void CrossSelectedOrders(const olvRowList &rows);
  void LaunchStockOrderBar(const olvRowList &rows);
  void LaunchPointNClick(const olvRowList &rows);
  void LaunchOptionPointNClickLite(const olvRowList &rows);
  void CopyOrderToPointNClick(const olvRowList &rows);
  void ApplyShortLocateCode(const olvRowList &rows);

private:
  enum class PairTest { kActive, kKnown };
  bool PairTestOf(const olvRowList &rows, PairTest test);
  // The spread's re-price: sent cancel first, registered only after.
  bool RepriceSpread(olvItem &row, const std::string &newPrice, bool confirm);
  // Sends the spread's cancel; with reprice, registers the re-send at that
  // price once the router client took the cancel, before its legs go.
  bool SendSpreadCancel(const GroupKey &key, const SpreadRowFacts &spread, const std::string *reprice = nullptr);
  static bool NormalizedSpreadPriceAboveZero(const std::string &text);
  struct ShareTotalsCache {
    bool stale = false;
    bool now = false;
    bool pending = false;
    bool computed = false;
    int64_t lastTime = 0;
    uint32_t computations = 0;
    uint32_t counted = 0;
    std::string traded;
    std::string open;
  };
  bool SendChangeForChildren(DotOrder &order, const std::string &newAccount, bool keepOwnAccount,
                             const std::string &basis, const std::string &rep, const std::string &commission,
                             const std::string &extraCustomer, const std::string &openClose);
  void ShowError(const std::string &text, bool withParent);

  ShareTotalsCache m_totals;
  BlotterActionDialogs *m_dialogs = nullptr;

  bool SendStingyChange(NewOrderRequest &request, DotOrder &order);
  // The parent order of a parent-order row whose parent exists.
  DotOrder *ParentOrderOf(olvItem *row, ParentStrategyFacts *facts = nullptr);

  // Each part of the actions asks only its own roles: the price change the
  // changes, facts and trader; the cancels their cancels and spreads; the
  // totals and allocations the desk; the strategy actions the strategies,
  // markets and adjusts; the window actions the row and optional windows.
  BlotterOrderChanges &m_changes;
  BlotterOrderFacts &m_facts;
  BlotterTraderAnswers &m_trader;
  BlotterGroupRows &m_groups;
  BlotterCancels &m_cancels;
  BlotterSpreads &m_spreads;
  BlotterAllocationDesk &m_desk;
  BlotterAccountChanges &m_accounts;
  BlotterStreetFills &m_streetFills;
  BlotterStrategies &m_strategies;
  BlotterChildMarkets &m_markets;
  BlotterStrategyAdjusts &m_adjusts;
  BlotterRowWindows &m_rowWindows;
  BlotterOptionalWindows &m_optionalWindows;
  BlotterSelectionSource *m_selection = nullptr;
  std::string m_lastEnteredPrice;
};

} // namespace qel
