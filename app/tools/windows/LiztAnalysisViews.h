#pragma once
// What the List Analysis window reads and drives of the station, as narrow
// roles the frame answers from the document: the day's lists and quotes, the
// parent-order send of a list, and the order and strategy actions on the
// orders behind the selected rows. User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/SendContext.h"
#include "app/tools/strategy/StrategyApplyChoice.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class DotOrder;
class LiztCollection;
class Securities;

// The lists, quotes and currencies the window shows.
class LiztAnalysisLists {
public:
  virtual ~LiztAnalysisLists() = default;
  // Null before the day's lists are made and after they close.
  virtual LiztCollection *Lizts() = 0;
  // Null while the document has no securities.
  virtual Securities *ListSecurities() = 0;
  // The document's current list as the collection keys it
  // ("branch_station_id"); empty for none.
  virtual std::string CurrentListKey() = 0;
  virtual void SetCurrentList(const std::string &branch, const std::string &station, const std::string &listId) = 0;
  virtual std::string BaseCurrency() = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  virtual std::string FormatRate(const std::string &from, const std::string &to) = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  // New York hour after 15.
  virtual bool IsAfterMarketClose() = 0;
  // The main blotter's filters: the symbols (empty: none) and the list id.
  virtual void SetBlotterFilters(const std::string &symbols, const std::string &listId) = 0;
};

// The account record of a list's account as the send reads it.
struct LiztSendCustomer {
  std::string firm;
  char rule80a = 0;      // the account's capacity letter
  char capacityCode = 0; // the order capacity's first letter for a side
  bool selfLocate = false;
};

// The send of a list's parent orders and what it records on the way.
class LiztAnalysisSends {
public:
  virtual ~LiztAnalysisSends() = default;
  // None for an account the station cannot keep (an empty one).
  virtual std::optional<LiztSendCustomer> FindOrAddCustomer(const std::string &account, const std::string &side) = 0;
  virtual std::string TraderId() = 0;
  // 'O', 'C' or 0 when the account's position gives no answer.
  virtual char OpenCloseLetter(const std::string &account, const std::string &side, int32_t quantity,
                               const std::string &symbol) = 0;
  // The destination of the route for the symbol; empty when none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  virtual std::string OptionRouteValue(const std::string &destination) = 0;
  // "Input" "DefaultToLocated".
  virtual bool DefaultToLocated() = 0;
  virtual bool StrategyTemplateExists(const std::string &name) = 0;
  // The document's one strategy-link counter, taken.
  virtual int NextStrategyLink() = 0;
  virtual void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                               const std::string &account) = 0;
  // The one send path: 1 when sent.
  virtual int SendMessageToRouter(const SendRequest &request) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
};

using LiztOrderSet = std::vector<DotOrder *>;

// The document's order senders and the dialogs the commands open.
class LiztAnalysisOrderActions {
public:
  virtual ~LiztAnalysisOrderActions() = default;
  // "Input" "ConfirmCancel".
  virtual bool ConfirmCancel() = 0;
  // The order under its key now; null when it is gone.
  virtual DotOrder *FindOrder(const std::string &key) = 0;
  virtual void CancelOrder(DotOrder &order, bool confirm, plat::WindowId parent) = 0;
  // The quantity change with its checks and dialog.
  virtual void ChangeOrder(DotOrder &order, plat::WindowId parent) = 0;
  // The list price change over the orders, modal; false when it cannot open.
  virtual bool RunChangeLizt(const LiztOrderSet &orders, plat::WindowId parent) = 0;
  // Ends a running list price change with result 2.
  virtual void EndChangeLizt() = 0;
  // The symbol as the current security and a stock point-and-click window
  // for it.
  virtual void OpenStockPointNClick(const std::string &symbol) = 0;
  // The template chooser; none when cancelled or not there.
  virtual std::optional<StrategyApplyChoice> ChooseStrategy(plat::WindowId parent) = 0;
  // The one-number dialog of a partial quantity; none on Escape.
  virtual std::optional<int32_t> AskPartialQuantity(int32_t step, int32_t maximum) = 0;
};

// The blotter's strategy and child-order verbs on given orders.
class LiztAnalysisStrategyActions {
public:
  virtual ~LiztAnalysisStrategyActions() = default;
  virtual bool CanApplyStrategy(const LiztOrderSet &orders) = 0;
  virtual bool AllOrdersHaveStrategy(const LiztOrderSet &orders) = 0;
  virtual bool AllStrategiesRunning(const LiztOrderSet &orders) = 0;
  virtual void SetStrategyState(bool run, const LiztOrderSet &orders) = 0;
  virtual void ResetStrategy(bool markComplete, const LiztOrderSet &orders) = 0;
  virtual void RemoveStrategy(bool cancelOpenOrders, const LiztOrderSet &orders) = 0;
  virtual void AdjustStrategy(const LiztOrderSet &orders) = 0;
  // partialQuantity -1: the whole order.
  virtual void ApplyStrategy(const StrategyApplyChoice &choice, bool run, const LiztOrderSet &orders,
                             int32_t partialQuantity) = 0;
  // One parent order opens the single child-order window, several the
  // multi-order dialog (its "Market" choice selected when preset is set).
  virtual void SendManualChildOrders(bool onTheStreet, const LiztOrderSet &orders, bool preset,
                                     plat::WindowId parent) = 0;
};

class LiztAnalysisView : public virtual LiztAnalysisLists,
                         public virtual LiztAnalysisSends,
                         public virtual LiztAnalysisOrderActions,
                         public virtual LiztAnalysisStrategyActions {};

// The roles the list analysis window is made over, each asked apart.
struct LiztAnalysisRoles {
  LiztAnalysisLists &lists;
  LiztAnalysisSends &sends;
  LiztAnalysisOrderActions &orders;
  LiztAnalysisStrategyActions &strategies;
};

// The roles of one object that answers them all.
inline LiztAnalysisRoles RolesOf(LiztAnalysisView &view) {
  return {.lists = view, .sends = view, .orders = view, .strategies = view};
}

} // namespace qel
