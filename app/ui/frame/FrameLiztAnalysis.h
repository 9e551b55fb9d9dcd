#pragma once
// The List Analysis window's station, answered by the document: the day's
// lists and the current one, quotes and rates, the send path and the account
// records of the parent-order send, the order commands and the blotter's
// strategy verbs. It keeps the one open window, fills the document's List
// Analysis slot and the base currency's, and closes the window before the
// lists go.
#include <functional>
#include <optional>
#include <string>

#include "app/document/BaseCurrencySwitch.h"
#include "app/document/commands/ListCommands.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class PointNClickOpening;

class CBarDoc;
class DocumentWindows;
class OrderBlotter;
class OrderEntryDialogs;
class OrderEntryStrategies;
class SendRole;
class ChangeLiztView;
class CChangeLizt;

class FrameLiztAnalysis final : public LiztAnalysisView, public LiztAnalysisWindow, public BaseCurrencyListener {
public:
  // The document's stock point-and-click openers (null: the kind is opened
  // by its symbol).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_pointNClick = opening; }
  struct Links {
    // The send's strategy links (the order entry's counter and templates).
    OrderEntryStrategies &strategies;
    // The document's list commands (the current list) and send path (the
    // symbol rules); null: not in this document.
    ListCommands *listCommands;
    SendRole *send;
    // The window port the window is opened through, and the template
    // chooser.
    DocumentWindows &windows;
    // The one-number dialog; null: none yet.
    std::function<OrderEntryDialogs *()> dialogs;
    // The main blotter's verbs; null: none yet.
    std::function<OrderBlotter *()> blotter;
    // The main blotter's filters: symbol and list id.
    std::function<void(const std::string &symbols, const std::string &listId)> setFilters;
    // The list price change's view; null: none.
    ChangeLiztView *changeList = nullptr;
  };

  FrameLiztAnalysis(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles, Links links);
  ~FrameLiztAnalysis() override;
  FrameLiztAnalysis(const FrameLiztAnalysis &) = delete;
  FrameLiztAnalysis &operator=(const FrameLiztAnalysis &) = delete;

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
  PointNClickOpening *m_pointNClick = nullptr;
  ListCommands *Commands() const;
  OrderBlotter *Blotter() const;

  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Links m_links;
  LiztAnalysisSlot m_slot;
  // The list price change running over the window's orders; null otherwise.
  CChangeLizt *m_changing = nullptr;
};

} // namespace qel
