#pragma once
// The List Analysis window's station, answered from the document's roles:
// the day's lists and the current one, quotes and rates, the send path and
// the account records of the parent-order send and the order commands; and
// from the views the frame offers: the order bar's strategy links, the
// one-number dialog and the main blotter's strategy verbs and column
// filters. It keeps the one open window, fills the document's List Analysis
// slot and the base currency's, and closes the window before the lists go.
#include <optional>
#include <string>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/ui/context/CommandWindows.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AreaWindows;
class ApplierRole;
class BaseCurrencyPairsSlot;
class BlotterColumnFilters;
class CChangeLizt;
class ChangeLiztView;
class CreditSessionLink;
class CurrentListChoice;
class CurrentSecuritySwitch;
class FoundationHost;
class ListBooks;
class MainOrderBook;
class OrderAppliers;
class OrderBlotter;
class OrderCommands;
class OrderEntryDialogs;
class OrderEntryStrategies;
class PointNClickOpening;
class QuoteSources;
class SendRole;
class StationFactsRole;
class StationListsRole;

class LiztAnalysisStation final : public LiztAnalysisView, public LiztAnalysisWindow, public BaseCurrencyListener {
public:
  struct Roles {
    // The base currency in force, and the slot the station fills.
    BaseCurrencyPairsSlot &currency;
    BaseCurrencyListeners &listeners;
    QuoteSources &quotes;
    // The rates and the trader's name.
    FoundationHost &foundation;
    // The send path (the symbol rules and the router).
    SendRole &send;
    // The customer records, the credit session's open or close check and
    // the routes.
    ApplierRole &customers;
    CreditSessionLink &credit;
    OrderAppliers &appliers;
    // "ConfirmCancel", the symbol history and the customer choices.
    StationFactsRole &station;
    StationListsRole &stationLists;
    CurrentSecuritySwitch &currentSecurity;
    MainOrderBook &orders;
    OrderCommands &commands;
    // The day's lists and the list commands' current list; the stock
    // point-and-click openers (null: the kind is opened by its symbol).
    ListBooks *lists = nullptr;
    CurrentListChoice *current = nullptr;
    PointNClickOpening *pointNClick = nullptr;
  };
  struct Links {
    // The window port the window is opened through, and the template
    // chooser.
    AreaWindows &windows;
    // The send's strategy links (the order entry's counter and templates);
    // null: no strategy is linked.
    OrderEntryStrategies *strategies = nullptr;
    // The one-number dialog; null: none.
    OrderEntryDialogs *dialogs = nullptr;
    // The main blotter's strategy verbs and column filters; null: none.
    OrderBlotter *blotter = nullptr;
    BlotterColumnFilters *filters = nullptr;
    // The list price change's view; null: none.
    ChangeLiztView *changeList = nullptr;
  };

  LiztAnalysisStation(plat::WindowServices &services, Roles roles, Links links);
  ~LiztAnalysisStation() override;
  LiztAnalysisStation(const LiztAnalysisStation &) = delete;
  LiztAnalysisStation &operator=(const LiztAnalysisStation &) = delete;

  LiztAnalysisSlot &Slot() { return m_slot; }
  // Closes the open window (its list saved) while the lists are there.
  void CloseWindow();

  // ---- LiztAnalysisWindow: the document's command 20059.
  WindowShown ShowLiztAnalysis() override;
  // ---- BaseCurrencyListener
  void OnBaseCurrencyChanged(const std::string &currency) override;

  // ---- LiztAnalysisLists
  LiztCollection *Lizts() override;
  Securities *ListSecurities() override;
  std::string CurrentListKey() override;
  void SetCurrentList(const std::string &branch, const std::string &station, const std::string &listId) override;
  std::string BaseCurrency() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  std::string FormatRate(const std::string &from, const std::string &to) override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  bool IsAfterMarketClose() override;
  void SetBlotterFilters(const std::string &symbols, const std::string &listId) override;

  // ---- LiztAnalysisSends
  std::optional<LiztSendCustomer> FindOrAddCustomer(const std::string &account, const std::string &side) override;
  std::string TraderId() override;
  char OpenCloseLetter(const std::string &account, const std::string &side, int32_t quantity,
                       const std::string &symbol) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  std::string OptionRouteValue(const std::string &destination) override;
  bool DefaultToLocated() override;
  bool StrategyTemplateExists(const std::string &name) override;
  int NextStrategyLink() override;
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override;
  int SendMessageToRouter(const SendRequest &request) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  void AddCustomerChoice(const std::string &account) override;

  // ---- LiztAnalysisOrderActions
  bool ConfirmCancel() override;
  DotOrder *FindOrder(const std::string &key) override;
  void CancelOrder(DotOrder &order, bool confirm, plat::WindowId parent) override;
  void ChangeOrder(DotOrder &order, plat::WindowId parent) override;
  bool RunChangeLizt(const LiztOrderSet &orders, plat::WindowId parent) override;
  void EndChangeLizt() override;
  void OpenStockPointNClick(const std::string &symbol) override;
  std::optional<StrategyApplyChoice> ChooseStrategy(plat::WindowId parent) override;
  std::optional<int32_t> AskPartialQuantity(int32_t step, int32_t maximum) override;

  // ---- LiztAnalysisStrategyActions
  bool CanApplyStrategy(const LiztOrderSet &orders) override;
  bool AllOrdersHaveStrategy(const LiztOrderSet &orders) override;
  bool AllStrategiesRunning(const LiztOrderSet &orders) override;
  void SetStrategyState(bool run, const LiztOrderSet &orders) override;
  void ResetStrategy(bool markComplete, const LiztOrderSet &orders) override;
  void RemoveStrategy(bool cancelOpenOrders, const LiztOrderSet &orders) override;
  void AdjustStrategy(const LiztOrderSet &orders) override;
  void ApplyStrategy(const StrategyApplyChoice &choice, bool run, const LiztOrderSet &orders,
                     int32_t partialQuantity) override;
  void SendManualChildOrders(bool onTheStreet, const LiztOrderSet &orders, bool preset, plat::WindowId parent) override;

private:
  OrderBlotter *Blotter() const { return m_links.blotter; }

  plat::WindowServices &m_services;
  Roles m_roles;
  Links m_links;
  LiztAnalysisSlot m_slot;
  // The list price change running over the window's orders; null otherwise.
  CChangeLizt *m_changing = nullptr;
};

} // namespace qel
