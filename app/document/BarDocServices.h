#pragma once
// The document's small services (the credit-server gate, the pump, the order
// bar requests, the plain senders), its branch, symbol and route answers and
// its order followers, as operations of the document: CBarDoc takes them from
// this base, and each is a one-line forwarder to the part that does it
// (BarDocServices.cpp).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dov {
class HomeOffice;
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov
namespace qel {

class ArbCollection;
class ArbTemplateCollection;
class BaseCurrencySwitch;
class BasketCollection;
class BasketTemplateStore;
class CBarDoc;
class CScriptAPI;
class ConditionalOrderManager;
class DotOrder;
class MasterSlaveManager;
class QuoteFeedClients;
class SprayManager;
class StrategyManager;
class StrategyTemplateManager;
class SupportCommands;
class StreamingQuoteCollection;
class StreamingQuoteTemplateCollection;

class BarDocServices {
public:
  // --- the document's small services ; the senders answer 1 sent, 0 not
  bool IsTarv6Available() const;
  void ReportTarv6Down(const std::string &text);
  int PumpMessages();
  void PostOrderBarReset();
  bool LoadOrderBar(DotOrder *order, const std::string &routeKey);
  bool IsHighFrequencySweep() const;
  void SetHighFrequencySweep(bool on);
  void SetShowAllocations(bool on); // "Show New Allocations" of the P/L windows

  // --- branch, symbol and route classification, with GetBranch, IsMyBranch
  // The router settings page's new home branch: the logon branch, and the
  // newest of the branches worked since log-on (GetBranch).
  void SetHomeBranch(const std::string &branch);
  bool IsNasdaqSymbol(const std::string &symbol);
  bool IsExchangeListedSymbol(const std::string &symbol);
  bool IsOtcSymbol(const std::string &symbol);
  bool IsForeignExchange(const std::string &exchange) const;
  std::string GetForeignExchangeSuffix(const std::string &exchange) const;
  std::string GetSuffixOutQueue(const std::string &symbol) const;
  std::string SetSuffixOutQueue(const std::string &suffix, const std::string &queue);
  void AddSuffixRoute(const std::string &suffix, const std::string &route);
  bool RouteHandlesSuffix(const std::string &suffix, const std::string &route) const;
  bool IsExecutionOnlyBranch(const std::string &branch) const;
  bool IsMessageToIgnore(const std::string &branch, const std::string &account, const std::string &symbol) const;
  bool ShouldSkipOrderMessage(const std::string &branch, const std::string &account, const std::string &symbol,
                              bool isExecution) const;
  void HoldUnmatchedItem(std::unique_ptr<dov::ZovevAdmin> record);

  // --- order-update fan-out and open-order positions
  void NotifyOrderUpdate(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);
  void OnOrderExecution(DotOrder *order, int32_t quantity, double price);

  // --- the conditional orders' manager: null before the modules connect and
  // after the document's teardown
  ConditionalOrderManager *ConditionalOrders();

  // --- parent orders and spray routes; null before the start-up step
  // makes them and after the teardown drops them
  SprayManager *GetSprayManager();
  MasterSlaveManager *GetMasterSlaveManager();

  // --- the strategy engine; null before the start-up steps make them and
  // after the teardown
  StrategyManager *GetStrategyManager();
  StrategyTemplateManager *GetStrategyTemplateManager();
  // The program's upload service (it outlives the document), for the
  // strategy messages that ask for a parent order's logs.
  void SetStrategyUploadService(dov::HomeOffice *uploads);

  // --- the basket engine (BarDocBaskets.cpp); each null before the start-up
  // step makes it and after the teardown step lets it go
  BasketTemplateStore *GetBasketTemplates();
  BasketCollection *GetBasketCollection();
  StreamingQuoteTemplateCollection *GetStreamingQuoteTemplates();
  StreamingQuoteCollection *GetStreamingQuotes();

  // --- the pairs and the base currency (BarDocPairs.cpp); the templates and
  // the collection are null before their start-up step and after teardown
  ArbTemplateCollection *GetArbTemplates();
  ArbCollection *GetArbCollection();
  // The key of the pair whose leg the order is; empty for none.
  std::string GetArbKeyOfOrder(DotOrder *order);
  void SetBaseCurrency(const std::string &currency);
  BaseCurrencySwitch &BaseCurrency();
  // The point-and-click windows' side of the stock feed (not owned; null:
  // none); the pairs keep their own side of it.
  void SetQuoteFeedClients(QuoteFeedClients *clients);

  // --- the positions file and the script object (BarDocScript.cpp)
  // 0 when written; -1 with the system's reason. An empty name: the
  // settings' pattern and the result box.
  int SavePositions(const std::string &name, std::string &error);
  void OnSavePositions();
  int LoadPositionsFromFile();
  CScriptAPI &ScriptApi();

  // --- the execution export (BarDocExport.cpp); nothing until the blotter
  // hands the export its view
  void SaveExecutions();
  // --- support uploads, the settings file restore and the support e-mails
  // (BarDocSupport.cpp); while closing, the settings upload is unattended
  void OnUploadIniFile();
  void OnUploadCurrentBugFile();
  void OnUploadPriorBugFiles();
  void OnUploadDiagnosticsFile();
  void OnRestoreIniFile();
  void OnSendEmail();
  void OnSendEmailWithIniFile();
  SupportCommands &Support();
  // --- reject pop-ups and the router's prohibited symbols (BarDocServices.cpp);
  // time: the reject's, a file time in 100-ns units
  void ShowRejectPopup(const std::string &text, const std::string &account, int64_t time, const std::string &symbol,
                       int32_t quantity, bool allowLocate);
  void OnProhibitedSymbolsMessage(std::string_view text);

  // --- the Help menu (BarDocServices.cpp)
  void OnHelpEndStartupMode();
  bool OnUpdateEndStartupMode();

  // --- the spread and basket cancels (BarDocServices.cpp)
  void OnCancelSpreadOrder();
  bool OnUpdateCancelSpreadOrder();
  void OnCancelBasket();
  bool OnUpdateCancelBasket();

  // --- street fills and the P/L windows' allocation (BarDocServices.cpp);
  // the fills answer 1 when a ticket was shown (or, for one order, nothing
  // was left to fill), else 0; the set is the document's to free
  int FillOnTheStreet(std::vector<DotOrder *> orders);
  int FillOneOnTheStreet(DotOrder *order);
  bool CanFillOnTheStreet();
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol);
  bool CanAllocateFromWindow();
  void ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity);

  // --- list and pair account changes and list cancels (BarDocServices.cpp);
  // the current order list is the group the blotter last made current
  void OnChangeListAccount();
  bool OnUpdateChangeListAccount();
  void OnChangePairAccount();
  bool OnUpdateChangePairAccount();
  void OnListsCancelList();
  bool OnUpdateListsCancelList();
  void OnListsCancelOrderList();
  bool OnUpdateListsCancelOrderList();
  void SetCurrentOrderList(const std::string &branch, const std::string &station, const std::string &id);

protected:
  BarDocServices() = default;
  ~BarDocServices() = default;

private:
  CBarDoc &Doc();
  const CBarDoc &Doc() const;
};

} // namespace qel
